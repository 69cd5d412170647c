// The AUX pane on the real main controller and back-end (tools/doubles/ucsfixture, seeded), with a
// panel played by aux_peer.py at the sub panel's identity: Add Source puts a video input into the
// stored AUX list, a tap on it sends the board the same AUX switch as a panel's own selection, a tap
// while the output is locked reaches the other panels as message 96 and switches nothing, and Delete
// takes the source out of the stored list again. The stored list is read with xmllint.
#include "MainOnBackEnd.h"

#include <mainpaneloptions/AuxOptionView.h>

#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXSourceDialog.h>
#include <vxtoolkit/VXTreeView.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using mainonbackend::waitFor;

class AuxOnBackEnd : public mainonbackend::MainOnBackEnd {
protected:
    QString peerScript() const override { return QStringLiteral(AUX_PEER); }
    void SetUp() override {
        MainOnBackEnd::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        aux_ = main_->getIAuxController();
        ASSERT_NE(aux_, nullptr);
        ASSERT_TRUE(waitFor([&] { return !aux_->loadAuxData()->empty(); }));
        window_.reset(vxtest::exposedWindow(559, 1068));
        pane_ = new AuxOptionView(nullptr, &font_, window_.get());
        pane_->show();
        pane_->setAuxOptionController(aux_);
        // The host's relay of a chosen source to the option controller.
        QObject::connect(pane_, &AuxOptionView::signalSelectAux, main_->getIOptionController(),
                         [this](uint32_t id) { main_->getIOptionController()->setAux(id); });
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        pane_ = nullptr;
        MainOnBackEnd::TearDown();
    }
    // How many stored AUX entries carry the id.
    int storedAux(int id) {
        return xpath(storedFile("AuxListB.xml"), QString("count(//mAux/item[mAuxID=%1])").arg(id)).toInt();
    }
    qint64 logSize() const { return QFileInfo(backEndLog_).size(); }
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
    // Until the back-end has sent the board no switcher packet for 1.5 s.
    void waitQuiet() {
        int count = packetsSince(0).size();
        QElapsedTimer since;
        since.start();
        waitFor(
            [&] {
                const int now = packetsSince(0).size();
                if (now != count) {
                    count = now;
                    since.restart();
                }
                return since.elapsed() >= 1500;
            },
            30000);
    }
    // NEXT's AUX source as stored (-1 when the file cannot be read).
    int nextAux() {
        const QString v = xpath(storedFile("NextB.xml"), "string(//*[local-name()='miTheAux'])");
        return v.isEmpty() ? -1 : v.toInt();
    }
    // The AUX assignment and AUX crosspoint packets the board got for a take (all packets of it kept in
    // packets_).
    template <class F> QStringList auxPacketsOfTake(F take) {
        waitQuiet();
        const qint64 start = logSize();
        take();
        waitFor([&] { return !packetsSince(start).isEmpty(); }, 30000);
        waitQuiet();
        packets_ = packetsSince(start);
        QStringList out;
        for (const QString& p : packets_)
            if (p.contains(" 20 B4 01 09 ") || p.contains(" 03 80 00 "))
                out << p.section(';', 0, 0).section(',', 1).trimmed();
        return out;
    }
    void tap(VXAuxOptionItemWidget* row) {
        emit pane_->getList()->widgetItemPressed(row, QPoint(100, 70), pane_->getList());
        emit pane_->getList()->widgetItemReleased(row, QPoint(100, 70), pane_->getList());
    }

    QStringList packets_;
    IAuxController* aux_ = nullptr;
    std::unique_ptr<QWidget> window_;
    AuxOptionView* pane_ = nullptr;
    QFont font_;
};

TEST_F(AuxOnBackEnd, AnAddedInputGoesOnAuxAsAPanelsSelectionRefusedWhileLockedAndIsDeleted) {
    const int before = pane_->getList()->count();
    ASSERT_GE(before, 1);
    VXAuxOptionItemWidget* pgm = pane_->displayedRows().at(0);
    IMainSourceManagerCallBack* source = IMainSourceManagerCallBack::getInstance();
    ASSERT_TRUE(waitFor([&] { return source->getCurrentClientID() != -1; }));

    // Add Source: the operator picks a video input in the dialog, OK, and closes it once the
    // back-end answered.
    QStringList shownRows;
    int step = 0;
    int ticks = 0;
    std::vector<int> results;
    QObject scope;
    QObject::connect(source, &IMainSourceManagerCallBack::signalsAddAUXResourceResult, &scope,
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
            // The second input: the back-end counts input 1 as taken by the programme entry, whose
            // stored input number reads 0.
            QModelIndex second = m->index(1, 0);
            dialog->view()->setCurrentIndex(second);
            emit dialog->view()->clicked(second);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            step = 1;
        } else if (step == 1 && (!results.empty() || ++ticks > 600)) {
            vxtest::keepPicture(vxtest::screenOf(dialog), "aux_add_source_backend");
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            step = 2;
        }
    });
    operatorHand.start(50);
    pane_->slotItemLongHold(nullptr, QPoint(100, 900), pane_->getList());
    pane_->getMenu()->hide();
    pane_->slotSelectMenuItem(pane_->getMenu()->action(Aux::ACTION_ADD_SOURCE));
    ASSERT_TRUE(waitFor([&] { return step == 2 && !VXSourceDialog::DialogIsShow(); }, 90000)) << step;
    operatorHand.stop();
    emit pane_->getList()->widgetItemReleased(nullptr, QPoint(100, 900), pane_->getList());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], 0);
    ASSERT_FALSE(shownRows.isEmpty());
    EXPECT_TRUE(shownRows.value(1).startsWith("Video Input 2")) << shownRows.join(" / ").toStdString();
    ASSERT_TRUE(waitFor([&] { return pane_->getList()->count() == before + 1; }));
    VXAuxOptionItemWidget* input = pane_->getFocusedItem();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getAuxType(), 3);
    EXPECT_EQ(input->getInputId(), 1);
    const int id = input->getAuxId();
    EXPECT_TRUE(waitFor([&] { return storedAux(id) == 1; })) << id;

    // The tap makes the source NEXT's AUX; the take then sends the board the same AUX switch as a
    // panel's own selectAUX and take of the source.
    tap(input);
    EXPECT_EQ(pane_->getSelectedItem(), input);
    EXPECT_EQ(aux_->getCurrentAuxID(), id);
    EXPECT_TRUE(waitFor([&] { return nextAux() == id; })) << nextAux();
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "aux_pane_backend");
    const QStringList byPane = auxPacketsOfTake([&] { main_->getINextController()->tapTake(); });
    ASSERT_FALSE(byPane.isEmpty()) << packets_.join(" / ").toStdString();
    // The AUX bus assigned to a crosspoint source (not the programme or clean feed).
    EXPECT_TRUE(byPane.join(' ').contains("20 B4 01 09 02")) << byPane.join(" / ").toStdString();
    tap(pgm);
    ASSERT_TRUE(waitFor([&] { return nextAux() == pgm->getAuxId(); })) << nextAux();
    auxPacketsOfTake([&] { main_->getINextController()->tapTake(); });
    command(QString("selectaux %1").arg(id));
    ASSERT_FALSE(line("selected").isEmpty());
    ASSERT_TRUE(waitFor([&] { return nextAux() == id; })) << nextAux();
    const QStringList byPanel = auxPacketsOfTake([&] {
        command("take");
        ASSERT_FALSE(line("taken").isEmpty());
    });
    EXPECT_EQ(byPane, byPanel) << byPane.join(" / ").toStdString() << "\n"
                               << byPanel.join(" / ").toStdString();

    // Locked: message 96 reaches the other panels through the message centre; nothing reaches the
    // back-end (NEXT's AUX stays) and the board gets nothing.
    tap(input);
    ASSERT_TRUE(waitFor([&] { return nextAux() == id; })) << nextAux();
    tap(pgm);
    ASSERT_TRUE(waitFor([&] { return nextAux() == pgm->getAuxId(); })) << nextAux();
    pane_->slotAuxLock(true);
    waitQuiet();
    const qint64 start = logSize();
    tap(input);
    EXPECT_EQ(line("message 96").section(' ', 0, 1), "message 96");
    waitQuiet();
    EXPECT_TRUE(packetsSince(start).isEmpty()) << packetsSince(start).join(" / ").toStdString();
    EXPECT_EQ(nextAux(), pgm->getAuxId());
    EXPECT_EQ(aux_->getCurrentAuxID(), pgm->getAuxId());
    EXPECT_EQ(pane_->getSelectedItem(), pgm);
    pane_->slotAuxLock(false);

    // Delete takes it out of the stored list.
    pane_->slotItemRightPressed(input, QPoint(100, 70), pane_->getList());
    pane_->getMenu()->hide();
    ASSERT_TRUE(pane_->getMenu()->action(Aux::ACTION_DELETE)->isEnabled());
    pane_->slotSelectMenuItem(pane_->getMenu()->action(Aux::ACTION_DELETE));
    EXPECT_EQ(pane_->getList()->count(), before);
    EXPECT_TRUE(waitFor([&] { return storedAux(id) == 0; })) << id;
    EXPECT_EQ(storedAux(pgm->getAuxId()), 1);
}

// The media player added from the menu; a project load's report of the list clears its row once, and
// a clip the sub panel opens 300 ms after the load stays shown.
TEST_F(AuxOnBackEnd, AClipOpenedAfterALoadStaysShown) {
    const int before = pane_->getList()->count();
    IMainSourceManagerCallBack* source = IMainSourceManagerCallBack::getInstance();
    ASSERT_TRUE(waitFor([&] { return source->getCurrentClientID() != -1; }));
    pane_->slotItemRightPressed(nullptr, QPoint(100, 900), pane_->getList());
    pane_->getMenu()->hide();
    pane_->slotSelectMenuItem(pane_->getMenu()->action(Aux::ACTION_ADD_MEDIA_PLAYER));
    ASSERT_TRUE(waitFor([&] { return pane_->getList()->count() == before + 1; }));
    VXAuxOptionItemWidget* player = nullptr;
    for (VXAuxOptionItemWidget* r : pane_->displayedRows())
        if (r->getAuxType() >= 8 && r->getAuxType() <= 12)
            player = r;
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(waitFor([&] { return storedAux(player->getAuxId()) == 1; }));
    const auto shown = [&] { return player->getTextLabel()->getDescriptionLabel()->text(); };

    int reports = 0;
    QObject scope;
    QObject::connect(aux_, &IAuxController::signalGetTotalOfAuxCallbacked, &scope, [&](int) { ++reports; });
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(QMetaObject::invokeMethod(aux_, "slotProjectLoadAUXData"));
    ASSERT_TRUE(waitFor([&] { return since.elapsed() >= 300; }));
    aux_->slotMediaFileOpenedAtSubPanel(L"/clips/opened.mov", L"opened.mov");
    EXPECT_EQ(shown(), "opened.mov");
    // The load's report came and its clearing, if any, is done; nothing is armed to clear it later.
    ASSERT_TRUE(waitFor([&] { return reports > 0 && !pane_->refreshTimer().isActive(); }));
    QApplication::processEvents();
    EXPECT_EQ(shown(), "opened.mov");
    EXPECT_FALSE(pane_->refreshTimer().isActive());
}

} // namespace
