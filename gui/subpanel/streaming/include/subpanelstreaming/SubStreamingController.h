// The sub panel's one client of the back-end's streaming services: the streaming controller (99, with
// callback 100 and notify 101: live and VOD start and stop, VOD naming, settings-file import) and the
// streaming-setting manager (105, callback 106: the project's URL, stream key, full-URL flag, preset,
// sources and VOD name). It keeps a copy of that setting, owns the encode preset cache, remembers
// whether live streaming and VOD recording run (only the back-end's notices change that) and turns
// every callback and notice into a signal for the streaming page. GUI thread only.
#pragma once

#include <subpanelcommon/IController.h>
#include <subpanelstreaming/SubEncodeParamManager.h>

#include <IStreamingController.h>
#include <IStreamingManager.h>

#include <payload/LAStreamingDefine.h>

#include <QList>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class SubPanelFactory;

namespace SubCommonDefine {
// One importable settings file as the import reply lists it.
struct _tagStreamingXML {
    int index = 0;
    std::wstring fileName;
    int year = 0;
    int month = 0;
    int day = 0;
};
} // namespace SubCommonDefine

// The streaming setting as a plain value.
class SubStreamingDataItem {
public:
    int getEncodePresetID() const { return mPreset; }
    void setEncodePresetID(int id) { mPreset = id; }
    bool getFull() const { return mFull; }
    void setFull(bool full) { mFull = full; }
    int getVideoType() const { return mVideo; }
    void setVideoType(int type) { mVideo = type; }
    int getAudioType() const { return mAudio; }
    void setAudioType(int type) { mAudio = type; }
    QString getUrl() const { return mUrl; }
    void setUrl(const QString& url) { mUrl = url; }
    QString getKey() const { return mKey; }
    void setKey(const QString& key) { mKey = key; }
    QString getVODFileName() const { return mVodName; }
    void setVODFileName(const QString& name) { mVodName = name; }

private:
    int mPreset = 1;
    bool mFull = false;
    int mVideo = 1;
    int mAudio = 1;
    QString mUrl;
    QString mKey;
    QString mVodName;
};

class ISubStreamingController : public QObject, public IController {
    Q_OBJECT
public:
    using emErrorList = LAStreamingDefine::_emErrorList;
    using tagStreamingName = LAStreamingDefine::_tagStreamingName;

    ~ISubStreamingController() override = default;

public slots:
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setLiveStartStatus(bool start) = 0;
    virtual bool getLiveStartStatus() = 0;
    virtual void setRecStartStatus(bool start) = 0;
    virtual bool getRecStartStatus() = 0;
    virtual void setFullStatus(bool full) = 0;
    virtual void setVODFileName(std::wstring name) = 0;
    virtual void setUrlValue(std::wstring url) = 0;
    virtual void setKeyValue(std::wstring key) = 0;
    virtual void setEncodePresets(int id) = 0;
    virtual void setVideoSource(int source) = 0;
    virtual void setAudioSource(int source) = 0;
    virtual void pressedImport() = 0;
    virtual void selectXMLID(QString path) = 0;
    virtual std::vector<SubCommonDefine::_tagStreamingXML>* getXMLList() = 0;
    virtual void updateStreamingData() = 0;
    virtual LAStreamingDefine::_tagStreamingInfo* getStreamingData() = 0;
    virtual QList<LAStreamingDefine::_tagEncodeParam>* getEncodeData() = 0;
    virtual void slotUpdateEncodeData() = 0;
    // The status of the last settings-file reply: 0 the file gave a URL (the cache took URL and key),
    // 1 or 2 it gave none (the cache kept both); -1 before any reply.
    virtual int getImportStatus() = 0;

signals:
    void signalStreamingLiveStopError(LAStreamingDefine::_emErrorList iValue);
    void signalVODRecStopError(LAStreamingDefine::_emErrorList iValue);
    void signalNetWorkStatus(LAStreamingDefine::_emErrorList iValue);
    void signalStartVODRecordNotify();
    void signalVODFileNameUpdate(LAStreamingDefine::_tagStreamingName strValue, bool isError, bool isStart);
    void signalImportListCallBack();
    void signalImportXMLIDCallBack();
    void signalUpdateStreamingData();
};

class SubStreamingController : public ISubStreamingController,
                               public IStreamingControllerCallBack,
                               public IStreamingControllerNotify,
                               public IStreamingManagerCallBack {
    Q_OBJECT
public:
    SubStreamingController();
    ~SubStreamingController() override;

    void setSubPanelFactory(SubPanelFactory* factory) override;
    void setLiveStartStatus(bool start) override;
    bool getLiveStartStatus() override { return mLiveRunning; }
    void setRecStartStatus(bool start) override;
    bool getRecStartStatus() override { return mVodRunning; }
    void setFullStatus(bool full) override;
    void setVODFileName(std::wstring name) override;
    void setUrlValue(std::wstring url) override;
    void setKeyValue(std::wstring key) override;
    void setEncodePresets(int id) override;
    void setVideoSource(int source) override;
    void setAudioSource(int source) override;
    void pressedImport() override {}
    void selectXMLID(QString path) override;
    std::vector<SubCommonDefine::_tagStreamingXML>* getXMLList() override { return &mXmlList; }
    void updateStreamingData() override;
    LAStreamingDefine::_tagStreamingInfo* getStreamingData() override { return &mInfo; }
    QList<LAStreamingDefine::_tagEncodeParam>* getEncodeData() override { return mPresets; }
    void slotUpdateEncodeData() override;
    int getImportStatus() override { return mLastImportStatus; }

    // IStreamingControllerCallBack
    void importCallBack(LAStreamingDefine::_tagImportXMLList list) override;
    void importXMLIDCallBack(LAStreamingDefine::_tagImportXML xml) override;
    void setStreamingInfoCallBack(LAStreamingDefine::_tagStreamingName name) override;
    void getClientID(int clientID) override;

    // IStreamingControllerNotify
    void getThroughput(int) override {}
    void startStreamingNotify(int code) override;
    void startVODRecordNotify(int code) override;
    void stopStreamingNotify(int code) override;
    void stopVODRecordNotify(int code) override;
    void liveStatusNotify(int code) override;
    void vodStatusNotify(int code) override;
    void networkStatusNotify(int code) override;

    // IStreamingManagerCallBack
    void setClientID(int clientID) override;
    void getStreamingParamCallBack(LAStreamingDefine::_tagStreamingInfo info) override;

    int controllerClientID() const { return mControllerID; }
    int managerClientID() const { return mManagerID; }
    SubEncodeParamManager* presetCache() const { return mPresetCache; }

private:
    void liveState(int code);
    void vodState(int code);
    LAStreamingDefine::_tagSetStreamingInfo startRecord(bool vod) const;

    SubPanelFactory* mFactory = nullptr;
    IStreamingController* mController = nullptr; // the factory's
    IStreamingManager* mManager = nullptr;       // the factory's
    SubEncodeParamManager* mPresetCache = nullptr;
    std::vector<SubCommonDefine::_tagStreamingXML> mXmlList;
    int mControllerID = -1;
    int mManagerID = -1;
    LAStreamingDefine::_tagStreamingInfo mInfo;
    QList<LAStreamingDefine::_tagEncodeParam>* mPresets = nullptr;
    bool mLiveRunning = false;
    bool mVodRunning = false;
    int mLastImportStatus = -1;
};
