// SystemUtility: life cycle, file systems, roots, shell commands and the agent configuration copy.
#include <svccommon/SystemUtility.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/Singleton.h>
#include <cmnfw/SystemPath.h>
#include <j4sys.h>
#include <j4sys_cmd.h>
#include <j4sys_fs.h>

#include <sys/wait.h>
#include <syslog.h>

#include <fstream>
#include <iterator>
#include <new>

const wchar_t* const UFD_PATH = L"/media";

namespace {

LazySingleton<SystemUtility> gSystemUtility;

// One of the three root queries into 500 bytes; an empty root counts as not set.
bool rootPath(ssize_t (*query)(char*, size_t), std::wstring& path) {
    char buf[500] = {0};
    if (query(buf, sizeof buf) < 1)
        return false;
    path = CommonFunction::stringToWstring(buf);
    return true;
}

} // namespace

SystemUtility* SystemUtility::getInstance() {
    return gSystemUtility.get([] { return new SystemUtility(); });
}

void SystemUtility::cleanUp() {
    gSystemUtility.reset();
}

bool SystemUtility::getFsType(const std::wstring& path, std::wstring& type) {
    char buf[16] = {0};
    const std::string p = CommonFunction::wstringToStringType(path);
    if (j4sys_fs_type_path(p.c_str(), buf, sizeof buf) <= 0) {
        type = L"unknown";
        j4sys_syslog(LOG_ERR, "SystemUtility::%s: j4sys_fs_type_path(%s) failed", "getFsType", p.c_str());
        return false;
    }
    type = CommonFunction::stringToWstring(buf);
    return true;
}

long SystemUtility::getDiskRemainSize(const std::wstring& path) {
    const int64_t bytes = j4sys_fs_remain(CommonFunction::wstringToStringType(path).c_str());
    return bytes < 0 ? 0 : long(bytes / 1000);
}

long SystemUtility::getDiskSize(const std::wstring& path) {
    const int64_t bytes = j4sys_fs_size(CommonFunction::wstringToStringType(path).c_str());
    return bytes < 0 ? 0 : long(bytes / 1000);
}

bool SystemUtility::getSyetemQvDataPath(std::wstring& path) {
    return rootPath(j4sys_getenv_qv_data, path);
}
bool SystemUtility::getSystemQvPrefixPath(std::wstring& path) {
    return rootPath(j4sys_getenv_qv_prefix, path);
}
bool SystemUtility::getSystemQvRootPath(std::wstring& path) {
    return rootPath(j4sys_getenv_qv_root, path);
}

void SystemUtility::setIsUpdate(bool flag) {
    isUpdate = flag;
}
bool SystemUtility::getIsUpdate() {
    return isUpdate;
}

bool SystemUtility::systemCommand(const std::string& command) {
    return j4sys_system(command.c_str()) == 0;
}

bool SystemUtility::overWriteConfigFile() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (!paths)
        return false;
    const std::string source = CommonFunction::wstringToStringType(paths->getTmpPath()) + "/" + "snmpd.conf";
    const std::string target = sysPath("/etc/snmp/snmpd.conf");
    if (target.empty())
        return false;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return false;
    // The agent configuration holds the communities: owner-only, replaced in one rename.
    return writeFileAtomic(target, content, 0600) == 0;
}

int SystemUtility::getMountCountForTest() {
    std::lock_guard<std::mutex> lock(mountLock);
    return mountCount;
}
