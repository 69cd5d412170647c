// Shared pieces of the effect, logo and title tests: a NEXT video service that keeps every call it gets
// and a factory that hands it out for interface 68.
#pragma once

#include <INextVideoController.h>
#include <ptc/PTC.h>

#include <string>
#include <vector>

namespace fxtest {

// One recorded call. The name tells which payload member to read: a setter fills only its own one
// of fg, autoInfo, logo and title, and the others stay as default construction left them. clientId
// is filled by the notify and unregister calls and is 0 otherwise.
struct Call {
    Call() = default;
    explicit Call(const char* n) : name(n) {}
    std::string name;
    SceneCommonDefine::tagFGProp fg;
    SceneCommonDefine::tagChromakeyAutoInfo autoInfo;
    SceneCommonDefine::tagLOGOItem logo;
    SceneCommonDefine::tagTitleProp title;
    int clientId = 0;
};

// Turns calls on the video interface into entries of a list that the test owns. Services made by
// one factory share that list, so the entries stand in the order the calls came, whichever service
// got them. The list must outlive the service, which holds a bare pointer to it.
class RecordingService : public INextVideoController {
public:
    explicit RecordingService(std::vector<Call>* calls) : mCalls(calls) {}
    INextVideoControllerCallBack* callback = nullptr;

    // The argument comes by value and is copied into the entry, so a test can check it after the
    // sender's own structure is gone. The three setters below work the same way.
    void setFGProp(SceneCommonDefine::tagFGProp p) override {
        Call c("setFGProp");
        c.fg = p;
        mCalls->push_back(c);
    }
    void setAutoChromakeyInfo(SceneCommonDefine::tagChromakeyAutoInfo i) override {
        Call c("setAutoChromakeyInfo");
        c.autoInfo = i;
        mCalls->push_back(c);
    }
    void setLOGOPosition(SceneCommonDefine::tagLOGOItem l) override {
        Call c("setLOGOPosition");
        c.logo = l;
        mCalls->push_back(c);
    }
    void setTitleProp(SceneCommonDefine::tagTitleProp t) override {
        Call c("setTitleProp");
        c.title = t;
        mCalls->push_back(c);
    }
    // Keeps the pointer as well as the entry, so a test can call back into the client the way a
    // real service would. The entry itself doesn't carry the pointer.
    void registerCallBack(INextVideoControllerCallBack* cb) override {
        callback = cb;
        mCalls->push_back(Call("registerCallBack"));
    }
    // Of the notify structure only clientID is kept.
    void registerNotify(tagNextVideoCtrlNotify r) override {
        Call c("registerNotify");
        c.clientId = r.clientID;
        mCalls->push_back(c);
    }
    // Only records the id: callback still holds the last registered pointer afterwards.
    void unregisterCallBack(int id) override {
        Call c("unregisterCallBack");
        c.clientId = id;
        mCalls->push_back(c);
    }
    void unregisterNotify(int id) override {
        Call c("unregisterNotify");
        c.clientId = id;
        mCalls->push_back(c);
    }

    // From here to updateCameraTally the calls do nothing and leave no entry. A test that needs to
    // see one of them must give it a body that records, as above.
    void initialize(int) override {}
    void selectScene(SceneCommonDefine::tagSceneID) override {}
    void selectInput(SceneCommonDefine::tagInputID) override {}
    void openDirectMode(int) override {}
    void closeDirectMode(int) override {}
    void selectLOGO(SceneCommonDefine::tagLOGOItem) override {}
    void selectTitle(SceneCommonDefine::tagTitleItem) override {}
    void selectCameraSs(CameraCtrl::tagCameraSsData) override {}
    void setTransType(SceneCommonDefine::tagTransItem) override {}
    void selectEffect(SceneCommonDefine::tagEffectInputInfo) override {}
    void selectAUX(SceneCommonDefine::tagAuxItem) override {}
    void selectEffectBGInput(SceneCommonDefine::tagInputID) override {}
    void selectEffectFGInput(SceneCommonDefine::tagInputID) override {}
    void take(int) override {}
    void cut(int) override {}
    void transSpeed(SceneCommonDefine::tagSpeedMode) override {}
    void setFGSnapShot(SceneCommonDefine::tagFGSnapShot) override {}
    void setBGSnapShot(SceneCommonDefine::tagBGSnapShot) override {}
    void saveFGSnapShot(SceneCommonDefine::tagFGSnapShot) override {}
    void saveBGSnapShot(SceneCommonDefine::tagBGSnapShot) override {}
    void setIsFGSnapShotExist(SceneCommonDefine::tagIsFGSnapShotExist) override {}
    void setIsBGSnapShotExist(SceneCommonDefine::tagIsBGSnapShotExist) override {}
    void setTitleOn(SceneCommonDefine::tagOptionStatus) override {}
    void setLOGOOn(SceneCommonDefine::tagOptionStatus) override {}
    void setTransOn(SceneCommonDefine::tagOptionStatus) override {}
    void setCAMOn(SceneCommonDefine::tagOptionStatus) override {}
    void setAuxON(SceneCommonDefine::tagOptionStatus) override {}
    void deleteTitle(SceneCommonDefine::tagTitleID) override {}
    void deleteLOGO(SceneCommonDefine::tagLOGOID) override {}
    void deleteTrans(SceneCommonDefine::tagTransID) override {}
    void deleteCAM(SceneCommonDefine::tagCamID) override {}
    void deleteCAMFG(SceneCommonDefine::tagCamID) override {}
    void deleteAux(SceneCommonDefine::tagAuxID) override {}
    void deleteEffect(SceneCommonDefine::tagEffectID) override {}
    void setTitleIsProtect(SceneCommonDefine::tagOptionIsProtect) override {}
    void setLogoIsProtect(SceneCommonDefine::tagOptionIsProtect) override {}
    void takeStop() override {}
    void controlSignal(SceneCommonDefine::emControlSignal) override {}
    void setAuxClean(int) override {}
    void setAutoChromakeySampleArea(SceneCommonDefine::tagChromakeyAutoArea) override {}
    void setAutoTrackDisableOthers(SceneCommonDefine::tagAutoTrackDisableOthers) override {}
    void setPreviewMode(SceneCommonDefine::tagPreviewMode) override {}
    void updateCameraTally() override {}

private:
    std::vector<Call>* mCalls;
};

// Hands out one recording service for 68 (kept for the test), or none while refusing.
class RecordingFactory : public PTC::IInstanceFactory {
public:
    explicit RecordingFactory(std::vector<Call>* calls) : mCalls(calls) {}
    // The factory owns the services it made, so it has to be destroyed after the code that uses
    // them.
    ~RecordingFactory() override {
        for (RecordingService* s : made)
            delete s;
    }
    bool initialize() override { return true; }
    // Counts the request before deciding, so refused and foreign ids show in asked too. The out
    // pointer is nulled first, which makes null the answer for an id other than 68 and while
    // refusing.
    void createInstance(long id, void** out) override {
        ++asked;
        *out = nullptr;
        if (id != 68 || refuse)
            return;
        // Each accepted request makes a new service. It is converted to the interface type before
        // it becomes a void pointer, because a void pointer may only be cast back to the type it
        // came from.
        made.push_back(new RecordingService(mCalls));
        *out = static_cast<INextVideoController*>(made.back());
    }
    // Can be switched between requests; services already handed out keep working.
    bool refuse = false;
    int asked = 0;
    // In order of creation, so back() is the service handed out last.
    std::vector<RecordingService*> made;

private:
    std::vector<Call>* mCalls;
};

} // namespace fxtest
