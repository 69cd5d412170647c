// SNMP agent settings: host name, sysContact/sysLocation set in the running agent, and the com2sec
// lines of the agent configuration rewritten from the record. The communities are settings of the
// system configuration file; they are written only into the 0600 agent configuration and never logged.
#include <svccommon/SystemUtility.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/SystemPath.h>
#include <j4sys.h>
#include <j4sys_cmd.h>
#include <j4sys_net.h>
#include <j4sys_settings.h>
#include <j4sys_snmp.h>

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace SystemSetupDef;

namespace {

std::string setting(const char* key, const char* def) {
    char buf[256] = {0};
    if (j4sys_setting_get(key, def, buf, sizeof buf) < 0)
        return def;
    return buf;
}

// Text the library allocated.
using LibraryText = std::unique_ptr<char, decltype(&std::free)>;

std::string tmpConfigPath() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (!paths)
        return std::string();
    const std::wstring tmp = paths->getTmpPath();
    if (tmp.empty())
        return std::string();
    return CommonFunction::wstringToStringType(tmp) + "/" + "snmpd.conf";
}

// Copies value into a field of the library's record; false when it does not fit.
template <size_t N> bool intoField(char (&field)[N], const std::wstring& value) {
    const std::string text = CommonFunction::wstringToStringType(value);
    if (text.size() >= N)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

void withDefaults(tagSystemNetworkSNMP& snmp) {
    if (snmp.wstrReadOnlyCommunity.empty())
        snmp.wstrReadOnlyCommunity = CommonFunction::stringToWstring(
            setting(J4SYS_SNMP_RO_COMMUNITY_KEY, J4SYS_SNMP_RO_COMMUNITY_DEFAULT));
    if (snmp.wstrReadWriteCommunity.empty())
        snmp.wstrReadWriteCommunity = CommonFunction::stringToWstring(
            setting(J4SYS_SNMP_RW_COMMUNITY_KEY, J4SYS_SNMP_RW_COMMUNITY_DEFAULT));
}

void replaceNoBreakSpaces(std::wstring& text) {
    for (wchar_t& c : text)
        if (c == L'\u00a0')
            c = L' ';
}

} // namespace

bool SystemUtility::isManagerAddress(const std::string& address) {
    if (address.empty())
        return true;
    const std::string::size_type slash = address.find('/');
    const std::string host = address.substr(0, slash);
    struct in_addr a;
    if (inet_pton(AF_INET, host.c_str(), &a) != 1)
        return false;
    if (slash == std::string::npos)
        return true;
    const std::string bits = address.substr(slash + 1);
    if (bits.empty() || bits.size() > 2 || bits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoi(bits) <= 32;
}

int SystemUtility::getCom2secInfoCount() {
    const int count = j4sys_snmp_count_com2sec("/etc/snmp/snmpd.conf.VTX");
    return count < 0 ? 4 : count - 1;
}

std::string SystemUtility::com2secBlock(tagSystemNetworkSNMP snmp) {
    withDefaults(snmp);
    j4sys_snmp_t info;
    std::memset(&info, 0, sizeof info);
    if (!intoField(info.ro_comm, snmp.wstrReadOnlyCommunity) ||
        !intoField(info.rw_comm, snmp.wstrReadWriteCommunity) || !intoField(info.addr1, snmp.wstrIPAddress1))
        return std::string();
    // The second pair only where the template has room for it, or in place of an unset first one.
    if (info.addr1[0] == '\0' || getCom2secInfoCount() > 2)
        if (!intoField(info.addr2, snmp.wstrIPAddress2))
            return std::string();
    LibraryText block(j4sys_snmp_com2sec_block(&info), &std::free);
    explicit_bzero(&info, sizeof info);
    return block ? std::string(block.get()) : std::string();
}

void SystemUtility::addConfigInfo(tagSystemNetworkSNMP snmp, FILE* file) {
    if (!file)
        return;
    const std::string block = com2secBlock(snmp);
    std::fwrite(block.data(), 1, block.size(), file);
}

bool SystemUtility::setSNMPInfo(tagSystemNetworkSNMP& snmp) {
    try {
        if (j4sys_set_hostname_immediately(CommonFunction::wstringToStringType(snmp.wstrSysName).c_str()) !=
            0)
            return false;
        if (!j4sys_snmp_agent_running())
            systemCommand("service snmpd start");
        replaceNoBreakSpaces(snmp.wstrSysContact);
        replaceNoBreakSpaces(snmp.wstrSysLocation);

        // Every outside text is one literal shell word at the surrogate parent.
        const std::string community =
            setting(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, J4SYS_SNMP_LOCAL_COMMUNITY_DEFAULT);
        const std::string contact = CommonFunction::wstringToStringType(snmp.wstrSysContact);
        const std::string location = CommonFunction::wstringToStringType(snmp.wstrSysLocation);
        const char* const argv[] = {"snmpset",
                                    "-v",
                                    "1",
                                    "-c",
                                    community.c_str(),
                                    "127.0.0.1",
                                    "sysContact.0",
                                    "s",
                                    contact.c_str(),
                                    "sysLocation.0",
                                    "s",
                                    location.c_str(),
                                    nullptr};
        j4sys_system_argv_secret(argv, 1UL << 4); // the community is never logged
    } catch (...) {
        LOG_EVENT(3, "SystemUtility", 301, "%s caught exception", "setSNMPInfo");
    }

    // The library knows which communities fit one field of a line; asked without the addresses.
    tagSystemNetworkSNMP communities = snmp;
    communities.wstrIPAddress1.clear();
    communities.wstrIPAddress2.clear();
    if (com2secBlock(communities).empty()) {
        LOG_EVENT(3, "SystemUtility", 302, "%s: community unfit for the agent configuration", "setSNMPInfo");
        return false;
    }
    for (const std::wstring* field : {&snmp.wstrIPAddress1, &snmp.wstrIPAddress2}) {
        const std::string address = CommonFunction::wstringToStringType(*field);
        if (!isManagerAddress(address)) {
            LOG_EVENT(3, "SystemUtility", 303, "%s: manager address refused: %s", "setSNMPInfo",
                      address.find_first_of("\r\n") == std::string::npos ? address.c_str() : "(line break)");
            return false;
        }
    }

    const std::string block = com2secBlock(snmp);
    if (block.empty())
        return false;
    const std::string tmp = tmpConfigPath();
    std::ifstream in(sysPath("/etc/snmp/snmpd.conf"), std::ios::binary);
    if (tmp.empty() || !in)
        return false;
    const std::string conf((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return false;
    LibraryText out(j4sys_snmp_conf_replace_com2sec(conf.data(), conf.size(), block.c_str()), &std::free);
    if (!out || writeFileAtomic(tmp, std::string(out.get()), 0600) != 0)
        return false;
    return overWriteConfigFile();
}

bool SystemUtility::getSNMPInfo(tagSystemNetworkSNMP& snmp) {
    char hostname[1026] = {0};
    j4sys_get_hostname(hostname);
    snmp.wstrSysName = CommonFunction::stringToWstring(hostname);
    // A read starts nothing: an agent that is not running (switched off, or not up yet) is not asked,
    // and its location and contact keep the texts given.
    if (j4sys_snmp_agent_running()) {
        char value[1024] = {0};
        if (j4sys_snmpget("sysLocation.0", value, sizeof value) > 0)
            snmp.wstrSysLocation = CommonFunction::stringToWstring(value);
        std::memset(value, 0, sizeof value);
        if (j4sys_snmpget("sysContact.0", value, sizeof value) > 0)
            snmp.wstrSysContact = CommonFunction::stringToWstring(value);
    }

    j4sys_snmp_t info;
    std::memset(&info, 0, sizeof info);
    if (j4sys_snmp_parse_conf(&info) != 0)
        return false;
    if (info.ro_comm[0])
        snmp.wstrReadOnlyCommunity = CommonFunction::stringToWstring(info.ro_comm);
    if (info.rw_comm[0])
        snmp.wstrReadWriteCommunity = CommonFunction::stringToWstring(info.rw_comm);
    if (info.addr1[0])
        snmp.wstrIPAddress1 = CommonFunction::stringToWstring(info.addr1);
    if (info.addr2[0])
        snmp.wstrIPAddress2 = CommonFunction::stringToWstring(info.addr2);
    return true;
}

void SystemUtility::setSubAgentpl() {
    j4sys_system("/usr/sbin/subAgent.pl");
}

int SystemUtility::getNextInfo(std::string& line, std::string& token) {
    const std::string::size_type start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
        line.clear();
        return -1;
    }
    line.erase(0, start);
    std::string::size_type end = line.find(' ');
    if (end == std::string::npos)
        end = line.find('\n');
    if (end == std::string::npos)
        return -1;
    token = line.substr(0, end);
    line.erase(0, end);
    return 0;
}

void SystemUtility::getSNMPCommunityInfo(std::string line, std::wstring& community, std::wstring& source) {
    if (line.compare(0, 7, "com2sec") != 0)
        return;
    std::string token;
    if (getNextInfo(line, token) != 0) // "com2sec"
        return;
    if (getNextInfo(line, token) != 0) // security name
        return;
    if (getNextInfo(line, token) != 0)
        return;
    source = CommonFunction::stringToWstring(token);
    if (getNextInfo(line, token) != 0)
        return;
    community = CommonFunction::stringToWstring(token);
}

bool SystemUtility::isAnotherIP(std::string line) {
    const std::string::size_type dash = line.find('-');
    if (dash == std::string::npos)
        return false;
    std::string::size_type end = line.find(' ', dash + 1);
    if (end == std::string::npos)
        end = line.find('\n', dash + 1);
    if (end == std::string::npos)
        return false;
    return line.substr(dash + 1, end - dash - 1) == "public";
}
