// The scene and input pane on the real main controller and back-end (tools/doubles/ucsfixture, seeded),
// with the other panels played by panes_peer.py: a tap on input 1003 makes it NEXT's input
// in the stored next scene and the sub panel hears the selection; a tap on a scene loads it into NEXT.
#include "SceneFakes.h"
#include <fixtures/qt/ToolkitTestSupport.h>
#include <mainpaneltest/BackEndPeer.h>
#include <mainpaneltest/FakeServices.h>

#include <mainpanellists/SceneInputWidget.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#include <vxtoolkit/VXTreeView.h>

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanelshell/INextController.h>
#include <mainpanelvideo/GLVideoView.h>

#include <vxlock/APPEventFilter.h>

#include <mainpaneltest/NextTestSupport.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTouchEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using peertest::waitFor;

class PanesOnBackEnd : public vxtest::ToolkitTest, protected peertest::BackEndPeer {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        ASSERT_TRUE(startPeer(QStringLiteral(PANES_PEER),
                              QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", false));
        NextController::setVideoBindingForTest(&binding_);
        main_ = MainController::getInstance();
    }
    void TearDown() override {
        window_.reset();
        mainpanellists::setServices({});
        MainController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        stopPeer();
        vxtest::ToolkitTest::TearDown();
    }
    QString statusField(const QString& name) {
        return xpath(storedFile("CurrentStatusB.xml"), QString("string(//*[local-name()='%1'])").arg(name));
    }
    QString nextField(const QString& name) {
        return xpath(storedFile("NextB.xml"), QString("string(//*[local-name()='%1'])").arg(name));
    }
    // The main controller started, its first status handled, and the pane on its controllers.
    void start(bool ownServices = true) {
        if (!ownServices) {
            mainpanellists::Services services;
            services.messages = &messages_;
            services.appEvents = &appEvents_;
            services.main = main_;
            services.sources = IMainSourceManagerCallBack::getInstance();
            services.mediaFiles = IMainMediaFileManagerCallBack::getInstance();
            mainpanellists::setServices(services);
        }
        int shown = 0;
        QObject scope; // the connection ends with this function
        QObject::connect(main_, &IMainController::signalCloseStartDialog, &scope, [&] { ++shown; });
        ASSERT_TRUE(main_->initialize());
        ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000));
        window_.reset(vxtest::exposedWindow(575, 1075));
        pane_ = new SceneInputWidget(nullptr, &font_, window_.get());
        pane_->move(8, 3);
        pane_->show();
        pane_->setSceneVideoViewManager(&views_);
        pane_->setSceneController(main_->getISceneController());
        pane_->setInputController(main_->getIInputController());
        QApplication::processEvents();
    }

    nexttest::FakeBinding binding_;
    liststest::FakeMessagesForScenes messages_;
    liststest::FakeAppEvents appEvents_;
    liststest::FakeSceneViews views_;
    MainController* main_ = nullptr;
    std::unique_ptr<QWidget> window_;
    SceneInputWidget* pane_ = nullptr;
    QFont font_;
};

TEST_F(PanesOnBackEnd, ATapOnAnInputOrASceneMakesItNext) {
    start(false);
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* row = inputs->getInputItemWidget(1003);
    ASSERT_NE(row, nullptr);
    newTexts();
    emit inputs->widgetItemPressed(row, QPoint(200, 70), inputs);
    emit inputs->widgetItemReleased(row, QPoint(200, 70), inputs);
    EXPECT_TRUE(waitFor([&] { return nextField("miISelectedInputID") == "1003"; }))
        << nextField("miISelectedInputID").toStdString();
    EXPECT_FALSE(line("sub selectInput", 30000).isEmpty());
    EXPECT_TRUE(waitFor([&] { return statusField("mInputSelected") == "1003"; }))
        << statusField("mInputSelected").toStdString();
    {
        QImage shot = vxtest::screenOf(window_.get());
        const QPoint top = row->mapTo(window_.get(), QPoint(400, 4));
        const QPoint bottom = row->mapTo(window_.get(), QPoint(400, 134));
        EXPECT_NEAR(shot.pixelColor(top).blue(), 185, 8);
        EXPECT_NEAR(shot.pixelColor(bottom).blue(), 164, 8);
    }
    EXPECT_TRUE(newTexts().contains("Select the 1003 Input"));
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "pane_backend_input");

    pane_->TabInputORScene();
    SceneViewWidget* scenes = pane_->sceneList();
    ASSERT_FALSE(scenes->isHidden());
    // A scene of 1003 with both titles and both logos of the seeded project, made from NEXT.
    INextController* next = main_->getINextController();
    next->setTitle1(101);
    next->setTitle2(102);
    next->setLogo1(1);
    next->setLogo2(2);
    ASSERT_TRUE(waitFor([&] {
        return nextField("miTitle1") == "101" && nextField("miTitle2") == "102" &&
               nextField("miLogo1") == "1" && nextField("miLogo2") == "2";
    }));
    {
        QList<bool> created;
        QObject scope; // the connection ends with this block
        QObject::connect(main_->getISceneController(), &ISceneController::signalCreateSceneFinish, &scope,
                         [&](bool ok) { created << ok; });
        scenes->slotItemLongHold(nullptr, QPoint(100, 500), scenes);
        scenes->menu()->hide();
        scenes->slotSelectMenuItem(scenes->menu()->action(::Scene::ACTION_CREATE_NEW));
        ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
        // The lift that ends the hold.
        emit scenes->widgetItemReleased(nullptr, QPoint(100, 500), scenes);
    }
    ASSERT_NE(main_->getISceneController()->getCreateSceneItem(), nullptr);
    SceneItemWidget* sceneRow = nullptr;
    for (SceneItemWidget* r : scenes->displayedRows())
        if (r->getSceneID() == main_->getISceneController()->getCreateSceneItem()->iSceneID)
            sceneRow = r;
    ASSERT_NE(sceneRow, nullptr);
    const int id = sceneRow->getSceneID();
    const int input = sceneRow->getSceneData()->iInput;
    EXPECT_EQ(input, 1003);
    // NEXT without them before the scene is chosen, so that the stored next scene can only hold them
    // from the scene.
    next->deleteTitle1();
    next->deleteTitle2();
    next->deleteLogo1();
    next->deleteLogo2();
    ASSERT_TRUE(waitFor([&] { return nextField("miTitle1") == "-1" && nextField("miLogo2") == "-1"; }));
    // Another input to NEXT first, so that the scene's own shows in the stored next scene.
    pane_->TabInputORScene();
    InputItemWidget* other = nullptr;
    for (InputItemWidget* r : inputs->displayedRows())
        if (r->getInputID() != input && !r->getIsStill())
            other = r;
    ASSERT_NE(other, nullptr);
    emit inputs->widgetItemPressed(other, QPoint(200, 70), inputs);
    emit inputs->widgetItemReleased(other, QPoint(200, 70), inputs);
    ASSERT_TRUE(
        waitFor([&] { return nextField("miISelectedInputID") == QString::number(other->getInputID()); }));
    pane_->TabInputORScene();
    newTexts();
    binding_.calls.clear();
    emit scenes->widgetItemPressed(sceneRow, QPoint(200, 70), scenes);
    emit scenes->widgetItemReleased(sceneRow, QPoint(200, 70), scenes);
    EXPECT_TRUE(newTexts().contains(QString("Select the %1 Scene").arg(id)));
    // The back-end answers with the scene as NEXT's picture: its background is the scene's input port
    // (the answers come in steps; the last one holds the scene).
    const int port = main_->getISceneController()->getPortNumByInputID(input);
    const auto shownPort = [&] {
        uint8_t b[GPURenderer::kSceneDescImageSize];
        GPURenderer::writeImage(binding_.lastNext.data, b);
        return static_cast<int>(b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24));
    };
    EXPECT_TRUE(waitFor([&] {
        return std::count(binding_.calls.begin(), binding_.calls.end(), "setNextScene") > 0 &&
               shownPort() == port;
    })) << "input "
        << input << " port " << port << " shown " << shownPort();
    uint8_t image[GPURenderer::kSceneDescImageSize];
    GPURenderer::writeImage(binding_.lastNext.data, image);
    QProcess py;
    py.start("/usr/bin/python3",
             {"-c", "import struct,sys; print(*struct.unpack('<ii', bytes.fromhex(sys.argv[1])[:8]))",
              QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(image), 8).toHex())});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), QString("0 %1").arg(port));
    EXPECT_TRUE(waitFor([&] { return statusField("mSceneSelected") == QString::number(id); }))
        << statusField("mSceneSelected").toStdString();
    // The recall is stored as NEXT (a restart brings back this scene): its input, titles and logos,
    // each shown, the seeded pictures being in their libraries.
    const struct {
        const char* field;
        QString value;
    } stored[] = {{"miISelectedSceneID", QString::number(id)},
                  {"miISelectedInputID", "1003"},
                  {"miTitle1", "101"},
                  {"miTitle2", "102"},
                  {"miLogo1", "1"},
                  {"miLogo2", "2"},
                  {"mbisTitle1Display", "1"},
                  {"mbisTitle2Display", "1"},
                  {"mbisLogo1Display", "1"},
                  {"mbisLogo2Display", "1"}};
    EXPECT_TRUE(waitFor([&] { return nextField("miISelectedSceneID") == QString::number(id); }))
        << nextField("miISelectedSceneID").toStdString();
    for (const auto& f : stored)
        EXPECT_EQ(nextField(f.field).toStdString(), f.value.toStdString()) << f.field;
    QImage shot = vxtest::screenOf(window_.get());
    vxtest::keepPicture(shot, "pane_backend_scene");
    const QPoint top = sceneRow->mapTo(window_.get(), QPoint(400, 4));
    EXPECT_NEAR(shot.pixelColor(top).blue(), 185, 8);

    // Move mode: the rows can be dragged; a drop stores the order and the top scene.
    while (scenes->count() < 2) {
        QList<bool> created;
        QObject scope; // the connection ends with this block
        QObject::connect(main_->getISceneController(), &ISceneController::signalCreateSceneFinish, &scope,
                         [&](bool ok) { created << ok; });
        scenes->slotItemLongHold(nullptr, QPoint(100, 500), scenes);
        scenes->menu()->hide();
        scenes->slotSelectMenuItem(scenes->menu()->action(::Scene::ACTION_CREATE_NEW));
        ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
        emit scenes->widgetItemReleased(nullptr, QPoint(100, 500), scenes);
    }
    pane_->slotSceneInputMovePressed();
    pane_->slotSceneInputMoveRelease(false);
    ASSERT_TRUE(scenes->GetIsMoving());
    EXPECT_TRUE(appEvents_.calls.contains("sendAPPEvent 2 1"));
    scenes->swap(0, scenes->count() - 1);
    emit scenes->signalItemDrop();
    const int first = scenes->displayedRows().at(0)->getSceneID();
    QString order;
    for (SceneItemWidget* r : scenes->displayedRows())
        order += QString::number(r->getSceneID()) + ",";
    EXPECT_TRUE(waitFor([&] { return statusField("mTop") == QString::number(first); }))
        << statusField("mTop").toStdString();
    EXPECT_TRUE(waitFor([&] {
        return xpath(storedFile("SceneListB.xml"), QString("count(//*[contains(text(), '%1')])").arg(order))
                   .toInt() >= 1;
    })) << order.toStdString();
}

// With the panel's own application-event and message controllers: Move mode's lock reaches the other
// panels through the back-end and a touch outside the pane releases it; deleting the NEXT input posts
// 24 and keeps it; at 99 scenes Create New posts message 124 with "99"; the other panels receive the
// messages from the message centre.
TEST_F(PanesOnBackEnd, TheMoveLockAndTheSceneLimitReachTheOtherPanels) {
    start();
    pane_->slotShowSceneWidget();
    APPEventFilter* filter = APPEventFilter::instance();
    ASSERT_NE(filter, nullptr);
    pane_->slotSceneInputMovePressed();
    pane_->slotSceneInputMoveRelease(false);
    EXPECT_EQ(line("appevent "), "appevent 2 1");
    const QPoint away = pane_->mapToGlobal(QPoint(0, 0)) + QPoint(700, 10);
    QList<QTouchEvent::TouchPoint> points;
    QTouchEvent::TouchPoint tp(0);
    tp.setScreenPos(QPointF(away));
    tp.setState(Qt::TouchPointPressed);
    points << tp;
    QTouchEvent touch(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed, points);
    EXPECT_TRUE(filter->eventFilter(window_.get(), &touch));
    EXPECT_FALSE(pane_->reordering());
    EXPECT_EQ(line("appevent "), "appevent 2 0");

    // Deleting the NEXT input is refused with 24, and the row stays.
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* next = inputs->getInputItemWidget(1003);
    ASSERT_NE(next, nullptr);
    emit inputs->widgetItemPressed(next, QPoint(200, 70), inputs);
    emit inputs->widgetItemReleased(next, QPoint(200, 70), inputs);
    ASSERT_TRUE(waitFor([&] { return main_->getIInputController()->getBGInputID(false) == 1003; }));
    const int rows = inputs->count();
    inputs->slotItemRightPressed(next, QPoint(100, 70), inputs);
    inputs->menu()->hide();
    inputs->slotSelectMenuItem(inputs->menu()->action(Input::ACTION_DELETE));
    EXPECT_EQ(line("message 24"), "message 24");
    EXPECT_EQ(inputs->count(), rows);
    EXPECT_NE(inputs->getInputItemWidget(1003), nullptr);
    EXPECT_NE(main_->getIInputController()->getInputDataItem(1003), nullptr);
    pane_->slotShowSceneWidget();

    ISceneController* scenes = main_->getISceneController();
    int created = 0;
    QObject scope;
    QObject::connect(scenes, &ISceneController::signalCreateSceneFinish, &scope, [&](bool) { ++created; });
    while (scenes->getSceneData().size() < 99) {
        const int before = created;
        scenes->slotCreateScene();
        ASSERT_TRUE(waitFor([&] { return created == before + 1; })) << scenes->getSceneData().size();
    }
    pane_->setSceneController(scenes);
    SceneViewWidget* list = pane_->sceneList();
    // The rows a screen does not show yet come after the first events.
    ASSERT_TRUE(waitFor([&] { return list->count() == 99; })) << list->count();
    const int made = created;
    list->slotScenetRightPressed(list->displayedRows().at(0), QPoint(100, 70), list);
    list->menu()->hide();
    list->slotSelectMenuItem(list->menu()->action(::Scene::ACTION_CREATE_NEW));
    EXPECT_EQ(line("message 124"), "message 124 99");
    EXPECT_EQ(created, made);
    EXPECT_EQ(list->count(), 99);

    // An input list at 99 rows: every add command posts its message with "99".
    liststest::FakeInputController full;
    for (int i = 0; i < 99; ++i) {
        auto d = std::make_shared<SceneCommonDefine::tagInputItem>();
        d->iInputID = 2001 + i;
        d->iType = 5;
        d->wstrName = L"Black";
        full.items.push_back(d);
    }
    auto* fullList = new InputViewWidget(nullptr, &font_, window_.get());
    fullList->setController(&full);
    ASSERT_EQ(fullList->count(), 99);
    const struct {
        Input::INPUT_ACTION_TYPE type;
        const char* message;
    } adds[] = {{Input::ACTION_ADD_SOURCE, "message 26 99"},
                {Input::ACTION_ADD_STILL, "message 25 99"},
                {Input::ACTION_ADD_MEDIA_PLAYER, "message 105 99"},
                {Input::ACTION_CREATE_NEW, "message 124 99"}};
    for (auto a : adds) {
        fullList->slotItemRightPressed(fullList->displayedRows().at(0), QPoint(100, 70), fullList);
        fullList->menu()->hide();
        fullList->slotSelectMenuItem(fullList->menu()->action(a.type));
        EXPECT_EQ(line(QString(a.message).section(' ', 0, 1) + " "), a.message);
    }
    EXPECT_TRUE(full.calls.filter("setInputSort").isEmpty());
    delete fullList;
}

// GUI tally switched on by another panel through the system setup service: with 1003 taken to PGM and
// 1004 selected for NEXT, 1003's row carries the red mark on its right edge and 1004's the green one.
TEST_F(PanesOnBackEnd, GuiTallyMarksThePgmAndNextInputs) {
    start(false);
    QObject scope;
    // The main window's relay of the setting to the pane.
    QObject::connect(main_->systemSetupController(), &SystemSetupController::signalGUITallyEnable, &scope,
                     [this](bool on) {
                         pane_->setGUITallyEnable(on);
                         pane_->updateGUITally();
                     });
    command("tally 1");
    ASSERT_TRUE(waitFor([&] { return main_->getIInputController()->getGUITallyEnable(); }));
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    auto tap = [&](int id) {
        InputItemWidget* row = inputs->getInputItemWidget(id);
        ASSERT_NE(row, nullptr);
        emit inputs->widgetItemPressed(row, QPoint(200, 70), inputs);
        emit inputs->widgetItemReleased(row, QPoint(200, 70), inputs);
    };
    tap(1003);
    ASSERT_TRUE(waitFor([&] { return main_->getIInputController()->getBGInputID(false) == 1003; }));
    main_->getINextController()->tapTake();
    ASSERT_TRUE(waitFor([&] { return main_->getIInputController()->getBGInputID(true) == 1003; }));
    tap(1004);
    ASSERT_TRUE(waitFor([&] { return main_->getIInputController()->getBGInputID(false) == 1004; }));
    // The main window's tally refresh after the take.
    pane_->updateGUITally();
    QApplication::processEvents();
    QImage shot = vxtest::screenOf(window_.get());
    vxtest::keepPicture(shot, "pane_backend_tally");
    const auto edge = [&](int id) {
        InputItemWidget* row = inputs->getInputItemWidget(id);
        return shot.pixelColor(row->mapTo(window_.get(), QPoint(497, 70)));
    };
    EXPECT_EQ(edge(1003), QColor(217, 0, 66)) << edge(1003).name().toStdString();
    EXPECT_EQ(edge(1004), QColor(13, 179, 0)) << edge(1004).name().toStdString();
    // The live views fill their 240 x 135 picture areas, though the list was filled while hidden.
    for (InputItemWidget* r : inputs->displayedRows().mid(0, 6)) {
        GLVideoView* v = r->getGlVideoView();
        if (!v)
            continue;
        EXPECT_EQ(shot.pixelColor(v->mapTo(window_.get(), QPoint(230, 125))),
                  shot.pixelColor(v->mapTo(window_.get(), QPoint(5, 5))))
            << r->getInputID();
    }
}

// The real controllers' notices reach the input list: a format report of the system setup service for
// the port of a live row shows on that row, and the camera of the input a scene selection puts in
// NEXT leaves the pane for the camera pane.
TEST_F(PanesOnBackEnd, FormatReportsAndTheScenesCameraReachTheInputList) {
    start(false);
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* liveRow = nullptr;
    for (InputItemWidget* r : inputs->displayedRows())
        if (!liveRow && !r->getIsStill() && r->getPortNum() >= 0 && r->getPortNum() < 6)
            liveRow = r;
    ASSERT_NE(liveRow, nullptr);
    // A connector of the row's port (SDI, or HDMI for IN2 and IN4); 251 is no signal in every table.
    static const int kConnectorOfPort[6] = {0, 8, 1, 9, 2, 3};
    SystemSetupDef::tagVideoFormatAutoType notice;
    notice.iType = kConnectorOfPort[liveRow->getPortNum()];
    notice.iValue = 251;
    main_->systemSetupController()->videoFormatTypeNotify(notice);
    EXPECT_TRUE(waitFor([&] { return liveRow->videoFormatTexts() == QVector<QString>{"No Signal"}; }))
        << liveRow->videoFormatTexts().value(0).toStdString();
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "pane_backend_no_signal");

    QList<int> cameras;
    QObject scope; // the connection ends with this test
    QObject::connect(pane_, &SceneInputWidget::signalCameraIDChanged, &scope,
                     [&cameras](int32_t id, bool) { cameras << id; });
    main_->getIInputController()->selectScene(liveRow->getInputID(), liveRow->getInputID(), "BG");
    const SceneCommonDefine::tagInputItem* d = liveRow->getInputData();
    EXPECT_EQ(cameras, QList<int>{d->iCameraKind == 4 ? d->iRemoteCamera : -1});
}

// Add Still Picture on the back-end: the library's reply reaches the list, which opens the dialog on
// it, and Close leaves the list as it was.
TEST_F(PanesOnBackEnd, AddStillPictureOpensTheDialogOnTheBackEndsLibrary) {
    start(false);
    auto* media = IMainMediaFileManagerCallBack::getInstance();
    ASSERT_TRUE(waitFor([&] { return media->getCurrentClientID() != -1; }));
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* focus = inputs->getInputItemWidget(1003);
    ASSERT_NE(focus, nullptr);
    emit inputs->widgetItemPressed(focus, QPoint(200, 70), inputs);
    emit inputs->widgetItemReleased(focus, QPoint(200, 70), inputs);
    const int rows = inputs->count();
    int step = 0;
    int shownRows = -1;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        if (!dialog || step != 0)
            return;
        shownRows = dialog->view()->model()->rowCount();
        vxtest::keepPicture(vxtest::screenOf(dialog), "media_dialog_backend");
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        step = 1;
    });
    hand.start(50);
    inputs->slotItemRightPressed(focus, QPoint(100, 70), inputs);
    inputs->menu()->hide();
    inputs->slotSelectMenuItem(inputs->menu()->action(Input::ACTION_ADD_STILL));
    ASSERT_TRUE(waitFor([&] { return step == 1 && !VXMediaDialog::DialogIsShow(); }, 90000)) << step;
    EXPECT_GE(shownRows, 0);
    EXPECT_EQ(inputs->count(), rows);
}

// Add Still Picture on the back-end's library (the seeded title pictures and stills): OK adds the checked
// picture after the focus row; with a picture already in the list the back-end asks (message 100): No
// sends nothing, Yes sends again and the back-end adds the other checked picture, skipping the one
// already there (the service's rule for "accept existing").
TEST_F(PanesOnBackEnd, AddStillPictureAddsTheCheckedPicturesAndAsksForThoseAlreadyThere) {
    start(false);
    auto* media = IMainMediaFileManagerCallBack::getInstance();
    ASSERT_TRUE(waitFor([&] { return media->getCurrentClientID() != -1; }));
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* focus = inputs->getInputItemWidget(1003);
    ASSERT_NE(focus, nullptr);
    emit inputs->widgetItemPressed(focus, QPoint(200, 70), inputs);
    emit inputs->widgetItemReleased(focus, QPoint(200, 70), inputs);
    const int rows = inputs->count();
    const QString list = storedFile("InputListB.xml");
    ASSERT_FALSE(list.isEmpty());
    // How many stored inputs name the library picture.
    const auto storedWith = [&](const QString& picture) {
        return xpath(list, QString("count(//*[contains(text(), '%1')])").arg(picture)).toInt();
    };
    ASSERT_EQ(storedWith("seed_still_1"), 1);
    ASSERT_EQ(storedWith("seed_title1_101"), 0);
    bool ran = false;
    QStringList names;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        if (!dialog || ran)
            return;
        ran = true;
        hand.stop();
        VXTreeView* view = dialog->view();
        // The operator's taps on the check boxes: the wanted pictures checked, every other one not.
        view->expandAll();
        const auto check = [&](QStringList wanted) {
            int found = 0;
            for (const QModelIndex& i : view->getAllModelIndex()) {
                if (i.column() != 0 || view->model()->hasChildren(i))
                    continue;
                const bool want = wanted.contains(i.data().toString());
                found += want;
                if (want == (view->getCheckState(i) == Qt::Checked))
                    continue;
                view->scrollTo(i);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->getCheckBoxRect(i).center());
                EXPECT_EQ(view->getCheckState(i) == Qt::Checked, want) << i.data().toString().toStdString();
            }
            EXPECT_EQ(found, wanted.size()) << wanted.join(",").toStdString();
            EXPECT_TRUE(dialog->okButton()->isEnabled());
        };
        for (const QModelIndex& i : view->getAllModelIndex())
            if (i.column() == 0)
                names << i.data().toString();
        // A new picture: added right after the focus row, on screen and stored.
        check({"Title1 101"});
        // The tap previewed the library's picture (a coloured test frame), not the empty checker.
        {
            // The picture comes from the library after the tap: on a busy machine a few frames later.
            QImage shot;
            int coloured = 0;
            waitFor(
                [&] {
                    shot = vxtest::screenOf(dialog);
                    coloured = 0;
                    for (int x = 30; x < 266; x += 8) {
                        const QColor c = shot.pixelColor(x, 643 + 40);
                        coloured += std::max({c.red(), c.green(), c.blue()}) -
                                        std::min({c.red(), c.green(), c.blue()}) >
                                    80;
                    }
                    return coloured >= 5;
                },
                10000);
            vxtest::keepPicture(shot, "media_dialog_backend_checked");
            EXPECT_GE(coloured, 5);
        }
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] {
            return storedWith("seed_title1_101") == 1 && inputs->count() == rows + 1;
        })) << inputs->count();
        const int at = inputs->displayedRows().indexOf(inputs->getInputItemWidget(1003));
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, inputs->count());
        const QString shown =
            QString::fromStdWString(inputs->displayedRows().at(at + 1)->getInputData()->wstrName);
        EXPECT_EQ(shown.toStdString(), "Title1 101");

        // A still already in the list with a new picture: message 100; No sends nothing.
        messages_.posts.clear();
        check({"Still 1", "Title1 102"});
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !messages_.posts.isEmpty(); }));
        ASSERT_EQ(messages_.posts.size(), 1);
        EXPECT_EQ(messages_.posts[0].first, 100);
        messages_.close(100, MessageDefine::CLOSE_NO);
        // Another picture sent after the No comes alone: the No sent nothing.
        check({"Title2 101"});
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] {
            return storedWith("seed_title2_101") == 1 && inputs->count() == rows + 2;
        })) << inputs->count();
        EXPECT_EQ(storedWith("seed_title1_102"), 0);

        // The same two again, Yes: the new picture is added, the still stays once.
        messages_.posts.clear();
        check({"Still 1", "Title1 102"});
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !messages_.posts.isEmpty(); }));
        ASSERT_EQ(messages_.posts.size(), 1);
        EXPECT_EQ(messages_.posts[0].first, 100);
        messages_.close(100, MessageDefine::CLOSE_YES);
        EXPECT_TRUE(waitFor([&] {
            return storedWith("seed_title1_102") == 1 && inputs->count() == rows + 3;
        })) << inputs->count();
        EXPECT_EQ(storedWith("seed_still_1"), 1);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    hand.start(50);
    inputs->slotItemRightPressed(focus, QPoint(100, 70), inputs);
    inputs->menu()->hide();
    inputs->slotSelectMenuItem(inputs->menu()->action(Input::ACTION_ADD_STILL));
    EXPECT_TRUE(waitFor([&] { return ran && !VXMediaDialog::DialogIsShow(); }, 180000))
        << names.join(",").toStdString();
    EXPECT_EQ(inputs->count(), rows + 3) << names.join(",").toStdString();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "pane_backend_stills_added");
    EXPECT_EQ(storedWith("seed_still_1"), 1);
}

// Add Source on the back-end: the dialog's rows are the ones another panel builds from its own reply of
// the source service (kind and connector, then name), in the same order.
TEST_F(PanesOnBackEnd, AddSourceListsWhatTheSourceServiceSends) {
    start(false);
    auto* sources = IMainSourceManagerCallBack::getInstance();
    ASSERT_TRUE(waitFor([&] { return sources->getCurrentClientID() != -1; }));
    pane_->slotShowInputWidget();
    InputViewWidget* inputs = pane_->inputList();
    InputItemWidget* focus = inputs->getInputItemWidget(1003);
    ASSERT_NE(focus, nullptr);
    QStringList shown;
    bool ran = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXSourceDialog*>(QApplication::activeModalWidget());
        if (!dialog || ran)
            return;
        ran = true;
        QAbstractItemModel* m = dialog->view()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, 0).data().toString() + " | " + m->index(r, 1).data().toString();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    hand.start(50);
    inputs->slotItemRightPressed(focus, QPoint(100, 70), inputs);
    inputs->menu()->hide();
    inputs->slotSelectMenuItem(inputs->menu()->action(Input::ACTION_ADD_SOURCE));
    ASSERT_TRUE(waitFor([&] { return ran && !VXSourceDialog::DialogIsShow(); }, 90000));
    hand.stop();

    command("sources");
    const QString end = line("sources ");
    ASSERT_FALSE(end.isEmpty());
    QStringList built;
    for (int i = 0; i < end.section(' ', 1).toInt(); ++i)
        built << line("source ").mid(QString("source ").size());
    EXPECT_EQ(shown.join("\n").toStdString(), built.join("\n").toStdString());
    EXPECT_EQ(built.size(), 8);
}

} // namespace
