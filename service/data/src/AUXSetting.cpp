#include "AUXSetting.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

bool AUXSetting::initialize(std::wstring path) {
    mFilePath = std::move(path);
    return BSXMLLoadByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool AUXSetting::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool AUXSetting::loadOld(std::string path) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader || !mXMLLoader->load(path))
        return false;
    mXMLLoader->selectRootNode();
    mIsTitle1On = oldform::toBool(mXMLLoader->getAttribute("AUXClean", "Title1"));
    mIsTitle2On = oldform::toBool(mXMLLoader->getAttribute("AUXClean", "Title2"));
    mIsLogo1On = oldform::toBool(mXMLLoader->getAttribute("AUXClean", "Logo1"));
    mIsLogo2On = oldform::toBool(mXMLLoader->getAttribute("AUXClean", "Logo2"));
    mIsLocked = oldform::toBool(mXMLLoader->getAttribute("AUXLock", "isLocked"));
    return true;
}
