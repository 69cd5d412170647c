// Clock and time zone.
#include <svccommon/SystemUtility.h>

#include <cmnfw/CommonFunction.h>
#include <j4sys_time.h>

bool SystemUtility::setSystemTime(const struct tm& time) {
    return j4sys_set_tm(&time) > 0;
}

bool SystemUtility::getSystemTime(struct tm** time) {
    static thread_local struct tm local;
    time_t now = 0;
    if (!time || j4sys_get_time(&now) < 1)
        return false;
    if (!localtime_r(&now, &local))
        return false;
    *time = &local;
    return true;
}

std::wstring SystemUtility::getCurrentTimeZoneOffset() {
    char buf[100] = {0};
    if (j4sys_get_current_timezone_offset(buf, sizeof buf) <= 0)
        return std::wstring();
    return CommonFunction::stringToWstring(buf);
}

bool SystemUtility::getSystemTimeZone(std::wstring& region, std::wstring& city) {
    char buf[64] = {0};
    // What the clock file names counts only when it is a zone of the database: a damaged file ("As\xcca"
    // for "Asia") is no zone.
    const ssize_t len = j4sys_get_current_timezone(buf, sizeof buf);
    if (len <= 0 || size_t(len) >= sizeof buf || !j4sys_is_timezone(buf)) {
        region = L"Asia";
        city = L"Tokyo";
        return false;
    }
    const std::wstring zone = CommonFunction::stringToWstring(buf);
    const std::wstring::size_type slash = zone.find(L'/');
    if (slash == std::wstring::npos) {
        region = zone;
        city = zone;
    } else {
        region = zone.substr(0, slash);
        city = zone.substr(slash + 1);
    }
    return true;
}

bool SystemUtility::setSystemTimeZone(const std::wstring& region, const std::wstring& city) {
    return j4sys_set_timezone(
               (CommonFunction::wstringToStringType(region) + "/" + CommonFunction::wstringToStringType(city))
                   .c_str()) == 0;
}
