// The card input on the in-memory card: which resources the card interface opens and how it narrows
// their records, the receive object's frame-sync messages, buffer indexes and pictures driven by
// hand-made vsyncs, withheld pictures, sync gaps, and stopping and destruction with the card's
// registrations gone. The utility packet is checked against a Python computation.
#include "CardSupport.h"

#include "../J4IO/CmdIf.h"

#include <gpucompose/InputHandOver.h>

#include <fake_avio/FakeAvio.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using GPURenderer::CBbInOut;
using GPURenderer::CCommandIf;

namespace {

using namespace card_support;

// Channel -> the in-memory card's board and row (rows 4, 5, 6 of the switcher are added by the tests).
struct ChannelRow {
    // The board's name as the in-memory card's calls take it, such as rxDataCalls() and
    // scriptedPicture().
    const char* board;
    int row;
};
// The position in this table is the channel number used for the buffers and the enable flags. The
// tests lean on it: withholding pictures of "510" row 1 concerns channel 4, and channel 7 is the
// clean picture.
const ChannelRow kChannel[NUM_CH] = {{"512", 1}, {"512", 2}, {"511", 1}, {"511", 2}, {"510", 1},
                                     {"510", 2}, {"ZQM", 4}, {"ZQM", 5}, {"ZQM", 6}};

// The record starts zeroed, so fields not set here are 0. Index 4 gives the name ZQM52_IN4, and
// the port and direction defaults are what initialise() has to find for a switcher picture.
_J4AvioResource zqmRow(uint8_t index, uint32_t capability, uint8_t port = 1, uint8_t direction = 1) {
    _J4AvioResource r{};
    r.deviceId = J4AvioBoardWord(J4AVIO_DEVICE_ZQM52);
    r.slotNumber = 0;
    r.index = index;
    r.resourceType = J4RSC_TYPE_VIDEO;
    r.portNumber = port;
    r.direction = direction;
    r.capability = capability;
    std::snprintf(r.name, sizeof r.name, "ZQM52_IN%d", index);
    return r;
}

// The movie picture has to stay the last row added: the NoMoviePicture case takes it away with
// pop_back().
void addSwitcherPictures(fake_avio::FakeAvio& card) {
    card.rows().push_back(zqmRow(4, J4RSC_PGMGUI));
    card.rows().push_back(zqmRow(5, J4RSC_CLEANGUI));
    card.rows().push_back(zqmRow(6, J4RSC_HPSGUI));
}

// The in-memory card with a version line that names the emulation.
class EmulationLib : public J4Avio::IJ4AvioLib {
public:
    // Shares ownership of the wrapped library, so that it lives as long as this wrapper. Apart
    // from the version queries, each call is passed on unchanged.
    explicit EmulationLib(boost::shared_ptr<J4Avio::IJ4AvioLib> lib) : lib_(std::move(lib)) {}
    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* l) override { return lib_->GetResourceList(l); }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> OpenSystemResource(_J4AvioResource* r) override {
        return lib_->OpenSystemResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* r) override {
        return lib_->OpenVSyncResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoResource(_J4AvioResource* r) override {
        return lib_->OpenVideoResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioCodec> OpenCodecResource(_J4AvioResource* r) override {
        return lib_->OpenCodecResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioControl> OpenControlResource(_J4AvioResource* r) override {
        return lib_->OpenControlResource(r);
    }
    J4_RESULT ResetBoard(int s) override { return lib_->ResetBoard(s); }
    J4_RESULT SetTimeCode(cmn::timecode tc) override { return lib_->SetTimeCode(tc); }
    // Appends to the caller's list without clearing it. The EMULATION line is the only thing that
    // sets this library apart from the in-memory card's own.
    J4_RESULT GetVersion(std::vector<std::string>* l) override {
        l->push_back("Library: 1.0");
        l->push_back("Driver: EMULATION");
        return 0;
    }
    // Gives the same answer, so the emulation is recognised whichever of the two queries is used.
    J4_RESULT GetVersion2(std::vector<std::string>* l) override { return GetVersion(l); }

private:
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib_;
};

// Base of the card tests. The card and the log belong to the fixture, so they outlive a CCommandIf
// made inside a test body, whose destructor may still call into the card.
class GpuCardInput : public testing_support::TempRoot {
protected:
    void SetUp() override {
        addSwitcherPictures(card);
        // The factory is static state of CCommandIf and must be in place before initialise(). It
        // ignores its argument and captures this fixture.
        CCommandIf::setLibraryFactory([this](int) { return card.library(); });
    }
    // The installed lambda holds a pointer to this fixture, so it has to be removed before the
    // fixture is destroyed, or a later test could call through it.
    void TearDown() override { CCommandIf::setLibraryFactory({}); }

    fake_avio::FakeAvio card;
    LogCapture log;
};

// ---------------------------------------------------------------------------------------------------
// Opening the card.

struct OpenCase {
    const char* name;
    // Changes the card's rows; it has to run before initialise(), which reads them.
    std::function<void(fake_avio::FakeAvio&)> edit;
    // What initialise() should return. A single missing input still gives 0, as in
    // Krb512HdmiRefused; a missing vertical sync gives -1, and the switcher board alone gives -3.
    int result;
    // One flag for each channel, in the order of kChannel.
    std::vector<bool> enabled;
    std::vector<std::string> lines;  // lines that must be logged
    std::vector<std::string> absent; // lines that must not be logged
};

std::vector<OpenCase> openCases() {
    // The low 16 bits of deviceId name the board type, so all boards of that type go. erase()
    // returns the next element, which is why the iterator advances only when the row is kept.
    auto removeBoard = [](fake_avio::FakeAvio& c, uint32_t device) {
        auto& rows = c.rows();
        for (auto it = rows.begin(); it != rows.end();)
            it = (it->deviceId & 0xFFFF) == device ? rows.erase(it) : it + 1;
    };
    const std::vector<std::string> boardLines = {"GPUR 433", "GPUR 434", "GPUR 435",
                                                 "GPUR 436", "GPUR 437", "GPUR 438"};
    return {
        {"FullCard", [](fake_avio::FakeAvio&) {}, 0, std::vector<bool>(9, true), {}, {"GPUR 4"}},
        {"OnlyTheSwitcherBoard",
         [=](fake_avio::FakeAvio& c) {
             // With the three input boards gone, channels 0 to 5 stay closed and each logs its own
             // line, while the switcher's channels 6 to 8 still open.
             removeBoard(c, J4AVIO_DEVICE_KRB510);
             removeBoard(c, J4AVIO_DEVICE_KRB511);
             removeBoard(c, J4AVIO_DEVICE_KRB512);
         },
         -3,
         {false, false, false, false, false, false, true, true, true},
         {"GPUR 433", "GPUR 434", "GPUR 435", "GPUR 436", "GPUR 437", "GPUR 438", "GPUR 439"},
         {"GPUR 440", "GPUR 441", "GPUR 442", "GPUR 443", "GPUR 444"}},
        {"NoVerticalSync",
         [](fake_avio::FakeAvio& c) {
             auto& rows = c.rows();
             for (auto it = rows.begin(); it != rows.end();)
                 it = it->resourceType == J4RSC_TYPE_EVENT ? rows.erase(it) : it + 1;
         },
         -1,
         {true, true, true, true, true, true, false, false, false},
         {"GPUR 440: CommandIf::initialise(): AVIO VSync resource open failed"},
         {"GPUR 441", "GPUR 444"}},
        {"Krb512HdmiRefused",
         [](fake_avio::FakeAvio& c) {
             // Port 2 of the KRB-512 now offers SDI only, so the HDMI request finds no match. Only
             // channel 1 is lost, and the result stays 0.
             for (auto& r : c.rows())
                 if ((r.deviceId & 0xFFFF) == J4AVIO_DEVICE_KRB512 && r.portNumber == 2)
                     r.capability = J4RSC_SDI;
         },
         0,
         {true, false, true, true, true, true, true, true, true},
         {"GPUR 438: CCommandIf::initialise(): AVIO KRB512 HDMI Port2 input resource open failed"},
         {"GPUR 437", "GPUR 439"}},
        {"NoMoviePicture",
         [](fake_avio::FakeAvio& c) { c.rows().pop_back(); },
         0,
         {true, true, true, true, true, true, true, true, false},
         {"GPUR 443: CCommandIf::initialise(): AVIO HpsGui input resource open failed"},
         {"GPUR 441", "GPUR 442"}},
    };
}

class GpuCardOpen : public GpuCardInput, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GpuCardOpen, OpensWhatTheCardHas) {
    const OpenCase& c = GetParam();
    // The rows are changed before the command interface exists, so initialise() sees the card as
    // the case wants it.
    c.edit(card);
    CCommandIf cmd(2);
    EXPECT_EQ(c.result, cmd.initialise());
    EXPECT_EQ(c.enabled, cmd.getIsResourceEnable());
    for (const auto& l : c.lines)
        EXPECT_TRUE(log.contains(l)) << l;
    for (const auto& l : c.absent)
        EXPECT_FALSE(log.contains(l)) << l;
    // Checks each captured line, also those the case does not list, so a message at another
    // priority fails the test.
    for (const auto& l : log.lines())
        EXPECT_EQ(3, l.priority) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Cards, GpuCardOpen, ::testing::ValuesIn(openCases()),
                         [](const ::testing::TestParamInfo<OpenCase>& i) {
                             // googletest accepts only letters, digits and underscores here, and
                             // the names must be unique, so a new case needs a name of that kind.
                             return std::string(i.param.name);
                         });

// The emulation is no card: of it only the switcher's movie picture and its vertical sync open (the
// emulation routes the media player's HPS output there); without a movie picture nothing is kept.
TEST_F(GpuCardInput, OnTheEmulationOnlyTheMoviePictureOpens) {
    // Replaces the factory that SetUp() installed; the rows still come from the fixture's card,
    // and only the version lines differ.
    CCommandIf::setLibraryFactory(
        [this](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(new EmulationLib(card.library())); });
    CCommandIf cmd(2);
    EXPECT_EQ(CCommandIf::MOVIE_PICTURE_ONLY, cmd.initialise());
    // Counting the opens shows that the other eight inputs were not even tried successfully and
    // closed again.
    EXPECT_EQ(1, card.videoOpens());
    std::vector<bool> movieOnly(9, false);
    movieOnly[8] = true;
    EXPECT_EQ(movieOnly, cmd.getIsResourceEnable());
    EXPECT_EQ(1u, log.size());
    EXPECT_TRUE(log.contains("GPUR 449: CCommandIf::initialise(): card emulation: the movie picture only"));
    EXPECT_NE(nullptr, cmd.bbInOut());
}

TEST_F(GpuCardInput, TheEmulationWithoutAMoviePictureIsRefusedWhole) {
    auto& rows = card.rows();
    // Dropping the HPS record leaves the emulation with nothing that may be opened.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const _J4AvioResource& r) { return r.capability == J4RSC_HPSGUI; }),
               rows.end());
    CCommandIf::setLibraryFactory(
        [this](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(new EmulationLib(card.library())); });
    CCommandIf cmd(2);
    EXPECT_EQ(-1, cmd.initialise());
    EXPECT_EQ(0, card.videoOpens());
    EXPECT_EQ(std::vector<bool>(9, false), cmd.getIsResourceEnable());
    // The refusal is silent: the caller learns of it only from the -1 and the null receive object.
    EXPECT_EQ(0u, log.size());
    EXPECT_EQ(nullptr, cmd.bbInOut());
}

TEST_F(GpuCardInput, NoLibraryIsLogged) {
    // A factory may return a null library; initialise() then has to fail with a log line instead
    // of using it.
    CCommandIf::setLibraryFactory([](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(); });
    CCommandIf cmd(3);
    EXPECT_EQ(-1, cmd.initialise());
    EXPECT_TRUE(log.contains("GPUR 448: CCommandIf::initialise(): AVIO not ready"));
}

// initialise() is left out on purpose, so there is no receive object. The three calls must each
// return -1 and log a line of their own.
TEST_F(GpuCardInput, WithoutAReceiveObjectTheReceiveCallsFail) {
    CCommandIf cmd(2);
    Buffers buffers;
    EXPECT_EQ(-1, cmd.cmd_bbinout_init(&buffers, false));
    EXPECT_EQ(-1, cmd.cmd_bbinout_start());
    EXPECT_EQ(-1, cmd.cmd_bbinout_stop());
    EXPECT_TRUE(log.contains("GPUR 445: CCommandIf::cmd_bbinout_init(): Error m_BbInOut=NULL"));
    EXPECT_TRUE(log.contains("GPUR 446: CCommandIf::cmd_bbinout_start(): Error m_BbInOut=NULL"));
    EXPECT_TRUE(log.contains("GPUR 447: CCommandIf::cmd_bbinout_stop(): Error m_BbInOut=NULL"));
}

TEST_F(GpuCardInput, TheLaterRecordOfABoardWinsAndRecordsAreNarrowed) {
    // The KRB-510's inputs listed wide (both ports, SDI and HDMI), and a second KRB-510 at board index 7
    // listed after the first.
    std::vector<_J4AvioResource> extra;
    // The copies are collected in extra first, because adding to the rows inside this loop would
    // invalidate its iterators.
    for (auto& r : card.rows())
        if ((r.deviceId & 0xFFFF) == J4AVIO_DEVICE_KRB510 && r.resourceType == J4RSC_TYPE_VIDEO) {
            // Ports are bits: 0x03 offers ports 1 and 2 at once, so opening has to choose one of
            // them.
            r.portNumber = 0x03;
            r.capability = J4RSC_SDI | J4RSC_HDMI;
            r.direction = J4RSC_DIR_INPUT | J4RSC_DIR_OUTPUT;
            extra.push_back(r);
            extra.back().slotNumber = 7;
            // The copy was taken after the widening, so both boards offer the same. Adding 10
            // keeps the port readable from the index: rows 1 and 2 become 11 and 12, which the
            // check below turns back into ports 1 and 2.
            extra.back().index = static_cast<uint8_t>(r.index + 10);
        }
    // Appending puts the second board behind the first, which is what makes it the later one.
    card.rows().insert(card.rows().end(), extra.begin(), extra.end());
    for (auto& r : card.rows()) {
        const uint32_t dev = r.deviceId & 0xFFFF;
        if (dev == J4AVIO_DEVICE_ZQM52 && r.index == 4) {
            // Wider than needed in all three fields, so the check below can tell that each one was
            // narrowed.
            r.portNumber = 0x0F;
            r.direction = 0x03;
            r.capability = J4RSC_PGMGUI | J4RSC_STREAMING;
        }
        if (dev == J4AVIO_DEVICE_KRB511 && r.index == 2) { // HDMI and RGB, as the card lists it
            r.capability = J4RSC_HDMI | J4RSC_RGB;
            r.portNumber = 0x02 | 0x04;
        }
    }

    CCommandIf cmd(2);
    ASSERT_EQ(0, cmd.initialise());
    int seen = 0;
    // Looks at the command interface's own list, where the record that was opened shows the
    // narrowed values.
    for (const auto& r : cmd.resources()) {
        const uint32_t dev = r.deviceId & 0xFFFF;
        if (dev == J4AVIO_DEVICE_KRB510 && r.resourceType == J4RSC_TYPE_VIDEO) {
            ++seen;
            if (r.slotNumber == 7) { // opened: narrowed to the port, direction and capability asked for
                EXPECT_EQ(r.index - 10, r.portNumber) << "row " << int(r.index);
                EXPECT_EQ(J4RSC_SDI, r.capability);
                EXPECT_EQ(J4RSC_DIR_INPUT, r.direction);
            } else { // the earlier board's records are left as listed
                EXPECT_EQ(0x03, r.portNumber);
                EXPECT_EQ(J4RSC_SDI | J4RSC_HDMI, r.capability);
                EXPECT_EQ(J4RSC_DIR_INPUT | J4RSC_DIR_OUTPUT, r.direction);
            }
        }
        if (dev == J4AVIO_DEVICE_ZQM52 && r.index == 4) {
            ++seen;
            EXPECT_EQ(1, r.portNumber);
            EXPECT_EQ(J4RSC_DIR_INPUT, r.direction);
            EXPECT_EQ(J4RSC_PGMGUI, r.capability);
        }
        if (dev == J4AVIO_DEVICE_KRB511 && r.index == 2) {
            ++seen;
            EXPECT_EQ(2, r.portNumber);
            EXPECT_EQ(J4RSC_HDMI, r.capability);
        }
    }
    // Four KRB-510 records, two for each board, plus one of the switcher and one of the KRB-511.
    // Without this count the checks above could pass by matching no record at all.
    EXPECT_EQ(6, seen);
    EXPECT_EQ(std::vector<bool>(9, true), cmd.getIsResourceEnable());
}

// ---------------------------------------------------------------------------------------------------
// Receiving.

class GpuCardReceive : public GpuCardInput {
protected:
    // Brings the receive path up to the point where a sync given by the test is sure to be seen. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void start(bool pbo, GPURenderer::DWORD rxWait = CBbInOut::RX_WAIT_MS) {
        ASSERT_EQ(0, cmd.initialise());
        ASSERT_NE(nullptr, cmd.bbInOut());
        // Has to be set before the workers start waiting.
        cmd.bbInOut()->setRxWaitTime(rxWait);
        ASSERT_EQ(0, cmd.cmd_bbinout_init(&buffers, pbo));
        ASSERT_EQ(0, cmd.cmd_bbinout_start());
        // A sync given before the registration would reach nobody, and the frame and buffer
        // numbers expected by the tests would be off.
        ASSERT_TRUE(waitFor([&] { return card.vsyncRegistrations() == 1; }));
        // The log line is the sign that a receive worker runs; there are two of them, and both
        // must be up before the first sync.
        ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 002: BbInOutRx") == 2; }));
        card.scriptPictures(true);
    }
    // One card frame: first field (frame-sync message), second field (fetch), waiting for every opened
    // channel's fetch. Returns the frame-sync message's counter.
    int frame(const std::vector<bool>& open) {
        // The counts are taken before the syncs, so a fetch that runs at once is not missed.
        int before[NUM_CH];
        for (int ch = 0; ch < NUM_CH; ++ch)
            before[ch] = card.rxDataCalls(kChannel[ch].board, kChannel[ch].row);
        card.vsync(false);
        // The first field's message is awaited before the second field is given, which keeps the
        // order the same in each frame.
        const int counter = cmd.waitForFSyncMessage();
        card.vsync(true);
        for (int ch = 0; ch < NUM_CH; ++ch)
            if (open[ch]) {
                // A higher count shows only that the fetch began. With withheld pictures it calls
                // again several times, so such tests wait for a further sign after frame().
                EXPECT_TRUE(waitFor([&] {
                    return card.rxDataCalls(kChannel[ch].board, kChannel[ch].row) > before[ch];
                })) << "channel "
                    << ch;
            }
        return counter;
    }

    // Declared before cmd and so destroyed after it: the workers, which write into these buffers,
    // are stopped by then.
    Buffers buffers;
    CCommandIf cmd{2};
};

TEST_F(GpuCardReceive, CountersBuffersAndPicturesFollowTheSyncs) {
    start(false);
    const std::vector<bool> open(9, true);
    // One frame more than a byte can count: frame 255 gives counter 255, and frame 256 has to give
    // 0 again.
    for (int k = 0; k < 257; ++k) {
        ASSERT_EQ(k & 0xFF, frame(open)) << "frame " << k;
        // The buffer index alternates starting with 1: frame 0 goes to buffer 1, frame 1 to buffer
        // 0.
        ASSERT_EQ((k + 1) & 1, cmd.bbInOut()->nextBufId());
        // Comparing whole pictures is kept to the first three frames and the one where the counter
        // wraps.
        if (k < 3 || k == 256) {
            for (int ch = 0; ch < NUM_CH; ++ch)
                EXPECT_TRUE(holds(buffers.buffer(ch, (k + 1) & 1),
                                  fake_avio::FakeAvio::scriptedPicture(kChannel[ch].board, kChannel[ch].row,
                                                                       static_cast<unsigned>(k), ch == 7)))
                    << "channel " << ch << " frame " << k;
        }
    }
    // Every fetch of a frame used the buffer index of that frame: 1, 0, 1, ...
    const auto ids = buffers.ids(4);
    // Exactly one stored fetch for each frame; channel 4 stands for the others here.
    ASSERT_EQ(257u, ids.size());
    for (size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(static_cast<int>((k + 1) & 1), ids[k]);
    EXPECT_EQ(0, countLines(log, "GPUR 100"));
}

TEST_F(GpuCardReceive, TheCleanChannelTakesOnlyTheCleanPictureOfAFullArea) {
    // Pixel buffers: the unmap after each fetch tells the test that the copy ended.
    start(true);
    // start() switched the scripted pictures on; they have to be off for the data set below to be
    // delivered.
    card.scriptPictures(false);
    // A card that fills the whole resized area on every channel, the clean one too.
    std::vector<unsigned char> area(J4AVIO_RSZ_AREA_SIZE);
    // Neighbouring bytes always differ by 7 modulo 256, so a picture shifted by a few bytes would
    // not compare equal.
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<unsigned char>(i * 7 + 3);
    card.setRxData(area, {});
    card.vsync(false);
    cmd.waitForFSyncMessage();
    card.vsync(true);
    // Only the two channels compared below are awaited. The first frame uses buffer 1, which is
    // why that index is read.
    ASSERT_TRUE(waitFor([&] { return buffers.unmaps(0) >= 1 && buffers.unmaps(7) >= 1; }));
    const auto& clean = buffers.buffer(7, 1);
    // 518400 bytes; the buffer is longer, and the rest has to keep its 0x11 filling.
    const size_t cleanBytes = 480 * 270 * 4;
    EXPECT_TRUE(std::equal(area.begin(), area.begin() + cleanBytes, clean.begin()));
    EXPECT_TRUE(std::all_of(clean.begin() + cleanBytes, clean.end(), [](unsigned char c) {
        return c == 0x11;
    })) << "nothing past the clean picture reaches the channel's buffer";
    EXPECT_TRUE(buffers.buffer(0, 1) == area) << "the other channels take the whole area";
}

TEST_F(GpuCardReceive, AWithheldPictureIsTriedSevenTimesAndLeavesTheBuffer) {
    start(false);
    const std::vector<bool> open(9, true);
    frame(open);
    frame(open); // buffers 1 and 0 hold frames 0 and 1
    // A copy of frame 0's picture. The next frame uses buffer 1 again, so a failed fetch that
    // still wrote something would show against it.
    const std::vector<unsigned char> kept = buffers.buffer(4, 1);
    const int before = card.rxDataCalls("510", 1);
    card.withholdPictures("510", 1, 7);
    frame(open);
    // frame() is content with the first of the seven calls, so the line logged after the last one
    // is awaited before counting.
    ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 100") == 1; }));
    // One first try and six repeats, although the logged text speaks of five.
    EXPECT_EQ(before + 7, card.rxDataCalls("510", 1));
    EXPECT_TRUE(
        log.contains("GPUR 100: CBbInOut::GetFrame() : retry GetRxData falied (exceeds 5 times) eventNo=8"));
    EXPECT_TRUE(buffers.buffer(4, 1) == kept);
    // The other channels of the frame arrived.
    EXPECT_TRUE(holds(buffers.buffer(5, 1), fake_avio::FakeAvio::scriptedPicture("510", 2, 2, false)));
    // Six withheld calls: the seventh brings the picture.
    card.withholdPictures("510", 1, 6);
    frame(open);
    // Seven calls of the failed frame and seven of this one. The picture below is number 3, so the
    // withheld one did not shift the numbering.
    ASSERT_TRUE(waitFor([&] { return card.rxDataCalls("510", 1) == before + 7 + 7; }));
    EXPECT_TRUE(holds(buffers.buffer(4, 0), fake_avio::FakeAvio::scriptedPicture("510", 1, 3, false)));
    EXPECT_EQ(1, countLines(log, "GPUR 100"));
}

TEST_F(GpuCardReceive, AnUnopenedChannelGetsNoEvent) {
    // Done before start(), because initialise() decides which channels open.
    for (auto& r : card.rows())
        if ((r.deviceId & 0xFFFF) == J4AVIO_DEVICE_KRB512 && r.portNumber == 2)
            r.capability = J4RSC_SDI;
    start(false);
    std::vector<bool> open(9, true);
    // Without this, frame() would wait for a fetch on channel 1 that never comes.
    open[1] = false;
    for (int k = 0; k < 3; ++k)
        frame(open);
    EXPECT_TRUE(buffers.ids(1).empty());
    EXPECT_EQ(3u, buffers.ids(0).size());
    // No call at all reached the card for this input, so the channel was left out and not merely
    // unsuccessful.
    EXPECT_EQ(0, card.rxDataCalls("512", 2));
}

TEST_F(GpuCardReceive, PixelBuffersAreMappedOnAContextOfTheWorker) {
    start(true);
    const std::vector<bool> open(9, true);
    for (int k = 0; k < 2; ++k)
        frame(open);
    for (int ch = 0; ch < NUM_CH; ++ch) {
        // The unmap is the last step seen for a fetch, so two of them mean that both frames are
        // complete.
        EXPECT_TRUE(waitFor([&] { return buffers.unmaps(ch) == 2; })) << ch;
        EXPECT_EQ(2, buffers.maps(ch));
        // The list is filled on the host-buffer path, so it has to stay empty when pixel buffers
        // are used.
        EXPECT_TRUE(buffers.ids(ch).empty());
    }
    EXPECT_EQ(2, buffers.current());
    // The second frame fills buffer 0 with picture 1.
    EXPECT_TRUE(holds(buffers.buffer(6, 0), fake_avio::FakeAvio::scriptedPicture("ZQM", 4, 1, false)));
}

TEST_F(GpuCardReceive, PicturesFlowAgainAfterASyncGap) {
    // A wait of 20 in place of RX_WAIT_MS brings the gap about quickly.
    start(false, 20);
    // No syncs: each receive worker notes the gap once and waits on.
    ASSERT_TRUE(waitFor(
        [&] { return countLines(log, "GPUR 431: CBbInOut UINT CBbInOut::BbInOutRx(int) Wait Err.") == 2; }));
    const std::vector<bool> open(9, true);
    // The gap used up neither a buffer nor a picture: this first frame still goes to buffer 1 with
    // picture 0.
    frame(open);
    for (int ch = 0; ch < NUM_CH; ++ch)
        EXPECT_TRUE(holds(buffers.buffer(ch, 1), fake_avio::FakeAvio::scriptedPicture(
                                                     kChannel[ch].board, kChannel[ch].row, 0, ch == 7)));
    // A second gap is noted again, once per worker.
    ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 431") == 4; }));
    frame(open);
    EXPECT_TRUE(holds(buffers.buffer(0, 0), fake_avio::FakeAvio::scriptedPicture("512", 1, 1, false)));
}

TEST_F(GpuCardReceive, StopEndsTheStreamsAndTheRegistration) {
    start(false);
    const std::vector<bool> open(9, true);
    frame(open);
    ASSERT_EQ(0, cmd.cmd_bbinout_stop());
    EXPECT_EQ(0, card.vsyncRegistrations());
    EXPECT_FALSE(cmd.bbInOut()->IsActive());
    // Keyed by board and resource, so the map sizes give the number of different streams and the
    // values how often each was stopped.
    std::map<std::string, int> stops, starts;
    for (const auto& c : card.videoCalls()) {
        const std::string key = c.board + ":" + std::to_string(c.resource);
        if (c.op == "StopBasebandRx")
            ++stops[key];
        if (c.op == "StartBasebandRx")
            ++starts[key];
        if (c.op == "ConfigResizeMode") {
            // Only the clean picture, row 5 of the switcher, has 1 as its second argument; the
            // other eight streams are set up alike.
            EXPECT_EQ((std::vector<int>{0, key == "ZQM:5" ? 1 : 0, 1, 16, -1}), c.args) << key;
        }
    }
    EXPECT_EQ(9u, stops.size());
    for (const auto& s : stops)
        EXPECT_EQ(1, s.second) << s.first;
    EXPECT_EQ(9u, starts.size());
    // A sync after the stop reaches nothing.
    const int calls = card.rxDataCalls("510", 1);
    // The counter and the call count are noted first, so the two syncs below can be shown to
    // change neither.
    const int counter = cmd.bbInOut()->getFSyncMessage();
    card.vsync(false);
    card.vsync(true);
    // With a wait of 0 this returns at once, and -1 says that no message came.
    EXPECT_EQ(-1, cmd.waitForFSyncMessage(0));
    EXPECT_EQ(counter, cmd.bbInOut()->getFSyncMessage());
    EXPECT_EQ(calls, card.rxDataCalls("510", 1));
    // The main worker can run again.
    EXPECT_EQ(1, cmd.cmd_bbinout_stop());
}

TEST_F(GpuCardReceive, DestructionStopsTheWorkersFirst) {
    {
        // A local object, so that its destructor runs inside the test. The fixture's own cmd is
        // never initialised here, and the recorded calls all come from this one.
        CCommandIf other(2);
        ASSERT_EQ(0, other.initialise());
        ASSERT_EQ(0, other.cmd_bbinout_init(&buffers, false));
        ASSERT_EQ(0, other.cmd_bbinout_start());
        // The object must be registered before it is destroyed, or the check that follows would
        // prove nothing.
        ASSERT_TRUE(waitFor([&] { return card.vsyncRegistrations() == 1; }));
    }
    EXPECT_EQ(0, card.vsyncRegistrations());
    card.vsync(false); // nothing is registered: no callback reaches the destroyed object
    card.vsync(true);
    int stops = 0;
    // The comparison adds 1 for each stop. No stop was called, so all nine come from the
    // destructor.
    for (const auto& c : card.videoCalls())
        stops += c.op == "StopBasebandRx";
    EXPECT_EQ(9, stops);
}

TEST_F(GpuCardInput, TheReceiveObjectStartsOnceAndOnlyAfterInit) {
    CCommandIf cmd(2);
    ASSERT_EQ(0, cmd.initialise());
    CBbInOut* bb = cmd.bbInOut();
    // Before the initialisation both Start() and Stop() refuse with 1; a second initialisation is
    // refused the same way below.
    EXPECT_EQ(1, bb->Start(-1, -1, 1, 0));
    EXPECT_EQ(1, bb->Stop(-1, -1, 1, 1000));
    Buffers buffers;
    EXPECT_EQ(0, cmd.cmd_bbinout_init(&buffers, false));
    EXPECT_EQ(1, cmd.cmd_bbinout_init(&buffers, false));
    EXPECT_EQ(_PORT_BBD_FROM_SDI_RX, bb->rxPort());
    EXPECT_EQ(_PORT_BBD_TO_SDI_TX, bb->txPort());
    EXPECT_EQ(0, cmd.cmd_bbinout_start());
    // Waits until the main worker has finished its set-up, so the stop does not overtake it.
    cmd.waitForInitFinishMessage();
    // buffers is declared after cmd and destroyed before it, so the workers must have stopped by
    // the end of this test.
    EXPECT_EQ(0, cmd.cmd_bbinout_stop());
}

TEST_F(GpuCardInput, AStopBeforeStartRunsTheMainWorkerThroughAndLeavesNothingRegistered) {
    CCommandIf cmd(2);
    ASSERT_EQ(0, cmd.initialise());
    Buffers buffers;
    ASSERT_EQ(0, cmd.cmd_bbinout_init(&buffers, false));
    EXPECT_EQ(0, cmd.cmd_bbinout_stop());
    EXPECT_EQ(0, card.vsyncRegistrations());
    // The single line shows that the main worker did run, and ended, although the stop came first.
    EXPECT_EQ(1, countLines(log, "GPUR 002: BbInOutMain()"));
}

// The core's services decide the buffer of each fetch: the worker fills the one they give and tells them
// when the fill ended, and whether a picture arrived.
class HandingServices : public Buffers {
public:
    // Flips the index, 1 to 0 and 0 to 1. The worker's own choice would be the other buffer, so
    // the test can tell whether the returned index is the one used.
    int fillBuffer(int ch, int frameBuffer) override {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_[ch].push_back(frameBuffer);
        return frameBuffer ^ 1;
    }
    void filledBuffer(int ch, int id, bool stored) override {
        std::lock_guard<std::mutex> lock(mutex_);
        filled_[ch].push_back({id, stored});
    }
    // Returns a copy made under the lock, so the test can look at it while the workers go on
    // adding.
    std::vector<int> asked(int ch) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_[ch];
    }
    std::vector<std::pair<int, bool>> filled(int ch) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return filled_[ch];
    }

private:
    // Mutable because the const readers lock it too; the lists are written on the receive workers
    // and read on the test's thread.
    mutable std::mutex mutex_;
    std::vector<int> asked_[NUM_CH];
    std::vector<std::pair<int, bool>> filled_[NUM_CH];
};

class GpuCardHandOverServices : public GpuCardInput, public ::testing::WithParamInterface<bool> {};

TEST_P(GpuCardHandOverServices, EachFetchFillsTheBufferTheServicesGiveAndReportsItsEnd) {
    HandingServices services;
    {
        // cmd lives in an inner scope: its workers are gone before the lists are checked, and
        // services outlives it.
        CCommandIf cmd(2);
        ASSERT_EQ(0, cmd.initialise());
        ASSERT_EQ(0, cmd.cmd_bbinout_init(&services, GetParam()));
        ASSERT_EQ(0, cmd.cmd_bbinout_start());
        ASSERT_TRUE(waitFor([&] { return card.vsyncRegistrations() == 1; }));
        ASSERT_TRUE(waitFor([&] { return countLines(log, "GPUR 002: BbInOutRx") == 2; }));
        card.scriptPictures(true);
        for (int k = 0; k < 3; ++k) {
            // Seven withheld calls use up all tries of channel 4 in the third frame, so that fetch
            // ends without a picture.
            if (k == 2)
                card.withholdPictures("510", 1, 7);
            card.vsync(false);
            cmd.waitForFSyncMessage();
            card.vsync(true);
            // The report comes at the end of a fetch, with or without a picture, so unlike the
            // call count it also covers the retries of channel 4.
            ASSERT_TRUE(waitFor([&] {
                for (int ch = 0; ch < NUM_CH; ++ch)
                    if (services.filled(ch).size() < static_cast<size_t>(k + 1))
                        return false;
                return true;
            })) << "frame " << k;
        }
    }
    for (int ch = 0; ch < NUM_CH; ++ch) {
        // Asked with the frame's buffers 1, 0, 1; each fetch filled the other one.
        EXPECT_EQ((std::vector<int>{1, 0, 1}), services.asked(ch)) << ch;
        const bool withheld = ch == 4;
        // The third report of channel 4 still names buffer 0 but says that nothing was stored.
        EXPECT_EQ((std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {0, !withheld}}), services.filled(ch))
            << ch;
        if (!withheld) {
            // Buffer 0 was filled in the first and the third frame, so it must hold picture 2, not
            // picture 0.
            EXPECT_TRUE(holds(services.buffer(ch, 0), fake_avio::FakeAvio::scriptedPicture(
                                                          kChannel[ch].board, kChannel[ch].row, 2, ch == 7)))
                << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UploadPaths, GpuCardHandOverServices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "PixelBuffers" : "HostBuffers");
                         });

// ---------------------------------------------------------------------------------------------------
// The hand-over of an input's buffers between its receive worker and the render thread.

// A script of one channel's hand-over: 'b' the worker begins with the frame's buffer (arg) and gets
// want, 'e' its fill ends with a picture (arg 1) or without (0), 't' the render thread takes with the
// pass's frame id (arg) and gets want.
struct HandOverStep {
    char op;
    int arg;
    // Not looked at for 'e', where the cases write 0.
    int want;
};
struct HandOverCase {
    const char* name;
    int buffers;
    std::vector<HandOverStep> steps;
};

TEST(GpuCardHandOver, TheRendererGetsTheNewestWholePictureAndTheWorkerNeverItsBuffer) {
    // In the last case the renderer takes buffer 1 while 2 is being filled. When 2 is ready and
    // the worker asks for 1 again, 1 is held and 2 is waiting, so it gets 3, and the next take
    // brings 2.
    const HandOverCase cases[] = {
        {"before any fill the frame's own buffer is uploaded", 2, {{'t', 0, 0}, {'t', 1, 1}, {'t', 6, 0}}},
        {"in step with the card: the frame's buffers, one frame apart",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 1, 0}, {'t', 1, 1}, {'b', 0, 0}, {'e', 1, 0}, {'t', 2, 0}}},
        {"the renderer of the other parity: the worker fills the buffer it does not hold",
         2,
         {{'t', 1, 1}, {'b', 1, 0}, {'e', 1, 0}, {'t', 2, 0}, {'t', 3, 0}, {'b', 0, 1}, {'e', 1, 0}, {'t', 4, 1}}},
        {"a pass while the worker fills repeats the held picture",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'t', 1, 0}, {'e', 1, 0}, {'t', 2, 1}}},
        {"a late renderer leaves a picture out: the newest comes",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 1, 0}, {'b', 0, 1}, {'e', 1, 0}, {'t', 1, 1}, {'t', 2, 1}}},
        {"a finished picture refilled meanwhile is not taken until the fill ends",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 1, 0}, {'b', 0, 1}, {'t', 1, 0}, {'e', 1, 0}, {'t', 2, 1}}},
        {"a fetch without a picture is not offered",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 0, 0}, {'t', 1, 0}, {'b', 0, 1}, {'e', 1, 0}, {'t', 2, 1}}},
        {"a failed refill keeps the waiting picture",
         2,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 1, 0}, {'b', 0, 1}, {'e', 0, 0}, {'t', 1, 1}}},
        {"with more buffers the worker keeps off the waiting picture too",
         4,
         {{'t', 0, 0}, {'b', 1, 1}, {'e', 1, 0}, {'b', 2, 2}, {'t', 1, 1}, {'e', 1, 0}, {'b', 1, 3}, {'t', 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GPURenderer::InputHandOver h(c.buffers);
        // An 'e' step ends the fill of the latest 'b', so a script must begin a fill before ending
        // one.
        int filling = -1;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const HandOverStep& s = c.steps[i];
            if (s.op == 'b') {
                filling = h.begin(s.arg);
                EXPECT_EQ(s.want, filling) << "step " << i;
                // Holds for all scripts, whatever they want: the worker must not be given the
                // buffer the renderer is reading.
                EXPECT_NE(h.held(), filling) << "step " << i;
            } else if (s.op == 'e') {
                h.end(filling, s.arg != 0);
            } else {
                EXPECT_EQ(s.want, h.take(s.arg)) << "step " << i;
                // What take() returned stays held until the next take.
                EXPECT_EQ(s.want, h.held()) << "step " << i;
            }
        }
    }
}

// A worker and a render thread at paces of their own, the worker filling every word of a buffer with its
// frame number: every picture taken is whole and none older than the one before; some are repeated and
// some left out.
TEST(GpuCardHandOver, PicturesTakenAtAnyTimeAreWholeAndInOrder) {
    for (const int buffers : {2, 4}) {
        SCOPED_TRACE(buffers);
        constexpr int FRAMES = 3000;
        constexpr size_t WORDS = 4096;
        // Starts with zeros, so a take before the first fill finds a whole picture with number 0,
        // which counts as a repeat.
        std::vector<std::vector<uint32_t>> ring(static_cast<size_t>(buffers), std::vector<uint32_t>(WORDS, 0));
        GPURenderer::InputHandOver h(buffers);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (uint32_t n = 1; n <= FRAMES; ++n) {
                // The ring has no lock of its own; only the indexes from begin() and take() keep
                // the two threads off the same buffer.
                const int id = h.begin(static_cast<int>(n));
                for (auto& w : ring[static_cast<size_t>(id)])
                    w = n;
                h.end(id, true);
                // Yielding after each seventh frame here and each third pass below makes the two
                // threads drift against each other.
                if (n % 7 == 0)
                    std::this_thread::yield();
            }
            done = true;
        });
        int torn = 0, back = 0, repeats = 0, leftOut = 0;
        uint32_t last = 0;
        // Runs until the worker is done, but at least ten passes, in case the worker finishes
        // before the loop starts.
        for (int pass = 0; !done || pass < 10; ++pass) {
            // The reference may be read until the next take(), since the buffer is held that long.
            const auto& picture = ring[static_cast<size_t>(h.take(pass))];
            const uint32_t n = picture[0];
            // A word that differs from the first one means that the worker wrote into the buffer
            // during the read.
            if (std::any_of(picture.begin(), picture.end(), [n](uint32_t w) { return w != n; }))
                ++torn;
            if (n < last)
                ++back;
            else if (n == last)
                ++repeats;
            else
                leftOut += static_cast<int>(n - last - 1);
            // Going from picture 5 to picture 9 adds 9 - 5 - 1 = 3 to the pictures left out.
            last = n;
            if (pass % 3 == 0)
                std::this_thread::yield();
        }
        worker.join();
        EXPECT_EQ(0, torn);
        EXPECT_EQ(0, back);
        // After the join nothing is being filled, so this take has to bring frame 3000.
        EXPECT_EQ(static_cast<uint32_t>(FRAMES), ring[static_cast<size_t>(h.take(0))][0]) << "the last picture comes";
        // Printed and not checked, because the two counts depend on how the threads are scheduled.
        std::printf("%d buffers: %d repeats, %d left out\n", buffers, repeats, leftOut);
    }
}

// ---------------------------------------------------------------------------------------------------
// The utility packet.

TEST(GpuCardUtilityPacket, MatchesTheBoardProtocol) {
    _MCSCommonProtocol packet;
    // The filling of 0xAA makes a byte that the function leaves unwritten show up in the
    // comparison.
    std::memset(&packet, 0xAA, sizeof packet);
    ASSERT_EQ(19, GPURenderer::CreateUtilityPacket(&packet, 0, 0x01020304, 0));
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&packet);
    std::string ours;
    for (int i = 0; i < 19; ++i) {
        // Room for two digits, the space and the terminating null.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", b[i]);
        ours += hex;
    }
    // Python: length = body + 5, checksum = two's complement of the sum of bytes 2 .. 16.
    const char* script = "import struct\n"
                         "body = struct.pack('>II', 0x01020304, 0)\n"
                         "head = bytes([0x00, len(body) + 5, 0x06, 0x50, 0x60, 0, 0]) + body\n"
                         "pkt = bytes([1, 2]) + head + bytes([(-sum(head)) & 0xff, 3])\n"
                         "print(' '.join('%02x' % x for x in pkt) + ' ', end='')\n";
    // The script stands in double quotes for the shell, so it may use only single quotes itself.
    const std::string command = std::string(PYTHON3) + " -c \"" + script + "\"";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, p);
    char out[256] = {};
    // One byte is left for the null; the 19 bytes print as 57 characters, well below the limit.
    const size_t n = std::fread(out, 1, sizeof out - 1, p);
    // A result of 0 means that Python ran without an error, so the text is compared only then.
    ASSERT_EQ(0, pclose(p));
    EXPECT_EQ(std::string(out, n), ours);
    // The same packet as a fixed text: the length is 8 + 5 = 0x0d, bytes 2 to 16 add up to 0xcd,
    // and the checksum is 0x100 - 0xcd = 0x33.
    EXPECT_EQ("01 02 00 0d 06 50 60 00 00 01 02 03 04 00 00 00 00 33 03 ", ours);
    EXPECT_EQ(-1, GPURenderer::CreateUtilityPacket(nullptr, 0, 1, 1));
}

} // namespace
