// Effect list: read from its B file or, once, from the older EffectList.xml.
#include "ProjectEffectListManager.h"

#include "OldFormValues.h"
#include "ProjectListItems.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

using namespace SceneCommonDefine;

ProjectEffectListManager::~ProjectEffectListManager() {
    cleanEffect();
}

void ProjectEffectListManager::cleanEffect() {
    projectlist::freeAll(mEffectVector);
}

bool ProjectEffectListManager::load(std::string path) {
    cleanEffect();
    mFilePath = path;
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool ProjectEffectListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectEffect* ProjectEffectListManager::getEffect(int id) {
    return projectlist::find(mEffectVector, id);
}

bool ProjectEffectListManager::sortEffect() {
    return true;
}
bool ProjectEffectListManager::addEffect(ProjectEffect*) {
    return true;
}
bool ProjectEffectListManager::deleteEffect(int) {
    return true;
}

int ProjectEffectListManager::getEffectCount() {
    return static_cast<int>(mEffectVector.size());
}

EFFECT_EFFECTTYPE ProjectEffectListManager::stringIntoEFFECTTYPE(const std::string& text) {
    if (text == "single")
        return EFFECTTYPE_SINGLE;
    if (text == "double")
        return EFFECTTYPE_DOUBLE;
    return NO_EFFECTTYPE;
}

// Each reader takes one attribute of a child element of the current "effect" element.
int ProjectEffectListManager::readEffectID() {
    return oldform::toInt(mXmlLoader->getAttribute("effectAttribute", "ID"));
}
std::wstring ProjectEffectListManager::readEffectName() {
    return oldform::toText(mXmlLoader->getAttribute("effectAttribute", "name"));
}
std::wstring ProjectEffectListManager::readBGPath() {
    return oldform::toText(mXmlLoader->getAttribute("effectAttribute", "BGPath"));
}
std::wstring ProjectEffectListManager::readDetail() {
    return oldform::toText(mXmlLoader->getAttribute("effectAttribute", "detail"));
}
std::wstring ProjectEffectListManager::readThumbnailPath() {
    return oldform::toText(mXmlLoader->getAttribute("effectAttribute", "thumbnailPath"));
}
EFFECT_SIZE ProjectEffectListManager::readSize() {
    return static_cast<EFFECT_SIZE>(
        CommonFunction::stringToSIZE(mXmlLoader->getAttribute("effectAttribute", "size")));
}
EFFECT_EFFECTTYPE ProjectEffectListManager::readType() {
    return stringIntoEFFECTTYPE(mXmlLoader->getAttribute("style", "effectType"));
}
bool ProjectEffectListManager::readResize() {
    return oldform::toBool(mXmlLoader->getAttribute("style", "enableResize"));
}
bool ProjectEffectListManager::readHadEdge() {
    return oldform::toBool(mXmlLoader->getAttribute("style", "hasEdge"));
}
float ProjectEffectListManager::readPosX1() {
    return oldform::toFloat(mXmlLoader->getAttribute("PIP1", "defaultPosX"));
}
float ProjectEffectListManager::readPosY1() {
    return oldform::toFloat(mXmlLoader->getAttribute("PIP1", "defaultPosY"));
}
std::wstring ProjectEffectListManager::readPIP1Path() {
    return oldform::toText(mXmlLoader->getAttribute("PIP1", "Path"));
}
float ProjectEffectListManager::readPosX2() {
    return oldform::toFloat(mXmlLoader->getAttribute("PIP2", "defaultPosX"));
}
float ProjectEffectListManager::readPosY2() {
    return oldform::toFloat(mXmlLoader->getAttribute("PIP2", "defaultPosY"));
}
std::wstring ProjectEffectListManager::readPIP2Path() {
    return oldform::toText(mXmlLoader->getAttribute("PIP2", "Path"));
}

bool ProjectEffectListManager::loadEffectXml(std::string path) {
    mXmlLoader = IXMLLoader::getInstance(); // the shared loader may have been rebuilt since
    if (!mXmlLoader->load(path))
        return false;
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("effect"))
        return true;
    do {
        auto* e = new ProjectEffect;
        e->setID(readEffectID());
        e->setName(readEffectName());
        e->setBGPath(readBGPath());
        e->setDetail(readDetail());
        e->setThumbnailPath(readThumbnailPath());
        e->setSize(readSize());
        e->setEffectType(readType());
        e->setEnableResize(readResize());
        e->setHasEdge(readHadEdge());
        e->setFGPosX1(readPosX1());
        e->setFGPosY1(readPosY1());
        e->setPIP1Path(readPIP1Path());
        e->setFGPosX2(readPosX2());
        e->setFGPosY2(readPosY2());
        e->setPIP2Path(readPIP2Path());
        mEffectVector.push_back(e);
    } while (mXmlLoader->getNext("effect"));
    return true;
}
