// dat2mxf on ffmpeg-made material, read back by ffprobe, ffmpeg, mediainfo and the independent ST 377
// reader: 1080i MPEG-2 with four mono channels, the file cut off before its footer, and acquisition
// metadata in ANC packets.
#include "SpliceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace splicetest;
using kittest::lines;

// The macros have to expand to string literals, because the build supplies the paths and one of
// them, MXFSPLICE_ST377_DIR below, is joined to "/st377.py" by plain literal concatenation.
std::string const Dat2mxfProgram = MXFSPLICE_DAT2MXF;
std::string const Ffprobe = MXFSPLICE_FFPROBE;
std::string const Ffmpeg = MXFSPLICE_FFMPEG;
std::string const Mediainfo = MXFSPLICE_MEDIAINFO;

// GoogleTest builds a new fixture object for each test, so each starts with its own Workspace. A
// test writes a description file there, usually from hd(), hands its path to run() and then checks
// the program's status, its text and the written MXF file.
class Dat2mxf : public ::testing::Test {
protected:
    // The element sizes of an elementary stream, one per line, as ffprobe counts its packets.
    void index(std::string const& essence, std::string const& name) const {
        // The start value of -1 matches none of the statuses the tests expect (0, 1 and 2), so a
        // status that was not set cannot pass for a result.
        int status = -1;
        // The csv writer with p=0 leaves out the section name, so each packet gives a line that
        // starts with its size. The output can therefore be stored unchanged as the index that
        // primaryEssenceIndex names.
        std::string const sizes = runProgram(
            {Ffprobe, "-v", "error", "-show_entries", "packet=size", "-of", "csv=p=0", essence}, &status);
        // ASSERT_EQ needs a function returning void and leaves index() alone. The caller carries
        // on without an index file, and the test is marked as failed all the same.
        ASSERT_EQ(status, 0);
        work.write(name, sizes);
    }

    // The arguments are taken by value, so putting the program in front does not change the
    // caller's list. The returned text matters as much as the status: the failure tests look in it
    // for the assertion message and the usage line.
    std::string run(std::vector<std::string> arguments, int* status) const {
        arguments.insert(arguments.begin(), Dat2mxfProgram);
        return runProgram(arguments, status, true);
    }

    // Writes the material into the workspace and returns the description text without storing it;
    // the test has to write that text itself. The description names its files without a directory,
    // so it belongs in the same workspace as they do.
    std::string hd(std::string const& extra = "") const {
        // Without overwrite_existing, copy_file throws when the target exists, and a second call
        // of hd() in one workspace would fail.
        std::filesystem::copy_file(Fixtures + "/hd1080i.m2v", work.path("video.m2v"),
                                   std::filesystem::copy_options::overwrite_existing);
        index(work.path("video.m2v"), "video.idx");
        // The factor i gives the four channels different content, so a mixed-up track order shows
        // when one is compared. The length of 48000 * 3 = 144000 is more than the 96096 samples
        // that 60 edit units at 30000/1001 use up.
        for (int i = 1; i <= 4; ++i)
            work.sine("a" + std::to_string(i) + ".wav", 250 * i, 48000 * 3);
        return "primaryEssence=video.m2v\nprimaryEssenceIndex=video.idx\n"
               "soundEssence=a1.wav;a2.wav;a3.wav;a4.wav\nessenceFormat=2\neditRate=30000/1001\n"
               "bitRate=35000000\nprogressive=false\ndisplayWidth=1920\ndisplayHeight=540\n"
               "videoLineMap=21,584\naspectRatio=16:9\nprofileAndLevel=0x44\nclosedGOP=true\nmaxGOP=15\n"
               "channelCount=4\nquantizationBits=16\naudioSamplingRate=48000/1;48000/1;48000/1;48000/1\n"
               "dropFrame=true\nstartTimecode=107892\nduration=60\n" +
               extra;
    }

    Workspace work;
};

TEST_F(Dat2mxf, HDMaterialReadsBackInEveryReader) {
    work.write("clip.dat", hd());
    int status = -1;
    std::string const out = run({work.path("clip.dat"), work.path("clip.mxf")}, &status);
    ASSERT_EQ(status, 0) << out;

    // With -count_frames ffprobe decodes the stream and counts what comes out, so nb_read_frames
    // does not rest on a duration stated in the file.
    std::string const streams =
        runProgram({Ffprobe, "-v", "error", "-count_frames", "-show_entries",
                    "stream=codec_name,width,height,field_order,nb_read_frames:format_tags=timecode", "-of",
                    "flat", work.path("clip.mxf")},
                   &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(streams.find("streams.stream.0.codec_name=\"mpeg2video\""), std::string::npos) << streams;
    EXPECT_NE(streams.find("streams.stream.0.width=1920"), std::string::npos) << streams;
    // The description gives displayHeight=540, the height of one field; ffprobe reports the full
    // frame of two fields, 1080.
    EXPECT_NE(streams.find("streams.stream.0.height=1080"), std::string::npos) << streams;
    // "tt" is ffprobe's value for interlaced video whose top field is both coded and displayed
    // first.
    EXPECT_NE(streams.find("streams.stream.0.field_order=\"tt\""), std::string::npos) << streams;
    EXPECT_NE(streams.find("streams.stream.0.nb_read_frames=\"60\""), std::string::npos) << streams;
    // Stream 0 is the picture, so the four mono sound files appear as streams 1 to 4. The 16 bits
    // follow from quantizationBits=16.
    for (int i = 1; i <= 4; ++i)
        EXPECT_NE(streams.find("streams.stream." + std::to_string(i) + ".codec_name=\"pcm_s16le\""),
                  std::string::npos)
            << streams;
    // One hour at 30 labels a second is 108000 labels. Drop-frame counting skips two in each
    // minute except every tenth, 54 * 2 = 108 in an hour, which makes 107892 the edit unit
    // labelled 01:00:00;00.
    EXPECT_NE(streams.find("timecode=\"01:00:00;00\""), std::string::npos) << streams;

    // ffmpeg can report decoding errors and still exit with 0. With -v error it prints nothing but
    // errors, so the empty text is the stronger of the two checks.
    std::string const decoded =
        runProgram({Ffmpeg, "-v", "error", "-i", work.path("clip.mxf"), "-f", "null", "-"}, &status, true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(decoded, "");

    std::string const info = runProgram({Mediainfo, work.path("clip.mxf")}, &status);
    EXPECT_NE(info.find("Closed / Complete"), std::string::npos) << info;

    // The second track holds the second WAVE file's first 60 edit units of samples (96096 at 29.97).
    runProgram({Ffmpeg, "-v", "error", "-y", "-i", work.path("clip.mxf"), "-map", "0:a:1", "-f", "s16le",
                work.path("a2.raw")},
               &status, true);
    ASSERT_EQ(status, 0);
    std::string const wave = work.read("a2.wav");
    // 44 bytes is the length of a WAVE header without extra chunks. 60 edit units of 1601.6
    // samples make 96096 samples, or 192192 bytes at 16 bits. Comparing whole strings also fails
    // if the track holds more sound than that.
    EXPECT_EQ(work.read("a2.raw"), wave.substr(44, 96096 * 2));
}

TEST_F(Dat2mxf, StoppedAfterSomeEditUnitsTheFileHasNoFooter) {
    work.write("clip.dat", hd());
    int status = -1;
    // The material has 60 edit units, so stopping at 30 ends the file in the middle of it. The
    // program still has to report success.
    std::string const out = run({"--edit-units", "30", work.path("clip.dat"), work.path("cut.mxf")}, &status);
    ASSERT_EQ(status, 0) << out;
    std::string const structure = runProgram(
        {Python, MXFSPLICE_ST377_DIR "/st377.py", "structure", work.path("cut.mxf")}, &status, true);
    // The loop below would also pass on empty output. Finding the header partition, kind 02, first
    // shows that the reader did list the structure.
    EXPECT_NE(structure.find("X 0 02 "), std::string::npos) << structure;
    for (std::string const& line : lines(structure))
        EXPECT_NE(line.substr(0, 2) == "X " ? line.substr(line.find(' ', 2) + 1, 2) : "", "04") << line;
    // Without a footer the file must still be readable from its start, up to the 30 edit units
    // that were written.
    std::string const frames =
        runProgram({Ffprobe, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                    "stream=nb_read_frames", "-of", "csv=p=0", work.path("cut.mxf")},
                   &status);
    // The comma belongs to the match: comparing "30" alone would also accept 300 frames.
    EXPECT_EQ(frames.substr(0, 3), "30,");
}

TEST_F(Dat2mxf, AcquisitionMetadataInANCPacketsOnLine9) {
    std::filesystem::copy_file(Fixtures + "/small.m2v", work.path("small.m2v"));
    index(work.path("small.m2v"), "small.idx");
    // The first change starts at edit unit 0, the second at 250. Each names a different unit's
    // metadata, so the second adds a set to the first instead of replacing it: one set up to edit
    // unit 249, two from 250 on.
    work.write("acquisition.txt",
               "Storage = ANCData\nANCLineNumber = 9\n"
               "[AcquisitionMetadataChange]\n{\n    EditUnit = 0\n    [LensUnitMetadata]\n"
               "    {\n        IrisInFNumber = 2800\n    }\n}\n"
               "[AcquisitionMetadataChange]\n{\n    EditUnit = 250\n    [CameraUnitMetadata]\n"
               "    {\n        WhiteBalance = 5600\n    }\n}\n");
    work.write("clip.dat",
               "primaryEssence=small.m2v\nprimaryEssenceIndex=small.idx\nessenceFormat=2\n"
               "editRate=25/1\nbitRate=4000000\nprogressive=true\ndisplayWidth=1280\ndisplayHeight=720\n"
               "aspectRatio=16:9\nprofileAndLevel=0x44\nrealTimeMetadata=acquisition.txt\n");
    int status = -1;
    std::string const out = run({work.path("clip.dat"), work.path("acq.mxf")}, &status);
    ASSERT_EQ(status, 0) << out;
    std::string const anc =
        runProgram({Python, MXFSPLICE_ANC_CHECK, MXFSPLICE_ST377_DIR, work.path("acq.mxf")}, &status, true);
    ASSERT_EQ(status, 0) << anc;
    std::vector<std::string> const found = lines(anc);
    int units = 0;
    std::vector<std::string> setsOf;
    std::vector<int> setCount;
    for (std::string const& line : found) {
        // The checker prints a U line for each edit unit, followed by the K line of its packet and
        // the S lines of its sets. The counter pushed here must exist before the first S line,
        // because setCount.back() is undefined on an empty vector.
        if (line[0] == 'U') {
            ++units;
            setCount.push_back(0);
            EXPECT_EQ(line.substr(line.rfind(' ')), " 1") << line;
        } else if (line[0] == 'K') {
            std::istringstream fields(line.substr(2));
            int lineNumber = 0, wrapping = 0, coding = 0, samples = 0;
            std::string head;
            fields >> lineNumber >> wrapping >> coding >> samples >> head;
            EXPECT_EQ(lineNumber, 9);
            EXPECT_EQ(wrapping, 4);
            EXPECT_EQ(coding, 4);
            char expected[16];
            // The packet starts with 43 05, then its data count, then 01. The count leaves out the
            // two identifier bytes and itself, hence samples - 3: 12 samples give "43050901".
            std::snprintf(expected, sizeof expected, "4305%02X01", samples - 3);
            EXPECT_EQ(head, expected) << line;
        } else if (line[0] == 'S') {
            ++setCount.back();
            // units already counts the current edit unit, so 1 and 260 are the first and the last.
            // 2800 is 0x0AF0. Finding it in the last one shows that the iris value is still sent
            // after the change at 250.
            if (setCount.back() == 1 && (units == 1 || units == 260)) {
                EXPECT_NE(line.find("=0AF0"), std::string::npos) << "the iris: " << line;
            }
        }
    }
    // Has to stop the test on a wrong count, because the lines below index setCount up to 259.
    ASSERT_EQ(units, 260);
    EXPECT_EQ(setCount[0], 1);
    EXPECT_EQ(setCount[249], 1);
    EXPECT_EQ(setCount[250], 2);
    EXPECT_EQ(setCount[259], 2);
}

TEST_F(Dat2mxf, AcquisitionFileThatGoesBackFailsBeforeWriting) {
    // Filler bytes are enough as essence here, since the run has to fail on the acquisition file
    // before the picture matters.
    work.write("small.m2v", std::string(1000, 'x'));
    work.write("small.idx", "100\n");
    std::string changes;
    // 5 after 10 breaks the rising order of edit units, although 20 at the end is again the
    // highest.
    for (int e : {10, 5, 20})
        changes += "[AcquisitionMetadataChange]\n{\nEditUnit=" + std::to_string(e) +
                   "\n[LensUnitMetadata]\n{\nIrisInFNumber=1\n}\n}\n";
    work.write("acquisition.txt", changes);
    work.write("clip.dat", "primaryEssence=small.m2v\nprimaryEssenceIndex=small.idx\nessenceFormat=2\n"
                           "editRate=25/1\nrealTimeMetadata=acquisition.txt\n");
    int status = -1;
    std::string const out = run({work.path("clip.dat"), work.path("never.mxf")}, &status);
    // A failed conversion exits with 1, wrong arguments with 2, as UsageErrors checks.
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("assertion failure: increasing EditUnit"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(work.path("never.mxf")));
}

TEST_F(Dat2mxf, UsageErrors) {
    int status = -1;
    EXPECT_NE(run({"only-one"}, &status).find("usage"), std::string::npos);
    EXPECT_EQ(status, 2);
    // "a" and "b" fill the places of the two paths, which leaves the count "x", not a number, as
    // the thing to refuse.
    run({"--edit-units", "x", "a", "b"}, &status);
    EXPECT_EQ(status, 2);
}

} // namespace
