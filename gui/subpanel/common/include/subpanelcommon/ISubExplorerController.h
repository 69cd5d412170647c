// The explorer's controller: the eight library lists, rename, delete with pause/resume and its
// error record, the metadata of one clip and the titler window.
#pragma once

#include <subpanelcommon/ISubFileManagerBaseController.h>
#include <subpanelcommon/MediaFileInfo.h>

#include <string>

class ISubExplorerController : public ISubFileManagerBaseController {
    Q_OBJECT
public:
    static ISubExplorerController* getInstance();
    static ISubExplorerController* peekInstance();
    static void clearInstance();

    virtual void doRename(FileManagerDefine::_emINFO_TYPE type, int id, std::wstring& name) = 0;
    virtual void deleteInfo(FileManagerDefine::_emINFO_TYPE type, int* ids, int count) = 0;
    virtual FileManagerDefine::_tagDeleteNotify* getDeleteNotifyData() = 0;
    virtual FileManagerDefine::_tagFileManagerErrorMsgParam* getDeleteErrorCallBack() = 0;
    virtual void deletePause() = 0;
    virtual void deleteResume() = 0;
    // The reply arrives as signalGetMetaData().
    virtual void getMetaData(std::wstring path) = 0;
    virtual ExplorerFileInfo* getExplorerFileInfo() = 0;

signals:
    void signalsDeleteNotify();
    void signalsUpdateFolderNameNotify(std::wstring wstrOldName, std::wstring wstrNewName);
    void signalsUpdateTitlerStatusNotify();
    void signalsFolderOpenStatusNotify(std::wstring wstrFolderName);
    void signalsFolderCloseStatusNotify(std::wstring wstrFolderName);
    void signalsDeleteErrorCallBack();
    void signalSaveProjectNotify();
    void signalsUpdateTitlerOrderNotify();
    void signalGetMetaData();
};
