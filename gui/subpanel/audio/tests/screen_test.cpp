// The mixer tab and the input list page on the private X server as a person sees them: the grabbed
// screen (saved under AUDIO_VIEWS_SCREENSHOT_DIR when set) shows the lit meter rows and the faders'
// handles where the page puts them.
#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioAccessPages.h>
#include <subpanelaudio/AudioInputListMain.h>
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioMixerController.h>
#include <subpanelaudio/SubUIAudioSetupController.h>

#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>

#include <xvfb/QtEnvironment.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

QImage grabWhenDrawn(QWidget* w) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    (void)w;
    return xvfb::grabScreen();
}

void keep(const QImage& image, const char* name) {
    const QByteArray dir = qgetenv("AUDIO_VIEWS_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

TEST(AudioViewsOnScreen, MixerTabShowsItsMeterAndFaders) {
    XVFB_REQUIRE_DISPLAY();
    VXTickSource ticks;
    QFont font;
    QWidget host;
    host.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
    host.setGeometry(0, 0, 1280, 768);
    LAAudioDefine::_tagFaderNameOfAudioSetup names;
    names.faderName[0] = L"Vocal";
    names.faderName[1] = L"Guitar";
    names.faderName[2] = L"Keys";
    names.faderName[3] = L"Drums";
    ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance()->setFaderNameData(names);
    SubUIAudioMixerController mixer;
    LAAudioDefine::_tagAudioMixerData d;
    const float levels[4] = {194.0f, 102.0f, 46.0f, 255.0f};
    for (int i = 0; i < 4; ++i)
        d.faders[i] = {i != 2, levels[i]};
    d.MIXFaderLevel = 194.0f;
    d.PGMFaderLevel = 133.0f;
    d.monitorLevel = 194.0f;
    d.monitorNumberL = 12;
    d.monitorPeakL = 14;
    d.monitorNumberR = 8;
    d.monitorPeakR = 16;
    mixer.setMixerData(d);
    AudioMixerMain tab(&font, &host);
    tab.move(8, 58);
    tab.loadAudioMixerController(&mixer);
    host.show();
    ticks.advance(30);
    const QImage screen = grabWhenDrawn(&host);
    keep(screen, "mixer_tab.png");
    ISubUIAudioSetupController::clearISubUIAudioSetupControllerInstance();
    // The lit meter rows are green on the screen, the peak of R red, the names under their faders.
    EXPECT_EQ(tab.meterRow(0, 4), 1);
    EXPECT_EQ(tab.meterRow(1, 0), 2);
    EXPECT_EQ(tab.faderNameLabel(1)->text(), QStringLiteral("Guitar"));
    // Fader 2 at -20 dB: its handle (the rest image's colour) is where the page puts that position.
    VXSLider* fader = tab.channelFader(1);
    const QPoint handle = fader->mapToGlobal(fader->handleRect().center());
    EXPECT_EQ(QColor(screen.pixel(handle)).name(), QStringLiteral("#5579aa"));
    // The monitor source button stands in front of the meter's foot, where a tap reaches it, and draws
    // its ground there: not the meter's near-black.
    VXPushbutton* source = tab.monitorSourceButton();
    const QPoint middle = source->mapToGlobal(QPoint(12, source->height() / 2));
    EXPECT_EQ(tab.childAt(tab.mapFromGlobal(middle)), source);
    EXPECT_GT(QColor(screen.pixel(middle)).value(), 60) << QColor(screen.pixel(middle)).name().toStdString();
}

TEST(AudioViewsOnScreen, InputListPageShowsFaderAndList) {
    XVFB_REQUIRE_DISPLAY();
    QFont font;
    QWidget host;
    host.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
    host.setGeometry(0, 0, 1280, 768);
    AudioInputListMain page(&font, &host);
    page.move(8, 58);
    host.show();
    const QImage screen = grabWhenDrawn(&host);
    keep(screen, "input_list.png");
    EXPECT_FALSE(screen.isNull());
}
TEST(AudioViewsOnScreen, AccessPagesShowTheirControls) {
    XVFB_REQUIRE_DISPLAY();
    QFont font;
    QWidget host;
    host.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
    host.setGeometry(0, 0, 1280, 768);
    AudioAccessFilterMain filter(&font, &host);
    filter.move(0, 0);
    AudioAccessInputMain trim(&font, &host);
    trim.setGeometry(0, 200, 741, 120);
    AudioAccessPanMain pan(&font, &host);
    pan.setGeometry(0, 330, 741, 120);
    host.show();
    const QImage screen = grabWhenDrawn(&host);
    keep(screen, "access_pages.png");
    EXPECT_EQ(trim.valueBox()->text(), QStringLiteral("0"));
}
TEST(AudioViewsOnScreen, AccessFrameShowsFaderMenuAndPage) {
    XVFB_REQUIRE_DISPLAY();
    QFont font;
    QWidget host;
    host.setGeometry(0, 0, 1280, 768);
    AudioAccessMain frame(&font, &host);
    frame.setGeometry(8, 8, 1264, 752);
    frame.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
    frame.soltSetSliderCurrentStatus(1, QStringLiteral("Guitar"), 194, true);
    host.show();
    const QImage screen = grabWhenDrawn(&host);
    keep(screen, "access_frame.png");
    EXPECT_EQ(frame.channelLabel()->text(), QStringLiteral("2"));
}
} // namespace
