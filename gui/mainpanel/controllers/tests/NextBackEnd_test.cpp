// The next controller against the real back-end (tools/doubles/ucsfixture, its root filled by the
// project seeder), in-process on a Qt event loop as the main panel at its endpoint; a panel played by
// the Python frame peer (next_peer.py) at the sub panel's identity reads what reached it, and plays
// the same selection and take on a second, fresh back-end for comparison.
#include <mainpaneltest/NextTestSupport.h>
#include <mainpaneltest/PeerBackEndTest.h>

#include <mainpanelcontrollers/AuxController.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/NextForLists.h>
#include <mainpanelcontrollers/SceneController.h>
#include <mainpanelcontrollers/TransController.h>
#include <mainpanelcontrollers/UIInputController.h>

#include <QRegularExpression>

namespace {

using peertest::waitFor;

class NextBackEndTest : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(NEXT_PEER); }
    void SetUp() override {
        PeerBackEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NextController::setVideoBindingForTest(&binding_);
        auto* trans = TransController::getInstance();
        int loads = 0;
        QObject::connect(trans, &TransController::signalsInitializeTransCtrl, [&] { ++loads; });
        trans->setMainPanelFactory(factory_.get());
        ASSERT_TRUE(waitFor([&] { return loads > 0; }));
        void* sub = nullptr;
        factory_->createInstance(110, &sub);
        ASSERT_NE(sub, nullptr);
        inputs_.add(1001, 0);
        inputs_.add(1002, 1);
        inputs_.add(1003, 2);
        next_ = NextController::getInstance();
        next_->setISubPanelController(static_cast<ISubPanelController*>(sub));
        next_->setITransController(trans);
        next_->setIInputController(&inputs_);
        logos_.add(0, 1);
        next_->setILogoController(&logos_);
        next_->setMainPanelFactory(factory_.get());
        ASSERT_TRUE(waitFor([&] { return next_->clientId() != -1; }));
    }
    void TearDown() override {
        AuxController::clearInstance();
        SceneController::clearInstance();
        UIInputController::clearInstance();
        NextController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        TransController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        PeerBackEndTest::TearDown();
    }

    qint64 logSize() const { return QFileInfo(backEndLog_).size(); }
    int switcherPackets() const {
        QFile f(backEndLog_);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("SetVideoC:") : 0;
    }
    // Until the back-end has sent the board no switcher packet for 1.5 s (its log grows on with the
    // card's other lines).
    void waitQuiet() {
        int count = switcherPackets();
        QElapsedTimer since;
        since.start();
        waitFor(
            [&] {
                const int now = switcherPackets();
                if (now != count) {
                    count = now;
                    since.restart();
                }
                return since.elapsed() >= 1500;
            },
            30000);
    }
    // The switcher packets' bodies the back-end logged after offset start.
    QStringList packetsSince(qint64 start) const {
        QFile f(backEndLog_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(start))
            return {};
        const QString text = QString::fromUtf8(f.readAll());
        QStringList out;
        QRegularExpression re(QStringLiteral("Em 201: SetVideoC:Vd\\d+,\\d+us,(\\d+,[^;]*);"));
        for (auto it = re.globalMatch(text); it.hasNext();)
            out << it.next().captured(1).trimmed();
        return out;
    }
    // What the peer's panel sees for the same selection and take on a fresh back-end.
    void reference(const QString& args, QString& mix, QStringList& packets) {
        command("reference " + args);
        mix = line("refmix ", 240000).mid(7);
        for (QString l = line("ref", 240000); !l.isEmpty() && l != "refdone"; l = line("ref", 60000))
            if (l.startsWith("refpacket "))
                packets << l.mid(10);
    }
    QString nextSceneFile() const { return storedFile("NextB.xml"); }

    nexttest::FakeBinding binding_;
    nexttest::FakeInputs inputs_;
    nexttest::FakeLogos logos_;
    // For the scene and input lists' tests: the next controller's effect list and its face to them.
    nexttest::FakeEffects effects_;
    nexttest::FakeAux aux_;
    std::unique_ptr<mainctl::NextForLists> face_;
    NextController* next_ = nullptr;
};

TEST_F(NextBackEndTest, InputSelectionAndTakeAsAPanelTakes) {
    next_->setTrans(2);
    next_->setTransitionSpeed(1);
    // The selection comes back as the renderer's scene: background the video input on port 2.
    binding_.calls.clear();
    auto input = inputs_.getInputDataItem(1003);
    next_->setCurrentInputItem(input.get());
    ASSERT_TRUE(waitFor([&] { return !binding_.calls.empty(); }));
    EXPECT_EQ(binding_.calls.front(), "setNextScene");
    EXPECT_EQ(binding_.lastNext.length, 828);
    uint8_t image[GPURenderer::kSceneDescImageSize];
    GPURenderer::writeImage(binding_.lastNext.data, image);
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c", "import struct,sys; print(*struct.unpack('<ii', bytes.fromhex(sys.argv[1])[:8]))",
              QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image), 8).toHex())});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), "0 2"); // VIDEO_INPUT, port 2

    waitQuiet();
    const qint64 start = logSize();
    int stops = 0;
    QObject::connect(next_, &NextController::signalsTakeStop, [&] { ++stops; });
    binding_.calls.clear();
    next_->tapTake();
    EXPECT_EQ(line("updatePGM "), "updatePGM 1003 2");
    ASSERT_TRUE(waitFor([&] { return stops == 1; }));
    EXPECT_EQ(line("takestop"), "takestop"); // the other panel registered at 68 hears it too
    ASSERT_FALSE(binding_.calls.empty());
    EXPECT_EQ(binding_.calls.front(), "takeMix"); // transition 2 mixes
    waitQuiet();
    const QStringList packets = packetsSince(start);
    EXPECT_EQ(stops, 1);

    QString mix;
    QStringList expected;
    reference("2 1003", mix, expected);
    EXPECT_FLOAT_EQ(binding_.lastMix, 90.0f);         // the middle rate, 1.5 s, in sixtieths
    EXPECT_FLOAT_EQ(binding_.lastMix, mix.toFloat()); // as the service sent it
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(packets, expected);
}

TEST_F(NextBackEndTest, SeededLogoGoesToAir) {
    next_->setTrans(2);
    next_->setTransitionSpeed(1);
    auto input = inputs_.getInputDataItem(1003);
    next_->setCurrentInputItem(input.get());
    next_->setLogo1(1);
    next_->setOnLogo1(true);
    waitQuiet();
    const qint64 start = logSize();
    int stops = 0;
    QObject::connect(next_, &NextController::signalsTakeStop, [&] { ++stops; });
    next_->tapTake();
    ASSERT_TRUE(waitFor([&] { return stops == 1; }));
    waitQuiet();
    const QStringList packets = packetsSince(start);

    const QString stored = nextSceneFile();
    ASSERT_FALSE(stored.isEmpty());
    QProcess lint;
    lint.start("xmllint", {"--xpath", "string(//*[local-name()='miLogo1'])", stored});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(lint.readAllStandardOutput()).trimmed(), "1");
    lint.start("xmllint", {"--xpath", "string(//*[local-name()='mbisLogo1Display'])", stored});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(lint.readAllStandardOutput()).trimmed(), "1");

    QString mix;
    QStringList expected;
    reference("2 1003 1", mix, expected);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(packets, expected);
}

// The scene and input lists select into NEXT through the next controller; the back-end stores the
// selection in its NEXT record, read back with xmllint.
TEST_F(NextBackEndTest, SelectionsFromTheSceneAndInputListsAreStoredAsNext) {
    next_->setIEffectController(&effects_);
    face_ = std::make_unique<mainctl::NextForLists>(next_);
    auto selected = [&](const char* field) {
        const QString f = nextSceneFile();
        return f.isEmpty() ? QString() : xpath(f, QString("string(//%1)").arg(field));
    };

    auto* inputs = UIInputController::getInstance();
    int inputLoads = 0;
    QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, [&] { ++inputLoads; });
    inputs->setINextController(face_.get());
    inputs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return inputLoads == 1; }));
    ASSERT_NE(inputs->getInputDataItem(1003), nullptr);
    inputs->selectInput(1003);
    EXPECT_TRUE(waitFor([&] { return selected("miISelectedInputID") == "1003"; }))
        << selected("miISelectedInputID").toStdString();

    auto* scenes = SceneController::getInstance();
    int sceneLoads = 0;
    QList<bool> created;
    QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++sceneLoads; });
    QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
    scenes->setNextController(face_.get());
    scenes->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return sceneLoads == 1; }));
    // A scene made of NEXT with input 1003; then NEXT moves to input 1002.
    scenes->slotCreateScene();
    ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
    ASSERT_TRUE(created[0]);
    const int scene = scenes->getCreateSceneItem()->iSceneID;
    ASSERT_NE(inputs->getInputDataItem(1002), nullptr);
    inputs->selectInput(1002);
    ASSERT_TRUE(waitFor([&] { return selected("miISelectedInputID") == "1002"; }));
    // Selecting the scene loads it into NEXT: the back-end's reply brings the scene and its input.
    scenes->selectScene(scene);
    ASSERT_TRUE(waitFor([&] { return next_->getCurrentSceneItem()->iSceneID == scene; }));
    EXPECT_EQ(next_->getCurrentSceneItem()->iInput, 1003);
    // A logo put on NEXT stores the loaded scene with it: the case waits for the record that holds all
    // three (an earlier record may hold the recalled scene without the logo yet).
    next_->setLogo1(1);
    EXPECT_TRUE(waitFor([&] {
        return selected("miISelectedSceneID") == QString::number(scene) &&
               selected("miISelectedInputID") == "1003" && selected("miLogo1") == "1";
    })) << "scene " << selected("miISelectedSceneID").toStdString() << ", input "
        << selected("miISelectedInputID").toStdString() << ", logo " << selected("miLogo1").toStdString();
}

// An AUX source removed from the AUX list leaves the stored list, and the scenes that show it are
// marked (wired as the main controller wires the two).
TEST_F(NextBackEndTest, ARemovedAuxSourceLeavesTheStoredListAndItsScenesAreMarked) {
    auto* aux = AuxController::getInstance();
    int auxLoads = 0;
    QObject::connect(aux, &IAuxController::signalsInitializeAuxCtrl, [&] { ++auxLoads; });
    aux->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return auxLoads == 1; }));
    ASSERT_FALSE(aux->loadAuxData()->empty());
    const int gone = aux->loadAuxData()->front()->iAuxID;
    const QString auxFile = storedFile("AuxListB.xml", "/orvanta/defaultuser");
    ASSERT_TRUE(lints(auxFile));
    ASSERT_TRUE(xpath(auxFile, "string(//mAuxOrder)").split(',').contains(QString::number(gone)));

    // A scene made of NEXT with that source on it.
    aux_.add(gone);
    next_->setIAuxController(&aux_);
    next_->setAux(gone);
    ASSERT_TRUE(waitFor([&] {
        const QString f = nextSceneFile();
        return !f.isEmpty() && xpath(f, "string(//miTheAux)") == QString::number(gone);
    }));
    face_ = std::make_unique<mainctl::NextForLists>(next_);
    auto* scenes = SceneController::getInstance();
    int sceneLoads = 0;
    QList<bool> created;
    QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++sceneLoads; });
    QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
    scenes->setNextController(face_.get());
    scenes->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return sceneLoads == 1; }));
    scenes->slotCreateScene();
    ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
    ASSERT_TRUE(created[0]);
    const int scene = scenes->getCreateSceneItem()->iSceneID;
    ASSERT_EQ(scenes->getSceneDataItem(scene)->iAux, gone);

    QObject::connect(aux, &IAuxController::signalsRemoveAUX, scenes,
                     &ISceneController::slotUpdateSceneDataByAux);
    aux->removeAux(gone);
    // The seeded sources' ids lie below 2001, whose missing form cannot be kept: the scene's reference
    // reads gone.
    ASSERT_LE(gone, 2000);
    EXPECT_EQ(scenes->getSceneDataItem(scene)->iAux, -2);
    EXPECT_TRUE(waitFor(
        [&] { return !xpath(auxFile, "string(//mAuxOrder)").split(',').contains(QString::number(gone)); }));
}

} // namespace
