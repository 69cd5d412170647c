// audio_out's send of one frame against a video resource that answers from a script: a full transmit
// buffer is offered again at most ten times, any other answer is printed and ends the retries.
#include <cardcmd/CCommandIf.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int FULL = static_cast<int>(0x83000004);

class ScriptedVideo : public J4Avio::IJ4AvioVideo {
public:
    explicit ScriptedVideo(std::vector<int> answers) : m_Answers(answers.begin(), answers.end()) {}
    int calls = 0;

    J4_RESULT SetMetaAudio(unsigned char*, unsigned char*, int, int, int*, int) override {
        ++calls;
        if (m_Answers.empty())
            return 0;
        const int r = m_Answers.front();
        m_Answers.pop_front();
        return r;
    }
    J4_RESULT GetResourceInfo(_J4AvioResource*) override { return 0; }
    J4_RESULT ConfigVideoFormat(int, int, int) override { return 0; }
    J4_RESULT StartBasebandRx(CALLBACKFUNC, PCALLBACKPARAM, int&, int, int, int, int, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandRx(int, int, int) override { return 0; }
    J4_RESULT GetRxData(int, RxDataInfo*, int*, int*) override { return 0; }
    J4_RESULT StartBasebandTx(CALLBACKFUNC, PCALLBACKPARAM, CALLBACKFUNC, PCALLBACKPARAM, int, int) override {
        return 0;
    }
    J4_RESULT StopBasebandTx(int, int, int) override { return 0; }
    J4_RESULT ConfigFrameMemorySetting(int, int, int, int, int, int) override { return 0; }
    J4_RESULT SetFrameMemoryData(unsigned char*, int, int*, int) override { return 0; }
    J4_RESULT SetScanFrameMemory(int, int) override { return 0; }
    J4_RESULT ConfigLOGOSetting(int, int, int, int, int, int) override { return 0; }
    J4_RESULT SetLOGOData(unsigned char*, int, int*, int) override { return 0; }
    J4_RESULT SetScanLOGO(int, int) override { return 0; }
    J4_RESULT SetMediaFrame(unsigned char*, int, int*, unsigned char*, unsigned char*) override { return 0; }
    J4_RESULT GetTimeCode(cmn::timecode*) override { return 0; }
    J4_RESULT SetFsync(CALLBACKFUNC, PCALLBACKPARAM, int) override { return 0; }
    J4_RESULT ConfigBasebandFormat(int, int, int, int, int, int) override { return 0; }
    J4_RESULT ConfigRxMetaAudioMode(int, int) override { return 0; }
    J4_RESULT ConfigTxMetaAudioMode(int, int, int) override { return 0; }
    J4_RESULT ConfigVideoMode(VideoSetting*, int, int) override { return 0; }
    J4_RESULT ConfigResizeMode(int, int, int, int, int) override { return 0; }
    J4_RESULT SetFrame(unsigned char*, int, int, int*, int, int, unsigned char*, unsigned char*) override {
        return 0;
    }

private:
    std::deque<int> m_Answers;
};

struct RetryCase {
    const char* name;
    std::vector<int> answers;
    int calls;
    int result;
    const char* printed;
};

class SendRetries : public testing::TestWithParam<RetryCase> {};

TEST_P(SendRetries, OfferAFullFrameAgainTenTimesAtMost) {
    const RetryCase& c = GetParam();
    ScriptedVideo video(c.answers);
    CCommandIf cmd(0);
    cmd.m_AudioRetry = std::chrono::milliseconds(1);
    testing::internal::CaptureStdout();
    const int result = cmd.SendMetaAudio(&video, "dmy");
    EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.calls, video.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SendRetries,
    testing::Values(
        RetryCase{"Taken", {0}, 1, 0, "SetMetaAudio(dmy) 0\n"},
        RetryCase{"TakenOnTheThirdOffer", {FULL, FULL, 0}, 3, 0, "SetMetaAudio(dmy) 83000004 buffer full\n"},
        RetryCase{"FullElevenTimes", std::vector<int>(11, FULL), 11, FULL,
                  "SetMetaAudio(dmy) 83000004 buffer full\n"},
        RetryCase{"FullForLonger", std::vector<int>(20, FULL), 11, FULL,
                  "SetMetaAudio(dmy) 83000004 buffer full\n"},
        RetryCase{"AnotherErrorAfterAFullBuffer",
                  {FULL, static_cast<int>(0x82000001)},
                  2,
                  static_cast<int>(0x82000001),
                  "SetMetaAudio(dmy) 83000004 buffer full\n"},
        RetryCase{"AnotherError",
                  {static_cast<int>(0x82000001)},
                  1,
                  static_cast<int>(0x82000001),
                  "SetMetaAudio(dmy) 82000001\n"}),
    [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

} // namespace
