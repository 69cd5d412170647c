// Header metadata built from master metadata and coded by the kit's writer into a header and a footer
// partition, as mediainfo and ffprobe see it.
//
// Both readers only report a file's tracks once they have found an essence element, so beside the
// file without essence each case writes one with a body partition holding a single empty picture
// element; the header metadata of both is the same model.
#include "BuilderSupport.h"
#include <fixtures/mxf/KitTestSupport.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <map>

using namespace kittest;

namespace {

// Expected answers for one format. The two readers have separate picture strings because they
// report different heights for the same model: D10 is 576 lines to mediainfo and 608 to ffprobe.
struct ReaderCase {
    std::string name;
    KLVKey pictureElement;
    std::string mediainfoVideo;              // Format|Width|Height|ScanType|ChromaSubsampling|BitDepth
    std::vector<std::string> mediainfoAudio; // Format|BitDepth|SamplingRate|Channels, one per track
    std::string timecode;
    std::string ffprobeVideo; // codec_name width height
    std::string ffprobeAudio; // codec_name sample_rate channels, the same for every sound stream
    // Counts streams, not channels: D10 carries four channels in one stream, so it has 1 here. It
    // has to agree with the number of entries in mediainfoAudio.
    int soundStreams;
    // When set, the data stream is expected after the last sound stream.
    bool dataStream;
};

// Turns ffprobe's flat output into a map. The key ends at the first '=', so a value may itself
// contain one; lines without '=' are skipped and a repeated key keeps its last value. The line
// streams.stream.0.codec_type="video" becomes the key streams.stream.0.codec_type with the value
// video.
std::map<std::string, std::string> flat(std::string const& text) {
    std::map<std::string, std::string> out;
    for (std::string const& line : lines(text)) {
        auto const eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        // Numbers come without quotes and stay as they are. The size test comes first because
        // front() needs a character and size() - 2 would wrap round for a lone quote.
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        out[line.substr(0, eq)] = value;
    }
    return out;
}

// The form in which ffprobe prints a package UMID; the two are compared as plain text, so prefix
// and digit case both count.
std::string umidText(UMID const& u) {
    return "0x" + hex(u.getBytes());
}

// For the MPEG2 case, whose four channels become four tracks of one channel each.
std::vector<std::string> const Pcm24x4 = {"PCM|24|48000|1", "PCM|24|48000|1", "PCM|24|48000|1",
                                          "PCM|24|48000|1"};

} // namespace

class BuiltHeaderFile : public testing_support::TempRoot, public ::testing::WithParamInterface<ReaderCase> {
protected:
    // The part of inform before the semicolon picks the kind of track and the rest is the output
    // template. The output is returned untrimmed, so expectations compared with it directly end in
    // a newline.
    std::string mediainfo(std::string const& inform, std::string const& path) {
        return runProgram({MXFKIT_MEDIAINFO, "--Inform=" + inform, path});
    }
};

TEST_P(BuiltHeaderFile, OutsideReadersSeeTheModel) {
    ReaderCase const& c = GetParam();
    auto const m = metadataFor(c.name);
    // Built once and written twice, so both files carry the same UIDs, and the UMIDs in m can be
    // compared with what the readers print.
    auto const preface = createWTQXMetadataModel(m);
    std::string const bare = (tempRoot.root() / "bare.mxf").string();
    std::string const path = (tempRoot.root() / "file.mxf").string();
    writeHeaderOnlyFile(preface, bare);
    writeHeaderOnlyFile(preface, path, &c.pictureElement, m->bodySID);

    // The file without essence: format and operational pattern.
    EXPECT_EQ(mediainfo("General;%Format%|%Format_Profile%|%Format_Settings%", bare),
              "MXF|OP-1a|Closed / Complete\n");

    EXPECT_EQ(mediainfo("General;%Format%|%Format_Profile%", path), "MXF|OP-1a\n");
    EXPECT_EQ(mediainfo("Video;%Format%|%Width%|%Height%|%ScanType%|%ChromaSubsampling%|%BitDepth%", path),
              c.mediainfoVideo + "\n");
    // The doubled backslash hands mediainfo a literal \n, which it prints as a line end after each
    // track. Splitting into lines then gives one entry per track, so the comparison also fixes
    // their number and order.
    EXPECT_EQ(lines(mediainfo("Audio;%Format%|%BitDepth%|%SamplingRate%|%Channel(s)%\\n", path)),
              c.mediainfoAudio);
    // A file can have several timecode tracks, so the material package's line is searched for
    // among them and the others are ignored.
    auto const timecodes = lines(mediainfo("Other;%TimeCode_Settings%=%TimeCode_FirstFrame%\\n", path));
    EXPECT_NE(std::find(timecodes.begin(), timecodes.end(), "Material Package=" + c.timecode),
              timecodes.end())
        << testing::PrintToString(timecodes);

    // Starts at a failing value, so only a status that was really stored as 0 passes.
    int status = -1;
    auto const probe = flat(runProgram(
        {MXFKIT_FFPROBE, "-v", "error", "-show_streams", "-show_format", "-of", "flat", path}, &status));
    // Stops the test here, because the at() calls below throw when ffprobe has printed nothing for
    // a key.
    ASSERT_EQ(status, 0);
    EXPECT_EQ(probe.at("format.format_name"), "mxf");
    EXPECT_EQ(probe.at("format.tags.operational_pattern_ul"), "060e2b34.04010101.0d010201.01010900");
    // Company and product name repeat what baseMetadata() sets and have to change with it.
    // Platform and toolkit version are not set there; they come from the kit.
    EXPECT_EQ(probe.at("format.tags.company_name"), "Qira");
    EXPECT_EQ(probe.at("format.tags.product_name"), "Appliance Recorder");
    EXPECT_EQ(probe.at("format.tags.application_platform"), "Qira MXF Development Kit (Linux)");
    EXPECT_EQ(probe.at("format.tags.toolkit_version_num"), "4.0.0.74.1");
    EXPECT_EQ(probe.at("format.tags.material_package_umid"), umidText(m->materialPackageUID));
    EXPECT_EQ(probe.at("format.tags.timecode"), c.timecode);
    // One picture stream plus the others: MPEG2 gives 1 + 4 + 1 = 6 and D10 gives 1 + 1 + 0 = 2.
    int const streams = 1 + c.soundStreams + (c.dataStream ? 1 : 0);
    EXPECT_EQ(probe.at("format.nb_streams"), std::to_string(streams));
    EXPECT_EQ(probe.at("streams.stream.0.codec_type"), "video");
    // The expected heights are stored ones: 1080 lines round up to 68 macroblock rows of 16, which
    // is 1088, while 2160 is already 135 x 16.
    EXPECT_EQ(probe.at("streams.stream.0.codec_name") + " " + probe.at("streams.stream.0.width") + " " +
                  probe.at("streams.stream.0.height"),
              c.ffprobeVideo);
    // Stream 0 is the picture, so the sound streams are numbered from 1 up to and including
    // soundStreams.
    for (int i = 1; i <= c.soundStreams; ++i) {
        std::string const s = "streams.stream." + std::to_string(i) + ".";
        EXPECT_EQ(probe.at(s + "codec_type"), "audio");
        EXPECT_EQ(probe.at(s + "codec_name") + " " + probe.at(s + "sample_rate") + " " +
                      probe.at(s + "channels"),
                  c.ffprobeAudio);
        // The sound lies in the same file package as the picture, so each stream has to name the
        // one source package.
        EXPECT_EQ(probe.at(s + "tags.file_package_umid"), umidText(m->sourcePackageUID));
    }
    if (c.dataStream) {
        EXPECT_EQ(probe.at("streams.stream." + std::to_string(streams - 1) + ".codec_type"), "data");
    }
}

// The name selects the metadata in metadataFor() and also ends the test's name, so it has to be
// unique and made of letters, digits or underscores. A name metadataFor() does not know raises no
// error there; it yields the bare base metadata.
INSTANTIATE_TEST_SUITE_P(Formats, BuiltHeaderFile,
                         ::testing::Values(ReaderCase{"D10",
                                                      D10_PICTURE_ELEMENT,
                                                      "MPEG Video|720|576|Interlaced|4:2:2|8",
                                                      {"D-10|24|48000|4"},
                                                      "01:00:00:00",
                                                      "mpeg2video 720 608",
                                                      "pcm_s24le 48000 4",
                                                      1,
                                                      false},
                                           ReaderCase{"DV",
                                                      DV_COMPOUND_ELEMENT,
                                                      "DV|720|576|Interlaced|4:2:0|8",
                                                      {"PCM|16|48000|1", "PCM|16|48000|1"},
                                                      "01:00:00:00",
                                                      "dvvideo 720 576",
                                                      "pcm_s16le 48000 1",
                                                      2,
                                                      true},
                                           ReaderCase{"MPEG2", MPEG_FRAME_WRAP_ELEMENT,
                                                      "MPEG Video|1920|1080|Interlaced|4:2:2|8", Pcm24x4,
                                                      "01:00:00;00", "mpeg2video 1920 1088",
                                                      "pcm_s24le 48000 1", 4, true},
                                           ReaderCase{"AVCHD",
                                                      MPEG_FRAME_WRAP_ELEMENT,
                                                      "AVC|1920|1080|Progressive|4:2:0|8",
                                                      {"PCM|24|48000|1", "PCM|24|48000|1"},
                                                      "01:00:00:00",
                                                      "h264 1920 1088",
                                                      "pcm_s24le 48000 1",
                                                      2,
                                                      false},
                                           ReaderCase{"AVCUHD",
                                                      MPEG_FRAME_WRAP_ELEMENT,
                                                      "AVC|3840|2160|Progressive|4:2:0|8",
                                                      {"PCM|24|48000|1", "PCM|24|48000|1"},
                                                      "01:00:00:00",
                                                      "h264 3840 2160",
                                                      "pcm_s24le 48000 1",
                                                      2,
                                                      false}),
                         [](auto const& info) { return info.param.name; });
