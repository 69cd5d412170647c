// The option list pane on the real back-end (tools/doubles/ucsfixture, seeded by the project seeder),
// with the real next, option, scene and status controllers in the test process as the main panel; a
// panel played by the Python frame peer (options_peer.py) at the sub panel's identity reads what
// reached it and asks the status service. The stored files are read with xmllint.
#include <mainpaneltest/BackEndPeer.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneltest/NextTestSupport.h>

#include <mainpaneloptions/EffectOptionView.h>
#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/OptionView.h>
#include <mainpaneloptions/TransOptionView.h>

#include <mainpanelcontrollers/EffectController.h>
#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/OptionController.h>
#include <mainpanelcontrollers/SceneController.h>
#include <mainpanelcontrollers/TransController.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace OptionDef;
using namespace OptionDef::OptionType;

using peertest::waitFor;

// Takes the app events the pane sends and drops them. No case here looks at locks, so unlike a
// recording fake it keeps nothing.
class FakeLockEvents : public IMainAPPEventFilterController {
public:
    void initialize(MainPanelFactory*) override {}
    void sendAPPEvent(APPEventDefine::LOCKTYPE, bool) override {}
    void informRestoreOriginal(APPEventDefine::EventRevicer) override {}
};

// Puts the real status, transition, next and option controllers behind a real pane, while inputs,
// titles, logos, AUX and effects come from fakes holding just the entries the cases name. The
// controllers are singletons that outlive a case and hold pointers to this fixture's members, so
// whatever SetUp hands them has to be undone in TearDown.
class PaneOnBackEnd : public vxtest::ToolkitTest, protected peertest::BackEndPeer {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        // A skip or a failed ASSERT leaves SetUp at once, but GoogleTest still runs TearDown, so a
        // step added there must cope with members that were never set.
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        if (!vxtest::exposedWindow(1, 1))
            GTEST_SKIP() << "needs the private X server";
        ASSERT_TRUE(startPeer(QStringLiteral(OPTIONS_PEER),
                              QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", false));
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());

        auto* cs = MainCurrentStatusManagerCallBack::getInstance();
        int refreshes = 0;
        // Connected before the factory is handed over, so that a refresh arriving during that call
        // is counted too.
        auto c = QObject::connect(cs, &MainCurrentStatusManagerCallBack::signalGetCurrentStatusCallBack,
                                  [&] { ++refreshes; });
        cs->setMainPanelFactory(factory_.get());
        ASSERT_TRUE(waitFor([&] { return refreshes > 0; }));
        // The lambda writes to a local of SetUp while the singleton lives on, so the connection
        // must be gone before SetUp returns.
        QObject::disconnect(c);
        cs->initializeFinished(true);

        // The binding is in place before next is first fetched below, and TearDown takes it away
        // only after next is cleared, so next has it for its whole life.
        NextController::setVideoBindingForTest(&binding_);
        auto* trans = TransController::getInstance();
        int loads = 0;
        c = QObject::connect(trans, &TransController::signalsInitializeTransCtrl, [&] { ++loads; });
        trans->setMainPanelFactory(factory_.get());
        // Waits for the transitions to be loaded before next is given their controller.
        ASSERT_TRUE(waitFor([&] { return loads > 0; }));
        QObject::disconnect(c);
        void* sub = nullptr;
        factory_->createInstance(110, &sub);
        ASSERT_NE(sub, nullptr);
        // A static_cast from void* adjusts nothing, so this holds only if the factory stored an
        // ISubPanelController pointer and not one to another base of the object.
        sub_ = static_cast<ISubPanelController*>(sub);
        inputs_.add(1001, 0);
        inputs_.add(1002, 1);
        inputs_.add(1003, 2);
        titles_.add(0, 101)->wstrThumbnailAlphaPath = picture("title.png");
        logos_.add(0, 1)->wstrThumbnailPath = picture("logo.png");
        aux_.add(101);
        // Type 1 and animated make AUX 101 a live row. It is the one video view that the scene
        // case counts.
        aux_.items[101]->iType = 1;
        aux_.items[101]->bIsAnimate = true;
        effects_.types[1] = 1;
        effects_.types[2] = 2;
        next_ = NextController::getInstance();
        next_->setISubPanelController(static_cast<ISubPanelController*>(sub));
        next_->setITransController(trans);
        next_->setIInputController(&inputs_);
        next_->setILogoController(&logos_);
        next_->setITitleController(&titles_);
        next_->setIAuxController(&aux_);
        next_->setIEffectController(&effects_);
        // The factory comes after all the controllers, so that next has them before it gets its
        // connection. The client id stays -1 until that is made, which is why the cases may start
        // only after the wait.
        next_->setMainPanelFactory(factory_.get());
        ASSERT_TRUE(waitFor([&] { return next_->clientId() != -1; }));
        option_ = OptionController::getInstance();
        option_->setNextController(next_);

        window_.reset(vxtest::exposedWindow(559, 1068));
        // The window is the pane's Qt parent and owns it, so pane_ is a plain pointer and must not
        // be deleted.
        pane_ = new OptionView(nullptr, &font_, window_.get());
        pane_->setAppEventController(&locks_);
        pane_->show();
        pane_->setOptionController(option_);
        // This connection carries a scene selection to the rows: setCurrentSceneItem on next leads
        // to this signal, and the pane then reads its records again through the option controller.
        QObject::connect(next_, &NextController::signalsSendOptionUpdate, pane_,
                         &OptionView::slotSelectScene);
        QApplication::processEvents();
    }
    void TearDown() override {
        // Deleting the window deletes the pane and any effect or transition pane a case put in it,
        // while the controllers they use still exist. The controllers go next, option before the
        // next controller it points to, then the factory they were given, and the peer last.
        window_.reset();
        pane_ = nullptr;
        SceneController::clearInstance();
        EffectController::clearInstance();
        OptionController::clearInstance();
        NextController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        TransController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        factory_.reset();
        stopPeer();
        vxtest::ToolkitTest::TearDown();
    }
    // Writes a real 320 x 180 picture under the temp root and returns its path, so that a
    // thumbnail can be loaded. QImage::save takes the format from the suffix, so the name needs
    // one such as .png.
    std::wstring picture(const QString& name) {
        const QString path = QString::fromStdString(tempRoot.sys(("/" + name).toStdString()).string());
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(QColor(70, 130, 180));
        img.save(path);
        return path.toStdWString();
    }
    // Reads one field of the stored NEXT record as text, matching on the local name so that XML
    // namespaces do not matter. A missing element gives an empty string, not an error. The
    // back-end writes the file in its own time, so callers poll this with waitFor.
    QString nextField(const QString& name) const {
        return xpath(storedFile("NextB.xml"), QString("string(//*[local-name()='%1'])").arg(name));
    }
    // A tap as the scroll list reports it: a press, then a release on the same point of the row.
    void tap(int row, QPoint at) {
        VXOptionItemWidget* item = pane_->shownItem(row);
        emit pane_->getScrollList()->widgetItemPressed(item, at, pane_->getScrollList());
        emit pane_->getScrollList()->widgetItemReleased(item, at, pane_->getScrollList());
        // Lets events queued by the tap run before the caller looks at the rows.
        QApplication::processEvents();
    }
    // The scene the back-end makes from the NEXT scene: title 1 101, logo 1 1, AUX 101, input 1003.
    std::shared_ptr<SceneCommonDefine::tagSceneItem> seedScene() {
        next_->setCurrentInputItem(inputs_.getInputDataItem(1003).get());
        next_->setTitle1(101);
        next_->setLogo1(1);
        next_->setAux(101);
        // The scene is made from the back-end's copy of NEXT, so the title and logo must have
        // reached the stored record first. Otherwise the scene could be made without them.
        EXPECT_TRUE(waitFor([&] { return nextField("miLogo1") == "1" && nextField("miTitle1") == "101"; }))
            << nextField("miLogo1").toStdString() << " " << nextField("miTitle1").toStdString();
        auto* scenes = SceneController::getInstance();
        int loads = 0;
        QList<bool> created;
        QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++loads; });
        QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
        scenes->setMainPanelFactory(factory_.get());
        EXPECT_TRUE(waitFor([&] { return loads >= 1; }));
        scenes->slotCreateScene();
        // Waits for the report of the creation, whichever way it went. The caller finds a failure
        // by checking the returned item for null.
        EXPECT_TRUE(waitFor([&] { return created.size() == 1; }));
        auto made = scenes->getCreateSceneItem();
        // NEXT back to the bare input before the scene is selected.
        next_->deleteTitle1();
        // With these gone from NEXT, full rows seen later come from the selected scene and not
        // from what was set to build it.
        next_->deleteLogo1();
        next_->deleteAux();
        return made;
    }

    std::unique_ptr<MainPanelFactory> factory_;
    nexttest::FakeBinding binding_;
    nexttest::FakeInputs inputs_;
    nexttest::FakeTitles titles_;
    nexttest::FakeLogos logos_;
    nexttest::FakeAux aux_;
    nexttest::FakeEffects effects_;
    NextController* next_ = nullptr;
    ISubPanelController* sub_ = nullptr;
    OptionController* option_ = nullptr;
    FakeLockEvents locks_;
    std::unique_ptr<QWidget> window_;
    OptionView* pane_ = nullptr;
    QFont font_;
};

TEST_F(PaneOnBackEnd, ASeededSceneFillsItsRowsAndTheLogoRowSwitchesProtectsAndLocks) {
    auto scene = seedScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->iTitle1, 101);
    EXPECT_EQ(scene->iLogo1, 1);
    next_->setCurrentSceneItem(scene.get());
    // The logo 1 row is compact until the scene arrives, so its change to the full form shows that
    // the selection has reached the pane.
    ASSERT_TRUE(waitFor([&] { return pane_->shownItem(LOGO1)->getOptionType() == OPTIONBUTTON_H; }));
    // Rows 0, 5 and 7 full, the rest compact but for the transition, which every stored scene carries.
    for (int t = 0; t < 8; ++t) {
        if (t != TRANS) {
            // Compares two truths, so it fails both for a full row that should be compact and for
            // a compact one among 0, 5 and 7.
            EXPECT_EQ(pane_->shownItem(t)->getOptionType() == OPTIONBUTTON_H, t == 0 || t == 5 || t == 7)
                << t;
        }
    }
    // The transition is checked against the scene itself, because its id is the back-end's choice
    // and not set by seedScene.
    EXPECT_EQ(pane_->shownItem(TRANS)->getOptionType() == OPTIONBUTTON_H, scene->iTrans > 0);
    // Title 1 and logo 1 are still pictures, so the animated AUX is the only row with a renderer
    // view.
    EXPECT_EQ(pane_->optionVideoViews().size(), 1u) << "the AUX programme view";
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "option_pane_backend_scene");

    // A tap on the logo 1 body switches it on in NEXT and in the status record, F11 back off.
    const QString before = nextField("mbisLogo1Display");
    tap(LOGO1, QPoint(100, 70));
    // The expected flag is worked out from the stored one, so the case does not depend on the
    // starting state: "1" must become "0", and "0" or an empty field must become "1".
    const QString on = before == "1" ? "0" : "1";
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == on; })) << before.toStdString();
    // The status service keeps the layers' display flags in the project's system setup record.
    const QString status = storedFile("SystemSetupB.xml");
    // Stops here if the record cannot be found, instead of running into a timeout that looks like
    // a missing flag.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(waitFor([&] { return xpath(status, "string(//*[local-name()='misLogo1Display'])") == on; }))
        << xpath(status, "string(/)").left(400).toStdString();
    // Argument 10 works on the same logo 1 flag as the tap, so NEXT and the status record must
    // both return to the value read at the start.
    pane_->OptionOnOROff(10);
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == before; }));
    EXPECT_TRUE(
        waitFor([&] { return xpath(status, "string(//*[local-name()='misLogo1Display'])") == before; }));

    // Protect on logo 1 reaches the status service, where another panel reads it.
    emit pane_->getScrollList()->widgetItemPressed(pane_->shownItem(LOGO1), QPoint(100, 70),
                                                   pane_->getScrollList());
    emit pane_->getScrollList()->widgetItemLongHold(pane_->shownItem(LOGO1), QPoint(100, 70),
                                                    pane_->getScrollList());
    OptionMenu* menu = pane_->getMenu(OptionMenu::H_TITLE_LOGO);
    ASSERT_TRUE(menu->isVisible());
    // Hidden before triggered is emitted, because a QMenu closes first when an entry is chosen,
    // and the pane should see the same order.
    menu->hide();
    emit menu->triggered(menu->actions()[0]);
    QString reply;
    // Asks again on each round, since the first answers may still carry the old state. An answer
    // other than 1 only leads to another question until the wait runs out.
    EXPECT_TRUE(waitFor([&] {
        command("protected logo1");
        reply = line("protected logo1 ", 2000);
        return reply == "protected logo1 1";
    })) << reply.toStdString();
    // The next scene selection, of a scene without logo 1, keeps the protected logo.
    SceneCommonDefine::tagSceneItem bare = *scene;
    // A copy that differs only in logo 1, with -1 for none. A compact logo row after selecting it
    // would therefore mean that the protection was not kept.
    bare.iLogo1 = -1;
    next_->setCurrentSceneItem(&bare);
    QApplication::processEvents();
    EXPECT_EQ(pane_->shownItem(LOGO1)->getOptionType(), OPTIONBUTTON_H);

    // Lock on AUX: the sub panel hears it; the menu reads UnLock only after the confirmation.
    emit pane_->getScrollList()->widgetItemPressed(pane_->shownItem(AUX), QPoint(100, 70),
                                                   pane_->getScrollList());
    emit pane_->getScrollList()->widgetItemLongHold(pane_->shownItem(AUX), QPoint(100, 70),
                                                    pane_->getScrollList());
    menu = pane_->getMenu(OptionMenu::H_AUX);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions()[0]->text(), "Lock");
    menu->hide();
    emit menu->triggered(menu->actions()[0]);
    // The request has gone out to the sub panel, but that alone must not change the menu, as the
    // next hold shows by still reading Lock.
    EXPECT_EQ(line("auxlock "), "auxlock 1");
    emit pane_->getScrollList()->widgetItemLongHold(pane_->shownItem(AUX), QPoint(100, 70),
                                                    pane_->getScrollList());
    EXPECT_EQ(menu->actions()[0]->text(), "Lock");
    menu->hide();
    // The case emits the confirmation itself in place of the sub panel. The menu is then opened
    // once more, as its text is expected to follow at that point.
    emit pane_->signalAuxLock(true);
    emit pane_->getScrollList()->widgetItemLongHold(pane_->shownItem(AUX), QPoint(100, 70),
                                                    pane_->getScrollList());
    EXPECT_EQ(menu->actions()[0]->text(), "UnLock");
    menu->hide();
}

TEST_F(PaneOnBackEnd, RemoveOnTheEffectDeletesItInNextAndReportsNoEffectAfterwards) {
    next_->setCurrentInputItem(inputs_.getInputDataItem(1003).get());
    next_->setEffect(2);
    // Called directly so that the rows are filled from NEXT without a scene being selected.
    pane_->slotSelectScene();
    ASSERT_EQ(pane_->shownItem(EFFECT)->getOptionType(), OPTIONBUTTON_H);
    // The effect has to be stored before it is removed, or the final wait for "0" could be met by
    // a record that never held it.
    EXPECT_TRUE(waitFor([&] {
        return nextField("mbIsEffectExist") == "1" && nextField("miTheEffect") == "2";
    })) << nextField("mbIsEffectExist").toStdString();
    // Both signals write to one list, so their order is tested as well: first the deletion, then
    // the status -1 that stands for no effect.
    QStringList order;
    QObject::connect(pane_, &OptionView::signalDeleteEffect, [&] { order << "deleteEffect"; });
    QObject::connect(pane_, &OptionView::signalChangeEffectStatus,
                     [&](int s) { order << QString("status %1").arg(s); });
    emit pane_->getScrollList()->widgetItemPressed(pane_->shownItem(EFFECT), QPoint(100, 70),
                                                   pane_->getScrollList());
    emit pane_->getScrollList()->widgetItemLongHold(pane_->shownItem(EFFECT), QPoint(100, 70),
                                                    pane_->getScrollList());
    OptionMenu* menu = pane_->getMenu(OptionMenu::H_EFFECT);
    ASSERT_TRUE(menu->isVisible());
    menu->hide();
    emit menu->triggered(menu->actions()[0]);
    // Checked without a wait, because the pane answers within the emit. Only the stored record
    // below needs time.
    EXPECT_EQ(order, (QStringList{"deleteEffect", "status -1"}));
    EXPECT_EQ(pane_->shownItem(EFFECT)->getOptionType(), OPTIONBUTTON_L);
    EXPECT_TRUE(waitFor([&] { return nextField("mbIsEffectExist") == "0"; }));
}

TEST_F(PaneOnBackEnd, ATapOnTransition3MakesItNextsTransitionAndLogsIt) {
    auto* trans = TransController::getInstance();
    auto* pane = new TransOptionView(&font_, window_.get());
    pane->show();
    // The transition pane only reports the choice. The option pane's slot passes it on towards
    // next, so without this connection the tap would not reach NEXT.
    QObject::connect(pane, &TransOptionView::signalSelectTrans, pane_, &OptionView::slotSelectTrans);
    ASSERT_TRUE(pane->setTransInstance(trans));
    ASSERT_EQ(pane->getItems().size(), 6) << "the seeded transitions";
    TransBaseItemWidget* third = nullptr;
    // Looked up by id, so the case does not rely on the order of the rows.
    for (auto* item : pane->getItems())
        if (item->getTransID() == 3)
            third = item;
    ASSERT_NE(third, nullptr);
    next_->setCurrentInputItem(inputs_.getInputDataItem(1003).get());
    // Called for its side effect: it takes the log lines written so far, so that the search below
    // sees only those of the tap.
    newLines();
    emit pane->getList()->widgetItemPressed(third, QPoint(100, 70), pane->getList());
    emit pane->getList()->widgetItemReleased(third, QPoint(100, 70), pane->getList());
    EXPECT_TRUE(waitFor([&] { return nextField("miTheTrans") == "3"; }))
        << nextField("miTheTrans").toStdString();
    EXPECT_EQ(trans->getCurrentTransID(), 3);
    bool logged = false;
    // Module, code and text must match in the same line. The text has no space between the number
    // and the word.
    for (const auto& l : newLines())
        logged = logged || (l.module == "Transition" && l.code == 200 && l.text == "Select the 3Transition");
    EXPECT_TRUE(logged);
    EXPECT_TRUE(third->isMarked());
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "trans_pane_backend");
}

TEST_F(PaneOnBackEnd, ATapOnTheSeededTwoWindowEffectSetsItInNextOpensItsSubPanelTabAndOffRemovesIt) {
    auto* effects = EffectController::getInstance();
    int loads = 0;
    // Connected before the factory is set, for the load may be reported as soon as that happens.
    // The sub panel controller is also given first, as the tap must reach the peer through it.
    QObject::connect(effects, &EffectController::signalsInitializeEffectCtrl, [&] { ++loads; });
    effects->setISubPanelController(sub_);
    effects->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads > 0; }));
    next_->setCurrentInputItem(inputs_.getInputDataItem(1003).get());
    auto* pane = new EffectOptionView(&font_, window_.get());
    QObject::connect(pane, &EffectOptionView::signalSelectEffects, pane_, &OptionView::slotSelectEffect);
    QObject::connect(pane, &EffectOptionView::signalSelectEffectOff, pane_, &OptionView::slotSelectEffectOff);
    // A signal joined to a signal: when the option pane deletes the effect, the effect pane emits
    // its own signalDeleteEffect.
    QObject::connect(pane_, &OptionView::signalDeleteEffect, pane, &EffectOptionView::signalDeleteEffect);
    pane->setEffectController(effects);
    pane->show();
    pane->slotChangeInput(0);
    EffectBaseItemWidget* two = nullptr;
    EffectBaseItemWidget* off = nullptr;
    // Effect id 0 is the Off row and 2 the seeded two-window effect. Both are found by id, after
    // the controller and the input have been set.
    for (auto* item : pane->getItems()) {
        if (item->getEffectID() == 2)
            two = item;
        if (item->getEffectID() == 0)
            off = item;
    }
    ASSERT_NE(two, nullptr) << "the seeded effects";
    ASSERT_NE(off, nullptr);
    emit pane->getList()->widgetItemReleased(two, QPoint(100, 70), pane->getList());
    EXPECT_TRUE(waitFor([&] {
        return nextField("mbIsEffectExist") == "1" && nextField("miTheEffect") == "2";
    })) << nextField("miTheEffect").toStdString();
    // The peer at the sub panel's identity must have been told of effect 2, apart from the change
    // stored in NEXT.
    EXPECT_EQ(line("subeffect "), "subeffect 2");
    EXPECT_TRUE(two->isMarked());
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "effect_pane_backend");
    emit pane->getList()->widgetItemReleased(off, QPoint(100, 70), pane->getList());
    EXPECT_TRUE(waitFor([&] { return nextField("mbIsEffectExist") == "0"; }));
    EXPECT_TRUE(off->isMarked());
    // The mark must move from one row to the other, so the old row is checked along with the new
    // one.
    EXPECT_FALSE(two->isMarked());
}

} // namespace
