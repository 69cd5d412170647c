// D-10 both ways: the six variants' parameters, the coder's edit units, the parser over ffmpeg's
// two-second file, and files the kit writes at 625 and 525 lines as ffprobe, ffmpeg, mediainfo and
// the independent reader see them.
#include "DescriptorExtensions.h"
#include <wtqx/GenericKLVWriter.h>
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFD10Essence.h"
#include <wtqx/MXFIndex.h>
#include "MXFReader.h"
#include "MXFWriter.h"
#include "OP1aHeader.h"
#include "PictureDescriptorBuilders.h"
#include "ReaderLabels.h"

#include <fixtures/TempRoot.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace kittest;

namespace {

std::string const Fixtures = MXFKIT_FIXTURES;

KLVKey containerLabel(unsigned char variant) {
    return key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01." + hexByte(variant) + ".01");
}

struct Variant {
    char const* name;
    unsigned char ss;
    bool ntsc;
    uint32_t bitRate;
    uint32_t pictureElement;
    uint32_t picturePart;
    uint32_t soundPart;
};

Variant const Variants[] = {
    {"Lines625At50", 0x01, false, 50000000, 250000, 250368, 61952},
    {"Lines525At50", 0x02, true, 50000000, 208541, 208896, 51712},
    {"Lines625At40", 0x03, false, 40000000, 200000, 200192, 61952},
    {"Lines525At40", 0x04, true, 40000000, 166833, 166912, 51712},
    {"Lines625At30", 0x05, false, 30000000, 150000, 150528, 61952},
    {"Lines525At30", 0x06, true, 30000000, 125125, 125440, 51712},
};

class D10Variants : public ::testing::TestWithParam<Variant> {};

TEST_P(D10Variants, ParametersFromTheLabel) {
    Variant const& v = GetParam();
    KLVKey extended = containerLabel(v.ss);
    extended[15] = 0x02;
    extended[7] = 0x05; // another registry version of the same label
    auto const p = createD10Parameters(extended);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getPictureElementSize(), v.pictureElement);
    EXPECT_EQ(p->getPicturePartSize(), v.picturePart);
    EXPECT_EQ(p->getSoundPartSize(), v.soundPart);
    EXPECT_EQ(p->getEssenceContainer(false).toString(), containerLabel(v.ss).toString());
    EXPECT_EQ(p->getEssenceContainer(true)[15], 0x02);
    EXPECT_EQ(p->getPictureEssenceCoding().toString(),
              "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01." + hexByte(v.ss));
    EXPECT_EQ(p->getCaptureGamma()[13], v.ntsc ? 0x02 : 0x01);
    MXFD10PictureLayout const& layout = p->getPictureLayout();
    EXPECT_EQ(layout.storedHeight, v.ntsc ? 256u : 304u);
    EXPECT_EQ(layout.displayHeight, v.ntsc ? 243u : 288u);
    EXPECT_EQ(layout.videoLineMap, (std::vector<uint32_t>{7, v.ntsc ? 270u : 320u}));
    EXPECT_EQ(p->getEditRate(), v.ntsc ? (MXFRational{30000, 1001}) : (MXFRational{25, 1}));
    EXPECT_EQ(p->getContentPackageRate(), v.ntsc ? 7 : 4);
    EXPECT_EQ(p->getSoundParameters().getMaxElementSize(), v.ntsc ? 51268u : 61444u);
}

INSTANTIATE_TEST_SUITE_P(Six, D10Variants, ::testing::ValuesIn(Variants),
                         [](::testing::TestParamInfo<Variant> const& i) {
                             return std::string(i.param.name);
                         });

TEST(D10Parameters, NTSCSoundCadenceAndRefusals) {
    NTSCSoundParameters const s;
    std::vector<unsigned> samples;
    unsigned total = 0;
    for (int frame = -5; frame < 5; ++frame) {
        samples.push_back(s.getSamplesPerFrame(frame));
        total += s.getSamplesPerFrame(frame);
    }
    EXPECT_EQ(samples, (std::vector<unsigned>{1602, 1601, 1602, 1601, 1602, 1602, 1601, 1602, 1601, 1602}));
    EXPECT_EQ(total, 2u * 8008u);
    EXPECT_EQ(s.getSequencePosition(-1), 5u);
    EXPECT_EQ(s.getElementSize(1), 1601u * 32u + 4u);
    EXPECT_EQ(RegularSoundParameters(25).getSamplesPerFrame(7), 1920u);
    EXPECT_THROW(RegularSoundParameters(7).getMaxSamplesPerFrame(), util::assertion_failure);

    EXPECT_FALSE(createD10Parameters(key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.07.01")));
    EXPECT_THROW(RegularParameters(50000000, 30).getEssenceContainer(false), util::assertion_failure);
    EXPECT_THROW(RegularParameters(25000000, 25).getEssenceContainer(false), util::assertion_failure);
    EXPECT_EQ(RegularParameters(50000000, 50).getContentPackageRate(), 10);
    EXPECT_THROW(RegularParameters(50000000, 26).getContentPackageRate(), util::assertion_failure);

    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFD10EssenceCoder coder(writer);
    unsigned char const byte = 0;
    EXPECT_THROW(coder.pictureItem(&byte, 1), util::assertion_failure);
    MXFSDTICPSystemMetadata pack;
    pack.label = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.07.01");
    EXPECT_THROW(coder.systemItem(pack, {}), util::assertion_failure);
}

// ---- edit units read from ffmpeg's two-second file ---------------------------------------------

struct EditUnit {
    MXFSDTICPSystemMetadata pack;
    MXFGCLocalItems items;
    std::vector<unsigned char> picture;
    std::vector<unsigned char> sound;
};

class Collector : public MXFD10EssenceHandler {
public:
    std::vector<EditUnit> units;
    std::vector<std::string> order;
    int started = 0, ended = 0;
    void startEssence() override { ++started; }
    void endEssence() override { ++ended; }
    void systemItem(MXFSDTICPSystemMetadata const& pack, MXFGCLocalItems const& items) override {
        units.push_back(EditUnit{pack, items, {}, {}});
        order.push_back("S");
    }
    void pictureItem(unsigned char const* data, unsigned long length) override {
        ASSERT_FALSE(units.empty());
        units.back().picture.assign(data, data + length);
        order.push_back("P");
    }
    void soundItem(unsigned char const* data, unsigned long length) override {
        ASSERT_FALSE(units.empty());
        units.back().sound.assign(data, data + length);
        order.push_back("A");
    }
};

// Reads a D-10 file through the sequential reader with the D-10 parser as essence handler.
void readD10(std::string const& path, Collector& collector, RecordingErrorHandler& errors) {
    MXFD10EssenceParser parser(collector);
    MXFReader reader;
    reader.setEssenceHandler(&parser);
    reader.setErrorHandler(&errors);
    std::ifstream in(path, std::ios::binary);
    reader.read(in);
}

std::vector<std::string> errorsOnly(RecordingErrorHandler const& errors) {
    std::vector<std::string> out;
    for (auto const& r : errors.reports)
        if (r.kind != 'W')
            out.push_back(std::string(1, r.kind) + " " + r.text);
    return out;
}

TEST(D10Parser, DeliversEveryItemOfTheTwoSecondFixture) {
    Collector c;
    RecordingErrorHandler errors;
    readD10(Fixtures + "/d10long.mxf", c, errors);
    EXPECT_EQ(errorsOnly(errors), std::vector<std::string>{});
    ASSERT_EQ(c.units.size(), 50u);
    EXPECT_EQ(c.started, 1);
    EXPECT_EQ(c.ended, 1);
    for (std::size_t i = 0; i < c.order.size(); ++i)
        EXPECT_EQ(c.order[i], std::string(1, "SPA"[i % 3]));

    // The same elements, byte for byte, as the independent reader finds them in the body.
    int status = -1;
    auto const facts = lines(runProgram(
        {MXFKIT_PYTHON, MXFKIT_ST377, "structure", "--digests", Fixtures + "/d10long.mxf"}, &status));
    ASSERT_EQ(status, 0);
    std::vector<std::string> pictures, sounds;
    for (auto const& line : facts) {
        std::istringstream f(line);
        std::string tag, sid, offset, k, length, digest;
        f >> tag >> sid >> offset >> k >> length >> digest;
        if (tag != "G")
            continue;
        if (k == labels::D10PictureElementKey.toString())
            pictures.push_back(length + " " + digest);
        if (k == labels::D10SoundElementKey.toString())
            sounds.push_back(length + " " + digest);
    }
    ASSERT_EQ(pictures.size(), 50u);
    ASSERT_EQ(sounds.size(), 50u);
    for (std::size_t i = 0; i < 50; ++i) {
        auto const& u = c.units[i];
        char digest[16];
        std::snprintf(digest, sizeof digest, "%08X", crc32(u.picture.data(), u.picture.size()));
        EXPECT_EQ(std::to_string(u.picture.size()) + " " + digest, pictures[i]) << i;
        std::snprintf(digest, sizeof digest, "%08X", crc32(u.sound.data(), u.sound.size()));
        EXPECT_EQ(std::to_string(u.sound.size()) + " " + digest, sounds[i]) << i;
        EXPECT_EQ(u.pack.continuityCount, i) << i;
        EXPECT_EQ(u.pack.label.toString(), containerLabel(0x01).toString());
    }
}

// ---- files the kit writes ----------------------------------------------------------------------

KLVKey const HeaderKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00");
KLVKey const BodyKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00");
KLVKey const FooterKey = key("06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.04.00");
KLVKey const OP1a = key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00");
unsigned const KAG = 512;

struct Written {
    uint64_t editUnitSize = 0;
};

// One OP1a file: header metadata with the D-10 picture and an AES3 sound descriptor, the edit
// units in a body partition, a CBE index segment in the footer, and the random index.
Written writeD10(std::string const& path, std::vector<EditUnit> const& units, unsigned char variant) {
    KLVKey const container = containerLabel(variant);
    auto const params = createD10Parameters(container);
    Written w;
    w.editUnitSize = 512 + params->getPicturePartSize() + params->getSoundPartSize();

    OP1aEssence e;
    e.editRate = params->getEditRate();
    e.frames = long(units.size());
    e.pictureContainer = container;
    e.soundContainer = container;
    e.pictureTrackNumber = 0x05010100;
    e.soundTrackNumber = 0x06011000;
    bool const ntsc = variant % 2 == 0;
    e.roundedTimecodeBase = ntsc ? 30 : 25;
    e.startTimecode = 0;
    e.companyName = L"Orvanta";
    e.productName = L"D-10 test";
    e.pictureDescriptor = [container] { return createD10PictureDescriptor(container); };
    e.soundDescriptor = [container] {
        auto s = AES3AudioDescriptor::create();
        s->setEssenceContainer(container);
        s->setAudioSamplingRate(MXFRational{48000, 1});
        s->setLocked(true);
        s->setChannelCount(4);
        s->setQuantizationBits(24);
        s->setBlockAlign(12);
        s->setAverageBytesPerSecond(48000 * 12);
        return boost::static_pointer_cast<SoundDescriptor>(s);
    };
    e.extraFactories = {boost::make_shared<AES3AudioDescriptorFactory>()};
    OP1aHeader const model = buildOP1aHeader(e);

    std::ofstream out(path, std::ios::binary);
    {
        MXFWriter writer(out);
        MXFStructureHandler& structure = *writer.getStructureHandler();
        structure.startStream();
        MXFPartitionValue header;
        header.minorVersion = 3;
        header.kagSize = KAG;
        header.operationalPattern = OP1a;
        header.essenceContainers = {container};
        header.headerByteCount = (codedOP1aHeaderSize(model, e) + 20 + KAG - 1) / KAG * KAG;
        structure.startPartition(HeaderKey, header, 0);
        {
            MXFMetadataCoder metadata(*writer.getMetadataHandler());
            codeOP1aHeader(model, e, metadata);
        }
        structure.endPartition(HeaderKey);

        MXFPartitionValue body = header;
        body.headerByteCount = 0;
        body.bodySID = 1;
        structure.startPartition(BodyKey, body, 0);
        MXFD10EssenceCoder coder(*writer.getEssenceHandler());
        coder.startEssence();
        for (auto const& u : units) {
            coder.systemItem(u.pack, u.items);
            coder.pictureItem(u.picture.data(), u.picture.size());
            coder.soundItem(u.sound.data(), u.sound.size());
        }
        coder.endEssence();
        structure.endPartition(BodyKey);

        MXFIndexTableSegment segment;
        segment.indexEditRate = params->getEditRate();
        segment.indexDuration = long(units.size());
        segment.editUnitByteCount = uint32_t(w.editUnitSize);
        segment.indexSID = 2;
        segment.bodySID = 1;
        std::ostringstream aside;
        {
            GenericKLVWriter asideWriter(aside);
            MXFIndexCoder asideCoder(asideWriter);
            asideCoder.startIndex();
            asideCoder.handle(segment);
            asideCoder.endIndex();
        }
        MXFPartitionValue footer = header;
        footer.headerByteCount = 0;
        footer.indexSID = 2;
        footer.indexByteCount = (aside.str().size() + 20 + KAG - 1) / KAG * KAG;
        structure.startPartition(FooterKey, footer, 0);
        MXFIndexCoder index(*writer.getIndexHandler());
        index.startIndex();
        index.handle(segment);
        index.endIndex();
        structure.endPartition(FooterKey);
        structure.randomIndex(MXFRandomIndex());
        structure.endStream(false);
    }
    out.close();
    return w;
}

// 525-line edit units: ffmpeg's 720 x 512 pictures padded to the element size with zero stuffing,
// and eight-channel AES3 elements of silence that follow the five-frame sample sequence.
std::vector<EditUnit> ntscUnits() {
    std::string const es = readFileBytes(Fixtures + "/ntsc.m2v");
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 4 <= es.size(); ++i)
        if (es.compare(i, 4, std::string("\0\0\1\xB3", 4)) == 0)
            starts.push_back(i);
    starts.push_back(es.size());
    NTSCParameters const params(50000000);
    std::vector<EditUnit> units;
    for (std::size_t n = 0; n + 1 < starts.size(); ++n) {
        EditUnit u;
        u.pack.label = containerLabel(0x02);
        u.pack.continuityCount = uint16_t(n);
        u.items = {{0x83, std::vector<unsigned char>(32, 0)}};
        u.picture.assign(es.begin() + long(starts[n]), es.begin() + long(starts[n + 1]));
        EXPECT_LE(u.picture.size(), params.getPictureElementSize());
        u.picture.resize(params.getPictureElementSize(), 0);
        unsigned const samples = params.getSoundParameters().getSamplesPerFrame(int(n));
        u.sound = {static_cast<unsigned char>(0x80 | params.getSoundParameters().getSequencePosition(int(n))),
                   static_cast<unsigned char>(samples & 0xFF), static_cast<unsigned char>(samples >> 8),
                   0x0F};
        for (unsigned s = 0; s < samples; ++s)
            for (unsigned char ch = 0; ch < 8; ++ch)
                u.sound.insert(u.sound.end(), {ch, 0, 0, 0});
        units.push_back(std::move(u));
    }
    return units;
}

struct WriteCase {
    char const* name;
    unsigned char variant;
    int width, height;
};

class D10Write : public testing_support::TempRoot, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(D10Write, OutsideReadersReadTheFile) {
    WriteCase const& c = GetParam();
    std::vector<EditUnit> units;
    if (c.variant == 0x01) {
        Collector collector;
        RecordingErrorHandler errors;
        readD10(Fixtures + "/d10long.mxf", collector, errors);
        units = collector.units;
    } else {
        units = ntscUnits();
    }
    ASSERT_FALSE(units.empty());
    std::string const path = (tempRoot.root() / "d10.mxf").string();
    Written const w = writeD10(path, units, c.variant);

    int status = -1;
    std::string const probe =
        runProgram({MXFKIT_FFPROBE, "-v", "error", "-count_frames", "-show_entries",
                    "stream=codec_name,width,height,channels,nb_read_frames", "-of", "flat", path},
                   &status);
    ASSERT_EQ(status, 0) << probe;
    EXPECT_NE(probe.find("streams.stream.0.codec_name=\"mpeg2video\""), std::string::npos) << probe;
    EXPECT_NE(probe.find("streams.stream.0.width=" + std::to_string(c.width)), std::string::npos) << probe;
    EXPECT_NE(probe.find("streams.stream.0.height=" + std::to_string(c.height)), std::string::npos) << probe;
    EXPECT_NE(probe.find("streams.stream.0.nb_read_frames=\"" + std::to_string(units.size()) + "\""),
              std::string::npos)
        << probe;
    EXPECT_NE(probe.find("streams.stream.1.codec_name=\"pcm_s24le\""), std::string::npos) << probe;
    EXPECT_NE(probe.find("streams.stream.1.channels=4"), std::string::npos) << probe;

    std::string const decoded = runProgram(
        {MXFKIT_FFMPEG, "-hide_banner", "-v", "error", "-i", path, "-f", "null", "-"}, &status, true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(decoded, "");

    std::string const info = runProgram({MXFKIT_MEDIAINFO, path}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(info.find("IMX 50"), std::string::npos) << info;

    // Every edit unit is the system item, the picture and the sound parts, on the 512-byte grid.
    auto const facts = lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", path}, &status));
    ASSERT_EQ(status, 0);
    std::vector<uint64_t> systemAt;
    for (auto const& line : facts) {
        std::istringstream f(line);
        std::string tag, sid, k;
        uint64_t offset = 0;
        f >> tag >> sid >> offset >> k;
        if (tag == "G" && k == labels::SDTICPSystemMetadataPackKey.toString())
            systemAt.push_back(offset);
    }
    ASSERT_EQ(systemAt.size(), units.size());
    for (std::size_t i = 0; i < systemAt.size(); ++i)
        EXPECT_EQ(systemAt[i], i * w.editUnitSize) << i;
    if (c.variant == 0x01) {
        EXPECT_EQ(w.editUnitSize, 512u + 250368u + 61952u);
    }

    // And the kit reads its own file back, item for item.
    Collector back;
    RecordingErrorHandler errors;
    readD10(path, back, errors);
    EXPECT_EQ(errorsOnly(errors), std::vector<std::string>{});
    ASSERT_EQ(back.units.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(back.units[i].picture, units[i].picture) << i;
        EXPECT_EQ(back.units[i].sound, units[i].sound) << i;
        EXPECT_EQ(back.units[i].items, units[i].items) << i;
        // The coder's own bitmap: the stamps it was given, no control element.
        unsigned char const bitmap = 0x4C | (units[i].pack.creationDateTimeStamp[0] ? 0x20 : 0) |
                                     (units[i].pack.userDateTimeStamp[0] ? 0x10 : 0);
        EXPECT_EQ(back.units[i].pack.systemMetadataBitmap, bitmap);
        EXPECT_EQ(back.units[i].pack.continuityCount, units[i].pack.continuityCount);
    }
}

WriteCase const WriteCases[] = {{"Lines625", 0x01, 720, 608}, {"Lines525", 0x02, 720, 512}};

INSTANTIATE_TEST_SUITE_P(Files, D10Write, ::testing::ValuesIn(WriteCases),
                         [](::testing::TestParamInfo<WriteCase> const& i) {
                             return std::string(i.param.name);
                         });

} // namespace
