// Edit units of the data source: element sizes from the index or the format, sound cadence and
// discontinuities, time code and user stamp, the end of the material and its failures.
#include "SpliceTestSupport.h"

#include <mxfsplice/ANCAcquisitionMetadata.h>

#include <wtqxutil/GioFileDevice.h>

#include <gtest/gtest.h>

namespace {

using namespace splicetest;

// mpeg() writes the essence, index and sound files and returns a matching description; open()
// stores that text as clip.dat and initializes a source from it. A test that needs other file
// contents replaces the files between the two calls, since mpeg() would overwrite them.
class EditUnits : public ::testing::Test {
protected:
    // MPEG HD material of n edit units of 100 bytes with an index, and raw 16-bit sound files.
    std::string mpeg(int units, std::string const& rate, int channels, std::string const& extra = "") const {
        // One line of "100" for each edit unit, matching the 100 bytes each gets in video.bin.
        std::string index;
        for (int i = 0; i < units; ++i)
            index += "100\n";
        work.write("video.bin", std::string(static_cast<std::size_t>(units) * 100, 'v'));
        work.write("video.idx", index);
        std::string text = "primaryEssence=video.bin\nprimaryEssenceIndex=video.idx\nessenceFormat=2\n"
                           "profileAndLevel=0x44\neditRate=" +
                           rate + "\nchannelCount=" + std::to_string(channels) + "\nquantizationBits=16\n";
        std::string names;
        for (int i = 0; i < channels; ++i) {
            std::string const name = "s" + std::to_string(i) + ".raw";
            // 4000 bytes for each edit unit are more than the rates used with sound need: 1920
            // samples or 3840 bytes at 25, at most 1602 samples or 3204 bytes at 30000/1001. The
            // sound therefore does not run out before the picture unless a test shortens it.
            work.write(name, std::string(static_cast<std::size_t>(units) * 4000, '\0'));
            names += (i ? ";" : "") + name;
        }
        // Without channels the soundEssence entry is left out altogether instead of being written
        // empty.
        if (channels)
            text += "soundEssence=" + names + "\n";
        // extra comes last, after the entries that mpeg() writes itself.
        return text + extra;
    }

    // Each call overwrites clip.dat. A failure in initialize() leaves through here, so the failure
    // tests wrap the call to open() as well as the one to nextEditUnit().
    boost::shared_ptr<DataSource> open(std::string const& text, bool verbose = false) const {
        work.write("clip.dat", text);
        auto source = work.source("clip.dat", verbose);
        source->initialize();
        return source;
    }

    // Sample counts of channel 0 per edit unit, until the material ends.
    static std::vector<std::size_t> soundSizes(DataSource& source) {
        // The element is a temporary that is released at the end of its statement, so none is held
        // when the loop asks for the next edit unit. Dividing by 2 turns bytes of 16-bit sound
        // into samples.
        std::vector<std::size_t> sizes;
        while (source.nextEditUnit())
            sizes.push_back(source.getAES3SoundElement(0)->size() / 2);
        return sizes;
    }

    Workspace work;
};

TEST_F(EditUnits, SoundCadenceAtNTSCAndPALRates) {
    auto ntsc = open(mpeg(5, "30000/1001", 1));
    // 48000 * 1001 / 30000 is 1601.6 samples, which is not whole. Five edit units together take
    // 8008, spread as 1602, 1601, 1602, 1601, 1602.
    EXPECT_EQ(soundSizes(*ntsc), (std::vector<std::size_t>{1602, 1601, 1602, 1601, 1602}));
    auto pal = open(mpeg(3, "25/1", 1));
    // 48000 / 25 divides evenly, so each edit unit gets 1920 samples.
    EXPECT_EQ(soundSizes(*pal), (std::vector<std::size_t>{1920, 1920, 1920}));
}

// A discontinuity "100,93" means that from edit unit 100 on, the sound is that of audio edit unit
// 93. Its sample counts must follow the audio position and not the picture position, or the
// cadence would no longer fit the sound.
TEST_F(EditUnits, DiscontinuitiesKeepTheCadenceOfTheAudioEditUnit) {
    // The run without discontinuities is the reference for both maps.
    std::vector<std::size_t> const plain = soundSizes(*open(mpeg(110, "30000/1001", 1)));
    ASSERT_EQ(plain.size(), 110u);
    // 90 is a whole number of five-edit-unit cadences before 100; 93 is not.
    for (int audio : {90, 93}) {
        std::string const map = "audioDiscontinuities=100," + std::to_string(audio) + "\n";
        std::vector<std::size_t> const cut = soundSizes(*open(mpeg(110, "30000/1001", 1, map)));
        ASSERT_EQ(cut.size(), 110u);
        for (std::size_t i = 0; i < 100; ++i)
            EXPECT_EQ(cut[i], plain[i]) << i;
        // For audio 93, edit unit 100 must match plain[93]. 93 is at place 3 of the cadence of
        // five, giving 1601 samples, while plain[100] is at place 0 with 1602. For audio 90 both
        // are at place 0.
        for (std::size_t i = 100; i < 110; ++i)
            EXPECT_EQ(cut[i], plain[i - 100 + static_cast<std::size_t>(audio)]) << audio << ": " << i;
    }
    // If these two counts were equal, a source that ignored the map could pass the loop above at
    // that edit unit.
    EXPECT_NE(plain[100], plain[93]) << "the test needs edit units whose counts differ";
}

TEST_F(EditUnits, SoundBytesComeFromTheFilesInOrder) {
    std::string text = mpeg(2, "25/1", 1);
    std::string samples;
    // Each sample holds its own number, low byte first, so the first bytes of an element tell
    // where in the file it was read.
    for (int i = 0; i < 2 * 1920; ++i)
        samples += std::string{static_cast<char>(i & 0xFF), static_cast<char>(i >> 8)};
    // Has to come after mpeg(), which writes a silent s0.raw, and before open().
    work.write("s0.raw", samples);
    auto source = open(text);
    ASSERT_TRUE(source->nextEditUnit());
    ASSERT_TRUE(source->nextEditUnit());
    auto second = source->getAES3SoundElement(0);
    // The second edit unit starts at sample 1920, which is 0x0780, so its bytes are 0x80 and 0x07.
    EXPECT_EQ(second->get()[0], 1920 & 0xFF);
    EXPECT_EQ(second->get()[1], 1920 >> 8);
}

TEST_F(EditUnits, D10ElementsAt25) {
    // Both files hold exactly two elements, so the third call has nothing left to read. No index
    // is named: D-10 elements have a fixed size.
    work.write("d10.bin", std::string(2 * 250000, 'p'));
    work.write("d10.snd", std::string(2 * 61444, 's'));
    auto source = open("primaryEssence=d10.bin\nsoundEssence=d10.snd\nessenceFormat=0\neditRate=25/1\n"
                       "bitRate=50000000\n");
    // 50000000 bits a second are 6250000 bytes, and a 25th of that is 250000. The size is known
    // before the first edit unit is read.
    EXPECT_EQ(source->getPrimaryElementSize(), 250000u);
    ASSERT_TRUE(source->nextEditUnit());
    EXPECT_EQ(source->getD10PictureElement()->size(), 250000u);
    EXPECT_EQ(source->getD10SoundElement()->size(), 61444u);
    // D-10 sound is one element for all channels, so asking for a single channel's AES3 element is
    // refused.
    EXPECT_EQ(failureOf([&] { source->getAES3SoundElement(0); }), assertion("has AES3 essence"));
    ASSERT_TRUE(source->nextEditUnit());
    EXPECT_FALSE(source->nextEditUnit()) << "the essence ends";
}

TEST_F(EditUnits, TimecodeLinesAndUserStampAtDropFrameRates) {
    // Capturing has to start before the edit units are read, because the verbose source prints a
    // label for each one as it goes. The call that finds the end prints none.
    testing::internal::CaptureStdout();
    auto ntsc = open(mpeg(2, "30000/1001", 0, "dropFrame=true\n"), true);
    ASSERT_TRUE(ntsc->nextEditUnit());
    ASSERT_TRUE(ntsc->nextEditUnit());
    EXPECT_FALSE(ntsc->nextEditUnit());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00:00:00;00\n00:00:00;01\n");

    testing::internal::CaptureStdout();
    auto high = open(mpeg(2, "60000/1001", 0, "dropFrame=true\n"), true);
    ASSERT_TRUE(high->nextEditUnit());
    WTQXUserStamp const first = high->getUserStamp();
    ASSERT_TRUE(high->nextEditUnit());
    WTQXUserStamp const second = high->getUserStamp();
    // At 60000/1001 two edit units share one label. The separator tells them apart: a comma in the
    // first of the pair, a semicolon in the second.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00:00:00,00\n00:00:00;00\n");
    // The stamps are copies, so the first can still be checked after the source has moved on.
    EXPECT_EQ(first[0], 0x81);
    EXPECT_EQ(first[1], 0x40) << "frames 00 with the drop-frame flag";
    EXPECT_EQ(first[2], 0x00) << "pair flag clear";
    EXPECT_EQ(second[2], 0x80) << "pair flag in bit 7 of the seconds";
    for (std::size_t i = 5; i < 17; ++i)
        EXPECT_EQ(second[i], 0) << i;
}

TEST_F(EditUnits, DropFrameLabelsAreSkippedAtTheMinute) {
    testing::internal::CaptureStdout();
    // 1799 is 59 * 30 + 29, the last label of the first minute. Drop-frame counting leaves out
    // labels 00 and 01 of the next minute, so the following edit unit is 00:01:00;02.
    auto source = open(mpeg(2, "30000/1001", 0, "dropFrame=true\nstartTimecode=1799\n"), true);
    ASSERT_TRUE(source->nextEditUnit());
    ASSERT_TRUE(source->nextEditUnit());
    WTQXUserStamp const stamp = source->getUserStamp();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00:00:59;29\n00:01:00;02\n");
    // Frames are stored as decimal digits with the flag 0x40 on top: 0x40 | 0x02.
    EXPECT_EQ(stamp[1], 0x42) << "frames 02 with the drop-frame flag";
    EXPECT_EQ(stamp[3], 0x01);
}

TEST_F(EditUnits, StartTimecodeAndPairFlagAt50) {
    auto source = open(mpeg(2, "50/1", 0, "startTimecode=90061\n"));
    ASSERT_TRUE(source->nextEditUnit());
    WTQXUserStamp const a = source->getUserStamp();
    ASSERT_TRUE(source->nextEditUnit());
    WTQXUserStamp const b = source->getUserStamp();
    // 90061 edit units at 50 are 45030 frames and a half at 25: 00:30:01:05, second of the pair.
    EXPECT_EQ(a[4], 0x80 | 0x00);
    // The stamp keeps decimal digits in its nibbles, so 30 minutes is 0x30 and not 0x1E.
    EXPECT_EQ(a[3], 0x30);
    EXPECT_EQ(a[2], 0x01);
    EXPECT_EQ(a[1], 0x05);
    EXPECT_EQ(b[4], 0x00) << "a new pair: flag in bit 7 of the hours at 25";
    // Edit unit 90062 is the first half of frame 45031, hence frame 06 with the flag clear.
    EXPECT_EQ(b[1], 0x06);
}

// Covers failures while opening as well as those at the first edit unit, so both calls are inside
// failureOf() where needed.
TEST_F(EditUnits, FailuresOfRatesAndFormats) {
    EXPECT_EQ(failureOf([&] { open(mpeg(2, "23/1", 0))->nextEditUnit(); }),
              assertion("valid rounded timecode base"));
    std::string const noRate = "primaryEssence=video.bin\nprimaryEssenceIndex=video.idx\nessenceFormat=2\n";
    // Called just for the files it writes; the returned description is dropped in favour of the
    // incomplete ones here.
    mpeg(1, "25/1", 0);
    EXPECT_NE(failureOf([&] { open(noRate); }).find("non-zero frame rate"), std::string::npos);
    std::string const noIndex = "primaryEssence=video.bin\nessenceFormat=2\neditRate=25/1\n";
    EXPECT_EQ(failureOf([&] { open(noIndex)->nextEditUnit(); }), assertion("has index file for VBE essence"));
    // The text now has essenceFormat twice. The failure concerns the format and no longer the
    // index, so the later entry, 3, is the one that counts.
    EXPECT_EQ(failureOf([&] { open(noIndex + "essenceFormat=3\n")->nextEditUnit(); }),
              assertion("valid essence format"));
}

TEST_F(EditUnits, IndexLinesAndTheEndOfTheMaterial) {
    auto source = open(mpeg(3, "25/1", 0));
    int n = 0;
    while (source->nextEditUnit())
        ++n;
    EXPECT_EQ(n, 3) << "the last line's line end ends the material after its number";
    // Reaching the end also finishes the source, and its getters then refuse to answer. Whoever
    // needs the metadata after the end must fetch it beforehand, as is done next.
    EXPECT_EQ(failureOf([&] { source->getMasterMetadata(); }), assertion("is initialized"));

    auto counted = open(mpeg(3, "25/1", 0, "origin=1\n"));
    auto metadata = counted->getMasterMetadata();
    // The loop has no body because reading to the end is what settles the duration. It is stored
    // in the metadata object already handed out: 3 delivered edit units less an origin of 1 make
    // 2.
    while (counted->nextEditUnit()) {
    }
    EXPECT_EQ(boost::static_pointer_cast<WTQXDefaultMetadata>(metadata)->duration, 2) << "delivered - origin";

    // Replaces the index but keeps the clip.dat of the last open(), which is why the source is
    // created directly here. The first line is valid, so the failure comes at the second edit
    // unit.
    work.write("video.idx", "100\nabc\n100\n");
    auto broken = work.source("clip.dat");
    broken->initialize();
    EXPECT_TRUE(broken->nextEditUnit());
    EXPECT_EQ(failureOf([&] { broken->nextEditUnit(); }), assertion("read index size"));
    // The third index line is valid, yet it is not reached: a failure ends the source for good
    // instead of letting it skip the bad line.
    EXPECT_EQ(failureOf([&] { broken->nextEditUnit(); }), assertion("is initialized"))
        << "finished after a failure";
}

TEST_F(EditUnits, AnIndexSizeBeyondTheEssenceFailsBeforeAllocating) {
    std::string const text = mpeg(2, "25/1", 0);
    // 4000000000 still fits into an unsigned 32-bit number, so the size passes as a number and
    // must be held against the 200 bytes of essence. The expected failure is that of a read, not
    // of a huge allocation.
    work.write("video.idx", "100\n4000000000\n");
    auto source = open(text);
    ASSERT_TRUE(source->nextEditUnit());
    EXPECT_EQ(failureOf([&] { source->nextEditUnit(); }), assertion("successful read()"));
}

TEST_F(EditUnits, SoundThatEndsBeforeThePictureFails) {
    std::string const text = mpeg(2, "25/1", 1);
    // 3840 bytes cover the first edit unit and 10 are left for the second. Sound that ends early
    // is a failure, unlike the picture's end, where nextEditUnit() returns false.
    work.write("s0.raw", std::string(3840 + 10, '\0'));
    auto source = open(text);
    ASSERT_TRUE(source->nextEditUnit());
    EXPECT_EQ(failureOf([&] { source->nextEditUnit(); }), assertion("successful read()"));
}

TEST_F(EditUnits, GettersGuardTheirState) {
    auto source = open(mpeg(2, "25/1", 4));
    // No edit unit has been read yet, so there is no element to give.
    EXPECT_EQ(failureOf([&] { source->getMPEGHDPictureElement(); }), assertion("has data"));
    ASSERT_TRUE(source->nextEditUnit());
    // Channels count from 0, so with four of them 4 is the first invalid number.
    EXPECT_EQ(failureOf([&] { source->getAES3SoundElement(4); }), assertion("valid channel"));
    EXPECT_EQ(failureOf([&] { source->getD10PictureElement(); }), assertion("has D-10 essence"));
    EXPECT_EQ(failureOf([&] { source->seekEditUnit(0); }), assertion("is seekable"));
    EXPECT_FALSE(source->getANCDataElement()) << "no ANC element without acquisition metadata";
    EXPECT_TRUE(source->getPictureMetadata().empty());
    WTQXMetadataItems const package = source->getPackageMetadata();
    // Guards the access to package[0] below, which is undefined on an empty list.
    ASSERT_FALSE(package.empty());
    EXPECT_EQ(package[0].first, 0x83u);
    // The kit must hand an edit unit's elements back before it asks for the next.
    auto held = source->getMPEGHDPictureElement();
    EXPECT_EQ(failureOf([&] { source->nextEditUnit(); }), assertion("primary essence buffer is available"));
}

// The package UID is fixed in the description and both sources read the same text, so the first
// UID from two separate generators must agree.
TEST_F(EditUnits, RepeatableInstanceUIDsForOneMaterial) {
    std::string const text = mpeg(1, "25/1", 0,
                                  "materialPackageUID=06.0A.2B.34.01.01.01.05.01.01.0D.23.13.00.00.00."
                                  "01.02.03.04.05.06.07.08.09.0A.0B.0C.0D.0E.0F.10\n");
    MXFUID const a = open(text)->getInstanceUIDGenerator()->create();
    MXFUID const b = open(text)->getInstanceUIDGenerator()->create();
    EXPECT_EQ(a, b);
}

TEST_F(EditUnits, XMLGoesToTheKitOrIntoTheNRTText) {
    work.write("meta.xml", "<m/>");
    // The height is left open, because it decides where the XML goes: with 1080 lines the source
    // returns it from getXMLMetadata(), with 720 it moves into the NRT text and the other getter
    // is empty.
    std::string const avc = "primaryEssence=video.bin\nprimaryEssenceIndex=video.idx\nessenceFormat=5\n"
                            "editRate=25/1\nxmlMetadata=meta.xml\ndisplayWidth=1920\n";
    mpeg(1, "25/1", 0);
    auto hd = open(avc + "displayHeight=1080\nprogressive=true\n");
    // begin() and end() come from two separate calls, which works only as long as getXMLMetadata()
    // returns a reference to one and the same container.
    EXPECT_EQ(std::string(hd->getXMLMetadata().begin(), hd->getXMLMetadata().end()), "<m/>");
    EXPECT_EQ(hd->getMasterMetadata()->getNRTDescriptiveMetadata(), "");
    auto other = open(avc + "displayHeight=720\nprogressive=true\n");
    EXPECT_TRUE(other->getXMLMetadata().empty());
    EXPECT_EQ(other->getMasterMetadata()->getNRTDescriptiveMetadata(), "<m/>");
    EXPECT_TRUE(other->useNoBodyPartitions());
}

TEST_F(EditUnits, WritingChoicesFollowTheMaterial) {
    auto plain = open(mpeg(1, "25/1", 0));
    EXPECT_FALSE(plain->isCBEVideoEssence()) << "MPEG HD with an index varies";
    EXPECT_FALSE(plain->useSingleBodyPartition()) << "duration unknown";
    EXPECT_FALSE(plain->useNoBodyPartitions());
    EXPECT_FALSE(plain->isSeekable());
    EXPECT_FALSE(plain->hasPictureMetadata());
    // In contrast to the plain material the duration is now stated, and together with this version
    // value it allows a single body partition.
    auto single = open(mpeg(1, "25/1", 0, "version=259\nduration=1\n"));
    EXPECT_TRUE(single->useSingleBodyPartition());
    // The description still names an index, but with the studio profile the size comes from the
    // bit rate: 8000000 / 8 / 25 = 40000 bytes.
    auto studio = open(mpeg(1, "25/1", 0, "mpeg4StudioProfile=true\nbitRate=8000000\n"));
    EXPECT_TRUE(studio->isCBEVideoEssence());
    EXPECT_EQ(studio->getPrimaryElementSize(), 40000u);
}

TEST_F(EditUnits, AcquisitionMetadataAsPictureMetadataOrANCElements) {
    // The change starts at edit unit 1, so edit unit 0 shows how the source behaves before any
    // metadata applies.
    work.write("pictures.txt", "Storage=PictureMetadata\n[AcquisitionMetadataChange]\n{\nEditUnit=1\n"
                               "[LensUnitMetadata]\n{\nIrisInFNumber=2800\n}\n}\n");
    auto pictures = open(mpeg(3, "25/1", 0, "realTimeMetadata=pictures.txt\n"));
    EXPECT_TRUE(pictures->hasPictureMetadata());
    EXPECT_FALSE(pictures->getMasterMetadata()->hasANCData());
    ASSERT_TRUE(pictures->nextEditUnit());
    EXPECT_TRUE(pictures->getPictureMetadata().empty()) << "no sets before the first change";
    ASSERT_TRUE(pictures->nextEditUnit());
    WTQXMetadataItems const items = pictures->getPictureMetadata();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, 136u);
    // Metadata stored with the picture does not appear a second time as ANC data.
    EXPECT_FALSE(pictures->getANCDataElement());

    // Without a Storage line the metadata goes into ANC packets.
    work.write("anc.txt", "[AcquisitionMetadataChange]\n{\nEditUnit=1\n[LensUnitMetadata]\n{\n"
                          "IrisInFNumber=2800\n}\n}\n");
    auto anc = open(mpeg(3, "25/1", 0, "realTimeMetadata=anc.txt\n"));
    EXPECT_FALSE(anc->hasPictureMetadata());
    EXPECT_TRUE(anc->getMasterMetadata()->hasANCData());
    ASSERT_TRUE(anc->nextEditUnit());
    // With ANC storage the element exists even when there is nothing to send, and is then empty; a
    // null element means that the material has no ANC data at all.
    ASSERT_TRUE(anc->getANCDataElement());
    EXPECT_EQ(anc->getANCDataElement()->size(), 0u) << "no sets, no packets, no bytes";
    ASSERT_TRUE(anc->nextEditUnit());
    auto element = anc->getANCDataElement();
    // 16 bytes are the packet count and the header of one packet, so anything beyond them is
    // payload. The check also guards the index 16 below.
    ASSERT_GT(element->size(), 16u);
    EXPECT_EQ(element->get()[1], 1) << "one packet";
    EXPECT_EQ(element->get()[3], 11) << "line 11 by default";
    EXPECT_EQ(element->get()[16], 0x43);
    // The pointer has to be given up before the next edit unit is requested, as a held element
    // keeps its buffer in use. The earlier checks used temporaries, which release themselves.
    element.reset();
    EXPECT_TRUE(anc->nextEditUnit());
}

// The GIO device is process-wide once loaded; CTest runs every test in a process of its own.
TEST_F(EditUnits, EssenceThroughTheGIODevice) {
    util::gio_init();
    // Skips instead of failing, since GIO is loaded at run time and may be absent on the machine.
    if (!util::gio_available())
        GTEST_SKIP() << "GIO cannot be loaded here";
    std::string const text = mpeg(2, "25/1", 1);
    std::string picture(200, '\0');
    // Each byte holds its own position, so the second edit unit of 100 bytes has to start with
    // 100.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i);
    work.write("video.bin", picture);
    auto source = open(text);
    ASSERT_TRUE(source->nextEditUnit());
    ASSERT_TRUE(source->nextEditUnit());
    EXPECT_EQ(source->getMPEGHDPictureElement()->get()[0], 100);
    EXPECT_EQ(source->getAES3SoundElement(0)->size(), 3840u);
    EXPECT_FALSE(source->nextEditUnit());
}

TEST(ANCFrame, ElementBytes) {
    testing_support::TempRootGuard root;
    util::buffer element;
    // The buffer starts with a byte in it, so the size of 0 afterwards shows that writing an empty
    // frame also clears old content.
    element.append("x", 1);
    MXFANCAcquisitionMetadata::writeANCFrame(MXFANCFrameValue(), element);
    EXPECT_EQ(element.size(), 0u) << "no packets, no bytes";
    MXFANCFrameValue frame;
    MXFANCAcquisitionMetadata::impl::addDataToANCFrame(std::vector<std::uint8_t>(8, 0xAB), 1, 11, 4, 4,
                                                       frame);
    // 8 data bytes become 12: the bytes 43 05, a data count and 01 go in front.
    ASSERT_EQ(frame[0].payload.size(), 12u);
    MXFANCAcquisitionMetadata::writeANCFrame(frame, element);
    // 2 bytes of packet count, 14 of packet header and 12 of payload make 28.
    ASSERT_EQ(element.size(), 28u);
    std::vector<unsigned char> const head(element.data(), element.data() + 16);
    EXPECT_EQ(head, (std::vector<unsigned char>{0, 1, 0, 11, 4, 4, 0, 12, 0, 0, 0, 12, 0, 0, 0, 1}));
    EXPECT_EQ(element.data()[16], 0x43);
    EXPECT_EQ(element.data()[17], 0x05);
    // The data count covers the 01 and the 8 data bytes, but neither itself nor the two bytes
    // before it.
    EXPECT_EQ(element.data()[18], 9);
    EXPECT_EQ(element.data()[19], 1);
}

} // namespace
