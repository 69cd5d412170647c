// Fixture of the removable-device tests: a temporary root whose live kernel state (/dev/disk/by-id,
// /proc/mounts) is a fixture tree, a command-service double that journals the mount tools instead of
// running them, and a panel that records every reply and notice of the device service.
#pragma once

#include <svcfiles/RemoteDeviceController.h>

#include <cmnfw/CommonFunction.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <sysdaemons/SysDaemons.h>

#include "FilesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devicetest {

namespace fs = std::filesystem;
using namespace FileManagerDefine;
using DeviceInfo = FileManagerDefine::_tagDeviceInfo;

using filestest::narrow;
using filestest::waitUntil;
using filestest::wide;

// Returns the raw status of std::system, where 0 means the command succeeded. The string goes
// through a shell, so paths in it need quotes.
inline int sh(const std::string& command) {
    return std::system(command.c_str());
}

// A panel of the device service: its callback and notify interfaces, recording what arrives.
class Panel : public IRemoteDeviceControllerCallBack, public IRemoteDeviceControllerNotify {
public:
    // Called by the service from within registerCallBack, which is how join comes to know the id.
    void getClientID(int clientID) override { id = clientID; }
    void getDeviceListCallBack(_tagDevicesParam p) override { add(lists, p); }
    void getFormatDeviceListCallBack(_tagDevicesParam p) override { add(formatLists, p); }
    void getDeviceRemainDiskCallBack(_tagDeviceDiskOutParam p) override { add(deviceSpace, p); }
    void cancelOptionCallBack(_tagCancelCallbackInfo p) override { add(cancels, p); }
    void umountDeviceCallback(_tagDeviceUnmountCallBack p) override { add(unmounts, p); }
    void mountDeviceCallback(_tagDeviceMountCallBack p) override { add(mounts, p); }
    void getCurrentMountPathCallback(_tagCurrentMountPathCallBack p) override { add(currentPaths, p); }
    void getDiskRemainSizeCallback(_tagDiskRemainSizeCallBack p) override { add(pathSpace, p); }
    void deviceFormatNotify(_tagDeviceFormatNotify p) override { add(formats, p); }

    // Registers both interfaces; the client id.
    int join(RemoteDeviceController& service) {
        // The order matters: this call sets id through getClientID, and the record below needs it.
        // The other way round the notify interface would be registered under the initial 0.
        service.registerCallBack(this);
        _tagRemoteDeviceNotify record;
        record.notify = this;
        record.clientID = id;
        service.registerNotify(record);
        return id;
    }
    // Takes one of the public vectors by reference but copies it under the lock, since format
    // notices can arrive from the format thread while the test reads.
    template <typename T> std::vector<T> seen(const std::vector<T>& v) {
        std::lock_guard<std::mutex> l(lock);
        return v;
    }
    // The sum over all recorded kinds, notices included; comparing it before and after a call
    // shows whether anything arrived. It reads the vectors directly because the mutex is not
    // recursive and seen would lock it again.
    size_t replies() {
        std::lock_guard<std::mutex> l(lock);
        return lists.size() + formatLists.size() + deviceSpace.size() + cancels.size() + unmounts.size() +
               mounts.size() + currentPaths.size() + pathSpace.size() + formats.size();
    }

    int id = 0;
    std::mutex lock;
    std::vector<_tagDevicesParam> lists, formatLists;
    std::vector<_tagDeviceDiskOutParam> deviceSpace;
    std::vector<_tagCancelCallbackInfo> cancels;
    std::vector<_tagDeviceUnmountCallBack> unmounts;
    std::vector<_tagDeviceMountCallBack> mounts;
    std::vector<_tagCurrentMountPathCallBack> currentPaths;
    std::vector<_tagDiskRemainSizeCallBack> pathSpace;
    std::vector<_tagDeviceFormatNotify> formats;

private:
    // Every reply and notice except getClientID is stored here, in order of arrival within its
    // kind.
    template <typename T> void add(std::vector<T>& v, const T& item) {
        std::lock_guard<std::mutex> l(lock);
        v.push_back(item);
    }
};

class DeviceRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        live = tempRoot.root() / "live";
        fs::create_directories(live / "dev/disk/by-id");
        fs::create_directories(live / "proc");
        // The table starts with the root file system alone, so no removable device counts as
        // mounted.
        writeMounts("/dev/root / ext4 rw 0 0\n");
        setenv("J4SYS_LIVE_ROOT", live.c_str(), 1);
        // libblkid's cache of this test, not the host's
        setenv("BLKID_FILE", (tempRoot.root() / "blkid.tab").c_str(), 1);
        // j4sys is restarted after the live root is set, so that nothing from an earlier test's
        // root is carried over.
        j4sys_exit();
        ASSERT_EQ(j4sys_init(), 0);
        SystemUtility::cleanUp();
        daemons = std::make_unique<testing_support::SysDaemons>();
    }
    void TearDown() override {
        // The command double goes first, while the environment it was made in still stands; the
        // variables are then removed so that later tests do not see this tree.
        daemons.reset();
        SystemUtility::cleanUp();
        unsetenv("J4SYS_LIVE_ROOT");
        unsetenv("BLKID_FILE");
        j4sys_exit();
    }

    void writeMounts(const std::string& text) const {
        // The text is the whole table in the usual form of device, directory, type, options and
        // two numbers, one mount per line.
        testing_support::TempRootGuard::writeFile(live / "proc/mounts", text);
    }
    // A FAT image standing for a device node, with its by-id link.
    std::string fatDevice(const std::string& dev, const std::string& link) const {
        const fs::path image = live / "dev" / dev;
        // With -C mkfs.fat creates the file itself, here 2048 blocks of 1024 bytes, or 2 MiB. It
        // refuses an existing file, so a device name can be used once per test.
        EXPECT_EQ(0, sh("mkfs.fat -C '" + image.string() + "' 2048 >/dev/null 2>&1"));
        // The link is relative: from dev/disk/by-id two steps up lead to dev, so it resolves
        // inside the fixture tree and never to a host device.
        fs::create_symlink("../../" + dev, live / "dev/disk/by-id" / link);
        return (live / "dev/disk/by-id" / link).string();
    }
    // A stick with an MBR label and one FAT partition (the partition as an image of its own).
    void stickWithOnePartition(const std::string& id) const {
        const fs::path disk = live / "dev/sdx";
        // The sfdisk line ",,c" leaves start and size at their defaults and sets type c, FAT32
        // with LBA, so one partition fills the 64 MiB disk.
        EXPECT_EQ(0,
                  sh("truncate -s 64M '" + disk.string() + "' && printf 'label: dos\\n,,c\\n' | sfdisk -q '" +
                     disk.string() + "' >/dev/null 2>&1"));
        fs::create_symlink("../../sdx", live / "dev/disk/by-id" / ("usb-" + id));
        // The name extends the disk's own link name by "-part1", which is what deviceFormat relies
        // on to find the partitions of a disk.
        fatDevice("sdx1", "usb-" + id + "-part1");
    }
    std::string byId(const std::string& link) const { return (live / "dev/disk/by-id" / link).string(); }
    std::wstring mediaDir() const { return SystemUtility::mediaMountDirectory(); }
    // Counts commands that contain the word, not occurrences. It is a substring test, so "mount"
    // counts the umount commands as well.
    size_t journalled(const std::string& word) const {
        size_t n = 0;
        for (const auto& c : daemons->commands())
            if (c.find(word) != std::string::npos)
                ++n;
        return n;
    }

    fs::path live;
    std::unique_ptr<testing_support::SysDaemons> daemons;
};

} // namespace devicetest
