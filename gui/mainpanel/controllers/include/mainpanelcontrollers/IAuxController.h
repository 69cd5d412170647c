// The main panel's copy of the current project's AUX source list, the selected and the monitored
// source, and the requests of the AUX option pane.
#pragma once

#include <mainpanelcontrollers/TitlerCallBack.h>

#include <payload/SceneCommonDefineManagerLists.h>
#include <payload/SceneCommonDefineNotices.h>
#include <payload/SystemSetupDef.h>

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

// Panes hold this abstract type and so need neither the service's headers nor the class that talks
// to it. Calls go in through the virtual methods, and changes come back through the signals, which
// a listener can connect to on the interface pointer. Sources are named by id throughout, and a
// record is reached by passing the id to getAuxDataItem().
class MainPanelFactory;
class ISubPanelController;

class IAuxController : public QObject {
    Q_OBJECT
public:
    using AuxList = std::vector<std::shared_ptr<SceneCommonDefine::tagAuxItem>>;
    static constexpr int kMediaPlayerAuxId = 2009;

    static IAuxController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void setTitlerCallBack(TitlerCallBack* titler) = 0;
    // The pointer is not const, so a caller can alter the controller's own list through it; treat
    // it as read-only.
    virtual AuxList* loadAuxData() = 0;
    virtual AuxList* updateAuxData() = 0;
    virtual void selectAux(int id) = 0;
    virtual int getCurrentAuxID() = 0;
    virtual void setCurrentAuxID(int id) = 0;
    virtual int getMonitorAuxID() = 0;
    virtual bool IsMonitorState() = 0;
    virtual void setMonitorAuxID(int id) = 0;
    virtual void setMonitorState(bool on) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int id) = 0;
    virtual void removeAux(int id) = 0;
    virtual bool isAuxItemExitByAuxId(int id) = 0;
    virtual bool isStillAuxFileExitByAuxId(int id) = 0;
    virtual void createTitler(int target) = 0;
    virtual void editAndDeleteTitler(std::wstring path) = 0;
    // A bare pointer and a length: the caller must see to it that order points to at least count
    // ints.
    virtual void sort(int* order, int count) = 0;
    virtual QList<int> getEditInfo() = 0;
    virtual QList<int> getDeleteInfo() = 0;
    virtual void updateAddNumber() = 0;
    virtual bool checkAuxExporting(bool, void*) = 0;
    virtual bool isSelectedMediaPlayer() = 0;
    virtual bool isMonitoredMediaPlayer() = 0;
    // Declared outside the slots sections, so connect to it by member pointer; the string form
    // with SLOT() would not find it.
    virtual void slotMediaFileOpenedAtSubPanel(std::wstring path, std::wstring name) = 0;

signals:
    void signalsInitializeAuxCtrl();
    void signalsUpdateAux();
    void signalsAddAux();
    void signalsEditTitler();
    void signalsDeleteTitler();
    void signalClearMediaFilename();
    void signalGetTotalOfAuxCallbacked(int n);
    void signalAuxMaxNumberError();
    // A queued connection needs this argument type registered with Qt's meta-type system; a direct
    // one does not.
    void signalSetInputName(SceneCommonDefine::tagSystemModifyInputName name);
    void signalsRemoveAUX(QList<int> auxIdList, int iUpdateMode);
    void signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);
};
