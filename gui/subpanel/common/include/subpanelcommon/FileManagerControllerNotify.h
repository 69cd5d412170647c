// The sub panel's notice receiver of the file manager service (interface 38): it registers under the
// reply receiver's client id, keeps the last notice of each kind and re-emits it as a Qt signal.
// GUI thread only.
#pragma once

#include <IFileManagerController.h>

#include <QObject>

#include <memory>
#include <string>

class SubPanelFactory;

class FileManagerControllerNotify : public QObject, public IFileManagerControllerNotify {
    Q_OBJECT
public:
    static FileManagerControllerNotify* getInstance();
    // Shared by the sub-controllers, as the reply receiver is.
    static std::shared_ptr<FileManagerControllerNotify> sharedInstance();
    static void clearInstance();
    // A holder's release: clears the process's instance when it is the held one, then lets it go.
    static void release(std::shared_ptr<FileManagerControllerNotify>& held);

    FileManagerControllerNotify();
    ~FileManagerControllerNotify() override;

    // Registers once under clientId.
    void initialize(SubPanelFactory* factory, int clientId);
    // Test seam: the stub to use (the receiver owns it).
    void initializeWithStub(IFileManagerController* stub, int clientId);

    FileManagerDefine::_tagDeleteNotify* getDeleteNotifyData() { return &mDelete; }
    FileManagerDefine::_tagExportNotify* getExportRecordingData() { return &mExport; }
    FileManagerDefine::_tagExportNotify* getExportStreamingData() { return &mExport; }
    FileManagerDefine::_tagImportNotify* getImportTitlesData() { return &mImport; }
    FileManagerDefine::_tagImportNotify* getImportMoviesData() { return &mImport; }
    FileManagerDefine::_tagImportNotify* getImportLogosData() { return &mImport; }
    FileManagerDefine::_tagImportNotify* getImportFontsData() { return &mImport; }
    FileManagerDefine::_tagImportNotify* getImportTitlerTemplatesData() { return &mImport; }

    void deleteNotify(FileManagerDefine::_tagDeleteNotify param) override;
    void exportNotify(FileManagerDefine::_tagExportNotify param) override;
    void importNotify(FileManagerDefine::_tagImportNotify param) override;
    void updateTitlerStatusNotify() override;
    void updateFolderNameInCurrentProjectNotify(FileManagerDefine::_tagChangeFolderNameParam param) override;
    void updateTitlerFolderInFileManagerDelete(std::wstring) override {}
    void titlerEditStatusNotify(std::wstring wstrFolderName) override;
    void titlerEditEndStatusNotify(std::wstring wstrFolderName) override;
    void renameFolderStartNotify(std::wstring) override {}
    void updateTitlerOrderNotify() override;
    void updateTitlerTemplateNotify() override;
    void renameTitlerTemplateNotify(FileManagerDefine::_tagRenameNotify) override {}
    void mediaPlayerFileModifyed() override;

signals:
    void signalsDeleteNotify();
    void signalsImportTitlesNotify();
    void signalsImportMoviesNotify();
    void signalsImportLogosNotify();
    void signalsExportRecordingNotify();
    void signalsExportStreamingNotify();
    void signalsImportFontsNotify();
    void signalsImportTitlerTemplatesNotify();
    void signalsUpdateFolderNameNotify(std::wstring wstrOldName, std::wstring wstrNewName);
    void signalsFolderOpenStatusNotify(std::wstring wstrFolderName);
    void signalsFolderCloseStatusNotify(std::wstring wstrFolderName);
    void signalsUpdateTitlerStatusNotify();
    void signalsUpdateTitlerTemplateNotify();
    void signalsUpdateTitlerOrderNotify();

private:
    bool mRegistrationPending = true;
    std::unique_ptr<IFileManagerController> mStub;
    FileManagerDefine::_tagDeleteNotify mDelete;
    FileManagerDefine::_tagExportNotify mExport;
    FileManagerDefine::_tagImportNotify mImport;
    FileManagerDefine::_tagChangeFolderNameParam mFolderName;
    int mClientID = -1;
};
