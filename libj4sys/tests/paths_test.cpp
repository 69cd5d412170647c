// System paths, outside names and paths, and the atomic whole-file writer.
#include "j4sys.h"
#include "steps.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

// Runs path building, name checks, atomic writes, sweeps of leftover temporaries and bounded reads
// against real files in a temporary root. Most tests lay out a small tree, make one call, then
// compare its return value with what is on disk, so a sweep is judged both by its count and by
// what it left alone. The write fault is a setting that outlives the call that sets it, so tests
// switch it off before a write that must succeed and the fixture clears it at the end. Two tests
// fork: one needs another process to hold a file open, the other must survive a read that hangs.
class SysPaths : public TempRoot {
protected:
    void SetUp() override {
        // A start left over from an earlier test is ended first, so that the init below begins
        // anew for this test.
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override { j4sys_exit(); }
};

TEST_F(SysPaths, SyspathPutsTheRootInFront) {
    char buf[4096];
    // Success is only pinned as a positive result; the text itself is compared on the next line.
    ASSERT_GT(j4sys_syspath(buf, sizeof buf, "/etc/localtime"), 0);
    EXPECT_EQ(tempRoot.root().string() + "/etc/localtime", std::string(buf));
    // Eight bytes cannot hold even the 14 characters of "/etc/localtime", so this is refused
    // however short the root's own path is.
    char small[8];
    EXPECT_EQ(-ENAMETOOLONG, j4sys_syspath(small, sizeof small, "/etc/localtime"));
    EXPECT_EQ(-EFAULT, j4sys_syspath(nullptr, 0, "/x"));
}

TEST_F(SysPaths, NoFallbackUnderATestRoot) {
    EXPECT_EQ(1, j4sys_no_fallback());
}

// A name must be usable as one path component: not empty, not a lone "." or "..", with no slash
// and no control byte. Dots are refused only as the whole name, so "..a" passes, and bytes above
// 0x7f pass, which lets UTF-8 names through.
TEST(NameCheck, RefusesHostileNames) {
    struct {
        std::string name;
        int want;
    } cases[] = {{"", -EINVAL},
                 {".", -EINVAL},
                 {"..", -EINVAL},
                 {"a/b", -EINVAL},
                 {"../x", -EINVAL},
                 {"x\n", -EINVAL},
                 {"x\x01", -EINVAL},
                 {"x\x7f", -EINVAL},
                 {std::string(256, 'a'), -EINVAL},
                 {std::string(255, 'a'), 0},
                 {"Scene 1", 0},
                 {"\xe3\x82\xb7\xe3\x83\xbc\xe3\x83\xb3", 0},
                 {"..a", 0}};
    // A limit of 0 stands for the default one, which the table pins from both sides: 255 bytes
    // pass and 256 do not.
    for (const auto& c : cases)
        EXPECT_EQ(c.want, j4sys_name_check(c.name.c_str(), 0)) << c.name;
    // An explicit limit replaces the default: six characters against a limit of five.
    EXPECT_EQ(-EINVAL, j4sys_name_check("abcdef", 5));
    EXPECT_EQ(-EFAULT, j4sys_name_check(nullptr, 0));
}

// The answer is 1 only for something strictly below the folder. The folder itself gives 0, with or
// without a trailing slash, and a name that does not exist yet, such as usb1/new-file, still
// counts as inside.
TEST_F(SysPaths, PathWithinResolvesDotDotAndLinks) {
    auto media = tempRoot.root() / "media";
    fs::create_directories(media / "usb1");
    // This link sits inside media but leads out of it, so "out/passwd" must give 0 although its
    // text begins with the media path. The "x/y" case in the table is the other trap: "mediax/y"
    // shares the leading characters without lying in the folder.
    fs::create_symlink(tempRoot.root() / "etc", media / "out");
    struct {
        std::string path;
        int want;
    } cases[] = {{media.string() + "/usb1", 1},
                 {media.string() + "/usb1/new-file", 1},
                 {media.string(), 0},
                 {media.string() + "/", 0},
                 {media.string() + "/../etc", 0},
                 {media.string() + "/out/passwd", 0},
                 {media.string() + "x/y", 0},
                 {"/etc/passwd", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, j4sys_path_within(media.c_str(), c.path.c_str())) << c.path;
}

class AtomicWrite : public TempRoot {
protected:
    // The fault would otherwise still be set for the next test if an assertion ended this one
    // early; -1 switches it off.
    void TearDown() override { j4sys_fault_write_after(-1); }
    // Counts the writer's temporaries for a file called "target": they lie in the same folder,
    // with a dot in front and a suffix behind. A test that writes under another name gets 0 here
    // whatever is left.
    size_t leftovers() const {
        size_t n = 0;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        for (auto& e : fs::directory_iterator(tempRoot.root()))
            if (e.path().filename().string().rfind(".target.", 0) == 0)
                ++n;
        return n;
    }
};

TEST_F(AtomicWrite, TargetIsOldOrNewNeverPartial) {
    auto target = tempRoot.root() / "target";
    const std::string oldContent = "old content of the file";
    const std::string newContent = "the new, somewhat longer content of the file";
    // The new content has 44 bytes, so the write is cut after 0, 1, 22 and 43 bytes: nothing
    // written, barely begun, halfway, and one byte short of complete.
    for (long k : {0L, 1L, (long)newContent.size() / 2, (long)newContent.size() - 1}) {
        // The old content is put back in each round, so one failed round cannot hide the damage of
        // another.
        TempRootGuard::writeFile(target, oldContent);
        j4sys_fault_write_after(k);
        EXPECT_LT(j4sys_write_file_atomic(target.c_str(), newContent.data(), newContent.size(), 0644), 0)
            << k;
        EXPECT_EQ(oldContent, TempRootGuard::readFile(target)) << k;
        EXPECT_EQ(0u, leftovers()) << k;
    }
    j4sys_fault_write_after(-1);
    // The mode differs from the 0644 of the cut writes, so the check below shows that the file
    // gets the mode passed in this call.
    ASSERT_EQ(0, j4sys_write_file_atomic(target.c_str(), newContent.data(), newContent.size(), 0600));
    EXPECT_EQ(newContent, TempRootGuard::readFile(target));
    struct stat st {};
    ASSERT_EQ(0, stat(target.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_EQ(0u, leftovers());
}

// The writer does not make parent folders: the first missing one, "no", must still be missing
// after the failure.
TEST_F(AtomicWrite, MissingFolderFailsWithoutCreatingAnything) {
    auto target = tempRoot.root() / "no/such/dir/file";
    EXPECT_EQ(-ENOENT, j4sys_write_file_atomic(target.c_str(), "x", 1, 0644));
    EXPECT_FALSE(fs::exists(tempRoot.root() / "no"));
}

TEST_F(AtomicWrite, CopyIsOldOrNewWithTheSourcesMode) {
    auto source = tempRoot.root() / "source";
    auto target = tempRoot.root() / "target";
    const std::string oldContent = "old content of the file";
    const std::string newContent(200000, 'n'); // more than one read of the copy
    TempRootGuard::writeFile(source, newContent);
    // The copy takes no mode argument, so the 0600 expected of the target further down can only
    // come from the source.
    ASSERT_EQ(0, chmod(source.c_str(), 0600));
    // The fault hook cuts a write of the copy after k bytes.
    for (long k : {0L, 1L, 1000L}) {
        TempRootGuard::writeFile(target, oldContent);
        j4sys_fault_write_after(k);
        EXPECT_LT(j4sys_copy_file_atomic(source.c_str(), target.c_str()), 0) << k;
        EXPECT_EQ(oldContent, TempRootGuard::readFile(target)) << k;
        EXPECT_EQ(0u, leftovers()) << k;
    }
    j4sys_fault_write_after(-1);
    ASSERT_EQ(0, j4sys_copy_file_atomic(source.c_str(), target.c_str()));
    // Compared as a truth value, so that a failure does not print two texts of 200000 characters.
    EXPECT_TRUE(newContent == TempRootGuard::readFile(target));
    struct stat st {};
    ASSERT_EQ(0, stat(target.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_EQ(0u, leftovers());
    // Not a regular file, or missing: refused, nothing made.
    EXPECT_EQ(-EINVAL, j4sys_copy_file_atomic(tempRoot.root().c_str(), (tempRoot.root() / "x").c_str()));
    EXPECT_EQ(-ENOENT,
              j4sys_copy_file_atomic((tempRoot.root() / "none").c_str(), (tempRoot.root() / "x").c_str()));
    EXPECT_FALSE(fs::exists(tempRoot.root() / "x"));
}

// The form is a dot, at least one character, another dot and exactly six letters or digits. The
// shortest match is therefore nine characters, as in ".a.000000", and the near misses in the table
// each break one part of it.
TEST(WriteTemporaries, TheWritersNameForm) {
    struct {
        const char* name;
        int want;
    } cases[] = {{".SystemSetupB.xml.Fum2cM", 1},
                 {".a.000000", 1},
                 {".saving.Qx3vB1", 1},
                 {".SceneListB.xml.inHIBW", 1},
                 {"SystemSetupB.xml.Fum2cM", 0}, // not hidden
                 {"..Fum2cM", 0},                // no name
                 {".a.Fum2c", 0},                // five characters
                 {".a.Fum2cMx", 0},              // seven
                 {".a.Fum-cM", 0},               // not a letter or digit
                 {".a_Fum2cM", 0},
                 {".~7_1920.png", 0},
                 {".", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, j4sys_is_write_temporary(c.name)) << c.name;
    EXPECT_EQ(0, j4sys_is_write_temporary(nullptr));
}

TEST_F(AtomicWrite, TemporariesRemovedOnlyAsFilesOfTheirForm) {
    const fs::path top = tempRoot.root() / "data";
    fs::create_directories(top / "a/b");
    for (const fs::path& p : {top / ".x.xml.Ab12Cd", top / "a/.y.Ab12Cd", top / "a/b/.z.png.000000"})
        TempRootGuard::writeFile(p, "cut short");
    // Kept: the data itself, a name of another form, a folder and a link of the form, what the link names.
    TempRootGuard::writeFile(top / "SystemSetupB.xml", "data");
    TempRootGuard::writeFile(top / "a/.hidden", "data");
    fs::create_directories(top / ".saving.Qx3vB1");
    TempRootGuard::writeFile(tempRoot.root() / "outside", "data");
    fs::create_symlink(tempRoot.root() / "outside", top / ".link.Ab12Cd");

    // With 0 as the last argument only the folder itself is swept, so one of the three temporaries
    // goes and the result is 1.
    EXPECT_EQ(1, j4sys_remove_write_temporaries(top.c_str(), 0));
    EXPECT_FALSE(fs::exists(top / ".x.xml.Ab12Cd"));
    EXPECT_TRUE(fs::exists(top / "a/.y.Ab12Cd"));
    // With 1 the folders below are swept too: the two left in a and a/b. The folder and the link
    // whose names have the form are not counted.
    EXPECT_EQ(2, j4sys_remove_write_temporaries(top.c_str(), 1));
    EXPECT_FALSE(fs::exists(top / "a/.y.Ab12Cd"));
    EXPECT_FALSE(fs::exists(top / "a/b/.z.png.000000"));
    for (const fs::path& p :
         {top / "SystemSetupB.xml", top / "a/.hidden", top / ".saving.Qx3vB1", tempRoot.root() / "outside"})
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_symlink(top / ".link.Ab12Cd"));
    EXPECT_EQ(-ENOENT, j4sys_remove_write_temporaries((top / "none").c_str(), 1));
}

// One sweep of a whole tree but the folders another program sweeps itself: those are left out with all
// that is below them, and nothing else; a folder named like a temporary is gone into, a link to a folder
// is not followed.
TEST_F(AtomicWrite, TemporariesBelowAFolderButTheSkippedFoldersAreRemoved) {
    const fs::path top = tempRoot.root() / "user";
    struct Case {
        const char* file;
        bool removed;
    };
    // Skipping goes by the whole path from the top, not by a folder's name or a shared beginning:
    // "data/tmp/Streaming" and "tmp/StreamingOld" are both swept though they resemble the skipped
    // "tmp/Streaming".
    const Case cases[] = {
        {".a.xml.Ab12Cd", true},
        {"data/MXF/Clip/.VODinfoB.xml.x0Y1z2", true},
        {"resources/Projects/.saving.Qx3vB1/ProjectResource/.AuxListB.xml.Cd34Ef", true},
        {"tmp/.b.Ab12Cd", true},
        {"tmp/StreamingOld/.LastData.sav.K2mfbo", true},
        {"data/tmp/Streaming/.c.Ab12Cd", true},
        {"tmp/Streaming/.LastData.sav.K2mfbo", false},
        {"tmp/Streaming/inner/.d.Ab12Cd", false},
        {"data/MXF/Clip/Clip.mxf", false},
    };
    for (const Case& c : cases)
        TempRootGuard::writeFile(top / c.file, "data");
    fs::create_directories(tempRoot.root() / "elsewhere");
    TempRootGuard::writeFile(tempRoot.root() / "elsewhere/.e.Ab12Cd", "not ours");
    fs::create_directory_symlink(tempRoot.root() / "elsewhere", top / "data/link");

    // Paths are relative to the swept folder, and a null pointer ends the list.
    const char* const skipped[] = {"tmp/Streaming", nullptr};
    EXPECT_EQ(6, j4sys_remove_write_temporaries_except(top.c_str(), skipped));
    for (const Case& c : cases)
        EXPECT_EQ(!c.removed, fs::exists(top / c.file)) << c.file;
    EXPECT_TRUE(fs::exists(tempRoot.root() / "elsewhere/.e.Ab12Cd"));
    // Without a list, nothing is left out.
    EXPECT_EQ(2, j4sys_remove_write_temporaries_except(top.c_str(), nullptr));
    EXPECT_EQ(-ENOENT, j4sys_remove_write_temporaries_except((top / "none").c_str(), skipped));
}

// A temporary that a running program holds open is its write in flight (a program saving while another
// starts and sweeps the folder): it stays until that program has let it go.
TEST_F(AtomicWrite, ATemporaryARunningProgramHoldsOpenIsKept) {
    const fs::path top = tempRoot.root() / "titles";
    fs::create_directories(top);
    const fs::path inFlight = top / "..order.xml.Zx9cVb";
    TempRootGuard::writeFile(inFlight, "half");
    TempRootGuard::writeFile(top / "..order.xml.Qw3rTy", "cut short");
    // Two pipes keep the processes in step: "ready" tells the parent that the file is open, and
    // "done" holds the child until the parent closes its end.
    int ready[2], done[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(done));
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(ready[0]);
        // The child must drop its own copy of this write end, or its read of "done" would never
        // see the end of the pipe and it would wait for ever.
        close(done[1]);
        const int fd = open(inFlight.c_str(), O_WRONLY);
        // A failed open is reported too, so the parent stops at its check instead of testing a
        // file nobody holds.
        char c = fd >= 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // Leaves at once, without running the parent's test code or its clean-up of the temporary
        // root in the child.
        _exit(0);
    }
    // With this end closed, a child that dies before writing gives the read below an end of file,
    // which fails the test instead of blocking it.
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    ASSERT_EQ('y', c);
    EXPECT_EQ(1, j4sys_remove_write_temporaries(top.c_str(), 0));
    EXPECT_TRUE(fs::exists(inFlight));
    EXPECT_FALSE(fs::exists(top / "..order.xml.Qw3rTy"));
    // Closing the last write end wakes the child. The wait below must come before the second
    // sweep, since only the child's exit is sure to have closed the file.
    close(done[1]);
    int status = 0;
    ASSERT_EQ(writer, waitpid(writer, &status, 0));
    close(ready[0]);
    // The program ended without renaming it: now it is what a cut left.
    EXPECT_EQ(1, j4sys_remove_write_temporaries(top.c_str(), 0));
    EXPECT_FALSE(fs::exists(inFlight));
}

// A temporary that its writer renames in between the sweep's look and its removal was no leftover:
// nothing failed, and no line says so.
TEST_F(AtomicWrite, ATemporaryGoneBeforeItsRemovalIsNoFailure) {
    const fs::path top = tempRoot.root() / "titles";
    fs::create_directories(top);
    TempRootGuard::writeFile(top / "..order.xml.Qw3rTy", "cut short");
    LogCapture log;
    const int dfd = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dfd, 0);
    // The first name exists and is removed, giving 1; the second was never made, giving 0. The
    // single warning checked below thus belongs to the real removal.
    EXPECT_EQ(1, remove_left(dfd, top.c_str(), "..order.xml.Qw3rTy"));
    EXPECT_EQ(0, remove_left(dfd, top.c_str(), "..order.xml.Zx9cVb"));
    close(dfd);
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_EQ(LOG_WARNING, log.lines()[0].priority) << log.lines()[0].text;
}

TEST_F(AtomicWrite, TwinsRemovedByTheirPrefixOnly) {
    const fs::path top = tempRoot.root() / "titles";
    fs::create_directories(top / "sub");
    for (const fs::path& p : {top / ".~7_1920.png", top / "sub/.~8_960.png", top / ".new.Hardware.png"})
        TempRootGuard::writeFile(p, "");
    // Kept: the prefix alone, a name that only holds the prefix further on, a folder and a link of the form.
    for (const fs::path& p : {top / ".~", top / "A.~7_960.png", top / "7_1920.png"})
        TempRootGuard::writeFile(p, "data");
    fs::create_directories(top / ".~folder");
    TempRootGuard::writeFile(tempRoot.root() / "outside", "data");
    fs::create_symlink(tempRoot.root() / "outside", top / ".~link");

    EXPECT_EQ(1, j4sys_remove_write_twins(top.c_str(), ".~", 0));
    EXPECT_FALSE(fs::exists(top / ".~7_1920.png"));
    EXPECT_TRUE(fs::exists(top / "sub/.~8_960.png"));
    EXPECT_EQ(1, j4sys_remove_write_twins(top.c_str(), ".~", 1));
    EXPECT_FALSE(fs::exists(top / "sub/.~8_960.png"));
    // The earlier sweeps for ".~" passed this file by, so it is still there for its own prefix.
    EXPECT_EQ(1, j4sys_remove_write_twins(top.c_str(), ".new.", 0));
    for (const fs::path& p : {top / ".~", top / "A.~7_960.png", top / "7_1920.png", top / ".~folder",
                              tempRoot.root() / "outside"})
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_symlink(top / ".~link"));
    // Every name begins with an empty prefix, so it is refused instead of matching all files; the
    // kept files were checked before this call.
    EXPECT_EQ(-EINVAL, j4sys_remove_write_twins(top.c_str(), "", 1));
    EXPECT_EQ(-ENOENT, j4sys_remove_write_twins((top / "none").c_str(), ".~", 1));
}

TEST_F(SysPaths, SystemFileTemporariesRemovedAndNothingElseThere) {
    const fs::path etc = tempRoot.root() / "etc";
    fs::create_directories(etc / "sysconfig/network-scripts");
    // Two lie in etc, two in sysconfig and one in network-scripts, which makes the five expected
    // below.
    const fs::path gone[] = {etc / ".resolv.conf.Ab12Cd", etc / ".mtab.000000", etc / "sysconfig/.network.Fum2cM",
                             etc / "sysconfig/.clock.x0Y1z2", etc / "sysconfig/network-scripts/.ifcfg-eth0.ZDJQKa"};
    // Kept: the files themselves, another program's temporary, a longer name, an interface prefix alone.
    const fs::path kept[] = {etc / "resolv.conf", etc / ".passwd.Ab12Cd", etc / ".resolv.conf.bak.Ab12Cd",
                             etc / "sysconfig/network-scripts/.ifcfg-.Ab12Cd", etc / "sysconfig/.networkX.Ab12Cd"};
    for (const fs::path& p : gone)
        TempRootGuard::writeFile(p, "cut short");
    for (const fs::path& p : kept)
        TempRootGuard::writeFile(p, "data");
    EXPECT_EQ(5, j4sys_remove_system_write_temporaries());
    for (const fs::path& p : gone)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    // A second sweep finds nothing, so the kept files are not counted either.
    EXPECT_EQ(0, j4sys_remove_system_write_temporaries());
}

// A stored file's name may hold anything: only a regular file within the bound is read, and what is
// not one is refused at once (a pipe without a writer would hold a blocking open, /dev/zero fill the
// memory). Each read runs in a child that an alarm ends, so a read that hangs fails the case.
class BoundedRead : public TempRoot {};

TEST_F(BoundedRead, OnlyARegularFileWithinTheBound) {
    const fs::path top = tempRoot.root();
    TempRootGuard::writeFile(top / "small", "ZONE=\"Asia/Tokyo\"\n");
    TempRootGuard::writeFile(top / "empty", "");
    // The bound is inclusive: 64 bytes against 64 are read, 65 give -EFBIG.
    TempRootGuard::writeFile(top / "at-bound", std::string(64, 'b'));
    TempRootGuard::writeFile(top / "over-bound", std::string(65, 'b'));
    TempRootGuard::writeFile(top / "large", std::string(300000, 'l')); // more than one read
    fs::create_directory(top / "folder");
    fs::create_symlink("/dev/zero", top / "zero");
    // Links are followed and what they lead to decides: this one reads as the 18 bytes of "small",
    // while the one to /dev/zero is refused as no regular file.
    fs::create_symlink(top / "small", top / "link");
    ASSERT_EQ(0, mkfifo((top / "fifo").c_str(), 0644));
    struct {
        const char* name;
        size_t limit;
        int want;
        size_t len;
    } cases[] = {{"small", 64, 0, 18},         {"empty", 64, 0, 0},
                 {"at-bound", 64, 0, 64},      {"over-bound", 64, -EFBIG, 0},
                 {"large", 300000, 0, 300000}, {"large", 299999, -EFBIG, 0},
                 {"folder", 64, -EISDIR, 0},   {"zero", size_t(8) << 20, -EINVAL, 0},
                 {"link", 64, 0, 18},          {"fifo", 64, -EINVAL, 0},
                 {"missing", 64, -ENOENT, 0}};
    for (const auto& c : cases) {
        const std::string path = (top / c.name).string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            char* data = nullptr;
            // Starts at a value no case expects, so a failed read that leaves the length untouched
            // is noticed.
            size_t len = 99;
            const int rc = j4sys_read_file_bounded(path.c_str(), c.limit, &data, &len);
            // On success the data is never null, even for the empty file, and a zero byte follows
            // the last byte read.
            const bool whole = rc != 0 || (data && data[len] == '\0' && len == c.len);
            // On failure the caller gets no buffer and a length of 0.
            const bool none = rc == 0 || (!data && len == 0);
            free(data);
            // The child's verdict travels as its exit status, because an expectation that failed
            // in the child would not be counted in the parent.
            _exit(rc == c.want && whole && none ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << c.name << (WIFSIGNALED(status) ? ": the read did not end" : ": another result");
    }
}
