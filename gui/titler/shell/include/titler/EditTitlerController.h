// The titler's client of the back-end's file manager (36): reports what the titler does to stored
// titles and title folders, and turns the file manager's notices about fonts, titler templates and
// title folders changed elsewhere into Qt signals. Reports come from the GUI thread, except the
// "title saved" report of the thumbnail worker, which reaches the stub on the GUI thread through a
// queued signal (stubs are used on the GUI thread only).
#pragma once

#include <titler/TitlerDefines.h>

#include <IFileManagerController.h>

#include <payload/FileManagerDefine.h>

#include <QObject>
#include <QString>

// Named only for the pointer that setFactory takes; a source that uses the factory's members needs
// its full definition.
class TitlerToolFactory;

// Makes the types carried by the two folder signals known to Qt's meta-type system, so that they
// can be held in a QVariant. The macro needs a complete type and global scope, and a second
// declaration of std::wstring in a header included alongside would not compile.
Q_DECLARE_METATYPE(FileManagerDefine::_tagChangeFolderNameParam)
Q_DECLARE_METATYPE(std::wstring)

class EditTitlerController : public QObject,
                             public IFileManagerControllerCallBack,
                             public IFileManagerControllerNotify {
    Q_OBJECT
public:
    static EditTitlerController* getInstance();
    // Pointers kept from getInstance must not be used after this call.
    static void clearInstance();
    ~EditTitlerController() override;

    void setFactory(TitlerToolFactory* factory);
    bool isRegistered() const { return mRegistered; }
    // Answers -1 as long as no id has been stored.
    int clientID() const { return mClientID; }

    void editFolderStartStatus(QString folder);
    void editFolderEndStatus(QString folder);
    // A rename has a start report but no end report of its own here; changeTitlerFolderName
    // carries the old and the new name together.
    void renameFolderStartStatus(QString folder);
    void changeTitlerFolderName(QString oldName, QString newName);
    // Safe from any thread.
    void changeTitlerStatus(FileManagerDefine::_emTITLECHANGE_TYPE type, QString path);
    void updateTitlerOrder();

    // Delivers the id rather than asking for it: the parameter is the client id and nothing is
    // returned. clientID() is the function that reads it.
    void getClientID(int clientID) override;
    void initializeTitlerTemplateListCallBack(int total) override;
    void getTitlerTemplateListCallBack(FileManagerDefine::_tagFileParam param) override;
    void renameTitlerTemplateNotify(FileManagerDefine::_tagRenameNotify param) override;
    void importNotify(FileManagerDefine::_tagImportNotify param) override;
    void deleteNotify(FileManagerDefine::_tagDeleteNotify param) override;
    void updateTitlerFolderInFileManagerDelete(std::wstring wstrFolderName) override;
    void updateFolderNameInCurrentProjectNotify(FileManagerDefine::_tagChangeFolderNameParam param) override;

    // Answers and notices from here on have empty bodies, so they are dropped without a signal. A
    // notice that starts to matter needs a real body and usually a signal of its own. Because of
    // override, a changed signature in the interface stops the build here instead of leaving a
    // function that nobody calls.
    void initializeTitleListCallBack(int) override {}
    void getTitleListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeLogoListCallBack(int) override {}
    void getLogoListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeRecodingListCallBack(int) override {}
    void getRecodingListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeStreamingListCallBack(int) override {}
    void getStreamingListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeProjectListCallBack(int) override {}
    void getProjectListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeFontListCallBack(int) override {}
    void getFontListCallBack(FileManagerDefine::_tagFileParam) override {}
    void initializeMovieListCallBack(int) override {}
    void getMovieListCallBack(FileManagerDefine::_tagFileParam) override {}
    void getRemainDiskCallBack(FileManagerDefine::_tagLocalDiskParam) override {}
    void cancelOptionCallBack(FileManagerDefine::_tagCancelCallbackInfo) override {}
    void importTitlesCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void importLogosCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void importFontsCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void exportRecordingCheckCallBack(FileManagerDefine::_tagExportParam) override {}
    void exportStreamingCheckCallBack(FileManagerDefine::_tagExportParam) override {}
    void importErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam) override {}
    void deleteErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam) override {}
    void exportErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam) override {}
    void exportNotify(FileManagerDefine::_tagExportNotify) override {}
    void updateTitlerStatusNotify() override {}
    void titlerEditStatusNotify(std::wstring) override {}
    void titlerEditEndStatusNotify(std::wstring) override {}
    void renameFolderStartNotify(std::wstring) override {}
    void updateTitlerOrderNotify() override {}
    void updateTitlerTemplateNotify() override {}
    void mediaPlayerFileModifyed() override {}

signals:
    void folderNameChangeFromFileManager(FileManagerDefine::_tagChangeFolderNameParam param);
    // Keeps the std::wstring of updateTitlerFolderInFileManagerDelete, while the import and
    // template signals use QString; a slot connected through the SIGNAL and SLOT macros has to
    // take the same type.
    void folderDeleteFromFileManager(std::wstring folder);
    void importNewFontFamilies(QString name);
    void importNewUserTemplate(QString name);
    void deleteUserTemplate(QString path);
    void renameUserTemplate(QString oldName, QString newName, QString newPath);
    // Carries a worker thread's report to the GUI thread.
    void signalTitlerStatusFromWorker(int type, QString path);

private slots:
    // Takes the same two parameters as signalTitlerStatusFromWorker. The change type travels as
    // int, which Qt can queue without any registration; an enum parameter would have to be known
    // to the meta-type system first.
    void sendTitlerStatus(int type, QString path);

private:
    // Private, so that only members can make an instance. The lambda inside the getInstance of
    // TITLER_SINGLETON has a member's access and may therefore call it.
    EditTitlerController();

    // A plain pointer that starts null; destroying this member releases nothing by itself.
    IFileManagerController* mProxy = nullptr;
    bool mRegistered = false;
    int mClientID = -1;
};
