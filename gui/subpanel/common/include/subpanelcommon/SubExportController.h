// The export view's controller over the shared file manager receivers.
#pragma once

#include <subpanelcommon/FileManagerLink.h>
#include <subpanelcommon/ISubExportController.h>

// Both kinds of export, recordings and streamings, have a list request with its getter and an
// export call with its notice getter, while pause, resume, cancel and the error answers are common
// to the two.
class SubExportController : public ISubExportController {
    Q_OBJECT
public:
    ~SubExportController() override;

    void initialize(SubPanelFactory* factory) override;
    void getRecodingResource() override;
    void getStreamingResource() override;
    FileManagerDefine::_tagFileParam* getRecodingData() override;
    FileManagerDefine::_tagFileParam* getStreamingData() override;
    void doCancel() override;
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() override;
    void showTitler() override;

    // count gives the length of ids, which the bare pointer cannot tell.
    void exportRecording(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID) override;
    FileManagerDefine::_tagExportNotify* getExportRecordingData() override;
    void exportStreaming(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID) override;
    FileManagerDefine::_tagExportNotify* getExportStreamingData() override;
    FileManagerDefine::_tagFileManagerErrorMsgParam* getExportErrorCallBack() override;
    void exportPause() override;
    void exportResume() override;
    // The answers to an export error come as One and All pairs. An existing target can be
    // overwritten or skipped, whereas a full disk offers skipping only.
    void exportExistErrorOverWriteOne() override;
    void exportExistErrorOverWriteAll() override;
    void exportExistErrorSkipOne() override;
    void exportExistErrorSkipAll() override;
    void exportDiskFullErrorSkipOne() override;
    void exportDiskFullErrorSkipAll() override;

public slots:
    void slotsClientID(int32_t id);

protected:
    void unInitialize() override;

private:
    FileManagerLink mLink;
};
