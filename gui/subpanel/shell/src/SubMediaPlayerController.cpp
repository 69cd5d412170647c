#include <subpanelshell/SubMediaPlayerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<ISubMediaPlayerController> gPlayer;
LazySingleton<ISubMediaPlayerDialogController> gDialog;
} // namespace

ISubMediaPlayerController* ISubMediaPlayerController::getInstance() {
    return gPlayer.get([] { return new SubMediaPlayerController(); });
}
ISubMediaPlayerController* ISubMediaPlayerController::peekInstance() {
    return gPlayer.peek();
}
void ISubMediaPlayerController::clearInstance() {
    gPlayer.reset();
}

ISubMediaPlayerDialogController* ISubMediaPlayerDialogController::getInstance() {
    return gDialog.get([] { return new SubMediaPlayerDialogController(); });
}
ISubMediaPlayerDialogController* ISubMediaPlayerDialogController::peekInstance() {
    return gDialog.peek();
}
void ISubMediaPlayerDialogController::clearInstance() {
    gDialog.reset();
}

SubMediaPlayerController::~SubMediaPlayerController() {
    delete mPlayer;
    delete mDiscoverer;
}

void SubMediaPlayerController::setSubPanelFactoryInstance(SubPanelFactory* factory) {
    mFactory = factory;
    if (!factory || mPlayer)
        return;
    mDiscoverer = factory->createStub<IMediaDiscovererService>(51);
    if (mDiscoverer)
        mDiscoverer->registerCallBack(this);
    mPlayer = factory->createStub<IMediaPlayerService>(62);
    if (mPlayer)
        mPlayer->registerCallBack(this);
}
