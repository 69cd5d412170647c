/*
 * Connects the titler with the file manager service. Outgoing calls go through the stub in mProxy
 * and do nothing while there is none; most incoming notifications are filtered by file type or
 * passed on as Qt signals. setFactory has to come first, as it makes the stub and registers the
 * callback, and getClientID then stores the id that later calls carry and registers for
 * notifications. Title status changes may come from another thread and are moved to this object's
 * thread before the stub is used.
 */
#include <titler/EditTitlerController.h>

#include <titler/TitlerToolFactory.h>

#include "ptc_catalogue.h"

#include <QDebug>
#include <QThread>

TITLER_SINGLETON(EditTitlerController)

EditTitlerController::EditTitlerController() {
    // Queued signals can carry these types only once they are registered under these names.
    qRegisterMetaType<FileManagerDefine::_tagChangeFolderNameParam>(
        "FileManagerDefine::_tagChangeFolderNameParam");
    qRegisterMetaType<std::wstring>("std::wstring");
    // The queued connection makes sendTitlerStatus run from the event loop of this object's
    // thread, whichever thread emitted the signal.
    connect(this, &EditTitlerController::signalTitlerStatusFromWorker, this,
            &EditTitlerController::sendTitlerStatus, Qt::QueuedConnection);
}

// Both registrations hold a pointer to this object, so they are withdrawn while the stub still
// exists to carry the calls.
EditTitlerController::~EditTitlerController() {
    if (mProxy) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotify(mClientID);
        delete mProxy;
    }
}

// Takes effect once: a second call keeps the existing stub, and a call after getClientID is
// ignored even if no stub was made.
void EditTitlerController::setFactory(TitlerToolFactory* factory) {
    if (!factory || mRegistered || mProxy)
        return;
    mProxy = factory->createStub<IFileManagerController>(PtcCatalogue::IFileManagerController_ID);
    if (mProxy)
        mProxy->registerCallBack(this);
}

// The notification record needs the client id, so it can't be registered in setFactory.
// mRegistered is set without a stub too, which closes setFactory from then on.
void EditTitlerController::getClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagFileManagerNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
    mRegistered = true;
}

static std::wstring wide(const QString& text) {
    return text.toStdWString();
}

void EditTitlerController::editFolderStartStatus(QString folder) {
    if (mProxy)
        mProxy->titlerEditStatus(wide(folder));
}

void EditTitlerController::editFolderEndStatus(QString folder) {
    if (mProxy)
        mProxy->titlerEditEndStatus(wide(folder));
}

void EditTitlerController::renameFolderStartStatus(QString folder) {
    if (mProxy)
        mProxy->renameFolderStart(wide(folder));
}

void EditTitlerController::changeTitlerFolderName(QString oldName, QString newName) {
    if (!mProxy)
        return;
    FileManagerDefine::_tagChangeFolderNameParam p;
    p.clientID = mClientID;
    p.wstrOldName = wide(oldName);
    p.wstrNewName = wide(newName);
    mProxy->updateTitlerFolderName(p);
}

// On the object's own thread the status is sent before this returns. From another thread it is
// only queued, so a later direct call can overtake it.
void EditTitlerController::changeTitlerStatus(FileManagerDefine::_emTITLECHANGE_TYPE type, QString path) {
    if (QThread::currentThread() != thread()) {
        emit signalTitlerStatusFromWorker(type, path);
        return;
    }
    sendTitlerStatus(type, path);
}

void EditTitlerController::sendTitlerStatus(int type, QString path) {
    if (!mProxy)
        return;
    FileManagerDefine::_tagTitleChangeStatusParam p;
    p.iClientID = mClientID;
    p.wstrArchivePath = wide(path);
    p.emType = type;
    qDebug() << "[updateTitlerStatus()] Type:" << type << " Path:" << path;
    mProxy->updateTitlerStatus(p);
}

void EditTitlerController::updateTitlerOrder() {
    if (mProxy)
        mProxy->updateTitlerOrder(mClientID);
}

void EditTitlerController::initializeTitlerTemplateListCallBack(int total) {
    qDebug() << total;
}

void EditTitlerController::getTitlerTemplateListCallBack(FileManagerDefine::_tagFileParam param) {
    qDebug() << param.clientID;
}

// Renames of other file types are dropped here; only title templates concern the listeners.
void EditTitlerController::renameTitlerTemplateNotify(FileManagerDefine::_tagRenameNotify param) {
    if (param.fileType == FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE)
        emit renameUserTemplate(QString::fromStdWString(param.wstrOldName),
                                QString::fromStdWString(param.wstrNewName),
                                QString::fromStdWString(param.wstrNewPath));
}

void EditTitlerController::importNotify(FileManagerDefine::_tagImportNotify param) {
    const QString name = QString::fromStdWString(param.fileInfo.wstrName);
    if (param.fileType == FileManagerDefine::INFO_TYPE_FONT)
        emit importNewFontFamilies(name);
    else if (param.fileType == FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE)
        emit importNewUserTemplate(name);
}

// Only notifications with msgType 0 for a title template are passed on, by path rather than by
// name.
void EditTitlerController::deleteNotify(FileManagerDefine::_tagDeleteNotify param) {
    if (param.msgType == 0 && param.fileType == FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE)
        emit deleteUserTemplate(QString::fromStdWString(param.path));
}

void EditTitlerController::updateTitlerFolderInFileManagerDelete(std::wstring wstrFolderName) {
    emit folderDeleteFromFileManager(wstrFolderName);
}

void EditTitlerController::updateFolderNameInCurrentProjectNotify(
    FileManagerDefine::_tagChangeFolderNameParam param) {
    emit folderNameChangeFromFileManager(param);
}
