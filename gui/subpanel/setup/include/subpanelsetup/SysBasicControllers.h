// The date/time, panel back-light and language controllers of the setup pages: each keeps the last
// record the system setup service sent, turns a page's choice into one request and tells the page by a
// signal when data has arrived. Process-wide singletons, GUI thread only.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

// Pairs three abstract controllers, which pages use, with implementations that hold the service
// proxy and the client id. Until initialize has run, the proxy is null and the id is -1, so it has
// to come before any request. Data then reaches a page in two steps: a signal, mostly without
// arguments, says that something changed, and the page reads the new state through a getter.
// Date/time and back-light getters give a pointer to the controller's own record, while the
// language getters return plain values.
class ISysDateTimeController : public QObject {
    Q_OBJECT
public:
    static ISysDateTimeController* getInstance();
    static void clearInstance();
    ~ISysDateTimeController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID, bool flag) = 0;
    virtual void initDateTimeData(SystemSetupDef::tagSystemDateTimeParam param) = 0;
    // Points at the live record, not a copy: later data shows through the same pointer, and
    // writing through it changes the controller's state without sending a request. Copy the record
    // if it must stay steady across an edit.
    virtual SystemSetupDef::tagSystemDateTimeParam* getData() = 0;
    virtual void setTime(QDate date, QTime time) = 0;
    virtual void setTimeZone(QString area, QString city) = 0;
    virtual QStringList GetArea() = 0;
    // Expects an area as GetArea lists it, which is a display name and can differ from the folder
    // in the zone database: "US time zones" is looked up under "US".
    virtual QStringList GetRegion(QString area) = 0;
    virtual void UpdateData(SystemSetupDef::tagSystemDateTimeParam param) = 0;
    virtual void UpdateinitData() = 0;
    // The reply to setDateTime, with its result passed on to the page.
    virtual void StartUpdate(int state) = 0;
    virtual void SetTimeRebbot() = 0;
    virtual void initTimeZone() = 0;
    virtual void initData() = 0;
signals:
    void signalInitialDateTimeData();
    void signalUpdateDateTimeData();
    // state: the setDateTime result (1 success, 2 error, 0 failure of no known kind).
    void signalStartUpdate(int state);
};

// Receives the same record type through initDateTimeData and UpdateData, and the interface
// likewise has separate signals for initial and updated data, so a page that needs both has to
// connect to both.
class SubSysDateTimeController : public ISysDateTimeController {
    Q_OBJECT
public:
    // Hides the static method of the same name in the base class and returns the derived type, for
    // code that needs members the interface does not declare.
    static SubSysDateTimeController* getInstance();
    // The zone database the offered cities are checked against.
    static constexpr const char* kZoneInfoRoot = "/usr/share/zoneinfo";
    // The zone database's folder of an area's display name ("US time zones" is "US").
    static QString zoneFolderOfArea(const QString& area);

    void initialize(ISystemSetupManager* manager, int clientID, bool flag) override;
    void initDateTimeData(SystemSetupDef::tagSystemDateTimeParam param) override;
    SystemSetupDef::tagSystemDateTimeParam* getData() override { return &mData; }
    void setTime(QDate date, QTime time) override;
    void setTimeZone(QString area, QString city) override;
    QStringList GetArea() override;
    QStringList GetRegion(QString area) override;
    void UpdateData(SystemSetupDef::tagSystemDateTimeParam param) override;
    void UpdateinitData() override;
    void StartUpdate(int state) override;
    void SetTimeRebbot() override;
    void initTimeZone() override;
    void initData() override;

private:
    // The constructor is private, so without this friendship the static getInstance of the base
    // class could not create the object.
    friend class ISysDateTimeController;
    SubSysDateTimeController();

    SystemSetupDef::tagSystemDateTimeParam mData;
    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    // A QMap holds one value per key and iterates in key order: inserting an existing key replaces
    // its value, and a list built by walking the map comes out sorted, not in the order of
    // insertion.
    QMap<QString, QString> mTimeZones;
    QString mAreas;
};

class ISysLCDController : public QObject {
    Q_OBJECT
public:
    static ISysLCDController* getInstance();
    static void clearInstance();
    ~ISysLCDController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID) = 0;
    // Returns nothing, so the values cannot be used right after the call; read them with
    // getSysBackLightData once signalUpdateLCDData has been emitted.
    virtual void getBackLightInfo() = 0;
    virtual void setSystemLCDData(SystemSetupDef::tagSystemBackLightParam param) = 0;
    virtual SystemSetupDef::tagSystemBackLightParam* getSysBackLightData() = 0;
    virtual void setMainPanelBackLight(int level) = 0;
    virtual void setSubPanelBackLight(int level) = 0;
signals:
    void signalUpdateLCDData();
};

class SubSysLCDController : public ISysLCDController {
    Q_OBJECT
public:
    static SubSysLCDController* getInstance();
    void initialize(ISystemSetupManager* manager, int clientID) override;
    void getBackLightInfo() override;
    void setSystemLCDData(SystemSetupDef::tagSystemBackLightParam param) override;
    // The address of a member, so it is never null, even before any data has arrived; a null test
    // therefore says nothing about whether the record has been filled.
    SystemSetupDef::tagSystemBackLightParam* getSysBackLightData() override { return &mData; }
    void setMainPanelBackLight(int level) override;
    void setSubPanelBackLight(int level) override;

private:
    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    SystemSetupDef::tagSystemBackLightParam mData;
};

class ISysLanguageController : public QObject {
    Q_OBJECT
public:
    static ISysLanguageController* getInstance();
    static void clearInstance();
    ~ISysLanguageController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID) = 0;
    virtual void initLanguageData(SystemSetupDef::tagSystemLanguageParam param) = 0;
    virtual void setSystemLanguage(SystemSetupDef::emSystemLanguageType language) = 0;
    virtual SystemSetupDef::emSystemLanguageType getSystemLanguage() = 0;
    virtual void setInputLanguage(SystemSetupDef::emInputLanguageType language) = 0;
    virtual SystemSetupDef::emInputLanguageType getInputLanguage() = 0;
signals:
    // One signal covers both the system and the input language and does not say which changed, so
    // a receiver should read both getters.
    void signalUpdateLanguageData();
};

class SubSysLanguageController : public ISysLanguageController {
    Q_OBJECT
public:
    static SubSysLanguageController* getInstance();
    void initialize(ISystemSetupManager* manager, int clientID) override;
    void initLanguageData(SystemSetupDef::tagSystemLanguageParam param) override;
    void setSystemLanguage(SystemSetupDef::emSystemLanguageType language) override;
    // Returned by value, so unlike the date/time and back-light records the stored language can be
    // changed only through the controller's methods.
    SystemSetupDef::emSystemLanguageType getSystemLanguage() override { return mSystem; }
    void setInputLanguage(SystemSetupDef::emInputLanguageType language) override;
    SystemSetupDef::emInputLanguageType getInputLanguage() override { return mInput; }

private:
    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    // Both languages read as English until something else is stored, so English before the first
    // record does not show that the back-end is set to it.
    SystemSetupDef::emSystemLanguageType mSystem = SystemSetupDef::SYSTEM_ENGLISH;
    SystemSetupDef::emInputLanguageType mInput = SystemSetupDef::INPUT_ENGLISH;
};
