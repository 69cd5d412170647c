// The capture-fed source on queues the test fills: the binding to the master metadata, the sound
// cadence and carry-over, the end of the material, the user stamps and the waits of the caller.
#include "DataSource.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <chrono>
#include <set>
#include <thread>

namespace {

// Fills video and sound queues by hand and pulls edit units out of a DataSource, checking what
// each pull delivers. Data goes from picture, marker and sound into the shared video and audio
// members, and from there through nextEditUnit to the sound elements, the user stamps and the
// written count. The tests that pull units first call queues, then setBuffers, setMasterMetadata
// and initialize on the source. Pictures drive the progress: a unit comes out per picture, while
// sound is cut to the edit rate and its remainder kept. The binding test needs no queues, since it
// looks only at what setMasterMetadata derives.
class Source : public testing_support::TempRoot {
protected:
    // The UMID bytes are a fixed pattern, byte i being i * 7 + 1 (1, 8, 15 up to 218), so two
    // calls describe the same material. The comparison of instance UIDs relies on that.
    boost::shared_ptr<WTQXDefaultMetadata> meta(MXFRational rate, bool drop, unsigned channels = 2,
                                                unsigned bits = 24) {
        auto m = boost::make_shared<WTQXDefaultMetadata>();
        m->essenceFormat = 2;
        m->editRate = rate;
        m->dropFrame = drop;
        m->channelCount = channels;
        m->quantizationBits = bits;
        std::vector<unsigned char> umid(32, 0);
        for (std::size_t i = 0; i < 32; ++i)
            umid[i] = static_cast<unsigned char>(i * 7 + 1);
        m->materialPackageUID = UMID(umid);
        return m;
    }
    // Replaces both queues, so a test that loops over cases starts each one without buffers left
    // from the case before. Depth, alignment and channel count are set before initialize.
    void queues(int channels) {
        video = boost::make_shared<MXfBufferControl>();
        video->initialize();
        audio = boost::make_shared<MXfBufferControlArray>();
        audio->setQueueDepth(20);
        audio->setAlign(0);
        audio->setArraySize(channels);
        audio->initialize();
    }
    // One picture of `bytes` bytes stamped with frame f of the mode (9-pin), or the end marker.
    void picture(int f, cmn::frame_mode const& mode, bool last = false, int bytes = 100) {
        MXfBuffer* b = video->getFree(0);
        ASSERT_NE(b, nullptr);
        b->keepDataResize(bytes, false);
        // A negative f goes into the tag as it is; other values are converted from a frame number
        // to the 9-pin time code of the given mode.
        b->tag = f < 0 ? f : mode.mode->frame_to_tc9pin(f).value;
        b->isLast = last;
        video->setReady(b);
    }
    // Ends the material without a picture: length 0, tag -1 and the last flag. This differs from
    // picture with last set, whose buffer has data and still counts as an edit unit.
    void marker() {
        MXfBuffer* b = video->getFree(0);
        b->length = 0;
        b->tag = -1;
        b->isLast = true;
        video->setReady(b);
    }
    // count 24-bit samples numbered from first.
    void sound(int ch, int count, int first = 0, bool last = false) {
        MXfBuffer* b = audio->getFree(ch, 0);
        ASSERT_NE(b, nullptr);
        b->keepDataResize(0, false);
        for (int i = 0; i < count; ++i) {
            // Low byte first, so sample 258 is stored as 02 01 00; sampleAt reads it back in the
            // same order.
            unsigned char s[3] = {static_cast<unsigned char>(first + i),
                                  static_cast<unsigned char>((first + i) >> 8),
                                  static_cast<unsigned char>((first + i) >> 16)};
            b->append(s, 3);
        }
        // Counts samples, not bytes: 2000 samples are 6000 bytes of data.
        b->itemCount = count;
        b->isLast = last;
        audio->setReady(ch, b);
    }
    // The index i counts samples of three bytes and is not checked against the size, so callers
    // assert the element's size first.
    static int sampleAt(WTQXSourceBuffer const& e, int i) {
        unsigned char const* p = e.get() + 3 * i;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }

    boost::shared_ptr<MXfBufferControl> video;
    boost::shared_ptr<MXfBufferControlArray> audio;
};

TEST_F(Source, BindingDerivesRatesModesAndLayout) {
    struct Case {
        MXFRational rate;
        bool drop;
        int base;
        bool field;
        int mode;
    };
    // At 60000/1001 and 50/1 the time code base is half the edit rate and fieldRate is true. The
    // two 30000/1001 rows differ only in the drop flag, which alone chooses between FRAME_MODE_29D
    // and FRAME_MODE_29.
    for (Case const& c : {Case{{60000, 1001}, true, 30, true, cmn::FRAME_MODE_59D},
                          Case{{25, 1}, false, 25, false, cmn::FRAME_MODE_25},
                          Case{{50, 1}, false, 25, true, cmn::FRAME_MODE_50},
                          Case{{30000, 1001}, true, 30, false, cmn::FRAME_MODE_29D},
                          Case{{30000, 1001}, false, 30, false, cmn::FRAME_MODE_29}}) {
        DataSource s;
        auto m = meta(c.rate, c.drop);
        s.setMasterMetadata(m);
        EXPECT_EQ(s.timecodeBase(), c.base) << c.rate.numerator;
        EXPECT_EQ(s.fieldRate(), c.field) << c.rate.numerator;
        EXPECT_EQ(s.timecodeModeCode(), c.mode) << c.rate.numerator;
        // Binding leaves the preset duration alone; it gives way to the real count only once the
        // material has ended, as WhereTheMaterialEnds checks.
        EXPECT_EQ(m->getDuration(), 648000);
    }
    DataSource s;
    // 24 channels are more than the source takes. The limit of 16 shows in the source and also in
    // m, because binding writes the reduced count back into the metadata object it was given.
    auto m = meta({30000, 1001}, true, 24, 16);
    s.setMasterMetadata(m);
    EXPECT_EQ(s.channelCount(), 16);
    EXPECT_EQ(m->getChannelCount(), 16u);
    EXPECT_EQ(s.bytesPerSample(), 2);
    // A sample takes whole bytes, so 20 bits need three bytes just as 24 bits do.
    for (unsigned bits : {20u, 24u}) {
        DataSource t;
        t.setMasterMetadata(meta({25, 1}, false, 2, bits));
        EXPECT_EQ(t.bytesPerSample(), 3);
    }
    // The basic material UMID becomes an extended one with length byte 0x33, the rest zero.
    auto const& bytes = s.systemUMID().getBytes();
    // The length byte counts what follows it: 0x33 is 51, and 13 bytes up to and including index
    // 12 plus 51 make 64.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes[12], 0x33);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 32, bytes.end()), std::vector<unsigned char>(32, 0));
    // Instance UIDs repeat for the same material and are version 4, variant 10.
    DataSource again;
    // A separate metadata object with equal contents, so equal UIDs must come from the material
    // and not from a shared object.
    again.setMasterMetadata(meta({30000, 1001}, true, 24, 16));
    // Both generators advance in step, so the whole sequence is compared and not just its first
    // UID.
    for (int i = 0; i < 20; ++i) {
        MXFUID const a = s.getInstanceUIDGenerator()->create();
        MXFUID const b = again.getInstanceUIDGenerator()->create();
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.bytes()[6] & 0xF0, 0x40);
        EXPECT_EQ(a.bytes()[8] & 0xC0, 0x80);
    }
}

TEST_F(Source, SoundCadencePerEditRate) {
    struct Case {
        MXFRational rate;
        int mode;
        std::vector<int> samples;
    };
    // At 48000 samples a second, 30000/1001 needs 1601.6 samples per edit unit, so five units hold
    // 8008: 1602 + 1601 + 1602 + 1601 + 1602. The sixth value, 1602, starts the cycle again. At
    // 60000/1001 it is 800.8 per unit, or 4004 in five.
    for (Case const& c : {Case{{30000, 1001}, cmn::FRAME_MODE_29D, {1602, 1601, 1602, 1601, 1602, 1602}},
                          Case{{25, 1}, cmn::FRAME_MODE_25, {1920, 1920, 1920}},
                          Case{{60000, 1001}, cmn::FRAME_MODE_59D, {801, 801, 800, 801, 801, 801}}}) {
        queues(1);
        DataSource s;
        s.setBuffers(video, audio, nullptr);
        s.setMasterMetadata(meta(c.rate, c.rate.denominator == 1001, 1));
        s.initialize();
        cmn::frame_mode const mode(c.mode);
        // One buffer covers the longest case, six units with 9610 samples together, so the cadence
        // is seen without a change of buffer.
        sound(0, 20000);
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            picture(100 + static_cast<int>(i), mode);
            ASSERT_TRUE(s.nextEditUnit());
            EXPECT_EQ(s.getAES3SoundElement(0)->size(), 3u * static_cast<unsigned>(c.samples[i]))
                << c.rate.numerator << " edit unit " << i;
        }
        // With one channel, index 1 is past the end and gives an empty pointer.
        EXPECT_FALSE(s.getAES3SoundElement(1));
    }
}

TEST_F(Source, SamplesCarryOverIntoTheNextEditUnit) {
    queues(1);
    DataSource s;
    s.setBuffers(video, audio, nullptr);
    s.setMasterMetadata(meta({30000, 1001}, true, 1));
    s.initialize();
    cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
    sound(0, 2000, 0);
    // The numbering continues from the first buffer, so a lost or repeated sample at the seam
    // would show up as a wrong value.
    sound(0, 2000, 2000);
    picture(0, mode);
    ASSERT_TRUE(s.nextEditUnit());
    auto e = s.getAES3SoundElement(0);
    ASSERT_EQ(e->size(), 1602u * 3);
    EXPECT_EQ(sampleAt(*e, 1601), 1601);
    picture(1, mode);
    ASSERT_TRUE(s.nextEditUnit());
    e = s.getAES3SoundElement(0);
    ASSERT_EQ(e->size(), 1601u * 3);
    // 398 carried, then 1203 of the next buffer.
    EXPECT_EQ(sampleAt(*e, 0), 1602);
    EXPECT_EQ(sampleAt(*e, 397), 1999);
    EXPECT_EQ(sampleAt(*e, 398), 2000);
    // Index 1600 less the 398 carried samples is index 1202 of the second buffer, whose numbering
    // starts at 2000.
    EXPECT_EQ(sampleAt(*e, 1600), 2000 + 1202);
}

TEST_F(Source, WhereTheMaterialEnds) {
    struct Case {
        char const* name;
        int pictures;     // ordinary pictures before the end
        bool lastCarries; // the last picture carries the end flag and data
        bool soundLast;   // the sound of the first picture is marked last
        int written;      // edit units the driver gets
    };
    // The pictures decide the end. A bare marker adds no unit, a flagged picture with data adds
    // one (2 + 1 = 3), and a last flag on the first sound buffer still leaves three pictures to be
    // written.
    for (Case const& c :
         {Case{"marker after three", 3, false, false, 3},
          Case{"end flag on a real picture", 2, true, false, 3}, Case{"nothing captured", 0, false, false, 0},
          Case{"sound marked last drops no picture", 3, false, true, 3}}) {
        queues(1);
        DataSource s;
        s.setBuffers(video, audio, nullptr);
        auto m = meta({30000, 1001}, true, 1);
        s.setMasterMetadata(m);
        s.initialize();
        cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
        for (int i = 0; i < c.pictures; ++i) {
            // 1602 samples per picture are enough for any unit of this cadence, so sound does not
            // run short before the pictures end.
            sound(0, 1602, 0, c.soundLast && i == 0);
            picture(i, mode);
        }
        if (c.lastCarries) {
            sound(0, 1602, 0, true);
            picture(c.pictures, mode, true);
        } else {
            marker();
        }
        int written = 0;
        while (s.nextEditUnit())
            ++written;
        EXPECT_EQ(written, c.written) << c.name;
        // Reaching the end puts the number of units written into the metadata, replacing the
        // preset duration; with nothing captured it becomes 0.
        EXPECT_EQ(m->getDuration(), c.written) << c.name;
        EXPECT_EQ(s.written(), c.written) << c.name;
    }
}

TEST_F(Source, UserStampsFollowTheEditUnits) {
    queues(0);
    MxfRecLog log;
    DataSource s;
    s.setLog(&log);
    // No sound queue is bound, which goes with the channel count of 0 in the metadata.
    s.setBuffers(video, nullptr, nullptr);
    auto m = meta({30000, 1001}, true, 0);
    s.setMasterMetadata(m);
    s.initialize();
    cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
    int const start = 107891; // 00:59:59;29: an hour is 107892 frames in drop-frame counting
    // Coded order I0 P3 B1 B2: the stamps still count the edit units; an unreadable time code in
    // between takes its place in the count and is recorded.
    std::vector<int> const tags = {start, start + 3, start + 1, -7};
    // The value -7 only tells this loop to queue a picture whose tag is no readable time code; it
    // does not itself reach the source.
    for (int t : tags) {
        if (t == -7) {
            MXfBuffer* b = video->getFree(0);
            b->keepDataResize(10, false);
            b->tag = 0x7F7F7F7F;
            b->isLast = false;
            video->setReady(b);
        } else {
            picture(t, mode);
        }
    }
    // The bytes are frames, seconds, minutes and hours in BCD, with 0x40 added to the frames for
    // drop-frame. Frame 29 becomes 0x69 in 00:59:59;29, and the next unit is 01:00:00;00, or 40 00
    // 00 01. The second picture's tag is start + 3, yet its stamp is start + 1.
    std::vector<std::string> expected = {"69595900", "40000001", "41000001", "42000001"};
    for (std::string const& e : expected) {
        ASSERT_TRUE(s.nextEditUnit());
        WTQXUserStamp const u = s.getUserStamp();
        EXPECT_EQ(u[0], 0x81);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", u[1], u[2], u[3], u[4]);
        EXPECT_EQ(hex, e);
    }
    int level = 0, code = 0;
    log.get(&level, &code, nullptr);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(code, -13);
    EXPECT_EQ(m->getStartTimecode(), start);
    cmn::timecode tc;
    // The result is the number of units delivered, and tc holds the frame of the last one: start
    // plus 3 for the fourth unit, although that picture had no readable time code.
    EXPECT_EQ(s.getCurrentTime(tc), 4);
    EXPECT_EQ(tc.frame, start + 3);
}

TEST_F(Source, FieldRateMarksTheSecondFieldOfEachFrame) {
    queues(0);
    DataSource s;
    s.setBuffers(video, nullptr, nullptr);
    s.setMasterMetadata(meta({50, 1}, false, 0));
    s.initialize();
    cmn::frame_mode const mode(cmn::FRAME_MODE_50);
    for (int i = 0; i < 4; ++i)
        picture(1000 + i, mode);
    std::vector<bool> second;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.nextEditUnit());
        // Two edit units share one frame number at base 25, so the top bit of the hours byte tells
        // them apart. It is set on the second and fourth unit.
        second.push_back((s.getUserStamp()[4] & 0x80) != 0); // hours byte, base 25
    }
    EXPECT_EQ(second, (std::vector<bool>{false, true, false, true}));
}

TEST_F(Source, WaitsOfTheCallerThread) {
    queues(0);
    DataSource s;
    cmn::timecode tc;
    int count = 0;
    EXPECT_EQ(s.getCurrentTime(tc), -1); // before initialize
    s.setBuffers(video, nullptr, nullptr);
    s.setMasterMetadata(meta({30000, 1001}, true, 0));
    s.initialize();
    cmn::frame_mode const mode(cmn::FRAME_MODE_29D);
    auto t0 = std::chrono::steady_clock::now();
    // With no picture queued the wait gives up by itself after about a second; the bounds leave
    // room for a busy machine.
    EXPECT_EQ(s.waitFrame(tc, count), -1);
    double const waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 3.0);
    // The unit arrives 200 ms into the second wait, well inside its time limit, so waitFrame has
    // to be woken from another thread.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture(500, mode);
        s.nextEditUnit();
    });
    EXPECT_EQ(s.waitFrame(tc, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tc.frame, 500);
    // The writer uses the source and the video queue, so it must be finished before this thread
    // touches them again.
    writer.join();
    // A unit that came just before the end is still reported once, then the ended source says -1.
    picture(501, mode);
    ASSERT_TRUE(s.nextEditUnit());
    s.terminate();
    EXPECT_EQ(s.waitFrame(tc, count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(s.waitFrame(tc, count), -1);
    EXPECT_EQ(s.getCurrentTime(tc), -1);
    EXPECT_FALSE(s.nextEditUnit()); // the terminated queue holds nothing more
}

} // namespace
