// The import view's controller over the shared file manager receivers, and the media discoverer's
// client for the still, metadata and readable extensions of clips on a device. The still request
// never waits on the GUI thread: its notice file is polled on a timer (200 ms, 100 checks), and the
// image and notice files are private to the controller (mkstemp names in a 0700 folder under the
// data root's tmp), so no other process can create, link or answer them.
#pragma once

#include <subpanelcommon/FileManagerLink.h>
#include <subpanelcommon/ISubImportController.h>

#include <IMediaDiscovererService.h>
#include <vxtoolkit/VXTickSource.h>

#include <memory>

class SubImportController : public ISubImportController, public IMediaDiscovererServiceCallBack {
    Q_OBJECT
public:
    SubImportController();
    ~SubImportController() override;

    void initialize(SubPanelFactory* factory) override;
    void getTitleResource() override;
    void getMovieResource() override;
    void getLogoResource() override;
    void getProjectResource() override;
    void getFontResource() override;
    void getTitlerTemplateResource() override;
    FileManagerDefine::_tagFileParam* getTitleData() override;
    FileManagerDefine::_tagFileParam* getMovieData() override;
    FileManagerDefine::_tagFileParam* getLogoData() override;
    FileManagerDefine::_tagFileParam* getProjectData() override;
    FileManagerDefine::_tagFileParam* getFontData() override;
    FileManagerDefine::_tagFileParam* getTitlerTemplateData() override;
    void doCancel() override;
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() override;
    void showTitler() override;

    void importTitles(FileManagerDefine::_tagImportInfo* entries, int count) override;
    FileManagerDefine::_tagImportNotify* getImportTitlesData() override;
    void importMovies(FileManagerDefine::_tagImportInfo* entries, int count) override;
    FileManagerDefine::_tagImportNotify* getImportMoviesData() override;
    void importLogos(FileManagerDefine::_tagImportInfo* entries, int count) override;
    FileManagerDefine::_tagImportNotify* getImportLogosData() override;
    void importFonts(FileManagerDefine::_tagImportInfo* entries, int count) override;
    FileManagerDefine::_tagImportNotify* getImportFontsData() override;
    void importTitlerTemplates(FileManagerDefine::_tagImportInfo* entries, int count) override;
    FileManagerDefine::_tagImportNotify* getImportTitlerTemplatesData() override;
    FileManagerDefine::_tagFileManagerErrorMsgParam* getImportErrorCallBack() override;
    void importPause() override;
    void importResume() override;
    void importExistErrorOverWriteOne() override;
    void importExistErrorOverWriteAll() override;
    void importExistErrorSkipOne() override;
    void importExistErrorSkipAll() override;
    void importDiskFullErrorSkipOne() override;
    void importDiskFullErrorSkipAll() override;
    void importTitleOverSizeSkipOne() override;
    void importTitleOverSizeSkipAll() override;
    void importIllegalFileSkipOne() override;
    void importIllegalFileSkipAll() override;
    void importNameOverLenthSkipOne() override;
    void importNameOverLenthSkipAll() override;
    void importLogoErrorSizeSkipOne() override;
    void importLogoErrorSizeSkipAll() override;
    void importDiskAlreadyFullStop() override;
    void importLogoOverSizeSkipAll() override;
    void importTitlerTemplateFileAtMax() override;
    void importUnsupportedVideoCodecSkipOne() override;
    void importUnsupportedVideoCodecSkipAll() override;
    void importUnsupportedAudioCodecSkipOne() override;
    void importUnsupportedAudioCodecSkipAll() override;
    void importOutOfRangeVideoFrameRateSkipOne() override;
    void importOutOfRangeVideoFrameRateSkipAll() override;
    void importOutOfRangeAudioSampleRateSkipOne() override;
    void importOutOfRangeAudioSampleRateSkipAll() override;
    ImportFileInfo* getImportFileInfo() override { return &mFileInfo; }
    void getThumbnailImage(std::wstring path, std::wstring imageFile) override;
    SupportedExtensionsInfo* getSupportedExtensionsInfo() override { return &mExtensions; }
    std::wstring stillFolder() override;

    // Whether a still request still waits for its notice file.
    bool isWaitingForStill() const { return mStillPending; }

    // ---- IMediaDiscovererServiceCallBack ----
    void setDiscovererClientID(int clientID) override;
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override;
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions extensions) override;

public slots:
    void slotsClientID(int32_t id);

protected:
    void unInitialize() override;

private slots:
    void slotCheckNotice();

private:
    // Ends the wait for the still (notice seen or time out) and sends the metadata signal once the
    // metadata is in too.
    void finishStill();
    void removeOwnFiles();

    FileManagerLink mLink;
    int mDiscovererClientID = -1;
    std::unique_ptr<IMediaDiscovererService> mDiscoverer;
    ImportFileInfo mFileInfo;
    SupportedExtensionsInfo mExtensions;
    std::wstring mLastStillPath;

    std::string mStillFolder; // made on first use
    std::string mNoticeFile;
    std::string mOwnImageFile; // the image file this controller made, removed with the next request
    VXTickTimer mNoticeTimer;
    int mChecks = 0;
    bool mStillPending = false;
    bool mMetaArrived = false;
};
