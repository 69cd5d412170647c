// The input list on the real back-end (tools/doubles/ucsfixture, seeded by the controllers' peer),
// with the real input controller, in the test process as the main panel: a tap on a row reaches the
// back-end's status service, which the peer panel asks, and writes the operation log; a drop stores
// the new order in the input list file, read with xmllint.
#include <mainpaneltest/BackEndPeer.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpanellists/InputViewWidget.h>

#include <mainpanellists/SceneViewWidget.h>
#include <mainpanellists/VXSourceDialog.h>

#include "SceneFakes.h"

#include <cmnfw/PathManagerEx.h>
#include <mainpanelcontrollers/SceneController.h>

#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainSourceManagerCallBack.h>
#include <mainpanelcontrollers/UIInputController.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTreeView.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using peertest::waitFor;

class ListOnBackEnd : public vxtest::ToolkitTest, protected peertest::BackEndPeer {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        if (!backEndBuilt())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        ASSERT_TRUE(startPeer(QStringLiteral(CONTROLLER_PEER),
                              QString::fromStdString(tempRoot.root().string()) + "/peer-tmp", false));
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());
    }
    void TearDown() override {
        window_.reset();
        mainpanellists::setServices({});
        SceneController::clearInstance();
        UIInputController::clearInstance();
        MainSourceManagerCallBack::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        factory_.reset();
        stopPeer();
        vxtest::ToolkitTest::TearDown();
    }
    // The input controller loaded from the back-end, and the list filled from it.
    UIInputController* loadList() {
        auto* cs = MainCurrentStatusManagerCallBack::getInstance();
        int refreshes = 0;
        QObject scope; // the connections end with this function
        QObject::connect(cs, &MainCurrentStatusManagerCallBack::signalGetCurrentStatusCallBack, &scope,
                         [&] { ++refreshes; });
        cs->setMainPanelFactory(factory_.get());
        EXPECT_TRUE(waitFor([&] { return refreshes > 0; }));
        cs->initializeFinished(true);
        auto* inputs = UIInputController::getInstance();
        int loads = 0;
        QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, &scope, [&] { ++loads; });
        inputs->setMainPanelFactory(factory_.get());
        EXPECT_TRUE(waitFor([&] { return loads == 1; }));
        window_.reset(vxtest::exposedWindow(543, 997));
        list_ = new InputViewWidget(nullptr, &font_, window_.get());
        list_->show();
        list_->setController(inputs);
        QApplication::processEvents();
        return inputs;
    }

    std::unique_ptr<MainPanelFactory> factory_;
    std::unique_ptr<QWidget> window_;
    InputViewWidget* list_ = nullptr;
    QFont font_;
};

TEST_F(ListOnBackEnd, ATapOnInput1003SelectsItInTheBackEndAndADropStoresTheOrder) {
    UIInputController* inputs = loadList();
    ASSERT_NE(inputs->getInputDataItem(1003), nullptr);
    // The list restores the stored status at every status reply: the operator's tap comes once the
    // replies of the start have landed (none for half a second), not between them.
    QElapsedTimer quiet;
    quiet.start();
    QObject scope;
    QObject::connect(inputs, &UIInputController::signalSetCurrentStatus, &scope, [&] { quiet.restart(); });
    waitFor([&] { return quiet.elapsed() > 500; }, 30000);
    InputItemWidget* row = list_->getInputItemWidget(1003);
    ASSERT_NE(row, nullptr);
    newTexts();
    emit list_->widgetItemPressed(row, QPoint(200, 70), list_);
    emit list_->widgetItemReleased(row, QPoint(200, 70), list_);
    // The selection travels on the list's own connection, the peer's question on another: the peer
    // asks until the back-end has taken the selection (or the guard has passed).
    QString selected;
    QElapsedTimer asking;
    asking.start();
    do {
        command("input");
        selected = line("input ", 5000);
        if (selected != "input 1003")
            waitFor([&] { return false; }, 200);
    } while (selected != "input 1003" && asking.elapsed() < 20000);
    EXPECT_EQ(selected, "input 1003");
    EXPECT_TRUE(newTexts().contains("Select the 1003 Input"));
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "input_list_backend");

    // The first and the last row change places.
    list_->swap(0, list_->count() - 1);
    emit list_->signalItemDrop();
    QString text;
    for (InputItemWidget* r : list_->displayedRows())
        text += QString::number(r->getInputID()) + ",";
    const QString file = storedFile("InputListB.xml");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(waitFor([&] {
        return xpath(file, QString("count(//*[contains(text(), '%1')] | //@*[contains(., '%1')])").arg(text))
                   .toInt() >= 1;
    })) << text.toStdString();
}

TEST_F(ListOnBackEnd, OkOnBlackInTheAddSourceDialogAddsAnInputRightAfterTheFocusRow) {
    loadList();
    auto* source = MainSourceManagerCallBack::getInstance();
    source->initialize(factory_.get());
    ASSERT_TRUE(waitFor([&] { return source->getCurrentClientID() != -1; }));
    const int before = list_->count();
    InputItemWidget* row = list_->getInputItemWidget(1003);
    ASSERT_NE(row, nullptr);
    emit list_->widgetItemPressed(row, QPoint(200, 70), list_);
    emit list_->widgetItemReleased(row, QPoint(200, 70), list_);

    // The operator's part while the dialog runs: Black, OK, and Close once the new row is there.
    QStringList shownRows;
    int step = 0;
    int ticks = 0;
    std::vector<int> results;
    QObject::connect(source, &IMainSourceManagerCallBack::signalsAddInputResourceResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { results.push_back(s); });
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXSourceDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (step == 0) {
            QAbstractItemModel* m = dialog->view()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                shownRows << m->index(r, 0).data().toString() + " | " + m->index(r, 1).data().toString();
            QModelIndex black = m->index(6, 0);
            dialog->view()->setCurrentIndex(black);
            emit dialog->view()->clicked(black);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            step = 1;
        } else if (step == 1 && (!results.empty() || ++ticks > 600)) {
            vxtest::keepPicture(vxtest::screenOf(dialog), "add_source_dialog_backend");
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            step = 2;
        }
    });
    operatorHand.start(50);
    list_->slotItemRightPressed(row, QPoint(100, 70), list_);
    list_->menu()->hide();
    list_->slotSelectMenuItem(list_->menu()->action(Input::ACTION_ADD_SOURCE));
    ASSERT_TRUE(waitFor([&] { return step == 2 && !VXSourceDialog::DialogIsShow(); }, 90000)) << step;
    operatorHand.stop();

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], 0);
    ASSERT_EQ(shownRows.size(), 8);
    EXPECT_EQ(shownRows[6].toStdString(), "Internal Source | Black");
    EXPECT_TRUE(shownRows[0].startsWith("Video Input 1 ("));
    // The new row stands right after the focus row and is the focus row now (the back-end's notice of
    // the new input may come after its answer to the request).
    EXPECT_TRUE(waitFor([&] { return list_->count() == before + 1; })) << list_->count();
    QList<int> shown;
    for (InputItemWidget* r : list_->displayedRows())
        shown << r->getInputID();
    ASSERT_EQ(shown.size(), before + 1);
    const int at = shown.indexOf(1003);
    ASSERT_TRUE(at >= 0 && at + 1 < shown.size());
    const int added = shown[at + 1];
    ASSERT_NE(list_->focusRow(), nullptr);
    EXPECT_EQ(list_->focusRow()->getInputID(), added);
    // The stored order has the new input right after the focus row.
    const QString file = storedFile("InputListB.xml");
    QString order;
    EXPECT_TRUE(waitFor([&] {
        order = xpath(file, "string(//mInputOrder)");
        QStringList ids = order.split(',', Qt::SkipEmptyParts);
        const int i = ids.indexOf("1003");
        return i >= 0 && i + 1 < ids.size() && ids[i + 1].toInt() == added;
    })) << order.toStdString();
}

// The scene list on the real scene controller: Create New with a middle row focused stores the new
// scene right after it, Save writes the still thumbnail inside the project, Rename, Delete and Delete
// All (No, then Yes) change the stored list.
TEST_F(ListOnBackEnd, SceneEditingChangesTheStoredSceneList) {
    // The panel sees the box's files where the back-end keeps them.
    j4sys_exit();
    setenv("QV_ROOT", backEndRoot_.toLocal8Bit().constData(), 1);
    j4sys_init();
    PathManagerEx::clearUp();
    liststest::FakeMessagesForScenes messages;
    liststest::FakeAppEvents appEvents;
    mainpanellists::Services services;
    services.messages = &messages;
    services.appEvents = &appEvents;
    mainpanellists::setServices(services);

    auto* scenes = SceneController::getInstance();
    int loads = 0;
    QList<bool> created;
    QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++loads; });
    QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
    scenes->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    // Three scenes to work among.
    while (scenes->getSceneData().size() < 3) {
        const int n = created.size();
        scenes->slotCreateScene();
        ASSERT_TRUE(waitFor([&] { return created.size() == n + 1; }));
    }
    liststest::FakeSceneViews views;
    window_.reset(vxtest::exposedWindow(543, 997));
    auto* list = new SceneViewWidget(nullptr, &font_, window_.get());
    list->show();
    list->setController(scenes);
    list->setVideoViewManager(&views);
    QApplication::processEvents();
    ASSERT_GE(list->count(), 3);
    auto choose = [&](int index, ::Scene::SCENE_ACTION_TYPE type) {
        SceneItemWidget* row = list->displayedRows().at(index);
        list->slotScenetRightPressed(row, QPoint(100, 70), list);
        list->menu()->hide();
        list->slotSelectMenuItem(list->menu()->action(type));
    };
    const int middle = list->displayedRows().at(1)->getSceneID();
    const int n = created.size();
    choose(1, ::Scene::ACTION_CREATE_NEW);
    ASSERT_TRUE(waitFor([&] { return created.size() == n + 1; }));
    ASSERT_NE(list->selectedRow(), nullptr);
    const int fresh = list->selectedRow()->getSceneID();
    const QString freshName = QString::fromStdWString(list->selectedRow()->getSceneData()->wstrName);
    // Renamed in place, the new name is stored.
    choose(2, ::Scene::ACTION_RENAME);
    VXLineEdit* editor = list->displayedRows().at(2)->label()->getNameLabel()->getTextEdit();
    ASSERT_NE(editor, nullptr);
    editor->setText("Opening");
    QEvent closed(VXInputContextFace::keyBoardClosedType());
    QApplication::sendEvent(editor, &closed);
    QString order;
    for (SceneItemWidget* r : list->displayedRows())
        order += QString::number(r->getSceneID()) + ",";
    EXPECT_TRUE(order.startsWith(
        QString("%1,%2,%3,").arg(list->displayedRows().at(0)->getSceneID()).arg(middle).arg(fresh)))
        << order.toStdString();
    const QString file = storedFile("SceneListB.xml");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(waitFor([&] {
        return xpath(file, QString("count(//*[contains(text(), '%1')])").arg(order)).toInt() >= 1;
    })) << order.toStdString();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "scene_list_backend");
    EXPECT_TRUE(waitFor([&] { return xpath(file, "count(//*[text()='Opening'])").toInt() == 1; }));

    // Save of the new still scene writes its thumbnail where the back-end named it.
    choose(2, ::Scene::ACTION_SAVE);
    const QString thumb = QString::fromStdWString(list->displayedRows().at(2)->getFilePath());
    ASSERT_TRUE(QFileInfo::exists(thumb)) << thumb.toStdString();
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", thumb});
    if (probe.waitForStarted(30000)) {
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(QString(probe.readAllStandardOutput()).trimmed(), "240,135");
    }

    // Delete of the renamed scene takes it out of the stored list; the others stay.
    const int rowsBefore = list->count();
    choose(2, ::Scene::ACTION_DELETE);
    EXPECT_EQ(list->count(), rowsBefore - 1);
    EXPECT_TRUE(waitFor([&] { return xpath(file, "count(//*[text()='Opening'])").toInt() == 0; }));
    const auto storedNames = [&] {
        int found = 0;
        for (SceneItemWidget* r : list->displayedRows())
            found += xpath(file, QString("count(//*[text()='%1'])")
                                     .arg(QString::fromStdWString(r->getSceneData()->wstrName)))
                         .toInt() >= 1;
        return found;
    };
    EXPECT_EQ(storedNames(), list->count());

    // Delete All: No keeps the list, Yes empties it.
    choose(0, ::Scene::ACTION_DELETE_ALL);
    messages.close(182, 3);
    EXPECT_EQ(list->count(), rowsBefore - 1);
    EXPECT_EQ(storedNames(), list->count());
    choose(0, ::Scene::ACTION_DELETE_ALL);
    messages.close(182, 2);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(waitFor([&] {
        return xpath(file, "count(//*[text()='Opening'])").toInt() == 0 &&
               xpath(file, QString("count(//*[text()='%1'])").arg(freshName)).toInt() == 0;
    }));
    scenes->reloadSceneDataFromCommon();
    ASSERT_TRUE(waitFor([&] { return loads >= 2; }));
    EXPECT_TRUE(scenes->getSceneData().empty());
    window_.reset();
    mainpanellists::setServices({});
}

} // namespace
