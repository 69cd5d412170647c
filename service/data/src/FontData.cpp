#include "FontData.h"

#include <cmnfw/CommonFunction.h>

void FontData::setSizeInfo() {
    mSize = CommonFunction::getFileSize(mFilePath);
}

void FontData::setDateInfo() {
    int32_t h, mi, s, y, mo, d;
    if (!CommonFunction::fileModificationTime(CommonFunction::wstringToStringType(mFilePath), h, mi, s, y, mo,
                                              d))
        return;
    mYear = y;
    mMonth = mo;
    mDay = d;
}

void FontData::setTimeInfo() {
    int32_t h, mi, s, y, mo, d;
    if (!CommonFunction::fileModificationTime(CommonFunction::wstringToStringType(mFilePath), h, mi, s, y, mo,
                                              d))
        return;
    mHour = h;
    mMinute = mi;
    mSecond = s;
}

int32_t FontData::getSize() {
    setSizeInfo();
    return mSize;
}
int32_t FontData::getYear() {
    setDateInfo();
    return mYear;
}
int32_t FontData::getMonth() {
    setDateInfo();
    return mMonth;
}
int32_t FontData::getDay() {
    setDateInfo();
    return mDay;
}
int32_t FontData::getHour() {
    setTimeInfo();
    return mHour;
}
int32_t FontData::getMinute() {
    setTimeInfo();
    return mMinute;
}
int32_t FontData::getSecond() {
    setTimeInfo();
    return mSecond;
}
