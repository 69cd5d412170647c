// The import view's controller: the title, movie, logo, project, font and titler-template lists,
// import jobs with their choices, the still and metadata of a clip on a device, the readable
// extensions and the titler window.
#pragma once

#include <subpanelcommon/ISubFileManagerBaseController.h>
#include <subpanelcommon/MediaFileInfo.h>

#include <string>

class ISubImportController : public ISubFileManagerBaseController {
    Q_OBJECT
public:
    static ISubImportController* getInstance();
    static ISubImportController* peekInstance();
    static void clearInstance();

    virtual void importTitles(FileManagerDefine::_tagImportInfo* entries, int count) = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportTitlesData() = 0;
    virtual void importMovies(FileManagerDefine::_tagImportInfo* entries, int count) = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportMoviesData() = 0;
    virtual void importLogos(FileManagerDefine::_tagImportInfo* entries, int count) = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportLogosData() = 0;
    virtual void importFonts(FileManagerDefine::_tagImportInfo* entries, int count) = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportFontsData() = 0;
    virtual void importTitlerTemplates(FileManagerDefine::_tagImportInfo* entries, int count) = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportTitlerTemplatesData() = 0;
    virtual FileManagerDefine::_tagFileManagerErrorMsgParam* getImportErrorCallBack() = 0;
    virtual void importPause() = 0;
    virtual void importResume() = 0;
    virtual void importExistErrorOverWriteOne() = 0;
    virtual void importExistErrorOverWriteAll() = 0;
    virtual void importExistErrorSkipOne() = 0;
    virtual void importExistErrorSkipAll() = 0;
    virtual void importDiskFullErrorSkipOne() = 0;
    virtual void importDiskFullErrorSkipAll() = 0;
    virtual void importTitleOverSizeSkipOne() = 0;
    virtual void importTitleOverSizeSkipAll() = 0;
    virtual void importIllegalFileSkipOne() = 0;
    virtual void importIllegalFileSkipAll() = 0;
    virtual void importNameOverLenthSkipOne() = 0;
    virtual void importNameOverLenthSkipAll() = 0;
    virtual void importLogoErrorSizeSkipOne() = 0;
    virtual void importLogoErrorSizeSkipAll() = 0;
    virtual void importDiskAlreadyFullStop() = 0;
    virtual void importLogoOverSizeSkipAll() = 0;
    virtual void importTitlerTemplateFileAtMax() = 0;
    virtual void importUnsupportedVideoCodecSkipOne() = 0;
    virtual void importUnsupportedVideoCodecSkipAll() = 0;
    virtual void importUnsupportedAudioCodecSkipOne() = 0;
    virtual void importUnsupportedAudioCodecSkipAll() = 0;
    virtual void importOutOfRangeVideoFrameRateSkipOne() = 0;
    virtual void importOutOfRangeVideoFrameRateSkipAll() = 0;
    virtual void importOutOfRangeAudioSampleRateSkipOne() = 0;
    virtual void importOutOfRangeAudioSampleRateSkipAll() = 0;
    virtual ImportFileInfo* getImportFileInfo() = 0;
    // Asks for the metadata of path and a 240 x 135 still of it, and returns at once: the wait for
    // the still runs on a timer, and signalGetMetaData() follows once both the metadata and the
    // still (or the end of the wait) are in. The still goes to a private file of the controller
    // (getImportFileInfo()->thumbnailFile); imageFile is used only when it lies in the controller's
    // own folder (stillFolder()).
    virtual void getThumbnailImage(std::wstring path, std::wstring imageFile) = 0;
    virtual SupportedExtensionsInfo* getSupportedExtensionsInfo() = 0;
    // The 0700 folder under the data root's tmp that holds the still and notice files (empty when it
    // could not be made).
    virtual std::wstring stillFolder() = 0;

signals:
    void signalsImportTitlesNotify();
    void signalsImportMoviesNotify();
    void signalsImportLogosNotify();
    void signalsImportFontsNotify();
    void signalsImportTitlerTemplatesNotify();
    void signalsUpdateFolderNameNotify(std::wstring wstrOldName, std::wstring wstrNewName);
    void signalsUpdateTitlerStatusNotify();
    void signalsFolderOpenStatusNotify(std::wstring wstrFolderName);
    void signalsFolderCloseStatusNotify(std::wstring wstrFolderName);
    void signalsImportErrorCallBack();
    void signalGetMetaData();
};
