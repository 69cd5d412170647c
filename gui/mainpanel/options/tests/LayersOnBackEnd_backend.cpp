// The logo layer pane on the real back-end (tools/doubles/ucsfixture, seeded by the project seeder) with
// the panel's own main controller and every controller it makes, beside the option list pane as the
// option area joins them; the sub panel is played by the Python frame peer (layers_peer.py), which also
// hears the message centre. Taps are finger touches on the X server; the stored files are read with
// xmllint.
#include <mainpaneltest/NextTestSupport.h>
#include <mainpaneltest/PeerBackEndTest.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/LogoOptionView.h>
#include <mainpaneloptions/OptionView.h>
#include <mainpaneloptions/TitleOptionView.h>

#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>
#include <vxtoolkit/VXTreeView.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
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

    void startWith(int logos, int titles = 2) {
        qputenv("LAYERS_PEER_LOGOS", QByteArray::number(logos));
        qputenv("LAYERS_PEER_TITLES", QByteArray::number(titles));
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

    // A title pane of the layer (1 or 2) in place of the logo pane, joined to the option list as the
    // option area joins them.
    TitleOptionViewBase* titlePane(int layer) {
        pane_->hide();
        TitleOptionViewBase* titles = nullptr;
        if (layer == 1) {
            auto* one = new Title1OptionView(nullptr, &font_, window_.get());
            QObject::connect(one, &TitleOptionViewBase::signalSelectTitle, options_,
                             &OptionView::slotSelectTitle1);
            QObject::connect(one, &Title1OptionView::signalSelectTitle1On, options_,
                             &OptionView::slotSelectTitle1On);
            QObject::connect(options_, &OptionView::signalTurnTitle1On, one, &Title1OptionView::turnTitle1On);
            QObject::connect(options_, &OptionView::signalTurnTitle1Off, one,
                             &Title1OptionView::turnTitle1Off);
            one->setTitle1Controller(main_->getITitleController());
            titles = one;
        } else {
            auto* two = new Title2OptionView(nullptr, &font_, window_.get());
            QObject::connect(two, &TitleOptionViewBase::signalSelectTitle, options_,
                             &OptionView::slotSelectTitle2);
            QObject::connect(two, &Title2OptionView::signalSelectTitle2On, options_,
                             &OptionView::slotSelectTitle2On);
            QObject::connect(options_, &OptionView::signalTurnTitle2On, two, &Title2OptionView::turnTitle2On);
            QObject::connect(options_, &OptionView::signalTurnTitle2Off, two,
                             &Title2OptionView::turnTitle2Off);
            two->setTitle2Controller(main_->getITitleController());
            titles = two;
        }
        titles->show();
        QApplication::processEvents();
        return titles;
    }
    // The menu opened on a row (or on empty space without one) and one of its entries chosen.
    static void titleMenuChoice(TitleOptionViewBase* titles, TitleBaseItemWidget* item, int entry) {
        const QPoint at = item ? QPoint(100, 70) : QPoint(100, 900);
        emit titles->getList()->widgetItemRightPressed(item, at, titles->getList());
        ASSERT_NE(titles->getMenu(), nullptr);
        titles->getMenu()->hide();
        emit titles->getMenu()->triggered(titles->getMenu()->action(entry));
        QApplication::processEvents();
    }
    void touchTap(QWidget* item) {
        const QPoint at = item->mapTo(window_.get(), QPoint(100, 70));
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, window_.get());
        QTest::touchEvent(window_.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, window_.get());
        QApplication::processEvents();
    }
    // The back-end's title resources folder, where a titler keeps what it makes.
    QString titleResources() const {
        QDirIterator it(backEndRoot_ + "/orvanta/defaultuser", {"TitleResources"}, QDir::Dirs,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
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

// Add Source on video input 3 adds an input title on either layer, stored in the layer's list; a drop
// stores the order the list shows.
TEST_F(LayersOnBackEnd, AddSourceOnVideoInput3AddsAnInputTitle) {
    startWith(2);
    if (IsSkipped() || HasFatalFailure())
        return;
    for (int layer : {1, 2}) {
        SCOPED_TRACE(layer);
        TitleOptionViewBase* titles = titlePane(layer);
        ASSERT_EQ(titles->getItems().size(), 2);
        const QString listFile = stored(QString("Title%1ListB.xml").arg(layer));
        auto storedTitles = [&] { return xpath(listFile, "count(//mMapTitle/item)").toInt(); };
        EXPECT_EQ(storedTitles(), 2);
        QString seededOrder;
        for (TitleBaseItemWidget* item : titles->displayedItems())
            seededOrder += QString::number(item->getTitleItemID()) + ",";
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
        titleMenuChoice(titles, nullptr, Title::ADD_SOURCE);
        ASSERT_TRUE(waitFor([&] {
            return titles->getItems().size() == 3 && !QApplication::activeModalWidget();
        })) << "sent "
            << sent;
        operatorHand.stop();
        TitleBaseItemWidget* added = titles->displayedItems().last();
        EXPECT_FALSE(added->getIsStill());
        EXPECT_EQ(added->getInputID(), 2);
        EXPECT_TRUE(waitFor([&] { return storedTitles() == 3; })) << storedTitles();
        EXPECT_EQ(xpath(listFile, "string(//mMapTitle/item[3]/second/mPortNum)"), "2");

        // The input title dragged to the top.
        const QString inputId = QString::number(added->getTitleItemID());
        titles->getList()->removeWidgetItem(titles->getList()->getIndexOfWidgetItem(added));
        QList<VXBaseItemWidget*> one{added};
        titles->getList()->addWidgetItems(&one, 0);
        emit titles->getList()->signalItemDrop();
        const QString order = inputId + "," + seededOrder + "#";
        EXPECT_TRUE(waitFor([&] { return xpath(listFile, "string(//mstrOrder)") == order; }))
            << xpath(listFile, "string(//mstrOrder)").toStdString() << " not " << order.toStdString();
        titles->hide();
    }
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

// Create New on each title layer goes to the ptcpeer titler as method 1 with the layer's target; the
// titler's callback with two archive paths adds two titles after the pressed row, stored in that order;
// Edit of one sends method 2 with the layer (0 or 1) and the title's XML path.
TEST_F(LayersOnBackEnd, CreateNewAndEditGoThroughTheTitlerOnBothTitleLayers) {
    startWith(2);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_FALSE(line("titler 5 ").isEmpty()) << "the panel registers its callback with the titler";
    const QString resources = titleResources();
    ASSERT_FALSE(resources.isEmpty());
    ITitleController* controller = main_->getITitleController();
    struct Case {
        int layer;
        QString target;
    };
    for (const Case& c : {Case{1, "0"}, Case{2, "1"}}) {
        SCOPED_TRACE(c.layer);
        TitleOptionViewBase* titles = titlePane(c.layer);
        const QString listFile = stored(QString("Title%1ListB.xml").arg(c.layer));
        ASSERT_EQ(titles->displayedItems().size(), 2) << "the seeded titles";
        TitleBaseItemWidget* first = titles->displayedItems()[0];
        const int firstId = first->getTitleItemID();
        const int secondId = titles->displayedItems()[1]->getTitleItemID();

        titleMenuChoice(titles, first, Title::CREATE_NEW);
        EXPECT_EQ(line("titler 1 "), "titler 1 [" + c.target + "]");

        // What the titler made: two archives in a folder of the title resources.
        const QString made = resources + QString("/Made%1").arg(c.layer);
        ASSERT_TRUE(QDir().mkpath(made));
        const QStringList names{QString("First%1").arg(c.layer), QString("Second%1").arg(c.layer)};
        for (const QString& name : names) {
            Archive archive;
            archive.setName(name.toStdString());
            const std::string path = (made + "/" + name + ".ttl").toStdString();
            archive.setPath(path);
            ASSERT_NE(IArchiveManager::getInstance()->saveArchive(path, &archive), 0) << name.toStdString();
        }
        IArchiveManager::cleanUp();
        command("callback " + c.target + " " + made + " " + names[0] + ".ttl " + names[1] + ".ttl");
        ASSERT_FALSE(line("sent " + c.target).isEmpty());
        ASSERT_TRUE(waitFor([&] { return titles->getItems().size() == 4; })) << titles->getItems().size();

        // Both after the pressed row, in the titler's order; the stored order is the one shown.
        const QList<TitleBaseItemWidget*> shown = titles->displayedItems();
        ASSERT_EQ(shown.size(), 4);
        EXPECT_EQ(shown[0]->getTitleItemID(), firstId);
        auto pathOf = [&](TitleBaseItemWidget* item) {
            auto record = c.layer == 1 ? controller->getTitle1(item->getTitleItemID())
                                       : controller->getTitle2(item->getTitleItemID());
            return record ? QString::fromStdWString(record->wstrXmlPath) : QString();
        };
        EXPECT_TRUE(pathOf(shown[1]).contains(names[0])) << pathOf(shown[1]).toStdString();
        EXPECT_TRUE(pathOf(shown[2]).contains(names[1])) << pathOf(shown[2]).toStdString();
        EXPECT_EQ(shown[3]->getTitleItemID(), secondId);
        QString order;
        for (TitleBaseItemWidget* item : shown)
            order += QString::number(item->getTitleItemID()) + ",";
        order += "#";
        EXPECT_TRUE(waitFor([&] { return xpath(listFile, "count(//mMapTitle/item)").toInt() == 4; }));
        EXPECT_TRUE(waitFor([&] { return xpath(listFile, "string(//mstrOrder)") == order; }))
            << xpath(listFile, "string(//mstrOrder)").toStdString() << " shown " << order.toStdString();

        // Edit of the first made title: the titler opens it by its XML path.
        const QString xml = pathOf(shown[1]);
        ASSERT_FALSE(xml.isEmpty());
        titleMenuChoice(titles, shown[1], Title::EDIT);
        EXPECT_EQ(line("titler 2 ", 30000), "titler 2 [" + c.target + ", \"" + xml + "\"]");
        QApplication::processEvents();
        vxtest::keepPicture(vxtest::screenOf(window_.get()), QString("title%1_created_backend").arg(c.layer));
        titles->hide();
    }
}

// The second layer's panes on the real back-end: a tap chooses NEXT's logo 2 or title 2 and puts the
// layer on, a second tap takes it off, and F12 / F10 switch it; with seven logos in Logo2ListB.xml,
// Delete of the logo in NEXT posts 24 and Add Still Picture 25 with "7", and all seven stay.
TEST_F(LayersOnBackEnd, Layer2PanesSwitchNextsLogo2AndTitle2) {
    startWith(7);
    if (IsSkipped() || HasFatalFailure())
        return;
    pane_->hide();
    auto* logos2 = new Logo2OptionView(&font_, window_.get());
    QObject::connect(logos2, &LogoOptionViewBase::signalSelectLogo, options_, &OptionView::slotSelectLogo2);
    QObject::connect(logos2, &Logo2OptionView::signalSelectLogo2On, options_, &OptionView::slotSelectLogo2On);
    QObject::connect(options_, &OptionView::signalTurnLogo2On, logos2, &Logo2OptionView::turnLogo2On);
    QObject::connect(options_, &OptionView::signalTurnLogo2Off, logos2, &Logo2OptionView::turnLogo2Off);
    logos2->setLogo2Controller(logos_);
    logos2->show();
    QApplication::processEvents();
    ASSERT_EQ(logos2->getItems().size(), 7) << "the seeded logos of layer 2";
    auto storedLogos2 = [&] { return xpath(stored("Logo2ListB.xml"), "count(//mLogo/item)").toInt(); };
    EXPECT_EQ(storedLogos2(), 7);
    QStringList seen;
    QObject::connect(logos2, &Logo2OptionView::signalSelectLogo2On,
                     [&](bool on) { seen << QString("on %1").arg(on); });
    LogoBaseItemWidget* third = logos2->getItems()[2];
    const QString logoId = QString::number(third->getLogoItemID());

    TitleOptionViewBase* titles2 = nullptr;
    struct Case {
        const char* what;
        QString current, display;
    };
    const Case cases[] = {{"logo 2", "miLogo2", "mbisLogo2Display"},
                          {"title 2", "miTitle2", "mbisTitle2Display"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* row = third;
        QString id = logoId;
        std::function<void()> key = [&] { logos2->changeItemStatus(); };
        if (c.current == "miTitle2") {
            logos2->hide();
            titles2 = titlePane(2);
            ASSERT_EQ(titles2->getItems().size(), 2) << "the seeded titles of layer 2";
            row = titles2->displayedItems()[1];
            id = QString::number(titles2->displayedItems()[1]->getTitleItemID());
            key = [&] { titles2->changeItemStatus(); };
        }
        touchTap(row);
        EXPECT_TRUE(waitFor([&] { return nextField(c.current) == id && nextField(c.display) == "1"; }))
            << nextField(c.current).toStdString() << " " << nextField(c.display).toStdString();
        touchTap(row);
        EXPECT_TRUE(waitFor([&] { return nextField(c.display) == "0"; }));
        key();
        EXPECT_TRUE(waitFor([&] { return nextField(c.display) == "1"; }));
        key();
        EXPECT_TRUE(waitFor([&] { return nextField(c.display) == "0"; }));
        EXPECT_EQ(nextField(c.current), id);
        if (c.current == "miLogo2") {
            key();
            ASSERT_TRUE(waitFor([&] { return nextField(c.display) == "1"; }));
            ASSERT_TRUE(logos_->getLogo2IsExporting(third->getLogoItemID()));
            for (int entry : {1, 0}) {
                emit logos2->getList()->widgetItemRightPressed(third, QPoint(100, 70), logos2->getList());
                ASSERT_NE(logos2->getMenu(), nullptr);
                logos2->getMenu()->hide();
                emit logos2->getMenu()->triggered(logos2->getMenu()->actions().value(entry));
                QApplication::processEvents();
            }
            EXPECT_EQ(line("message 24"), "message 24");
            EXPECT_EQ(line("message 25"), "message 25 7");
            EXPECT_FALSE(QApplication::activeModalWidget()) << "no media dialog at seven";
            EXPECT_EQ(logos2->getItems().size(), 7);
            EXPECT_EQ(storedLogos2(), 7);
        }
        QApplication::processEvents();
        vxtest::keepPicture(vxtest::screenOf(window_.get()),
                            QString("%1_pane_backend").arg(QString(c.what).remove(' ')));
    }
    // The logo layer's own signal: the first tap chose, the second switched off, F12 on, off and on.
    EXPECT_EQ(seen, (QStringList{"on 0", "on 1", "on 0", "on 1"}));
}

// At 99 titles Add Source, Add Still Picture and Create New each post their message with "99" (seen by
// another panel at the message centre) and open nothing: no source or media dialog, no titler.
TEST_F(LayersOnBackEnd, At99TitlesTheAddEntriesPostTheLimitAndOpenNothing) {
    startWith(2, 99);
    if (IsSkipped() || HasFatalFailure())
        return;
    TitleOptionViewBase* titles = titlePane(1);
    ASSERT_EQ(titles->getItems().size(), 99) << "the seeded titles";
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "title1_99_backend");
    struct Case {
        int entry;
        QString message;
    };
    for (const Case& c : {Case{Title::ADD_SOURCE, "message 26"}, Case{Title::ADD_STILL_PICTURE, "message 25"},
                          Case{Title::CREATE_NEW, "message 124"}}) {
        SCOPED_TRACE(c.entry);
        bool opened = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = true;
                dialog->close();
            }
        });
        watch.start();
        titleMenuChoice(titles, titles->displayedItems()[3], c.entry);
        EXPECT_EQ(line(c.message + " "), c.message + " 99");
        EXPECT_FALSE(opened);
        watch.stop();
        EXPECT_EQ(titles->getItems().size(), 99);
    }
    // The titler was never asked to create: its frames up to a mask request, which comes after, hold no
    // method 1.
    main_->showMaskDialog(true);
    QString heard;
    while (!(heard = line("titler ", 30000)).isEmpty() && !heard.startsWith("titler 3 "))
        EXPECT_FALSE(heard.startsWith("titler 1 ")) << heard.toStdString();
    EXPECT_EQ(heard, "titler 3 [1]");
    EXPECT_EQ(xpath(stored("Title1ListB.xml"), "count(//mMapTitle/item)").toInt(), 99);
}

// Two titles of HDMI input 1 (port 1) in layer 1: a format notice reaching the panel's system setup
// client, as the back-end's frame does, sets the signal-state text of both; the still titles keep
// theirs.
TEST_F(LayersOnBackEnd, AFormatNoticeOfHdmi1SetsTheStateOfBothItsTitles) {
    qputenv("LAYERS_PEER_INPUT_TITLES", "1");
    qputenv("LAYERS_PEER_INPUT_PORT", "1");
    startWith(2);
    qunsetenv("LAYERS_PEER_INPUT_TITLES");
    qunsetenv("LAYERS_PEER_INPUT_PORT");
    if (IsSkipped() || HasFatalFailure())
        return;
    TitleOptionViewBase* titles = titlePane(1);
    QList<TitleBaseItemWidget*> ofHdmi1, stills;
    for (TitleBaseItemWidget* item : titles->getItems())
        (!item->getIsStill() && item->getInputID() == 1 ? ofHdmi1 : stills) << item;
    ASSERT_EQ(ofHdmi1.size(), 2) << "the seeded input titles, of " << titles->getItems().size();
    QList<QVector<QString>> stillTexts;
    for (TitleBaseItemWidget* item : stills)
        stillTexts << item->getDescription();
    struct Case {
        int value;
        QVector<QString> shown;
    };
    // 129 is the HDCP state; 251 no signal; 3, a format the input takes, clears the text.
    for (const Case& c : {Case{129, {"HDCP"}}, Case{251, {"No Signal"}}, Case{3, {}}}) {
        SCOPED_TRACE(c.value);
        SystemSetupDef::tagVideoFormatAutoType notice;
        notice.iType = 8; // HDMI input 1
        notice.iValue = c.value;
        main_->systemSetupController()->videoFormatTypeNotify(notice);
        EXPECT_TRUE(waitFor([&] {
            return ofHdmi1[0]->getDescription() == c.shown && ofHdmi1[1]->getDescription() == c.shown;
        })) << ofHdmi1[0]->getDescription().value(0).toStdString()
            << " / " << ofHdmi1[1]->getDescription().value(0).toStdString();
        if (c.value == 129) {
            QApplication::processEvents();
            vxtest::keepPicture(vxtest::screenOf(window_.get()), "title1_hdcp_backend");
        }
    }
    for (int i = 0; i < stills.size(); ++i)
        EXPECT_EQ(stills[i]->getDescription(), stillTexts[i]);
}

} // namespace
