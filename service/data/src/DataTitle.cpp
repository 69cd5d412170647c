#include "DataTitle.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>

namespace {
const std::string kRecordFile = "/DataTitle.xml";
}

DataTitle::DataTitle() : mXMLLoader(IXMLLoader::getInstance()) {}

bool DataTitle::initialize(std::wstring path) {
    if (!mXMLLoader)
        return false;
    return loadTitleXml(path);
}

bool DataTitle::loadTitleXml(std::wstring path) {
    const std::string narrow = CommonFunction::wstringToStringType(path);
    std::string file = narrow;
    std::string folder = narrow;
    if (narrow.size() >= kRecordFile.size() &&
        narrow.compare(narrow.size() - kRecordFile.size(), kRecordFile.size(), kRecordFile) == 0)
        folder = narrow.substr(0, narrow.size() - kRecordFile.size());
    else
        file = narrow + kRecordFile;
    const bool read = BSXMLLoadByOldName(file, *this) == 0;
    mXmlPath = file;
    mFolderPath = CommonFunction::stringToWstring(folder);
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (!paths)
        return false;
    const std::wstring images = paths->getTitleImagesPath() + L"/";
    mTempImagePath = images + mPath;
    mTempThumbnailPath = images + mThumbnailPath;
    mTempMiddleImagePath = images + mMiddleImagePath;
    mTempThumbnailAlphaPath = images + mThumbnailAlphaPath;
    return read;
}

bool DataTitle::loadOld(std::string path) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader || !mXMLLoader->load(path))
        return false;
    mXMLLoader->selectRootNode();
    auto text = [this](const char* element, const char* attribute) {
        return CommonFunction::stringToWstring(mXMLLoader->getAttribute(element, attribute));
    };
    auto number = [this](const char* element, const char* attribute) {
        return CommonFunction::stringToFloatType(mXMLLoader->getAttribute(element, attribute));
    };
    mName = text("property", "name");
    mDetail = text("property", "detail");
    mClip = number("property", "clip");
    mGain = number("property", "gain");
    mDensity = number("property", "density");
    mPath = text("images", "imagePath");
    mThumbnailPath = text("images", "thumbnailPath");
    mMiddleImagePath = text("images", "middleImagePath");
    mThumbnailAlphaPath = text("images", "thumbnailAlphaPath");
    return true;
}

bool DataTitle::save() {
    if (mXmlPath.empty())
        return false;
    const int archived = BSXMLWriteByOldName(mXmlPath, *this);
    const bool older = saveOld();
    return older || archived == 0;
}

bool DataTitle::saveOld() {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader || mXmlPath.empty())
        return false;
    bool loadedFirst = mXMLLoader->load(mXmlPath);
    if (!loadedFirst) {
        mXMLLoader->createEmptyXML(mXmlPath);
        if (!mXMLLoader->load(mXmlPath))
            return false;
        mXMLLoader->selectRootNode();
        if (!mXMLLoader->insertNode(true, "", "property") || !mXMLLoader->insertNode(true, "", "images"))
            return false;
    }
    mXMLLoader->selectRootNode();
    auto text = [](const std::wstring& v) { return CommonFunction::wstringToStringType(v); };
    auto number = [](float v) { return CommonFunction::floatToStringType(v); };
    bool set = mXMLLoader->setAttribute("property", "name", text(mName));
    set = mXMLLoader->setAttribute("property", "detail", text(mDetail)) && set;
    set = mXMLLoader->setAttribute("property", "clip", number(mClip)) && set;
    set = mXMLLoader->setAttribute("property", "gain", number(mGain)) && set;
    set = mXMLLoader->setAttribute("property", "density", number(mDensity)) && set;
    set = mXMLLoader->setAttribute("images", "imagePath", text(mPath)) && set;
    set = mXMLLoader->setAttribute("images", "thumbnailPath", text(mThumbnailPath)) && set;
    set = mXMLLoader->setAttribute("images", "middleImagePath", text(mMiddleImagePath)) && set;
    set = mXMLLoader->setAttribute("images", "thumbnailAlphaPath", text(mThumbnailAlphaPath)) && set;
    if (!set)
        return false;
    // A failed write is a failed save, whatever the file was before.
    const bool saved = mXMLLoader->save(mXmlPath);
    return saved && loadedFirst;
}

void DataTitle::setProp(KeyDefine::TITLE_PROP_ID_t id, float value) {
    switch (id) {
    case KeyDefine::TITLE_PROP_CLIP:
        mClip = value;
        break;
    case KeyDefine::TITLE_PROP_GAIN:
        mGain = value;
        break;
    case KeyDefine::TITLE_PROP_DENSITY:
        mDensity = value;
        break;
    }
}

float DataTitle::getProp(KeyDefine::TITLE_PROP_ID_t id) const {
    switch (id) {
    case KeyDefine::TITLE_PROP_CLIP:
        return mClip;
    case KeyDefine::TITLE_PROP_GAIN:
        return mGain;
    case KeyDefine::TITLE_PROP_DENSITY:
        return mDensity;
    }
    return 0.0f;
}

void DataTitle::getTitleInfo(KeyDefine::TitleInfo_t& info) const {
    info.fClip = mClip;
    info.fGain = mGain;
    info.fDensity = mDensity;
}

void DataTitle::setXmlPath(std::wstring path) {
    mXmlPath = CommonFunction::wstringToStringType(path);
}

std::wstring DataTitle::getXmlPath() const {
    return CommonFunction::stringToWstring(mXmlPath);
}

bool DataTitle::readDate() {
    int32_t h, mi, s, y, mo, d;
    if (mTempImagePath.empty() ||
        !CommonFunction::fileModificationTime(CommonFunction::wstringToStringType(mTempImagePath), h, mi, s,
                                              y, mo, d))
        return false;
    mYear = y;
    mMonth = mo;
    mDay = d;
    mHour = h;
    mMinute = mi;
    mSecond = s;
    return true;
}

int DataTitle::getYear() {
    readDate();
    return mYear;
}

int DataTitle::getMonth() {
    readDate();
    return mMonth;
}

int DataTitle::getDay() {
    readDate();
    return mDay;
}

int DataTitle::getHour() {
    readDate();
    return mHour;
}

int DataTitle::getMinute() {
    readDate();
    return mMinute;
}

int DataTitle::getSecond() {
    readDate();
    return mSecond;
}

int DataTitle::getSize() {
    if (mSize != -1)
        return mSize;
    mSize = CommonFunction::getFileSize(mTempImagePath) + CommonFunction::getFileSize(mTempThumbnailPath) +
            CommonFunction::getFileSize(mTempMiddleImagePath) +
            CommonFunction::getFileSize(mTempThumbnailAlphaPath);
    return mSize;
}

int DataTitle::getImageSize() {
    return static_cast<int>(CommonFunction::getFolderSize(mFolderPath) / 1000);
}
