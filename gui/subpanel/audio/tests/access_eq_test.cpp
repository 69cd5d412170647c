// The EQ page over the access controller at the back-end's identity played by the Python peer.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioAccessEqMain.h>
#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <QLabel>

using namespace audiotest;

namespace {
// Checks the EQ page from the texts it derives from slider positions up to the frames and log
// lines its gestures cause. The page reads its values from the access controller when it is
// initialised for the chosen channel, so tests set the channel first and initialise afterwards.
// Opening must stay silent, while a changed slider sends at once and press and release write the
// log. The mixer controller is there to supply the sentinel frame.
constexpr long long kAccess = 4;
using Row = AudioAccessEqMain::Row;

TEST(EqPage, ValueAndUnitTexts) {
    const struct {
        Row row;
        int position;
        const char* text;
        // The middle frequency changes its unit between positions 12 and 13, from 936.3 Hz to 1.04
        // kHz, and its decimals with it. Low frequencies grow by ratio, not by equal steps:
        // halfway between 31 and 420 is 114.1, the square root of their product, where equal steps
        // would give 225.5. Levels are the position minus 15 with a sign, and position 31 is held
        // at +15.
        const char* unit;
    } cases[] = {{Row::MiddleFreq, 12, "936.3", "Hz"}, {Row::MiddleFreq, 13, "1.04", "kHz"},
                 {Row::LowFreq, 0, "31.0", "Hz"},      {Row::LowFreq, 30, "420.0", "Hz"},
                 {Row::LowFreq, 15, "114.1", "Hz"},    {Row::HighFreq, 0, "1.30", "kHz"},
                 {Row::HighFreq, 30, "17.40", "kHz"},  {Row::HighLevel, 15, "0", "dB"},
                 {Row::HighLevel, 16, "+1", "dB"},     {Row::LowLevel, 0, "-15", "dB"},
                 {Row::MiddleLevel, 30, "+15", "dB"},  {Row::MiddleLevel, 31, "+15", "dB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AudioAccessEqMain::valueText(c.row, c.position), QString::fromLatin1(c.text)) << c.position;
        EXPECT_EQ(AudioAccessEqMain::unitText(c.row, c.position), QString::fromLatin1(c.unit)) << c.position;
    }
}

class EqAtPeer : public AudioTest {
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
        // The page receives a pointer to the font, which is a fixture member and so outlives the
        // page deleted in TearDown.
        mPage = new AudioAccessEqMain(&mFont);
        mPage->setAudioAccessController(mAccess);
        QObject::connect(mPage, &AudioAccessEqMain::signalCurrentIndexChanged,
                         [this](QString text) { mShown << text; });
        // Reads away the log lines of the set-up, so that a test sees just its own.
        newOperations();
    }
    void TearDown() override {
        delete mPage;
        delete mMixer;
        delete mAccess;
        AudioTest::TearDown();
    }
    QFont mFont;
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    AudioAccessEqMain* mPage = nullptr;
    QStringList mShown;
};

TEST_F(EqAtPeer, OpeningSendsNothingLogsNothingAndShowsTheStoredValues) {
    LAAudioDefine::_tagAudioAccessData d;
    d.faderNumber = 1;
    d.eqEnable = true;
    d.highLevel = 31.7f;
    d.middleFreq = 12.0f;
    d.lowFreq = 0.0f;
    mAccess->setAccessData(d);
    const size_t from = mark();
    // Channel 1 comes last because the checks below read the page as it stands after the loop. It
    // also comes once earlier, so leaving a channel and returning is covered too.
    for (int channel : {0, 1, 2, 3, 1}) {
        mAccess->setAccessChannel(channel);
        mPage->initializeEqWidgetDate();
    }
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
    EXPECT_EQ(mShown.last(), QStringLiteral("On"));
    // The stored 31.7 is past the end of the slider, so the page shows the top position, 30, as
    // +15. Were that clamped position taken for a user's change, it would be sent and would
    // replace the stored value.
    EXPECT_EQ(mPage->valueBox(Row::HighLevel)->text(), QStringLiteral("+15"));
    EXPECT_EQ(mPage->valueBox(Row::MiddleFreq)->text(), QStringLiteral("936.3"));
    EXPECT_EQ(mPage->unitLabel(Row::MiddleFreq)->text(), QStringLiteral("Hz"));
    EXPECT_EQ(mPage->valueBox(Row::LowFreq)->text(), QStringLiteral("31.0"));
    EXPECT_TRUE(mPage->getEQSliderList().at(0)->isEnabled());
    EXPECT_EQ(mAccess->getHighLevel(1), 31.7f) << "the stored value is left as it is";
    // Channel 0 got no record and its EQ is off, so the page has to disable the sliders that
    // channel 1 left enabled.
    mAccess->setAccessChannel(0);
    mPage->initializeEqWidgetDate();
    EXPECT_EQ(mShown.last(), QStringLiteral("Off"));
    EXPECT_FALSE(mPage->getEQSliderList().at(0)->isEnabled());
}

TEST_F(EqAtPeer, GesturesSendTheirMethodAndLog) {
    mAccess->setAccessChannel(2);
    mPage->initializeEqWidgetDate();
    size_t from = mark();
    // Entry 0 of the mode list is On and goes out as the value 1.
    mPage->modeList()->setCurrentIndex(0);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 1, 1, from).at(0)), (std::vector<double>{2, 1, 8}));
    EXPECT_EQ(mShown.last(), QStringLiteral("On"));
    const struct {
        Row row;
        long long method;
    } rows[] = {{Row::HighFreq, 2},    {Row::HighLevel, 3}, {Row::MiddleFreq, 4},
                {Row::MiddleLevel, 5}, {Row::LowFreq, 6},   {Row::LowLevel, 7}};
    for (const auto& r : rows) {
        from = mark();
        // The row doubles as the index into the slider list, so both must keep the same order. The
        // value goes out as the raw position, 20, not as decibels or hertz.
        mPage->getEQSliderList().at(r.row)->setValue(20);
        EXPECT_EQ(numbers(mPeer->wait(kAccess, r.method, 1, from).at(0)), (std::vector<double>{2, 20, 8}));
    }
    // The slider's signals are raised by name in place of real mouse events. Release logs the
    // value reached, position 20 giving 5dB without the plus sign of the value box; press logs the
    // value the gesture starts from.
    QMetaObject::invokeMethod(mPage->getEQSliderList().at(Row::HighLevel), "signalMouseRelease");
    mPage->getEQSliderList().at(Row::LowFreq)->setValue(15);
    QMetaObject::invokeMethod(mPage->getEQSliderList().at(Row::LowFreq), "signalMousePressed");
    // Exactly three lines: the seven setValue calls above send frames but add nothing to the log.
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Access-EQ|Change EQ Mode To on"),
                                            QStringLiteral("Audio Access-EQ|Adjust High Level to 5dB"),
                                            QStringLiteral("Audio Access-EQ|Adjust Low Freq from 114.1Hz")}));
    VXSLider* middle = mPage->getEQSliderList().at(Row::MiddleFreq);
    middle->setValue(13);
    QMetaObject::invokeMethod(middle, "signalDrawTip", Q_ARG(VXSLider*, middle));
    ASSERT_NE(middle->tip(), nullptr);
    // The tip joins value and unit without a space, and uses the same switch to kHz at position
    // 13.
    EXPECT_EQ(middle->tip()->text(), QStringLiteral("1.04kHz"));
}
} // namespace
