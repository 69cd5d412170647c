// A sink library's card command layer on the card emulation (built once per copy: ZQM_VIDEO_COPY 0 for
// the audio sink's, 1 for the video sink's): the formats it opens, the HPS output found by
// description, the transmit set-up's calls, the second-field flag against the fields, the meta-audio
// block's layout and refusals, and the time code.
#include "ScriptedCard.h"

#include <zqmsink/zqm_api.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using scripted_card::Script;

// What a piece of code wrote to standard error and standard output.
class Output {
public:
    // Index 0 stands for standard output (descriptor 1) and index 1 for standard error (descriptor
    // 2). Each stream is sent to its own temporary file until restore() runs.
    Output() {
        // Text already buffered must reach the real streams first, or it would be flushed later
        // into the temporary files and counted as output of the code under test.
        std::fflush(nullptr);
        for (int i = 0; i < 2; ++i) {
            file[i] = std::tmpfile();
            saved[i] = dup(i + 1);
            dup2(fileno(file[i]), i + 1);
        }
    }
    ~Output() { restore(); }
    // Puts the real streams back and reads the captured text into memory. The destructor, out()
    // and err() all come here, so saved[0] turning -1 marks the work as done and a second call
    // returns at once.
    void restore() {
        if (saved[0] < 0)
            return;
        // Text still buffered in stdio has to be written while the descriptors point at the
        // temporary files, or it would land on the real streams and be lacking from the capture.
        std::fflush(nullptr);
        for (int i = 0; i < 2; ++i) {
            dup2(saved[i], i + 1);
            close(saved[i]);
            saved[i] = -1;
            // The writes went through a duplicated descriptor that shares this file's offset, so
            // reading without the rewind would start at the end and find nothing.
            std::rewind(file[i]);
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, file[i])) > 0)
                text[i].append(buf, n);
            std::fclose(file[i]);
        }
    }
    std::string out() {
        restore();
        return text[0];
    }
    std::string err() {
        restore();
        return text[1];
    }

private:
    FILE* file[2]{};
    int saved[2]{-1, -1};
    std::string text[2];
};

// Makes its own script the current one before the test body runs. The handle is released while the
// script is still alive, since the card objects keep plain pointers to it. The second-field flag
// belongs to the library and not to a handle, so it is lowered at the end to keep it from reaching
// the next test.
class CommandLayer : public testing_support::TempRoot {
protected:
    CommandLayer() { scripted_card::current() = &script; }
    ~CommandLayer() override {
        UninitializeZqm(handle);
        scripted_card::current() = nullptr;
        SetIs2ndField(nullptr, 0);
    }
    Script script;
    // Starts as a non-null dummy, so a null found after a failed InitializeZqm proves that the
    // call wrote it. A test has to call InitializeZqm before it ends, because the destructor
    // passes this value to UninitializeZqm.
    void* handle = reinterpret_cast<void*>(1);
};

TEST_F(CommandLayer, OpensTheTwoInterlacedFormatsOnly) {
    for (int format : {1, 4, 0, -1}) {
        EXPECT_EQ(InitializeZqm(&handle, format), -1) << format;
        EXPECT_EQ(handle, nullptr);
        // The format check has to come before CreateJ4AvioLib: the factory counts its calls, and
        // the count stays 0 through all four refused formats.
        EXPECT_EQ(script.creates, 0) << "no card library call for format " << format;
    }
    for (int format : {2, 3}) {
        ASSERT_EQ(InitializeZqm(&handle, format), 0) << format;
        EXPECT_NE(handle, nullptr);
        EXPECT_EQ(script.createdFormat, format);
        UninitializeZqm(handle);
        handle = nullptr;
    }
    UninitializeZqm(nullptr); // ignored
}

TEST_F(CommandLayer, OpensTheHpsOutputOfTheLastZqm52ByDescription) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    ASSERT_EQ(script.openedVideo.size(), 1u);
    const _J4AvioResource& hps = script.openedVideo[0];
    EXPECT_STREQ(hps.name, "ZQM52_HPS");
    EXPECT_EQ(hps.slotNumber, 0);
    // The request narrowed to exactly what was asked.
    EXPECT_EQ(hps.direction, J4RSC_DIR_OUTPUT);
    EXPECT_EQ(hps.portNumber, J4RSC_PORT_1);
    EXPECT_EQ(hps.capability, J4RSC_HPS);
    ASSERT_EQ(script.openedVSync.size(), 1u);
    EXPECT_STREQ(script.openedVSync[0].name, "ZQM52_VSYNC");
    UninitializeZqm(handle);
    handle = nullptr;

    // A second ZQM-52 later in the list: its slot is the one used.
    Script second;
    // The board's rows are gathered in a separate vector first, because appending to rows while
    // looping over it could reallocate it under the iterators. The copies go to the end of the
    // list with slot 5, so a search that stopped at the first match would still open slot 0.
    second.editRows = [](std::vector<_J4AvioResource>& rows) {
        std::vector<_J4AvioResource> board;
        for (const _J4AvioResource& r : rows)
            if (r.deviceId == J4AvioBoardWord(J4AVIO_DEVICE_ZQM52))
                board.push_back(r);
        for (_J4AvioResource r : board) {
            r.slotNumber = 5;
            rows.push_back(r);
        }
    };
    scripted_card::current() = &second;
    ASSERT_EQ(InitializeZqm(&handle, 3), 0);
    ASSERT_EQ(second.openedVideo.size(), 1u);
    EXPECT_EQ(second.openedVideo[0].slotNumber, 5);
    EXPECT_EQ(second.openedVSync[0].slotNumber, 5);
    // Released here and not left to the fixture, because the card objects point into second, which
    // is destroyed when this body ends.
    UninitializeZqm(handle);
    handle = nullptr;
}

TEST_F(CommandLayer, AListWithoutAZqm52GivesNoHandle) {
    script.editRows = [](std::vector<_J4AvioResource>& rows) {
        std::vector<_J4AvioResource> kept;
        for (const _J4AvioResource& r : rows)
            if (r.deviceId != J4AvioBoardWord(J4AVIO_DEVICE_ZQM52))
                kept.push_back(r);
        rows = kept;
    };
    Output output;
    EXPECT_EQ(InitializeZqm(&handle, 2), -1);
    // err() also gives the real streams back, so failures reported by the checks below are visible
    // again.
    EXPECT_EQ(output.err(), "AVIO Hps output resource open failed\n");
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(script.openedVideo.empty());
}

TEST_F(CommandLayer, AZqm52WithoutItsVerticalSyncGivesNoHandle) {
    // Only the board's event row is retyped, so the HPS output can still be found and the failure
    // comes from the vertical sync step, as the different message shows.
    script.editRows = [](std::vector<_J4AvioResource>& rows) {
        for (_J4AvioResource& r : rows)
            if (r.deviceId == J4AvioBoardWord(J4AVIO_DEVICE_ZQM52) && r.resourceType == J4RSC_TYPE_EVENT)
                r.resourceType = J4RSC_TYPE_RESERVED;
    };
    Output output;
    EXPECT_EQ(InitializeZqm(&handle, 2), -1);
    EXPECT_EQ(output.err(), "AVIO VSync resource open failed\n");
    EXPECT_EQ(handle, nullptr);
}

TEST_F(CommandLayer, TransmitSetUpInFourSteps) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    const auto& c = script.calls;
    // Stops the test before c[0] to c[2] are indexed if fewer calls were recorded.
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0].op, "ConfigBasebandFormat");
    EXPECT_EQ(c[0].args, (std::vector<int>{4, 1920, 1080, 0, 32, 0}));
    EXPECT_EQ(c[1].op, "StartBasebandTx");
    // The four leading ones are recorded as "pointer was not null": a video and an audio
    // notification, each with its parameter, were passed.
    EXPECT_EQ(c[1].args, (std::vector<int>{1, 1, 1, 1, -1, -1}));
    EXPECT_EQ(c[2].op, "ConfigVideoMode");
    EXPECT_EQ(c[2].args, (std::vector<int>{32, 1, 20, -1, -1}));
    EXPECT_EQ(script.clock->registrations(), 1u); // the notification
    ASSERT_TRUE(script.video);
    // 1920 x 1080 pixels at two bytes each for 8-bit UYVY: 4147200.
    EXPECT_EQ(script.video->txFrameSize(), 4147200);
    EXPECT_TRUE(script.video->txVideoStarted());
    EXPECT_TRUE(script.video->txAudioStarted());
    UninitializeZqm(handle);
    handle = nullptr;
    // Releasing the vertical sync ended the notifications.
    EXPECT_EQ(script.clock->registrations(), 0u);
}

TEST_F(CommandLayer, SecondFieldFlagAgainstTheFields) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    SetIs2ndField(handle, 0);
    std::vector<int> flags;
    // The emulation's ticks alternate the field: 0, 1, 0, 1.
    for (int i = 0; i < 4; ++i) {
        // The flag is read straight after the tick, so the test counts on the notification having
        // run by the time tick() returns.
        script.clock->tick();
        flags.push_back(GetIs2ndField(handle));
    }
#if ZQM_VIDEO_COPY
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 1})); // follows the field
#else
    // At the third tick the field is 0 again, yet the flag stays 1 because nothing has lowered it.
    // The caller takes it by calling SetIs2ndField with 0.
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 1})); // raised at the second field, kept until taken
#endif
    SetIs2ndField(handle, 0);
    EXPECT_EQ(GetIs2ndField(handle), 0);
}

TEST_F(CommandLayer, FramesGoToTheHpsOutputWhole) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    std::vector<unsigned char> frame(4147200, 0x10);
    EXPECT_EQ(SetBasebandData(handle, frame.data(), 4147200), 0);
    const auto sent = script.callsOf("SetFrame");
    ASSERT_EQ(sent.size(), 1u);
    // Third, sixth and seventh values are null checks: no result pointer, metadata or audio goes
    // along with the frame.
    EXPECT_EQ(sent[0].args, (std::vector<int>{4147200, 0, 0, 4, 0, 0, 0}));
    // The card's refusal comes back unchanged.
    EXPECT_EQ(SetBasebandData(handle, frame.data(), 100), static_cast<int>(0x90000005));
}

#if ZQM_VIDEO_COPY

TEST_F(CommandLayer, MetaAudioCopiesTheSampleIntoEveryPlane) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    std::vector<unsigned char> pcm(3 * 1602);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<unsigned char>(i);
    // One 24-bit sample per time is passed even though two channels are asked for, so the input is
    // 3 x 1602 = 4806 bytes.
    ASSERT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 1602, 2), 0);
    ASSERT_EQ(script.metaBlocks.size(), 1u);
    const std::vector<unsigned char>& b = script.metaBlocks[0];
    EXPECT_EQ(b[0], 4);
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(b[16 + 8 * e], 0x11);
        EXPECT_EQ(b[16 + 8 * e + 6], 0xC6);
        EXPECT_EQ(b[16 + 8 * e + 7], 0x12);
    }
    EXPECT_EQ(0, std::memcmp(b.data() + 256, pcm.data(), pcm.size()));
    // The second plane starts at 256 + 6144 = 6400 and holds the same bytes as the first.
    EXPECT_EQ(0, std::memcmp(b.data() + 6400, pcm.data(), pcm.size()));
    // Larger than the planes: refused, nothing sent.
    std::vector<unsigned char> big(3 * 2049);
    // 2049 samples need 6147 bytes, three more than a plane of 6144 holds.
    EXPECT_EQ(SetMetaAudioData(handle, nullptr, big.data(), 2049, 2), -1);
    // 22 planes would end at 256 + 22 x 6144 = 135424, beyond the 131072-byte buffer.
    EXPECT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 1602, 22), -1);
    EXPECT_EQ(script.callsOf("SetMetaAudio").size(), 1u);
}

#else

TEST_F(CommandLayer, MetaAudioBlockOfOneFrame) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    // 1602 samples of 24-bit stereo, interleaved; sample i of channel c has bytes (c, i, i >> 8).
    std::vector<unsigned char> pcm(6 * 1602);
    for (int i = 0; i < 1602; ++i)
        for (int c = 0; c < 2; ++c) {
            // Tagging the bytes with channel and sample number makes a sample put in the wrong
            // plane or position show up. Sample 1601 of channel 1, for example, is (1, 0x41,
            // 0x06).
            pcm[6 * i + 3 * c] = static_cast<unsigned char>(c);
            pcm[6 * i + 3 * c + 1] = static_cast<unsigned char>(i);
            pcm[6 * i + 3 * c + 2] = static_cast<unsigned char>(i >> 8);
        }
    ASSERT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 1602, 6, 2), 0);
    const auto sent = script.callsOf("SetMetaAudio");
    ASSERT_EQ(sent.size(), 1u);
    // The size handed over is the whole 0x20000-byte buffer, whatever the number of samples.
    EXPECT_EQ(sent[0].args, (std::vector<int>{0, 1, 0, 131072, 1, 0}));
    const std::vector<unsigned char>& b = script.metaBlocks[0];
    EXPECT_EQ(b[0], 4);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(b[k], 0) << k;
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(b[16 + 8 * e], 0x11);
        EXPECT_EQ(b[16 + 8 * e + 6], 0xC6); // 4806 = 3 x 1602, low byte first
        EXPECT_EQ(b[16 + 8 * e + 7], 0x12);
    }
    for (int c = 0; c < 2; ++c)
        for (int i : {0, 1, 1601}) {
            // Planes replace the interleaving: sample 2 of channel 1 moves from input byte 6 x 2 +
            // 3 = 15 to block byte 6400 + 6 = 6406.
            const unsigned char* s = b.data() + 256 + 6144 * c + 3 * i;
            EXPECT_EQ(s[0], c);
            EXPECT_EQ(s[1], static_cast<unsigned char>(i));
            EXPECT_EQ(s[2], static_cast<unsigned char>(i >> 8));
        }
    // Channel 1's plane starts at 6400.
    EXPECT_EQ(b[6400], 1);
}

// One block that must be refused, with the exact text expected on standard output; an empty
// message means that nothing may be printed.
struct RefusedBlock {
    const char* name;
    int samples, bytesPerSampleFrame, channels;
    const char* message;
};

TEST_F(CommandLayer, RefusedBlocksReachNoCard) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    // Large enough for the longest input described below, 1602 samples of 66 bytes, so a missing
    // refusal shows as a failed check and not as a read past the end.
    std::vector<unsigned char> pcm(3 * 2100 * 22);
    const RefusedBlock cases[] = {
        {"16-bit stereo", 1602, 4, 2, "Sample width ERROR"},
        {"no channel", 1602, 0, 0, "Audio Header: Channel ERROR"},
        {"2049 samples", 2049, 6, 2, ""},
        {"22 channels", 1602, 66, 22, ""},
    };
    for (const RefusedBlock& c : cases) {
        // A fresh capture for each case keeps one refusal's text out of the next comparison.
        Output output;
        EXPECT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), c.samples, c.bytesPerSampleFrame, c.channels),
                  -1)
            << c.name;
        EXPECT_EQ(output.out(), c.message) << c.name;
    }
    EXPECT_TRUE(script.callsOf("SetMetaAudio").empty());
    // The edges that fit: 2048 samples, 21 channels.
    EXPECT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 2048, 6, 2), 0);
    // 21 channels of 3 bytes make 63 bytes per sample time, and their planes end at 256 + 21 x
    // 6144 = 129280, within the buffer.
    EXPECT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 100, 63, 21), 0);
}

TEST_F(CommandLayer, TimeCodeAndFrameCount) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    char text[16];
    // 3661 seconds are 1 hour, 1 minute and 1 second; at 30 frames a second with 5 frames more
    // this reads 01:01:01:05.
    script.timeCodeFrame = 30 * 3661 + 5;
    EXPECT_EQ(GetTimeCode(handle, text), 1);
    EXPECT_STREQ(text, "01:01:01:05");
    EXPECT_EQ(GetFrameNum(handle), 30 * 3661 + 5);
    script.invalidTimeCode = true;
    // The result is 1 for an invalid time code too, so a caller can tell only from the dashes, or
    // from GetFrameNum giving -1.
    EXPECT_EQ(GetTimeCode(handle, text), 1);
    EXPECT_STREQ(text, "--:--:--:--");
    EXPECT_EQ(GetFrameNum(handle), -1);
}

TEST_F(CommandLayer, ResetDropsOnlyTheMetaAudioPathAndRearmsIt) {
    ASSERT_EQ(InitializeZqm(&handle, 2), 0);
    // Drops the set-up's calls so that the indexes below count from the reset.
    script.calls.clear();
    ResetAudioBuffer(handle);
    ASSERT_EQ(script.calls.size(), 2u);
    EXPECT_EQ(script.calls[0].op, "StopBasebandTx");
    EXPECT_EQ(script.calls[0].args, (std::vector<int>{2, -1, -1}));
    EXPECT_EQ(script.calls[1].op, "StartBasebandTx");
    // The restart passes null for the video notification and its parameter and gives only the
    // audio pair, unlike the set-up's {1, 1, 1, 1}.
    EXPECT_EQ(script.calls[1].args, (std::vector<int>{0, 0, 1, 1, -1, -1}));
    // The video data path stays, and audio blocks are still taken.
    EXPECT_TRUE(script.video->txVideoStarted());
    EXPECT_TRUE(script.video->txAudioStarted());
    std::vector<unsigned char> pcm(6 * 1601);
    EXPECT_EQ(SetMetaAudioData(handle, nullptr, pcm.data(), 1601, 6, 2), 0);
}

#endif

} // namespace
