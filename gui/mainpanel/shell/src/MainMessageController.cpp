/*
 * Sorts the message center's messages into five queues and offers them to the main window one at a
 * time through signals. Posting only sends a record to the center; a message reaches a queue when
 * postMessageNotify is called, and showMessage then picks the head of the most urgent queue that
 * isn't empty. That head stays queued until closeMessage removes it, tells the center and shows
 * the next. initialize has to come before setClientID, which needs the center to register for
 * notifications, and no message is shown until initFinish.
 */
#include <mainpanelshell/MainMessageController.h>

#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/MessageCatalogue.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

namespace {

LazySingleton<MainMessageController> gInstance;

void userOperate(const char* module, const QString& text) {
    LOG_USER_OPERATE(QString::fromLatin1(module).toStdWString(), 200, text.toStdWString());
}

} // namespace

namespace mainpanel {
void registerMessageTypes() {
    qRegisterMetaType<MessageDefine::tagMessageParam>("MessageDefine::tagMessageParam");
    qRegisterMetaType<MessageDefine::tagCloseParam>("MessageDefine::tagCloseParam");
    qRegisterMetaType<MessageDefine::emBoxType>("MessageDefine::emBoxType");
}
} // namespace mainpanel

IMainMessageController* IMainMessageController::getInstance() {
    return MainMessageController::getInstance();
}

void IMainMessageController::clearInstance() {
    MainMessageController::clearInstance();
}

MainMessageController* MainMessageController::getInstance() {
    return gInstance.get([] { return new MainMessageController(); });
}

void MainMessageController::clearInstance() {
    gInstance.reset();
}

MainMessageController::MainMessageController()
    : mBoxTypes(mainpanel::buildBoxTypeMap()), mLogTexts(mainpanel::buildLogMap()) {
    mainpanel::registerMessageTypes();
}

MainMessageController::~MainMessageController() {
    // A client number of -1 means there is nothing to withdraw. The center was given this object's
    // address, so both registrations are undone before it goes.
    if (mClientId != -1 && mCenter) {
        mCenter->unregisterCallBack(mClientId);
        mCenter->unregisterNotify(mClientId);
    }
    // The stub belongs to the factory.
    mCenter = nullptr;
}

void MainMessageController::initialize(MainPanelFactory* factory) {
    if (!factory)
        return;
    void* proxy = nullptr;
    // 65 is in MainPanelFactory's service table. If no stub can be made, proxy stays null and the
    // function returns without registering the callback.
    factory->createInstance(65, &proxy);
    if (!proxy)
        return;
    mCenter = static_cast<IMessageCenter*>(proxy);
    mCenter->registerCallBack(static_cast<IMessageCenterCallBack*>(this));
}

void MainMessageController::send(const MessageDefine::_tagMessageParam& param) {
    if (mCenter)
        mCenter->postMessage(param);
}

void MainMessageController::postMessage(MessageDef::Message_ID id) {
    postMessage(id, -1, QString());
}

void MainMessageController::postMessage(MessageDef::Message_ID id, QString text1) {
    postMessage(id, -1, text1);
}

void MainMessageController::postMessage(MessageDef::Message_ID id, QString text1, QString text2) {
    if (!mCenter)
        return;
    MessageDefine::_tagMessageParam p;
    p.clientID = mClientId;
    p.topWindow = MessageDefine::TOP_WINDOW_MAIN_PANEL;
    // -1 leaves the box type open; boxTypeOf replaces it with the identifier's default when such a
    // record arrives.
    p.boxType = -1;
    p.text = text1.toStdWString();
    p.extraText = text2.toStdWString();
    p.messageID = id;
    send(p);
}

void MainMessageController::postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box,
                                        QString text1) {
    if (!mCenter)
        return;
    MessageDefine::_tagMessageParam p;
    p.clientID = mClientId;
    p.topWindow = MessageDefine::TOP_WINDOW_MAIN_PANEL;
    p.boxType = box;
    p.text = text1.toStdWString();
    p.messageID = id;
    send(p);
}

void MainMessageController::setMessageMainWindow(QWidget* window) {
    if (window)
        mMainWindow = window;
}

void MainMessageController::setClientID(int clientID) {
    mClientId = clientID;
    if (mCenter) {
        _tagMessageCenterNotify record;
        record.notify = this;
        record.clientID = clientID;
        mCenter->registerNotify(record);
    }
}

int MainMessageController::boxTypeOf(const MessageDefine::_tagMessageParam& param) {
    if (param.boxType != -1)
        return param.boxType;
    // An identifier without entry reads as the information box (and gains an empty entry).
    return mBoxTypes[param.messageID].toInt();
}

bool MainMessageController::holds(Queue q, int id) const {
    for (const auto& p : mQueues[q])
        if (p.messageID == id)
            return true;
    return false;
}

void MainMessageController::queueMessage(const MessageDefine::_tagMessageParam& param, int box) {
    const int id = param.messageID;
    if (id == MessageDef::MSG_1014) {
        if (!holds(SHUTDOWN, id))
            mQueues[SHUTDOWN].append(param);
        return;
    }
    // A message waiting as a warning blocks a second one with its identifier even when the new box
    // type belongs to another queue.
    if (holds(WARNING, id))
        return;
    if (box >= 8 && box <= 11) {
        mQueues[WARNING].append(param);
        return;
    }
    if (box == 13) {
        // Leaving here also skips the log, so an error that is posted again while it waits is not
        // logged again.
        if (holds(ERROR, id))
            return;
        mQueues[ERROR].append(param);
        auto text = mLogTexts.constFind(id);
        if (text != mLogTexts.constEnd()) {
            QString line = *text;
            const QString arg1 = QString::fromStdWString(param.text);
            if (!arg1.isEmpty())
                line.replace(QLatin1String("%1"), arg1);
            LOG_EVENT(std::string("Message"), 300, line.toStdString(), 6);
        }
        return;
    }
    if (box == 0 || box == 1) {
        if (!holds(INFORMATION, id))
            mQueues[INFORMATION].append(param);
        return;
    }
    // Here the newest record wins: earlier ones with the identifier go and it joins the end, so
    // posting A again to [A, B] gives [B, A]. Counting down keeps the indexes still to be visited
    // valid after a removal.
    if (box == 14 || box == 15) {
        auto& q = mQueues[INFORMATION];
        for (int i = q.size() - 1; i >= 0; --i)
            if (q[i].messageID == id)
                q.removeAt(i);
        q.append(param);
        return;
    }
    // Box types outside 0 to 15 match no branch and are not queued.
    if ((box >= 2 && box <= 7) || box == 12) {
        if (!holds(CONFIRMATION, id))
            mQueues[CONFIRMATION].append(param);
    }
}

void MainMessageController::postMessageNotify(MessageDefine::_tagMessageParam param) {
    if (mClosed)
        return;
    queueMessage(param, boxTypeOf(param));
    // Until initFinish the messages only gather; the first showMessage then takes them by urgency,
    // not by arrival.
    if (mInitFinished)
        showMessage();
}

void MainMessageController::showMessage() {
    // Most urgent first. An error arriving while a confirmation is on show is signalled at once;
    // the confirmation remains in its queue and gets its turn again after the error is closed.
    static const Queue kOrder[] = {SHUTDOWN, ERROR, WARNING, CONFIRMATION, INFORMATION};
    for (Queue q : kOrder) {
        if (!mQueues[q].isEmpty()) {
            sendShowMessageSignal(mQueues[q].first());
            return;
        }
    }
    emit signalShowDialog(false);
}

void MainMessageController::sendShowMessageSignal(const MessageDefine::_tagMessageParam& param) {
    // A copy: the slots may change the queues while the signal is out.
    const MessageDefine::_tagMessageParam shown = param;
    const int box = boxTypeOf(shown);
    // showMessage runs after each post, so it often finds the same head again, which is not
    // signalled twice. Types 14 and 15 pass because a new record with the same identifier may
    // carry new content.
    if (box != 14 && box != 15 && shown.messageID == mShownId)
        return;
    // Set before the signals, so that a slot calling back into showMessage finds this message
    // marked as shown.
    mShownId = shown.messageID;
    emit signalShowDialog(true);
    emit signalShowMessage(box, shown);
}

void MainMessageController::initFinish() {
    if (mInitFinished)
        return;
    mInitFinished = true;
    showMessage();
}

void MainMessageController::removeMessage(int id) {
    static const Queue kOrder[] = {INFORMATION, CONFIRMATION, WARNING, ERROR, SHUTDOWN};
    for (Queue q : kOrder) {
        auto& list = mQueues[q];
        // Only heads are compared, since showMessage takes its message from the head of a queue.
        // The first match ends the search, so at most one queue changes.
        if (list.isEmpty() || list.first().messageID != id)
            continue;
        list.removeFirst();
        if (q == INFORMATION && mainpanel::isProgressMessage(id)) {
            for (int i = list.size() - 1; i >= 0; --i)
                if (list[i].messageID == id)
                    list.removeAt(i);
        }
        return;
    }
}

void MainMessageController::closeMessage(MessageDefine::_emCloseType type, MessageDef::Message_ID id) {
    if (mClosed)
        return;
    userOperate("MsgCtrl", QStringLiteral("cType %1 %2").arg(type).arg(static_cast<int>(id)));
    // Cleared before showMessage runs below; otherwise a waiting message with the same identifier
    // would be taken as already on show.
    mShownId = -1;
    removeMessage(id);
    userOperate("MsgCtrl", QStringLiteral("before MessageCenter closeMessage"));
    if (mCenter) {
        MessageDefine::_tagCloseParam p;
        p.clientID = mClientId;
        p.closeType = type;
        p.messageID = id;
        mCenter->closeMessage(p);
    }
    userOperate("Message",
                QStringLiteral("Tap") + mainpanel::closeTypeName(type) + QStringLiteral(" Button."));
    if ((id == MessageDef::MSG_1014 && type == MessageDefine::CLOSE_YES) ||
        (id == MessageDef::MSG_2061 && type == MessageDefine::CLOSE_OK)) {
        // These two answers end message handling: what still waits is discarded, and mClosed makes
        // postMessageNotify and closeMessage return at once from now on.
        for (auto& q : mQueues)
            q.clear();
        mClosed = true;
        emit signalShowDialog(false);
        return;
    }
    if (mInitFinished)
        showMessage();
}

void MainMessageController::closeMessageNotify(MessageDefine::_tagCloseParam param) {
    userOperate("MainMsgCtrl", QStringLiteral("closeMessageNotify %1").arg(param.messageID));
    emit signalCloseMessage(param);
}

void MainMessageController::getTopWindowNotify(MessageDefine::_emTopWindow topWindow) {
    mMainIsTop = topWindow == MessageDefine::TOP_WINDOW_MAIN_PANEL;
}

void MainMessageController::showBarNotify(MessageDefine::_tagBarParam param) {
    emit signalShowBar(param.isShow);
}
