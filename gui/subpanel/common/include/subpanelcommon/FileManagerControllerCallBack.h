// The sub panel's client side of the back-end's file manager service (interfaces 36 and 37): it
// registers for replies, holds the client id, sends every file manager request, keeps each reply in
// a record the views read (never free) and announces it with a Qt signal. The eight library lists
// arrive in batches of 20 into one cache per category. GUI thread only: the adapters re-post every
// reply there.
#pragma once

#include <IFileManagerController.h>

#include <QObject>

#include <atomic>
#include <memory>
#include <string>

class SubPanelFactory;
class VXTickTimer;

class FileManagerControllerCallBack : public QObject, public IFileManagerControllerCallBack {
    Q_OBJECT
public:
    // A batch request: one of the eight get-list operations of the service.
    using BatchRequest = void (IFileManagerController::*)(FileManagerDefine::_tagFilesTransNum);
    // The names and flags of one category (the source's table).
    struct Category;

    static FileManagerControllerCallBack* getInstance();
    // The instance as shared by the sub-controllers: it lives until the last holder lets it go, so a
    // holder never keeps a freed receiver whoever clears the instance first.
    static std::shared_ptr<FileManagerControllerCallBack> sharedInstance();
    static void clearInstance();
    // A holder's release: clears the process's instance when it is the held one, then lets it go.
    static void release(std::shared_ptr<FileManagerControllerCallBack>& held);

    FileManagerControllerCallBack();
    ~FileManagerControllerCallBack() override;

    // Registers with the service once (a later call tries again while no stub could be made).
    void initialize(SubPanelFactory* factory);
    // Test seam: the stub to use, as the factory would have made it (the receiver owns it).
    void initializeWithStub(IFileManagerController* stub);
    int clientID() const { return mClientID; }

    // ---- list requests ----
    void getTitleList();
    void getMovieList();
    void getLogoList();
    void getRecodingList();
    void getStreamingList();
    void getProjectList();
    void getFontList();
    void getTitlerTemplateList();
    void getList(int start, int count, BatchRequest request);

    FileManagerDefine::_tagFileParam* getTitleData() const;
    FileManagerDefine::_tagFileParam* getMovieData() const;
    FileManagerDefine::_tagFileParam* getLogoData() const;
    FileManagerDefine::_tagFileParam* getRecodingData() const;
    FileManagerDefine::_tagFileParam* getStreamingData() const;
    FileManagerDefine::_tagFileParam* getProjectData() const;
    FileManagerDefine::_tagFileParam* getFontData() const;
    FileManagerDefine::_tagFileParam* getTitlerTemplateData() const;

    void getLocalDiskRemainInfo();
    FileManagerDefine::_tagLocalDiskParam* getLocalDiskRemainData() const { return mLocalDisk.get(); }
    void doCancel();
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() const { return mCancel.get(); }
    FileManagerDefine::_tagFileManagerErrorMsgParam* getImportErrorCallBack() const { return mError.get(); }
    FileManagerDefine::_tagFileManagerErrorMsgParam* getDeleteErrorCallBack() const { return mError.get(); }
    FileManagerDefine::_tagFileManagerErrorMsgParam* getExportErrorCallBack() const { return mError.get(); }

    // ---- jobs ----
    void deleteInfo(FileManagerDefine::_emINFO_TYPE type, int* ids, int count);
    void setName(FileManagerDefine::_emINFO_TYPE type, int id, std::wstring& name);
    void exportRecording(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID);
    void exportStreaming(std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID);
    void importTitles(FileManagerDefine::_tagImportInfo* entries, int count);
    void importMovies(FileManagerDefine::_tagImportInfo* entries, int count);
    void importLogos(FileManagerDefine::_tagImportInfo* entries, int count);
    void importFonts(FileManagerDefine::_tagImportInfo* entries, int count);
    void importTitlerTemplates(FileManagerDefine::_tagImportInfo* entries, int count);

    // ---- pause, resume and the per-file choices: the request of the same name with the client id ----
    void importPause();
    void importResume();
    void importExistErrorOverWriteOne();
    void importExistErrorOverWriteAll();
    void importExistErrorSkipOne();
    void importExistErrorSkipAll();
    void importDiskFullErrorSkipOne();
    void importDiskFullErrorSkipAll();
    void importTitleOverSizeSkipOne();
    void importTitleOverSizeSkipAll();
    void importIllegalFileSkipOne();
    void importIllegalFileSkipAll();
    void importNameOverLenthSkipOne();
    void importNameOverLenthSkipAll();
    void importLogoErrorSizeSkipOne();
    void importLogoErrorSizeSkipAll();
    void importDiskAlreadyFullStop();
    void importLogoOverSizeSkipAll();
    void importTitlerTemplateFileAtMax();
    void importUnsupportedVideoCodecSkipOne();
    void importUnsupportedVideoCodecSkipAll();
    void importUnsupportedAudioCodecSkipOne();
    void importUnsupportedAudioCodecSkipAll();
    void importOutOfRangeVideoFrameRateSkipOne();
    void importOutOfRangeVideoFrameRateSkipAll();
    void importOutOfRangeAudioSampleRateSkipOne();
    void importOutOfRangeAudioSampleRateSkipAll();
    void exportPause();
    void exportResume();
    void exportExistErrorOverWriteOne();
    void exportExistErrorOverWriteAll();
    void exportExistErrorSkipOne();
    void exportExistErrorSkipAll();
    void exportDiskFullErrorSkipOne();
    void exportDiskFullErrorSkipAll();
    void deletePause();
    void deleteResume();

    // ---- IFileManagerControllerCallBack ----
    void getClientID(int clientID) override;
    void initializeTitleListCallBack(int total) override;
    void getTitleListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeLogoListCallBack(int total) override;
    void getLogoListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeRecodingListCallBack(int total) override;
    void getRecodingListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeStreamingListCallBack(int total) override;
    void getStreamingListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeProjectListCallBack(int total) override;
    void getProjectListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeFontListCallBack(int total) override;
    void getFontListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeMovieListCallBack(int total) override;
    void getMovieListCallBack(FileManagerDefine::_tagFileParam param) override;
    void initializeTitlerTemplateListCallBack(int total) override;
    void getTitlerTemplateListCallBack(FileManagerDefine::_tagFileParam param) override;
    void getRemainDiskCallBack(FileManagerDefine::_tagLocalDiskParam param) override;
    void cancelOptionCallBack(FileManagerDefine::_tagCancelCallbackInfo param) override;
    void importTitlesCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void importLogosCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void importFontsCheckCallBack(FileManagerDefine::_tagImportParam) override {}
    void exportRecordingCheckCallBack(FileManagerDefine::_tagExportParam) override {}
    void exportStreamingCheckCallBack(FileManagerDefine::_tagExportParam) override {}
    void importErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam param) override;
    void deleteErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam param) override;
    void exportErrorCallBack(FileManagerDefine::_tagFileManagerErrorMsgParam param) override;
    void importMoviesCheckCallBack(FileManagerDefine::_tagImportParam) {}

signals:
    void signalsGetLocalDiskRemainInfoOK();
    void signalsGetTitleResourceOK();
    void signalsGetMovieResourceOK();
    void signalsGetLogoResourceOK();
    void signalsGetRecodingResourceOK();
    void signalsGetStreamingResourceOK();
    void signalsGetProjectResourceOK();
    void signalsGetFontResourceOK();
    void signalsGetTitlerTemplateResourceOK();
    void signalsDoCancelOK();
    void signalsImportErrorCallBack();
    void signalsDeleteErrorCallBack();
    void signalsExportErrorCallBack();
    void signalsClientID(int32_t);

private:
    void startList(int category);
    void requestList(int category);
    void onTotal(int category, int total);
    void onBatch(int category, const FileManagerDefine::_tagFileParam& batch);
    // Ends a transfer whose batch was lost or refused, with a log line, and asks once more.
    void endTransfer(int category, const char* why);
    void sendImport(void (IFileManagerController::*request)(FileManagerDefine::_tagImportParam),
                    FileManagerDefine::_tagImportInfo* entries, int count);
    void sendExport(void (IFileManagerController::*request)(FileManagerDefine::_tagExportParam),
                    std::wstring& exportPath, int* ids, int count, std::wstring& deviceUUID);
    void sendChoice(void (IFileManagerController::*request)(int));

    bool mRegistrationPending = true;
    int mClientID = -1;
    std::atomic<bool> mRemainAsked{false}; // the free space asked for before the client id came
    // When the free space was last asked for and not yet answered (steady clock, ms; 0: none out). The
    // pages of the file manager ask as each list arrives: a question asked while one is out is answered
    // by that one's reply, for a bound after which a lost reply is asked for again.
    std::atomic<long long> mRemainOutAt{0};
    bool askRemainDisk(int clientID);
    std::unique_ptr<IFileManagerController> mStub;
    std::unique_ptr<FileManagerDefine::_tagFileParam> mCaches[8]; // title, movie, logo, recording,
                                                                  // streaming, project, font, template
    // The total each cache's transfer was announced with; the cache holds the records that came so far.
    int mTotals[8] = {};
    std::unique_ptr<FileManagerDefine::_tagLocalDiskParam> mLocalDisk;
    std::unique_ptr<FileManagerDefine::_tagCancelCallbackInfo> mCancel;
    std::unique_ptr<FileManagerDefine::_tagFileManagerErrorMsgParam> mError;
    std::unique_ptr<VXTickTimer> mBatchTimers[8]; // the bound of each category's outstanding batch
    bool mRetried[8] = {};
};
