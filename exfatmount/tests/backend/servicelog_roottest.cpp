// The service-log export onto a real exFAT stick, as root: the stick is set up as for the back-end's
// own mount (a loop device with its /dev/disk/by-id/usb-... link, the built daemon at
// /usr/bin/exfatmount through an overlay, a private mount and network namespace made before any
// thread). The test makes, in the same
// order, the calls that the service page's controller makes to the back-end: the removable-device
// service mounts the chosen drive (unmount type 5), the system setup service exports the ticked logs
// to the mount point, the operator's answers go back as the page sends them, and each run ends as the
// page ends it: the drive is listed and released, released once more, and the export is stopped. The
// page itself is left out (its flows are covered against a frame peer); the drive and the archive are
// the real ones. fsck.exfat checks the stick at the end.
#include "ExfatStickRoot.h"
#include <fixtures/files/DeviceRoot.h>
#include <fixtures/system/SystemSetupFixture.h>

#include <cmnfw/SystemPath.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>

namespace {

namespace fs = std::filesystem;
using exfatstick::sh;
using namespace FileManagerDefine;
using namespace SystemSetupDef;
using DeviceInfo = FileManagerDefine::_tagDeviceInfo;
using filestest::narrow;
using filestest::wide;

constexpr int kUnmountType = 5; // the service page's own unmount type

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen() & 0xff);
    return s;
}

std::string sha256(const fs::path& file) {
    return sh("sha256sum " + quote(file.string()) + " | cut -c1-64");
}

// The namespace and the stick come first: a process with threads cannot leave its mount namespace.
class ServiceLogStick : public SystemSetupFixture, protected exfatstick::StickRoot {
protected:
    void SetUp() override {
        makeStick("servicelog");
        if (IsSkipped() || HasFatalFailure())
            return;
        SystemSetupFixture::SetUp();
        media = narrow(SystemUtility::mediaMountDirectory());
        fs::create_directories(narrow(IPathManagerEx::getInstance()->getTmpPath()));
        // Three rotated logs; the first and the last are ticked. No operation log of those days lies
        // beside them, so the archive holds the ticked logs only.
        writeLog("loglist", "syslog-20141225.bz2 2014/12/24 09:30 2014/12/25 10:15\n"
                            "syslog-20141226.bz2 2014/12/25 10:15 2014/12/26 08:00\n"
                            "syslog-20141227.bz2 2014/12/26 08:00 2014/12/27 07:45\n");
        writeLog("syslog-20141225.bz2", randomBytes(300000, 1));
        writeLog("syslog-20141226.bz2", randomBytes(70000, 2));
        writeLog("syslog-20141227.bz2", randomBytes(210000, 3));
    }
    void TearDown() override {
        if (ready)
            SystemSetupFixture::TearDown();
        releaseStick(media);
    }

    void writeLog(const std::string& name, const std::string& bytes) {
        tempRoot.writeFile(tempRoot.sys("/var/log/" + name), bytes);
    }
    fs::path logFile(const std::string& name) { return tempRoot.sys("/var/log/" + name); }

    RemoteDeviceController::Environment environment() {
        auto env = RemoteDeviceController::systemEnvironment();
        auto mountFn = env.mount;
        auto umountFn = env.umount;
        env.mount = [this, mountFn](const DeviceInfo& d, bool writable) {
            return direct([&] { return mountFn(d, writable); });
        };
        env.umount = [this, umountFn](const std::wstring& dir) {
            return direct([&] { return umountFn(dir); });
        };
        return env;
    }

    std::vector<int> errorTypes(ssfakes::Panel& p) {
        std::vector<int> out;
        for (const auto& e : p.callback->args<tagServiceLogErrorMsgParam>("serviceLogErrorCallBack"))
            out.push_back(e.iErrorType);
        return out;
    }
    std::vector<int> progress(ssfakes::Panel& p) {
        std::vector<int> out;
        for (const auto& e : p.notify->args<tagSystemLogExportProcessParam>("exportLogNotify"))
            out.push_back(e.iPercent);
        return out;
    }
    // The export ended, after the reports it had already made (from): its "finished" report and
    // progress 200, which come over two connections in either order, or a report other than
    // "finished" that waits for the operator.
    bool ended(ssfakes::Panel& p, size_t from = 0) {
        return filestest::waitUntil([&] {
            const auto types = errorTypes(p);
            for (size_t i = from; i < types.size(); ++i)
                if (types[i] != 0)
                    return true;
            const auto seen = progress(p);
            return types.size() > from && !seen.empty() && seen.back() == 200;
        });
    }
    std::vector<std::string> entries(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string media;
};

TEST_F(ServiceLogStick, TickedLogsGoToTheStickAsOneArchiveAndTheExistsQuestionKeepsOrRewritesIt) {
    RemoteDeviceController devices(environment());
    devicetest::Panel drive;
    drive.join(devices);
    make();
    ssfakes::Panel& page = addPanel();
    fs::create_directories(media);

    // The log list as the page reads it; the ticks by date text.
    manager->initializeLogList(page.id);
    manager->getLogList({page.id, 0, 100});
    std::vector<int> ticked;
    for (const auto& b : page.callback->args<tagLogParam>("getLogListCallBack"))
        for (const auto& item : b.items)
            if (item.wstrFileName.rfind(L"2014/12/24 09:30", 0) == 0 ||
                item.wstrFileName.rfind(L"2014/12/26 08:00", 0) == 0)
                ticked.push_back(item.iID);
    ASSERT_EQ(2u, ticked.size());
    page.callback->clear();

    // The drive box: the device list, and the chosen drive's by-id path as its device id.
    devices.getDeviceList(drive.id);
    auto listed = drive.seen(drive.lists).at(0);
    ASSERT_EQ(1, listed.num);
    ASSERT_EQ(wide(byId), listed.deviceList[0].devicePath);
    ASSERT_EQ(1, listed.deviceList[0].mountable);
    const std::wstring deviceId = listed.deviceList[0].devicePath;

    size_t mounts = 0, unmounts = 0;
    auto mountDrive = [&] {
        _tagDeviceMount m;
        m.clientID = drive.id;
        m.deviceUUID = deviceId;
        m.writable = true;
        m.unmountType = kUnmountType;
        devices.mountUFD(m);
        auto reply = drive.seen(drive.mounts).at(mounts++);
        EXPECT_EQ(0, reply.result);
        EXPECT_EQ("fuse.exfatmount", sh("findmnt -n -o FSTYPE " + quote(media)));
        return reply.mountPath;
    };
    auto unmountDrive = [&](const std::wstring& path) {
        _tagDeviceUnmount u;
        u.clientID = drive.id;
        u.unmountType = kUnmountType;
        u.path = path;
        devices.unmount(u);
        auto reply = drive.seen(drive.unmounts).at(unmounts++);
        EXPECT_EQ(kUnmountType, reply.unmountType);
        return reply.result;
    };
    auto released = [&] {
        EXPECT_TRUE(filestest::waitUntil([&] { return sh("findmnt -n " + quote(media)).empty(); }));
        EXPECT_TRUE(filestest::waitUntil([&] { return sh("fuser " + loop + " 2>/dev/null").empty(); }));
    };
    // Export pressed with no folder opened: the controller mounts the drive and sends the mount
    // point, as the system path, with the drive's id.
    auto startExport = [&] {
        const std::wstring mountPath = mountDrive();
        tagLogFileIDList r;
        r.iClientID = page.id;
        r.iCount = static_cast<int>(ticked.size());
        r.iByteLength = 4 * r.iCount;
        r.ids = ticked;
        r.wstrExportPath = wide(sysPath(narrow(mountPath)));
        EXPECT_EQ(media, narrow(r.wstrExportPath));
        r.wstrDeviceUUID = deviceId;
        manager->exportLogFiles(r);
        return mountPath;
    };
    // The end of a finished export: the page lists the drive again (mount, list, release), releases it
    // once more and stops the export. The stick's root is read at that listing.
    std::vector<std::string> listing;
    fs::path copied;
    auto finish = [&](const std::wstring& mountPath, const std::string& copyTo) {
        const std::wstring listPath = mountDrive();
        listing = entries(media);
        const std::regex name("[0-9]{12}_[0-9]{12}\\.zip");
        for (const auto& e : listing)
            if (std::regex_match(e, name)) {
                copied = work / copyTo;
                fs::copy_file(fs::path(media) / e, copied, fs::copy_options::overwrite_existing);
            }
        EXPECT_EQ(0, unmountDrive(listPath));
        EXPECT_EQ(0, unmountDrive(mountPath));
        manager->exportLogStop(page.id);
        EXPECT_EQ(nullptr, manager->exportThread());
        released();
    };

    const std::string zipName = "201412240930_201412270745.zip";
    // ---- first export: one archive of the two ticked logs ----
    std::wstring mountPath = startExport();
    ASSERT_TRUE(ended(page));
    ASSERT_EQ(std::vector<int>{0}, errorTypes(page));
    ASSERT_EQ(200, progress(page).back());
    const std::string packed = sha256(narrow(manager->exportThread()->archivePath()));
    finish(mountPath, "first.zip");
    ASSERT_EQ(std::vector<std::string>{zipName}, listing);
    const std::string firstSha = sha256(copied);
    EXPECT_EQ(packed, firstSha);
    int st = -1;
    std::string out = sh("unzip -t " + quote(copied.string()) + " 2>&1", &st);
    EXPECT_EQ(0, st) << out;
    EXPECT_EQ("syslog-20141225.bz2\nsyslog-20141227.bz2",
              sh("unzip -Z1 " + quote(copied.string()) + " | sort"));
    fs::create_directories(work / "first");
    sh("unzip -q -o " + quote(copied.string()) + " -d " + quote((work / "first").string()));
    for (const char* log : {"syslog-20141225.bz2", "syslog-20141227.bz2"}) {
        sh("cmp -s " + quote(logFile(log).string()) + " " + quote((work / "first" / log).string()), &st);
        EXPECT_EQ(0, st) << log;
    }

    // ---- again, ID_1022 answered Cancel, then ID_1011 (cancel the export?) answered Yes ----
    page.callback->clear();
    page.notify->clear();
    mountPath = startExport();
    ASSERT_TRUE(filestest::waitUntil([&] { return !errorTypes(page).empty(); }));
    EXPECT_EQ(std::vector<int>{6}, errorTypes(page));
    EXPECT_EQ(L"201412240930_201412270745",
              page.callback->args<tagServiceLogErrorMsgParam>("serviceLogErrorCallBack").at(0).wstrFileName);
    // Cancel on ID_1022 only posts ID_1011; its Yes ends for a cancel: release, release once more
    // after ID_0011, stop. Nothing is mounted any more at the second release: its reply (busy) is
    // not read by the page.
    EXPECT_EQ(0, unmountDrive(mountPath));
    unmountDrive(mountPath);
    manager->exportLogStop(page.id);
    EXPECT_EQ(nullptr, manager->exportThread());
    released();
    for (int v : progress(page))
        EXPECT_NE(200, v);
    // Closing ID_0011 lists the drive again (mount, list, release).
    {
        const std::wstring listPath = mountDrive();
        EXPECT_EQ(std::vector<std::string>{zipName}, entries(media));
        EXPECT_EQ(firstSha, sha256(fs::path(media) / zipName));
        EXPECT_EQ(0, unmountDrive(listPath));
        released();
    }

    // ---- again, ID_1022 answered Yes: the archive is written anew over the old one ----
    page.callback->clear();
    page.notify->clear();
    mountPath = startExport();
    ASSERT_TRUE(filestest::waitUntil([&] { return !errorTypes(page).empty(); }));
    EXPECT_EQ(std::vector<int>{6}, errorTypes(page));
    manager->exportLogExistErrorOverWriteOne(page.id);
    ASSERT_TRUE(ended(page, 1));
    ASSERT_EQ((std::vector<int>{6, 0}), errorTypes(page));
    ASSERT_EQ(200, progress(page).back());
    const auto seen = progress(page);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(100, seen[seen.size() - 2]);
    const std::string repacked = sha256(narrow(manager->exportThread()->archivePath()));
    finish(mountPath, "second.zip");
    ASSERT_EQ(std::vector<std::string>{zipName}, listing);
    EXPECT_EQ(repacked, sha256(copied));
    out = sh("unzip -t " + quote(copied.string()) + " 2>&1", &st);
    EXPECT_EQ(0, st) << out;
    EXPECT_EQ("syslog-20141225.bz2\nsyslog-20141227.bz2",
              sh("unzip -Z1 " + quote(copied.string()) + " | sort"));
    fs::create_directories(work / "second");
    sh("unzip -q -o " + quote(copied.string()) + " -d " + quote((work / "second").string()));
    for (const char* log : {"syslog-20141225.bz2", "syslog-20141227.bz2"}) {
        sh("cmp -s " + quote(logFile(log).string()) + " " + quote((work / "second" / log).string()), &st);
        EXPECT_EQ(0, st) << log;
    }

    out = sh("fsck.exfat -n " + loop + " 2>&1", &st);
    EXPECT_EQ(0, st) << out;
}

} // namespace
