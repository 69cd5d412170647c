// Software update steps, the unit's destination code and the software version.
#include <svccommon/SystemUtility.h>

#include <cmnfw/CommonFunction.h>
#include <j4sys_card.h>
#include <j4sys_update.h>

#include <cstring>
#include <ctime>

bool SystemUtility::prepareUpdate() {
    return j4sys_update_prepare() == 0;
}

bool SystemUtility::unzipUpdateFile(const std::wstring& package) {
    return j4sys_update_unzip(CommonFunction::wstringToStringType(package).c_str()) == 0;
}

bool SystemUtility::cleanUpdateFile() {
    return j4sys_update_cleanup() == 0;
}

bool SystemUtility::updateStep(int step) {
    switch (step) {
    case 1:
        return j4sys_update_step1() == 0;
    case 2:
        return j4sys_update_step2() == 0;
    case 3:
        return j4sys_update_step3() == 0;
    default:
        return false;
    }
}

bool SystemUtility::getDest() {
    char code[10] = {0};
    j4sys_get_dest(code, sizeof code);
    return std::strcmp(code, "CN") != 0;
}

bool SystemUtility::getSoftWareVersionInfo(SystemSetupDef::tagSystemSoftwareVersionParam& version) {
    char text[1024] = {0};
    time_t release = 0;
    if (j4sys_get_version(text, sizeof text, &release) <= 0)
        return false;
    struct tm utc;
    if (!gmtime_r(&release, &utc))
        return false;
    version.softwareVersion = CommonFunction::stringToWstring(text);
    version.releaseYear = utc.tm_year + 1900;
    version.releaseMonth = utc.tm_mon + 1;
    version.releaseDay = utc.tm_mday;
    version.releaseHour = utc.tm_hour;
    version.releaseMinute = utc.tm_min;
    version.releaseSecond = utc.tm_sec;
    return true;
}
