// The removable-device service: device and format lists (over fixture by-id trees and libblkid), mount
// results and the current mount path, which unmount paths are accepted, free space, and the format
// job's notices, busy and cancel replies and the release of its finished thread.
#include <fixtures/files/DeviceRoot.h>

#include <cmath>
#include <deque>
#include <set>

namespace {

using namespace devicetest;

// What a service under test was asked to do, through an environment of the test's own.
struct Calls {
    // Guards the members below as well as formatted and made in Formats, because the format thread
    // writes there too. It is taken only inside the scripted functions; the assertions read
    // without it once the calls or the job's notices have arrived.
    std::mutex lock;
    // Readings of the list, not requests: a request that finds a device reads once.
    int lists = 0;
    std::vector<std::pair<std::wstring, bool>> mounts; // directory and writable
    std::vector<std::wstring> umounts;
    // Only diskSize records here, so a test that checks this list sees whether a device was
    // measured, not whether its remainder was asked for.
    std::vector<std::wstring> measured;
};

// The entry is handed on as a raw pointer and mountPath keeps its default. Nothing in the fixture
// keeps track of it, so whoever drops an entry before it reaches the service's list has to delete
// it.
DeviceInfo* entry(const std::wstring& path, const std::wstring& name, const std::wstring& type,
                  int mountable) {
    auto* d = new DeviceInfo;
    d->devicePath = path;
    d->deviceName = name;
    d->fsType = type;
    d->mountable = mountable;
    return d;
}

// Bytes of one packed list item: four texts (UTF-8 with their NUL as raw) and a 5-byte int32.
size_t packedSize(const DeviceInfo& d) {
    size_t n = 5;
    for (const std::wstring* s : {&d.devicePath, &d.deviceName, &d.mountPath, &d.fsType}) {
        size_t len = narrow(*s).size() + 1;
        // The header grows with the length, NUL included. An empty text takes 1 + 1 = 2 bytes; a
        // path of 23 characters takes 24 + 1 = 25; one of 35 characters takes 36 + 3 = 39, because
        // 36 no longer fits the one-byte header.
        n += len + (len < 32 ? 1 : len < 65536 ? 3 : 5);
    }
    return n;
}

class Devices : public DeviceRoot {
protected:
    // An environment that lists the given entries, mounts with the given result and measures with the
    // given sizes.
    RemoteDeviceController::Environment scripted(std::function<std::vector<DeviceInfo*>()> devices,
                                                 int mountResult = 0, bool umountResult = true,
                                                 long total = 0, long free = 0) {
        // Starting from the system's environment keeps every function that is not replaced below.
        // The lambdas hold this, so a service must be destroyed before the fixture, which holds
        // for services that are locals of a test body.
        RemoteDeviceController::Environment env = RemoteDeviceController::systemEnvironment();
        env.list = [this, devices](std::vector<DeviceInfo*>& list) {
            {
                std::lock_guard<std::mutex> l(calls.lock);
                // Counted before devices() runs, so a script can look at calls.lists to tell the
                // first reading (1) from later ones. The lock is already released by then.
                ++calls.lists;
            }
            for (DeviceInfo* d : devices())
                list.push_back(d);
            return true;
        };
        env.mount = [this, mountResult](const DeviceInfo& d, bool writable) {
            std::lock_guard<std::mutex> l(calls.lock);
            // Records the directory the service chose and the writable flag it passed on, not what
            // the client sent. The scripted result goes back unchanged; 0 is the one value the
            // tests treat as mounted.
            calls.mounts.emplace_back(d.mountPath, writable);
            return mountResult;
        };
        env.umount = [this, umountResult](const std::wstring& dir) {
            std::lock_guard<std::mutex> l(calls.lock);
            calls.umounts.push_back(dir);
            return umountResult;
        };
        env.diskSize = [this, total](const std::wstring& p) {
            std::lock_guard<std::mutex> l(calls.lock);
            calls.measured.push_back(p);
            return total;
        };
        env.diskRemain = [free](const std::wstring&) { return free; };
        return env;
    }
    // Builds a fresh entry at each call, since the pointers go into the service's list and must
    // not be shared between two readings. Being static, it can be passed to scripted() without an
    // object.
    static std::vector<DeviceInfo*> oneStick() {
        return {entry(L"/dev/disk/by-id/usb-Stick-0:0-part1", L"Stick-0:0-part1", L"ntfs", 1)};
    }
    static _tagDeviceMount mountOf(int client, const std::wstring& uuid, bool writable = true) {
        _tagDeviceMount m;
        m.clientID = client;
        m.deviceUUID = uuid;
        m.writable = writable;
        m.unmountType = 3;
        return m;
    }
    // The type set here has no effect on the scripted unmount, which sees only the directory; the
    // tests look for it again in the reply.
    static _tagDeviceUnmount unmountOf(int client, const std::wstring& path) {
        _tagDeviceUnmount u;
        u.clientID = client;
        u.unmountType = 2;
        u.path = path;
        return u;
    }
    std::wstring currentPath(RemoteDeviceController& s, Panel& p) {
        s.getCurrentMountPath(p.id);
        auto v = p.seen(p.currentPaths);
        return v.empty() ? L"<none>" : v.back().mountPath;
    }

    Calls calls;
};

// ---- lists ----

TEST_F(Devices, WithoutDevicesTheListIsReadFiveTimesAndRepliedEmpty) {
    auto env = RemoteDeviceController::systemEnvironment();
    int reads = 0;
    // A copy taken before env.list is replaced: calling env.list from inside the new function
    // would call itself without end.
    auto real = env.list;
    env.list = [&](std::vector<DeviceInfo*>& l) {
        ++reads;
        return real(l);
    };
    RemoteDeviceController service(env);
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    auto replies = panel.seen(panel.lists);
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(panel.id, replies[0].clientID);
    EXPECT_EQ(0, replies[0].num);
    EXPECT_EQ(0, replies[0].size);
    EXPECT_TRUE(replies[0].deviceList.empty());
    // One request without a result costs five readings but sends a single reply, so the client
    // never sees the attempts in between.
    EXPECT_EQ(5, reads);
}

TEST_F(Devices, AStickWithOnePartitionIsListedAsDiskAndPartition) {
    stickWithOnePartition("Vendor_Stick_77-0:0");
    RemoteDeviceController service;
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.getFormatDeviceList(panel.id);
    auto lists = panel.seen(panel.lists);
    auto formats = panel.seen(panel.formatLists);
    ASSERT_EQ(1u, lists.size());
    ASSERT_EQ(1u, formats.size());

    const _tagDevicesParam& l = lists[0];
    ASSERT_EQ(2, l.num);
    ASSERT_EQ(2u, l.deviceList.size());
    EXPECT_EQ(byId("usb-Vendor_Stick_77-0:0"), narrow(l.deviceList[0].devicePath));
    // The name is the last part of the path without its "usb-" prefix.
    EXPECT_EQ(L"Vendor_Stick_77-0:0", l.deviceList[0].deviceName);
    EXPECT_EQ(L"dospart", l.deviceList[0].fsType);
    EXPECT_EQ(0, l.deviceList[0].mountable);
    EXPECT_EQ(byId("usb-Vendor_Stick_77-0:0-part1"), narrow(l.deviceList[1].devicePath));
    EXPECT_EQ(L"vfat", l.deviceList[1].fsType);
    EXPECT_EQ(1, l.deviceList[1].mountable);
    EXPECT_TRUE(l.deviceList[1].mountPath.empty());
    // The size field is the plain sum of the packed items; the list adds no header of its own to
    // it.
    EXPECT_EQ(packedSize(l.deviceList[0]) + packedSize(l.deviceList[1]), size_t(l.size));

    // The format list holds the same entries, each as a FAT target.
    ASSERT_EQ(2, formats[0].num);
    // The whole disk was "dospart" in the device list. Only the type changes for the format list;
    // mountable stays 0.
    EXPECT_EQ(L"vfat", formats[0].deviceList[0].fsType);
    EXPECT_EQ(0, formats[0].deviceList[0].mountable);
    EXPECT_EQ(L"vfat", formats[0].deviceList[1].fsType);
}

TEST_F(Devices, EntriesComeInKeyOrderTheFirstOfAPathWinsAndAtMostSixteenAreKept) {
    RemoteDeviceController service(scripted([] {
        std::vector<DeviceInfo*> v;
        // Counting down makes the order of reading the reverse of the key order. That separates
        // two rules: a limit applied after sorting would keep D00 to D15, while a limit applied
        // during reading keeps D19 to D04.
        for (int i = 19; i >= 0; --i) {
            wchar_t path[64];
            // Two digits with a leading zero make text order equal to number order, which the
            // comparison of neighbours further down needs.
            std::swprintf(path, 64, L"/dev/disk/by-id/usb-D%02d", i);
            v.push_back(entry(path, L"first", L"vfat", 1));
        }
        // Same path as the very first entry but another name and type. If a later entry replaced
        // the earlier one under its key, the last name in the reply would be "second".
        v.push_back(entry(L"/dev/disk/by-id/usb-D19", L"second", L"ntfs", 1));
        return v;
    }));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    auto l = panel.seen(panel.lists).at(0);
    ASSERT_EQ(16, l.num);
    // The 16 first entries read (19 down to 4), sent in ascending order; the later twin is dropped.
    EXPECT_EQ(L"/dev/disk/by-id/usb-D04", l.deviceList.front().devicePath);
    EXPECT_EQ(L"/dev/disk/by-id/usb-D19", l.deviceList.back().devicePath);
    EXPECT_EQ(L"first", l.deviceList.back().deviceName);
    for (size_t i = 1; i < l.deviceList.size(); ++i)
        EXPECT_LT(l.deviceList[i - 1].devicePath, l.deviceList[i].devicePath);
    // A reading that yields entries ends the attempts, so one request means one reading here.
    EXPECT_EQ(1, calls.lists);
}

// ---- mount ----

struct MountCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // What the scripted mount returns: 0, a negated errno value such as -16 for EBUSY, or a
    // positive exit status of a mount tool.
    int system;
    // The code the client receives. Several causes share one: -30 and -13 both give 3, while -19
    // and the exit status 32 both give 16.
    int result;
};

class MountResults : public Devices, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountResults, ReplyKeepsMediaButOnlyASuccessIsTheCurrentMount) {
    const MountCase c = GetParam();
    // Size 1000 with 250 left, so a mounted device should report a used share of (1000 - 250) /
    // 1000 = 0.75.
    RemoteDeviceController service(scripted(&Devices::oneStick, c.system, true, 1000, 250));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    const std::wstring uuid = L"/dev/disk/by-id/usb-Stick-0:0-part1";
    // Asks for read-only because mountOf defaults to writable; a service that ignored the flag
    // would otherwise go unnoticed.
    service.mountUFD(mountOf(panel.id, uuid, false));
    auto m = panel.seen(panel.mounts);
    ASSERT_EQ(1u, m.size());
    EXPECT_EQ(c.result, m[0].result);
    // The client is told "/media" in failed cases too, so the path in this reply does not show
    // that a mount exists. Only the result does, and the current path asked for below.
    EXPECT_EQ(L"/media", m[0].mountPath);
    EXPECT_EQ(uuid, m[0].deviceUUID);
    ASSERT_EQ(1u, calls.mounts.size());
    EXPECT_EQ(mediaDir(), calls.mounts[0].first); // "/media" on this system
    EXPECT_FALSE(calls.mounts[0].second);         // read-only as asked
    EXPECT_EQ(c.result == 0 ? L"/media" : L"", currentPath(service, panel));

    // The device's space is measured at the mount point only once it is mounted there.
    _tagDeviceDiskInParam in;
    in.clientID = panel.id;
    in.deviceUUID = uuid;
    service.getDeviceRemainDisk(in);
    auto space = panel.seen(panel.deviceSpace).at(0);
    if (c.result == 0) {
        EXPECT_EQ(250.0, space.remainDiskSize);
        EXPECT_FLOAT_EQ(0.75f, space.usedDiskPercent);
        EXPECT_EQ(std::vector<std::wstring>{mediaDir()}, calls.measured);
    } else {
        // A listed device that failed to mount still gets an answer, with zero space, and the disk
        // is not measured for it.
        EXPECT_EQ(0.0, space.remainDiskSize);
        EXPECT_TRUE(calls.measured.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MountResults,
                         ::testing::Values(MountCase{"Mounted", 0, 0}, MountCase{"Busy", -16, 15},
                                           MountCase{"ReadOnlyFileSystem", -30, 3},
                                           MountCase{"NotPermitted", -13, 3}, MountCase{"NoType", -19, 16},
                                           MountCase{"ToolExitStatus", 32, 16}),
                         [](const ::testing::TestParamInfo<MountCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Devices, AMountOfAnUnlistedDeviceIs16WithoutMountPath) {
    RemoteDeviceController service(scripted(&Devices::oneStick));
    Panel panel;
    panel.join(service);
    // The environment would list this device, but the service looks it up among the entries it has
    // already read, and there are none before the first getDeviceList.
    service.mountUFD(mountOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1")); // not listed yet
    service.getDeviceList(panel.id);
    service.mountUFD(mountOf(panel.id, L"/dev/disk/by-id/usb-Other"));
    auto m = panel.seen(panel.mounts);
    ASSERT_EQ(2u, m.size());
    for (const auto& r : m) {
        // The same code as a failed mount without a usable type; the empty mount path is what sets
        // the unlisted device apart.
        EXPECT_EQ(16, r.result);
        EXPECT_TRUE(r.mountPath.empty());
    }
    EXPECT_TRUE(calls.mounts.empty());
    EXPECT_EQ(L"", currentPath(service, panel));
}

// ---- unmount ----

struct UnmountCase {
    const char* name;
    const char* path; // "MEDIA" stands for the mount point as this system resolves it
    bool system;      // the system's unmount result
    bool asked;       // whether the system is asked at all
    // 15 stands both for a refused path and for a failed system call, which is why asked is
    // checked separately.
    int result;
};

class UnmountPaths : public Devices, public ::testing::WithParamInterface<UnmountCase> {};

TEST_P(UnmountPaths, OnlyTheOwnMountPointIsUnmountedAndTheCurrentPathGoes) {
    const UnmountCase c = GetParam();
    RemoteDeviceController service(scripted(&Devices::oneStick, 0, c.system));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.mountUFD(mountOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    ASSERT_EQ(L"/media", currentPath(service, panel));
    // The parameters are built before any fixture exists, so the resolved mount point can't be
    // written into them. The marker is replaced here, once mediaDir() is available.
    const std::wstring path = std::string(c.path) == "MEDIA" ? mediaDir() : wide(c.path);
    service.unmount(unmountOf(panel.id, path));
    auto u = panel.seen(panel.unmounts);
    ASSERT_EQ(1u, u.size());
    EXPECT_EQ(c.result, u[0].result);
    EXPECT_EQ(2, u[0].unmountType);
    // The path comes back exactly as it was sent: "/media/" keeps its slash in the reply although
    // the system is asked to unmount mediaDir().
    EXPECT_EQ(path, u[0].path);
    if (c.asked)
        EXPECT_EQ(std::vector<std::wstring>{mediaDir()}, calls.umounts);
    else
        EXPECT_TRUE(calls.umounts.empty());
    // The current path is empty after each of the cases, including the refused ones and the one
    // where the system fails. A client that needs to know whether the unmount happened must read
    // the result.
    EXPECT_EQ(L"", currentPath(service, panel));
}

// The match is on the mount point itself, not on a prefix: "/media/usb" lies below it and
// "/media/../etc" begins with it, yet both are refused before the system is asked. One trailing
// slash is tolerated.
INSTANTIATE_TEST_SUITE_P(Files, UnmountPaths,
                         ::testing::Values(UnmountCase{"Media", "/media", true, true, 0},
                                           UnmountCase{"MediaWithSlash", "/media/", true, true, 0},
                                           UnmountCase{"ResolvedMountPoint", "MEDIA", true, true, 0},
                                           UnmountCase{"SystemFails", "/media", false, true, 15},
                                           UnmountCase{"Root", "/", true, false, 15},
                                           UnmountCase{"Empty", "", true, false, 15},
                                           UnmountCase{"Mnt", "/mnt", true, false, 15},
                                           UnmountCase{"InsideMedia", "/media/usb", true, false, 15},
                                           UnmountCase{"OutOfMedia", "/media/../etc", true, false, 15},
                                           UnmountCase{"Relative", "media", true, false, 15}),
                         [](const ::testing::TestParamInfo<UnmountCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- space ----

TEST_F(Devices, PathSpaceKeepsTheReserveWithoutAFloorAndMeasuresMediaOnThisSystem) {
    std::vector<std::wstring> asked;
    auto env = scripted(&Devices::oneStick);
    // Replaces the scripted function, which records nothing, to see which path is really measured.
    // asked is held by reference and is declared before the service, so it outlives it.
    env.diskRemain = [&asked](const std::wstring& p) {
        asked.push_back(p);
        return 150000L;
    };
    RemoteDeviceController service(env);
    Panel panel;
    panel.join(service);
    for (const wchar_t* p : {L"/orvanta", L"/media/clips"}) {
        _tagDiskRemainSizeParam in;
        in.clientID = panel.id;
        in.path = p;
        service.getDiskRemainSize(in);
    }
    auto r = panel.seen(panel.pathSpace);
    ASSERT_EQ(2u, r.size());
    // 150000 left minus the reserve of 200000 gives -50000. The negative value is sent as it is; a
    // client of this reply must be ready for it.
    EXPECT_EQ(-50000.0, r[0].remainDiskSize);
    // Only the leading "/media" is exchanged for the resolved mount point and the rest of the path
    // is kept; a path outside it is measured unchanged.
    EXPECT_EQ((std::vector<std::wstring>{L"/orvanta", mediaDir() + L"/clips"}), asked);
}

TEST_F(Devices, AMountedDeviceOfSizeZeroIsNotUsedAtAll) {
    // Size 0 with 42 left: the used share would be a division by zero if the size were not checked
    // first.
    RemoteDeviceController service(scripted(&Devices::oneStick, 0, true, 0, 42));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.mountUFD(mountOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    for (const wchar_t* uuid : {L"/dev/disk/by-id/usb-Stick-0:0-part1", L"/dev/disk/by-id/usb-Gone"}) {
        _tagDeviceDiskInParam in;
        in.clientID = panel.id;
        in.deviceUUID = uuid;
        service.getDeviceRemainDisk(in);
    }
    auto r = panel.seen(panel.deviceSpace);
    ASSERT_EQ(2u, r.size());
    // The remainder of a device is passed on as measured. The reserve taken off in the path reply
    // does not apply here, or this would be 42 - 200000.
    EXPECT_EQ(42.0, r[0].remainDiskSize);
    EXPECT_EQ(0.0f, r[0].usedDiskPercent);
    // A device that is not listed still gets a reply, with its id echoed and no space, so the
    // client can match each answer to its question.
    EXPECT_EQ(L"/dev/disk/by-id/usb-Gone", r[1].deviceUUID);
    EXPECT_EQ(0.0, r[1].remainDiskSize);
}

// ---- registry ----

TEST_F(Devices, AnUnknownClientGetsNothingAndChangesNothing) {
    RemoteDeviceController service(scripted(&Devices::oneStick));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    // The registered panel has its list reply already, so the comparison below shows that none of
    // the stranger's requests is answered to somebody else.
    const size_t before = panel.replies();
    const int stranger = panel.id + 7;
    service.getDeviceList(stranger);
    service.getFormatDeviceList(stranger);
    service.mountUFD(mountOf(stranger, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    service.unmount(unmountOf(stranger, L"/media"));
    service.getCurrentMountPath(stranger);
    _tagDiskRemainSizeParam space;
    space.clientID = stranger;
    service.getDiskRemainSize(space);
    _tagDeviceFormat format;
    format.clientID = stranger;
    format.deviceUUID = L"/dev/disk/by-id/usb-Stick-0:0-part1";
    service.deviceFormat(format);
    EXPECT_EQ(before, panel.replies());
    EXPECT_TRUE(calls.mounts.empty());
    EXPECT_TRUE(calls.umounts.empty());
    // Still the one reading made for the registered panel: the client is checked before the
    // devices are read, so an unknown id causes no work on them.
    EXPECT_EQ(1, calls.lists);
}

// ---- listing and the jobs on the device ----

TEST_F(Devices, ListingLeavesMediaMountedWhileAJobUsesIt) {
    // Every command fails, so an unmount is tried once per listing.
    daemons.reset(); // the next double takes over the library's port
    daemons = std::make_unique<testing_support::SysDaemons>(R"({"default": {"status": 256}})");
    fs::create_directories(narrow(mediaDir()));
    // The mount table names the resolved mount point as an exfat mount through fuse, so the
    // unmount to look for in the journal is fusermount.
    writeMounts("/dev/root / ext4 rw 0 0\nexfat " + narrow(mediaDir()) + " fuse.exfatmount rw 0 0\n");
    // Built without a scripted environment, so the listing runs the real unmount code and its
    // commands end up in the double's journal.
    RemoteDeviceController service;
    Panel panel;
    panel.join(service);
    {
        // Listing leaves the mount alone for as long as this object lives. The inner block ends
        // its life before the second listing, which is then free to unmount.
        SystemUtility::MediaUse exportRuns;
        service.getDeviceList(panel.id);
        EXPECT_EQ(0u, journalled("fusermount"));
    }
    service.getDeviceList(panel.id);
    // No device: each of the five readings of the list unmounts first.
    EXPECT_EQ(size_t(RemoteDeviceController::kListAttempts), journalled("fusermount"));
    // Always the mount point under the system root, never the host's "/media".
    EXPECT_EQ(size_t(RemoteDeviceController::kListAttempts), journalled("'" + narrow(mediaDir()) + "'"));
    // The use of the medium holds back only the unmount: the listing made meanwhile was answered
    // as well.
    EXPECT_EQ(2u, panel.seen(panel.lists).size());
}

// ---- format ----

class Formats : public Devices {
protected:
    // Format threads whose formatter waits for the test's go.
    RemoteDeviceController::Environment gated(std::function<std::vector<DeviceInfo*>()> devices) {
        auto env = scripted(std::move(devices));
        env.makeFormatThread = [this] {
            auto t = std::make_shared<FileFormatThread>([this](const DeviceInfo& d, int&) {
                {
                    std::lock_guard<std::mutex> l(calls.lock);
                    // Copies the entry before waiting, so a test can see what the job was given
                    // even if the service changes its own entry afterwards.
                    formatted.push_back(d);
                }
                // Keeps the job running until the test sets go. Tests that don't need a running
                // job set it before the request, and the formatter then returns at once.
                waitUntil([this] { return go.load(); });
                return 0;
            });
            std::lock_guard<std::mutex> l(calls.lock);
            // The service gets the only lasting shared pointer; made holds a weak one.
            made.push_back(t);
            return t;
        };
        return env;
    }
    static _tagDeviceFormat formatOf(int client, const std::wstring& uuid) {
        _tagDeviceFormat f;
        f.clientID = client;
        f.deviceUUID = uuid;
        f.formatType = 1;
        return f;
    }
    // The progress is a float, so the end is recognised within a small tolerance instead of by
    // equality.
    static bool final(const _tagDeviceFormatNotify& n) { return std::fabs(1.0f - n.progress) < 0.000001f; }
    // The whole disk comes first. The test that hides it from the first reading removes index 0
    // and depends on this order.
    static std::vector<DeviceInfo*> stickWithPartition() {
        return {entry(L"/dev/disk/by-id/usb-Stick-0:0", L"Stick-0:0", L"dospart", 0),
                entry(L"/dev/disk/by-id/usb-Stick-0:0-part1", L"Stick-0:0-part1", L"vfat", 1)};
    }

    // Atomic because the test's thread sets it while the format thread polls it.
    std::atomic<bool> go{false};
    std::vector<DeviceInfo> formatted;
    // Weak, so that the fixture does not prolong a thread's life: expired() then tells that the
    // service has released it.
    std::vector<std::weak_ptr<FileFormatThread>> made;
};

TEST_F(Formats, ASecondRequestIsBusyCancelTellsTheOwnerAndTheJobGoesOn) {
    RemoteDeviceController service(gated(&Devices::oneStick));
    Panel a, b;
    a.join(service);
    b.join(service);
    service.getDeviceList(a.id);
    const std::wstring uuid = L"/dev/disk/by-id/usb-Stick-0:0-part1";
    service.deviceFormat(formatOf(a.id, uuid));
    // Waits for the start notice before cancelling, so the job is surely running. Looking at b,
    // which did not ask for the format, also shows that notices go to every joined panel.
    ASSERT_TRUE(waitUntil([&] { return b.seen(b.formats).size() == 1; }));
    service.cancelOption(a.id);
    service.cancelOption(b.id);
    service.deviceFormat(formatOf(b.id, uuid));
    // Only the client that started the job gets 10. For the other one the answer is 0, the same as
    // when nothing is running.
    EXPECT_EQ(10, a.seen(a.cancels).at(0).msgType);
    EXPECT_EQ(0, b.seen(b.cancels).at(0).msgType);
    go = true;
    for (Panel* p : {&a, &b}) {
        ASSERT_TRUE(waitUntil([&] { return p->seen(p->formats).size() == 3; }));
        auto n = p->seen(p->formats);
        // Start, busy, end. The busy notice 11 caused by b's request reaches both panels, and the
        // last notice is an ordinary end with progress 1, so neither the cancel nor the second
        // request stopped the job.
        EXPECT_EQ((std::vector<int>{0, 11, 0}), (std::vector<int>{n[0].msgType, n[1].msgType, n[2].msgType}));
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 1.0f}),
                  (std::vector<float>{n[0].progress, n[1].progress, n[2].progress}));
        for (const auto& x : n) {
            EXPECT_TRUE(x.wstrName.empty());
            EXPECT_EQ(0.0, x.remainDiskSize);
            EXPECT_EQ(0.0f, x.usedDiskPercent);
        }
    }
    EXPECT_EQ(1u, formatted.size());
    // After the job the caller's cancel finds nothing running.
    service.cancelOption(a.id);
    EXPECT_EQ(0, a.seen(a.cancels).at(1).msgType);
}

TEST_F(Formats, TheFinishedThreadIsJoinedOnTheWorkerAndTheNextRequestMakesANewOne) {
    go = true;
    std::mutex qLock;
    std::deque<std::function<void()>> queue;
    RemoteDeviceController service(gated(&Devices::oneStick));
    // Only stores the tasks, so the test decides when the worker runs. The queue and its lock are
    // declared before the service because the lambda refers to them until the service is gone.
    service.setWorker([&](std::function<void()> task) {
        std::lock_guard<std::mutex> l(qLock);
        queue.push_back(std::move(task));
    });
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.deviceFormat(formatOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> l(qLock);
        return !queue.empty();
    }));
    // The end notice is out before the thread's release reaches the worker, so a filled queue
    // implies that the client already knows the result.
    EXPECT_TRUE(final(panel.seen(panel.formats).back()));
    // Given up but held until the worker's task joins it.
    EXPECT_FALSE(made.at(0).expired());
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> l(qLock);
        task = std::move(queue.front());
        queue.pop_front();
    }
    // Run after qLock is released, so that a task which posts another one could take the lock
    // itself.
    task();
    // task still exists at this point, so the thread is freed by running it and not by destroying
    // the function object.
    EXPECT_TRUE(made.at(0).expired());

    service.deviceFormat(formatOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    // Two notices for each run, start and end, make four. A busy answer would have shown up as a
    // single third one.
    ASSERT_TRUE(waitUntil([&] { return panel.seen(panel.formats).size() == 4; }));
    EXPECT_EQ(2u, made.size());
    auto n = panel.seen(panel.formats);
    EXPECT_EQ(0, n[3].msgType);
}

TEST_F(Formats, WithoutAWorkerTheFinishedThreadIsJoinedByTheNextRequest) {
    go = true;
    RemoteDeviceController service(gated(&Devices::oneStick));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.deviceFormat(formatOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    ASSERT_TRUE(waitUntil([&] { return panel.seen(panel.formats).size() == 2; }));
    service.deviceFormat(formatOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    // Checked without waiting: the old thread is joined and released inside the second
    // deviceFormat call, before it returns.
    EXPECT_TRUE(made.at(0).expired());
    ASSERT_TRUE(waitUntil([&] { return panel.seen(panel.formats).size() == 4; }));
}

TEST_F(Formats, AnUnlistedDeviceEndsWithDeviceGoneToTheCallerOnly) {
    RemoteDeviceController service(gated(&Devices::oneStick));
    Panel a, b;
    a.join(service);
    b.join(service);
    service.getDeviceList(a.id);
    service.deviceFormat(formatOf(a.id, L"/dev/disk/by-id/usb-Unknown"));
    // No wait is needed, since the refusal is sent from within the call and no thread is started
    // for it.
    auto n = a.seen(a.formats);
    ASSERT_EQ(1u, n.size());
    EXPECT_EQ(13, n[0].msgType);
    // Progress 1 closes the request for the caller, although nothing was formatted.
    EXPECT_EQ(1.0f, n[0].progress);
    EXPECT_TRUE(n[0].wstrName.empty());
    EXPECT_TRUE(b.seen(b.formats).empty());
    EXPECT_TRUE(made.empty());
}

TEST_F(Formats, FormattingTheMountedDeviceEndsTheCurrentMount) {
    go = true;
    RemoteDeviceController service(gated(&Devices::oneStick));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    const std::wstring uuid = L"/dev/disk/by-id/usb-Stick-0:0-part1";
    service.mountUFD(mountOf(panel.id, uuid));
    ASSERT_EQ(L"/media", currentPath(service, panel));
    service.deviceFormat(formatOf(panel.id, uuid));
    // The mount is forgotten as soon as the request is accepted, not when the job ends, so this
    // holds without waiting for a notice.
    EXPECT_EQ(L"", currentPath(service, panel));
    ASSERT_TRUE(waitUntil([&] { return panel.seen(panel.formats).size() == 2; }));
    ASSERT_EQ(1u, formatted.size());
    EXPECT_EQ(L"/media", formatted[0].mountPath); // the job knows where the device was mounted
    // The entry itself is no longer mounted: its space is not measured.
    _tagDeviceDiskInParam in;
    in.clientID = panel.id;
    in.deviceUUID = uuid;
    service.getDeviceRemainDisk(in);
    EXPECT_EQ(0.0, panel.seen(panel.deviceSpace).at(0).remainDiskSize);
}

TEST_F(Formats, AWholeDiskFromTheFormatListTakesTheMountOfItsPartition) {
    go = true;
    // The device list is read first and holds the partition only; the format list then has both.
    RemoteDeviceController service(gated([this] {
        auto all = stickWithPartition();
        // calls.lists is 1 only during the device list's reading. The hidden entry is deleted here
        // because it never reaches the service's list.
        if (calls.lists == 1) {
            delete all[0];
            all.erase(all.begin());
        }
        return all;
    }));
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.getFormatDeviceList(panel.id);
    ASSERT_EQ(1, panel.seen(panel.lists).at(0).num);
    service.mountUFD(mountOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0-part1"));
    ASSERT_EQ(L"/media", currentPath(service, panel));
    // The whole disk is known from the format list alone, so the service must look there too and
    // find the mounted partition "-part1" as belonging to this disk.
    service.deviceFormat(formatOf(panel.id, L"/dev/disk/by-id/usb-Stick-0:0"));
    EXPECT_EQ(L"", currentPath(service, panel));
    ASSERT_TRUE(waitUntil([&] { return panel.seen(panel.formats).size() == 2; }));
    ASSERT_EQ(1u, formatted.size());
    EXPECT_EQ(L"/dev/disk/by-id/usb-Stick-0:0", formatted[0].devicePath);
}

} // namespace
