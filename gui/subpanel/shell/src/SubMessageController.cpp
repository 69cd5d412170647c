#include <subpanelshell/SubMessageController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/Singleton.h>

#include <QMetaType>

namespace {
LazySingleton<SubMessageController> gInstance;
// The message kind the sub panel posts with; the message centre replaces it with the top window.
constexpr int kMessageKind = 2;
} // namespace

ISubMessageController* ISubMessageController::getInstance() {
    return SubMessageController::getInstance();
}
void ISubMessageController::clearInstance() {
    gInstance.reset();
}

SubMessageController* SubMessageController::getInstance() {
    return gInstance.get([] {
        qRegisterMetaType<MessageDefine::tagCloseParam>("MessageDefine::tagCloseParam");
        return new SubMessageController();
    });
}

SubMessageController::~SubMessageController() {
    if (mClientID != -1 && mCenter) {
        mCenter->unregisterCallBack(mClientID);
        mCenter->unregisterNotify(mClientID);
    }
    delete mCenter;
}

void SubMessageController::initialize(SubPanelFactory* factory) {
    if (!factory || mCenter)
        return;
    mCenter = factory->createStub<IMessageCenter>(65);
    if (mCenter)
        mCenter->registerCallBack(this);
}

void SubMessageController::setClientID(int clientID) {
    mClientID = clientID;
    if (mCenter)
        mCenter->registerNotify(_tagMessageCenterNotify{this, clientID});
}

void SubMessageController::send(MessageDef::Message_ID id, MessageDefine::_emBoxType box,
                                const QString& first, const QString& second) {
    if (!mCenter)
        return;
    MessageDefine::_tagMessageParam param;
    param.clientID = mClientID;
    param.topWindow = static_cast<MessageDefine::_emTopWindow>(kMessageKind);
    param.boxType = box;
    param.extraText = first.toStdWString();
    param.text = second.toStdWString();
    param.messageID = id;
    mCenter->postMessage(param);
}

void SubMessageController::postMessage(MessageDef::Message_ID id) {
    send(id, -1, QString(), QString());
}

void SubMessageController::postMessage(MessageDef::Message_ID id, QString text) {
    send(id, -1, QString(), text);
}

void SubMessageController::postMessage(MessageDef::Message_ID id, QString text1, QString text2) {
    send(id, -1, text2, text1);
}

void SubMessageController::postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box,
                                       QString text) {
    send(id, box, QString(), text);
}

void SubMessageController::showBar(bool show) {
    if (mCenter)
        mCenter->showBar(MessageDefine::_tagBarParam{mClientID, show});
}
