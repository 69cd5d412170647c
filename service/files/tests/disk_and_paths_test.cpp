// The remaining space of the data disk against stat -f, file dates and times, and the delete job's
// refusal of paths outside its library folders.
#include <fixtures/files/LibraryFixtures.h>

#include <j4sys_capture/LogCapture.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <sys/stat.h>
#include <utime.h>

namespace filestest {
namespace {

// Collects the standard output only; the exit status is dropped. If the shell can't be started the
// result is empty, so callers see missing text and not an error.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        pclose(p);
    return out;
}

// Free thousands of bytes of the file system as stat -f reads it (block size times free blocks),
// and its total.
void statFree(const std::string& path, long long& freeKB, long long& totalKB) {
    std::istringstream in(run("stat -f -c '%S %f %b' '" + path + "'"));
    // Zeros remain when stat prints nothing. %f counts all free blocks, including those reserved
    // for the superuser.
    long long size = 0, free = 0, blocks = 0;
    in >> size >> free >> blocks;
    // Thousands of bytes, not units of 1024: 1000000 free blocks of 4096 bytes give 4096000. The
    // division drops the rest.
    freeKB = size * free / 1000;
    totalKB = size * blocks / 1000;
}

using Disk = FilesRoot;

TEST_F(Disk, RemainingSpaceAgreesWithStat) {
    Panel& p = addPanel();
    const std::string data = tempRoot.data().string();
    long long free1 = 0, total = 0, free2 = 0, ignored = 0;
    statFree(data, free1, total);
    onWorker([&] { service->getRemainDisk(p.clientID); });
    statFree(data, free2, ignored);
    auto replies = p.diskReplies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(p.clientID, replies[0].clientID);
    // The disk is shared with other work: the reply lies within what stat saw around it.
    const double low = std::max(0LL, std::min(free1, free2) - 200000 - 10000);
    // 200000 is the reserve and 10000 the tolerance. With 5000000 free before and 5000500 after,
    // the reply may lie between 4790000 and 4810500. The floor at zero mirrors a reply that is
    // never negative on a nearly full disk.
    const double high = std::max(0LL, std::max(free1, free2) - 200000 + 10000);
    EXPECT_GE(replies[0].remainDiskSize, low);
    EXPECT_LE(replies[0].remainDiskSize, high);
    // The used rate belongs to the same reading as the remainder (total from stat, which does not
    // change).
    ASSERT_GT(replies[0].remainDiskSize, 0.0);
    // Adds the reserve back, which is valid only because the reply was above zero and so not cut
    // off. With a total of 10000000 and a reply of 4800000, 5000000 are left and the used rate is
    // 0.5.
    const double remain = replies[0].remainDiskSize + 200000;
    EXPECT_NEAR((double(total) - remain) / double(total), replies[0].usedDiskPercent, 1e-6);
}

TEST_F(Disk, AnUnregisteredClientGetsNoReply) {
    Panel& p = addPanel();
    LogCapture log;
    // One above the only registered id, so it belongs to nobody; the request leaves a log entry
    // instead of a reply.
    onWorker([&] { service->getRemainDisk(p.clientID + 1); });
    EXPECT_TRUE(p.diskReplies().empty());
    EXPECT_TRUE(log.contains("FileManager 420:"));
}

TEST_F(Disk, DateAndTimeOfAFile) {
    const std::string file = (tempRoot.root() / "tmp" / "dated").string();
    writeFile(file, "x");
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so the month 2 set below is March and is
    // expected back as 3.
    t.tm_year = 2019 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 14;
    t.tm_hour = 15;
    t.tm_min = 9;
    t.tm_sec = 26;
    // Lets mktime work out whether daylight saving applied on that day; a fixed value could move
    // the hour by one.
    t.tm_isdst = -1;
    utimbuf times{};
    // Both times are set alike, so the file carries no other date that could be read by mistake.
    times.actime = times.modtime = mktime(&t);
    ASSERT_EQ(0, utime(file.c_str(), &times));
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    service->getDateInformation(file, y, m, d);
    service->getTimeInformation(file, h, mi, s);
    EXPECT_EQ(2019, y);
    EXPECT_EQ(3, m);
    EXPECT_EQ(14, d);
    EXPECT_EQ(15, h);
    EXPECT_EQ(9, mi);
    EXPECT_EQ(26, s);
}

TEST_F(Disk, DateAndTimeOfAMissingFileAreLoggedAndLeftAlone) {
    LogCapture log;
    // Different values, none of them zero, so that resetting or mixing up any output would be
    // noticed.
    int y = 1, m = 2, d = 3, h = 4, mi = 5, s = 6;
    const std::string missing = (tempRoot.root() / "tmp" / "missing").string();
    service->getDateInformation(missing, y, m, d);
    EXPECT_TRUE(log.contains("FileManager 435:"));
    service->getTimeInformation(missing, h, mi, s);
    EXPECT_TRUE(log.contains("FileManager 436:"));
    EXPECT_EQ(1, y);
    EXPECT_EQ(2, m);
    EXPECT_EQ(3, d);
    EXPECT_EQ(4, h);
    EXPECT_EQ(5, mi);
    EXPECT_EQ(6, s);
}

// ---- delete paths ----

// Every path below root with its content (links: their target).
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    // The iterator does not follow links to directories, so what lies behind a link appears only
    // at its real place.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        // The logs grow while the job runs and would make two snapshots differ without anything
        // having been removed.
        if (p.string().find("/var/log") != std::string::npos)
            continue;
        // Links are tested first because is_regular_file looks at the target: a link to a file
        // would otherwise be stored as its content.
        if (fs::is_symlink(p))
            out[p.string()] = "-> " + fs::read_symlink(p).string();
        else if (fs::is_regular_file(p))
            out[p.string()] = testing_support::TempRootGuard::readFile(p);
        else
            out[p.string()] = "<dir>";
    }
    return out;
}

struct HostilePath {
    const char* name;
    // A function instead of a text, because the logos folder lies in a temporary root that does
    // not exist yet when the parameters are built.
    std::function<std::wstring(const std::string& logos)> path;
};

class DeletePaths : public LibraryRoot, public ::testing::WithParamInterface<HostilePath> {};

TEST_P(DeletePaths, AreRefusedWithNothingRemoved) {
    const std::string logos = folder(&IPathManagerEx::getLogosPath);
    logo("Keep");
    writeFile(tempRoot.root().string() + "/outside/precious", "do not touch");
    // A link inside the allowed folder that leads out of it: a check of the path's text alone
    // would accept what lies behind it.
    fs::create_directory_symlink(tempRoot.root() / "outside", logos + "/escape");
    auto before = snapshot(tempRoot.root());

    auto thread = std::make_shared<FileDeleteThread>();
    thread->registerFileManager(service.get());
    // The logos folder is the only place this job may remove from, and the folder itself does not
    // count as inside it.
    thread->setRemovalRoots({paths()->getLogosPath()});
    ASSERT_TRUE(thread->pushDeleteID({1, GetParam().path(logos)}));
    Panel& p = addPanel();
    thread->startThread(p.clientID, INFO_TYPE_LOGO, thread);
    ASSERT_TRUE(waitUntil([&] { return !p.deleteNotices().empty(); }));
    EXPECT_EQ(MSG_TYPE_FILE_SKIPPED, p.deleteNotices()[0].msgType);
    // A skipped item still counts as handled, so a job with this one item reports completion.
    EXPECT_FLOAT_EQ(1.0f, p.deleteNotices()[0].percent);
    // The snapshot is taken only after the thread has ended; comparing right after the notice
    // could miss a removal that follows it.
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    EXPECT_EQ(before, snapshot(tempRoot.root()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeletePaths,
    ::testing::Values(
        HostilePath{"Empty", [](const std::string&) { return std::wstring(); }},
        HostilePath{"TheRootItself", [](const std::string& l) { return wide(l); }},
        HostilePath{"TheRootWithASlash", [](const std::string& l) { return wide(l + "/"); }},
        HostilePath{"Relative", [](const std::string&) { return std::wstring(L"../x"); }},
        HostilePath{"DotDotOut", [](const std::string& l) { return wide(l + "/../Logos2"); }},
        HostilePath{"LinkOutOfTheRoot", [](const std::string& l) { return wide(l + "/escape"); }},
        HostilePath{"ThroughTheLink", [](const std::string& l) { return wide(l + "/escape/precious"); }},
        HostilePath{"Absolute", [](const std::string&) { return std::wstring(L"/etc/passwd"); }}),
    [](const ::testing::TestParamInfo<HostilePath>& i) { return std::string(i.param.name); });

TEST_F(LibraryRoot, AProjectWithAnEmptyFolderNameRemovesNothing) {
    // The project list's folder name comes from a stored file: an empty one names the projects
    // folder itself.
    const std::string projects = folder(&IPathManagerEx::getProjectsPath);
    auto before = snapshot(tempRoot.root());
    auto thread = std::make_shared<FileDeleteThread>();
    thread->registerFileManager(service.get());
    thread->setRemovalRoots({paths()->getProjectsPath()});
    // An empty folder name appended to the projects folder leaves just the folder with a slash, so
    // accepting it would remove all projects at once.
    thread->pushDeleteID({1, wide(projects + "/")});
    Panel& p = addPanel();
    thread->startThread(p.clientID, INFO_TYPE_PROJECT, thread);
    ASSERT_TRUE(waitUntil([&] { return !p.deleteNotices().empty(); }));
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    EXPECT_EQ(before, snapshot(tempRoot.root()));
}

} // namespace
} // namespace filestest
