// Loading a dat file into the data source: file names, sound files and their WAVE headers, the checks
// after reading, and names that only ever name files.
#include "SpliceTestSupport.h"

#include <wtqxutil/GioFileDevice.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace splicetest;

// Each test writes a small dat file and its essence files into a private folder, has a fresh
// DataSource read them, and compares the failure text or the resulting metadata. avc builds a
// valid text that a test spoils or extends by appending lines, because a later line with the same
// name normally overrides the earlier one. waves makes the sound files which that text names, so
// it has to run before a load that should get as far as the sound checks. load ties these together
// and turns an exception into a string, where an empty string means success.
class DatLoad : public ::testing::Test {
protected:
    void SetUp() override {
        work.write("video.bin", std::string(1000, '\x11'));
        work.write("video.idx", "100\n");
    }

    // An AVC dat file with n mono 16-bit channels named a0.wav ... (not created here).
    std::string avc(int channels, std::string const& extra = "") const {
        std::string text = "primaryEssence=video.bin\nprimaryEssenceIndex=video.idx\nessenceFormat=5\n"
                           "editRate=25/1\nchannelCount=" +
                           std::to_string(channels) + "\nquantizationBits=16\n";
        std::string names, rates;
        for (int i = 0; i < channels; ++i) {
            // The separator goes before every name but the first, so avc(2) names a0.wav;a1.wav
            // and gives the rates 48000/1;48000/1.
            names += (i ? ";" : "") + std::string("a") + std::to_string(i) + ".wav";
            rates += (i ? ";" : "") + std::string("48000/1");
        }
        // With no channels both lines are left out entirely, since an empty soundEssence value
        // would still be an entry.
        if (channels)
            text += "soundEssence=" + names + "\naudioSamplingRate=" + rates + "\n";
        return text + extra;
    }
    // The defaults agree with avc: one channel per file, two bytes for quantizationBits=16, and
    // 48000 Hz. A test that wants a mismatch changes either the files or the text, not both.
    void waves(int channels, int perFile = 1, int bytes = 2) const {
        for (int i = 0; i < channels; ++i)
            work.wave("a" + std::to_string(i) + ".wav", perFile, bytes, 48000, 100);
    }

    // Overwrites clip.dat and builds a new source, so successive loads in one test share only the
    // files on disk. On failure *out is not assigned and keeps what an earlier load put there.
    std::string load(std::string const& text, boost::shared_ptr<WTQXDefaultMetadata>* out = nullptr,
                     bool verbose = false) {
        work.write("clip.dat", text);
        auto source = work.source("clip.dat", verbose);
        return failureOf([&] {
            auto m = source->loadDataFile();
            if (out)
                *out = m;
        });
    }

    Workspace work;
};

TEST_F(DatLoad, AnExtraEmptyLineAtTheEndIsNoValidDataFile) {
    waves(2);
    // avc already ends its last line with a newline, so this text ends in two. The second
    // expectation shows that the single newline is accepted.
    EXPECT_EQ(load(avc(2) + "\n"), assertion("valid data file"));
    EXPECT_EQ(load(avc(2)), "");
}

TEST_F(DatLoad, ChecksAfterReading) {
    waves(2);
    // Each text is meant to pass the checks before the one it names. The rate case, for example,
    // has the right number of files and bits, and only its second rate, 44100, disagrees with
    // a1.wav.
    struct Case {
        char const* name;
        std::string text;
        std::string failure;
    } const cases[] = {
        {"empty", "", "has primary essence file"},
        {"section", "[S]\n{\n}\n", "no sections in .dat file"},
        {"two D-10 sound files", "primaryEssence=video.bin\nessenceFormat=0\nsoundEssence=a0.wav;a1.wav\n",
         "has one sound essence file for D-10"},
        {"WAVE for D-10", "primaryEssence=video.bin\nessenceFormat=0\nsoundEssence=a0.wav\n",
         "supported wave essence format"},
        {"fewer files than channels", avc(2, "channelCount=3\n"),
         "has one sound essence file per AES3 channel"},
        {"line map with three parts", avc(2, "videoLineMap=21,,584\n"), "valid input: 21,,584"},
        {"bits", avc(2, "quantizationBits=24\n"), "wave is correct bits per sample"},
        {"rate", avc(2, "audioSamplingRate=48000/1;44100/1\n"), "wave has correct sample rate"},
        {"fewer rates than files", avc(2, "audioSamplingRate=48000/1\n"), "wave has correct sample rate"},
        {"NTSC sampling rate", avc(2, "audioSamplingRate=48000/1001\n"), "valid sampling frequency"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(load(c.text), assertion(c.failure)) << c.name;
}

TEST_F(DatLoad, SoundFilesAreSplitAtEverySemicolon) {
    waves(2);
    boost::shared_ptr<WTQXDefaultMetadata> m;
    EXPECT_EQ(load(avc(2), &m), "");
    // Repeated soundEssence lines add up. If the second replaced the first, one file would be left
    // for two channels and the load would fail.
    std::string const twoLines = "primaryEssence=video.bin\nessenceFormat=5\neditRate=25/1\nchannelCount=2\n"
                                 "quantizationBits=16\nsoundEssence=a0.wav\nsoundEssence=a1.wav\n"
                                 "audioSamplingRate=48000/1;48000/1\n";
    EXPECT_EQ(load(twoLines), "");
    // Counting the empty name there are three names, which agrees with channelCount=3. The
    // expectation accepts any failure text.
    std::string const failure = load("primaryEssence=video.bin\nessenceFormat=5\nchannelCount=3\n"
                                     "soundEssence=a0.wav;;a1.wav\n");
    EXPECT_NE(failure, "") << "the empty name between the two is a file that does not open";
}

TEST_F(DatLoad, ChannelStatusBlocksFollowTheChannelCount) {
    waves(2);
    boost::shared_ptr<WTQXDefaultMetadata> m;
    // Every entry adds its blocks; the channel count then cuts the list.
    ASSERT_EQ(load(avc(2, "audioSamplingRate=48000/1;48000/1\n"), &m), "");
    // avc gives two rates and the extra line two more, so four blocks are gathered and then cut to
    // the two channels.
    ASSERT_EQ(m->fixedChannelStatusData.size(), 2u);
    EXPECT_EQ(m->fixedChannelStatusData[1].bytes[0], 0x85);
}

TEST_F(DatLoad, AHugeChannelCountFailsWithoutReservingBlocks) {
    waves(2);
    // The count is below 2^32 but above the largest signed 32-bit number. The expected text is
    // that of comparing it with the two files, so that comparison has to come before work sized by
    // the count.
    EXPECT_EQ(load(avc(2, "channelCount=4000000000\n")),
              assertion("has one sound essence file per AES3 channel"));
}

TEST_F(DatLoad, ExtensibleWavesOf24BitsLoadAndFloatIsNoPCM) {
    for (int i = 0; i < 4; ++i)
        std::filesystem::copy_file(Fixtures + "/s24mono.wav", work.path("a" + std::to_string(i) + ".wav"));
    boost::shared_ptr<WTQXDefaultMetadata> m;
    EXPECT_EQ(load(avc(4, "quantizationBits=24\n"), &m), "");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->quantizationBits, 24u);

    // Only a2.wav becomes stereo, still with 24 bits, so the channel check is the one that fails.
    work.wave("a2.wav", 2, 3, 48000, 10);
    EXPECT_EQ(load(avc(4, "quantizationBits=24\n")), assertion("wave has correct number of channels"));

    // a0.wav exists from the loop above, and copy_file reports an error for an existing target
    // unless told to overwrite. a2.wav is still stereo here, so the expected text also shows that
    // a0.wav is checked first.
    std::filesystem::copy_file(Fixtures + "/f32mono.wav", work.path("a0.wav"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(load(avc(4, "quantizationBits=32\n")), assertion("is PCM audio"));
}

TEST_F(DatLoad, StereoFilesCarryTwoChannelsEach) {
    waves(1, 2);
    // One file for channelCount=1 satisfies the file count, so the load reaches the WAVE header,
    // which says two channels.
    EXPECT_EQ(load("primaryEssence=video.bin\nessenceFormat=2\neditRate=25/1\nchannelCount=1\n"
                   "quantizationBits=16\nsoundEssence=a0.wav\naudioSamplingRate=48000/1\n"),
              assertion("wave has correct number of channels"));
}

TEST_F(DatLoad, UnknownEntriesAreReportedWhenVerbose) {
    waves(2);
    // Capturing starts after the files are made, and the text is compared whole, so any other
    // output of a verbose load would fail the test. The unknown entry itself does not stop the
    // load.
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(avc(2, "frobnicate=1\n"), nullptr, true), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unrecognized parameter in data file: frobnicate = 1\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(avc(2, "frobnicate=1\n")), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DatLoad, TheToolsIdentificationReplacesTheFilesOne) {
    waves(2);
    work.write("clip.dat", avc(2, "productName=X\nproductCompanyName=Y\n"));
    WTQXProductIdentification id;
    id.productName = L"tool";
    // The second argument decides: false puts the tool's identification in place of the file's,
    // true keeps the file's. Workspace::source passes true.
    DataSource tool(id, false, work.path("clip.dat"), false, false);
    EXPECT_EQ(tool.loadDataFile()->productIdentification.productName, L"tool");
    DataSource kept(id, true, work.path("clip.dat"), false, false);
    EXPECT_EQ(kept.loadDataFile()->productIdentification.productName, L"X");
}

TEST_F(DatLoad, QiraRawNamesAreFortyCharacters) {
    boost::shared_ptr<WTQXDefaultMetadata> m;
    ASSERT_EQ(
        load("primaryEssence=video.bin\nessenceFormat=4\nprofileAndLevel=0x321\nsourcePackageName=Take 1\n",
             &m),
        "");
    // Take 1 has 6 characters, so 34 more fill it up to 40, and index 6 is the first of them. The
    // second load differs only in profileAndLevel and keeps the name at its own length.
    EXPECT_EQ(m->sourcePackageName.size(), 40u);
    EXPECT_EQ(m->sourcePackageName.substr(0, 6), L"Take 1");
    EXPECT_EQ(m->sourcePackageName[6], L'\0');
    ASSERT_EQ(
        load("primaryEssence=video.bin\nessenceFormat=4\nprofileAndLevel=0x421\nsourcePackageName=Take 1\n",
             &m),
        "");
    EXPECT_EQ(m->sourcePackageName, L"Take 1");
}

TEST_F(DatLoad, FreshPackageUIDsAndStreamIds) {
    waves(2);
    boost::shared_ptr<WTQXDefaultMetadata> m;
    ASSERT_EQ(load(avc(2), &m), "");
    std::vector<unsigned char> const& material = m->materialPackageUID.getBytes();
    ASSERT_EQ(material.size(), 32u);
    std::vector<unsigned char> const label{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01,
                                           0x05, 0x01, 0x01, 0x0D, 0x23, 0x13};
    // Only the first 13 of the 32 bytes are fixed and compared. The size has to be asserted before
    // this, as std::equal reads that many bytes from material.
    EXPECT_TRUE(std::equal(label.begin(), label.end(), material.begin()));
    EXPECT_NE(m->materialPackageUID, m->sourcePackageUID);
    EXPECT_EQ(m->indexSID, 1u);
    EXPECT_EQ(m->bodySID, 2u);
    EXPECT_EQ(m->duration, -1);
    EXPECT_EQ(m->essenceFormat, 5);
}

TEST_F(DatLoad, NamesAreRelativeToTheDatFileAndVariablesOnlyNameFiles) {
    // A name holding blanks, quotes and a command substitution is a file name and nothing else.
    std::string const odd = "clip 'a\" $(touch " + work.path("ran") + ").bin";
    work.write("sub/" + odd, std::string(10, 'x'));
    work.write("sub/clip.dat", "primaryEssence=" + odd + "\nxmlMetadata=${S56_XML}\n");
    work.write("meta.xml", "<x/>");
    setenv("S56_XML", work.path("meta.xml").c_str(), 1);
    std::string const cwd = std::filesystem::current_path().string();
    // Away from the test folder, the relative name can only be found through the folder of the dat
    // file. The old directory is restored before the expectations, and failureOf catches a
    // throwing load, so later tests do not start in the root.
    std::filesystem::current_path("/");
    auto source = work.source("sub/clip.dat");
    std::string const failure = failureOf([&] { source->loadDataFile(); });
    std::filesystem::current_path(cwd);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(std::filesystem::exists(work.path("ran")));
    EXPECT_FALSE(std::filesystem::exists("/ran"));
}

TEST_F(DatLoad, AMissingFileIsNamedWithItsPath) {
    std::string const failure = load("primaryEssence=missing.bin\n");
    // "cannot open " and the path; through the GIO device (when a test has loaded it) GIO's own text
    // with the path.
    EXPECT_NE(failure.find(work.path("missing.bin")), std::string::npos) << failure;
    if (!util::gio_available()) {
        EXPECT_NE(failure.find("cannot open " + work.path("missing.bin")), std::string::npos) << failure;
    }
}

} // namespace
