#include <subpanelcommon/FileManagerControllerNotify.h>

#include <subpanelshell/SubMediaPlayerController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <mutex>

using namespace FileManagerDefine;

namespace {
std::mutex gInstanceMutex;
std::shared_ptr<FileManagerControllerNotify> gInstance;
} // namespace

FileManagerControllerNotify* FileManagerControllerNotify::getInstance() {
    return sharedInstance().get();
}

std::shared_ptr<FileManagerControllerNotify> FileManagerControllerNotify::sharedInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance)
        gInstance = std::make_shared<FileManagerControllerNotify>();
    return gInstance;
}

void FileManagerControllerNotify::clearInstance() {
    std::shared_ptr<FileManagerControllerNotify> last;
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    last.swap(gInstance);
}

void FileManagerControllerNotify::release(std::shared_ptr<FileManagerControllerNotify>& held) {
    std::shared_ptr<FileManagerControllerNotify> last;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gInstance == held)
            last.swap(gInstance);
    }
    held.reset();
}

FileManagerControllerNotify::FileManagerControllerNotify() {
    mDelete.ID = -1;
    mExport.ID = -1;
}

FileManagerControllerNotify::~FileManagerControllerNotify() {
    if (mClientID != -1 && mStub)
        mStub->unregisterNotify(mClientID);
}

void FileManagerControllerNotify::initialize(SubPanelFactory* factory, int clientId) {
    if (!mRegistrationPending || !factory)
        return;
    mClientID = clientId;
    initializeWithStub(factory->createStub<IFileManagerController>(36), clientId);
}

void FileManagerControllerNotify::initializeWithStub(IFileManagerController* stub, int clientId) {
    if (!mRegistrationPending)
        return;
    mClientID = clientId;
    if (!stub)
        return;
    mStub.reset(stub);
    mStub->registerNotify(_tagFileManagerNotify{this, clientId});
    mRegistrationPending = false;
}

void FileManagerControllerNotify::deleteNotify(_tagDeleteNotify param) {
    mDelete = param;
    emit signalsDeleteNotify();
}

void FileManagerControllerNotify::exportNotify(_tagExportNotify param) {
    mExport = param;
    if (param.fileType == INFO_TYPE_RECORDING)
        emit signalsExportRecordingNotify();
    else if (param.fileType == INFO_TYPE_STREAMING)
        emit signalsExportStreamingNotify();
}

void FileManagerControllerNotify::importNotify(_tagImportNotify param) {
    mImport = param;
    switch (param.fileType) {
    case INFO_TYPE_LOGO:
        emit signalsImportLogosNotify();
        break;
    case INFO_TYPE_TITLE:
        emit signalsImportTitlesNotify();
        break;
    case INFO_TYPE_FONT:
        emit signalsImportFontsNotify();
        break;
    case INFO_TYPE_MOVIE:
        emit signalsImportMoviesNotify();
        break;
    case INFO_TYPE_TITLER_TEMPLATE:
        emit signalsImportTitlerTemplatesNotify();
        break;
    default:
        break;
    }
}

void FileManagerControllerNotify::updateTitlerStatusNotify() {
    emit signalsUpdateTitlerStatusNotify();
}

void FileManagerControllerNotify::updateFolderNameInCurrentProjectNotify(_tagChangeFolderNameParam param) {
    mFolderName = param;
    emit signalsUpdateFolderNameNotify(param.wstrOldName, param.wstrNewName);
}

void FileManagerControllerNotify::titlerEditStatusNotify(std::wstring wstrFolderName) {
    emit signalsFolderOpenStatusNotify(wstrFolderName);
}

void FileManagerControllerNotify::titlerEditEndStatusNotify(std::wstring wstrFolderName) {
    emit signalsFolderCloseStatusNotify(wstrFolderName);
}

void FileManagerControllerNotify::updateTitlerOrderNotify() {
    emit signalsUpdateTitlerOrderNotify();
}

void FileManagerControllerNotify::updateTitlerTemplateNotify() {
    emit signalsUpdateTitlerTemplateNotify();
}

void FileManagerControllerNotify::mediaPlayerFileModifyed() {
    if (ISubMediaPlayerController* player = ISubMediaPlayerController::peekInstance())
        player->getUCSLastData();
}
