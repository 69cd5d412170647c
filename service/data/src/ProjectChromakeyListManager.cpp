// Chroma-key settings: bounded accessors, the B file and the older-file migration.
#include "ProjectChromakeyListManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

using namespace SceneCommonDefine;

namespace {

template <class T, int N> T get(const T (&a)[N], int i) {
    return i >= 0 && i < N ? a[i] : T();
}
template <class T, int N, class V> void put(T (&a)[N], int i, V v) {
    if (i >= 0 && i < N)
        a[i] = static_cast<T>(v);
}

} // namespace

ProjectChromakeyListManager::ProjectChromakeyListManager() : mXmlLoader(IXMLLoader::getInstance()) {}

bool ProjectChromakeyListManager::load(std::wstring path) {
    mFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool ProjectChromakeyListManager::save() {
    // The settings go back beside the file they came from, so another project's settings (or a
    // test's) never land in the current project's folder.
    if (mFilePath.empty())
        return false;
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

bool ProjectChromakeyListManager::getMode(int key) {
    return get(mMode, key) != CHROMAKEY_MODE_MANUAL;
}
bool ProjectChromakeyListManager::getColorCancel(int key) {
    return get(mColorCancel, key);
}
bool ProjectChromakeyListManager::getOnlyView(int key) {
    return get(mOnlyView, key);
}
float ProjectChromakeyListManager::getClip(int key) {
    return get(mClip, key);
}
float ProjectChromakeyListManager::getGain(int key) {
    return get(mGain, key);
}
float ProjectChromakeyListManager::getHue(int key) {
    return get(mHue, key);
}
float ProjectChromakeyListManager::getDensity(int key) {
    return get(mDensity, key);
}
float ProjectChromakeyListManager::getCcClip(int key) {
    return get(mCcClip, key);
}
float ProjectChromakeyListManager::getCcGain(int key) {
    return get(mCcGain, key);
}
float ProjectChromakeyListManager::getCcLum(int key) {
    return get(mCcLum, key);
}
float ProjectChromakeyListManager::getCcSat(int key) {
    return get(mCcSat, key);
}
float ProjectChromakeyListManager::getCcHue(int key) {
    return get(mCcHue, key);
}
float ProjectChromakeyListManager::getYbLum(int key) {
    return get(mYbLum, key);
}
float ProjectChromakeyListManager::getYbClip(int key) {
    return get(mYbClip, key);
}
float ProjectChromakeyListManager::getYbGain(int key) {
    return get(mYbGain, key);
}
void ProjectChromakeyListManager::setMode(int key, enChromaKeyMode mode) {
    put(mMode, key, mode);
}
void ProjectChromakeyListManager::setColorCancel(int key, bool on) {
    put(mColorCancel, key, on);
}
void ProjectChromakeyListManager::setOnlyView(int key, bool on) {
    put(mOnlyView, key, on);
}
void ProjectChromakeyListManager::setClip(int key, float v) {
    put(mClip, key, v);
}
void ProjectChromakeyListManager::setGain(int key, float v) {
    put(mGain, key, v);
}
void ProjectChromakeyListManager::setHue(int key, float v) {
    put(mHue, key, v);
}
void ProjectChromakeyListManager::setDensity(int key, float v) {
    put(mDensity, key, v);
}

void ProjectChromakeyListManager::setChromakeyAutoInfo(int key, const tagChromakeyAutoInfo& info) {
    if (key < 0 || key >= kKeys)
        return;
    mCcClip[key] = info.ccParam.fccClip;
    mCcGain[key] = info.ccParam.fccGain;
    mCcLum[key] = info.ccParam.fccLum;
    mCcSat[key] = info.ccParam.fccSat;
    mCcHue[key] = info.ccParam.fccHue;
    mYbLum[key] = info.ccParam.fybLum;
    mYbClip[key] = info.ccParam.fybClip;
    mYbGain[key] = info.ccParam.fybGain;
}

bool ProjectChromakeyListManager::getIsCropOn(int fg) {
    return get(mCropOn, fg);
}
bool ProjectChromakeyListManager::getIsBorderOn(int fg) {
    return get(mBorderOn, fg);
}
float ProjectChromakeyListManager::getHundleLeft(int fg) {
    return get(mHundleLeft, fg);
}
float ProjectChromakeyListManager::getHundleRight(int fg) {
    return get(mHundleRight, fg);
}
float ProjectChromakeyListManager::getHundleTop(int fg) {
    return get(mHundleTop, fg);
}
float ProjectChromakeyListManager::getHundleButtom(int fg) {
    return get(mHundleButtom, fg);
}
enChromaKeyCropResetType ProjectChromakeyListManager::getResetType(int fg) {
    return get(mReset, fg);
}
void ProjectChromakeyListManager::setIsCropOn(int fg, bool on) {
    put(mCropOn, fg, on);
}
void ProjectChromakeyListManager::setIsBorderOn(int fg, bool on) {
    put(mBorderOn, fg, on);
}
void ProjectChromakeyListManager::setHundleLeft(int fg, float v) {
    put(mHundleLeft, fg, v);
}
void ProjectChromakeyListManager::setHundleRight(int fg, float v) {
    put(mHundleRight, fg, v);
}
void ProjectChromakeyListManager::setHundleTop(int fg, float v) {
    put(mHundleTop, fg, v);
}
void ProjectChromakeyListManager::setHundleButtom(int fg, float v) {
    put(mHundleButtom, fg, v);
}
void ProjectChromakeyListManager::setResetType(int fg, enChromaKeyCropResetType type) {
    put(mReset, fg, type);
}
bool ProjectChromakeyListManager::getIsResizer(int fg) {
    return get(mResizer, fg);
}
float ProjectChromakeyListManager::getSize(int fg) {
    return get(mSize, fg);
}
float ProjectChromakeyListManager::getHundleX(int fg) {
    return get(mHundleX, fg);
}
float ProjectChromakeyListManager::getHundleY(int fg) {
    return get(mHundleY, fg);
}
void ProjectChromakeyListManager::setIsResizer(int fg, bool on) {
    put(mResizer, fg, on);
}
void ProjectChromakeyListManager::setSize(int fg, float v) {
    put(mSize, fg, v);
}
void ProjectChromakeyListManager::setHundleX(int fg, float v) {
    put(mHundleX, fg, v);
}
void ProjectChromakeyListManager::setHundleY(int fg, float v) {
    put(mHundleY, fg, v);
}

// The three readers work on the "FRGDn" element that is the loader's current element.
void ProjectChromakeyListManager::getChromakeyAttribute(int key) {
    auto attr = [&](const char* name) { return mXmlLoader->getAttribute("Chromakey", name); };
    mColorCancel[key] = oldform::toBool(attr("isColorCancel"));
    mOnlyView[key] = oldform::toBool(attr("isOnlyView"));
    mClip[key] = oldform::toFloat(attr("clip"));
    mGain[key] = oldform::toFloat(attr("gain"));
    mHue[key] = oldform::toFloat(attr("hue"));
    mDensity[key] = oldform::toFloat(attr("density"));
    mCcClip[key] = oldform::toFloat(attr("ccClip"));
    mCcGain[key] = oldform::toFloat(attr("ccGain"));
    mCcLum[key] = oldform::toFloat(attr("ccLum"));
    mCcSat[key] = oldform::toFloat(attr("ccSat"));
    mCcHue[key] = oldform::toFloat(attr("ccHue"));
    mYbLum[key] = oldform::toFloat(attr("ybLum"));
    mYbClip[key] = oldform::toFloat(attr("ybClip"));
    mYbGain[key] = oldform::toFloat(attr("ybGain"));
}

void ProjectChromakeyListManager::getCropAttribute(int fg) {
    auto attr = [&](const char* name) { return mXmlLoader->getAttribute("Crop", name); };
    mCropOn[fg] = oldform::toBool(attr("isCropOn"));
    mBorderOn[fg] = oldform::toBool(attr("isBorderOn"));
    mHundleLeft[fg] = oldform::toFloat(attr("hundleLeft"));
    mHundleRight[fg] = oldform::toFloat(attr("hundleRight"));
    mHundleTop[fg] = oldform::toFloat(attr("hundleTop"));
    mHundleButtom[fg] = oldform::toFloat(attr("hundleButtom"));
    mReset[fg] = static_cast<enChromaKeyCropResetType>(CommonFunction::stringToResetType(attr("reset")));
}

void ProjectChromakeyListManager::getSizeAndPositionAttribute(int fg) {
    auto attr = [&](const char* name) { return mXmlLoader->getAttribute("SizeAndPosition", name); };
    mResizer[fg] = oldform::toBool(attr("isResizer"));
    mSize[fg] = oldform::toFloat(attr("size"));
    mHundleX[fg] = oldform::toFloat(attr("hundleX"));
    mHundleY[fg] = oldform::toFloat(attr("hundleY"));
}

bool ProjectChromakeyListManager::getChromakey1Attribute() {
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("Chromakey1") || !mXmlLoader->selectNode("FRGD1"))
        return false;
    getChromakeyAttribute(0);
    getCropAttribute(0);
    getSizeAndPositionAttribute(0);
    return true;
}

bool ProjectChromakeyListManager::getChromakey2Attribute() {
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("Chromakey2") || !mXmlLoader->selectNode("FRGD1"))
        return false;
    getChromakeyAttribute(1);
    getCropAttribute(1);
    getSizeAndPositionAttribute(1);
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("Chromakey2") || !mXmlLoader->selectNode("FRGD2"))
        return false;
    getCropAttribute(2);
    getSizeAndPositionAttribute(2);
    return true;
}

bool ProjectChromakeyListManager::loadOld(std::string path) {
    mXmlLoader = IXMLLoader::getInstance(); // the shared loader may have been rebuilt since
    if (!mXmlLoader->load(path))
        return false;
    const bool first = getChromakey1Attribute();
    const bool second = getChromakey2Attribute();
    return first && second;
}
