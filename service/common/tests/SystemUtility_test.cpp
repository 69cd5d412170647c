/*
 * Exercises the process-wide SystemUtility object against the fixture's temporary root, so paths
 * and files resolve below that folder. The tests cover the shared instance, path lookups, failing
 * disk queries, the update flag, command results and the replacement of the SNMP agent
 * configuration. Output arguments are preset with marker text to show whether a failing call
 * writes to them.
 */
#include "SvcRoot.h"

#include <sys/stat.h>

#include <thread>

namespace fs = std::filesystem;

TEST_F(SvcRoot, OneInstanceForAllThreads) {
    SystemUtility* seen[8] = {};
    std::vector<std::thread> threads;
    // The reference binds to the array element, so each thread writes its own slot and needs no
    // lock.
    for (auto& s : seen)
        threads.emplace_back([&s] { s = SystemUtility::getInstance(); });
    for (auto& t : threads)
        t.join();
    for (auto* s : seen)
        EXPECT_EQ(s, seen[0]);
    // Equality alone would also hold if every thread had got null.
    EXPECT_NE(seen[0], nullptr);
    EXPECT_TRUE(seen[0]->initialize());
    EXPECT_TRUE(seen[0]->uninitialize());
}

TEST_F(SvcRoot, RootsOfTheLibrary) {
    SystemUtility* su = SystemUtility::getInstance();
    std::wstring data, prefix, root = L"unchanged";
    EXPECT_TRUE(su->getSyetemQvDataPath(data));
    EXPECT_EQ(data, (tempRoot.root() / "orvanta").wstring());
    EXPECT_TRUE(su->getSystemQvPrefixPath(prefix));
    EXPECT_EQ(prefix, (tempRoot.root() / "usr").wstring());
    EXPECT_TRUE(su->getSystemQvRootPath(root));

    // Without any variable: the data root is "/orvanta" and the empty root counts as not set.
    unsetenv("QV_ROOT");
    unsetenv("QV_PREFIX");
    unsetenv("QV_DATA");
    // The library is restarted after the variables are removed, so the lookups below run on the
    // changed environment.
    j4sys_exit();
    ASSERT_EQ(j4sys_init(), 0);
    root = L"unchanged";
    EXPECT_TRUE(su->getSyetemQvDataPath(data));
    EXPECT_EQ(data, L"/orvanta");
    EXPECT_FALSE(su->getSystemQvRootPath(root));
    EXPECT_EQ(root, L"unchanged");
}

TEST_F(SvcRoot, DiskSizesInThousandsOfBytes) {
    SystemUtility* su = SystemUtility::getInstance();
    EXPECT_EQ(su->getDiskRemainSize((tempRoot.root() / "missing/deeper").wstring()), 0);
    EXPECT_EQ(su->getDiskSize(L""), 0);
    // Unlike the root path lookup, a refused path here does overwrite the output, with "unknown".
    std::wstring type = L"x";
    EXPECT_FALSE(su->getFsType(L"relative/path", type));
    EXPECT_EQ(type, L"unknown");
}

TEST_F(SvcRoot, UpdateFlag) {
    SystemUtility* su = SystemUtility::getInstance();
    EXPECT_FALSE(su->getIsUpdate());
    su->setIsUpdate(true);
    EXPECT_TRUE(su->getIsUpdate());
}

TEST_F(SvcRoot, SystemCommandIsTheExitStatus) {
    // 256 is a wait status: the exit code sits in bits 8 to 15, so 256 >> 8 gives exit code 1.
    auto& d = startDaemons(R"({"commands": {"false": {"status": 256}}})");
    SystemUtility* su = SystemUtility::getInstance();
    EXPECT_TRUE(su->systemCommand("true"));
    EXPECT_FALSE(su->systemCommand("false"));
    EXPECT_EQ(d.commands(), (std::vector<std::string>{"true", "false"}));
}

TEST_F(SvcRoot, AgentConfigurationIsReplacedWholeAndPrivately) {
    SystemUtility* su = SystemUtility::getInstance();
    const fs::path target = sys("/etc/snmp/snmpd.conf");
    write(target, "old\n");
    // Without a prepared copy the configuration stays as it was.
    EXPECT_FALSE(su->overWriteConfigFile());
    EXPECT_EQ(read(target), "old\n");

    const fs::path prepared = tempRoot.data() / "defaultuser/tmp/snmpd.conf";
    write(prepared, "new line 1\nnew line 2\n");
    EXPECT_TRUE(su->overWriteConfigFile());
    EXPECT_EQ(read(target), "new line 1\nnew line 2\n");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    for (long k : {0L, 1L, 10L}) {
        // Written before the fault is armed, so only the replacement itself can fail.
        write(prepared, "third version, not to be seen\n");
        j4sys_fault_write_after(k);
        EXPECT_FALSE(su->overWriteConfigFile());
        j4sys_fault_write_after(-1);
        EXPECT_EQ(read(target), "new line 1\nnew line 2\n");
    }
    int files = 0;
    // Each name other than the target adds 1, so leftovers from the failed rounds show up here.
    for (auto& e : fs::directory_iterator(target.parent_path()))
        files += e.path().filename() != "snmpd.conf";
    EXPECT_EQ(files, 0) << "temporary file left behind";
}
