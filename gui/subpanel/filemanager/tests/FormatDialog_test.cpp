// The device format dialog over the real disk controller, with the back-end's removable-device
// service played by the shared Python peer: the list of devices offered for formatting, the
// confirmation, the format request as the peer decoded it, and the boxes the start and end notices
// lead to. The message centre is the in-process stand-in.
#include <subpaneltest/FmWireSupport.h>
#include "MessagesStandIn.h"

#include <subpanelfilemanager/FileManagerFormatDialog.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeView.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace fmtest;

// The Qt environment is registered once per program, in ExportView_test.cpp.

namespace {

const QString kStick = "/dev/disk/by-id/usb-STICK_A-0:0";

class FormatDialogTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        if (HasFatalFailure())
            return;
        font.setPixelSize(24);
        VXDialog::SetCenterPoint(640, 384); // as the shell sets it for the sub panel's screen
        dialog = std::make_unique<FileManagerFormatDialog>(&font, nullptr);
        dialog->setMessageController(&messages);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), 30000));
    }
    void TearDown() override {
        dialog.reset();
        FmWireTest::TearDown();
    }
    // What exec() does first, then the peer's answer with these devices.
    void offer(const QJsonArray& devices) {
        QSignalSpy arrived(disk, &ISubDiskController::signalsGetFormatDeviceDiskListOK);
        emit dialog->signalDeviceDiskLink();
        ASSERT_FALSE(peer.call("IRemoteDeviceController", "getFormatDeviceList").contains("missing"))
            << peer.pending();
        peer.reply("dev", "getFormatDeviceListCallBack",
                   {{"clientID", 12}, {"num", devices.size()}, {"size", 0}, {"deviceList", devices}});
        ASSERT_TRUE(waitFor([&] { return arrived.count() > 0; })) << peer.pending();
    }
    void offerStick() {
        offer({QJsonObject{{"devicePath", kStick}, {"deviceName", "STICK_A"}, {"mountable", 1}},
               QJsonObject{
                   {"devicePath", "/dev/disk/by-id/usb-OTHER"}, {"deviceName", "OTHER"}, {"mountable", 1}}});
    }
    void pick(int row) {
        const QModelIndex i = dialog->deviceTable()->model()->index(row, 0);
        dialog->deviceTable()->setCurrentIndex(i);
        emit dialog->deviceTable()->clicked(i);
    }
    void tapOK() { emit dialog->okButton()->signalReleased(false, -1); }
    // Confirms the format of the picked device; the request as the peer read it.
    QJsonObject confirm() {
        tapOK();
        EXPECT_TRUE(messages.has(MessageDef::ID_1012));
        messages.close(MessageDef::ID_1012, kYes);
        return peer.call("IRemoteDeviceController", "deviceFormat");
    }
    void notice(int status, double progress, const QString& name = kStick) {
        peer.reply("devnotify", "deviceFormatNotify",
                   {{"wstrName", name}, {"msgType", status}, {"progress", progress}});
    }
    bool posted(int id, int count = 1) {
        return waitFor([&] { return messages.of(id).size() >= count; }, 10000);
    }

    QFont font;
    Messages messages;
    std::unique_ptr<FileManagerFormatDialog> dialog;
};

} // namespace

TEST_F(FormatDialogTest, OKWaitsForARowAndNoOnTheConfirmationStartsNothing) {
    offerStick();
    EXPECT_EQ(dialog->deviceTable()->getItemText(dialog->deviceTable()->model()->index(0, 0)),
              QString("STICK_A"));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    tapOK();
    EXPECT_FALSE(messages.has(MessageDef::ID_1012));
    pick(0);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    tapOK();
    EXPECT_EQ(messages.of(MessageDef::ID_1012), QStringList{"STICK_A"});
    messages.close(MessageDef::ID_1012, kNo);
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "deviceFormat", 1000));
    EXPECT_FALSE(messages.has(MessageDef::ID_0013));
    EXPECT_TRUE(dialog->isVisible());

    // An unrelated close while the confirmation is open disconnects it: its later close does nothing.
    tapOK();
    messages.close(MessageDef::ID_0009, kYes);
    messages.close(MessageDef::ID_1012, kYes);
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "deviceFormat", 1000));

    // A new list disables OK again; so does Cancel, which hides the dialog and says so.
    pick(1);
    offerStick();
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    pick(1);
    QSignalSpy cancelled(dialog.get(), &FileManagerFormatDialog::signalCancelBtnClicked);
    emit dialog->cancelButton()->signalReleased(false, -1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FormatDialogTest, ASuccessfulFormatRunsTheBarToItsEndAndReportsDone) {
    offerStick();
    dialog->show();
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(EXPORT_SCREENSHOT_DIR "/format.png"));
    pick(0);
    const QJsonObject sent = confirm();
    ASSERT_FALSE(sent.contains("missing")) << peer.pending();
    EXPECT_EQ(sent.value("deviceUUID").toString(), kStick);
    EXPECT_EQ(sent.value("formatType").toInt(), 2);
    EXPECT_EQ(messages.of(MessageDef::ID_0013), QStringList{"0/15"});
    notice(0, 0.0); // the start: nothing visible
    notice(0, 1.0);
    ASSERT_TRUE(posted(MessageDef::ID_0015)) << peer.pending();
    EXPECT_EQ(messages.of(MessageDef::ID_0013),
              (QStringList{"0/15", "10/15", "20/15", "30/15", "40/15", "50/15", "60/15", "70/15", "80/15",
                           "90/15", "100/15"}));
    EXPECT_TRUE(dialog->isVisible()); // left only with Cancel
    // After a format notice an empty list raises no "no device" box until Cancel.
    offer({});
    EXPECT_FALSE(messages.has(MessageDef::ID_2019));
}

TEST_F(FormatDialogTest, AReadOnlyDeviceOffersRetryAndAMissingOneRefreshesTheList) {
    offerStick();
    pick(0);
    ASSERT_FALSE(confirm().contains("missing")) << peer.pending();
    notice(3, 1.0);
    ASSERT_TRUE(posted(MessageDef::ID_2020));
    messages.close(MessageDef::ID_2020, kRetry);
    const QJsonObject again = peer.call("IRemoteDeviceController", "deviceFormat");
    EXPECT_EQ(again.value("deviceUUID").toString(), kStick) << peer.pending();
    EXPECT_EQ(messages.of(MessageDef::ID_0013), (QStringList{"0/15", "0/15"}));
    notice(3, 1.0);
    ASSERT_TRUE(posted(MessageDef::ID_2020, 2));
    messages.close(MessageDef::ID_2020, kCancel);
    EXPECT_EQ(messages.of(MessageDef::ID_0013).last(), QString("101/15"));
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "deviceFormat", 500));

    messages.close(MessageDef::ID_1012, kYes); // stale: not connected any more
    pick(0);
    ASSERT_FALSE(confirm().contains("missing")) << peer.pending();
    notice(13, 0.0);
    ASSERT_TRUE(posted(MessageDef::ID_3020));
    messages.close(MessageDef::ID_3020, kOk);
    EXPECT_EQ(messages.of(MessageDef::ID_0013).last(), QString("101/15"));
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_FALSE(peer.call("IRemoteDeviceController", "getFormatDeviceList").contains("missing"));
}

TEST_F(FormatDialogTest, NoDeviceRaisesItsBoxAndRetryAsksAgain) {
    offer({});
    ASSERT_TRUE(messages.has(MessageDef::ID_2019));
    messages.close(MessageDef::ID_2019, kRetry);
    EXPECT_FALSE(peer.call("IRemoteDeviceController", "getFormatDeviceList").contains("missing"));
    messages.close(MessageDef::ID_2019, kRetry); // disconnected after the first close
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "getFormatDeviceList", 500));
}

// Format Drive with no drive: the "no drive" message is the one question on the screens, the dialog
// comes only with a list that names a drive (after Retry), and Cancel on the message ends the format
// as the dialog's own Cancel does (the page's black board goes with it).
TEST_F(FormatDialogTest, WithNoDriveOnlyItsMessageStandsAndTheDialogComesWithTheDriveRetryFinds) {
    auto answerList = [&](const QJsonArray& devices) {
        QSignalSpy arrived(disk, &ISubDiskController::signalsGetFormatDeviceDiskListOK);
        ASSERT_FALSE(peer.call("IRemoteDeviceController", "getFormatDeviceList").contains("missing"))
            << peer.pending();
        peer.reply("dev", "getFormatDeviceListCallBack",
                   {{"clientID", 12}, {"num", devices.size()}, {"size", 0}, {"deviceList", devices}});
        ASSERT_TRUE(waitFor([&] { return arrived.count() > 0; })) << peer.pending();
    };
    const QJsonArray stick{QJsonObject{{"devicePath", kStick}, {"deviceName", "STICK_A"}, {"mountable", 1}}};
    dialog->hide();
    QSignalSpy cancelled(dialog.get(), &FileManagerFormatDialog::signalCancelBtnClicked);

    // Retry with the stick attached: one dialog, with the stick in it.
    bool visibleBesideMessage = true, visibleWithDrive = false;
    QString listed;
    QTimer::singleShot(0, [&] {
        answerList({});
        EXPECT_TRUE(messages.has(MessageDef::ID_2019));
        QTest::qWait(300);
        visibleBesideMessage = dialog->isVisible();
        messages.close(MessageDef::ID_2019, kRetry);
        answerList(stick);
        QTimer::singleShot(0, [&] {
            visibleWithDrive = waitFor([&] { return dialog->isVisible(); }, 5000);
            listed = dialog->deviceTable()->getItemText(dialog->deviceTable()->model()->index(0, 0));
            emit dialog->cancelButton()->signalReleased(false, -1);
        });
    });
    dialog->exec();
    EXPECT_FALSE(visibleBesideMessage) << "the dialog stood beside the no-drive message";
    EXPECT_TRUE(visibleWithDrive);
    EXPECT_EQ(listed, QString("STICK_A"));
    EXPECT_EQ(messages.of(MessageDef::ID_2019).size(), 1);
    EXPECT_EQ(cancelled.count(), 1);

    // Cancel on the message: the format ends there, and the dialog never shows.
    bool everVisible = false;
    QTimer::singleShot(0, [&] {
        answerList({});
        EXPECT_EQ(messages.of(MessageDef::ID_2019).size(), 2);
        everVisible = dialog->isVisible();
        messages.close(MessageDef::ID_2019, kCancel);
        // A dialog left standing is closed a while later, so that the case ends with its failure.
        QTimer::singleShot(3000, dialog.get(), [&] {
            if (dialog->isVisible())
                dialog->reject();
        });
    });
    EXPECT_EQ(dialog->exec(), int(QDialog::Rejected));
    EXPECT_FALSE(everVisible || dialog->isVisible());
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "getFormatDeviceList", 500));
}
