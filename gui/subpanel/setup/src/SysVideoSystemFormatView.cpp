/*
 * Builds the page that sets the system video format and HDCP handling, and puts a confirmation
 * message between a choice and its effect. The controller's update signal brings a record, which
 * fills the two boxes and is announced by signals. A choice by the operator is parked in a pending
 * member while a message is shown; the close of that message writes the record, hands it to the
 * controller and then calls its shutdown. Code that moves a box by itself goes through quietly(),
 * so it does not start that path. Three activity flags together decide whether the boxes can be
 * used.
 */
#include <subpanelsetup/SysVideoView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysVideoController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_card.h>
#include <vxtoolkit/VXCombobox.h>

#include <QAbstractItemView>
#include <QLabel>

namespace {
const char* const kLabelStyle = "QLabel{color:rgb(220,220,220);}";
// The position in this table is both the combo row and the number stored in emFormat, so 0 is
// 1080/50i and 1 is 1080/60i. A new order would change the meaning of stored records. The macro
// only marks the text for translation; tr() looks it up at run time under the same class name.
const char* const kFormats[2] = {QT_TRANSLATE_NOOP("SysVideoSystemFormatView", "1080/50i"),
                                 QT_TRANSLATE_NOOP("SysVideoSystemFormatView", "1080/60i")};
const char* const kHdcp[2] = {QT_TRANSLATE_NOOP("SysVideoSystemFormatView", "Off"),
                              QT_TRANSLATE_NOOP("SysVideoSystemFormatView", "On")};

void logVideo(const QString& text) {
    LOG_USER_OPERATE(L"Video Setup", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

// With signals blocked, currentIndexChanged does not reach the change handlers, which would
// otherwise post a message. The earlier blocking state is put back instead of a plain false, so a
// box that was already blocked stays blocked.
void quietly(VXCombobox* box, int index) {
    const bool blocked = box->blockSignals(true);
    box->setCurrentIndex(index);
    box->blockSignals(blocked);
}

} // namespace

SysVideoSystemFormatView::SysVideoSystemFormatView(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    mFormatLabel = new QLabel(this);
    mFormatLabel->setGeometry(40, 34, 546, 30);
    mFormat = new VXCombobox(this);
    mFormat->setGeometry(40, 72, 546, 50);
    mHdcpLabel = new QLabel(this);
    mHdcpLabel->setGeometry(40, 150, 546, 30);
    mHdcp = new VXCombobox(this);
    mHdcp->setGeometry(40, 188, 546, 50);
    mNote = new QLabel(this);
    mNote->setGeometry(40, 246, 546, 30);
    for (QLabel* l : {mFormatLabel, mHdcpLabel, mNote})
        l->setStyleSheet(QLatin1String(kLabelStyle));
    // The rows go in without text because translateTexts() only renames existing rows; they must
    // be there before it runs.
    for (int i = 0; i < 2; ++i) {
        mFormat->insertItem(i, QIcon(), QString());
        mHdcp->insertItem(i, QIcon(), QString());
    }
    translateTexts();
    // Shown until a record arrives: 1080/60i and HDCP Off.
    quietly(mFormat, 1);
    quietly(mHdcp, 0);
    connect(mFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoSystemFormatView::slotSystemFormatComboChanged);
    connect(mHdcp, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoSystemFormatView::slotSystemHdcpComboChanged);
    for (VXCombobox* box : {mFormat, mHdcp})
        connect(box, &VXCombobox::signalShowComboxList, box,
                [box](bool shown) { setuppage::lockForList(box, shown); });
}

void SysVideoSystemFormatView::loadSysFormatController(ISysVideoController* controller) {
    if (!controller)
        return;
    // Cuts all signals from the former controller to this page. Without it, a second call with the
    // same controller would make the load slot run twice for each update.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVideoController::signalUpdateVideoSysFormatData, this,
            &SysVideoSystemFormatView::slotLoadSysFormatController);
}

// The stored values are shown without the change handlers hearing of it (nothing sent, nothing
// logged); a stored On the card cannot handle is shown as Off, and the operator told.
void SysVideoSystemFormatView::slotLoadSysFormatController() {
    if (!mController)
        return;
    // The page keeps the pointer, not a copy, so a confirmed choice is written straight into this
    // record and the same pointer is handed back.
    mRecord = mController->getVideoSysFormatData();
    if (!mRecord)
        return;
    loadSystemFormatData();
    // The signals carry the record's own values; the fallback to Off further down moves only the
    // box and leaves emHdcp as it is.
    emit signalSystemFormatValue(mRecord->emFormat);
    emit signalSystemHdcpValue(mRecord->emHdcp);
    if (mRecord->emHdcp == SystemSetupDef::SYSTEM_HDCP_ON && j4sys_is_hdcp_handling() == 0) {
        quietly(mHdcp, 0);
        messages()->postMessage(MessageDef::ID_0049);
    }
}

void SysVideoSystemFormatView::loadSystemFormatData() {
    if (!mRecord)
        return;
    // A format other than 0 or 1 has no row, so the box keeps what it shows.
    if (mRecord->emFormat == 0 || mRecord->emFormat == 1)
        quietly(mFormat, mRecord->emFormat);
    quietly(mHdcp, mRecord->emHdcp == SystemSetupDef::SYSTEM_HDCP_ON ? 1 : 0);
}

// A return to the format in force is only logged. Another one must be confirmed: with emFormat 1,
// choosing row 0 sets mPendingFormat to 0 and posts ID_1008, and the record stays at 1 until the
// message closes.
void SysVideoSystemFormatView::slotSystemFormatComboChanged(int iIndex) {
    if (!mRecord)
        return;
    mPendingFormat = iIndex;
    if (iIndex == mRecord->emFormat) {
        logVideo(QStringLiteral("Select System Format ") + mFormat->currentText());
        return;
    }
    // The unique connection keeps the slot from running twice when a second choice is made before
    // the message closes.
    connect(messages(), &ISubMessageController::signalCloseMessage, this,
            &SysVideoSystemFormatView::slotDoFormatMessage, Qt::UniqueConnection);
    messages()->postMessage(MessageDef::ID_1008);
}

void SysVideoSystemFormatView::slotDoFormatMessage(MessageDefine::tagCloseParam param) {
    // The message controller is shared, so closes of other messages arrive here too; they must
    // leave the connection in place for the awaited one.
    if (param.messageID != MessageDef::ID_1008)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoSystemFormatView::slotDoFormatMessage);
    // Close type 9 applies the pending row, 10 returns the box to the record.
    if (param.closeType == 9) {
        emit signalSystemFormatValue(mPendingFormat);
        quietly(mFormat, mPendingFormat);
        logVideo(QStringLiteral("Select System Format ") + mFormat->currentText());
        if (mController && mRecord) {
            // The record must hold the new value before its pointer is handed over, and the
            // shutdown call comes after both.
            mRecord->emFormat = static_cast<SystemSetupDef::emSystemFormat>(mPendingFormat);
            mController->setVideoSysFormatData(mRecord);
            mController->setSystemShutdown();
        }
    } else if (param.closeType == 10) {
        if (mRecord)
            quietly(mFormat, mRecord->emFormat);
        logVideo(QStringLiteral("Select System Format ") + mFormat->currentText());
        messages()->postMessage(MessageDef::ID_0019);
    }
}

void SysVideoSystemFormatView::slotSystemHdcpComboChanged(int iIndex) {
    if (!mRecord)
        return;
    mPendingHdcp = iIndex;
    // Row 1 is On. When the card reports 0, the box goes back to Off at once and nothing is
    // confirmed or stored; the log line at the end reads the box, so it then says Off.
    if (iIndex == 1 && j4sys_is_hdcp_handling() == 0) {
        quietly(mHdcp, 0);
        messages()->postMessage(MessageDef::ID_0049);
    } else if (iIndex != mRecord->emHdcp) {
        connect(messages(), &ISubMessageController::signalCloseMessage, this,
                &SysVideoSystemFormatView::slotDoHdcpMessage, Qt::UniqueConnection);
        // Switching off uses the same message as the format question, switching on has its own,
        // which is why slotDoHdcpMessage accepts both IDs.
        messages()->postMessage(iIndex == 0 ? MessageDef::ID_1008 : MessageDef::ID_1031);
    }
    logVideo(QStringLiteral("Select HDCP Handling ") + mHdcp->currentText());
}

void SysVideoSystemFormatView::slotDoHdcpMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1008 && param.messageID != MessageDef::ID_1031)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoSystemFormatView::slotDoHdcpMessage);
    if (param.closeType == 9) {
        emit signalSystemHdcpValue(mPendingHdcp);
        quietly(mHdcp, mPendingHdcp);
        if (mController && mRecord) {
            mRecord->emHdcp = static_cast<SystemSetupDef::emSystemHdcp>(mPendingHdcp);
            mController->setVideoSysFormatData(mRecord);
            mController->setSystemShutdown();
        }
    } else if (param.closeType == 10) {
        if (mRecord)
            quietly(mHdcp, mRecord->emHdcp == SystemSetupDef::SYSTEM_HDCP_ON ? 1 : 0);
        logVideo(QStringLiteral("Select HDCP Handling ") + mHdcp->currentText());
        messages()->postMessage(MessageDef::ID_0019);
    }
}

void SysVideoSystemFormatView::slotDisableFormatByStreaming(bool isStreaming) {
    // Each activity has its own flag, so the end of one does not unlock the boxes while another
    // runs. If streaming stops during a recording, mLive is false but mRecording is still true,
    // and the boxes stay disabled.
    mLive = isStreaming;
    applyLocks();
}
void SysVideoSystemFormatView::slotDisableFormatByRecording(bool isRecording, QString) {
    mStreamingRecording = isRecording;
    applyLocks();
}
void SysVideoSystemFormatView::slotRecordDisableFormatByRecording(bool isRecording, QString) {
    mRecording = isRecording;
    applyLocks();
}

void SysVideoSystemFormatView::applyLocks() {
    const bool free = !mLive && !mStreamingRecording && !mRecording;
    mFormat->setEnabled(free);
    mHdcp->setEnabled(free);
}

void SysVideoSystemFormatView::translateTexts() {
    // SysVideoView hands one font object to all its pages and also uses it at 28 pixels, so the
    // size is set again before each use. The popup lists are separate widgets and get the font
    // themselves.
    if (mFont) {
        mFont->setPixelSize(24);
        for (QWidget* w :
             {static_cast<QWidget*>(mFormatLabel), static_cast<QWidget*>(mHdcpLabel),
              static_cast<QWidget*>(mNote), static_cast<QWidget*>(mFormat), static_cast<QWidget*>(mHdcp),
              static_cast<QWidget*>(mFormat->view()), static_cast<QWidget*>(mHdcp->view())})
            w->setFont(*mFont);
    }
    mFormatLabel->setText(tr("System Format"));
    mHdcpLabel->setText(tr("HDCP Handling"));
    mNote->setText(tr("This function only applies to Input 4."));
    // Renaming rows in place keeps the current index, so a language change is not taken for a
    // choice.
    for (int i = 0; i < 2; ++i) {
        mFormat->setItemText(i, tr(kFormats[i]));
        mHdcp->setItemText(i, tr(kHdcp[i]));
    }
}

void SysVideoSystemFormatView::changeSystemLanguage() {
    translateTexts();
}
