// The video setup pages' copy of the inputs, system format (with its HDCP state), outputs, time code
// and remote camera models as the system setup service last sent them. Lists are held as shared
// handles: a page that still holds an entry of an earlier list keeps it alive. Process-wide singleton,
// GUI thread only.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

// Stands between the system setup service and the video pages, as an abstract interface with one
// concrete class behind it. Data from the service enters through the init and notify methods and
// is stored; signals tell the pages, which then read it through the getters. Changes go the other
// way: a page passes a record to a set method, and the outcome comes back later through one of the
// finish methods and its signal. initialize supplies the manager and client id that requests need,
// so it comes before them.
class ISysVideoController : public QObject {
    Q_OBJECT
public:
    using InputMap = QMap<int, std::shared_ptr<SystemSetupDef::tagSystemVideoInputSetting>>;
    using OutputMap =
        QMap<SystemSetupDef::emSystemOutputType, std::shared_ptr<SystemSetupDef::tagSystemOutput>>;

    static ISysVideoController* getInstance();
    static void clearInstance();
    ~ISysVideoController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID) = 0;
    virtual void initVideoSetupInputData(SystemSetupDef::tagSystemInputSettingList list) = 0;
    virtual void initVideoSysFormatData(SystemSetupDef::tagSystemFormat format) = 0;
    virtual void initVideoSysOutputData(SystemSetupDef::tagSystemOutputList list) = 0;
    virtual void initVideoSysLocalTimeData(SystemSetupDef::tagSystemSystemSetupTime time) = 0;
    // The start time arrives as a setup time but is read back as a tagFreeRunTimeCode, so the two
    // types have to be converted on the way in.
    virtual void initVideoSysFreeRunTimeData(SystemSetupDef::tagSystemSystemSetupTime time) = 0;
    // Comes in as a plain flag, whereas the getter and the set method deal in a
    // tagSystemTimeCodeSelected record.
    virtual void initVideoSysTimeCodeSelected(bool selected) = 0;
    virtual void getCameraViscaName(SystemSetupDef::tagSystemCameraNameID names) = 0;
    virtual void getCameraCameraNameCallback() = 0;
    // This and the getters after it return pointers into the controller, so a page sees the
    // current contents at each read, not a snapshot. To keep one input across a new list, hold its
    // shared handle, not a reference into the map.
    virtual InputMap* getVideoSetupInputData() = 0;
    virtual SystemSetupDef::tagSystemFormat* getVideoSysFormatData() = 0;
    virtual OutputMap* getVideoSysOutputData() = 0;
    virtual SystemSetupDef::tagSystemSystemSetupTime* getVideoSysLocalTimeData() = 0;
    virtual SystemSetupDef::tagFreeRunTimeCode* getVideoSysFreeRunTimeData() = 0;
    virtual SystemSetupDef::tagSystemTimeCodeSelected* getVideoSysTimeCodeSelected() = 0;
    virtual QMap<int, QString>* getCameraAllName() = 0;
    virtual void updateVideoOutputData() = 0;
    virtual void setVideoSetupInputData(SystemSetupDef::tagSystemVideoInputSetting* setting) = 0;
    virtual void setVideoSetupInputDataInfo(SystemSetupDef::tagSystemInputNameAndVISCA* info) = 0;
    virtual void setVideoSysFormatData(SystemSetupDef::tagSystemFormat* format) = 0;
    virtual void setVideoSysOutputData(SystemSetupDef::tagSystemOutput* output) = 0;
    virtual void setVideoSysFreeRunTimeData(SystemSetupDef::tagFreeRunTimeCode* code) = 0;
    virtual void setVideoSysTimeCodeSelected(SystemSetupDef::tagSystemTimeCodeSelected* selected) = 0;
    virtual void setSystemShutdown() = 0;
    virtual void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) = 0;
    // In spite of the name nothing is set here: the three finish methods take no value and only
    // mark that a request has been completed, each with a signal of its own so that a page waits
    // for its own kind of result.
    virtual void setVideoInputFinish() = 0;
    virtual void setVideoOutputFinish() = 0;
    // The system-format result, apart from the input result.
    virtual void setVideoFormatFinish() = 0;
    // A changed input name broadcast by the back-end.
    virtual void setVideoInputName(int port, const std::wstring& name) = 0;
    // The last detected-format report of each port, in port order: the card reports a format when it
    // changes, which may be before a page has the controller (the outputs report theirs while the
    // back-end answers the output list that hands the controller to the output page).
    virtual QList<SystemSetupDef::tagVideoFormatAutoType> detectedFormats() const = 0;
signals:
    void signalUpdateVideoSetupInputData();
    void signalUpdateVideoSysFormatData();
    void signalUpdateVideoSysOutputData();
    // One signal covers local time, free-run time and selection together, unlike the inputs,
    // format and outputs, which have one each.
    void signalUpdateVideoTimeCodeData();
    void signalUpdateCameraName();
    void signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);
    void signalSetVideoInputFinish();
    void signalSetVideoOutputFinish();
    void signalSetVideoFormatFinish();
};

// Holds all records by value, so their addresses stay valid as long as the singleton lives; only
// the entries inside the input and output maps are shared with the pages.
class SubSysVideoController : public ISysVideoController {
    Q_OBJECT
public:
    static SubSysVideoController* getInstance();
    SubSysVideoController();

    void initialize(ISystemSetupManager* manager, int clientID) override;
    void initVideoSetupInputData(SystemSetupDef::tagSystemInputSettingList list) override;
    void initVideoSysFormatData(SystemSetupDef::tagSystemFormat format) override;
    void initVideoSysOutputData(SystemSetupDef::tagSystemOutputList list) override;
    void initVideoSysLocalTimeData(SystemSetupDef::tagSystemSystemSetupTime time) override;
    void initVideoSysFreeRunTimeData(SystemSetupDef::tagSystemSystemSetupTime time) override;
    void initVideoSysTimeCodeSelected(bool selected) override;
    void getCameraViscaName(SystemSetupDef::tagSystemCameraNameID names) override;
    void getCameraCameraNameCallback() override;
    InputMap* getVideoSetupInputData() override { return &mInputs; }
    // The record is not const: a write through this pointer changes the stored format at once,
    // without a signal and without anything being sent.
    SystemSetupDef::tagSystemFormat* getVideoSysFormatData() override { return &mFormat; }
    OutputMap* getVideoSysOutputData() override { return &mOutputs; }
    SystemSetupDef::tagSystemSystemSetupTime* getVideoSysLocalTimeData() override { return &mLocalTime; }
    SystemSetupDef::tagFreeRunTimeCode* getVideoSysFreeRunTimeData() override { return &mFreeRun; }
    SystemSetupDef::tagSystemTimeCodeSelected* getVideoSysTimeCodeSelected() override { return &mSelected; }
    QMap<int, QString>* getCameraAllName() override { return &mCameraNames; }
    void updateVideoOutputData() override;
    void setVideoSetupInputData(SystemSetupDef::tagSystemVideoInputSetting* setting) override;
    void setVideoSetupInputDataInfo(SystemSetupDef::tagSystemInputNameAndVISCA* info) override;
    void setVideoSysFormatData(SystemSetupDef::tagSystemFormat* format) override;
    void setVideoSysOutputData(SystemSetupDef::tagSystemOutput* output) override;
    void setVideoSysFreeRunTimeData(SystemSetupDef::tagFreeRunTimeCode* code) override;
    void setVideoSysTimeCodeSelected(SystemSetupDef::tagSystemTimeCodeSelected* selected) override;
    void setSystemShutdown() override;
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) override;
    void setVideoInputFinish() override;
    void setVideoOutputFinish() override;
    void setVideoFormatFinish() override;
    void setVideoInputName(int port, const std::wstring& name) override;
    // QMap returns its values in ascending key order, which gives the port order, and a later
    // report replaces the earlier one under the same key. Reports for ports 3, 1 and 3 again thus
    // give two entries: port 1, then the second report of port 3. The list is a copy, so a report
    // that arrives while a page walks it does no harm.
    QList<SystemSetupDef::tagVideoFormatAutoType> detectedFormats() const override {
        return mDetected.values();
    }

private:
    // Shared by the three time code deliveries, which come in separate calls and are tracked by
    // the three arrival flags below.
    void timeCodePartArrived();

    ISystemSetupManager* mManager = nullptr;
    // Stays -1 until initialize gives the real id.
    int mClientID = -1;
    InputMap mInputs;
    SystemSetupDef::tagSystemFormat mFormat;
    OutputMap mOutputs;
    SystemSetupDef::tagSystemSystemSetupTime mLocalTime;
    SystemSetupDef::tagFreeRunTimeCode mFreeRun;
    SystemSetupDef::tagSystemTimeCodeSelected mSelected;
    // One flag per delivery, because a default-constructed record cannot be told from one that has
    // arrived with the same values.
    bool mLocalArrived = false;
    bool mFreeRunArrived = false;
    bool mSelectedArrived = false;
    // Internal only: getCameraAllName hands out mCameraNames, and no getter exposes this map.
    QMap<int, QString> mCameraTypes;
    QMap<int, QString> mCameraNames;
    QMap<int, SystemSetupDef::tagVideoFormatAutoType> mDetected;
};
