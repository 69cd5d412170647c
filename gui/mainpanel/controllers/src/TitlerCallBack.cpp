/*
 * Stands between the panel and the titler service: requests to show the titler go out, and a
 * finished title comes back through a callback that picks one of four signals by its target.
 * initialize() must have succeeded first; until then the show calls do nothing and report nothing.
 */
#include <mainpanelcontrollers/TitlerCallBack.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<TitlerCallBack> gInstance;
constexpr long kTitlerServiceId = 117;
} // namespace

TitlerCallBack* TitlerCallBack::getInstance() {
    return gInstance.get([] { return new TitlerCallBack(); });
}

void TitlerCallBack::clearInstance() {
    gInstance.reset();
}

TitlerCallBack::~TitlerCallBack() {
    // The titler proxy is owned here. It is still null if initialize() never succeeded, and
    // deleting null has no effect.
    delete mTitler;
}

// The flag is cleared only after the callback is registered, so a failed attempt can be repeated
// while a call after a success does nothing.
void TitlerCallBack::initialize(MainPanelFactory* factory) {
    if (!mFirstInitialize || !factory)
        return;
    void* proxy = nullptr;
    // The connection is made in the background: nothing here waits for the titler to listen.
    factory->createInstance(kTitlerServiceId, &proxy);
    if (!proxy)
        return;
    mTitler = static_cast<ITitler*>(proxy);
    mTitler->registerCallBack(static_cast<ITitlerCallBack*>(this));
    mFirstInitialize = false;
}

// Packs the loose arguments into one record and leaves the routing to the other overload. The
// folder and paths are this function's own copies, so they can be moved.
void TitlerCallBack::finishTitlerCreateCallback(int target, std::wstring folderPath,
                                                std::vector<AddSourceDef::_tagName> paths, int length,
                                                int count) {
    _CALLBACK_TITLER_PARAMTER p;
    p.target = target;
    p.folderPath = std::move(folderPath);
    p.pathList.paths = std::move(paths);
    p.pathList.length = length;
    p.pathList.count = count;
    finishTitlerCreateCallback(p);
}

// A target outside the four cases is dropped without a signal.
void TitlerCallBack::finishTitlerCreateCallback(const _CALLBACK_TITLER_PARAMTER& p) {
    switch (p.target) {
    case CALL_TITLER_TITLE1:
        emit signalTitle1CreateNewCallBack(p.folderPath, p.pathList);
        break;
    case CALL_TITLER_TITLE2:
        emit signalTitle2CreateNewCallBack(p.folderPath, p.pathList);
        break;
    case CALL_TITLER_AUX:
        emit signalAuxCreateNewCallBack(p.folderPath, p.pathList);
        break;
    case CALL_TITLER_INPUT:
        emit signalInputCreateNewCallBack(p.folderPath, p.pathList);
        break;
    default:
        break;
    }
}

void TitlerCallBack::showTitlerCreate(_CALL_TITLER_TYPE target) {
    if (mTitler)
        mTitler->showTitlerCreate(target);
}

void TitlerCallBack::showTitlerEdit(const _SHOW_TITLER_PARAMTER& p) {
    // The titler takes plain arguments, so only the layer and the XML path of the record are
    // passed on.
    if (mTitler)
        mTitler->showTitlerEdit(p.layer, p.xmlPath);
}

void TitlerCallBack::showDialogMaskWidget(bool show) {
    if (mTitler)
        mTitler->showDialogMaskWidget(show);
}

void TitlerCallBack::showMessageMaskWidget(bool show) {
    if (mTitler)
        mTitler->showMessageMaskWidget(show);
}
