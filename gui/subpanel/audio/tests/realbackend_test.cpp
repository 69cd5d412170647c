// The mixer tab on the real back-end (UnitControlService on the emulated card): a fader drag made with
// xdotool on the private X server reaches the card as the same audio control packet that a panel's
// direct request for the same channel and level gives.
#include <subpanelaudio/AudioAccessEqMain.h>
#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXSlider.h>

#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <iostream>

#include <subpaneltest/RealBackEndPeer.h>

#include <gtest/gtest.h>

namespace {

// Checks a panel control end to end: mouse events from xdotool move a slider, its controller sends
// the request, and the packet that reaches the emulated card is compared with the one a direct
// request gives. Both tests first wait for the client identity and for start-up packets to settle,
// then drag, keep the last packet and send two direct requests, the second with the dragged value.
// The EQ test also reads the value back from the file the back-end saves. Without
// AUDIO_REAL_BACKEND both are skipped.
TEST(MixerTabOnTheRealBackEnd, DraggedFaderGivesTheDirectRequestsPacket) {
#ifndef AUDIO_REAL_BACKEND
    GTEST_SKIP() << "the real back-end is not built";
#else
    XVFB_REQUIRE_DISPLAY();
    // Declared before the peer, the factory and the controller, so it is destroyed after them and
    // the temporary root outlasts whatever uses it.
    testing_support::TempRootGuard root;
    RealPeer peer;
    ASSERT_GT(peer.base(), 0);
    // Set before the factory and the controller exist, so that they start with the identity base
    // of this peer.
    PTC::setIdentityBase(peer.base());
    SubPanelFactory factory;
    ASSERT_TRUE(factory.initialize());
    SubUIAudioMixerController mixer;
    mixer.setSubPanelFactory(&factory);
    QElapsedTimer t;
    t.start();
    // The identity is -1 until the back-end answers, and the answer comes in through the event
    // loop, so the wait has to process events rather than sleep.
    while (mixer.clientId() == -1 && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(mixer.clientId(), -1);

    QFont font;
    QWidget host;
    host.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
    host.setGeometry(0, 0, 1280, 768);
    AudioMixerMain tab(&font, &host);
    tab.move(8, 8);
    tab.loadAudioMixerController(&mixer);
    host.show();
    VXSLider* fader = tab.channelFader(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 30000));
    // The condition is false for every line, so this is simply a one second wait that keeps
    // reading from the peer. Packets caused by start-up are then in and can be cleared.
    peer.waitLine([](const QByteArray&) { return false; }, 1000);
    peer.packets().clear();

    // xdotool moves the pointer of the X server, so the handle's centre has to be given in screen
    // coordinates.
    const QPoint from = fader->mapToGlobal(fader->handleRect().center());
    auto xy = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from));
    xvfb::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Six moves of 20 pixels make 120 pixels in all. They go upwards, as y grows downwards on the
    // screen and the fader starts at its lower end.
    for (int step = 1; step <= 6; ++step)
        xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from - QPoint(0, 20 * step)));
    xvfb::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    // Used only in the failure message, to tell a drag that missed the handle from one that did
    // not move it.
    int presses = 0;
    QObject::connect(fader, &VXSLider::signalMousePressed, [&] { ++presses; });
    t.restart();
    while (fader->value() == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int level = fader->value();
    ASSERT_GT(level, 0) << "the drag moved the fader (" << presses << " presses)";
    // The drag's last packet is the one for the final position.
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) {
        // Waits until the controller holds the level that the fader shows and at least one packet
        // has come out.
        return mixer.getCustomFaderLevel(0) == float(level) && !peer.packets().isEmpty();
    }));
    peer.waitLine([](const QByteArray&) { return false; }, 1500);
    const QString dragged = peer.packets().last();
    RecordProperty("packet", dragged.toStdString());
    RecordProperty("level", level);
    // The panel's direct request for the same level, after another so that the level changes.
    peer.packets().clear();
    // A different level goes first: 60 is preceded by 50, while 8 is preceded by 18, because
    // taking 10 from a level of 10 or less would leave nothing above 0.
    peer.command("direct 0 " + QByteArray::number(level > 10 ? level - 10 : level + 10));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 1; }));
    peer.command("direct 0 " + QByteArray::number(level));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 2; }));
    EXPECT_EQ(peer.packets().last().toStdString(), dragged.toStdString());
    // Shows that the packet depends on the level. If it did not, the comparison above would hold
    // for any drag.
    EXPECT_NE(peer.packets().first().toStdString(), dragged.toStdString());
#endif
}
// The access frame's EQ page on the real back-end: an xdotool drag of the high level slider reaches
// the card as the packet a panel's direct request for the same value gives, and the back-end's saved
// AudioB.xml (read by xmllint) holds the value.
TEST(AccessFrameOnTheRealBackEnd, DraggedEqSliderGivesTheDirectRequestsPacketAndIsSaved) {
#ifndef AUDIO_REAL_BACKEND
    GTEST_SKIP() << "the real back-end is not built";
#else
    XVFB_REQUIRE_DISPLAY();
    testing_support::TempRootGuard root;
    RealPeer peer;
    ASSERT_GT(peer.base(), 0);
    PTC::setIdentityBase(peer.base());
    SubPanelFactory factory;
    ASSERT_TRUE(factory.initialize());
    SubUIAudioAccessController access;
    access.setSubPanelFactory(&factory);
    QElapsedTimer t;
    t.start();
    while (access.clientId() == -1 && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(access.clientId(), -1);

    QFont font;
    QWidget host;
    host.setGeometry(0, 0, 1280, 768);
    AudioAccessMain frame(&font, &host);
    frame.setGeometry(8, 8, 1264, 752);
    frame.setAudioAccessController(&access);
    // The 0 is the channel. The same channel appears below as getHighLevel(0), as "eqhigh 0" and
    // as item[1] in the saved file, since XPath counts from 1.
    frame.initializeAccessDate(0);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 30000));
    frame.eqPage()->modeList()->setCurrentIndex(0); // EQ on: the sliders respond
    VXSLider* slider = frame.eqPage()->getEQSliderList().at(AudioAccessEqMain::HighLevel);
    ASSERT_TRUE(slider->isEnabled());
    // Switching the EQ on may itself cause packets, so they are given a second to arrive before
    // the list is cleared.
    peer.waitLine([](const QByteArray&) { return false; }, 1000);
    peer.packets().clear();

    const QPoint from = slider->mapToGlobal(slider->handleRect().center());
    auto xy = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from));
    xvfb::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // This slider is horizontal: five moves of 12 pixels take the handle 60 pixels to the right,
    // towards higher values.
    for (int step = 1; step <= 5; ++step)
        xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from + QPoint(12 * step, 0)));
    xvfb::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    t.restart();
    // 15 is the value before the drag, so the loop ends with the first change or after 10 seconds.
    while (slider->value() == 15 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int value = slider->value();
    ASSERT_GT(value, 15) << "the drag moved the slider";
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) {
        return access.getHighLevel(0) == float(value) && !peer.packets().isEmpty();
    }));
    peer.waitLine([](const QByteArray&) { return false; }, 1500);
    const QString dragged = peer.packets().last();
    RecordProperty("packet", dragged.toStdString());

    // AudioB.xml under the back-end's root holds the dragged value.
    QString file;
    // The search goes through all subdirectories of the back-end's root and takes the first match.
    // An empty path would leave xmllint nothing to read, hence the ASSERT below.
    QDirIterator it(peer.root(), {QStringLiteral("AudioB.xml")}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext())
        file = it.next();
    ASSERT_FALSE(file.isEmpty());
    QString saved;
    t.restart();
    // The file may be written some time after the packet, so it is read again for up to 30
    // seconds. A missing or unreadable value gives an empty string, which converts to 0 and cannot
    // match, as the value is above 15.
    while (t.elapsed() < 30000) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--xpath"), QStringLiteral("string(//m_afHighLevel/item[1])"), file});
        xmllint.waitForFinished(10000);
        saved = QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
        if (saved.toDouble() == value)
            break;
        peer.waitLine([](const QByteArray&) { return false; }, 100);
    }
    EXPECT_EQ(saved.toDouble(), double(value)) << saved.toStdString();

    peer.packets().clear();
    // Two below the dragged value comes first, for example 18 before 20, so that the second
    // request is a real change and gives a packet of its own.
    peer.command("eqhigh 0 " + QByteArray::number(value - 2));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 1; }));
    peer.command("eqhigh 0 " + QByteArray::number(value));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 2; }));
    EXPECT_EQ(peer.packets().last().toStdString(), dragged.toStdString());
    EXPECT_NE(peer.packets().first().toStdString(), dragged.toStdString());
#endif
}
} // namespace
