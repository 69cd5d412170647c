// The mixer tab on the real back-end (UnitControlService on the emulated card): a fader drag made with
// xdotool on the private X server reaches the card as the same audio control packet that a panel's
// direct request for the same channel and level gives.
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <vxtoolkit/VXSlider.h>

#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <iostream>

#include "RealBackEndPeer.h"

#include <gtest/gtest.h>

namespace {

TEST(MixerTabOnTheRealBackEnd, DraggedFaderGivesTheDirectRequestsPacket) {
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
    SubUIAudioMixerController mixer;
    mixer.setSubPanelFactory(&factory);
    QElapsedTimer t;
    t.start();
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    peer.waitLine([](const QByteArray&) { return false; }, 1000);
    peer.packets().clear();

    const QPoint from = fader->mapToGlobal(fader->handleRect().center());
    auto xy = [](const QPoint& p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from));
    xvfb::xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 6; ++step)
        xvfb::xdotool(QStringList{QStringLiteral("mousemove")} + xy(from - QPoint(0, 20 * step)));
    xvfb::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    int presses = 0;
    QObject::connect(fader, &VXSLider::signalMousePressed, [&] { ++presses; });
    t.restart();
    while (fader->value() == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int level = fader->value();
    ASSERT_GT(level, 0) << "the drag moved the fader (" << presses << " presses)";
    // The drag's last packet is the one for the final position.
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) {
        return mixer.getCustomFaderLevel(0) == float(level) && !peer.packets().isEmpty();
    }));
    peer.waitLine([](const QByteArray&) { return false; }, 1500);
    const QString dragged = peer.packets().last();
    RecordProperty("packet", dragged.toStdString());
    RecordProperty("level", level);
    // The panel's direct request for the same level, after another so that the level changes.
    peer.packets().clear();
    peer.command("direct 0 " + QByteArray::number(level > 10 ? level - 10 : level + 10));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 1; }));
    peer.command("direct 0 " + QByteArray::number(level));
    ASSERT_TRUE(peer.waitLine([&](const QByteArray&) { return peer.packets().size() >= 2; }));
    EXPECT_EQ(peer.packets().last().toStdString(), dragged.toStdString());
    EXPECT_NE(peer.packets().first().toStdString(), dragged.toStdString());
#endif
}
} // namespace
