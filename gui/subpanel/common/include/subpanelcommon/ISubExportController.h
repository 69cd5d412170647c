// The export view's controller: the recording and streaming lists, export jobs with their choices
// and the titler window.
#pragma once

#include <subpanelcommon/ISubFileManagerBaseController.h>

#include <string>

// The list requests and getters are inherited, and their base versions do nothing or return null,
// so an implementation must override the recording and streaming pairs itself.
class ISubExportController : public ISubFileManagerBaseController {
    Q_OBJECT
public:
    static ISubExportController* getInstance();
    static ISubExportController* peekInstance();
    static void clearInstance();

    // count is the only length passed for ids, so it must not exceed the array. Both strings are
    // non-const references: callers need std::wstring variables, as a literal won't bind.
    virtual void exportRecording(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID) = 0;
    virtual FileManagerDefine::_tagExportNotify* getExportRecordingData() = 0;
    virtual void exportStreaming(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID) = 0;
    virtual FileManagerDefine::_tagExportNotify* getExportStreamingData() = 0;
    virtual FileManagerDefine::_tagFileManagerErrorMsgParam* getExportErrorCallBack() = 0;
    virtual void exportPause() = 0;
    virtual void exportResume() = 0;
    virtual void exportExistErrorOverWriteOne() = 0;
    virtual void exportExistErrorOverWriteAll() = 0;
    virtual void exportExistErrorSkipOne() = 0;
    virtual void exportExistErrorSkipAll() = 0;
    virtual void exportDiskFullErrorSkipOne() = 0;
    virtual void exportDiskFullErrorSkipAll() = 0;

signals:
    // Carries no arguments, so a slot has to read the record through getExportRecordingData().
    void signalsExportRecordingNotify();
    void signalsExportStreamingNotify();
    // Declared here rather than in the base, so a pointer-to-member connect must name this class.
    void signalsUpdateFolderNameNotify(std::wstring wstrOldName, std::wstring wstrNewName);
    void signalsUpdateTitlerStatusNotify();
    void signalsFolderOpenStatusNotify(std::wstring wstrFolderName);
    void signalsFolderCloseStatusNotify(std::wstring wstrFolderName);
    void signalsExportErrorCallBack();
};
