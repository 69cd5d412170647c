#include <subpanelshell/SubAPPEventFilterController.h>

#include <subpanelshell/SubPanelFactory.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <cmnfw/Singleton.h>

#include <QMetaType>

namespace {
LazySingleton<SubAPPEventFilterController> gInstance;
constexpr APPEventDefine::EventRevicer kOwnPanel = APPEventDefine::REVICER_SUB_PANEL;
} // namespace

ISubAPPEventFilterController* ISubAPPEventFilterController::getInstance() {
    return SubAPPEventFilterController::getInstance();
}
void ISubAPPEventFilterController::clearInstance() {
    gInstance.reset();
}

SubAPPEventFilterController* SubAPPEventFilterController::getInstance() {
    return gInstance.get([] {
        qRegisterMetaType<APPEventDefine::_tagAPPEvent>("APPEventDefine::_tagAPPEvent");
        qRegisterMetaType<APPEventDefine::_tagAPPEvent>("tagAPPEvent");
        return new SubAPPEventFilterController();
    });
}

SubAPPEventFilterController::~SubAPPEventFilterController() {
    if (mClientID != -1 && mRelay) {
        mRelay->unregisterCallBack(mClientID);
        mRelay->unregisterNotify(mClientID);
    }
    delete mRelay;
    mRelay = nullptr;
    mKeyboard = nullptr;
}

void SubAPPEventFilterController::initialize(SubPanelFactory* factory) {
    if (!factory || mRelay)
        return;
    mRelay = factory->createStub<IAPPEventFilter>(1);
    if (mRelay)
        mRelay->registerCallBack(this);
}

void SubAPPEventFilterController::setClientID(int clientID) {
    mClientID = clientID;
    if (mRelay)
        mRelay->registerNotify(_tagIAPPEventFilterNotifyNotify{this, clientID});
}

void SubAPPEventFilterController::sendAPPEvent(APPEventDefine::LOCKTYPE type, bool locked) {
    if (mRelay)
        mRelay->postAPPEventFilter(APPEventDefine::_tagAPPEvent{mClientID, type, locked, kOwnPanel});
}

void SubAPPEventFilterController::informRestoreOriginal(APPEventDefine::EventRevicer receiver) {
    if (mRelay)
        mRelay->postRestoreOriginal(
            APPEventDefine::_tagAPPEvent{mClientID, APPEventDefine::LOCKTYPE_NONE, false, kOwnPanel});
    if (static_cast<int>(receiver) == 4)
        emit signalRestoreOriginal();
}

void SubAPPEventFilterController::informRestoreFocus() {
    if (!mRelay || !mKeyboard)
        return;
    if (!mKeyboard->isVisible())
        mRelay->postRestoreFocus(mClientID);
}

void SubAPPEventFilterController::setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) {
    if (window)
        mKeyboard = window;
}

void SubAPPEventFilterController::postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer == kOwnPanel)
        return;
    emit signalSendAPPEvent(appEvent);
}

void SubAPPEventFilterController::postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer == kOwnPanel)
        return;
    emit signalRestoreOriginal();
}
