// The limiter page over the access controller at the back-end's identity played by the Python peer,
// its meter stepped by the tick source.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioAccessLimitterMain.h>
#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

using namespace audiotest;

namespace {
// Checks the limiter page, where three scales meet: the mode list's index against the stored type
// code, and the slider position against the stored threshold and the decibels shown. Tests put a
// record into the controller, choose its channel and initialise the page, in that order, because
// the page takes its values at initialisation. User changes must reach the peer, opening must not.
// The meter takes its lamps from the cached gain reduction when the tick source advances, and the
// page has to be visible for that.
constexpr long long kAccess = 4;

class LimiterAtPeer : public AudioTest {
protected:
    void SetUp() override {
        startBackEnd(8);
        mAccess = new SubUIAudioAccessController();
        mAccess->setSubPanelFactory(mFactory);
        ASSERT_TRUE(settle([&] { return mAccess->clientId() == 8; }));
        mPeer->wait(kAccess, 27, 1);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(kMixer, 13, 1);
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        mPage = new AudioAccessLimitterMain(&mFont);
        mPage->setAudioAccessController(mAccess);
        QObject::connect(mPage, &AudioAccessLimitterMain::signalCurrentIndexChanged,
                         [this](int index) { mShown.push_back(index); });
        // The page is shown already in the set-up because its lamps do not refresh while it is
        // hidden.
        mPage->show();
        newOperations();
    }
    void TearDown() override {
        delete mPage;
        delete mMixer;
        delete mAccess;
        AudioTest::TearDown();
    }
    void store(int channel, int type, float threshold) {
        LAAudioDefine::_tagAudioAccessData d;
        d.faderNumber = channel;
        d.limitterType = type;
        d.lcThreshold = threshold;
        mAccess->setAccessData(d);
    }
    QFont mFont;
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    AudioAccessLimitterMain* mPage = nullptr;
    std::vector<int> mShown;
};

// An Off channel with threshold 10 opens without overwriting that threshold with -20 dB, and no
// channel's opening sends or logs anything.
TEST_F(LimiterAtPeer, OpeningSendsNothingAndKeepsAnOffChannelsThreshold) {
    store(0, 0, 10.0f);
    store(1, 1, 0.0f);
    store(2, 2, 10.0f);
    store(3, 0, 3.0f);
    const size_t from = mark();
    const struct {
        int channel;
        int index;
        const char* shown;
        bool enabled;
    } cases[] = {{0, 2, "-20", false}, {1, 0, "0", true}, {2, 1, "-20", true}, {3, 2, "-20", false}};
    for (const auto& c : cases) {
        mAccess->setAccessChannel(c.channel);
        mPage->initializeLimitterWidgetDate();
        EXPECT_EQ(mPage->modeBox()->currentIndex(), c.index) << c.channel;
        EXPECT_EQ(mPage->valueBox()->text(), QString::fromLatin1(c.shown)) << c.channel;
        EXPECT_EQ(mPage->slider()->isEnabled(), c.enabled) << c.channel;
        EXPECT_EQ(mShown.back(), c.index) << c.channel;
    }
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
    // The -20 shown for channel 3 corresponds to a threshold of 10, so finding 3 here proves that
    // the display was not written back.
    EXPECT_EQ(mAccess->getLcThreshold(3), 3.0f);
    EXPECT_EQ(mAccess->getLcThreshold(0), 10.0f);
}

TEST_F(LimiterAtPeer, ModeChangeSendsModeAndThresholdAndLogs) {
    store(1, 1, 10.0f);
    mAccess->setAccessChannel(1);
    mPage->initializeLimitterWidgetDate();
    size_t from = mark();
    mPage->modeBox()->setCurrentIndex(1);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 10, 1, from).at(0)), (std::vector<double>{1, 2, 8}));
    // A new mode sends the threshold after it as a second call, 11, even though the slider did not
    // move.
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 11, 1, from).at(0)), (std::vector<double>{1, 10, 8}));
    from = mark();
    // The threshold is 30 minus the position: 25 sends 5, and the box shows minus twice that, -10.
    mPage->slider()->setValue(25);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 11, 1, from).at(0)), (std::vector<double>{1, 5, 8}));
    EXPECT_EQ(mPage->valueBox()->text(), QStringLiteral("-10"));
    from = mark();
    // An index of -1 is what a combo box reports when nothing is selected. It must not go through
    // the mapping that would send code 3 for it.
    mPage->modeBox()->setCurrentIndex(-1);
    EXPECT_TRUE(framesUpToSentinel(from).empty()) << "a cleared selection sends nothing";
    EXPECT_EQ(newOperations(),
              QStringList{QStringLiteral("Audio Access-Limiter|Change Limiter Mode To Compressor(2:1)")});
}

TEST_F(LimiterAtPeer, LampsFollowTheGainReductionWhileShown) {
    // Threshold 10 puts the slider at 20, away from the 0 dB end where the lamps stay dark.
    store(2, 1, 10.0f);
    mAccess->setAccessChannel(2);
    mPage->initializeLimitterWidgetDate();
    auto lamps = [&] {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(mPage->lampLit(i));
        return out;
    };
    const struct {
        float reduction;
        std::vector<bool> lit;
    } cases[] = {{0.0f, {true, false, false, false}},
                 {3.0f, {true, true, true, true}},
                 {5.0f, {true, true, true, true}},
                 {-1.0f, {false, false, false, false}},
                 {1.5f, {true, true, false, false}}};
    for (const auto& c : cases) {
        // Set directly, because a record passed to setAccessData does not change the cached
        // reduction.
        mAccess->setGainReduction(2, c.reduction);
        mTicks.advance(30);
        EXPECT_EQ(lamps(), c.lit) << c.reduction;
    }
    mPage->hide();
    // A refresh would now light four lamps, so two still lit means that the tick was ignored.
    mAccess->setGainReduction(2, 3.0f);
    mTicks.advance(30);
    EXPECT_EQ(lamps(), (std::vector<bool>{true, true, false, false})) << "no refresh while hidden";
    mPage->show();
    // Position 30 is threshold 0. The lamps must go out with the slider change itself, without a
    // further tick and although the cached reduction is still 3.
    mPage->slider()->setValue(30);
    EXPECT_EQ(lamps(), (std::vector<bool>{false, false, false, false})) << "dark at 0 dB";
}
} // namespace
