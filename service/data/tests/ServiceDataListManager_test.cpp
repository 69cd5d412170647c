// Service log list: the date index's line rules, the log files listed from a folder under the test
// root, their dates, sizes and ids.
#include "DataTestSupport.h"
#include "ServiceDataListManager.h"
#include <j4sys.h>

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using SystemSetupDef::tagServiceDataInfo;

namespace {

struct Listed {
    int id;
    std::wstring date;
    int size;
};

} // namespace

class ServiceDataListTest : public testing_support::TempRoot {
protected:
    // System paths follow this test's root.
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override { j4sys_exit(); }
    fs::path logDir() const { return tempRoot.sys("/var/log"); }
    void writeIndex(const std::string& text) { datatest::writeFile(tempRoot.sys("/var/log/loglist"), text); }
    void writeLog(const std::string& name, size_t bytes) {
        datatest::writeFile((logDir() / name).string(), std::string(bytes, 'x'));
    }
    // The list by file name (the path as found, below the log folder).
    std::map<std::string, Listed> listed(ServiceDataListManager& m) {
        std::map<std::string, Listed> out;
        for (const auto& entry : *m.getServiceList()) {
            const tagServiceDataInfo& r = *entry.second;
            EXPECT_EQ(entry.first, r.iID);
            EXPECT_EQ(0, r.iState1 + r.iState2 + r.iState3);
            const fs::path p(r.wstrPath);
            EXPECT_EQ(logDir(), p.parent_path());
            out[p.filename().string()] = {r.iID, r.wstrDate, r.iFileSize};
        }
        return out;
    }
};

TEST_F(ServiceDataListTest, ListsTheIndexedLogsOfTheFolder) {
    writeIndex("a.bz2 short name, no key\n"
               "syslog 2024/01/02_x\n"
               "syslog-20240101.bz2 2024/01/01 03:00\n"
               "syslog-20240101.bz2 repeated key\n"
               "syslog-20240103.bz2 2024/01/03\n"
               "syslog 2099/09/09_repeated\n");
    writeLog("syslog", 5000);
    writeLog("syslog-20240101.bz2", 2999);
    writeLog("SYSLOG-20240103.BZ2", 12345);
    writeLog("syslog.1", 4000);
    writeLog("messages", 100);
    writeLog("syslog-20231231.bz2", 100); // no index line
    writeLog("kern-20240101.bz2", 100);   // not a system log
    fs::create_directories(logDir() / "syslog-20240103.bz2.d");

    ServiceDataListManager m;
    EXPECT_FALSE(m.initialize(ServiceDataListManager::kLogFolder));
    const auto list = listed(m);
    ASSERT_EQ(4u, list.size());
    ASSERT_EQ(1u, list.count("syslog"));
    EXPECT_EQ(L"2024/01/02", list.at("syslog").date);
    EXPECT_EQ(0, list.at("syslog").size);
    ASSERT_EQ(1u, list.count("syslog-20240101.bz2"));
    EXPECT_EQ(L"2024/01/01 03:00", list.at("syslog-20240101.bz2").date);
    EXPECT_EQ(2, list.at("syslog-20240101.bz2").size);
    ASSERT_EQ(1u, list.count("SYSLOG-20240103.BZ2"));
    EXPECT_EQ(L"2024/01/03", list.at("SYSLOG-20240103.BZ2").date);
    EXPECT_EQ(12, list.at("SYSLOG-20240103.BZ2").size);
    ASSERT_EQ(1u, list.count("syslog.1"));
    EXPECT_EQ(L"2024/01/02", list.at("syslog.1").date);
    EXPECT_EQ(0, list.at("syslog.1").size);
    // Ids 1 upwards, one per file.
    std::map<int, int> ids;
    for (const auto& e : list)
        ++ids[e.second.id];
    EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}), ids);

    // A second initialize rebuilds the list from the start.
    fs::remove(logDir() / "syslog.1");
    m.initialize(ServiceDataListManager::kLogFolder);
    EXPECT_EQ(3u, listed(m).size());
    EXPECT_EQ(3, m.getServiceList()->rbegin()->first);
}

TEST_F(ServiceDataListTest, IndexLineRules) {
    const std::string longDate(100, 'd');
    struct Case {
        const char* what;
        std::string index;
        std::wstring path;
        bool known;
        std::wstring date;
    } cases[] = {
        {"current log, text before the first \"_\"", "syslog 2024/01/02_10_x\n", L"/var/log/syslog", true,
         L"2024/01/02"},
        {"current log without \"_\": the whole text", "syslog 2024/01/02\n", L"/var/log/syslog", true,
         L"2024/01/02"},
        {"rotation: the whole text", "syslog-20240101.bz2 a_b c\n", L"/var/log/syslog-20240101.bz2", true,
         L"a_b c"},
        {"line without a space: empty date", "syslog-20240101.bz2\n", L"/var/log/syslog-20240101.bz2", true,
         L""},
        {"name without \".bz2\" counts as the current log", "messages 2024/02/02\n", L"/var/log/syslog", true,
         L"2024/02/02"},
        {"empty line ends the index", "\nsyslog 2024/01/02\n", L"/var/log/syslog", false, L""},
        {"space-led line ends the index", "syslog-20240101.bz2 a\n syslog 2024/01/02\n", L"/var/log/syslog",
         false, L""},
        {"short \".bz2\" name skipped, reading goes on", "x.bz2 a\nab.bz2\nsyslog-20240101.bz2 b\n",
         L"/var/log/syslog-20240101.bz2", true, L"b"},
        {"first line of a key wins", "syslog-20240101.bz2 first\nsyslog-20240101.bz2 second\n",
         L"/var/log/syslog-20240101.bz2", true, L"first"},
        {"long line: its first 99 characters", "syslog-20240101.bz2 " + longDate + "\n",
         L"/var/log/syslog-20240101.bz2", true, std::wstring(79, L'd')},
        {"long line ends the index", "syslog-20240101.bz2 " + longDate + "\nsyslog-20240102.bz2 b\n",
         L"/var/log/syslog-20240102.bz2", false, L""},
        {"99-character line goes on",
         "syslog-20240101.bz2 " + std::string(79, 'd') + "\nsyslog-20240102.bz2 b\n",
         L"/var/log/syslog-20240102.bz2", true, L"b"},
        {"shorter key after the first \"-\"", "xx.bz2x2024 d\n", L"/var/log/foo-2024", true, L"d"},
        {"stem without \"-\"", "syslog-20240101.bz2 a\n", L"/var/log/other.bz2", false, L""},
        {"last line without a newline", "syslog-20240101.bz2 tail", L"/var/log/syslog-20240101.bz2", true,
         L"tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIndex(c.index);
        ServiceDataListManager m; // reads the index at construction
        std::wstring date = L"unchanged";
        EXPECT_EQ(c.known, m.getDateByPath(c.path, date));
        EXPECT_EQ(c.known ? c.date : L"unchanged", date);
    }
}

TEST_F(ServiceDataListTest, AvailableLogFiles) {
    writeIndex("syslog-20240101.bz2 a\n");
    ServiceDataListManager m;
    const struct {
        const wchar_t* path;
        bool available;
    } cases[] = {
        {L"/var/log/syslog", true},
        {L"/var/log/syslog.7", true},
        {L"/var/log/syslog-20240101.bz2", true},
        {L"/var/log/syslog-20240102.bz2", false},
        {L"/var/log/syslogx", false},
        {L"/var/log/messages", false},
        {L"/var/log/sys", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.available, m.isAvailableLogFile(c.path)) << std::string(c.path, c.path + wcslen(c.path));
}

TEST_F(ServiceDataListTest, MissingIndexOrFolderGivesAnEmptyList) {
    writeLog("syslog", 10);
    ServiceDataListManager m;
    m.initialize(ServiceDataListManager::kLogFolder);
    EXPECT_TRUE(m.getServiceList()->empty());

    writeIndex("syslog 2024/01/02\n");
    m.initialize(L"/var/log/missing");
    EXPECT_TRUE(m.getServiceList()->empty());
    m.initialize(ServiceDataListManager::kLogFolder);
    EXPECT_EQ(1u, m.getServiceList()->size());
}

TEST_F(ServiceDataListTest, NewIdFollowsTheLargest) {
    ServiceDataListManager m;
    EXPECT_EQ(1, m.getNewID());
    for (int id : {1, 2, 5}) {
        auto* r = new tagServiceDataInfo;
        r->iID = id;
        (*m.getServiceList())[id] = r;
    }
    EXPECT_EQ(6, m.getNewID());
    m.cleanMap();
    EXPECT_EQ(1, m.getNewID());
}
