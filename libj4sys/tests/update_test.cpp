// Software update through the system-daemon double: packages, keys and signatures are made at test
// time (OpenSSL's command-line tool signs, Python's zipfile builds the archives), the double answers
// for yum, unzip, rc-update and the card console and journals every request.
#include "ShellRead.h"
#include "j4sys.h"
#include "j4sys_nap.h"
#include "j4sys_update.h"
#include "steps.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <climits>
#include <filesystem>
#include <syslog.h>
#include <unistd.h>

namespace fs = std::filesystem;
using shellread::run;
using testing_support::SysDaemons;
using testing_support::TempRoot;
using testing_support::TempRootGuard;

namespace {

const char* kRepoFile =
    "[main]\ncachedir=/var/cache/yum\n\n[j4-package]\nname=j4\nbaseurl=file:///var/j4repo\n"
    "enabled=0\n";
const char* kClean = "/usr/bin/yum --disablerepo=* --enablerepo=j4-package clean all";
const char* kYumUpdate = "/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y update";
const char* kGroupUpdate = "/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y groupupdate j4";
const char* kPackage = "VTX-310_2.1.0-r7_update_package.zip";

// The shell's literal form of one word, written here independently of the library.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Builds a zip archive: each entry "file:NAME" or "link:NAME" (a symbolic link entry).
const char* kZipMaker = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for entry in sys.argv[2:]:
        kind, name = entry.split(':', 1)
        zi = zipfile.ZipInfo(name)
        zi.create_system = 3
        zi.external_attr = (0o120777 if kind == 'link' else 0o100644) << 16
        z.writestr(zi, 'target' if kind == 'link' else 'content of ' + name)
)";

class Update : public TempRoot {
protected:
    void SetUp() override {
        // the command stream's closing pause is not needed against the double
        j4sys_set_nap_hook([](const struct timespec*, void*) { return 0; }, nullptr);
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        savedCwd = cwd;
        TempRootGuard::writeFile(tempRoot.sys("/etc/yum.repos.d/j4.repo"), kRepoFile);
        keys = tempRoot.root() / "keys";
        fs::create_directories(keys);
        makeKey("product");
        makeKey("other");
        fs::create_directories(tempRoot.prefix() / "share/orvanta/keys");
        fs::copy_file(keys / "product.pub", tempRoot.prefix() / "share/orvanta/keys/update.pem");
        usb = tempRoot.root() / "media/usb stick's";
        fs::create_directories(usb);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        if (!savedCwd.empty()) {
            EXPECT_EQ(0, chdir(savedCwd.c_str()));
        }
        j4sys_exit();
    }
    void makeKey(const std::string& name) {
        int st;
        run({"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
             (keys / (name + ".key")).string()},
            &st);
        ASSERT_EQ(0, st);
        run({"openssl", "pkey", "-in", (keys / (name + ".key")).string(), "-pubout", "-out",
             (keys / (name + ".pub")).string()},
            &st);
        ASSERT_EQ(0, st);
    }
    fs::path zip(const std::string& name, std::vector<std::string> entries) {
        fs::path p = usb / name;
        std::vector<std::string> argv = {"/usr/bin/python3", "-c", kZipMaker, p.string()};
        argv.insert(argv.end(), entries.begin(), entries.end());
        int st;
        run(argv, &st);
        EXPECT_EQ(0, st);
        return p;
    }
    void sign(const fs::path& p, const std::string& key = "product") {
        int st;
        run({"openssl", "dgst", "-sha256", "-sign", (keys / (key + ".key")).string(), "-out",
             p.string() + ".sig", p.string()},
            &st);
        ASSERT_EQ(0, st);
    }
    fs::path goodPackage() {
        fs::path p = zip(kPackage, {"file:j4-base-2.1.0-7.x86_64.rpm", "file:pre.d/10-stop",
                                    "file:post.d/90-start", "file:firmware/j4_version.h"});
        sign(p);
        return p;
    }
    fs::path repo() const { return tempRoot.sys("/var/j4repo"); }
    std::string unzipCommand(const fs::path& p) const {
        return quoted("/usr/bin/unzip") + " " + quoted("-q") + " " + quoted("-o") + " " + quoted(p.string()) +
               " " + quoted("-d") + " " + quoted(repo().string());
    }
    std::string rcUpdate(const char* which) const {
        return "/usr/sbin/rc-update " + quoted(repo().string() + "/" + which + ".d");
    }
    void firmwareHeader(const std::string& text) {
        TempRootGuard::writeFile(tempRoot.prefix() / "share/orvanta/firmware/j4_version.h", text);
    }

    std::string savedCwd;
    fs::path keys, usb;
    LogCapture log;
};

const char* kHeader = "#ifndef J4_VERSION_H\n#define NORMAL_MAJOR_VERSION (0x01)\n"
                      "#define NORMAL_MINOR_VERSION (0x02)\n#define NORMAL_BUILD_NUMBER 0x1a\n#endif\n";

} // namespace

TEST_F(Update, RepositoryDirectoryFromTheRepositoryFile) {
    struct {
        const char* name;
        std::string text;
        ssize_t result;
        const char* logged;
    } cases[] = {
        {"local directory", kRepoFile, 11, "repo directory: /var/j4repo"},
        {"no section", "[other]\nbaseurl=file:///x\n", -200, "repo directory: "},
        {"key after a blank line is outside the section", "[j4-package]\nname=j4\n\nbaseurl=file:///x\n",
         -200, "repo directory: "},
        {"too short", "[j4-package]\nbaseurl=file:\n", -201, "baseurl is shorter than 7: 5"},
        {"not a local directory", "[j4-package]\nbaseurl=http://mirror.example/j4\n", -201,
         "baseurl is not a local directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        TempRootGuard::writeFile(tempRoot.sys("/etc/yum.repos.d/j4.repo"), c.text);
        EXPECT_EQ(c.result, get_repodir());
        EXPECT_TRUE(log.contains(c.logged));
    }
    fs::remove(tempRoot.sys("/etc/yum.repos.d/j4.repo"));
    EXPECT_EQ(-ENOENT, get_repodir());
    EXPECT_EQ(-ENOENT, j4sys_update_prepare());
}

TEST_F(Update, PrepareRecreatesTheRepositoryAndCleansTheCache) {
    SysDaemons d;
    EXPECT_EQ(0, j4sys_update_prepare()) << "first update: no directory yet";
    EXPECT_TRUE(fs::is_directory(repo()));
    TempRootGuard::writeFile(repo() / "stale.rpm", "old");
    EXPECT_EQ(0, j4sys_update_prepare());
    EXPECT_TRUE(fs::is_directory(repo()));
    EXPECT_TRUE(fs::is_empty(repo()));
    EXPECT_EQ((std::vector<std::string>{kClean, kClean}), d.commands());
}

TEST_F(Update, PrepareReportsYumAndRepositoryFailures) {
    SysDaemons d(std::string(R"({"commands": {")") + kClean + R"(": {"status": 256}}})");
    EXPECT_EQ(1, j4sys_update_prepare());
    EXPECT_TRUE(log.contains("yum clean all: exited 1"));

    TempRootGuard::writeFile(tempRoot.sys("/etc/yum.repos.d/j4.repo"), "[j4-package]\nbaseurl=file:///\n");
    EXPECT_EQ(-EINVAL, j4sys_update_prepare()) << "the root itself is never emptied";
    EXPECT_TRUE(fs::exists(tempRoot.sys("/etc/yum.repos.d/j4.repo")));
    EXPECT_EQ(1u, d.commands().size());
}

TEST_F(Update, PackagesAreRefusedBeforeAnythingIsUnpacked) {
    SysDaemons d;
    ASSERT_EQ(0, j4sys_update_prepare());

    fs::path unsignedPkg = zip("VTX-310_1.0_update_package.zip", {"file:a.rpm"});
    fs::path wrongKey = zip("VTX-310_1.1_update_package.zip", {"file:a.rpm"});
    sign(wrongKey, "other");
    fs::path misnamed = zip("VTX-310_1.2_update.zip", {"file:a.rpm"});
    sign(misnamed);
    fs::path spaced = zip("VTX-310_1 2_update_package.zip", {"file:a.rpm"});
    sign(spaced);
    fs::path dotdot = zip("VTX-310_1.3_update_package.zip", {"file:a.rpm", "file:../x"});
    sign(dotdot);
    fs::path inner = zip("VTX-310_1.4_update_package.zip", {"file:pre.d/../../x"});
    sign(inner);
    fs::path absolute = zip("VTX-310_1.5_update_package.zip", {"file:/etc/cron.d/x"});
    sign(absolute);
    fs::path link = zip("VTX-310_1.6_update_package.zip", {"file:a.rpm", "link:pre.d/evil"});
    sign(link);
    fs::path notZip = usb / "VTX-310_1.7_update_package.zip";
    TempRootGuard::writeFile(notZip, "this is not an archive");
    sign(notZip);
    fs::path symlinked = usb / "VTX-310_1.8_update_package.zip";
    fs::path good = goodPackage();
    fs::create_symlink(good, symlinked);
    sign(symlinked);
    fs::path truncatedSig = zip("VTX-310_1.9_update_package.zip", {"file:a.rpm"});
    TempRootGuard::writeFile(truncatedSig.string() + ".sig", "x");

    struct {
        fs::path package;
        int result;
    } cases[] = {
        {unsignedPkg, -EBADMSG}, {wrongKey, -EBADMSG}, {truncatedSig, -EBADMSG}, {misnamed, -EINVAL},
        {spaced, -EINVAL},       {symlinked, -EINVAL}, {dotdot, -EPERM},         {inner, -EPERM},
        {absolute, -EPERM},      {link, -EPERM},       {notZip, -ENOEXEC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package.filename().string());
        EXPECT_EQ(c.result, j4sys_update_unzip(c.package.c_str()));
    }
    EXPECT_EQ(-EFAULT, j4sys_update_unzip(nullptr));
    EXPECT_EQ(std::vector<std::string>{kClean}, d.commands()) << "no unzip was ever requested";
    EXPECT_TRUE(fs::is_empty(repo()));

    fs::remove(tempRoot.prefix() / "share/orvanta/keys/update.pem");
    EXPECT_EQ(-ENOKEY, j4sys_update_unzip(good.c_str()));
}

TEST_F(Update, UnzipNeedsAPreparedRepository) {
    SysDaemons d;
    fs::path good = goodPackage();
    TempRootGuard::writeFile(tempRoot.sys("/etc/yum.repos.d/j4.repo"), "[j4-package]\n");
    EXPECT_EQ(-200, get_repodir()) << "forgets any directory read before";
    EXPECT_EQ(-EINVAL, j4sys_update_unzip(good.c_str()));
    EXPECT_TRUE(d.commands().empty());
}

TEST_F(Update, UnzipExitCodesAreReportedWithTheirText) {
    fs::path good = goodPackage();
    SysDaemons d(R"({"commands": {"'/usr/bin/unzip'*": {"status": 2304}}})");
    ASSERT_EQ(0, j4sys_update_prepare());
    EXPECT_EQ(9, j4sys_update_unzip(good.c_str()));
    EXPECT_TRUE(log.contains("unzip(" + good.string() + "): the specified zipfiles were not found."));
}

TEST_F(Update, SignedPackageRunsEveryStepInOrder) {
    firmwareHeader(kHeader);
    fs::path good = goodPackage();
    SysDaemons d(R"({"commands": {
        "/usr/bin/CardCmd version -d *": {"status": 0, "output": ["NORMAL           : 01.02.1A"]},
        "/usr/bin/yum *": {"status": 0, "output": ["Loaded plugins: none", "Complete!"]}}})");
    ASSERT_EQ(0, j4sys_update_prepare());
    ASSERT_EQ(0, j4sys_update_unzip(good.c_str()));
    ASSERT_EQ(0, j4sys_update_step1());
    ASSERT_EQ(0, j4sys_update_step2());
    ASSERT_EQ(0, j4sys_update_step3());
    std::vector<std::string> want = {kClean,
                                     unzipCommand(good),
                                     rcUpdate("pre"),
                                     kYumUpdate,
                                     kGroupUpdate,
                                     "/usr/bin/CardCmd version -d zqm",
                                     "/usr/bin/CardCmd version -d k510",
                                     "/usr/bin/CardCmd version -d k511",
                                     "/usr/bin/CardCmd version -d k512",
                                     rcUpdate("post")};
    EXPECT_EQ(want, d.commands());
    EXPECT_TRUE(log.contains("k511 firmware version 01.02.1A is already installed"));
    EXPECT_EQ(tempRoot.prefix() / "share/orvanta/firmware", fs::current_path());
}

TEST_F(Update, YumFailuresGiveItsErrorNumber) {
    struct {
        const char* name;
        std::string entry;
        int result;
        bool errorLine;
    } cases[] = {
        {"errno in the output",
         R"({"status": 256, "output": ["Error: Cannot retrieve repository metadata", "[Errno 14] curl#37"]})",
         14, true},
        {"no errno", R"({"status": 256, "output": ["Error: nothing"]})", 200, true},
        {"killed", R"({"status": 9, "output": []})", 200, false},
        {"errno but success", R"({"status": 0, "output": ["[Errno 14] retried"]})", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SysDaemons d(std::string(R"({"commands": {")") + kYumUpdate + R"(": )" + c.entry + "}}");
        EXPECT_EQ(c.result, j4sys_update_step1());
        bool errorLogged = false;
        for (const auto& l : log.lines())
            errorLogged |= l.priority == LOG_ERR && l.text.rfind("Error:", 0) == 0;
        EXPECT_EQ(c.errorLine, errorLogged);
    }
}

TEST_F(Update, FirmwareIsFlashedOnBoardsThatAreNotCurrent) {
    firmwareHeader(kHeader);
    SysDaemons d(R"({"commands": {
        "/usr/bin/CardCmd version -d zqm": {"status": 0, "output": ["NORMAL : 01.02.1a"]},
        "/usr/bin/CardCmd version -d k510": {"status": 0, "output": ["NORMAL : 01.00.00"]},
        "/usr/bin/CardCmd version -d k511": {"status": 0, "output": ["NORMAL : 01.02.1A"]},
        "/usr/bin/CardCmd version -d k512": {"status": 256, "output": []},
        "/usr/bin/CardCmd flash_normal_update -d k510": {"status": 768, "output": ["flash failed"]},
        "/usr/bin/CardCmd flash_normal_update -d k512": {"status": 0, "output": ["done"]}}})");
    ASSERT_EQ(0, j4sys_update_prepare());
    EXPECT_EQ(203, j4sys_update_step3()) << "the failed board's code; the others still flashed";
    std::vector<std::string> want = {kClean,
                                     "/usr/bin/CardCmd version -d zqm",
                                     "/usr/bin/CardCmd version -d k510",
                                     "/usr/bin/CardCmd flash_normal_update -d k510",
                                     "/usr/bin/CardCmd version -d k511",
                                     "/usr/bin/CardCmd version -d k512",
                                     "/usr/bin/CardCmd flash_normal_update -d k512",
                                     rcUpdate("post")};
    EXPECT_EQ(want, d.commands());
}

TEST_F(Update, FirmwareVersions) {
    char text[16];
    EXPECT_EQ(-1, get_firmware_package_version(text, sizeof text));
    firmwareHeader(kHeader);
    EXPECT_EQ(8, get_firmware_package_version(text, sizeof text));
    EXPECT_STREQ("01.02.1a", text);
    firmwareHeader("#define NORMAL_MINOR_VERSION\n#define NORMAL_BUILD_NUMBER (0xff)\n");
    EXPECT_EQ(8, get_firmware_package_version(text, sizeof text));
    EXPECT_STREQ("00.00.ff", text);

    SysDaemons d(
        R"({"commands": {"/usr/bin/CardCmd version -d zqm": {"status": 512, "output": ["NORMAL : 01"]}}})");
    EXPECT_EQ(-202, get_firmware_version("zqm", text, sizeof text));
}

TEST_F(Update, Step3WithoutFirmwareFolder) {
    SysDaemons d;
    EXPECT_EQ(ENOENT, j4sys_update_step3());
    EXPECT_TRUE(log.contains("chdir /usr/share/orvanta/firmware: "));
    EXPECT_TRUE(d.commands().empty());
}

TEST_F(Update, FontCacheRefresh) {
    struct {
        int status;
        int result;
    } cases[] = {{0, 0}, {256, 1}, {9, 9}};
    for (const auto& c : cases) {
        SysDaemons d(R"({"commands": {"fc-cache": {"status": )" + std::to_string(c.status) + "}}}");
        EXPECT_EQ(c.result, j4sys_font_cache_update());
        EXPECT_EQ(std::vector<std::string>{"fc-cache"}, d.commands());
    }
    setenv("J4SYS_SURROGATE_PORT", SysDaemons::closedPort().c_str(), 1);
    EXPECT_GT(0, j4sys_font_cache_update()) << "no command service and no fallback";
    unsetenv("J4SYS_SURROGATE_PORT");
}

TEST(ExitCodeTexts, ZipAndUnzipTables) {
    EXPECT_STREQ("normal; no errors or warnings detected.", j4sys_unzip_strerror(0));
    EXPECT_STREQ("the disk is (or was) full during extraction.", j4sys_unzip_strerror(50));
    EXPECT_STREQ("the end of the ZIP archive was encountered prematurely.", j4sys_unzip_strerror(51));
    EXPECT_STREQ("no matching files were found.", j4sys_unzip_strerror(11));
    EXPECT_NE(std::string::npos, std::string(j4sys_unzip_strerror(82)).find("bad decryption password"));
    for (int code : {12, 49, 52, 79, 83, -1, INT_MAX})
        EXPECT_STREQ("unkonwn error", j4sys_unzip_strerror(code)) << code;
    EXPECT_STREQ("unknown error", j4sys_zip_strerror(1));
    EXPECT_STREQ("unkown error", j4sys_zip_strerror(17));
    EXPECT_STREQ("zip could not open a specified file to read", j4sys_zip_strerror(18));
    EXPECT_STREQ("unkonwn error", j4sys_zip_strerror(19));
    EXPECT_EQ(0, j4sys_update_cleanup());
}
