#include "CameraSettingListManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

#include <memory>

CameraSettingListManager::~CameraSettingListManager() {
    cleanList();
}

void CameraSettingListManager::cleanList() {
    for (CameraSetting* s : mSettingList)
        delete s;
    mSettingList.clear();
}

bool CameraSettingListManager::initialize(std::wstring path) {
    mXMLLoader = IXMLLoader::getInstance();
    mFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool CameraSettingListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

CameraSetting* CameraSettingListManager::getCameraSetting(int id) {
    for (CameraSetting* s : mSettingList)
        if (s && s->getID() == id)
            return s;
    return nullptr;
}

bool CameraSettingListManager::loadOld(std::string path) {
    return load(CommonFunction::stringToWstring(path));
}

bool CameraSettingListManager::load(std::wstring path) {
    mXMLLoader = IXMLLoader::getInstance();
    mFilePath = CommonFunction::wstringToStringType(path);
    if (!mXMLLoader || !mXMLLoader->load(mFilePath))
        return false;
    for (int n = 1; n <= kOlderFormCameras; ++n) {
        const std::string element = "camera" + std::to_string(n);
        auto setting = std::make_unique<CameraSetting>();
        mXMLLoader->selectRootNode();
        setting->setID(oldform::toInt(mXMLLoader->getAttribute(element, "uuid")));
        setting->setIsBackLight(oldform::toBool(mXMLLoader->getAttribute(element, "isBackLight")));
        setting->setIsIrisAuto(oldform::toBool(mXMLLoader->getAttribute(element, "isIrisAuto")));
        setting->setIsAWB(oldform::toBool(mXMLLoader->getAttribute(element, "isAWB")));
        setting->setIsFocusAuto(oldform::toBool(mXMLLoader->getAttribute(element, "isFocusAuto")));
        if (!loadSubAttribute(setting.get(), element))
            continue;
        mSettingList.push_back(setting.release());
    }
    return true;
}

bool CameraSettingListManager::loadSubAttribute(CameraSetting* setting, std::string element) {
    if (!setting || !mXMLLoader)
        return false;
    mXMLLoader->selectRootNode();
    if (!mXMLLoader->selectNode(element))
        return false;
    setting->setIsPanReverse(oldform::toBool(mXMLLoader->getAttribute("settings", "isPanReverse")));
    setting->setIsTiltReverse(oldform::toBool(mXMLLoader->getAttribute("settings", "isTiltReverse")));
    setting->setRGValue(oldform::toFloat(mXMLLoader->getAttribute("settings", "RGvalue")));
    setting->setBGValue(oldform::toFloat(mXMLLoader->getAttribute("settings", "BGainValue")));
    setting->setWhiteBalance(static_cast<CameraCtrl::emWhiteBalance>(
        CommonFunction::stringToWhiteBalance(mXMLLoader->getAttribute("settings", "whiteBalance"))));
    return true;
}
