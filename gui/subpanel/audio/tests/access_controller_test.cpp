// The audio access controller against the back-end's identity played by the Python peer: every deal
// operation's method and record, the mode codes, the cache and the refused channels.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <QSignalSpy>

using namespace audiotest;

namespace {
// Drives the access controller against the peer and checks both ends of a call: the frame the peer
// received and the value the controller then caches. The fixture registers the controller first
// and waits until it holds client id 8, because the deal records end with that id. Tests then pick
// a channel, take a mark, call an operation and look for its method number among the frames after
// the mark. The last test runs without a peer and covers the defaults, the refusal without a proxy
// and which values a stored record may overwrite.
constexpr long long kAccess = 4;

class AccessAtPeer : public AudioTest {
protected:
    void SetUp() override {
        startBackEnd(8);
        mAccess = new SubUIAudioAccessController();
        mAccess->setSubPanelFactory(mFactory);
        ASSERT_EQ(mPeer->wait(kAccess, 26, 1).size(), 1u);
        // The id has to be in place before a test sends anything, since the expected records end
        // in 8. A fatal assertion here stops the set-up instead of letting the later comparisons
        // fail one by one.
        ASSERT_TRUE(settle([&] { return mAccess->clientId() == 8; }));
        auto notify = mPeer->wait(kAccess, 27, 1);
        ASSERT_EQ(notify.size(), 1u);
        EXPECT_EQ(numbers(notify[0]).at(2), 8.0);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(kMixer, 13, 1);
        // The sentinel is a mixer fader deal, so the frame that closes a quiet stretch does not
        // come from the controller under test.
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
    }
    void TearDown() override {
        // The controllers go before the base tear-down. The destruction test has already deleted
        // mAccess and set it to null, and deleting null does nothing, so it needs no special case
        // here.
        delete mMixer;
        delete mAccess;
        AudioTest::TearDown();
    }
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
};

TEST_F(AccessAtPeer, EachDealOperationSendsItsMethodForTheOpenChannel) {
    ASSERT_TRUE(mAccess->setAccessChannel(2));
    struct Case {
        const char* name;
        std::function<bool()> call;
        long long method;
        // The number expected in the frame. The cache must hold the same number, except for the
        // single value, where frame and cache differ.
        double value;
        std::function<double()> cached;
    };
    SubUIAudioAccessController* a = mAccess;
    // Methods 10 and 15 are not in this table because they take a list index and translate it; the
    // mode test below covers them.
    const std::vector<Case> cases = {
        {"eq", [a] { return a->dealEQOnOff(true); }, 1, 1, [a] { return double(a->getEQEnable(2)); }},
        {"highfreq", [a] { return a->dealEQHighFreq(3.0f); }, 2, 3, [a] { return a->getHighFreq(2); }},
        {"highlevel", [a] { return a->dealEQHighLevel(20.0f); }, 3, 20, [a] { return a->getHighLevel(2); }},
        {"midfreq", [a] { return a->dealEQMiddleFreq(12.0f); }, 4, 12, [a] { return a->getMiddleFreq(2); }},
        {"midlevel", [a] { return a->dealEQMiddleLevel(1.0f); }, 5, 1, [a] { return a->getMiddleLevel(2); }},
        {"lowfreq", [a] { return a->dealEQLowFreq(30.0f); }, 6, 30, [a] { return a->getLowFreq(2); }},
        {"lowlevel", [a] { return a->dealEQLowLevel(0.0f); }, 7, 0, [a] { return a->getLowLevel(2); }},
        {"highcut", [a] { return a->dealFilterHighCut(true); }, 8, 1,
         [a] { return double(a->getHighCut(2)); }},
        {"lowcut", [a] { return a->dealFilterLowCut(true); }, 9, 1, [a] { return double(a->getLowCut(2)); }},
        {"threshold", [a] { return a->dealLimiterCompressorThresHold(10.0f); }, 11, 10,
         [a] { return a->getLcThreshold(2); }},
        {"attack", [a] { return a->dealLimiterCompressorAttack(4.0f); }, 12, 4,
         [a] { return a->getLcAttack(2); }},
        {"release", [a] { return a->dealLimiterCompressorRelease(5.0f); }, 13, 5,
         [a] { return a->getLcRelease(2); }},
        {"single", [a] { return a->dealLimiterCompSingleValue(7.9f); }, 14, 7,
         [a] { return double(a->getGainReduction(2)); }},
        {"expthreshold", [a] { return a->dealExpanderThresHold(6.0f); }, 16, 6,
         [a] { return a->getExpThreshold(2); }},
        {"expattack", [a] { return a->dealExpanderAttack(7.0f); }, 17, 7, [a] { return a->getExpAttack(2); }},
        {"exprelease", [a] { return a->dealExpanderRelease(8.0f); }, 18, 8,
         [a] { return a->getExpRelease(2); }},
        {"expratio", [a] { return a->dealExpanderRatio(9.0f); }, 19, 9, [a] { return a->getExpRatio(2); }},
        {"exprange", [a] { return a->dealExpanderRange(11.0f); }, 20, 11, [a] { return a->getExpRange(2); }},
        {"pan", [a] { return a->dealPanValue(20.0f); }, 22, 20, [a] { return a->getPanValue(2); }},
        {"trim", [a] { return a->dealInputTrimValue(13.0f); }, 23, 13, [a] { return a->getTrimValue(2); }},
    };
    for (const Case& c : cases) {
        // The mark is taken before the call, so a frame left by an earlier row cannot satisfy this
        // row's wait.
        const size_t from = mark();
        EXPECT_TRUE(c.call()) << c.name;
        auto f = mPeer->wait(kAccess, c.method, 1, from);
        ASSERT_EQ(f.size(), 1u) << c.name;
        // The record is channel, value, client id: the pan row, for example, must arrive as 2, 20,
        // 8.
        EXPECT_EQ(numbers(f[0]), (std::vector<double>{2, c.value, 8})) << c.name;
        // The single value is cut to a whole number on the wire, not rounded: 7.9 travels as 7.
        // The general comparison of cache and frame would therefore fail for this row.
        if (std::string(c.name) == "single") {
            EXPECT_FLOAT_EQ(float(c.cached()), 7.9f) << "the cache keeps the float";
            EXPECT_EQ(f[0].values[1].toDouble(), 7.0) << "sent as a whole number";
        } else {
            EXPECT_EQ(c.cached(), c.value) << c.name;
        }
    }
    EXPECT_EQ(mAccess->getHighLevel(0), 15.0f) << "other channels keep theirs";
}

TEST_F(AccessAtPeer, ModeListIndexesBecomeTheirCodes) {
    ASSERT_TRUE(mAccess->setAccessChannel(1));
    // Index 0 gives code 1, index 1 gives 2 and index 2 gives 0; 5 and -1 lie outside the list and
    // give 3. The cache holds the code, not the index, so whoever shows it in a list has to map it
    // back.
    const struct {
        int index;
        int code;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {5, 3}, {-1, 3}};
    for (const auto& c : cases) {
        size_t from = mark();
        EXPECT_TRUE(mAccess->dealLimiterCompressorOff(c.index));
        EXPECT_EQ(numbers(mPeer->wait(kAccess, 10, 1, from).at(0)),
                  (std::vector<double>{1, double(c.code), 8}))
            << c.index;
        EXPECT_EQ(mAccess->getLimtterType(1), c.code) << c.index;
        // The limiter and the expander share the mapping but not the method, 10 against 15, so
        // each gets its own mark and its own cached type.
        from = mark();
        EXPECT_TRUE(mAccess->dealExpanderOff(c.index));
        EXPECT_EQ(numbers(mPeer->wait(kAccess, 15, 1, from).at(0)),
                  (std::vector<double>{1, double(c.code), 8}))
            << c.index;
        EXPECT_EQ(mAccess->getExpanderType(1), c.code) << c.index;
    }
}

// A channel outside the four is refused, and nothing is sent for it.
TEST_F(AccessAtPeer, ChannelsOutsideTheFourSendNothing) {
    for (int channel : {5, 4, -1}) {
        EXPECT_FALSE(mAccess->setAccessChannel(channel)) << channel;
        const size_t from = mark();
        // A new controller stands on channel 0, where a deal would be accepted. That the deals
        // fail here shows that a refused channel does not leave the previous one in force.
        EXPECT_FALSE(mAccess->dealPanValue(20.0f)) << channel;
        EXPECT_FALSE(mAccess->dealEQOnOff(true)) << channel;
        EXPECT_FALSE(mAccess->dealLimiterCompressorOff(0)) << channel;
        EXPECT_TRUE(framesUpToSentinel(from).empty()) << channel;
    }
    // Getters outside the range answer with fixed values instead of reading the cache: 0 for pan,
    // although a real channel starts at 15, and 3 for the types, the same code an unknown list
    // index gets.
    EXPECT_EQ(mAccess->getPanValue(4), 0.0f);
    EXPECT_EQ(mAccess->getExpanderType(7), 3);
    EXPECT_EQ(mAccess->getLimtterType(-1), 3);
    // The refusal is not lasting: choosing a valid channel makes the deals work again.
    EXPECT_TRUE(mAccess->setAccessChannel(3));
    EXPECT_TRUE(mAccess->dealPanValue(20.0f));
}

TEST_F(AccessAtPeer, UnregistersBothOnDestruction) {
    delete mAccess;
    mAccess = nullptr;
    // Destruction sends two separate calls, 24 and 25, and each record holds just the client id.
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 24, 1).at(0)), (std::vector<double>{8}));
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 25, 1).at(0)), (std::vector<double>{8}));
}

TEST(AccessController, DefaultsAndTheChannelRecord) {
    SubUIAudioAccessController access;
    EXPECT_EQ(access.getHighFreq(0), 15.0f);
    EXPECT_EQ(access.getLcAttack(0), 12.0f);
    EXPECT_EQ(access.getLcThreshold(0), 10.0f);
    EXPECT_EQ(access.getExpThreshold(0), 10.0f);
    EXPECT_EQ(access.getLimtterType(0), 0);
    EXPECT_FALSE(access.dealPanValue(3.0f)) << "no proxy";
    // A deal that cannot be sent leaves the cache alone, so the pan value is still the default 15
    // and not 3.
    EXPECT_EQ(access.getPanValue(0), 15.0f);
    // These two values are planted before the record arrives, to show below that it does not
    // replace them.
    access.setExpThreshold(2, 4.0f);
    access.setGainReduction(2, 9.0f);
    QSignalSpy updated(&access, &ISubUIAudioAccessController::signalUpdateReduction);
    LAAudioDefine::_tagAudioAccessData d;
    // The record names its own channel. It lands on 2 while the chosen channel stays 0, and
    // channel 1 is not touched.
    d.faderNumber = 2;
    d.eqEnable = true;
    // Beyond the 0 to 30 the EQ page can show, and fractional: the controller must store it
    // without clamping or rounding.
    d.highLevel = 31.7f;
    d.limitterType = 0;
    d.lcThreshold = 10.0f;
    d.gainReduction = 1.0f;
    d.reservedValues[0] = 2.0f;
    d.trimValue = 15.9f;
    d.panValue = 7.9f;
    access.setAccessData(d);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(access.getEQEnable(2));
    EXPECT_EQ(access.getHighLevel(2), 31.7f);
    EXPECT_EQ(access.getTrimValue(2), 15.9f);
    EXPECT_EQ(access.getPanValue(2), 7.9f);
    EXPECT_EQ(access.getGainReduction(2), 9.0f) << "the broadcast's, not the record's";
    EXPECT_EQ(access.getExpThreshold(2), 4.0f) << "the expander changes only through its operations";
    EXPECT_FALSE(access.getEQEnable(1));
    EXPECT_EQ(access.getAccessChannel(), 0);
    LAAudioDefine::_tagGainReduction g{{1.0f, 2.0f, 3.0f, 4.0f}};
    // The broadcast carries one reduction per channel and overwrites the planted 9 on channel 2
    // with 3. It raises no update signal, so the count stays at the one from setAccessData.
    access.getAccessGainReductionNotify(g);
    EXPECT_EQ(updated.count(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(access.getGainReduction(i), float(i + 1));
}
} // namespace
