// The logo layer pane on the real back-end (tools/doubles/ucsfixture, seeded by the project seeder) with
// the panel's own main controller and every controller it makes, beside the option list pane as the
// option area joins them; the sub panel is played by the Python frame peer (layers_peer.py), which also
// hears the message centre. Taps are finger touches on the X server; the stored files are read with
// xmllint.
#include "NextTestSupport.h"
#include "PeerBackEndTest.h"
#include "ToolkitTestSupport.h"

#include <mainpaneloptions/LogoOptionView.h>
#include <mainpaneloptions/OptionView.h>
#include <mainpaneloptions/TitleOptionView.h>

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <vxtoolkit/VXTreeView.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using peertest::waitFor;

class LayersOnBackEnd : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(LAYERS_PEER); }
    // Each test starts the peer with its own number of seeded logos.
    void SetUp() override {}

    void startWith(int logos) {
        qputenv("LAYERS_PEER_LOGOS", QByteArray::number(logos));
        started_ = true;
        peertest::PeerBackEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window_.reset(vxtest::exposedWindow(1120, 1068));
        if (!window_)
            GTEST_SKIP() << "needs the private X server";
        // The main controller serves the panel's endpoint itself.
        factory_.reset();
        NextController::setVideoBindingForTest(&binding_);
        main_ = MainController::getInstance();
        int shown = 0;
        QObject scope;
        QObject::connect(main_, &IMainController::signalCloseStartDialog, &scope, [&] { ++shown; });
        ASSERT_TRUE(main_->initialize());
        ASSERT_TRUE(waitFor([&] { return shown > 0; }, 120000));
        logos_ = main_->getILogoController();
        ASSERT_NE(logos_, nullptr);

        // The option list and the logo 1 pane side by side, joined as the option area joins them.
        options_ = new OptionView(nullptr, &font_, window_.get());
        options_->move(560, 0);
        options_->setOptionController(main_->getIOptionController());
        options_->show();
        pane_ = new Logo1OptionView(&font_, window_.get());
        QObject::connect(pane_, &LogoOptionViewBase::signalSelectLogo, options_,
                         &OptionView::slotSelectLogo1);
        QObject::connect(pane_, &Logo1OptionView::signalSelectLogo1On, options_,
                         &OptionView::slotSelectLogo1On);
        QObject::connect(pane_, SIGNAL(signalRemoveLogo1ForOption()), options_,
                         SLOT(slotRemoveLogo1ForOption()));
        QObject::connect(pane_, &LogoOptionViewBase::signalUpdateOptions, options_,
                         &OptionView::slotUpdateLogo1WhenOptionShow);
        QObject::connect(options_, &OptionView::signalTurnLogo1On, pane_, &Logo1OptionView::turnLogo1On);
        QObject::connect(options_, &OptionView::signalTurnLogo1Off, pane_, &Logo1OptionView::turnLogo1Off);
        QObject::connect(options_, &OptionView::signalDeleteLogo1, pane_, &Logo1OptionView::slotDeleteLogo1);
        pane_->setLogo1Controller(logos_);
        pane_->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (!started_)
            return;
        window_.reset();
        MainController::clearInstance();
        NextController::setVideoBindingForTest(nullptr);
        peertest::PeerBackEndTest::TearDown();
    }

    // The files in force (the back-end also keeps a backup copy of each under tmp).
    QString stored(const QString& name) const {
        const QString inForce = storedFile(name, QStringLiteral("/orvanta/defaultuser/resources"));
        return inForce.isEmpty() ? storedFile(name) : inForce;
    }
    QString nextField(const QString& name) {
        return xpath(stored("NextB.xml"), QString("string(//*[local-name()='%1'])").arg(name));
    }
    QString statusField(const QString& name) {
        return xpath(stored("CurrentStatusB.xml"), QString("string(//*[local-name()='%1'])").arg(name));
    }
    int storedLogos() { return xpath(stored("Logo1ListB.xml"), "count(//mLogo/item)").toInt(); }
    LogoBaseItemWidget* row(int logoId) const {
        for (LogoBaseItemWidget* item : pane_->getItems())
            if (item->getLogoItemID() == logoId)
                return item;
        return nullptr;
    }
    // A finger tap on the row, through the X server's window.
    void fingerTap(LogoBaseItemWidget* item) {
        const QPoint at = item->mapTo(window_.get(), QPoint(100, 70));
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, window_.get());
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, window_.get());
        QApplication::processEvents();
    }
    void menuChoice(LogoBaseItemWidget* item, int entry) {
        emit pane_->getList()->widgetItemRightPressed(item, QPoint(100, 70), pane_->getList());
        LogoMenu* menu = pane_->getMenu();
        ASSERT_NE(menu, nullptr);
        menu->hide();
        emit menu->triggered(menu->actions().value(entry));
        QApplication::processEvents();
    }

    bool started_ = false;
    nexttest::FakeBinding binding_;
    MainController* main_ = nullptr;
    ILogoController* logos_ = nullptr;
    std::unique_ptr<QWidget> window_;
    OptionView* options_ = nullptr;
    Logo1OptionView* pane_ = nullptr;
    QFont font_;
};

TEST_F(LayersOnBackEnd, Logo1TapsSwitchNextAndTheDialogAddsUpToSevenWhileTheLogoOnAirStays) {
    startWith(6);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(pane_->getItems().size(), 6) << "the seeded logos";
    LogoBaseItemWidget* second = row(2);
    ASSERT_NE(second, nullptr);
    QStringList seen;
    QObject::connect(pane_, &Logo1OptionView::signalSelectLogo1On,
                     [&](bool on) { seen << QString("on %1").arg(on); });

    // A tap chooses logo 2 for NEXT's layer 1 and puts the layer on; the sub panel shows its logo page.
    fingerTap(second);
    EXPECT_TRUE(waitFor([&] { return nextField("miLogo1") == "2" && nextField("mbisLogo1Display") == "1"; }))
        << nextField("miLogo1").toStdString() << " " << nextField("mbisLogo1Display").toStdString();
    EXPECT_EQ(line("sub selectLogo"), "sub selectLogo");
    EXPECT_TRUE(seen.isEmpty());
    // Tapped again: off; and once more: on.
    fingerTap(second);
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == "0"; }));
    fingerTap(second);
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == "1"; }));
    EXPECT_EQ(seen, (QStringList{"on 0", "on 1"}));
    EXPECT_EQ(nextField("miLogo1"), "2");
    // The status service keeps the layer's display flag where the other panels read it.
    const QString status = stored("SystemSetupB.xml");
    EXPECT_TRUE(waitFor([&] { return xpath(status, "string(//*[local-name()='misLogo1Display'])") == "1"; }));
    // F11 switches it off again.
    pane_->changeItemStatus();
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == "0"; }));
    pane_->changeItemStatus();
    EXPECT_TRUE(waitFor([&] { return nextField("mbisLogo1Display") == "1"; }));
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "logo1_pane_backend");

    // Delete of the logo in NEXT is refused with 24 and the logo stays, in the pane and stored.
    ASSERT_TRUE(logos_->getLogo1IsExporting(2));
    menuChoice(second, 1);
    EXPECT_EQ(line("message 24"), "message 24");
    EXPECT_EQ(pane_->getItems().size(), 6);
    EXPECT_EQ(storedLogos(), 6);

    // With six logos the dialog opens with the logo library (once the back-end's list has come) and adds
    // one after the focused row.
    QString picked;
    bool sent = false;
    QTimer operatorHand;
    operatorHand.setInterval(50);
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!sent) {
            QModelIndexList files;
            for (const QModelIndex& i : dialog->view()->getAllModelIndex()) {
                const auto* node =
                    static_cast<const AddSourceDef::_tagMediaFileNode*>(dialog->view()->getIndexData(i));
                if (i.column() == 0 && node && !node->isFolder && files.isEmpty() &&
                    QString::fromStdWString(node->name).contains("logo2", Qt::CaseInsensitive)) {
                    files << i;
                    picked = QString::fromStdWString(node->name);
                }
            }
            if (files.isEmpty())
                return;
            dialog->view()->setCheckState(files, Qt::Checked);
            dialog->slotButtonOK();
            sent = true;
        } else if (pane_->getItems().size() == 7) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
    operatorHand.start();
    menuChoice(second, 0);
    EXPECT_TRUE(waitFor([&] { return pane_->getItems().size() == 7 && !QApplication::activeModalWidget(); }))
        << picked.toStdString() << " sent " << sent;
    operatorHand.stop();
    EXPECT_TRUE(waitFor([&] { return storedLogos() == 7; })) << storedLogos();
    ASSERT_EQ(pane_->getList()->count(), 7);
    auto* added = static_cast<LogoBaseItemWidget*>(pane_->getList()->getWidgetItems(2, 1).value(0));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(pane_->getFocusedItem(), added) << "the new logo follows the focused row";

    // Seven: message 25 with "7", seen by the other panel at the message centre.
    menuChoice(second, 0);
    EXPECT_EQ(line("message 25"), "message 25 7");
    EXPECT_EQ(storedLogos(), 7);
}

TEST_F(LayersOnBackEnd, Title1TapsAndF9SwitchNextsTitle1) {
    startWith(2);
    if (IsSkipped() || HasFatalFailure())
        return;
    pane_->hide();
    auto* titles = new Title1OptionView(nullptr, &font_, window_.get());
    QObject::connect(titles, &TitleOptionViewBase::signalSelectTitle, options_,
                     &OptionView::slotSelectTitle1);
    QObject::connect(titles, &Title1OptionView::signalSelectTitle1On, options_,
                     &OptionView::slotSelectTitle1On);
    QObject::connect(options_, &OptionView::signalTurnTitle1On, titles, &Title1OptionView::turnTitle1On);
    QObject::connect(options_, &OptionView::signalTurnTitle1Off, titles, &Title1OptionView::turnTitle1Off);
    titles->setTitle1Controller(main_->getITitleController());
    titles->show();
    QApplication::processEvents();
    ASSERT_EQ(titles->getItems().size(), 2) << "the seeded titles";
    TitleBaseItemWidget* second = titles->getItems()[1];
    ASSERT_TRUE(second->checkFileIsExit()) << "the seeded title has a picture path";
    const QString id = QString::number(second->getTitleItemID());
    const QPoint at = second->mapTo(window_.get(), QPoint(100, 70));
    auto tap = [&] {
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, window_.get());
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, window_.get());
        QApplication::processEvents();
    };
    tap();
    EXPECT_TRUE(waitFor([&] { return nextField("miTitle1") == id && nextField("mbisTitle1Display") == "1"; }))
        << nextField("miTitle1").toStdString() << " " << nextField("mbisTitle1Display").toStdString();
    tap();
    EXPECT_TRUE(waitFor([&] { return nextField("mbisTitle1Display") == "0"; }));
    titles->changeItemStatus();
    EXPECT_TRUE(waitFor([&] { return nextField("mbisTitle1Display") == "1"; }));
    titles->changeItemStatus();
    EXPECT_TRUE(waitFor([&] { return nextField("mbisTitle1Display") == "0"; }));
    EXPECT_EQ(nextField("miTitle1"), id);
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "title1_pane_backend");
}

// Add Source on video input 3 adds an input title, stored in the layer's list.
TEST_F(LayersOnBackEnd, AddSourceOnVideoInput3AddsAnInputTitle) {
    startWith(2);
    if (IsSkipped() || HasFatalFailure())
        return;
    pane_->hide();
    auto* titles = new Title1OptionView(nullptr, &font_, window_.get());
    titles->setTitle1Controller(main_->getITitleController());
    titles->show();
    QApplication::processEvents();
    ASSERT_EQ(titles->getItems().size(), 2);
    auto storedTitles = [&] { return xpath(stored("Title1ListB.xml"), "count(//mMapTitle/item)").toInt(); };
    EXPECT_EQ(storedTitles(), 2);
    QTimer operatorHand;
    operatorHand.setInterval(50);
    bool sent = false;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<VXSourceDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QAbstractItemModel* model = dialog->view()->model();
        if (!sent) {
            for (int row = 0; row < model->rowCount(); ++row) {
                if (!model->index(row, 0).data().toString().contains("Video Input 3"))
                    continue;
                QModelIndex i = model->index(row, 0);
                dialog->view()->setCurrentIndex(i);
                emit dialog->view()->clicked(i);
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
                sent = true;
                return;
            }
        } else if (titles->getItems().size() == 3) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
    operatorHand.start();
    emit titles->getList()->widgetItemRightPressed(nullptr, QPoint(100, 900), titles->getList());
    titles->getMenu()->hide();
    emit titles->getMenu()->triggered(titles->getMenu()->action(Title::ADD_SOURCE));
    ASSERT_TRUE(waitFor([&] { return titles->getItems().size() == 3 && !QApplication::activeModalWidget(); }))
        << "sent " << sent;
    operatorHand.stop();
    TitleBaseItemWidget* added = titles->displayedItems().last();
    EXPECT_FALSE(added->getIsStill());
    EXPECT_EQ(added->getInputID(), 2);
    EXPECT_TRUE(waitFor([&] { return storedTitles() == 3; })) << storedTitles();
    EXPECT_EQ(xpath(stored("Title1ListB.xml"), "string(//mMapTitle/item[3]/second/mPortNum)"), "2");

    // A drop stores the order the list shows: the input title dragged to the top.
    const QString inputId = QString::number(added->getTitleItemID());
    titles->getList()->removeWidgetItem(titles->getList()->getIndexOfWidgetItem(added));
    QList<VXBaseItemWidget*> one{added};
    titles->getList()->addWidgetItems(&one, 0);
    emit titles->getList()->signalItemDrop();
    const QString order = inputId + ",101,102,#";
    EXPECT_TRUE(waitFor([&] { return xpath(stored("Title1ListB.xml"), "string(//mstrOrder)") == order; }))
        << xpath(stored("Title1ListB.xml"), "string(//mstrOrder)").toStdString();
}

// Two titles of input 3 in layer 1: a rename of input 3 by another panel renames both.
TEST_F(LayersOnBackEnd, ARenameOfInput3RenamesBothOfItsTitles) {
    qputenv("LAYERS_PEER_INPUT_TITLES", "1");
    startWith(2);
    qunsetenv("LAYERS_PEER_INPUT_TITLES");
    if (IsSkipped() || HasFatalFailure())
        return;
    pane_->hide();
    auto* titles = new Title1OptionView(nullptr, &font_, window_.get());
    titles->setTitle1Controller(main_->getITitleController());
    titles->show();
    QApplication::processEvents();
    QList<TitleBaseItemWidget*> ofInput3;
    for (TitleBaseItemWidget* item : titles->getItems())
        if (!item->getIsStill() && item->getInputID() == 2)
            ofInput3 << item;
    ASSERT_EQ(ofInput3.size(), 2) << "the seeded input titles, of " << titles->getItems().size();
    command("rename 2 Stage Left");
    EXPECT_TRUE(waitFor([&] {
        return ofInput3[0]->getTitleName() == "Stage Left" && ofInput3[1]->getTitleName() == "Stage Left";
    })) << ofInput3[0]->getTitleName().toStdString()
        << " / " << ofInput3[1]->getTitleName().toStdString();
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "title1_inputs_backend");
}

} // namespace
