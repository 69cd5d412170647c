#include <mainpanelcontrollers/MainSourceManagerCallBack.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainSourceManagerCallBack> gInstance;
constexpr long kServiceId = 97;
} // namespace

IMainSourceManagerCallBack* IMainSourceManagerCallBack::getInstance() {
    return MainSourceManagerCallBack::getInstance();
}

void IMainSourceManagerCallBack::clearInstance() {
    MainSourceManagerCallBack::clearInstance();
}

MainSourceManagerCallBack* MainSourceManagerCallBack::getInstance() {
    return gInstance.get([] { return new MainSourceManagerCallBack(); });
}

void MainSourceManagerCallBack::clearInstance() {
    gInstance.reset();
}

MainSourceManagerCallBack::~MainSourceManagerCallBack() {
    if (mClientID != -1 && mService)
        mService->unregisterCallBack(mClientID);
    delete mService;
    mService = nullptr;
    mSubPanel = nullptr;
}

bool MainSourceManagerCallBack::initialize(MainPanelFactory* factory) {
    if (!mFirstInitialize || !factory)
        return true;
    mFirstInitialize = false;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return true;
    mService = static_cast<ISourceManager*>(proxy);
    mService->registerCallBack(static_cast<ISourceManagerCallBack*>(this));
    return true;
}

void MainSourceManagerCallBack::getSourceList() {
    if (ready())
        mService->getSourceList(mClientID);
}

void MainSourceManagerCallBack::getSourceListCallBack(AddSourceDef::_tagSourceParam list) {
    // The adapter has read each block up to what it holds and set the counts and sizes to that.
    auto kept = std::make_unique<AddSourceDef::_tagSourceParam>(std::move(list));
    kept->videoInputCount = static_cast<int>(kept->videoInputs.size());
    kept->internalSourceCount = static_cast<int>(kept->internalSources.size());
    mSource = std::move(kept);
    emit signalsGetResourceDataOK();
}

void MainSourceManagerCallBack::addInputs(AddSourceDef::_tagAddSourceSelectedParam& param) {
    if (ready())
        mService->addInputs(param);
}

void MainSourceManagerCallBack::addTitles1(AddSourceDef::_tagAddSourceSelectedParam& param) {
    if (ready())
        mService->addTitle1(param);
}

void MainSourceManagerCallBack::addTitles2(AddSourceDef::_tagAddSourceSelectedParam& param) {
    if (ready())
        mService->addTitle2(param);
}

void MainSourceManagerCallBack::addAUXs(AddSourceDef::_tagAddSourceSelectedParam& param) {
    if (ready())
        mService->addAUXs(param);
}

void MainSourceManagerCallBack::addMediaPlayerToInput(int clientId, int player) {
    if (!ready())
        return;
    AddSourceDef::_tagAddMediaPlayerSelectedParam p;
    p.clientID = clientId;
    p.afterID = player;
    p.target = 0;
    mService->addMediaPlayer(p);
}

void MainSourceManagerCallBack::addMediaPlayerToAux(int clientId, int player) {
    if (!ready())
        return;
    AddSourceDef::_tagAddMediaPlayerSelectedParam p;
    p.clientID = clientId;
    p.afterID = player;
    p.target = 1;
    mService->addMediaPlayer(p);
}

void MainSourceManagerCallBack::addSourceStart() {
    if (mSubPanel)
        mSubPanel->addSourceStart();
}

void MainSourceManagerCallBack::addSourceFinished() {
    if (mSubPanel)
        mSubPanel->addSourceFinished();
}
