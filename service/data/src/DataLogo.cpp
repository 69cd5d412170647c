#include "DataLogo.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>

DataLogo::DataLogo() : mPathManager(IPathManagerEx::getInstance()) {}

bool DataLogo::load(std::wstring folder) {
    mPath = std::move(folder);
    mOldFormRead = false;
    const int code = BSXMLLoadByOldName(CommonFunction::wstringToStringType(mPath + L"/DataLogo.xml"), *this);
    return code == 0 || mOldFormRead;
}

bool DataLogo::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mPath + L"/DataLogo.xml"), *this) == 0;
}

bool DataLogo::loadOld(std::string path) {
    IXMLLoader* loader = IXMLLoader::getInstance();
    if (!loader || !loader->load(path))
        return false;
    loader->selectRootNode();
    mName = oldform::toText(loader->getAttribute("property", "name"));
    mPosX = oldform::toFloat(loader->getAttribute("property", "posX"));
    mPosY = oldform::toFloat(loader->getAttribute("property", "posY"));
    mWidth = oldform::toInt(loader->getAttribute("property", "width"));
    mHeight = oldform::toInt(loader->getAttribute("property", "height"));
    mImagePath = oldform::toText(loader->getAttribute("images", "imagePath"));
    mThumbnailPath = oldform::toText(loader->getAttribute("images", "thumbnailPath"));
    mMiddleImagePath = oldform::toText(loader->getAttribute("images", "middleImagePath"));
    mOldFormRead = true;
    // The older layout is migrated by the next save of the record, not at load time.
    return false;
}

int DataLogo::timeField(int index) {
    if (!mPathManager)
        return 0;
    const std::string picture =
        CommonFunction::wstringToStringType(mPathManager->getLogosPath() + L"/" + mImagePath);
    int32_t v[6] = {0, 0, 0, 0, 0, 0}; // hour, minute, second, year, month, day
    if (!CommonFunction::fileModificationTime(picture, v[0], v[1], v[2], v[3], v[4], v[5]))
        return 0;
    return v[index];
}

int DataLogo::getHour() {
    return timeField(0);
}
int DataLogo::getMinute() {
    return timeField(1);
}
int DataLogo::getSecond() {
    return timeField(2);
}
int DataLogo::getYear() {
    return timeField(3);
}
int DataLogo::getMonth() {
    return timeField(4);
}
int DataLogo::getDay() {
    return timeField(5);
}

int DataLogo::getImageSize() {
    return static_cast<int>(CommonFunction::getFolderSize(mPath) / 1000);
}
