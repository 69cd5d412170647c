// The client of the back-end's file manager (interface 36): the last progress of each job kind, and
// pause, resume and cancel of the kind that reported last.
#pragma once

#include <mainpanelcontrollers/IMainFileManagerControllerNotify.h>

#include <IFileManagerController.h>

#include <string>

// One object plays three parts here: listener for the file manager's notifications, receiver of
// its callbacks, and the panel's own interface to both. Delete, export and import jobs each have a
// stored struct that the panel reads through a pointer getter, and most other notifications and
// callbacks are accepted and dropped. The constructor is private, so the object is obtained
// through getInstance(). On a fresh object the service pointer is null and the client id is -1, so
// neither can be used before it has been set.
class MainFileManagerControllerNotify : public IMainFileManagerControllerNotify,
                                        public IFileManagerControllerNotify,
                                        public IFileManagerControllerCallBack {
    Q_OBJECT
public:
    static MainFileManagerControllerNotify* getInstance();
    static void clearInstance();
    ~MainFileManagerControllerNotify() override;

    // Reads -1 until an id has been stored.
    int clientId() const { return mClientID; }
    // This is a reference into the object, not a copy. Copy the string if it must outlast the next
    // change or the object itself.
    const std::wstring& lastOperation() const { return mLastOperation; }

    void initialize(MainPanelFactory* factory) override;
    // The getter returns the address of a member, so the result is not null and stays owned by
    // this object. A pointer taken once sees later writes to the struct, and it must not be
    // deleted or kept beyond the object's life.
    FileManagerDefine::_tagDeleteNotify* getDeleteNotify() override { return &mDeleteNotify; }
    FileManagerDefine::_tagExportNotify* getExportNotify() override { return &mExportNotify; }
    FileManagerDefine::_tagImportNotify* getImportNotify() override { return &mImportNotify; }
    void doCancel() override;
    void doPause() override;
    void doResume() override;

    // The struct arrives by value, so the handler works on its own copy.
    void deleteNotify(FileManagerDefine::_tagDeleteNotify param) override;
    void exportNotify(FileManagerDefine::_tagExportNotify param) override;
    void importNotify(FileManagerDefine::_tagImportNotify param) override;
    // From here to mediaPlayerFileModifyed() the bodies are empty: the notification changes no
    // state and emits nothing.
    void updateTitlerStatusNotify() override {}
    void updateFolderNameInCurrentProjectNotify(FileManagerDefine::_tagChangeFolderNameParam) override {}
    void updateTitlerFolderInFileManagerDelete(std::wstring) override {}
    void titlerEditStatusNotify(std::wstring) override {}
    void titlerEditEndStatusNotify(std::wstring) override {}
    void renameFolderStartNotify(std::wstring) override {}
    void updateTitlerOrderNotify() override {}
    void updateTitlerTemplateNotify() override {}
    void renameTitlerTemplateNotify(FileManagerDefine::_tagRenameNotify) override {}
    void mediaPlayerFileModifyed() override {}

    // In spite of its name it returns nothing; the id comes in as the argument.
    void getClientID(int clientID) override;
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
    void initializeTitlerTemplateListCallBack(int) override {}
    void getTitlerTemplateListCallBack(FileManagerDefine::_tagFileParam) override {}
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
    void importMoviesCheckCallBack(FileManagerDefine::_tagImportParam) {}

private:
    MainFileManagerControllerNotify();

    bool mFirstInitialize = true;
    int mClientID = -1;
    // A raw pointer releases nothing when this object is destroyed, and it must not be called
    // through while it is still null.
    IFileManagerController* mService = nullptr;
    // The three structs are held by value, which keeps their addresses fixed for the life of the
    // object; the pointer getters rely on that.
    FileManagerDefine::_tagDeleteNotify mDeleteNotify;
    FileManagerDefine::_tagExportNotify mExportNotify;
    FileManagerDefine::_tagImportNotify mImportNotify;
    std::wstring mLastOperation;
};
