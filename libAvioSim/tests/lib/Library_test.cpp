// The emulation as its hosts load it: the shared library, the public interfaces only, the vsync
// ticking at 120 Hz.
#include <J4Avio/IJ4AvioLib.h>

#include "AvsimTestSupport.h"

#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

class FastVsync : public ::testing::Environment {
public:
    void SetUp() override { setenv("QIRA_SYSTEM_V_FREQ", "120", 1); }
};
::testing::Environment* const fastVsync = ::testing::AddGlobalTestEnvironment(new FastVsync);

using LibPtr = boost::shared_ptr<J4Avio::IJ4AvioLib>;

TEST(EmulatedLibrary, ListsThirtyTwoRowsOfFourBoardsAfterWhatTheListHeld) {
    LibPtr lib = CreateJ4AvioLib(2);
    ASSERT_TRUE(lib);
    std::vector<_J4AvioResource> rows(2);
    rows[0].index = 99;
    ASSERT_EQ(lib->GetResourceList(&rows), J4_SUCCESS);
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_EQ(rows[0].index, 99);
    struct Expect {
        size_t at;
        const char* name;
        unsigned slot, index, type, port, dir, data;
        unsigned capability;
        unsigned device;
    };
    const Expect expect[] = {
        {2, "ZQM52_SYSTEM", 0, 0, 1, 0, 0, 1, 0x1, 0x7500},
        {6, "ZQM52_STREAMING", 0, 4, 3, 1, 1, 4, 0x4000, 0x7500},
        {7, "ZQM52_COMMAND", 0, 5, 7, 0, 3, 1, 0x7, 0x7500},
        {9, "ZQM52_LOGO", 0, 7, 3, 3, 2, 4, 0x10000, 0x7500},
        {10, "ZQM52_HPS", 0, 8, 3, 1, 2, 4, 0x20000, 0x7500},
        {11, "ZQM52_HPSGUI", 0, 9, 3, 1, 1, 4, 0x40000, 0x7500},
        {19, "KRB510_NATH", 1, 7, 6, 1, 48, 32, 0x3, 0x7501},
        {23, "KRB511_HDMI_RGB_INPUT", 2, 3, 3, 2, 1, 4, 0xA, 0x7502},
        {31, "KRB512_RGB_OUTPUT", 3, 4, 3, 1, 2, 4, 0x8, 0x7503},
        {33, "KRB512_AUDIO_META_OUTPUT", 3, 6, 4, 1, 2, 24, 0x1, 0x7503},
    };
    for (const Expect& e : expect) {
        const _J4AvioResource& r = rows[e.at];
        EXPECT_STREQ(r.name, e.name);
        EXPECT_EQ(r.slotNumber, e.slot) << e.name;
        EXPECT_EQ(r.index, e.index) << e.name;
        EXPECT_EQ(r.resourceType, e.type) << e.name;
        EXPECT_EQ(r.portNumber, e.port) << e.name;
        EXPECT_EQ(r.direction, e.dir) << e.name;
        EXPECT_EQ(r.dataType, e.data) << e.name;
        EXPECT_EQ(r.capability, e.capability) << e.name;
        EXPECT_EQ(r.deviceId, (J4AVIO_PCI_VENDOR_ID << 16) | e.device) << e.name;
        EXPECT_EQ(r.opt1 | r.opt2, 0) << e.name;
    }
    EXPECT_EQ(lib->GetResourceList(nullptr), J4_ERR_INVALID_ARGUMENT);
}

TEST(EmulatedLibrary, BothSystemFormatsGiveTheSameCard) {
    std::vector<_J4AvioResource> a, b;
    CreateJ4AvioLib(2)->GetResourceList(&a);
    CreateJ4AvioLib(3)->GetResourceList(&b);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(_J4AvioResource)), 0);
}

// A line's fields as the card's readers split it: at blanks, tabs and colons.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string f;
    for (char c : line + " ") {
        if (c == ' ' || c == '\t' || c == ':') {
            if (!f.empty())
                out.push_back(f);
            f.clear();
        } else {
            f += c;
        }
    }
    return out;
}

TEST(EmulatedLibrary, VersionsReplaceTheListsContents) {
    LibPtr lib = CreateJ4AvioLib(2);
    std::vector<std::string> v = {"old"};
    ASSERT_EQ(lib->GetVersion(&v), J4_SUCCESS);
    EXPECT_EQ(v, (std::vector<std::string>{"Driver: EMULATION", "Library: AVIO version string",
                                           " other version string... em", "ZQM52:01.02", "KRB510:01.04",
                                           "KRB511:01.04", "KRB512:01.04"}));
    const std::vector<std::string> shortList = v;
    v = {"a", "b", "c", "d", "e"};
    ASSERT_EQ(lib->GetVersion2(&v), J4_SUCCESS);
    ASSERT_GT(v.size(), shortList.size() + 1);
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + shortList.size()), shortList);
    EXPECT_EQ(v[shortList.size()], " detail version string... em");
    EXPECT_EQ(lib->GetVersion(nullptr), J4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(lib->GetVersion2(nullptr), J4_ERR_INVALID_ARGUMENT);
}

// The detailed list holds every board's block as the card prints it: "SlotNumber" then "BoardName",
// and the switcher board's serial number and edition, which the About window shows.
TEST(EmulatedLibrary, DetailedVersionsCarryEachBoardAndTheUnitsSerialNumber) {
    LibPtr lib = CreateJ4AvioLib(2);
    std::vector<std::string> v;
    ASSERT_EQ(lib->GetVersion2(&v), J4_SUCCESS);
    std::vector<std::string> boards;
    std::string serial, area, current;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::vector<std::string> f = fields(v[i]);
        if (f.size() >= 2 && f[0] == "BoardName") {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(fields(v[i - 1]).at(0), "SlotNumber") << v[i];
            boards.push_back(current = f[1]);
        } else if (f.size() >= 2 && f[0] == "MainSerialNumber") {
            serial = f[1];
            EXPECT_EQ(current, "ZQM52");
        } else if (f.size() >= 2 && f[0] == "Area") {
            area = f[1];
        }
    }
    EXPECT_EQ(boards, (std::vector<std::string>{"KRB510", "KRB511", "KRB512", "ZQM52"}));
    ASSERT_EQ(serial.size(), 5u);
    EXPECT_EQ(serial.find_first_not_of("0123456789"), std::string::npos) << serial;
    EXPECT_EQ(area, "ZJ");
}

TEST(EmulatedLibrary, SystemVersionAppendsItsLineEachTime) {
    LibPtr lib = CreateJ4AvioLib(2);
    auto sys = lib->OpenSystemResource(nullptr);
    std::vector<std::string> v;
    sys->GetVersion(&v);
    sys->GetVersion(&v);
    EXPECT_EQ(v, (std::vector<std::string>(2, "Version String Const by Em1\n")));
    EXPECT_EQ(sys->GetDebugIf(), nullptr);
    EXPECT_EQ(sys->GetVersion(nullptr), J4_ERR_INVALID_ARGUMENT);
}

TEST(EmulatedLibrary, LogsTheRevisionsAndTheControlResourcesUser) {
    LogCapture log;
    LibPtr lib = CreateJ4AvioLib(2);
    EXPECT_EQ(lib->LogRev(J4AVIO_IF_REV), J4_SUCCESS);
    EXPECT_TRUE(log.contains("Em 012: AVIO h:$Rev: 8140 $, emu_so:$Rev: 8140 $"));
    auto ctrl = lib->OpenControlResource(nullptr);
    ASSERT_TRUE(ctrl);
    EXPECT_TRUE(log.contains("Em 011: OpenControlResource done by User " + std::to_string(getuid())));
    for (const auto& l : log.lines())
        EXPECT_EQ(l.priority, 6) << l.text;
}

struct Ticks {
    std::mutex m;
    std::vector<std::pair<int, int>> seen; // frameNum, field
};

int onTick(CallBackParam* p) {
    auto* t = static_cast<Ticks*>(p->parameter);
    std::lock_guard<std::mutex> lock(t->m);
    t->seen.emplace_back(p->frameNum, p->field);
    return 0;
}

size_t count(Ticks& t) {
    std::lock_guard<std::mutex> lock(t.m);
    return t.seen.size();
}

TEST(EmulatedLibrary, TwoRegistrationsBothSeeEveryTickWithTheFieldAlternating) {
    LibPtr lib = CreateJ4AvioLib(2);
    auto vsync = lib->OpenVSyncResource(nullptr);
    auto codec = lib->OpenCodecResource(nullptr);
    Ticks a, b;
    CallBackParam pa{}, pb{};
    pa.parameter = &a;
    pb.parameter = &b;
    ASSERT_EQ(vsync->SetFsync(onTick, &pa, 1), J4_SUCCESS);
    ASSERT_EQ(codec->SetFsync(onTick, &pb, 1), J4_SUCCESS); // the codec's frame sync joins the list
    ASSERT_TRUE(avsim_test::waitFor([&] { return count(a) >= 12 && count(b) >= 12; }));
    vsync->SetFsync(onTick, &pa, 0);
    codec->SetFsync(onTick, &pb, 0);
    std::lock_guard<std::mutex> la(a.m), lb(b.m);
    // Both lists cover the same ticks from the later registration on.
    for (auto* t : {&a, &b})
        for (size_t i = 1; i < t->seen.size(); ++i) {
            EXPECT_EQ(t->seen[i].first, t->seen[i - 1].first + 1);
            EXPECT_EQ(t->seen[i].second, t->seen[i].first & 1);
            EXPECT_NE(t->seen[i].second, t->seen[i - 1].second);
        }
    int firstCommon = std::max(a.seen.front().first, b.seen.front().first);
    int lastCommon = std::min(a.seen.back().first, b.seen.back().first);
    EXPECT_GT(lastCommon, firstCommon);
}

TEST(EmulatedLibrary, VsyncHandlesShareOneObjectThatOutlivesEachOfThem) {
    LibPtr lib = CreateJ4AvioLib(2);
    auto v1 = lib->OpenVSyncResource(nullptr);
    auto v2 = lib->OpenVSyncResource(nullptr);
    EXPECT_EQ(v1.get(), v2.get());
    Ticks t;
    CallBackParam p{};
    p.parameter = &t;
    v2->SetFsync(onTick, &p, 1);
    v1.reset();
    lib.reset();
    ASSERT_TRUE(avsim_test::waitFor([&] { return count(t) >= 3; }));
    v2->SetFsync(onTick, &p, 0);
}

TEST(EmulatedLibrary, VideoInformationFollowsTheFactorysFormat) {
    struct Case {
        int format, num, den;
    };
    for (Case c : {Case{2, 30000, 1001}, Case{3, 25000, 1000}}) {
        auto codec = CreateJ4AvioLib(c.format)->OpenCodecResource(nullptr);
        VideoInformation info{};
        ASSERT_EQ(codec->GetVideoInformation(&info), J4_SUCCESS);
        EXPECT_EQ(info.width, 1920);
        EXPECT_EQ(info.height, 1080);
        EXPECT_EQ(info.numerator, c.num);
        EXPECT_EQ(info.denominator, c.den);
        EXPECT_EQ(info.fieldFrame, 0);
        EXPECT_EQ(info.bitDepth, 8);
    }
}

// The notification records a system resource's callback received, as (code, detail) from bytes 16 and 20.
struct Notices {
    std::mutex m;
    std::vector<std::pair<unsigned, unsigned>> got;
    unsigned char buffer[64] = {};
    CallBackParam param{};
    static int take(CallBackParam* p) {
        auto* self = static_cast<Notices*>(p->parameter);
        unsigned code, detail;
        std::memcpy(&code, p->buffer + 16, 4);
        std::memcpy(&detail, p->buffer + 20, 4);
        std::lock_guard<std::mutex> lock(self->m);
        self->got.emplace_back(code, detail);
        return 1;
    }
    Notices() {
        param.parameter = this;
        param.buffer = buffer;
        param.bufferSize = sizeof buffer;
    }
};

// An HDMI or RGB output reports the format it carries once it is configured, as the card's outputs do:
// in Auto what the emulated monitors take (the system's 1080i on HDMI, a computer monitor's 1080p at
// 59.94 on RGB), else the format asked for. The SDI outputs report nothing, and nothing reaches a callback
// that was withdrawn; several resources registering the one callback get each report once.
TEST(EmulatedLibrary, TheHdmiAndRgbOutputsReportTheFormatTheyCarry) {
    struct Case {
        const char* name;
        int systemFormat, video, select;
        std::vector<std::pair<unsigned, unsigned>> reports;
    };
    const Case cases[] = {
        {"HDMI in Auto, 59.94", _VFMT_1920_1080_60I, 0xFD, 0x03, {{0x44000007u, 0x0201u}}},
        {"HDMI in Auto, 50", _VFMT_1920_1080_50I, 0xFD, 0x03, {{0x44000007u, 0x0301u}}},
        {"RGB in Auto, 59.94", _VFMT_1920_1080_60I, 0xFD, 0x01, {{0x44000006u, 0x2001u}}},
        {"RGB in Auto, 50: a monitor's 59.94", _VFMT_1920_1080_50I, 0xFD, 0x01, {{0x44000006u, 0x2001u}}},
        {"RGB at 1024 x 768 60", _VFMT_1920_1080_60I, 0xA3, 0x01, {{0x44000006u, 0xA301u}}},
        {"an SDI output", _VFMT_1920_1080_60I, 0x02, 0x06, {}},
        {"an input of no board", _VFMT_1920_1080_60I, 0xFD, 0x05, {}},
    };
    for (const Case& c : cases) {
        LibPtr lib = CreateJ4AvioLib(c.systemFormat);
        auto zqm = lib->OpenSystemResource(nullptr);
        auto k511 = lib->OpenSystemResource(nullptr);
        auto video = lib->OpenVideoResource(nullptr);
        Notices n;
        ASSERT_EQ(zqm->ReportNotification(&Notices::take, &n.param), J4_SUCCESS);
        ASSERT_EQ(k511->ReportNotification(&Notices::take, &n.param), J4_SUCCESS);
        ASSERT_EQ(video->ConfigVideoFormat(c.video, c.select, 0), J4_SUCCESS) << c.name;
        EXPECT_EQ(n.got, c.reports) << c.name;
        zqm->ReportNotification(nullptr, nullptr);
        k511->ReportNotification(nullptr, nullptr);
        n.got.clear();
        video->ConfigVideoFormat(0xFD, 0x03, 0);
        EXPECT_TRUE(n.got.empty()) << c.name << ": withdrawn callbacks get nothing";
    }
}

// The inputs of each board (the first video row of the board, as the back-end opens them) report what
// their sources carry once configured: sources that match the system, 1080i on SDI and HDMI, SD on
// composite, a computer's 1080p at 59.94 on RGB; the card's system format changing (a board initialised
// with the force flag) moves every configured port, the outputs' Auto with them.
TEST(EmulatedLibrary, TheInputsReportTheSystemFormatAndFollowItsChange) {
    LibPtr lib = CreateJ4AvioLib(_VFMT_1920_1080_60I);
    std::vector<_J4AvioResource> rows;
    ASSERT_EQ(lib->GetResourceList(&rows), J4_SUCCESS);
    auto videoOf = [&](std::uint32_t device) {
        for (_J4AvioResource& r : rows)
            if (r.resourceType == J4RSC_TYPE_VIDEO && r.deviceId == J4AvioBoardWord(device))
                return lib->OpenVideoResource(&r);
        return boost::shared_ptr<J4Avio::IJ4AvioVideo>();
    };
    auto k510 = videoOf(J4AVIO_DEVICE_KRB510), k511 = videoOf(J4AVIO_DEVICE_KRB511),
         k512 = videoOf(J4AVIO_DEVICE_KRB512);
    ASSERT_TRUE(k510 && k511 && k512);
    auto system = lib->OpenSystemResource(nullptr);
    Notices n;
    ASSERT_EQ(system->ReportNotification(&Notices::take, &n.param), J4_SUCCESS);
    struct Config {
        boost::shared_ptr<J4Avio::IJ4AvioVideo> video;
        int select, port;
    } configs[] = {
        {k512, 0x05, 0},  // IN1 SDI
        {k512, 0x02, 1},  // IN2 HDMI
        {k511, 0x04, 0},  // IN3 composite
        {k511, 0x00, 17}, // IN4 RGB, on the protected path's port
        {k510, 0x05, 0},  // IN5 SDI
        {k510, 0x05, 1},  // IN6 SDI
        {k511, 0x03, 0},  // the HDMI output
    };
    for (const Config& c : configs)
        ASSERT_EQ(c.video->ConfigVideoFormat(0xFD, c.select, c.port), J4_SUCCESS);
    using Reports = std::vector<std::pair<unsigned, unsigned>>;
    EXPECT_EQ(n.got, (Reports{{0x44000001u, 0x0200u},
                              {0x44000005u, 0x01010201u},
                              {0x44000008u, 0x0002u},
                              {0x44000004u, 0x2003u},
                              {0x44000001u, 0x0204u},
                              {0x44000001u, 0x0205u},
                              {0x44000007u, 0x0201u}}));
    n.got.clear();
    ASSERT_EQ(system->InitialiseBoard(0, _VFMT_1920_1080_50I, 1), J4_SUCCESS);
    std::sort(n.got.begin(), n.got.end());
    EXPECT_EQ(n.got, (Reports{{0x44000001u, 0x0300u},
                              {0x44000001u, 0x0304u},
                              {0x44000001u, 0x0305u},
                              {0x44000004u, 0x2003u},
                              {0x44000005u, 0x01010301u},
                              {0x44000007u, 0x0301u},
                              {0x44000008u, 0x0102u}}));
    n.got.clear();
    // The same format again, or a board initialised without the force flag, changes nothing.
    system->InitialiseBoard(0, _VFMT_1920_1080_50I, 1);
    system->InitialiseBoard(0, _VFMT_1920_1080_60I, 0);
    EXPECT_TRUE(n.got.empty());
    // IN3 moved to SDI: it reports as an SDI input, and no longer as a composite one.
    ASSERT_EQ(k511->ConfigVideoFormat(0xFD, 0x05, 0), J4_SUCCESS);
    n.got.clear();
    system->InitialiseBoard(0, _VFMT_1920_1080_60I, 1);
    EXPECT_EQ(std::count(n.got.begin(), n.got.end(), std::make_pair(0x44000001u, 0x0202u)), 1);
    EXPECT_EQ(std::count_if(n.got.begin(), n.got.end(), [](auto& r) { return r.first == 0x44000008u; }), 0);
    system->ReportNotification(nullptr, nullptr);
}

TEST(EmulatedLibrary, ExportsTheThreeFactories) {
    std::string out = avsim_test::run(std::string(NM) + " -D --defined-only -C " + AVSIM_LIBRARY);
    for (const char* f : {"T CreateJ4AvioLib(int)", "T CreateJ4AvioLib()", "T CreateJ4AvioLibEm()"})
        EXPECT_NE(out.find(f), std::string::npos) << f << "\n" << out;
    EXPECT_EQ(out.find("avsim::"), std::string::npos) << "internals stay hidden";
    EXPECT_NE(out.find("T DummyFunc0000"), std::string::npos) << out;
    EXPECT_EQ(out.find("CThreadBase"), std::string::npos) << "the worker base stays hidden";
}

extern "C" int DummyFunc0000();

TEST(EmulatedLibrary, DummyFuncBuildsAndReleasesAWorkerBase) {
    EXPECT_EQ(1, DummyFunc0000());
}

TEST(EmulatedLibrary, NamesItsRuntimeLibrariesAndTakesOnlyTheSyslogFromTheHost) {
    std::string dyn = avsim_test::run(std::string(READELF) + " -d " + AVSIM_LIBRARY);
    EXPECT_NE(dyn.find("[libstdc++.so.6]"), std::string::npos) << dyn;
    EXPECT_NE(dyn.find("[libboost_thread.so"), std::string::npos) << dyn;
    std::string undefined = avsim_test::run(std::string(NM) + " -D --undefined-only " + AVSIM_LIBRARY);
    EXPECT_NE(undefined.find("j4sys_syslog"), std::string::npos);
    EXPECT_EQ(undefined.find("j4sys_", undefined.find("j4sys_syslog") + 1), std::string::npos) << undefined;
}

} // namespace
