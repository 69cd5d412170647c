#include "SystemSettingListManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

bool SystemSettingListManager::initialize(std::wstring path) {
    mXMLLoader = IXMLLoader::getInstance();
    mFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool SystemSettingListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

std::string SystemSettingListManager::getInputPort(int index) {
    return validIndex(index) ? mArrayTagInput[index].strInputPort : std::string("error");
}

bool SystemSettingListManager::setInputPort(int index, std::string port) {
    if (!validIndex(index))
        return false;
    mArrayTagInput[index].strInputPort = std::move(port);
    return true;
}

std::wstring SystemSettingListManager::getInputName(int index) {
    return validIndex(index) ? mArrayTagInput[index].wstrInputName : std::wstring(L"error");
}

bool SystemSettingListManager::setInputName(int index, std::wstring name) {
    if (!validIndex(index))
        return false;
    mArrayTagInput[index].wstrInputName = std::move(name);
    return true;
}

bool SystemSettingListManager::loadOld(std::string path) {
    return load(CommonFunction::stringToWstring(path));
}

bool SystemSettingListManager::load(std::wstring path) {
    mXMLLoader = IXMLLoader::getInstance();
    mFilePath = CommonFunction::wstringToStringType(path);
    if (!mXMLLoader || !mXMLLoader->load(mFilePath))
        return false;
    mXMLLoader->selectRootNode();
    const std::pair<const char*, std::wstring*> paths[] = {
        {"CameraSetting", &mCameraSettingPath}, {"EffectsList", &mEffectsListPath},
        {"InputSetting", &mInputSettingPath},   {"LogosList", &mLogosListPath},
        {"TitlesList", &mTitlesListPath},       {"TransList", &mTransListPath},
        {"streamingList", &mStreamingListPath},
    };
    for (const auto& p : paths)
        *p.second = CommonFunction::stringToWstring(mXMLLoader->getAttribute(p.first, "path"));
    if (!mXMLLoader->selectNode("SystemSetup"))
        return false;
    for (int n = 1; n <= kInputCount; ++n) {
        const std::string element = "VideoInput" + std::to_string(n);
        mArrayTagInput[n - 1].strInputPort = mXMLLoader->getAttribute(element, "port");
        mArrayTagInput[n - 1].wstrInputName =
            CommonFunction::stringToWstring(mXMLLoader->getAttribute(element, "name"));
    }
    return true;
}
