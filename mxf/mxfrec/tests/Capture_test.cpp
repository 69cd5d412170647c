// The capture side on a scripted encoder: opening the resource, the set-up failures with their
// records, start and stop, the capture thread's endings, and its picture and side-data hand-over.
#include "PxdEnc.h"
#include "ScriptedCodec.h"

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Drives PxdEnc against a scripted card. A fixture installs a library factory that gives the
// encoder a shared scripted codec; the tests push pictures into that codec and read what comes out
// on the video, audio and side-data queues. The usual order is make, initialize, which opens the
// device and starts the capture thread, then start, stop and waitCompletion. Failures are checked
// by return value, by the state numbers and by the last record in the shared log. Because the
// capture runs in its own thread, a test either polls with this helper, which gives up after the
// guard time, or blocks in getReady.
bool waitFor(std::function<bool()> const& condition, std::chrono::seconds guard = std::chrono::seconds(30)) {
    auto const end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        // The deadline is looked at only after the condition has failed, so a condition that is
        // already true succeeds even with a guard of zero.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The size follows the low byte of the tag, so a buffer can be matched to its picture by length as
// well as by tag: tag 0x01000001 gives 3000 + 1 = 3001 bytes.
scripted::Picture picture(int tag, bool end = false) {
    scripted::Picture p;
    p.size = 3000 + (tag & 0xFF);
    p.encTc = tag;
    p.end = end;
    return p;
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        // One video row and two codec rows, for slots 2 and 3. Index -1 therefore settles on slot
        // 2, index 3 finds its own row, and index 1 finds none.
        rows = {scripted::row(J4RSC_TYPE_VIDEO, 0), scripted::row(J4RSC_TYPE_CODEC, 2),
                scripted::row(J4RSC_TYPE_CODEC, 3)};
        // The factory holds a pointer to this fixture and reads the rows when it is called, not
        // when it is installed. A test may therefore still change the rows before initialize, and
        // TearDown has to remove the factory before the fixture is gone.
        PxdEnc::setCardLibraryFactory([this](int format) -> boost::shared_ptr<J4Avio::IJ4AvioLib> {
            formatSeen = format;
            return boost::shared_ptr<J4Avio::IJ4AvioLib>(new scripted::Library(codec, rows));
        });
        video->setQueueDepth(4);
        video->initialize();
        audio->setQueueDepth(8);
        audio->setAlign(0);
        audio->setArraySize(2);
        audio->initialize();
        anc->setQueueDepth(8);
        anc->initialize();
    }
    void TearDown() override {
        // The encoder goes first, while the codec, the queues and the log it was given still
        // exist.
        enc.reset();
        PxdEnc::setCardLibraryFactory(nullptr);
    }
    // Builds a configured encoder that is not yet initialised, so a test can still set a preset or
    // script a failure. The log is handed over as a plain pointer, which is why the fixture
    // declares it before the encoder and so destroys it after.
    PxdEnc& make(int deviceIndex = -1, int channels = 2, bool ancOn = true) {
        enc.reset(new PxdEnc(deviceIndex, 2));
        enc->setBuffers(video, audio, anc);
        enc->setLog(&log);
        MxfRec::MxfWrapInfo s;
        s.channelCount = channels;
        s.hasANCData = ancOn;
        enc->setSettings(&s);
        return *enc;
    }
    // Started, with its first picture (tag 1) handed over to the video queue.
    PxdEnc& startedWithOnePicture() {
        PxdEnc& e = make();
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
        // value. Callers follow with ASSERT_FALSE(HasFailure()) to stop there if the start went
        // wrong.
        EXPECT_EQ(e.initialize(), 0);
        cmn::timecode tc;
        EXPECT_EQ(e.start(tc), 0);
        codec->push(picture(1));
        EXPECT_NE(video->getReady(10000), nullptr);
        return e;
    }
    // Joins level, code and text with blanks, so one string comparison covers a whole record. With
    // nothing recorded the result is "0 0 " with its trailing blank, which the successful set-up
    // cases expect.
    std::string lastError() {
        int level = 0, code = 0;
        std::string text;
        log.get(&level, &code, &text);
        return std::to_string(level) + " " + std::to_string(code) + " " + text;
    }
    // A copy of the checked fields, so the checks made after draining do not touch the buffers
    // again.
    struct Seen {
        int tag;
        bool isLast;
        int length;
        int capacity;
    };
    // Every video buffer until the one marked last (or nothing more comes).
    std::vector<Seen> drainVideo() {
        std::vector<Seen> out;
        // Each wait is limited to 10 s. If the last picture never comes, the loop ends on null and
        // the caller's checks on size or on the last mark fail instead of the test hanging.
        while (MXfBuffer* b = video->getReady(10000)) {
            out.push_back({b->tag, b->isLast, b->length, b->capacity});
            if (b->isLast)
                break;
        }
        return out;
    }

    testing_support::TempRootGuard root;
    LogCapture logCapture;
    boost::shared_ptr<scripted::Codec> codec{new scripted::Codec};
    std::vector<_J4AvioResource> rows;
    // Stays -1 until the factory has been called.
    int formatSeen = -1;
    boost::shared_ptr<MXfBufferControl> video{new MXfBufferControl};
    boost::shared_ptr<MXfBufferControlArray> audio{new MXfBufferControlArray};
    boost::shared_ptr<MXfBufferControl> anc{new MXfBufferControl};
    MxfRecLog log;
    std::unique_ptr<PxdEnc> enc;
};

TEST_F(Capture, OpensTheFirstCodecResourceAndAsksItsGop) {
    PxdEnc& e = make(-1);
    EXPECT_EQ(e.getMaxGop(), 15) << "before the device is opened";
    // Different from the 15 reported before opening, so the later 12 can only have come from the
    // card.
    codec->nPara = 12;
    ASSERT_EQ(e.initialize(), 0);
    EXPECT_EQ(codec->slotSeen, 2);
    EXPECT_EQ(formatSeen, 2);
    EXPECT_EQ(e.getMaxGop(), 12);
    EXPECT_EQ(e.state(), 2);
    // The line is written by the new thread, which may not have run yet when initialize returns,
    // hence the polling.
    EXPECT_TRUE(waitFor([&] { return logCapture.contains("MxfRec 002:Thread start PxdEnc::threadPic"); }));
    EXPECT_EQ(e.initialize(), -4) << "a second initialize while the capture thread runs";
}

// The input format as the card reports it, and the recorder's default format when the card cannot
// tell (no input signal): 1080i at 59.94 fields a second with drop-frame timecode.
TEST_F(Capture, SettingsFromTheCardOrTheDefaultFormat) {
    // The settings are asked for without an initialize before them.
    PxdEnc& e = make(-1);
    MxfRec::MxfWrapInfo s;
    ASSERT_EQ(e.getSettings(&s), 0);
    EXPECT_EQ(s.displayWidth, 1920);
    EXPECT_EQ(s.displayHeight, 1080);
    EXPECT_EQ(s.editRateNumerator, 60000);
    EXPECT_EQ(s.editRateDenominator, 1001);
    EXPECT_TRUE(s.progressive) << "the card's scan column is not 0";
    EXPECT_TRUE(s.dropFrame);

    codec->videoInformation = static_cast<J4_RESULT>(0xC0000002);
    // Filled with the opposite of the default format on purpose: width 720, progressive and no
    // drop frame must all have been overwritten for the checks below to hold.
    MxfRec::MxfWrapInfo d;
    d.displayWidth = 720;
    d.progressive = true;
    d.dropFrame = false;
    // The card's failure code is still returned although the structure has been filled with usable
    // defaults, so a caller cannot take a non-zero result to mean that nothing was written.
    EXPECT_EQ(e.getSettings(&d), static_cast<int>(0xC0000002));
    EXPECT_EQ(d.displayWidth, 1920);
    EXPECT_EQ(d.displayHeight, 1080);
    EXPECT_EQ(d.editRateNumerator, 60000);
    EXPECT_EQ(d.editRateDenominator, 1001);
    EXPECT_FALSE(d.progressive) << "the default format is interlaced";
    EXPECT_TRUE(d.dropFrame);
    EXPECT_EQ(e.getSettings(nullptr), -1);
}

// The three J4_RESULT fields are what the scripted card answers at the board, encoder and video
// mode steps; zero is success. The error is in the form lastError builds, and the state is 2 after
// a good set-up and 9 after a failed one.
struct SetUpCase {
    char const* name;
    int deviceIndex;
    bool noCodecRows;
    J4_RESULT board, encoder, videoMode;
    int result;
    char const* error;
    int state;
};

class SetUpFailure : public Capture, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpFailure, IsRecorded) {
    SetUpCase const& c = GetParam();
    // Leaves no codec row to choose, and is done before initialize because the factory passes on
    // the rows as they are at that moment.
    if (c.noCodecRows)
        rows = {scripted::row(J4RSC_TYPE_VIDEO, 0)};
    codec->initialiseBoard = c.board;
    codec->initialiseEncoder = c.encoder;
    codec->configVideoMode = c.videoMode;
    PxdEnc& e = make(c.deviceIndex);
    EXPECT_EQ(e.initialize(), c.result);
    EXPECT_EQ(lastError(), c.error);
    EXPECT_EQ(e.state(), c.state);
}

// A non-zero answer is not always a failure: 0x08000004 from the board is accepted, while the
// failing codes all have the top bit set. Those codes are returned unchanged and appear in the
// text as signed 32-bit numbers, for example 0x80000001 as -2147483647, while the record's own
// code names the step: -21 board, -22 video mode, -25 encoder.
INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpFailure,
    ::testing::Values(
        SetUpCase{"NoCodecResource", -1, true, 0, 0, 0, -20, "3 -20 Cannot get device resource", 9},
        SetUpCase{"UnmatchedSlot", 1, false, 0, 0, 0, -20, "3 -20 Cannot get device resource", 9},
        SetUpCase{"MatchedSlot", 3, false, 0, 0, 0, 0, "0 0 ", 2},
        SetUpCase{"BoardUsableCode", -1, false, 0x08000004, 0, 0, 0, "0 0 ", 2},
        SetUpCase{"BoardError", -1, false, static_cast<J4_RESULT>(0x80000001), 0, 0,
                  static_cast<J4_RESULT>(0x80000001), "2 -21 InitialiseBoard error -2147483647", 9},
        SetUpCase{"EncoderError", -1, false, 0, static_cast<J4_RESULT>(0x8A000005), 0,
                  static_cast<J4_RESULT>(0x8A000005), "2 -25 InitialiseEncoder(preset) error -1979711483", 9},
        SetUpCase{"VideoModeError", -1, false, 0, 0, static_cast<J4_RESULT>(0x90000005),
                  static_cast<J4_RESULT>(0x90000005), "2 -22 Video mode error -1879048187", 9}),
    [](::testing::TestParamInfo<SetUpCase> const& i) { return i.param.name; });

// The preset and the filter value that one recorder mode must hand to the card.
struct PresetCase {
    char const* name;
    int mode;
    int preset;
    int filter;
};

class Preset : public Capture, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(Preset, ConfiguresEncoderAndVideoMode) {
    PxdEnc& e = make();
    // Set before initialize, because that is where the encoder options and the video setting
    // checked below reach the card.
    e.setPresetMode(GetParam().mode);
    ASSERT_EQ(e.initialize(), 0);
    EncOption const o = codec->option();
    EXPECT_EQ(o.set_option, 0x40u);
    EXPECT_EQ(o.preset, GetParam().preset);
    VideoSetting const s = codec->setting();
    EXPECT_EQ(s.option_size, 32u);
    EXPECT_EQ(s.set_option, 0x1000u);
    EXPECT_EQ(s.sdi_tx_src, 16) << "encoder 0 is channel 1";
    EXPECT_EQ(s.filter[0], GetParam().filter);
}

// Mode 5 lies outside 0 to 2 and must give the same values as mode 1.
INSTANTIATE_TEST_SUITE_P(Modes, Preset,
                         ::testing::Values(PresetCase{"Mode0", 0, 18, 1}, PresetCase{"Mode1", 1, 33, 0},
                                           PresetCase{"Mode2", 2, 16, 0}, PresetCase{"Mode5", 5, 33, 0}),
                         [](::testing::TestParamInfo<PresetCase> const& i) { return i.param.name; });

TEST_F(Capture, StartRules) {
    PxdEnc& e = make();
    cmn::timecode tc;
    // A start before initialize is refused with -2 and recorded at level 1, lower than the card's
    // own failures.
    EXPECT_EQ(e.start(tc), -2);
    EXPECT_EQ(lastError(), "1 -2 Start failed. Not ready.");
    log.clear();
    ASSERT_EQ(e.initialize(), 0);
    // 107892 is one hour in 29.97 drop-frame counting: 108000 nominal frames less 2 in each of 54
    // minutes, 108 in all.
    tc.set_frame(107892);
    EXPECT_EQ(e.start(tc), 0);
    EXPECT_EQ(e.captureState(), 3);
    EXPECT_EQ(e.start(tc), -3);
    EXPECT_EQ(lastError(), "1 -3 Start failed. Already started.");
    // Index 3 is the fourth call the codec recorded, so three set-up calls come before it. The
    // frame count must arrive unchanged.
    EXPECT_EQ(codec->calls()[3], "StartEncode 0 107892");
}

TEST_F(Capture, StartEncodeFailureIsSevere) {
    codec->startEncode = static_cast<J4_RESULT>(0x9000000B);
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    EXPECT_EQ(e.start(tc), static_cast<J4_RESULT>(0x9000000B));
    EXPECT_EQ(lastError(), "3 -25 StartEncode error -1879048181");
    // A start that fails at the card leaves the encoder initialised, in the same state as before
    // the attempt.
    EXPECT_EQ(e.state(), 2);
}

TEST_F(Capture, AStopWithoutAbortDeliversUpToTheEndThenTerminatesTheQueues) {
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    ASSERT_EQ(e.start(tc), 0);
    codec->push(picture(0x01000000));
    codec->push(picture(0x01000001));
    // An empty codec queue shows that the thread has taken both pictures. Without this wait the
    // capture state could still read 3, the value directly after start.
    ASSERT_TRUE(waitFor([&] { return codec->queued() == 0; }));
    EXPECT_EQ(e.captureState(), 4);
    ASSERT_EQ(e.stop(false), 0);
    EXPECT_EQ(codec->calls().back(), "TerminateEncoder 0 1 0");
    // The last picture arrives after the stop was asked for, as a card finishing its stream would
    // send it, and it still has to be delivered.
    codec->push(picture(0x01000002, true));
    std::vector<Seen> got = drainVideo();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].tag, 0x01000000);
    EXPECT_EQ(got[1].length, 3001);
    // 3001 bytes round up to 3 blocks of 1024, which is 3072.
    EXPECT_EQ(got[1].capacity, 3072) << "whole 1024-byte blocks for the card";
    EXPECT_TRUE(got[2].isLast);
    EXPECT_EQ(got[2].tag, 0x01000002);
    int state = 0;
    EXPECT_EQ(e.waitCompletion(10000, &state), 0);
    // The two numbers come from different places: waitCompletion reports 5 for a finished capture,
    // while captureState reads 6 once the thread has ended.
    EXPECT_EQ(state, 5);
    EXPECT_EQ(e.captureState(), 6);
    EXPECT_TRUE(video->isTerminated());
    EXPECT_TRUE(audio->isTerminated());
    EXPECT_TRUE(anc->isTerminated());
}

TEST_F(Capture, AnAbortTerminatesFirstAndDiscardsUntilTheEnd) {
    PxdEnc& e = startedWithOnePicture();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(e.stop(true), 0);
    // Checked directly after stop returns, before the card has sent its end, because an abort must
    // release the queue's readers without waiting for the card.
    EXPECT_TRUE(video->isTerminated());
    codec->push(picture(2));
    codec->push(picture(3, true));
    ASSERT_TRUE(waitFor([&] { return e.captureState() == 6; }));
    // A timeout of 0 is enough, since capture state 6 has been seen and nothing more will be
    // added.
    MXfBuffer* marker = video->getReady(0);
    ASSERT_NE(marker, nullptr) << "a terminated queue still hands out the end marker";
    EXPECT_EQ(marker->tag, -1);
    EXPECT_TRUE(marker->isLast);
    EXPECT_EQ(video->getReady(0), nullptr) << "pictures read after the stop were discarded";
}

// The card still finishing its stream when the recorder lets go of the capture (a new recording
// initialises at once after a stop): the pictures it sends after the capture thread has ended.
struct LeftCase {
    char const* name;
    // What the card still holds when the recorder lets go. Whether the final entry has its end
    // mark decides the outcome.
    std::vector<scripted::Picture> left;
    bool released; // the encoder slot is free for the next recording
    char const* line;
};

class StreamLeftInTheCard : public Capture, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(StreamLeftInTheCard, IsReadToItsEndBeforeTheSlotIsGivenUp) {
    LeftCase const& c = GetParam();
    PxdEnc& e = startedWithOnePicture();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(e.stop(false), 0);
    // Queued without their callbacks: the capture thread, waiting for an event, never reads them.
    for (scripted::Picture const& p : c.left)
        codec->push(p, false);
    // Has to finish reading the card itself, because the capture thread was given no event for
    // these pictures.
    EXPECT_EQ(e.deinitialize(), 0);
    EXPECT_EQ(codec->queued(), 0u) << "every picture the card sent after the capture was read";
    EXPECT_TRUE(logCapture.contains(c.line)) << c.line;
    // A new initialize is the visible proof that the slot is free. It must succeed after a stream
    // read to its end and must fail after one that did not end.
    EXPECT_EQ(e.initialize() == 0, c.released) << lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, StreamLeftInTheCard,
    ::testing::Values(
        LeftCase{"TheRestOfTheStream",
                 {picture(2), picture(3, true)},
                 true,
                 "MxfRec 005:The encoder's stream read to its end after the capture (2 pictures)"},
        LeftCase{"AStreamThatNeverEnds",
                 {picture(2)},
                 false,
                 "MxfRec 006:The encoder's stream did not end (1 pictures read after the "
                 "capture, card -1879048176)"}),
    [](::testing::TestParamInfo<LeftCase> const& i) { return i.param.name; });

TEST_F(Capture, ThreeMissedEventsEndTheCaptureWithAnEncodeTimeout) {
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    // Nothing is pushed after this start, so the thread gets no event at all.
    ASSERT_EQ(e.start(tc), 0);
    MXfBuffer* b = video->getReady(-1); // waits through the three missed events
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, -1);
    EXPECT_TRUE(b->isLast);
    EXPECT_EQ(lastError(), "2 -26 Encode timeout");
    MXfBuffer* a = audio->getReady(0, 10000); // handed over right after the video end marker
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isLast) << "the audio streams end with it";
}

TEST_F(Capture, AFailedReadEndsTheCaptureWithTheCardsCode) {
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    ASSERT_EQ(e.start(tc), 0);
    scripted::Picture bad;
    // The failure comes from asking for the picture's size, so there is no picture to deliver and
    // only the end marker follows. Here the record carries the card's own code, 0x90000004 as
    // -1879048188, unlike the set-up failures with their fixed step codes.
    bad.sizeResult = static_cast<J4_RESULT>(0x90000004);
    codec->push(bad);
    MXfBuffer* b = video->getReady(10000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, -1);
    EXPECT_EQ(lastError(), "2 -1879048188 Encode error");
}

TEST_F(Capture, SixEmptySizesEndTheCapture) {
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    ASSERT_EQ(e.start(tc), 0);
    scripted::Picture empty;
    empty.size = 0;
    // All six queued before the one callback: the thread reads them back to back (a callback with the
    // first let it read that one before the rest were queued, and it then waited for an event).
    for (int i = 0; i < 6; ++i)
        codec->push(empty, false);
    codec->notifyOnly();
    MXfBuffer* b = video->getReady(10000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, -1) << "only the end marker";
    EXPECT_GE(b->capacity, PxdEnc::EmptyPictureSize) << "an empty size is read into 262144 bytes";
    // Six were queued and five read, so one is left.
    EXPECT_EQ(codec->queued(), 1u) << "the sixth empty size ends it before its read";
}

TEST_F(Capture, NoFreeVideoBufferEndsTheCaptureWithARecord) {
    // Replaces the fixture's queue of depth 4 before make hands it to the encoder. With one
    // buffer, the end marker finds no free buffer either, so the test watches the capture state
    // instead of reading the queue.
    video.reset(new MXfBufferControl);
    video->setQueueDepth(1);
    video->initialize();
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    ASSERT_EQ(e.start(tc), 0);
    codec->push(picture(1)); // takes the only buffer; nobody reads
    ASSERT_TRUE(waitFor([&] { return e.captureState() == 6; }));
    EXPECT_EQ(lastError(), "2 -27 Video buffer timeout");
    EXPECT_TRUE(video->isTerminated());
}

TEST_F(Capture, WaitingWithoutTimeAsksTheThreadToStop) {
    PxdEnc& e = make();
    ASSERT_EQ(e.initialize(), 0);
    int state = 0;
    // Both joins last 0 ms: the thread is asked to stop and interrupted; whether it has ended by the
    // second join is a race, so the first result may be either. It never waits.
    int const first = e.waitCompletion(0, &state);
    EXPECT_TRUE(first == -1 || first == 0) << first;
    // State 2 means initialised but never started.
    EXPECT_EQ(state, 2);
    EXPECT_EQ(e.waitCompletion(0, nullptr), 0) << "the thread object is gone";
    EXPECT_EQ(e.captureState(), 6) << "and the thread has ended, not been left running";
}

TEST_F(Capture, SideDataTravelsWithEachPicture) {
    PxdEnc& e = make(-1, 2, true);
    ASSERT_EQ(e.initialize(), 0);
    cmn::timecode tc;
    ASSERT_EQ(e.start(tc), 0);
    scripted::Picture p = picture(7, true);
    // A 256-byte header, 6144 bytes for the first channel and the start of the second. Channel 1
    // begins at 256 + 6144 = 6400, and the marks 0x11 and 0x22 at those two places show that the
    // split is made there.
    p.audio.assign(256 + 6144 + 6, 0);
    p.audio[0] = 2;
    p.audio[16] = 0x11;
    p.audio[22] = 6;
    p.audio[30] = 6;
    p.audio[256] = 0x11;
    p.audio[256 + 6144] = 0x22;
    // A 256-byte header followed by 4 bytes of content, the first of them 0xAB.
    p.meta.assign(256 + 4, 0);
    p.meta[0] = 1;
    p.meta[20] = 9;
    p.meta[22] = 4;
    p.meta[256] = 0xAB;
    codec->push(p);
    ASSERT_EQ(drainVideo().size(), 1u);
    // The capture ends with the picture and terminates the queues; each queue still hands out what
    // it holds.
    MXfBufferControl* q0 = nullptr;
    MXfBufferControl* q1 = nullptr;
    ASSERT_EQ(audio->getControl(0, &q0), 0);
    ASSERT_EQ(audio->getControl(1, &q1), 0);
    MXfBuffer* a0 = q0->getReady(10000);
    MXfBuffer* a1 = q1->getReady(10000);
    ASSERT_TRUE(a0 && a1);
    EXPECT_EQ(a0->data[0], 0x11);
    EXPECT_EQ(a1->data[0], 0x22);
    // The end mark of the picture has to be on its sound and side data too, so that each stream
    // ends with the same picture.
    EXPECT_TRUE(a0->isLast && a1->isLast);
    MXfBuffer* x = anc->getReady(10000);
    ASSERT_NE(x, nullptr);
    // The 4 content bytes are delivered behind 2 + 14 bytes of prefix, so the first of them stands
    // at index 16.
    EXPECT_EQ(x->length, 2 + 14 + 4);
    EXPECT_EQ(x->data[16], 0xAB);
    EXPECT_TRUE(x->isLast);
}

TEST(PxdEventAndCallback, OneWaitConsumesEverySignal) {
    PxdEvent event;
    event.prepEvent();
    event.signal();
    event.signal();
    EXPECT_EQ(event.waitEvent(10), 0);
    // Both signals were used up by the wait before, so this one runs out its 10 ms and returns 1.
    // After terminate even an endless wait returns, with -1.
    EXPECT_EQ(event.waitEvent(10), 1);
    event.terminate();
    EXPECT_EQ(event.waitEvent(-1), -1);
    CallBackParam p{};
    EXPECT_EQ(PxdEnc::callbackEnc(nullptr), -1);
    EXPECT_EQ(PxdEnc::callbackEnc(&p), -1);
    // The size is passed by reference and comes back rounded up to whole blocks, here from 1 to
    // 1024. The block is released with std::free, and a size of 0 gives no block.
    std::size_t size = 1;
    void* block = DmaAlignedAlloc(size);
    EXPECT_EQ(size, 1024u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 1024, 0u);
    std::free(block);
    size = 0;
    EXPECT_EQ(DmaAlignedAlloc(size), nullptr);
}

} // namespace
