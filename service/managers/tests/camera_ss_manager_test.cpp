// The camera snapshot manager over a fake of the project's snapshot list; replies read back by
// Python's msgpack as a panel reads them.
#include <svcmanagers/CameraSsManager.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using CameraCtrl::tagCameraSsData;

struct FakeSnapshots {
    std::vector<std::pair<int, int>> all; // (camera, number) in list order
    bool loaded = true;
};

class FakeSource : public CameraSsManager::Source {
public:
    explicit FakeSource(FakeSnapshots& s) : mS(s) {}
    bool loaded() override { return mS.loaded; }
    int total() override { return static_cast<int>(mS.all.size()); }
    bool byCamera(int camera, int number, tagCameraSsData& out) override {
        for (auto& e : mS.all)
            if (e == std::make_pair(camera, number))
                return fill(e, out);
        return false;
    }
    int size() override { return static_cast<int>(mS.all.size()); }
    bool at(int index, tagCameraSsData& out) override {
        return index >= 0 && index < size() && fill(mS.all[index], out);
    }

private:
    static bool fill(const std::pair<int, int>& e, tagCameraSsData& out) {
        out.iSsUUID = e.first;
        out.iSsID = e.second;
        out.wstrSsName = L"cam" + std::to_wstring(e.first) + L"-" + std::to_wstring(e.second);
        out.wstrThumbnailPath = L"/r/Projects/CurrentProject/CameraSnapShot/s.bmp";
        out.bIsEmpty = false;
        return true;
    }
    FakeSnapshots& mS;
};

template <typename Record>
std::string packRecord(void (*pack)(simplebuffer*, const Record&), const Record& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

std::string decode(const char* shape, const std::string& packed) {
    testing_support::TempRootGuard root;
    auto file = root.root() / "reply.bin";
    std::ofstream(file, std::ios::binary) << packed;
    std::string cmd = std::string(PYTHON3) + " " + DECODER + " camss " + shape + " " + file.string();
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

class CameraSs : public ::testing::Test, public ICameraSsManagerCallBack {
protected:
    CameraSs() : manager(std::make_unique<FakeSource>(snaps)) {}
    int registerClient() {
        manager.registerCallBack(this);
        return lastId;
    }
    void getClientID(int id) override { lastId = id; }
    void getCameraSsListCallBack(CameraCtrl::tagSnapShotItemParam r) override {
        cameraReplies.push_back(packRecord(&ptc_pack_CameraCtrl_tagSnapShotItemParam_wire, r));
    }
    void initializeCallBack(int count) override { totals.push_back(count); }
    void getCameraSnapshotListListCallBack(CameraCtrl::tagSnapShotParam r) override {
        rangeReplies.push_back(packRecord(&ptc_pack_CameraCtrl_tagSnapShotParam_wire, r));
    }

    FakeSnapshots snaps;
    CameraSsManager manager;
    int lastId = 0;
    std::vector<std::string> cameraReplies, rangeReplies;
    std::vector<int> totals;
};

TEST_F(CameraSs, IdsCountFromOneAndAreNeverReused) {
    EXPECT_EQ(registerClient(), 1);
    EXPECT_EQ(registerClient(), 2);
    manager.unregisterCallBack(1);
    EXPECT_EQ(registerClient(), 3);
}

TEST_F(CameraSs, ACameraGivesItsSnapshotsInNumberOrder) {
    snaps.all = {{2, 5}, {1, 1}, {2, 1}, {2, 2}, {3, 16}};
    int id = registerClient();
    manager.getCameraSsList({id, 2});
    manager.getCameraSsList({id, 3});
    manager.getCameraSsList({id, 7});
    ASSERT_EQ(cameraReplies.size(), 3u);
    std::string out = decode("camera", cameraReplies[0]);
    EXPECT_NE(out.find("\"clientID\": " + std::to_string(id)), std::string::npos) << out;
    EXPECT_NE(out.find("\"cameraNo\": 2, \"count\": 3, \"items\": [1, 2, 5]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"clients\": [0, 0, 0]"), std::string::npos) << out;
    EXPECT_NE(decode("camera", cameraReplies[1]).find("\"items\": [16]"), std::string::npos);
    EXPECT_NE(decode("camera", cameraReplies[2]).find("\"dataSize\": 0, \"cameraNo\": 7, \"count\": 0"),
              std::string::npos);
}

TEST_F(CameraSs, UnloadedListStillAnswersTheCameraReadWithNothing) {
    snaps.all = {{1, 1}};
    snaps.loaded = false;
    int id = registerClient();
    manager.getCameraSsList({id, 1});
    manager.initialize(id);
    manager.getCameraSnapshotsList({id, 0, 5});
    ASSERT_EQ(cameraReplies.size(), 1u);
    EXPECT_NE(decode("camera", cameraReplies[0]).find("\"count\": 0"), std::string::npos);
    EXPECT_TRUE(totals.empty());
    EXPECT_TRUE(rangeReplies.empty());
}

TEST_F(CameraSs, UnregisteredIdsGetNoReply) {
    snaps.all = {{1, 1}};
    int id = registerClient();
    manager.unregisterCallBack(id);
    manager.getCameraSsList({id, 1});
    manager.initialize(id);
    manager.getCameraSnapshotsList({id, 0, 5});
    EXPECT_TRUE(cameraReplies.empty() && totals.empty() && rangeReplies.empty());
}

struct RangeCase {
    const char* name;
    int start, count;
    const char* want; // the decoder's count, start and items
};

class CameraSsRange : public CameraSs, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(CameraSsRange, ReadsAWindowOfTheWholeList) {
    for (int i = 1; i <= 12; ++i)
        snaps.all.push_back({1 + (i - 1) / 16, i});
    int id = registerClient();
    manager.getCameraSnapshotsList({id, GetParam().start, GetParam().count});
    ASSERT_EQ(rangeReplies.size(), 1u);
    std::string out = decode("range", rangeReplies[0]);
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    EXPECT_NE(out.find(GetParam().want), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CameraSsRange,
    ::testing::Values(RangeCase{"TailOfTheList", 10, 5, "\"count\": 2, \"start\": 10, \"items\": [11, 12]"},
                      RangeCase{"StartAtTheEnd", 12, 5, "\"dataSize\": 0, \"count\": 0, \"start\": 12"},
                      RangeCase{"StartPastTheEnd", 40, 5, "\"dataSize\": 0, \"count\": 0, \"start\": 40"},
                      RangeCase{"NegativeStart", -3, 5, "\"dataSize\": 0, \"count\": 0, \"start\": -3"},
                      RangeCase{"CountZero", 0, 0, "\"dataSize\": 0, \"count\": 0, \"start\": 0"},
                      RangeCase{"Middle", 5, 3, "\"count\": 3, \"start\": 5, \"items\": [6, 7, 8]"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST_F(CameraSs, RangeItemsCarryTheCallersIdAndTheCountCountsAllCameras) {
    snaps.all = {{1, 1}, {1, 2}, {4, 3}};
    int id = registerClient();
    registerClient();
    manager.getCameraSnapshotsList({id, 0, 10});
    manager.initialize(id);
    ASSERT_EQ(rangeReplies.size(), 1u);
    EXPECT_NE(decode("range", rangeReplies[0]).find("\"clients\": [1, 1, 1]"), std::string::npos);
    EXPECT_EQ(totals, (std::vector<int>{3}));
}

TEST_F(CameraSs, AListLongerThanTheSlotsIsServedWhole) {
    for (int cam = 1; cam <= 7; ++cam)
        for (int n = 1; n <= 16; ++n)
            snaps.all.push_back({cam, n});
    int id = registerClient();
    manager.getCameraSnapshotsList({id, 100, 20});
    ASSERT_EQ(rangeReplies.size(), 1u);
    EXPECT_NE(decode("range", rangeReplies[0]).find("\"count\": 12, \"start\": 100"), std::string::npos);
}

} // namespace
