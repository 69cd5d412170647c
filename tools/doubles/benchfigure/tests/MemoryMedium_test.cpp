// A benchmark's medium in memory is a tmpfs that only its own process (and those it starts) sees: a
// file written there is in memory, the host's mount table and folder never show it, and nothing of
// it stays once the benchmark ends.
#include <benchfigure/MemoryMedium.h>

#include <gtest/gtest.h>

#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long TmpfsMagic = 0x01021994;

bool listedInMounts(std::string const& path) {
    std::ifstream in("/proc/self/mounts");
    std::string device, point, rest;
    while (in >> device >> point && std::getline(in, rest))
        if (point == path)
            return true;
    return false;
}

TEST(MemoryMedium, InMemorySeenByItsOwnProcessAloneAndGoneAfter) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a mount namespace of its own needs root";
    char const* tmp = std::getenv("TMPDIR");
    std::string base = (fs::path(tmp ? tmp : "/tmp") / "medium.XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    std::string const folder = base + "/medium";
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 0: the medium held a file in memory; 10 + n: step n failed.
        int code = 0;
        {
            benchfigure::MemoryMedium medium(folder, 16, "mediumtest");
            struct statfs st {};
            if (!medium.ok())
                code = 11;
            else if (!(std::ofstream(folder + "/file") << std::string(100000, 'x')))
                code = 12;
            else if (statfs(folder.c_str(), &st) != 0 || st.f_type != TmpfsMagic)
                code = 13;
            else if (!listedInMounts(folder))
                code = 14;
            char c = char(code);
            if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1)
                code = 15;
        }
        _exit(code);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 0) << "the child's step " << int(c) - 10 << " failed";
    // While the child holds it, the host sees an empty folder that is no mount point.
    EXPECT_FALSE(listedInMounts(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder + "/file"));
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(folder)) << "the folder made for the medium stays";
    fs::remove_all(base);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

} // namespace
