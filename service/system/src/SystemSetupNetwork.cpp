// The network (IPv4, IPv6, SNMP) and the date, time and time-zone operations.
#include <svcsystem/SystemSetupManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <j4sys.h>
#include <j4sys_settings.h>
#include <j4sys_snmp.h>
#include <ptclogrelay/PrintLog.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/ISystemSetup.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <sstream>

using namespace SystemSetupDef;

namespace {

// Result the IPv4 and IPv6 setters return in place of the plain error when the apply failed, the
// interface is configured for that protocol and its link is down.
constexpr int kLinkDown = 3;
// Code of the setters' entry lines on the print log.
constexpr int kPrintLogEnter = 101;
// The IPv6 setter's result for an apply that failed although the interface is configured and its
// link is up. The IPv4 setter keeps the plain error in that case.
constexpr int kConfiguredLinkUp = 4;

// For the %s arguments of the log calls. The result is a temporary, so callers take c_str() inside
// the log call itself and keep no pointer to it.
std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}

// The stored settings of each page, written from a record.
void storeIPV4(ISystemSetup& s, const tagSystemNetworkIPV4& r) {
    // The store helpers set fields and leave save() to the caller, which decides what a failed
    // save means for the reply.
    s.setHostName(r.wstrHostname);
    s.setMACAddress(r.wstrMACAddress);
    s.setIPV4Mode(r.emMode);
    s.setIPV4IPAddress(r.wstrIPAddress);
    s.setSubNetWork(r.wstrSubNetWork);
    s.setDefaultGateWay(r.wstrDefaultGateWay);
    // The DNS mode, the domain name and both DNS servers have one stored copy shared with the IPv6
    // page: storeIPV6 uses the same setters, so the page applied last determines what both pages
    // read back.
    s.setDNSMode(r.emDNSMode);
    s.setDomainName(r.wstrDomainName);
    s.setPrimaryDNS(r.wstrPrimaryDNS);
    s.setSecondaryDNS(r.wstrSecondaryDNS);
}

// Writes the IPv6 address fields, then the DNS fields it shares with storeIPV4. A change to those
// four setters therefore affects both pages.
void storeIPV6(ISystemSetup& s, const tagSystemNetworkIPV6& r) {
    s.setIPV6Mode(r.emMode);
    s.setIPV6Address(r.wstrIPAddress);
    s.setRouter(r.wstrRouter);
    s.setPrefixLength(r.iPrefixLength);
    s.setDNSMode(r.emDNSMode);
    s.setDomainName(r.wstrDomainName);
    s.setPrimaryDNS(r.wstrPrimaryDNS);
    s.setSecondaryDNS(r.wstrSecondaryDNS);
}

void storeSNMP(ISystemSetup& s, const tagSystemNetworkSNMP& r) {
    // The record carries the switch as an int and the store as a bool: any value but 0 is stored
    // as on, and getNetworkSNMP gives it back as 1.
    s.setSNMPEnable(r.iSNMPEnable != 0);
    s.setSysName(r.wstrSysName);
    s.setSysContact(r.wstrSysContact);
    s.setSysLocation(r.wstrSysLocation);
    s.setReadOnlyCommunity(r.wstrReadOnlyCommunity);
    s.setReadWriteCommunity(r.wstrReadWriteCommunity);
    s.setIPAddress1(r.wstrIPAddress1);
    s.setIPAddress2(r.wstrIPAddress2);
}

} // namespace

// Besides being a setting, this value marks a host name or SNMP system name that nobody has set
// yet: the gets compare against it and replace a match with defaultHostName().
std::wstring SystemSetupManager::serviceCode() const {
    char buf[64] = {0};
    // A negative return means the setting could not be read, so the buffer is ignored and the
    // default is converted instead.
    if (j4sys_setting_get(kServiceCodeKey, kServiceCodeDefault, buf, sizeof buf) < 0)
        return CommonFunction::stringToWstring(kServiceCodeDefault);
    return CommonFunction::stringToWstring(buf);
}

// Joins the fixed prefix and the serial number, so serial "0042" gives "vtx310-0042".
// saveInformation() runs first, before the serial number is taken from information().
std::wstring SystemSetupManager::defaultHostName() {
    saveInformation();
    return L"vtx310-" + information().wstrSerialNo;
}

// Without a readNetif hook the caller gets a default-constructed state. The setters test its read
// flag before they use the link and configuration fields.
NetifState SystemSetupManager::netif() {
    return mLinks.readNetif ? mLinks.readNetif() : NetifState{};
}

// ---- the gets: live reads beside the port ----

namespace {
// Indexed by NetworkQueries::Kind, so the order must follow that enum. The entries are string
// literals, which lets the steps below keep the bare pointer after networkQuery has returned.
const char* const kQueryName[] = {"getNetworkIPV4", "getNetworkIPV6", "getNetworkSNMP"};
} // namespace

void SystemSetupManager::drainNetworkQueries() {
    if (mNetworkQueries)
        mNetworkQueries->drain();
}

// Wraps the caller's read, answer and late steps with logging and hands them to the query runner
// under a time bound. The answer receives true when the read ended in time and false otherwise;
// with false the callers reply from the stored settings.
void SystemSetupManager::networkQuery(NetworkQueries::Kind kind, int clientID, bool apply,
                                      std::function<void()> read, std::function<void(bool)> answer,
                                      std::function<void()> late) {
    const char* name = kQueryName[kind];
    const char* what = apply ? "applying the stored settings" : "reading the live settings";
    // Applying and reading have separate bounds. The same choice is made again for run() below, so
    // the logged limit and the real one must be changed together.
    const long long bound = (apply ? mLinks.applyBound : mLinks.readBound).count();
    LOG_EVENT(6, "SystemSetup", 110, "%s: %s for client %d, answer within %lld ms", name, what, clientID,
              bound);
    NetworkQueries::Steps steps;
    steps.read = std::move(read);
    // Everything is captured by value, since this step must not depend on the locals of
    // networkQuery, which may be gone when it runs.
    steps.answer = [name, what, bound, clientID, answer](bool inTime) {
        if (inTime)
            LOG_EVENT(6, "SystemSetup", 111, "%s: %s for client %d done", name, what, clientID);
        else
            LOG_EVENT(4, "SystemSetup", 310,
                      "%s: %s for client %d not done within %lld ms: answered with the stored settings", name,
                      what, clientID, bound);
        answer(inTime);
    };
    // Runs for a read that ended after its client had been answered. The callers here pass nullptr
    // as late, and calling an empty std::function throws, hence the test before the call.
    steps.late = [name, what, clientID, late](long long ms) {
        LOG_EVENT(4, "SystemSetup", 311, "%s: %s for client %d ended after %lld ms, after its answer", name,
                  what, clientID, ms);
        if (late)
            late();
    };
    // A refused query has not been started, so the client is answered at once. The bare answer is
    // called here, not steps.answer, which would also log a timeout that did not happen.
    if (!mNetworkQueries->run(kind, apply ? mLinks.applyBound : mLinks.readBound, steps)) {
        LOG_EVENT(4, "SystemSetup", 312,
                  "%s: %d reads already waiting: answered client %d with the stored settings", name,
                  NetworkQueries::kMaxPending, clientID);
        answer(false);
    }
}

// ---- IPv4 ----

void SystemSetupManager::getNetworkIPV4(tagGetSystemInfoParam param) {
    // An unregistered client, or a manager without its settings or system utility, gets no
    // callback at all, not even an error.
    if (!registered(param.iClientID) || !mSystemSetup || !mSystemUtility)
        return;
    ISystemSetup& s = *mSystemSetup;
    // A host name still equal to the service code is a placeholder. It is replaced and saved
    // before the copy below is taken, so both the apply and the fallback answer carry the real
    // default name.
    if (s.getHostName() == serviceCode()) {
        s.setHostName(defaultHostName());
        s.save();
    }
    // The stored settings: applied when the flag is clear, and the answer when the live system does
    // not answer in time.
    tagSystemNetworkIPV4 stored;
    // Copied by value on the calling thread, so the read step works on this snapshot and does not
    // touch the settings object, which may change meanwhile.
    stored.iClientID = param.iClientID;
    stored.wstrHostname = s.getHostName();
    stored.wstrMACAddress = s.getMACAddress();
    stored.emMode = s.getIPV4Mode();
    stored.wstrIPAddress = s.getIPV4IPAddress();
    stored.wstrSubNetWork = s.getSubNetWork();
    stored.wstrDefaultGateWay = s.getDefaultGateWay();
    stored.emDNSMode = s.getDNSMode();
    stored.wstrDomainName = s.getDomainName();
    stored.wstrPrimaryDNS = s.getPrimaryDNS();
    stored.wstrSecondaryDNS = s.getSecondaryDNS();
    // The fallback answer carries an error result, so the client can tell stored values from a
    // live read, which starts out as success.
    stored.iResult = SYSTEMSETUP_ERROR;

    // Shared by the two steps: read fills the record, and the flag says whether the record may be
    // used as the answer.
    struct Live {
        tagSystemNetworkIPV4 r;
        bool read = false;
    };
    // Both steps own the record jointly. A read that is still running after its answer was sent
    // therefore writes into memory that is still alive.
    auto live = std::make_shared<Live>();
    live->r.iClientID = param.iClientID;
    live->r.iResult = SYSTEMSETUP_SUCCESS;
    // The read step captures this pointer and not the manager; the answer step needs the manager
    // to find the callback.
    SystemUtility* su = mSystemUtility;
    const bool fromSystem = param.bFromSystem;
    auto read = [su, live, stored, fromSystem] {
        // The live state is read in both cases: for a plain read it is the answer, and for an
        // apply it supplies the MAC address that is put into the stored record.
        live->read = su->getSystemIPV4Info(live->r);
        if (fromSystem)
            return;
        const std::wstring mac = live->r.wstrMACAddress; // the MAC address stays the live one
        live->r = stored;
        live->r.wstrMACAddress = mac;
        // The outcome of the apply becomes the result the client sees. The read flag is then set
        // even for a failed apply, so that result is sent and not the generic fallback.
        live->r.iResult = su->setSystemIPV4Info(live->r);
        live->read = true;
    };
    // A read of the live state only answers: the settings stay what was applied and stored (the
    // page reads the live state right after every apply, when an address may not be up yet).
    auto answer = [this, live, stored](bool inTime) {
        // inTime is tested first on purpose: after a timeout the read may still be writing to the
        // live record, so the answer then leaves it alone and uses the snapshot.
        tagSystemNetworkIPV4 r = inTime && live->read ? live->r : stored;
        r.iClientID = stored.iClientID;
        // The callback is looked up when the answer is due and not when the query starts, because
        // the client may have gone in between.
        if (auto* cb = callbackOf(r.iClientID))
            cb->getNetworkIPV4CallBack(r);
    };
    networkQuery(NetworkQueries::IPV4, param.iClientID, !fromSystem, read, answer, nullptr);
}

// Applies the record to the system first and stores it after success, so a refused setting does
// not replace the stored one. The client gets one result code for both steps together.
void SystemSetupManager::setNetworkIPV4(tagSystemNetworkIPV4 param) {
    std::wostringstream debug;
    debug << L"SystemSetupManager::setNetworkIPV4 Enter, wstrHostname = " << param.wstrHostname
          << L", wstrMACAddress = " << param.wstrMACAddress << L", emMode = "
          << static_cast<int>(param.emMode) << L", wstrIPAddress = " << param.wstrIPAddress
          << L", wstrSubNetWork = " << param.wstrSubNetWork << L", wstrDefaultGateWay = "
          << param.wstrDefaultGateWay << L", emDNSMode = " << static_cast<int>(param.emDNSMode)
          << L", wstrDomainName = " << param.wstrDomainName << L", wstrPrimaryDNS = " << param.wstrPrimaryDNS
          << L", wstrSecondaryNDS = " << param.wstrSecondaryDNS;
    LOG_EVENT(L"SystemSetup", 0, debug.str(), 7);
    // The settings asked for, as they came, go to the client that shows the print log.
    if (IPrintLog* log = IPrintLog::getInstance())
        log->writeLog(L"setNetworkIPV4", kPrintLogEnter, debug.str());
    if (!registered(param.iClientID)) {
        LOG_EVENT("SystemSetup", 401,
                  "SystemSetupManager::setNetworkIPV4 Leave, isEnableID(iClientID) == false.", 3);
        return;
    }
    if (!mSystemSetup) {
        LOG_EVENT("SystemSetup", 101, "SystemSetupManager::setNetworkIPV4 Leave, NULL == mSystemSetup.", 3);
        return;
    }
    // param is this method's own copy. Filling in the name here, before the apply, gives the
    // system and the store the same host name.
    if (param.wstrHostname.empty()) {
        param.wstrHostname = defaultHostName();
        LOG_EVENT(4, "setNetworkIPV4", 200, "hostname is empty. fallback to default (%s)",
                  narrow(param.wstrHostname).c_str());
    }
    int result = mSystemUtility ? mSystemUtility->setSystemIPV4Info(param) : SYSTEMSETUP_ERROR;
    if (result == SYSTEMSETUP_SUCCESS) {
        storeIPV4(*mSystemSetup, param);
        // Applied but not stored: the page is told, so it does not show the setting as kept.
        if (!mSystemSetup->save())
            result = SYSTEMSETUP_ERROR;
    } else {
        // Looks for a more telling reason for the failure: an interface configured for IPv4 with
        // its link down gives 3, while a link that is up, or a state that could not be read,
        // leaves the plain error.
        const NetifState state = netif();
        if (state.read && state.ipv4Configured && !state.linkUp)
            result = kLinkDown;
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setNetworkIPV4CallBack(result);
}

// ---- IPv6 ----

void SystemSetupManager::getNetworkIPV6(tagGetSystemInfoParam param) {
    if (!registered(param.iClientID) || !mSystemSetup || !mSystemUtility)
        return;
    ISystemSetup& s = *mSystemSetup;
    tagSystemNetworkIPV6 stored;
    stored.iClientID = param.iClientID;
    stored.emMode = s.getIPV6Mode();
    stored.wstrIPAddress = s.getIPV6Address();
    stored.wstrRouter = s.getRouter();
    stored.iPrefixLength = s.getPrefixLength();
    // These four DNS values are the same stored fields that getNetworkIPV4 reads.
    stored.emDNSMode = s.getDNSMode();
    stored.wstrDomainName = s.getDomainName();
    stored.wstrPrimaryDNS = s.getPrimaryDNS();
    stored.wstrSecondaryDNS = s.getSecondaryDNS();
    stored.iResult = SYSTEMSETUP_ERROR;

    struct Live {
        tagSystemNetworkIPV6 r;
        bool read = false;
    };
    auto live = std::make_shared<Live>();
    live->r.iClientID = param.iClientID;
    live->r.iResult = SYSTEMSETUP_SUCCESS;
    SystemUtility* su = mSystemUtility;
    const bool fromSystem = param.bFromSystem;
    // The IPv6 record has no MAC address to preserve, so an apply starts straight from the stored
    // record without reading the live state first.
    auto read = [su, live, stored, fromSystem] {
        if (fromSystem) {
            live->read = su->getSystemIPV6Info(live->r);
            return;
        }
        live->r = stored;
        live->r.iResult = su->setSystemIPV6Info(live->r);
        live->read = true;
    };
    // As for IPv4: a read answers and stores nothing.
    auto answer = [this, live, stored](bool inTime) {
        tagSystemNetworkIPV6 r = inTime && live->read ? live->r : stored;
        r.iClientID = stored.iClientID;
        if (auto* cb = callbackOf(r.iClientID))
            cb->getNetworkIPV6CallBack(r);
    };
    networkQuery(NetworkQueries::IPV6, param.iClientID, !fromSystem, read, answer, nullptr);
}

void SystemSetupManager::setNetworkIPV6(tagSystemNetworkIPV6 param) {
    std::wostringstream debug;
    debug << L"SystemSetupManager::setNetworkIPV6 Enter, emMode = " << static_cast<int>(param.emMode)
          << L", wstrMACAddress = " << param.wstrIPAddress << L", wstrRouter = " << param.wstrRouter
          << L". wstrPrefixLength = " << param.iPrefixLength << L", emDNSMode = "
          << static_cast<int>(param.emDNSMode) << L", wstrDomainName = " << param.wstrDomainName
          << L", wstrPrimaryDNS = " << param.wstrPrimaryDNS << L", wstrSecondaryNDS = "
          << param.wstrSecondaryDNS;
    LOG_EVENT(L"SystemSetup", 0, debug.str(), 7);
    if (IPrintLog* log = IPrintLog::getInstance())
        log->writeLog(L"setNetworkIPV6", kPrintLogEnter, debug.str());
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    // Same order as for IPv4: apply, store, save. A missing system utility counts as a failed
    // apply and takes the else branch.
    int result = mSystemUtility ? mSystemUtility->setSystemIPV6Info(param) : SYSTEMSETUP_ERROR;
    if (result == SYSTEMSETUP_SUCCESS) {
        storeIPV6(*mSystemSetup, param);
        if (!mSystemSetup->save())
            result = SYSTEMSETUP_ERROR;
    } else {
        // Of the failed applies, an unread or unconfigured interface keeps the plain error, a
        // configured one gives 4 with the link up and 3 with it down.
        const NetifState state = netif();
        if (state.read && state.ipv6Configured)
            result = state.linkUp ? kConfiguredLinkUp : kLinkDown;
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setNetworkIPV6CallBack(result);
}

// ---- SNMP ----

void SystemSetupManager::getNetworkSNMP(tagGetSystemInfoParam param) {
    if (!registered(param.iClientID) || !mSystemSetup || !mSystemUtility)
        return;
    ISystemSetup& s = *mSystemSetup;
    // Same placeholder rule as for the host name, applied to the SNMP system name and saved before
    // the snapshot is taken.
    if (s.getSysName() == serviceCode()) {
        s.setSysName(defaultHostName());
        s.save();
    }
    tagSystemNetworkSNMP stored;
    stored.iClientID = param.iClientID;
    stored.iSNMPEnable = s.getSNMPEnable() ? 1 : 0;
    stored.wstrSysName = s.getSysName();
    stored.wstrSysContact = s.getSysContact();
    stored.wstrSysLocation = s.getSysLocation();
    stored.wstrReadOnlyCommunity = s.getReadOnlyCommunity();
    stored.wstrReadWriteCommunity = s.getReadWriteCommunity();
    stored.wstrIPAddress1 = s.getIPAddress1();
    stored.wstrIPAddress2 = s.getIPAddress2();

    struct Live {
        tagSystemNetworkSNMP r;
        bool read = false;
    };
    auto live = std::make_shared<Live>();
    live->r.iClientID = param.iClientID;
    live->r.iSNMPEnable = 0;
    SystemUtility* su = mSystemUtility;
    const bool fromSystem = param.bFromSystem;
    auto read = [su, live, stored, fromSystem] {
        if (fromSystem) {
            // A read of the agent's settings: it answers, and neither stores nor starts or stops
            // anything (it runs beside whatever the operator or another page does meanwhile).
            live->read = su->getSNMPInfo(live->r);
            // The on/off switch in the answer comes from the store and replaces whatever the read
            // left in that field.
            live->r.iSNMPEnable = stored.iSNMPEnable;
            return;
        }
        live->r = stored;
        su->setSNMPInfo(live->r);
        live->read = true;
        // Applying the stored settings: the agent follows the stored switch; these commands wait for
        // the command service too.
        if (stored.iSNMPEnable) {
            // The start command is sent when the agent is not already running; the stop command
            // below is sent without asking.
            if (!j4sys_snmp_agent_running())
                su->systemCommand("service snmpd start");
        } else {
            su->systemCommand("service snmpd stop");
        }
    };
    auto answer = [this, live, stored](bool inTime) {
        tagSystemNetworkSNMP r = inTime && live->read ? live->r : stored;
        r.iClientID = stored.iClientID;
        if (auto* cb = callbackOf(r.iClientID))
            cb->getNetworkSNMPCallBack(r);
    };
    networkQuery(NetworkQueries::SNMP, param.iClientID, !fromSystem, read, answer, nullptr);
}

void SystemSetupManager::setNetworkSNMP(tagSystemNetworkSNMP param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    int result = SYSTEMSETUP_ERROR;
    // Enabling writes the agent's settings and restarts it, and stores the record if the settings
    // were accepted. Disabling changes the stored switch alone, so the names and communities stay
    // for the next enable.
    if (param.iSNMPEnable) {
        const bool ok = mSystemUtility && mSystemUtility->setSNMPInfo(param);
        // The restart is sent even when the settings were refused; the result still stays an error
        // then.
        if (mSystemUtility)
            mSystemUtility->systemCommand("service snmpd restart");
        if (ok) {
            storeSNMP(s, param);
            result = s.save() ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR;
        }
    } else {
        // A disable that was stored and carried out is a success.
        const bool was = s.getSNMPEnable();
        s.setSNMPEnable(false);
        const bool saved = s.save();
        // After a failed save the switch in memory goes back to its old value, so later gets do
        // not report a disable that was not kept. The stop command below is sent all the same.
        if (!saved)
            s.setSNMPEnable(was);
        const bool stopped = mSystemUtility && mSystemUtility->systemCommand("service snmpd stop");
        result = saved && stopped ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR;
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setNetworkSNMPCallBack(result);
}

// ---- date, time and time zone ----

void SystemSetupManager::timeZoneConvertToDisplayUse(std::wstring& area) {
    // Must stay the mirror image of the table in timeZoneConvertToAPIUse. An area without a row,
    // such as "Europe", is passed through unchanged by both.
    static const std::pair<const wchar_t*, const wchar_t*> table[] = {
        {L"US", L"US time zones"},    {L"Canada", L"Canada time zones"}, {L"Atlantic", L"Atlantic Ocean"},
        {L"Indian", L"Indian Ocean"}, {L"Pacific", L"Pacific Ocean"},    {L"Etc", L"None of the above"}};
    for (const auto& row : table)
        if (area == row.first) {
            area = row.second;
            return;
        }
}

// Turns the panel's wording back into the zone database's directory name: "US time zones" becomes
// "US". A name already in that form matches no row and stays as it is.
void SystemSetupManager::timeZoneConvertToAPIUse(std::wstring& area) {
    static const std::pair<const wchar_t*, const wchar_t*> table[] = {
        {L"US time zones", L"US"},    {L"Canada time zones", L"Canada"}, {L"Atlantic Ocean", L"Atlantic"},
        {L"Indian Ocean", L"Indian"}, {L"Pacific Ocean", L"Pacific"},    {L"None of the above", L"Etc"}};
    for (const auto& row : table)
        if (area == row.first) {
            area = row.second;
            return;
        }
}

// Leaves the record untouched if the time could not be read. The area is taken by value because it
// is converted to the display form here, while callers go on using the database name. Callers must
// have checked mSystemUtility.
void SystemSetupManager::fillDateTime(tagSystemDateTimeParam& out, bool timeRead, struct tm* now,
                                      std::wstring area, const std::wstring& region) {
    if (!timeRead || !now)
        return;
    timeZoneConvertToDisplayUse(area);
    out.wstrGMT = mSystemUtility->getCurrentTimeZoneOffset();
    out.wstrArea = area;
    out.wstrRegion = region;
    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 is March 2024.
    out.iYear = now->tm_year + 1900;
    out.iMonth = now->tm_mon + 1;
    out.iDay = now->tm_mday;
    out.iHour = now->tm_hour;
    out.iMinute = now->tm_min;
    out.iSecond = now->tm_sec;
}

void SystemSetupManager::getDateTimeInfo(tagGetSystemInfoParam param) {
    if (!registered(param.iClientID) || !mSystemSetup || !mSystemUtility)
        return;
    std::wstring area, region;
    const bool named = mSystemUtility->getSystemTimeZone(area, region);
    if (!named && !mSystemSetup->getArea().empty()) {
        // A clock file that names no zone (damaged, or gone) is not the operator's zone: the stored one
        // stays, and is what the panels are told; said once while it lasts.
        area = mSystemSetup->getArea();
        region = mSystemSetup->getRegion();
        if (!mClockFaultTold) {
            mClockFaultTold = true;
            char clock[4096] = "";
            j4sys_syspath(clock, sizeof clock, "/etc/sysconfig/clock");
            LOG_EVENT(3, "SystemSetup", 300,
                      "getDateTimeInfo: %s names no time zone: the stored zone %s/%s is kept", clock,
                      narrow(area).c_str(), narrow(region).c_str());
        }
    } else {
        // Reset as soon as this branch runs, so the next damaged clock file is logged again.
        mClockFaultTold = false;
        mSystemSetup->setArea(area);
        mSystemSetup->setRegion(region);
        mSystemSetup->save();
    }
    // The utility hands out a pointer to its result; it is read right away in fillDateTime and not
    // freed here.
    struct tm* now = nullptr;
    const bool timeRead = mSystemUtility->getSystemTime(&now);
    tagSystemDateTimeParam r;
    r.iClientID = param.iClientID;
    fillDateTime(r, timeRead, now, area, region);
    if (auto* cb = callbackOf(param.iClientID))
        cb->getDateTimeInfoCallBack(r);
}

void SystemSetupManager::setTimeZone(tagSetSystemTimeZoneParam param) {
    if (!registered(param.iClientID) || !mSystemSetup || !mSystemUtility)
        return;
    std::wstring area = param.wstrArea;
    // Converted before the name check, so the check, the system call and the store all see the
    // database name.
    timeZoneConvertToAPIUse(area);
    // The area is one name inside the zone database; the region one name or names below it
    // ("Indiana/Indianapolis"), each a plain name.
    bool named = PathGuard::checkName(area) && !param.wstrRegion.empty();
    // Checks each part between slashes. For "Indiana/Indianapolis" (20 characters) the first pass
    // checks 0 to 7, the second 8 to 20, then from is 21 and the loop ends. The <= also brings the
    // empty part after a trailing slash to the check.
    for (size_t from = 0; named && from <= param.wstrRegion.size();) {
        const size_t slash = std::min(param.wstrRegion.find(L'/', from), param.wstrRegion.size());
        named = PathGuard::checkName(param.wstrRegion.substr(from, slash - from));
        from = slash + 1;
    }
    if (!named)
        LOG_EVENT(3, "SystemSetup", 300, "setTimeZone: refused zone %s/%s", narrow(area).c_str(),
                  narrow(param.wstrRegion).c_str());
    // A refused name short-circuits here and does not reach the system.
    const bool set = named && mSystemUtility->setSystemTimeZone(area, param.wstrRegion);
    struct tm* now = nullptr;
    const bool timeRead = mSystemUtility->getSystemTime(&now);
    std::wstring readArea, readRegion;
    // The zone is read back and not copied from the request, so the reply shows what is in force,
    // also after a refusal.
    mSystemUtility->getSystemTimeZone(readArea, readRegion);
    tagSystemDateTimeParam r;
    r.iClientID = param.iClientID;
    fillDateTime(r, timeRead, now, readArea, readRegion);
    // Only a zone the system took is stored; the page compares the reply with its request.
    if (set) {
        const std::wstring oldArea = mSystemSetup->getArea(), oldRegion = mSystemSetup->getRegion();
        mSystemSetup->setArea(area);
        mSystemSetup->setRegion(param.wstrRegion);
        if (!mSystemSetup->save()) {
            mSystemSetup->setArea(oldArea);
            mSystemSetup->setRegion(oldRegion);
        }
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setTimeZoneCallBack(r);
}

void SystemSetupManager::setDateTime(tagSetSystemDateTimeParam param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    // Fields are checked one by one before the conversion below. A second of 60 is refused.
    const bool inRange = param.iYear >= 1970 && param.iYear <= 9999 && param.iMonth >= 1 &&
                         param.iMonth <= 12 && param.iDay >= 1 && param.iDay <= 31 && param.iHour >= 0 &&
                         param.iHour <= 23 && param.iMinute >= 0 && param.iMinute <= 59 &&
                         param.iSecond >= 0 && param.iSecond <= 59;
    bool ok = false;
    if (inRange && mSystemUtility) {
        struct tm t = {};
        t.tm_year = param.iYear - 1900;
        t.tm_mon = param.iMonth - 1;
        t.tm_mday = param.iDay;
        t.tm_hour = param.iHour;
        t.tm_min = param.iMinute;
        t.tm_sec = param.iSecond;
        ok = mSystemUtility->setSystemTime(t);
    }
    // Registered listeners hear of a failed attempt too, with ok false, and before the requesting
    // client gets its own reply.
    broadcast([&](ISystemSetupManagerNotify* n) { n->setSystemDateTimeNotify(ok); });
    // The free-running time code follows the clock, so it is reset to the new time of day after a
    // successful change.
    if (ok && mLinks.timeCode) {
        tagFreeRunTimeCode code;
        code.iReserved = 0;
        code.iHour = param.iHour;
        code.iMinute = param.iMinute;
        code.iSecond = param.iSecond;
        mLinks.timeCode->setTimeCode(code);
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setDateTimeCallBack(ok ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}
