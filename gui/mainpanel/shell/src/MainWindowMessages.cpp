// The message part of the main window: one show routine per box type, the progress and waiting
// boxes, the reply of each box to the message controller, and the mask over the window.
//
// Every show routine but the progress box runs a nested modal loop. A box of a higher class deletes
// the dialog of a box still waiting in its loop and runs its own loop inside; the displaced routine
// resumes only after that. Its message is still at the head of its queue in the controller and is
// shown again, so the displaced routine sends no reply of its own: it would otherwise report the
// newer box's button (an unanswered "delete?" going out as "Yes").
#include <mainpanelshell/MainWindow.h>

#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MessageCatalogue.h>

#include <mainpanelvideo/GLNextVideoView.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/PGMView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>

#include <QBitmap>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include <cstdio>

#include <syslog.h>

namespace {

// Turns a posted message into a box on screen, and the button pressed there into a close code for
// the controller. slotShowMessage() fills a record from the message table and hands it on by box
// type; the answer comes back as a translated button label, which sentCloseMessageData() turns
// into a number. The show routines share mShowing, mMessageDialog and mProgressDialog, and code
// run by a nested loop can change these under a waiting routine, so the message ID is copied
// before exec(). The mask over the window is switched separately, through slotShowDialog().
const Qt::WindowFlags kBoxFlags =
    Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// One colon-separated string: the group name, then a normal and a selected set of images, each
// with rest, pressed and disabled states in left, center and right pieces. The literals are joined
// by the compiler, so the colon that ends a line is needed to keep two names apart.
const char* const kCancelSkin =
    "MainButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";

void userOperate(const QString& text) {
    LOG_USER_OPERATE(std::wstring(L"Message"), 200, text.toStdWString());
}

void unlockEventFilter() {
    if (APPEventFilter* f = APPEventFilter::instance())
        f->unlock();
}

} // namespace

void MainWindow::initializeMessageText() {
    mMessageText = mainpanel::buildMessageText();
}

// Builds the record on its own stack and passes it down by reference to the modal boxes. That
// holds because this call does not return until their nested loop has ended. The progress box gets
// a copy instead.
void MainWindow::slotShowMessage(MessageDefine::emBoxType box, MessageDefine::tagMessageParam param) {
    initializeMessageText();
    _tagMessage record;
    // An ID that is not in the table gives an empty list, and the record then keeps an empty
    // number. getMessageID() finds nothing for such a record, so the reply falls back to the ID
    // saved from mShowing.
    const QStringList entry = mMessageText.value(param.messageID);
    if (entry.size() == 3) {
        record.number = entry[0];
        record.message = entry[1];
        record.detail = entry[2];
    }
    userOperate(QStringLiteral("Show Message ") + record.number);
    // Language 2 is the one slotChangeSystemLanguage() loads cn.qm for. The breaks are replaced
    // before the arguments go in, so a newline inside an argument is left as it is.
    if (mLanguage == 2)
        record.detail.replace(QLatin1String("\n"), QLatin1String("<p>"));
    const QString arg1 = QString::fromStdWString(param.text);
    const QString arg2 = QString::fromStdWString(param.extraText);
    // An argument the poster left out goes with the blank before it: the texts are worded to read
    // whole without it, and a person never sees a bare "%1".
    if (!arg1.isEmpty())
        record.detail.replace(QLatin1String("%1"), arg1);
    else
        record.detail.remove(QRegularExpression(QStringLiteral(" ?%1")));
    if (!arg2.isEmpty())
        record.detail.replace(QLatin1String("%2"), arg2);
    else
        record.detail.remove(QRegularExpression(QStringLiteral(" ?%2")));
    // Must be set before a box is opened: the show routines read it as the ID to answer with when
    // the number leads to no table entry.
    mShowing = static_cast<MessageDef::Message_ID>(param.messageID);
    if (box == MessageDefine::BOX_PROGRESS_CANCEL || box == MessageDefine::BOX_PROGRESS) {
        bool ok = false;
        // For progress boxes the first argument doubles as the value: "45" gives 45, while a
        // missing or non-numeric text gives 0. For a waiting message 0 means close, see
        // showMessageInfoNoButton().
        int value = arg1.toInt(&ok);
        showMessageProgressBar(record, ok ? value : 0, box == MessageDefine::BOX_PROGRESS_CANCEL);
        return;
    }
    showMessageDialog(box, record);
}

// Deleting a dialog that is inside exec() also ends its loop, which is how a newer box displaces a
// waiting one. The member is not reset by hand here; the callers' null tests rely on it clearing
// itself when the object goes.
void MainWindow::deleteCurrentDialog() {
    if (!mMessageDialog)
        return;
    unlockEventFilter();
    delete mMessageDialog.data();
}

// Clears the old dialog first, because newMessageDialog() overwrites mMessageDialog without
// looking at what it held. The progress types do not come this way, slotShowMessage() has already
// branched off for them.
void MainWindow::showMessageDialog(MessageDefine::_emBoxType box, _tagMessage& record) {
    deleteCurrentDialog();
    switch (box) {
    case MessageDefine::BOX_INFO_CHECK:
        showMessageCanCheck(record);
        break;
    case MessageDefine::BOX_INFO:
    case MessageDefine::BOX_WARNING_OK:
    case MessageDefine::BOX_WARNING_SKIP:
    case MessageDefine::BOX_WARNING_ALL_SKIP:
    case MessageDefine::BOX_WARNING_RETRY:
    case MessageDefine::BOX_ERROR:
        showCommonBox(box, record);
        break;
    // Any type not listed above is treated as a question; showCommonBox() then shows nothing if
    // boxLook() does not know it.
    default:
        showConfirmMessage(box, record);
        break;
    }
}

void MainWindow::showConfirmMessage(MessageDefine::_emBoxType box, _tagMessage& record) {
    record.title = tr("Confirmation");
    if (box == MessageDefine::BOX_CONFIRM_YES_NO && record.number == QLatin1String("1003"))
        std::fprintf(stderr, "post message 1003 from closeMessage\n");
    showCommonBox(box, record);
}

// Call this before exec() or show(): changing window flags hides a visible widget, and a new
// modality takes effect only when the window is next shown.
void MainWindow::prepareModal(QDialog* dialog) {
    dialog->setWindowFlags(kBoxFlags);
    dialog->setWindowModality(Qt::ApplicationModal);
}

// Makes the new dialog the current one and gives it the record's text. The caller must have
// deleted the previous dialog and filled in title, design and extra, since the record is handed
// over here.
VXMessageDialog* MainWindow::newMessageDialog(_tagMessage& record, bool withLoadingIcon,
                                              const QString& icon) {
    auto* dialog = new VXMessageDialog(this, VXMessageDialog::DESIGN_LARGE, true);
    mMessageDialog = dialog;
    dialog->setFont(&mFont);
    dialog->setText(record, withLoadingIcon);
    dialog->setMsgType(icon);
    return dialog;
}

void MainWindow::showCommonBox(MessageDefine::_emBoxType box, _tagMessage& record) {
    mainpanel::BoxLook look;
    // A type without a look ends here, with no box and no reply to the controller.
    if (!mainpanel::boxLook(box, &look))
        return;
    // Copied now because a message arriving during exec() overwrites mShowing with its own ID.
    const MessageDef::Message_ID id = mShowing;
    record.title = tr(look.caption);
    record.design = VXMessageDialog::DESIGN_LARGE;
    VXMessageDialog* dialog = newMessageDialog(record, false, QString::fromLatin1(look.icon));
    // The labels are translated here and compared with translated labels again in
    // sentCloseMessageData(), so a new button needs the same source text in both places. The
    // temporary byte array lives until the end of the statement, long enough for tr().
    for (const QString& label : look.buttons)
        dialog->addButton(tr(label.toLatin1().constData()));
    prepareModal(dialog);
    // Only hidden, so the progress goes on: the next value from 0 to 99 shows the dialog again.
    if (mProgressDialog && mProgressDialog->isVisible())
        mProgressDialog->hide();
    // Becomes null when the dialog is deleted during the loop. Testing mMessageDialog would not
    // do, as it may point to the newer box by then.
    QPointer<VXMessageDialog> mine = dialog;
    dialog->exec();
    // The yes/no box logs its closing before the displacement test, so a displaced one is logged
    // too; the other types are logged only when they send a reply.
    if (box == MessageDefine::BOX_CONFIRM_YES_NO)
        userOperate(QStringLiteral("Close Message") + record.number);
    if (!mine) {
        // Displaced by a box of a higher class: the message is shown again later.
        LOG_EVENT(LOG_INFO, "MainWindow", 200, "[MainWindow][showMessage] message %d displaced, no reply",
                  static_cast<int>(id));
        return;
    }
    const QString reply = getMsgCloseTypeWithDefault(tr(look.fallback));
    if (box != MessageDefine::BOX_CONFIRM_YES_NO)
        userOperate(QStringLiteral("Close Message") + record.number);
    // The number is looked up again to find the ID; the saved ID serves when the number is empty
    // or not in the table.
    MessageDef::Message_ID found = getMessageID(record);
    sentCloseMessageData(reply, found != MessageDef::MSG_NONE ? found : id);
}

// An information box with a check box and an OK button. What goes back is the state of the check
// box and not the button: ticked is sent as "Yes" (2), unticked as "No" (4).
void MainWindow::showMessageCanCheck(_tagMessage& record) {
    const MessageDef::Message_ID id = mShowing;
    record.title = tr("Information");
    record.design = VXMessageDialog::DESIGN_LARGE;
    record.extra = tr("Do not display this message again.");
    VXMessageDialog* dialog = newMessageDialog(
        record, false, QStringLiteral("QWidget{ border-image : url(:/ErrorMsgType/Msg_info)}"));
    auto* box = new VXCheckbox(dialog);
    auto* label = new QLabel(record.extra, dialog);
    label->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    dialog->setCheckBox(box, label, tr("OK"));
    prepareModal(dialog);
    if (mProgressDialog && mProgressDialog->isVisible())
        mProgressDialog->hide();
    QPointer<VXMessageDialog> mine = dialog;
    dialog->exec();
    if (!mine) {
        LOG_EVENT(LOG_INFO, "MainWindow", 200, "[MainWindow][showMessage] message %d displaced, no reply",
                  static_cast<int>(id));
        return;
    }
    // Read before the delete below, as the check box is a child of the dialog and goes with it.
    const QString reply = dialog->isCheckedCheckBox() ? tr("Yes") : tr("No");
    delete dialog;
    userOperate(QStringLiteral("Close Message") + record.number);
    MessageDef::Message_ID found = getMessageID(record);
    sentCloseMessageData(reply, found != MessageDef::MSG_NONE ? found : id);
}

// Called once per progress report: the first call builds the dialog, later ones move the bar, and
// 100 or more removes it and replies. It does not wait, so the reply ID is kept in mProgressId for
// later calls and for the Cancel button.
void MainWindow::showMessageProgressBar(_tagMessage record, int value, bool withCancel) {
    static const char* const kWaiting[] = {"ID_0035_MessageID", "ID_0032_MessageID", "ID_0037_MessageID",
                                           "ID_0038_MessageID", "ID_0039_MessageID", "ID_0040_MessageID",
                                           "ID_0041_MessageID", "ID_0044_MessageID"};
    // These messages show a waiting box instead of a bar. Their numbers come from the translation,
    // so the keys match only while tr() resolves them to the same numbers the message table holds.
    for (const char* key : kWaiting) {
        if (record.number == tr(key)) {
            showMessageInfoNoButton(record, value);
            return;
        }
    }
    MessageDef::Message_ID found = getMessageID(record);
    mProgressId = found != MessageDef::MSG_NONE ? found : mShowing;
    mProgressValue = value;
    // Built once and then reused: text, title and the presence of a Cancel button are those of the
    // first call, and later calls change only the value and the button's state.
    if (!mProgressDialog) {
        record.title = tr("Information");
        record.design = VXMessageDialog::DESIGN_LARGE_PROGRESS;
        auto* dialog = new VXMessageDialog(record, this, true);
        mProgressDialog = dialog;
        dialog->setFont(&mFont);
        prepareModal(dialog);
        if (withCancel) {
            auto* cancel = new VXPushbutton(QString::fromLatin1(kCancelSkin), dialog);
            QFont f = mFont;
            f.setPixelSize(24);
            cancel->setFont(f);
            cancel->setText(tr("Cancel"));
            dialog->setCancelButton(cancel);
            mCancelButton = cancel;
            connect(cancel, SIGNAL(signalReleased(bool)), this, SLOT(slotExportCancelRelease(bool)));
        }
        dialog->show();
    }
    // A run that started with Cancel can go on as plain BOX_PROGRESS. The button then stays in
    // place but is greyed out and can no longer be pressed.
    if (!withCancel && mCancelButton && mCancelButton->isVisible()) {
        mCancelButton->setEnabled(false);
        mCancelButton->changeButtonState(BUTTON_STATE_DISABLED);
        mCancelButton->setStyleSheet(QStringLiteral("QWidget{color:rgb(40,40,40)}"));
    }
    // A negative value leaves the bar alone. A dialog built just now is already on screen, but one
    // hidden by another box stays hidden.
    if (value < 0)
        return;
    // 99 still updates the bar, 100 falls through to the closing part. The show() brings back a
    // dialog that a message box has hidden.
    if (value < 100) {
        mProgressDialog->setValue(value);
        mProgressDialog->show();
        return;
    }
    if (mCancelButton) {
        // Cut before the dialog is taken down, so the button can no longer send a Cancel reply for
        // a run that is finished.
        disconnect(mCancelButton, nullptr, this, nullptr);
        delete mCancelButton.data();
    }
    delete mProgressDialog.data();
    userOperate(QStringLiteral("pbClose Message") + record.number);
    // The empty text matches no label, so the controller gets CLOSE_NO_BUTTON.
    sentCloseMessageData(QString(), static_cast<MessageDef::Message_ID>(mProgressId));
}

// A waiting box without buttons, driven by two calls. A non-zero value opens it and stays in
// exec(); a call with 0, made from inside that loop, deletes the dialog and sends the reply. The
// first call then resumes, logs and returns without a reply of its own.
void MainWindow::showMessageInfoNoButton(_tagMessage record, int value) {
    const MessageDef::Message_ID id = mShowing;
    if (value != 0) {
        record.title = tr("Information");
        record.design = VXMessageDialog::DESIGN_LARGE;
        deleteCurrentDialog();
        VXMessageDialog* dialog = newMessageDialog(
            record, true, QStringLiteral("QWidget{ border-image : url(:/ErrorMsgType/Msg_info)}"));
        prepareModal(dialog);
        if (mProgressDialog && mProgressDialog->isVisible())
            mProgressDialog->hide();
        // The dialog may have been deleted when this returns, so nothing after it uses the
        // pointer. The record is this call's own copy and remains valid.
        dialog->exec();
        userOperate(QStringLiteral("Close Message") + record.number);
        return;
    }
    deleteCurrentDialog();
    userOperate(QStringLiteral("Close Message") + record.number);
    MessageDef::Message_ID found = getMessageID(record);
    sentCloseMessageData(QString(), found != MessageDef::MSG_NONE ? found : id);
}

// Searches the table by number and returns the first match in iteration order, or MSG_NONE. An
// empty number never matches, so incomplete records do not pick up an arbitrary ID.
MessageDef::Message_ID MainWindow::getMessageID(const _tagMessage& record) const {
    for (auto it = mMessageText.constBegin(); it != mMessageText.constEnd(); ++it)
        if (!it.value().isEmpty() && !record.number.isEmpty() && it.value().first() == record.number)
            return static_cast<MessageDef::Message_ID>(it.key());
    return MessageDef::MSG_NONE;
}

QString MainWindow::getMsgCloseTypeWithDefault(const QString& fallback) const {
    if (!mMessageDialog)
        return fallback;
    return mMessageDialog->getButtonInfo();
}

// Compares the whole label with each translated one, so "All Skip" cannot be taken for "Skip" and
// the order of the table does not matter. Text that matches nothing is sent as CLOSE_NO_BUTTON;
// without a controller the reply is dropped.
void MainWindow::sentCloseMessageData(const QString& text, MessageDef::Message_ID id) {
    static const struct {
        const char* label;
        int type;
    } kTypes[] = {{"Retry", 6},   {"All Yes", 3}, {"All Skip", 8}, {"Skip", 7}, {"Shutdown", 9},
                  {"Cancel", 10}, {"OK", 1},      {"No", 4},       {"Yes", 2}};
    int type = MessageDefine::CLOSE_NO_BUTTON;
    for (const auto& t : kTypes) {
        if (text == tr(t.label)) {
            type = t.type;
            break;
        }
    }
    if (IMainMessageController* c = IMainMessageController::getInstance())
        c->closeMessage(type, id);
}

// Replies with Cancel for the message in mProgressId. The dialog is only hidden here;
// showMessageProgressBar() deletes it when a value of 100 or more arrives.
void MainWindow::slotExportCancelRelease(bool outside) {
    if (outside || !mProgressDialog)
        return;
    if (mProgressDialog->isVisible()) {
        mProgressDialog->hide();
        unlockEventFilter();
    }
    sentCloseMessageData(tr("Cancel"), static_cast<MessageDef::Message_ID>(mProgressId));
}

// Connected by slotWillPowerOff() and slotRebootDialogShow(). The signal can bring replies to
// unrelated messages, so the ID is tested first and the connection stays until an awaited reply
// comes. It is then cut whichever button was pressed, and the next request connects again.
void MainWindow::slotCloseMessage(MessageDefine::tagCloseParam param) {
    IMainMessageController* c = IMainMessageController::getInstance();
    if (param.messageID == MessageDef::ID_1014) {
        if (c)
            disconnect(c, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)), this,
                       SLOT(slotCloseMessage(MessageDefine::tagCloseParam)));
        // Confirmed: the views stop taking frames and the power service is asked to power off.
        if (param.closeType == MessageDefine::CLOSE_YES) {
            LOG_EVENT(LOG_INFO, "MainWindow", 200, "[MainWindow][slotCloseMessage] power-off confirmed");
            if (mVideoViewManager)
                disconnect(mVideoViewManager, SIGNAL(signalVideoViewGPURenderDone()), mVideoViewManager,
                           SLOT(slotVideoViewOnGPURenderDone()));
            if (mMainController)
                mMainController->WillPowerOff();
        }
    }
    Close1008Message(param);
}

void MainWindow::Close1008Message(MessageDefine::_tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1008)
        return;
    IMainMessageController* c = IMainMessageController::getInstance();
    if (c)
        disconnect(c, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)), this,
                   SLOT(slotCloseMessage(MessageDefine::tagCloseParam)));
    // Shutdown asks for the reboot and Cancel posts a follow-up message; any other close type only
    // ends the connection.
    if (param.closeType == MessageDefine::CLOSE_SHUTDOWN) {
        // The sub panel's date/time page set the clock and waits for this to restart the box.
        LOG_EVENT(LOG_INFO, "MainWindow", 200, "[MainWindow][Close1008Message] reboot confirmed");
        if (mMainController)
            mMainController->SetTimeBeforeReboot();
    } else if (param.closeType == MessageDefine::CLOSE_CANCEL && c)
        c->postMessage(MessageDef::ID_0019);
}

void MainWindow::slotShowBar(bool show) {
    mBarShown = show;
}

void MainWindow::slotShowDialog(bool show) {
    updateMessageWidgetState(show);
}

// In a widget mask color1 is the covered part and color0 a hole. The bitmap is created on the heap
// and belongs to the caller, who deletes it after setMask() has taken its content.
QBitmap* MainWindow::maskBitmap() {
    // Everything but the GL views (which dim themselves) is covered: each shown view is cut out with
    // its top edge kept below the header, PGM and NEXT whole.
    auto* bitmap = new QBitmap(size());
    bitmap->fill(Qt::color1);
    QPainter p(bitmap);
    if (mVideoViewManager)
        for (GLVideoView* v : mVideoViewManager->getShowVideoViews()) {
            if (!v || !v->isVisible())
                continue;
            QRect r = viewRectInWindow(v);
            // setTop() moves the top edge and leaves the bottom: a view from 40 to 139 becomes 66
            // to 139, 74 high. One that ends at 50 gets a height of -15 and is skipped by the test
            // below.
            if (r.top() < 66)
                r.setTop(66);
            if (r.height() > 0)
                p.fillRect(r, Qt::color0);
        }
    for (GLVideoView* v : {static_cast<GLVideoView*>(mPgmView), static_cast<GLVideoView*>(mNextView)})
        p.fillRect(viewRectInWindow(v), Qt::color0);
    return bitmap;
}

// Shows or hides the dark layer and puts the views and panes into the matching state. Repeating
// the same request changes nothing in this window, as each branch first tests whether the mask is
// visible; the main controller is told each time.
void MainWindow::updateMessageWidgetState(bool show) {
    // The titler and the sub panel mask themselves too, in both directions.
    if (mMainController)
        mMainController->showMessageDialog(show);
    if (!mMessageMask) {
        mMessageMask = new QWidget(this);
        mMessageMask->resize(size());
        QPalette p = mMessageMask->palette();
        // Black at 166 of 255, about 65 percent. All three groups are set so the shade does not
        // change when the window loses focus or is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setBrush(group, QPalette::Window, QColor(0, 0, 0, 166));
        mMessageMask->setPalette(p);
        mMessageMask->setFocusPolicy(Qt::NoFocus);
        mMessageMask->setAutoFillBackground(true);
        mMessageMask->hide();
        mMessageMask->raise();
    }
    // Holds back painting until the end so the changes appear together. No path may return before
    // updates are turned on again, or the window stays frozen.
    setUpdatesEnabled(false);
    VXDialog* current = nullptr;
    VXDialog::getCurrentDialog(&current);
    const std::set<GLVideoView*> shownViews =
        mVideoViewManager ? mVideoViewManager->getShowVideoViews() : std::set<GLVideoView*>();
    const GLVideoView* monitors[] = {mPgmView, mNextView};
    if (show && !mMessageMask->isVisible()) {
        mMessageMask->resize(size());
        QBitmap* bitmap = maskBitmap();
        mMessageMask->setMask(*bitmap);
        delete bitmap;
        for (GLVideoView* v : shownViews)
            if (v && v->isVisible()) {
                v->setPaintOpacity(true);
                // The mask has holes over the views, so mouse clicks still reach them; disabling
                // is what stops those.
                v->setEnabled(false);
            }
        for (const GLVideoView* c : monitors) {
            auto* v = const_cast<GLVideoView*>(c);
            v->setEnabled(false);
            v->setPaintOpacity(true);
        }
        disablePaneOperation(true);
        unlockEventFilter();
        if (current)
            current->ShowORHideMask(true);
        // Key_unknown is none of the keys that keyReleaseEvent() passes on, so no pane acts on it.
        // sendEvent() delivers before it returns, which is why the event can live on the stack.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
        mMessageMask->raise();
        mMessageMask->show();
        mMessageMaskShown = true;
    } else if (!show && mMessageMask->isVisible()) {
        // While the dialog mask is still up, views and panes stay dimmed and disabled, and only
        // the message mask goes away.
        if (!isDialogMaskShown()) {
            const bool takeMask = mTakeMask && mTakeMask->isVisible();
            for (GLVideoView* v : shownViews) {
                // Unlike on showing, hidden views are handled as well, so one that was dimmed and
                // then hidden does not come back dim.
                if (!v)
                    continue;
                v->setPaintOpacity(false);
                // The dimming ends in any case, but with the take mask still visible the views and
                // panes remain disabled.
                if (!takeMask)
                    v->setEnabled(true);
            }
            for (const GLVideoView* c : monitors) {
                auto* v = const_cast<GLVideoView*>(c);
                v->setPaintOpacity(false);
                if (!takeMask)
                    v->setEnabled(true);
            }
            if (!takeMask)
                disablePaneOperation(false);
        }
        if (current)
            current->ShowORHideMask(false);
        mMessageMask->hide();
        mMessageMaskShown = false;
    }
    setUpdatesEnabled(true);
}

// Cuts the holes anew for the present position of the views. It does nothing before the mask has
// first been created.
void MainWindow::updateMessageWidgetMask() {
    if (!mMessageMask)
        return;
    QBitmap* bitmap = maskBitmap();
    mMessageMask->setMask(*bitmap);
    delete bitmap;
}
