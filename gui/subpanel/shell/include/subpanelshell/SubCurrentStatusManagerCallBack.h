// The sub panel's client of the back-end's current status (29): keeps one persisted flag, whether the
// file manager's message box may be shown.
#pragma once

#include <ICurrentStatusManager.h>

#include <QObject>

// Callers use the abstract singleton interface, while the concrete class behind it also receives
// the status service's callbacks. The message box reply is stored whole in one record, and the
// getter answers from that record without asking the service. The notifications with empty bodies
// here are dropped, so they change no state. The factory arrives through setMainPanelFactory()
// after construction; until then the object has no service pointer and its client number is -1.
class SubPanelFactory;

// Keeps the callback interface out of the callers' view: they can read and set the flag but not
// reach the functions meant for the service.
class ISubCurrentStatusManager : public QObject {
    Q_OBJECT
public:
    static ISubCurrentStatusManager* getInstance();
    static void clearInstance();
    virtual void setMainPanelFactory(SubPanelFactory* factory) = 0;
    virtual void setShowFileManagerMessageBox(bool show) = 0;
    virtual bool getShowFileManagerMessageBox() = 0;
};

// The QObject side has to stay the first base, because Qt's moc requires that with multiple
// inheritance.
class SubCurrentStatusManagerCallBack : public ISubCurrentStatusManager,
                                        public ICurrentStatusManagerCallBack {
    Q_OBJECT
public:
    ~SubCurrentStatusManagerCallBack() override;
    void setMainPanelFactory(SubPanelFactory* factory) override;
    void setShowFileManagerMessageBox(bool show) override;
    // Returns the flag of the last stored record, so the answer is only as fresh as that record.
    // If a reply with the flag set is followed by one with it cleared, calls between the two give
    // true and calls after the second give false.
    bool getShowFileManagerMessageBox() override { return mRecord.flag; }

    // Despite the name this returns nothing: the number comes in as the argument.
    void getClientID(int clientID) override;
    // The whole record is replaced, not just the flag, so nothing of the previous one survives a
    // reply.
    void getMessageBoxCanShowCallBack(CurrentStatusDefine::_tagCurrentMessageBoxInfoParam reply) override {
        mRecord = reply;
    }

    // From here to getEffectGroundSelected() the arguments are discarded. The override keyword
    // still matters: if a signature changes in the callback interface, the build fails instead of
    // leaving a function that is no longer called.
    void getTransitionCallBack(CurrentStatusDefine::_tagTransitionParam) override {}
    void getSceneTopCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getTransSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getAuxSelectCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getIsTitle1DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam) override {}
    void getIsTitle2DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam) override {}
    void getIsLogo1DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam) override {}
    void getIsLogo2DisplayCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsDisplayParam) override {}
    void getIsTitle1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getIsTitle2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getIsTransSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getMainTypeCallBack(CurrentStatusDefine::_tagCurrentStatusSceneInputTabParam) override {}
    void getInputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getPIP1InputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getPIP2InputSelectedCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getSceneSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    // Easily confused with getIsTitle1SelectedCallBack() above: this one carries an ID parameter,
    // that one an is-selected parameter. The logo and effect callbacks come in the same pairs.
    void getTitle1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getTitle2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getLogo1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getLogo2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getEffectSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIDParam) override {}
    void getIsAuxSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getIsEffectSelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getIsLogo1SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getIsLogo2SelectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam) override {}
    void getCameraInformationCallBack(CurrentStatusDefine::_tagCameraInformation) override {}
    void getMonTypeCallBack(CurrentStatusDefine::_tagFaderMonitorType) override {}
    void getMonLevelCallBack(CurrentStatusDefine::_tagFaderIntInformation) override {}
    void getLogo1IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam) override {
    }
    void getLogo2IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam) override {
    }
    void
    getTitle1IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam) override {}
    void
    getTitle2IsProtectedCallBack(CurrentStatusDefine::_tagCurrentStatusOptionsIsProtectedParam) override {}
    void getCameraStatusCallBack(CurrentStatusDefine::_tagCurrentCameraInfoParam) override {}
    void getCameraSettingIsDisplayCallBack(CurrentStatusDefine::_tagCameraSettingIsDisplay) override {}
    void getChromakeyBoxPositionCallBack(CurrentStatusDefine::_tagChromakeyAutoBoxPosition) override {}
    // Takes the same parameter type as getPIP1InputSelectedCallBack(), so the compiler will not
    // notice if code is put in the wrong one of the two.
    void getPIP1InputIDCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getPIP2InputIDCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getBGInputIDCallBack(CurrentStatusDefine::_tagInputStatusParam) override {}
    void getEffectGroundSelected(CurrentStatusDefine::_tagEffectSelectGroundParam) override {}

private:
    // Starts at -1, the value held before a number has been assigned.
    int mClientID = -1;
    ICurrentStatusManager* mStatus = nullptr;
    // The empty braces value-initialise the record, since getShowFileManagerMessageBox() can be
    // called before the first reply has filled it.
    CurrentStatusDefine::_tagCurrentMessageBoxInfoParam mRecord{};
};
