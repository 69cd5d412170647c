#include <mainpanelcontrollers/MainFileManagerControllerNotify.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainFileManagerControllerNotify> gInstance;
constexpr long kServiceId = 36;
const std::wstring kImport = L"import";
const std::wstring kExport = L"export";
const std::wstring kDelete = L"delete";
} // namespace

IMainFileManagerControllerNotify* IMainFileManagerControllerNotify::getInstance() {
    return MainFileManagerControllerNotify::getInstance();
}

void IMainFileManagerControllerNotify::clearInstance() {
    MainFileManagerControllerNotify::clearInstance();
}

MainFileManagerControllerNotify* MainFileManagerControllerNotify::getInstance() {
    return gInstance.get([] { return new MainFileManagerControllerNotify(); });
}

void MainFileManagerControllerNotify::clearInstance() {
    gInstance.reset();
}

MainFileManagerControllerNotify::MainFileManagerControllerNotify() = default;

MainFileManagerControllerNotify::~MainFileManagerControllerNotify() {
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainFileManagerControllerNotify::initialize(MainPanelFactory* factory) {
    if (!mFirstInitialize || !factory)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<IFileManagerController*>(proxy);
    mService->registerCallBack(static_cast<IFileManagerControllerCallBack*>(this));
    mFirstInitialize = false;
}

void MainFileManagerControllerNotify::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagFileManagerNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}

void MainFileManagerControllerNotify::importNotify(FileManagerDefine::_tagImportNotify param) {
    mImportNotify = param;
    mLastOperation = kImport;
    emit signalsFileManagerimportNotify();
}

void MainFileManagerControllerNotify::exportNotify(FileManagerDefine::_tagExportNotify param) {
    mExportNotify = param;
    mLastOperation = kExport;
    emit signalsFileManagerExportNotify();
}

void MainFileManagerControllerNotify::deleteNotify(FileManagerDefine::_tagDeleteNotify param) {
    mDeleteNotify = param;
    mLastOperation = kDelete;
    emit signalsFileManagerDeleteNotify();
}

void MainFileManagerControllerNotify::doCancel() {
    if (mClientID != -1 && mService)
        mService->cancelOption(mClientID);
}

void MainFileManagerControllerNotify::doPause() {
    if (!mService)
        return;
    if (mLastOperation == kDelete)
        mService->deletePause(mClientID);
    else if (mLastOperation == kExport)
        mService->exportPause(mClientID);
    else if (mLastOperation == kImport)
        mService->importPause(mClientID);
}

void MainFileManagerControllerNotify::doResume() {
    if (!mService)
        return;
    if (mLastOperation == kDelete)
        mService->deleteResume(mClientID);
    else if (mLastOperation == kExport)
        mService->exportResume(mClientID);
    else if (mLastOperation == kImport)
        mService->importResume(mClientID);
}
