/*
 * Talks to the message center for the titler: it posts and closes messages, sets the top window
 * and turns close notifications into signals. Two notified values are kept between calls, whether
 * the titler is the top window and the id of the last message posted while it was; closeMessage
 * uses that id. The mask signals are emitted only while the main window counts as shown.
 * MessageBoxController's instance lookup also lives here and lets a test put its own object in
 * place of the singleton.
 */
#include <titler/MessageBoxController.h>

#include <titler/TitlerToolFactory.h>

#include "ptc_catalogue.h"

#include <QDebug>
#include <QWidget>

TITLER_SINGLETON(ShowMessageController)

namespace {
// Not owned: nothing here deletes it, so the test must keep the object alive until it sets another
// one or null.
MessageBoxController* g_testInstance = nullptr;
}

MessageBoxController* MessageBoxController::getInstance() {
    if (g_testInstance)
        return g_testInstance;
    return ShowMessageController::getInstance();
}
void MessageBoxController::setInstanceForTest(MessageBoxController* controller) {
    g_testInstance = controller;
}
// Clears the singleton only; a test object stays in force until setInstanceForTest(nullptr).
void MessageBoxController::clearInstance() {
    ShowMessageController::clearInstance();
}

ShowMessageController::ShowMessageController() {
    qRegisterMetaType<MessageDefine::tagCloseParam>("MessageDefine::tagCloseParam");
    qRegisterMetaType<MessageDefine::tagMessageParam>("MessageDefine::tagMessageParam");
}

// The service is told to drop its registrations of this object before the stub that carries those
// calls is deleted.
ShowMessageController::~ShowMessageController() {
    if (mProxy) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotify(mClientID);
        delete mProxy;
    }
}

// Must run before setClientID, which sets mRegistered and so makes this return early.
void ShowMessageController::setFactory(TitlerToolFactory* factory) {
    if (!factory || mRegistered || mProxy)
        return;
    mProxy = factory->createStub<IMessageCenter>(PtcCatalogue::IMessageCenter_ID);
    if (!mProxy)
        return;
    mProxy->registerCallBack(this);
    qDebug() << "ShowMessageController::setFactory";
}

void ShowMessageController::setClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagMessageCenterNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
    mRegistered = true;
}

void ShowMessageController::postMessage(MessageDef::Message_ID id) {
    postMessage(id, -1, QString());
}

void ShowMessageController::postMessage(MessageDef::Message_ID id, QString text) {
    postMessage(id, -1, text);
}

// The shorter overloads end here with -1 as box type. The top window sent is the main panel,
// whatever mTitlerIsTop says.
void ShowMessageController::postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box,
                                        QString text) {
    if (!mProxy)
        return;
    MessageDefine::_tagMessageParam p;
    p.clientID = mClientID;
    p.topWindow = MessageDefine::TOP_WINDOW_MAIN_PANEL;
    p.boxType = box;
    p.text = text.toStdWString();
    p.messageID = id;
    mProxy->postMessage(p);
}

void ShowMessageController::changeTopWindow(MessageDefine::_emTopWindow window) {
    if (!mProxy)
        return;
    MessageDefine::_tagTopWindowParam p;
    p.clientID = mClientID;
    p.topWindow = window;
    mProxy->setTopWindow(p);
}

// Closes the message remembered by postMessageNotify, so the caller can't choose another one.
void ShowMessageController::closeMessage(MessageDefine::_emCloseType type) {
    if (!mProxy)
        return;
    MessageDefine::_tagCloseParam p;
    p.clientID = mClientID;
    p.closeType = type;
    p.messageID = mCurrentMessage;
    mProxy->closeMessage(p);
}

// Null is ignored, so the window set earlier stays in use.
void ShowMessageController::setMessageMainWindow(QWidget* window) {
    if (window)
        mMainWindow = window;
}

// Depends on getTopWindowNotify having come first: messages posted while another window is on top
// leave the remembered id unchanged.
void ShowMessageController::postMessageNotify(MessageDefine::_tagMessageParam param) {
    if (mTitlerIsTop)
        mCurrentMessage = param.messageID;
}

void ShowMessageController::closeMessageNotify(MessageDefine::_tagCloseParam param) {
    emit signalCloseMessage(param);
}

void ShowMessageController::getTopWindowNotify(MessageDefine::_emTopWindow window) {
    mTitlerIsTop = window == MessageDefine::TOP_WINDOW_TITLER;
}

// isHidden() is about the window's own state, so a minimized or covered window still counts as
// shown.
bool ShowMessageController::windowShown() const {
    return mMainWindow && !mMainWindow->isHidden();
}

void ShowMessageController::showMessageOpacityWidget() {
    if (windowShown())
        emit signalsShowMessageMaskWidget(true);
}

void ShowMessageController::hideMessageOpacityWidget() {
    if (windowShown())
        emit signalsShowMessageMaskWidget(false);
}

void ShowMessageController::showDialogOpacityWidget() {
    if (windowShown())
        emit signalsShowDialogMaskWidget(true);
}

void ShowMessageController::hideDialogOpacityWidget() {
    if (windowShown())
        emit signalsShowDialogMaskWidget(false);
}
