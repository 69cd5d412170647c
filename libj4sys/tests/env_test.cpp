// Roots from the environment, their queries, and the directory helpers.
#include "j4sys.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempRoot;

namespace {

struct EnvCase {
    const char* name;
    const char* root;
    const char* prefix;
    const char* data;
    std::string wantRoot, wantPrefix, wantData;
};
// The case's name stands for it in test names and messages.
void PrintTo(const EnvCase& c, std::ostream* os) {
    *os << c.name;
}

class EnvRoots : public ::testing::TestWithParam<EnvCase> {
protected:
    void SetUp() override {
        for (const char* n : {"QV_ROOT", "QV_PREFIX", "QV_DATA"}) {
            const char* v = getenv(n);
            saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        }
        j4sys_exit();
    }
    void TearDown() override {
        j4sys_exit();
        for (auto& [n, v] : saved_) {
            if (v)
                setenv(n.c_str(), v->c_str(), 1);
            else
                unsetenv(n.c_str());
        }
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string query(ssize_t (*fn)(char*, size_t)) {
    char buf[4096];
    ssize_t n = fn(buf, sizeof buf);
    return n < 0 ? "<" + std::to_string(n) + ">" : std::string(buf);
}

} // namespace

TEST_P(EnvRoots, BuildsPathsByPlainConcatenation) {
    const auto& c = GetParam();
    set("QV_ROOT", c.root);
    set("QV_PREFIX", c.prefix);
    set("QV_DATA", c.data);
    ASSERT_EQ(0, j4sys_init());
    EXPECT_EQ(c.wantRoot, query(j4sys_getenv_qv_root));
    EXPECT_EQ(c.wantPrefix, query(j4sys_getenv_qv_prefix));
    EXPECT_EQ(c.wantData, query(j4sys_getenv_qv_data));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnvRoots,
    ::testing::Values(EnvCase{"NoneSet", nullptr, nullptr, nullptr, "", "/usr", "/orvanta"},
                      EnvCase{"RootOnly", "/tmp/r", nullptr, nullptr, "/tmp/r", "/tmp/r/usr",
                              "/tmp/r/orvanta"},
                      EnvCase{"DataOnly", nullptr, nullptr, "/data", "", "/usr", "/data"},
                      EnvCase{"RootWithTrailingSlash", "/mnt/img/", nullptr, nullptr, "/mnt/img/",
                              "/mnt/img//usr", "/mnt/img//orvanta"},
                      EnvCase{"AllThree", "/r", "/opt", "/d", "/r", "/r/opt", "/r/d"}),
    [](const ::testing::TestParamInfo<EnvCase>& i) { return std::string(i.param.name); });

TEST_F(EnvRoots, QueriesFollowTheCopyRules) {
    unsetenv("QV_ROOT");
    unsetenv("QV_DATA");
    EXPECT_EQ(-200, j4sys_getenv_qv_data(nullptr, 0)); // not initialised
    ASSERT_EQ(0, j4sys_init());
    EXPECT_EQ(8, j4sys_getenv_qv_data(nullptr, 0));
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(0, j4sys_getenv_qv_data(buf, 0));
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(8, j4sys_getenv_qv_data(buf, sizeof buf));
    EXPECT_EQ(std::string("/or"), std::string(buf));
}

TEST_F(EnvRoots, SecondInitIsSilentAndExitRereadsTheEnvironment) {
    LogCapture log;
    set("QV_ROOT", "/a");
    ASSERT_EQ(0, j4sys_init());
    EXPECT_TRUE(log.contains("j4sys V0.34 r12603 built on"));
    log.clear();
    set("QV_ROOT", "/b");
    EXPECT_EQ(0, j4sys_init());
    EXPECT_EQ(0u, log.size());
    EXPECT_EQ("/a", query(j4sys_getenv_qv_root));
    j4sys_exit();
    EXPECT_EQ(-200, j4sys_getenv_qv_root(nullptr, 0));
    ASSERT_EQ(0, j4sys_init());
    EXPECT_TRUE(log.contains("built on"));
    EXPECT_EQ("/b", query(j4sys_getenv_qv_root));
}

class DirHelpers : public TempRoot {};

TEST_F(DirHelpers, MkdirCreatesEveryLevelAndAcceptsExisting) {
    auto p = tempRoot.root() / "a/b/c";
    EXPECT_EQ(0, j4sys_mkdir(p.c_str(), 0755));
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_EQ(0, j4sys_mkdir(p.c_str(), 0755));
    EXPECT_EQ(0, j4sys_mkdir((p.string() + "/").c_str(), 0755));
}

TEST_F(DirHelpers, MkdirWithAFileInTheWayFailsWithOneLogLine) {
    testing_support::TempRootGuard::writeFile(tempRoot.root() / "f", "x");
    for (const char* rel : {"f/sub", "f"}) {
        LogCapture log;
        EXPECT_EQ(-1, j4sys_mkdir((tempRoot.root() / rel).c_str(), 0755)) << rel;
        EXPECT_EQ(1u, log.size()) << rel;
        EXPECT_TRUE(log.contains("mkdir(")) << rel;
    }
}

TEST_F(DirHelpers, RmRRemovesTreeButNotSymlinkTargets) {
    auto outside = tempRoot.root() / "keep.txt";
    testing_support::TempRootGuard::writeFile(outside, "keep");
    auto tree = tempRoot.root() / "tree";
    testing_support::TempRootGuard::writeFile(tree / "x/y/z.txt", "z");
    fs::create_symlink(outside, tree / "x/link");
    fs::create_symlink(tempRoot.root() / "nowhere", tree / "dangling");
    EXPECT_EQ(0, j4sys_rm_r(tree.c_str()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(DirHelpers, RmRErrorsArePositive) {
    LogCapture log;
    EXPECT_EQ(14, j4sys_rm_r(nullptr));
    EXPECT_EQ(2, j4sys_rm_r(""));
    EXPECT_EQ(0u, log.size());
    EXPECT_EQ(2, j4sys_rm_r((tempRoot.root() / "missing").c_str()));
    EXPECT_TRUE(log.contains("unlink"));
}
