#include "SvcRoot.h"

#include <j4sys_capture/LogCapture.h>

#include <algorithm>

namespace fs = std::filesystem;
using FileManagerDefine::_tagDeviceInfo;

namespace {

class SvcUsb : public SvcRoot {
protected:
    _tagDeviceInfo device(const wchar_t* type) {
        _tagDeviceInfo d;
        d.devicePath = L"/dev/disk/by-id/usb-Stick_1-0:0-part1";
        d.deviceName = L"Stick_1-0:0-part1";
        d.mountPath = (tempRoot.root() / "media").wstring();
        d.fsType = type;
        d.mountable = 1;
        return d;
    }
    static size_t mountCommands(const testing_support::SysDaemons& d) {
        const auto c = d.commands();
        return size_t(std::count_if(c.begin(), c.end(), [](const std::string& s) {
            return s.find("/bin/mount") != std::string::npos;
        }));
    }
};

} // namespace

TEST_F(SvcUsb, FailedMountDoesNotHoldTheMountPoint) {
    startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    EXPECT_EQ(su->mountUFD(device(L""), true), -19);
    EXPECT_EQ(su->getMountCountForTest(), 0);
    // The next request really tries again instead of reporting the earlier failure as a mount.
    EXPECT_EQ(su->mountUFD(device(L""), true), -19);
    EXPECT_EQ(su->getMountCountForTest(), 0);
}

TEST_F(SvcUsb, SecondMountAndFirstUnmountOnlyCount) {
    auto& d = startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    LogCapture log;
    ASSERT_EQ(su->mountUFD(device(L"ntfs"), true), 0);
    EXPECT_TRUE(fs::is_directory(tempRoot.root() / "media"));
    EXPECT_EQ(mountCommands(d), 1u);
    EXPECT_EQ(su->mountUFD(device(L"ntfs"), true), 0);
    EXPECT_EQ(mountCommands(d), 1u); // no second mount
    EXPECT_EQ(su->getMountCountForTest(), 2);

    EXPECT_TRUE(su->umountUFD(device(L"ntfs").mountPath));
    EXPECT_EQ(su->getMountCountForTest(), 1);
    EXPECT_FALSE(log.contains("is not mounted")); // nothing was unmounted yet

    // The double mounted nothing, so the real unmount finds nothing and says so.
    EXPECT_FALSE(su->umountUFD(device(L"ntfs").mountPath));
    EXPECT_TRUE(log.contains("is not mounted"));
    EXPECT_EQ(su->getMountCountForTest(), 0);
}

TEST_F(SvcUsb, ListingResetsTheCounter) {
    auto& d = startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    ASSERT_EQ(su->mountUFD(device(L"ntfs"), false), 0);
    std::vector<_tagDeviceInfo*> list;
    EXPECT_TRUE(su->getUFDList(list));
    EXPECT_EQ(su->getMountCountForTest(), 0);
    for (auto* p : list)
        delete p;
    list.clear();
    EXPECT_TRUE(su->getUFDFormatList(list));
    for (auto* p : list)
        delete p;
    // After the listing the next mount request mounts again.
    ASSERT_EQ(su->mountUFD(device(L"ntfs"), false), 0);
    EXPECT_EQ(mountCommands(d), 2u);
}

TEST_F(SvcUsb, ListingLeavesTheMountAndItsCountWhileAJobUsesTheDevice) {
    startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    ASSERT_EQ(su->mountUFD(device(L"ntfs"), true), 0);
    std::vector<_tagDeviceInfo*> list;
    {
        SystemUtility::MediaUse job;
        EXPECT_EQ(su->mediaUsersForTest(), 1);
        EXPECT_TRUE(su->getUFDFormatList(list));
        EXPECT_EQ(su->getMountCountForTest(), 1);
    }
    EXPECT_EQ(su->mediaUsersForTest(), 0);
    EXPECT_TRUE(su->getUFDFormatList(list));
    EXPECT_EQ(su->getMountCountForTest(), 0);
    for (auto* p : list)
        delete p;
}

TEST_F(SvcUsb, AJobThatEndsAfterTheCleanUpLeavesTheCountRight) {
    // An import thread ends on its own, possibly after the service has cleaned the utility up.
    auto job = std::make_unique<SystemUtility::MediaUse>();
    SystemUtility::cleanUp();
    job.reset();
    EXPECT_EQ(SystemUtility::getInstance()->mediaUsersForTest(), 0);
}
