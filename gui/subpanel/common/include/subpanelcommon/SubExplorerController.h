// The explorer's controller over the shared file manager receivers, and the media discoverer's
// client for the metadata of a selected clip.
#pragma once

#include <subpanelcommon/FileManagerLink.h>
#include <subpanelcommon/ISubExplorerController.h>

#include <IMediaDiscovererService.h>

#include <memory>

class SubExplorerController : public ISubExplorerController, public IMediaDiscovererServiceCallBack {
    Q_OBJECT
public:
    ~SubExplorerController() override;

    void initialize(SubPanelFactory* factory) override;
    void getTitleResource() override;
    void getMovieResource() override;
    void getLogoResource() override;
    void getRecodingResource() override;
    void getStreamingResource() override;
    void getProjectResource() override;
    void getFontResource() override;
    void getTitlerTemplateResource() override;
    FileManagerDefine::_tagFileParam* getTitleData() override;
    FileManagerDefine::_tagFileParam* getMovieData() override;
    FileManagerDefine::_tagFileParam* getLogoData() override;
    FileManagerDefine::_tagFileParam* getRecodingData() override;
    FileManagerDefine::_tagFileParam* getStreamingData() override;
    FileManagerDefine::_tagFileParam* getProjectData() override;
    FileManagerDefine::_tagFileParam* getFontData() override;
    FileManagerDefine::_tagFileParam* getTitlerTemplateData() override;
    void doCancel() override;
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() override;
    void showTitler() override;

    void doRename(FileManagerDefine::_emINFO_TYPE type, int id, std::wstring& name) override;
    // The array carries no length of its own, so count must not exceed the number of ids behind
    // the pointer.
    void deleteInfo(FileManagerDefine::_emINFO_TYPE type, int* ids, int count) override;
    FileManagerDefine::_tagDeleteNotify* getDeleteNotifyData() override;
    FileManagerDefine::_tagFileManagerErrorMsgParam* getDeleteErrorCallBack() override;
    void deletePause() override;
    void deleteResume() override;
    // Returns nothing: the answer comes back through getMetaDataCallBack, and the view reads it
    // from getExplorerFileInfo.
    void getMetaData(std::wstring path) override;
    // Hands out the address of a member, the same one at each call and valid only while the
    // controller lives; a caller that needs the values later has to copy them.
    ExplorerFileInfo* getExplorerFileInfo() override { return &mFileInfo; }

    // ---- IMediaDiscovererServiceCallBack ----
    void setDiscovererClientID(int clientID) override;
    // The empty overrides satisfy the pure interface; these notices change nothing here.
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override;
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}

public slots:
    void slotsClientID(int32_t id);
    void slotRefreshTitlerTemplateList();

protected:
    void unInitialize() override;

private:
    FileManagerLink mLink;
    // Separate from the id that slotsClientID receives; -1 stands until the discoverer assigns
    // one.
    int mDiscovererClientID = -1;
    // Declared after mLink, so it is destroyed before it.
    std::unique_ptr<IMediaDiscovererService> mDiscoverer;
    ExplorerFileInfo mFileInfo;
};
