// The software update service over the system utility library on a temporary root, with the
// system-daemon double answering the library's commands: the short version, the order of the steps
// (a step out of turn answered with its failure value), packages taken only from the USB folder, a
// failed preparation announced before its reply, and the end of an update that replies nothing.
#include <svcsystem/UpdateManager.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_nap.h>
#include <svccommon/SystemUtility.h>
#include <sysdaemons/SysDaemons.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace SystemSetupDef;

namespace {

// Every reply and notice in the order it came: "<callback> <value>".
class UpdatePanel : public IUpdateManagerCallBack, public IUpdateManagerNotify {
public:
    // Stays -1 until registerCallBack hands out an id, which SetUp then requires to be above 0.
    int clientID = -1;
    std::vector<std::string> calls;
    // A marker no version reply would give, so an empty version can be told from no reply at all.
    std::wstring version = L"<none>";

    void setClientID(int id) override { clientID = id; }
    void getVersionCallBack(std::wstring v) override {
        version = v;
        calls.push_back("getVersionCallBack");
    }
    void prepareUpdateCallBack(emSystemSetupUpdateStatus s) override { add("prepare", s); }
    void unzipUpdateFileCallBack(emSystemSetupUpdateStatus s) override { add("unzip", s); }
    void updateStep1CallBack(emSystemSetupUpdateStatus s) override { add("step1", s); }
    void updateStep2CallBack(emSystemSetupUpdateStatus s) override { add("step2", s); }
    void updateStep3CallBack(emSystemSetupUpdateStatus s) override { add("step3", s); }
    void cleanUpdateFileCallBack(emSystemSetupUpdateStatus s) override { add("clean", s); }
    void shutdownSystemCallBack(emSystemSetupUpdateStatus s) override { add("shutdown", s); }
    void endUpdateCallBack(emSystemSetupUpdateStatus s) override { add("end", s); }
    // Notices go into the same list as the replies, which is what lets a test check that a notice
    // came before its reply.
    void updateNotify(emSystemSetupUpdateStatus s) override { add("notify", s); }

private:
    void add(const char* what, int v) { calls.push_back(std::string(what) + " " + std::to_string(v)); }
};

using Calls = std::vector<std::string>;

const char* kPackage = "VTX-310_2.1.0-r7_update_package.zip";

// Runs an UpdateManager on a temporary root, with one panel registered both for replies and for
// notices. The helpers below create the files that a step needs, so a test can leave one out to
// make that step fail.
class Update : public testing_support::TempRoot {
public:
    void SetUp() override {
        j4sys_set_nap_hook([](const struct timespec*, void*) { return 0; }, nullptr);
        // The firmware step works in the firmware folder.
        cwd = fs::current_path();
        // Leaving the library first makes the init below start afresh, even if it was already
        // initialised in this process.
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        usb = tempRoot.root() / "media";
        fs::create_directories(usb);
        service.reset(new UpdateManager(SystemUtility::getInstance(), usb.wstring()));
        service->registerCallBack(&panel);
        // The id has to be known before the notice registration below, which passes it on.
        ASSERT_GT(panel.clientID, 0);
        _tagUpdateManagerNotify n;
        n.notify = &panel;
        n.clientID = panel.clientID;
        service->registerNotify(n);
    }
    void TearDown() override {
        // The service holds the SystemUtility pointer, so it goes before cleanUp. The working
        // folder is restored because the firmware step may have changed it for the whole process.
        service.reset();
        fs::current_path(cwd);
        SystemUtility::cleanUp();
        j4sys_set_nap_hook(nullptr, nullptr);
        j4sys_exit();
    }
    // prepareUpdate fails without this file, so tests that need a successful preparation call this
    // first.
    void repositoryFile() {
        tempRoot.writeFile(tempRoot.sys("/etc/yum.repos.d/j4.repo"),
                           "[j4-package]\nname=j4\nbaseurl=file:///var/j4repo\nenabled=0\n");
    }
    // Returns the exit code of the program, or -1 if it did not exit normally. execv does not
    // search PATH, so the first argument must be a full path.
    static int run(const std::vector<std::string>& args) {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit ends the child without running the exit handlers
            // it shares with the test process, and 127 shows up as a failed command.
            _exit(127);
        }
        int st = 0;
        waitpid(pid, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // A package signed with a key the test installs as the product's key; its path.
    fs::path signedPackage(const fs::path& folder) {
        // The private key stays in this folder; only the public half goes below the prefix, where
        // the product's key is expected.
        const fs::path keys = tempRoot.root() / "keys";
        fs::create_directories(keys);
        fs::create_directories(tempRoot.prefix() / "share/orvanta/keys");
        EXPECT_EQ(0, run({"/usr/bin/openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                          "ec_paramgen_curve:P-256", "-out", (keys / "k.key").string()}));
        EXPECT_EQ(0, run({"/usr/bin/openssl", "pkey", "-in", (keys / "k.key").string(), "-pubout", "-out",
                          (tempRoot.prefix() / "share/orvanta/keys/update.pem").string()}));
        const fs::path p = folder / kPackage;
        EXPECT_EQ(0, run({"/usr/bin/python3", "-c",
                          "import sys, zipfile\n"
                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                          "    z.writestr('j4-base-2.1.0-7.x86_64.rpm', 'rpm')\n",
                          p.string()}));
        // The signature is a separate file beside the package, with the package's full name plus
        // ".sig". It covers the finished zip, so it has to be made last.
        EXPECT_EQ(0, run({"/usr/bin/openssl", "dgst", "-sha256", "-sign", (keys / "k.key").string(), "-out",
                          p.string() + ".sig", p.string()}));
        return p;
    }
    // The card firmware the package brings, as its version header gives it.
    void firmwareHeader() {
        tempRoot.writeFile(tempRoot.prefix() / "share/orvanta/firmware/j4_version.h",
                           "#ifndef J4_VERSION_H\n#define NORMAL_MAJOR_VERSION (0x01)\n"
                           "#define NORMAL_MINOR_VERSION (0x00)\n#define NORMAL_BUILD_NUMBER 0x00\n#endif\n");
    }
    void unzip(const fs::path& p) {
        tagSystemUpdateFileParam param;
        param.iClientID = panel.clientID;
        param.wstrFilePath = p.wstring();
        service->unzipUpdateFile(param);
    }

    fs::path usb, cwd;
    UpdatePanel panel;
    std::unique_ptr<UpdateManager> service;
};

// The text ends at the first underscore, is cut to four characters and is filled up with blanks:
// "1.3_x" gives "1.3 ", "123456" gives "1234", and both "" and "_abc" give four blanks.
TEST(UpdateVersion, CutVersionGivesExactlyFourCharacters) {
    struct {
        const wchar_t* text;
        const wchar_t* cut;
    } cases[] = {
        {L"1.32_20240101", L"1.32"}, {L"1.3_x", L"1.3 "}, {L"123456", L"1234"}, {L"", L"    "},
        {L"_abc", L"    "},          {L"1.32", L"1.32"},
    };
    for (auto& c : cases)
        EXPECT_EQ(UpdateManager::cutVersion(c.text), c.cut) << std::string(c.text, c.text + wcslen(c.text));
}

TEST_F(Update, AFailedPrepareIsAnnouncedBeforeItsReplyAndClearsTheMark) {
    // No repository file: the preparation fails.
    service->prepareUpdate(panel.clientID);
    EXPECT_EQ(panel.calls, (Calls{"notify 0", "prepare 2"}));
    EXPECT_FALSE(SystemUtility::getInstance()->getIsUpdate());
}

TEST_F(Update, StepsOutOfTurnAreAnsweredWithTheirFailureValueAndRunNothing) {
    testing_support::SysDaemons daemons;
    // The journal is not assumed to be empty at the start; its length is compared afterwards to
    // show that no step added to it.
    const size_t journalled = daemons.journal().size();
    service->updateStep1(panel.clientID);
    service->updateStep2(panel.clientID);
    service->updateStep3(panel.clientID);
    unzip(usb / kPackage);
    // Each step has its own failure value: 7, 9, 11 and 4 here, where the same steps report 6, 8,
    // 10 and 3 in a whole update.
    EXPECT_EQ(panel.calls, (Calls{"step1 7", "step2 9", "step3 11", "unzip 4"}));
    EXPECT_EQ(daemons.journal().size(), journalled);
    EXPECT_TRUE(daemons.commands().empty());
}

TEST_F(Update, PackagesComeOnlyFromTheUsbFolder) {
    testing_support::SysDaemons daemons;
    repositoryFile();
    const fs::path elsewhere = tempRoot.root() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(usb / "sub");
    const fs::path outside = signedPackage(elsewhere);
    fs::copy_file(outside, usb / "sub" / kPackage);
    fs::create_symlink(outside, usb / "link.zip");
    // The refused paths are a file in another folder, one in a subfolder, a link whose target lies
    // outside, a path that leaves by "..", an empty path and a missing file. The link and the ".."
    // path begin with the USB folder, so comparing the start of the text would not be enough.
    for (const fs::path& p : {outside, usb / "sub" / kPackage, usb / "link.zip",
                              usb / ".." / "elsewhere" / kPackage, fs::path(), usb / "missing.zip"}) {
        panel.calls.clear();
        // Prepared anew in each round, because a refused package ends the update and clears its
        // mark.
        service->prepareUpdate(panel.clientID);
        unzip(p);
        EXPECT_EQ(panel.calls, (Calls{"notify 0", "prepare 1", "unzip 4"})) << p;
        EXPECT_FALSE(SystemUtility::getInstance()->getIsUpdate()) << p;
        for (auto& c : daemons.commands())
            EXPECT_EQ(c.find("unzip"), std::string::npos) << c;
        // After a refused package the next step is out of turn.
        panel.calls.clear();
        service->updateStep1(panel.clientID);
        EXPECT_EQ(panel.calls, (Calls{"step1 7"}));
    }
    // Nothing from a refused package may have arrived in the repository folder.
    EXPECT_FALSE(fs::exists(tempRoot.sys("/var/j4repo/j4-base-2.1.0-7.x86_64.rpm")));
}

TEST_F(Update, AWholeUpdateRunsInOrderAndEndsSilently) {
    testing_support::SysDaemons daemons;
    repositoryFile();
    // The firmware step needs this header, and this is the one test that gets as far as that step.
    firmwareHeader();
    const fs::path package = signedPackage(usb);
    service->prepareUpdate(panel.clientID);
    EXPECT_TRUE(SystemUtility::getInstance()->getIsUpdate());
    unzip(package);
    // The double answers the library's unzip request without running it.
    const auto afterUnzip = daemons.commands();
    ASSERT_FALSE(afterUnzip.empty());
    EXPECT_NE(afterUnzip.back().find("unzip"), std::string::npos) << afterUnzip.back();
    EXPECT_NE(afterUnzip.back().find(package.string()), std::string::npos) << afterUnzip.back();
    // Step 2 before step 1 is refused; the sequence goes on from where it was.
    service->updateStep2(panel.clientID);
    service->updateStep1(panel.clientID);
    service->updateStep2(panel.clientID);
    service->updateStep3(panel.clientID);
    service->cleanUpdateFile(panel.clientID);
    // The early step 2 is answered with 9 and leaves the stage alone, so step 1 still succeeds
    // with 6 and the repeated step 2 with 8.
    EXPECT_EQ(panel.calls, (Calls{"notify 0", "prepare 1", "unzip 3", "step2 9", "step1 6", "step2 8",
                                  "step3 10", "clean 12"}));
    EXPECT_EQ(service->stage(), UpdateManager::IDLE);

    panel.calls.clear();
    // Ending sends the notice 18 but no "end" reply, so a caller must not wait for
    // endUpdateCallBack here.
    service->endUpdate(panel.clientID);
    EXPECT_EQ(panel.calls, (Calls{"notify 18"}));
    EXPECT_FALSE(SystemUtility::getInstance()->getIsUpdate());
}

TEST_F(Update, RequestsOfUnregisteredClientsOrWithoutTheUtilityDoNothing) {
    // An id that was not handed out to the panel, so there is nobody to answer and the update mark
    // must stay clear.
    const int stranger = panel.clientID + 5;
    service->getVersion(stranger);
    service->prepareUpdate(stranger);
    service->endUpdate(stranger);
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_FALSE(SystemUtility::getInstance()->getIsUpdate());

    // A null utility does not prevent registration, but requests are then dropped without a reply,
    // even for a registered client.
    UpdateManager without(nullptr, usb.wstring());
    UpdatePanel p;
    without.registerCallBack(&p);
    without.getVersion(p.clientID);
    without.prepareUpdate(p.clientID);
    EXPECT_TRUE(p.calls.empty());
}

TEST_F(Update, TheVersionReplyIsTheInstalledVersionCut) {
    // The cut stops at the first underscore, leaving "2.1", and one blank fills it up to four
    // characters.
    tempRoot.writeFile(tempRoot.sys("/etc/orvanta-version"), "2.1_r7_20261218\n");
    service->getVersion(panel.clientID);
    ASSERT_EQ(panel.calls, Calls{"getVersionCallBack"});
    EXPECT_EQ(panel.version, L"2.1 ");
}

} // namespace
