/*
 * Keeps the system's languages, video format and video inputs up to date in the sub panel. The
 * setup receiver registers with the system setup manager, asks for the current values once its
 * client id arrives, and stores replies and later changes in the language and video singletons
 * before it signals them. The controller relays those signals and also starts the project data
 * receivers: the callback first, then the notify receiver when the callback's id comes.
 */
#include <subpanelshell/SubSysSetupManagerController.h>

#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubProjectDataManager.h>

#include <cmnfw/Singleton.h>

#include <algorithm>

namespace {
LazySingleton<ISysSetupManagerController> gInstance;
LazySingleton<ISysLanguageController> gLanguage;
LazySingleton<ISysVideoController> gVideo;
} // namespace

ISysLanguageController* ISysLanguageController::getInstance() {
    return gLanguage.get([] { return new ISysLanguageController(); });
}

void ISysLanguageController::clearInstance() {
    gLanguage.reset();
}

ISysVideoController* ISysVideoController::getInstance() {
    return gVideo.get([] { return new ISysVideoController(); });
}

void ISysVideoController::clearInstance() {
    gVideo.reset();
}

void ISysVideoController::setVideoInputSettings(const SystemSetupDef::tagSystemInputSettingList& list) {
    // The new list replaces the old one completely, so a port that is absent from it disappears.
    mInputs.clear();
    // The count comes with the data and may not match it: a negative one reads nothing, and 5 with
    // two records reads two. If a port occurs twice, its last record stays.
    size_t count =
        std::min<size_t>(list.iCount < 0 ? 0 : static_cast<size_t>(list.iCount), list.items.size());
    for (size_t i = 0; i < count; ++i)
        mInputs[list.items[i].iPortNumber] = list.items[i];
}

void ISysVideoController::setVideoInputName(int32_t port, const std::wstring& name) {
    // The lookup uses find because the index operator would create an input for an unknown port.
    auto it = mInputs.find(port);
    if (it != mInputs.end())
        it->second.wstrName = name;
}

ISysSetupManagerController* ISysSetupManagerController::getInstance() {
    return gInstance.get([] { return new SubSysSetupManagerController(); });
}

void ISysSetupManagerController::clearInstance() {
    gInstance.reset();
}

SubSystemSetupManagerCallBack::~SubSystemSetupManagerCallBack() {
    // The callback and the notify registration share one id, and both are withdrawn while the stub
    // still exists.
    if (mClientID != -1 && mSetup) {
        mSetup->unregisterCallBack(mClientID);
        mSetup->unregisterNotifyCallBack(mClientID);
    }
    delete mSetup;
}

void SubSystemSetupManagerCallBack::initialize(SubPanelFactory* factory) {
    // An existing stub means the registration was already made, so a repeated call does nothing; a
    // call that got no stub can be repeated.
    if (!factory || mSetup)
        return;
    mSetup = factory->createStub<ISystemSetupManager>(114);
    if (mSetup)
        mSetup->registerCallBack(this);
}

void SubSystemSetupManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    if (mSetup) {
        // The notify registration is sent before the three queries, so changes are already
        // subscribed to when the current values are asked for.
        mSetup->registerNotifyCallBack(_tagSystemSetupManagerNotify{this, clientID});
        mSetup->getLanguageInfo(clientID);
        mSetup->getVideoSetupSystemFormat(clientID);
        mSetup->getVideoSetupInput(clientID);
    }
    emit signalsClientIDCallBack(clientID);
}

void SubSystemSetupManagerCallBack::getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) {
    // Both languages are stored before the signal, so a slot that reads the controller sees the
    // new pair.
    ISysLanguageController::getInstance()->setSystemLanguage(param.emSystemLanguage);
    ISysLanguageController::getInstance()->setInputLanguage(param.emInputLanguage);
    emit signalsLanguageCallBack();
}

void SubSystemSetupManagerCallBack::getVideoSetupInputCallBack(
    SystemSetupDef::tagSystemInputSettingList param) {
    ISysVideoController::getInstance()->setVideoInputSettings(param);
    emit signalsVideoInputCallBack();
}

void SubSystemSetupManagerCallBack::getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) {
    ISysVideoController::getInstance()->setVideoSysFormatData(param);
    emit signalsVideoFormatCallBack();
}

void SubSystemSetupManagerCallBack::setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) {
    ISysLanguageController::getInstance()->setSystemLanguage(language);
    // Unlike the reply to the query, a change notification carries the new language in its signal.
    emit signalsChangeSystemLanguage(language);
}

void SubSystemSetupManagerCallBack::setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) {
    ISysLanguageController::getInstance()->setInputLanguage(language);
    emit signalsChangeInputLanguage(language);
}

void SubSystemSetupManagerCallBack::setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName param) {
    // Only the name of a known input changes, yet the signal is the one used for a whole new list,
    // so its listeners must read the inputs again.
    ISysVideoController::getInstance()->setVideoInputName(param.iPortNumber, param.wstrName);
    emit signalsVideoInputCallBack();
}

SubSysSetupManagerController::SubSysSetupManagerController() {
    // These links run from signal to signal. They are made in the constructor, before initialize
    // can register anything, so an early reply is relayed too.
    connect(&mSystemSetup, &SubSystemSetupManagerCallBack::signalsLanguageCallBack, this,
            &ISysSetupManagerController::signalsLanguageCallBack);
    connect(&mSystemSetup, &SubSystemSetupManagerCallBack::signalsVideoInputCallBack, this,
            &ISysSetupManagerController::signalsVideoInputCallBack);
    connect(&mSystemSetup, &SubSystemSetupManagerCallBack::signalsVideoFormatCallBack, this,
            &ISysSetupManagerController::signalsVideoFormatCallBack);
    connect(&mSystemSetup, &SubSystemSetupManagerCallBack::signalsChangeSystemLanguage, this,
            &ISysSetupManagerController::signalsChangeSystemLanguage);
    connect(&mSystemSetup, &SubSystemSetupManagerCallBack::signalsChangeInputLanguage, this,
            &ISysSetupManagerController::signalsChangeInputLanguage);
    // Taking the instance here creates the callback receiver. The link has to exist before that
    // receiver registers, because the arriving id is what starts the notify receiver.
    connect(SubProjectDataManagerCallBack::getInstance(),
            &SubProjectDataManagerCallBack::signalsClientIDCallBack, this,
            &SubSysSetupManagerController::slotsProjectDataClientIDCallBack);
}

// The setup's release also releases the project data receivers it took.
SubSysSetupManagerController::~SubSysSetupManagerController() {
    SubProjectDataManagerNotify::clearInstance();
    SubProjectDataManagerCallBack::clearInstance();
    ISysLanguageController::clearInstance();
    ISysVideoController::clearInstance();
}

void SubSysSetupManagerController::initialize(SubPanelFactory* factory) {
    // The factory is kept because the slot below needs it later, when the project data id arrives.
    mFactory = factory;
    mSystemSetup.initialize(factory);
    SubProjectDataManagerCallBack::getInstance()->initialize(factory);
}

void SubSysSetupManagerController::slotsProjectDataClientIDCallBack(int32_t clientID) {
    mProjectClientID = clientID;
    // Once the notify receiver is registered, a further id leaves its registration as it was, but
    // the signal below is still emitted again.
    SubProjectDataManagerNotify::getInstance()->initialize(mFactory, clientID);
    emit signalSetSysProjectController();
}
