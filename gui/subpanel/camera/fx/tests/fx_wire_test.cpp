// The effect controller on the wire: the process's real stub factory at a private identity block and
// the NEXT video service played by a Python peer, which decodes every frame with msgpack and answers
// the registration. Checks the registration, the property frames with the filled-in client id and
// layer, the manual-mode pair and the wrapped automatic hue as the service receives them.
#include <subpanelfx/SubEffectController.h>
#include <subpanelfx/SubLogoController.h>
#include <subpanelfx/SubTitleController.h>

#include <fixtures/FreePort.h>
#include <ptc/ModuleId.h>
#include <vxstubs/VXStubFactory.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace KeyDefine;

namespace {

QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "fx_wire_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = new QCoreApplication(argc, argv);
    return a;
}

// One decoded frame as the peer reports it: the method number and the arguments in wire order.
// Frames are kept in order of arrival, which the tests rely on.
struct Frame {
    int method;
    QJsonArray items;
};

class FxWire : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        long base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        // The base must be in the environment before it is applied here and before the peer's
        // environment is copied below, so that both processes use the same identity block.
        qputenv("PTC_TEST_IDENTITY_BASE", QByteArray::number(static_cast<qlonglong>(base)));
        PTC::applyTestIdentityBase();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PYTHONPATH", FX_PYTHONPATH);
        env.insert("PYTHONDONTWRITEBYTECODE", "1");
        env.insert("PTC_CATALOGUE", FX_CATALOGUE);
        peer.setProcessEnvironment(env);
        // The peer's errors go straight to the test's own output, which leaves standard output
        // free for the READY line and the frames.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The handler is connected before the start so that READY is not missed.
        QObject::connect(&peer, &QProcess::readyReadStandardOutput, [this] { readPeer(); });
        peer.start(FX_PYTHON, {FX_PEER});
        ASSERT_TRUE(peer.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return ready; }, 20000)) << "the peer did not listen";
        // The factory comes up only after the peer has reported that it is listening.
        factory.reset(new vxstubs::VXStubFactory(vxstubs::kSubPanelOffset));
        ASSERT_TRUE(factory->initialize());
    }
    void TearDown() override {
        // The controller goes first because it unregisters through the factory, and the peer last
        // so that it can still receive this. Closing its input asks it to end; after five seconds
        // it is killed, and the final wait collects the process.
        controller.reset();
        factory.reset();
        peer.closeWriteChannel();
        if (!peer.waitForFinished(5000))
            peer.kill();
        peer.waitForFinished(5000);
    }
    void readPeer() {
        // Only complete lines are taken; a partial one stays in the buffer until more output
        // arrives.
        while (peer.canReadLine()) {
            QByteArray line = peer.readLine().trimmed();
            if (line == "READY") {
                ready = true;
                continue;
            }
            QJsonObject o = QJsonDocument::fromJson(line).object();
            frames.push_back({o["method"].toInt(), o["items"].toArray()});
        }
    }
    // Waits for count frames of the method after index from; their items.
    std::vector<QJsonArray> waitFrames(int method, size_t count, size_t from = 0) {
        // The list is rebuilt on each poll while the event loop keeps reading the peer. A timeout
        // is not reported here: the frames found so far are returned, and there may also be more
        // than count, so callers must check the size.
        std::vector<QJsonArray> out;
        (void)QTest::qWaitFor(
            [&] {
                out.clear();
                for (size_t i = from; i < frames.size(); ++i)
                    if (frames[i].method == method)
                        out.push_back(frames[i].items);
                return out.size() >= count;
            },
            20000);
        return out;
    }
    static void expectProp(const QJsonArray& a, int client, int fg, int id, bool save, double f, bool b,
                           int mode) {
        // The seven items are client, layer, property id, save flag, float, switch and mode.
        // Numbers come back from JSON as doubles and are narrowed to float before they are
        // compared.
        ASSERT_EQ(a.size(), 7);
        EXPECT_EQ(a[0].toInt(), client);
        EXPECT_EQ(a[1].toInt(), fg);
        EXPECT_EQ(a[2].toInt(), id);
        // The flags travel as integers.
        EXPECT_EQ(a[3].toInt(), save ? 1 : 0);
        EXPECT_FLOAT_EQ(static_cast<float>(a[4].toDouble()), static_cast<float>(f));
        EXPECT_EQ(a[5].toInt(), b ? 1 : 0);
        EXPECT_EQ(a[6].toInt(), mode);
    }
    QProcess peer;
    bool ready = false;
    std::vector<Frame> frames;
    std::unique_ptr<vxstubs::VXStubFactory> factory;
    std::unique_ptr<SubEffectController> controller;
};

TEST_F(FxWire, RegistrationPropertiesManualPairAndAutomaticHue) {
    controller.reset(new SubEffectController);
    controller->setSubPanelFactoryInstance(factory.get());
    auto reg = waitFrames(50, 1);
    ASSERT_EQ(reg.size(), 1u);
    // The peer gives out id 17. On receiving it the controller sends the second registration,
    // method 51, with that id as its third item.
    ASSERT_TRUE(QTest::qWaitFor([this] { return controller->clientId() == 17; }, 20000));
    auto notify = waitFrames(51, 1);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(notify[0][2].toInt(), 17);

    // Target FG2 with another effect: the manual pair for FG1 first, then the page's change for FG2.
    size_t mark = frames.size();
    SceneCommonDefine::tagEffectStatus status;
    status.status = 12;
    status.kind = 2;
    controller->changeEffectAllStatus(&status);
    SceneCommonDefine::tagFGProp clip;
    clip.ePropID = AN_CRK_CLIP;
    clip.bIsSave = true;
    clip.fValue = 25.5f;
    // Client and layer are not set in this record; the controller fills in 17 and FG2, which is 1
    // on the wire.
    controller->sendFGProp(&clip);
    auto props = waitFrames(44, 3, mark);
    ASSERT_EQ(props.size(), 3u);
    expectProp(props[0], 17, 0, MODE_CRK, true, 0, false, 0);
    expectProp(props[1], 17, 0, SW_CRK_IS_DISABLE_OTHERS_ON, true, 0, false, 0);
    expectProp(props[2], 17, 1, 0x2000204, true, 25.5, false, 0);

    // The new mark keeps the property frames checked above from being counted again.
    mark = frames.size();
    SubCommonDefine::_tagAutoChromakeyInfo info;
    info.fValues[0] = 200;
    info.fValues[1] = 30;
    info.fValues[2] = 40;
    for (int i = 0; i < 8; ++i)
        info.fValues[3 + i] = 1.0f + i;
    controller->changeAutoChromakeyInfo(info);
    auto autoInfo = waitFrames(46, 1, mark);
    ASSERT_EQ(autoInfo.size(), 1u);
    // The client, three key values and eight colour-cancel values make twelve items. Index 8 is
    // thus the fifth colour-cancel value, replaced by the wrapped hue 200 - 360 = -160, and index
    // 7 is the fourth, still 4.
    ASSERT_EQ(autoInfo[0].size(), 12);
    EXPECT_EQ(autoInfo[0][0].toInt(), 17);
    EXPECT_FLOAT_EQ(static_cast<float>(autoInfo[0][1].toDouble()), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(autoInfo[0][8].toDouble()), -160) << "the colour-cancel hue";
    EXPECT_FLOAT_EQ(static_cast<float>(autoInfo[0][7].toDouble()), 4);
    props = waitFrames(44, 3, mark);
    ASSERT_EQ(props.size(), 3u);
    // The target is still FG2, yet the automatic values go to layer 0.
    expectProp(props[2], 17, 0, AN_CRK_HUE, true, -160, false, 0);

    mark = frames.size();
    // Destroying the controller sends both unregister calls, methods 25 and 40; they are looked
    // for separately, so their order is not tested here.
    controller.reset();
    auto un1 = waitFrames(25, 1, mark);
    auto un2 = waitFrames(40, 1, mark);
    ASSERT_EQ(un1.size(), 1u);
    ASSERT_EQ(un2.size(), 1u);
    EXPECT_EQ(un1[0][0].toInt(), 17);
}

TEST_F(FxWire, LogoAndTitleRecords) {
    SubLogoController logo;
    logo.setSubPanelFactoryInstance(factory.get());
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.iLogoID = 6;
    data.iLayer = 1;
    logo.setLogoInitData(&data);
    logo.setLogoPosition(1.5f, -2.5f);
    logo.mousePressed();
    auto logos = waitFrames(7, 2);
    ASSERT_EQ(logos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const QJsonArray& a = logos[i];
        // Fourteen items make up a logo record: client 3, the layer counted from 0, the logo id
        // and the position come first, and the final flag is last.
        ASSERT_EQ(a.size(), 14);
        EXPECT_EQ(a[0].toInt(), 3);
        EXPECT_EQ(a[1].toInt(), 1);
        EXPECT_EQ(a[2].toInt(), 6);
        EXPECT_FLOAT_EQ(static_cast<float>(a[3].toDouble()), 1.5f);
        EXPECT_FLOAT_EQ(static_cast<float>(a[4].toDouble()), -2.5f);
        EXPECT_EQ(a[13].toInt(), i == 1 ? 1 : 0) << "forced only at the press";
    }

    SubTitleController title;
    title.setSubPanelFactory(factory.get());
    SubCommonDefine::_tagTitleData t;
    t.iClientID = 2;
    t.iLayer = 0;
    title.initialize(t);
    title.setGainData(-12.5f);
    title.reset();
    // One gain change and the three values of the reset give four frames. The properties are
    // numbered 0 for clip, 1 for gain and 2 for density, and only the first frame is still marked
    // as unfinished.
    auto titles = waitFrames(24, 4);
    ASSERT_EQ(titles.size(), 4u);
    const int props[] = {1, 0, 1, 2};
    const float values[] = {-12.5f, 0, 0, 100};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(titles[i].size(), 5);
        EXPECT_EQ(titles[i][0].toInt(), 3);
        EXPECT_EQ(titles[i][1].toInt(), 0);
        EXPECT_EQ(titles[i][2].toInt(), props[i]);
        EXPECT_FLOAT_EQ(static_cast<float>(titles[i][3].toDouble()), values[i]);
        EXPECT_EQ(titles[i][4].toInt(), i == 0 ? 0 : 1);
    }
}

} // namespace
