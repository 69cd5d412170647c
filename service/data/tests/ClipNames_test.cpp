// Names from outside given to every clip entry point: refused, and nothing under the test root
// changes.
#include "ClipLibraryRoot.h"
#include "MPMovieDataManager.h"
#include "RecordingDataManager.h"
#include "VODDataManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct HostileName {
    const char* label;
    std::string name;
};

void PrintTo(const HostileName& h, std::ostream* os) {
    *os << h.label;
}

} // namespace

class ClipNames : public ClipLibraryRoot, public ::testing::WithParamInterface<HostileName> {
protected:
    void SetUp() override {
        ClipLibraryRoot::SetUp();
        writeClip(mxf(), "Clip", ".mxf", 3);
        writeClip(vod(), "Clip", ".f4v", 3);
        datatest::writeFile(movies() + "/Clip.j4m", "j4m");
        datatest::writeFile(movies() + "/Clip.rgb", "rgb");
        ASSERT_TRUE(recorded.initialize());
        ASSERT_TRUE(vods.initialize());
        ASSERT_TRUE(clips.initialize());
    }
    RecordingDataManager recorded;
    VODDataManager vods;
    MPMovieDataManager clips;
};

TEST_P(ClipNames, RefusedEverywhereWithNothingChanged) {
    const std::wstring name = CommonFunction::stringToWstring(GetParam().name);
    ASSERT_EQ(CommonFunction::wstringToStringType(name), GetParam().name);
    const auto before = snapshot();
    auto param = encodeParam(1, 1);

    EXPECT_FALSE(recorded.creatRecording(name, param));
    EXPECT_FALSE(vods.creatVOD(name, param));
    EXPECT_EQ(recorded.renameRecording(1, name), 0);
    EXPECT_EQ(recorded.renameRecording(1, name + L".mxf"), 0);
    EXPECT_EQ(vods.renameVOD(1, name), 0);
    EXPECT_EQ(vods.renameVOD(1, name + L".f4v"), 0);
    EXPECT_FALSE(recorded.deleteVODFromDisk(name));
    EXPECT_FALSE(vods.deleteVODFromDisk(name));
    std::wstring folder = L"unchanged";
    int id = 7;
    bool exists = true;
    clips.import(name, folder, id, exists);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(exists);
    EXPECT_EQ(folder, L"unchanged");
    clips.renameMPMovieData(1, name);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(recorded.getRecordingDataList()->size(), 1u);
    EXPECT_EQ(vods.getVODDataList()->size(), 1u);
    EXPECT_EQ(clips.getMPMovieDataList()->size(), 1u);
    EXPECT_EQ(clips.getMPMovie(1)->getName(), L"Clip");
    EXPECT_EQ(recorded.getExportPath(1), wide(mxf() + "/Clip/Clip.mxf"));
}

INSTANTIATE_TEST_SUITE_P(Hostile, ClipNames,
                         ::testing::Values(HostileName{"Empty", ""}, HostileName{"Dot", "."},
                                           HostileName{"DotDot", ".."}, HostileName{"Slash", "a/b"},
                                           HostileName{"UpAndOut", "../x"}, HostileName{"Newline", "x\n"},
                                           HostileName{"Control", "x\x01"},
                                           HostileName{"Bytes256", std::string(256, 'n')}),
                         [](const ::testing::TestParamInfo<HostileName>& info) { return info.param.label; });
