// The GUI-side probe: a Qt process on the GUI stubs, run by the Python tests.
//   vxstubs_probe send   the main panel's side: calls the sub panel's, the input-method server's and
//                        the back-end's services (Python listeners at their identities), registers
//                        its callbacks and prints what reaches them;
//   vxstubs_probe serve  the sub panel's side: serves 110, 95 and 92 with recording objects that
//                        print every call and answer as the tests need;
//   vxstubs_probe scene  switching-side clients (camera, next video, titles, logos, inputs, camera
//                        snapshots) towards a stand-in for the back-end: golden calls, then every
//                        reply the stand-in sends printed as it arrives;
//   vxstubs_probe clients <id>...  a client of each service id, registered as the panels do (callback,
//                        then notify from inside the client-id reply), printing every call it gets;
//   vxstubs_probe system the main panel's system clients on the back-end (1, 21, 46, 65, 71), each
//                        registering its notify object from inside its client-id reply.
// Both print one line per event on standard output and end when standard input closes.
#include <vxstubs/VXServedFactory.h>

#include "IAPPEventFilter.h"
#include "IAudioAccessController.h"
#include "IAudioManager.h"
#include "IAudioMixerController.h"
#include "IAudioSetupController.h"
#include "ICameraController.h"
#include "ICameraSsManager.h"
#include "ICurrentStatusManager.h"
#include "IEncodeParamManager.h"
#include "IFileManagerController.h"
#include "IIME.h"
#include "IInputManager.h"
#include "ILogSender.h"
#include "ILogoManager.h"
#include "IMediaFileManager.h"
#include "IMediaPlayController.h"
#include "IMessageCenter.h"
#include "INextVideoController.h"
#include "IPowerManager.h"
#include "IProjectDataManager.h"
#include "IRecordingController.h"
#include "IRemoteDeviceController.h"
#include "IShowTitlerController.h"
#include "ISoftKeyBoardController.h"
#include "IStreamingController.h"
#include "ISubPanelController.h"
#include "ISystemSetupManager.h"
#include "ITitlerManager.h"
#include "IUCSIPCResponder.h"

#include "recorders.h"

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <utf8conv/Utf8.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <langinfo.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Lines come from the GUI thread and, for log lines, from any thread.
void say(const std::string& line) {
    // One lock for the whole process keeps lines from different threads from mixing. std::endl
    // flushes each line, so a reader on a pipe gets it at once rather than when a buffer fills.
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    std::cout << line << std::endl;
}

// The process's log lines on standard output, "log <line>", where the tests count them (and none
// reaches the host's system log).
void logLine(int, const char* line, void*) {
    // The "log " prefix keeps these lines apart from the event lines. The lock in say covers calls
    // from other threads.
    say(std::string("log ") + line);
}

// Lets raw bytes travel in a line whose fields are split by spaces. Each byte is read as unsigned
// char, so 0xe3 gives the digit indexes 14 and 3 and prints as "e3" instead of indexing below the
// table. An empty string prints as "-", which keeps the number of fields fixed.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Wide text becomes UTF-8 before it is spelled in hex, so spaces and line breaks in it can't break
// the line format. L"NONE" comes out as 4e4f4e45.
std::string utf8Hex(const std::wstring& text) {
    return hex(utf8::ws2sOrReplace(text));
}

// Compares the running thread with the one the application object lives in, so it may be called
// only while the QCoreApplication exists.
const char* thread() {
    return QThread::currentThread() == qApp->thread() ? "gui" : "other";
}

std::string clientIdLine(const char* iface, int id) {
    return std::string(iface) + " clientid " + std::to_string(id) + " " + thread();
}

// ---- the main panel's side ------------------------------------------------------------------

class ImeCallBack : public IIMECallBack {
public:
    void resultCallBack(IMEDefine::_controlresult r) override {
        std::ostringstream s;
        s << "IIMECallBack resultCallBack " << utf8Hex(r.wstrComposition) << " " << hex(r.firstList) << " "
          << r.iFirstSize << " " << r.iFirstCount << " " << hex(r.secondList) << " " << r.iSecondSize << " "
          << r.iSecondCount << " " << r.iResult << " " << r.iValue << " " << thread();
        say(s.str());
    }
};

// Prints some callbacks and swallows the others silently, so a missing line for an empty one says
// nothing about its delivery.
class KeyboardCallBack : public ISoftKeyBoardControllerCallBack {
public:
    void sendInputString(std::wstring text) override { say("96 sendInputString " + utf8Hex(text)); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData k) override {
        std::ostringstream s;
        s << "96 sendKey " << k.iType << " " << k.iKey << " " << k.iModifiers << " " << utf8Hex(k.wstrText)
          << " " << k.bAutoRepeat << " " << k.iNativeKey << " " << thread();
        say(s.str());
    }
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos) override {}
    void sendInputStringOnEnterPressing(std::wstring) override {}
    void sendSoftKeyboardState(bool closed) override {
        say(std::string("96 sendSoftKeyboardState ") + (closed ? "1" : "0"));
    }
    void sendInputStringOnTextChanged(std::wstring) override {}
};

// The void pointer carries no type, so T has to be the interface that belongs to id; nothing here
// can check the pair. An id the factory doesn't know leaves p null, and the caller gets null.
template <typename T> T* stub(vxstubs::VXStubFactory& f, long id) {
    void* p = nullptr;
    f.createInstance(id, &p);
    return static_cast<T*>(p);
}

// Holds one stub per service the main panel calls, plus the two callback objects it registers. The
// factory is declared first and so destroyed last, after the stubs that use its senders and
// receiver.
struct MainPanelSide {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    ImeCallBack imeCallBack;
    KeyboardCallBack keyboardCallBack;
    ISubPanelController* sub = nullptr;
    ISoftKeyBoardController* keyboard = nullptr;
    IShowTitlerController* titler = nullptr;
    IIME* ime = nullptr;
    IPowerManager* power = nullptr;

    // Deleting null does nothing, so this also works after run stopped part-way. The callback
    // objects still exist here, because members are destroyed after this body.
    ~MainPanelSide() {
        delete sub;
        delete keyboard;
        delete titler;
        delete ime;
        delete power;
    }

    bool run() {
        // Comes first: without the receiver it makes, createInstance hands out nothing and each
        // stub below would be null.
        if (!factory.initialize())
            return false;
        sub = stub<ISubPanelController>(factory, 110);
        keyboard = stub<ISoftKeyBoardController>(factory, 95);
        titler = stub<IShowTitlerController>(factory, 92);
        ime = stub<IIME>(factory, 39);
        power = stub<IPowerManager>(factory, 71);
        // All five are checked before the first call, so the listeners see either the whole
        // sequence or none of it.
        if (!sub || !keyboard || !titler || !ime || !power)
            return false;
        // The sub panel's listener reads these in this order.
        sub->setEffectPattern(5);
        sub->setTransType(5);
        sub->sendTransSpeed(0.5f);
        sub->clearInstance();
        SceneCommonDefine::tagEffectStatus status;
        status.status = 7;
        status.kind = 2;
        sub->sendEffectStatus(status);
        sub->GetVersion(L"\u65e5\u672c\u8a9e\u306e\u7248 1.32");
        SubCommonDefine::_tagSoftKeyBoardInitData init;
        init.wstrTitle = L"NONE";
        init.wstrText = L"\u30b7\u30fc\u30f3";
        keyboard->show(init);
        SubCommonDefine::_tag_limitInfo limit;
        limit.wstrMessage = L"\u9577\u3059\u304e\u307e\u3059";
        limit.iCode = 4001;
        keyboard->sendLimitInfo(limit);
        keyboard->close();
        // The callback object is a member, not a local, because replies can arrive after run has
        // returned.
        keyboard->registerCallBack(&keyboardCallBack);
        SubCommonDefine::_tagFOLDER_TYPE folder;
        folder.iFolderStatus = 3;
        titler->setFolderStatus(folder);
        // The input-method server's listener.
        ime->switchIM(4);
        ime->registerCallBack(&imeCallBack);
        // The back-end's listener.
        power->closeClient(4);
        // Says that the calls were handed to the stubs, not that they arrived: the senders connect
        // in the background.
        say("sent");
        return true;
    }
};

// ---- the sub panel's side -------------------------------------------------------------------

class RecordingSubPanel : public ISubPanelController {
public:
    // The pointer is printed as "proxy" or "null", because its address would differ from run to
    // run.
    void registerNotify(_tagISubPanelControllerNotify r) override {
        std::ostringstream s;
        s << "110 registerNotify " << r.clientID << " " << (r.notify ? "proxy" : "null");
        say(s.str());
        // A registration whose back channel could not be made leaves the last one in use.
        if (r.notify)
            mNotify.reset(r.notify);
    }
    // The tests' trigger: every notification with a fixed value, to the client registered last.
    void GetVersion(std::wstring text) override {
        say("110 GetVersion " + utf8Hex(text) + " " + thread());
        // The call has already been printed, so a trigger without a registered client still shows
        // up, only without notifications.
        if (!mNotify)
            return;
        mNotify->sendModeDialogShowNotify(true);
        CameraCtrl::tagCamInitStatus init;
        init.camID = 3;
        init.isAllDone = true;
        init.isNotReady = 1;
        mNotify->sendCamInitStatusNotify(init);
        mNotify->enterRecordingPanel();
    }
    // From here on a call prints its name and thread but not its arguments: the line shows that it
    // reached the right method, not what it carried.
    void selectInput(SubCommonDefine::_tagInputData) override { seen("selectInput"); }
    void setEffectPattern(int) override { seen("setEffectPattern"); }
    void selectEffect(SubCommonDefine::_tagEffectData) override { seen("selectEffect"); }
    void sendEffectStatus(SceneCommonDefine::tagEffectStatus) override { seen("sendEffectStatus"); }
    void setAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo) override {
        seen("setAutoChromakeyInfo");
    }
    void selectTitle(SubCommonDefine::_tagTitleData) override { seen("selectTitle"); }
    void selectLogo(SubCommonDefine::_tagLogoData) override { seen("selectLogo"); }
    void tapToShowStreaming() override { seen("tapToShowStreaming"); }
    void tapToShowRecording() override { seen("tapToShowRecording"); }
    void removeSubTab() override { seen("removeSubTab"); }
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE) override { seen("sendQEventNotify"); }
    void tapTake(SubCommonDefine::EMBEDDED_TAKE_TYPE) override { seen("tapTake"); }
    void updatePGM(SceneCommonDefine::tagInputItem) override { seen("updatePGM"); }
    void tapPGM(bool) override { seen("tapPGM"); }
    void takeStart() override { seen("takeStart"); }
    void takeFinished() override { seen("takeFinished"); }
    void SetTimeBeforeReboot() override { seen("SetTimeBeforeReboot"); }
    void StartSub() override { seen("StartSub"); }
    void sendCameraTabShowNotify(bool) override { seen("sendCameraTabShowNotify"); }
    void sendSoftKeyBoardNotify(bool) override { seen("sendSoftKeyBoardNotify"); }
    void setCameraPanMoveOrientation(CameraCtrl::emMoveDirection) override {
        seen("setCameraPanMoveOrientation");
    }
    void setCameraTiltMoveOrientation(CameraCtrl::emMoveDirection) override {
        seen("setCameraTiltMoveOrientation");
    }
    void setCameraPanMoveSpeed(CameraCtrl::emSpeedLevel) override { seen("setCameraPanMoveSpeed"); }
    void setCameraTiltMoveSpeed(CameraCtrl::emSpeedLevel) override { seen("setCameraTiltMoveSpeed"); }
    void setCameraZoomValue(int) override { seen("setCameraZoomValue"); }
    void setSubCameraPanZoomEnable(bool) override { seen("setSubCameraPanZoomEnable"); }
    void setCameraRegisterNotifySuccess() override { seen("setCameraRegisterNotifySuccess"); }
    void sendCameraConnectionNotify(CameraCtrl::tagCamConnectionStatus) override {
        seen("sendCameraConnectionNotify");
    }
    void sendCameraInitStatusNotify(CameraCtrl::tagCamInitStatus) override {
        seen("sendCameraInitStatusNotify");
    }
    void sendModeDialogShowNotify(bool) override { seen("sendModeDialogShowNotify"); }
    void sendRebootDialogShowNotify(bool) override { seen("sendRebootDialogShowNotify"); }
    void sendTransSpeed(float) override { seen("sendTransSpeed"); }
    void sendCamWidgetShowStatus(bool) override { seen("sendCamWidgetShowStatus"); }
    void sendInputTabShowNotify(bool) override { seen("sendInputTabShowNotify"); }
    void sendMediaPlayerTabShowNotify(bool) override { seen("sendMediaPlayerTabShowNotify"); }
    void MediaPlayerOpenNotify(bool) override { seen("MediaPlayerOpenNotify"); }
    void sendEmbeddedAudioStatus(bool) override { seen("sendEmbeddedAudioStatus"); }
    void sendEmbeddedAudioStatusForInitial(bool) override { seen("sendEmbeddedAudioStatusForInitial"); }
    void addSourceStart() override { seen("addSourceStart"); }
    void addSourceFinished() override { seen("addSourceFinished"); }
    void addMediaFileStart() override { seen("addMediaFileStart"); }
    void addMediaFileFinished() override { seen("addMediaFileFinished"); }
    void setTransType(int) override { seen("setTransType"); }
    void setAuxLockFromMain(bool) override { seen("setAuxLockFromMain"); }
    void resetCamera() override { seen("resetCamera"); }
    void projectLoadFinish() override { seen("projectLoadFinish"); }
    void showMessageDialog(bool) override { seen("showMessageDialog"); }
    void enterRecordingPanel() override { seen("enterRecordingPanel"); }
    void showMediaPlayerTab() override { seen("showMediaPlayerTab"); }
    void removeMediaPlayerTab() override { seen("removeMediaPlayerTab"); }
    void selectMediaPlayer(int) override { seen("selectMediaPlayer"); }
    void clearInstance() override { seen("clearInstance"); }

private:
    void seen(const char* name) { say(std::string("110 ") + name + " " + thread()); }
    // The served object owns the back channel it was handed.
    std::unique_ptr<ISubPanelControllerNotify> mNotify;
};

// Prints the arguments of show and sendLimitInfo, and answers a registration from inside the call.
class RecordingKeyboard : public ISoftKeyBoardController {
public:
    void show(SubCommonDefine::_tagSoftKeyBoardInitData d) override {
        std::ostringstream s;
        s << "95 show " << d.iInputMode << " " << utf8Hex(d.wstrTitle) << " " << utf8Hex(d.wstrText) << " "
          << utf8Hex(d.wstrLimitCondition) << " " << d.iMaxLength;
        say(s.str());
    }
    void close() override { say("95 close"); }
    void dummyClose() override { say("95 dummyClose"); }
    void simpleClose() override { say("95 simpleClose"); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData) override { say("95 sendKey"); }
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo l) override {
        say("95 sendLimitInfo " + utf8Hex(l.wstrMessage) + " " + std::to_string(l.iCode));
    }
    void closeLimitBalloon() override { say("95 closeLimitBalloon"); }
    // The keyboard answers only the client registered last; here at once with its closing notice.
    void registerCallBack(ISoftKeyBoardControllerCallBack* callback) override {
        say(std::string("95 registerCallBack ") + (callback ? "proxy" : "null"));
        // A null callback is reported and otherwise ignored, so the previous client stays
        // registered.
        if (!callback)
            return;
        // Takes ownership and deletes the stub of the client registered before.
        mCallBack.reset(callback);
        SubCommonDefine::_tagSoftKeyBoardKeyData closing;
        closing.iType = SubCommonDefine::SOFTKEYBOARD_CLOSED_EVENT;
        closing.iNativeKey = 1;
        mCallBack->sendKey(closing);
        mCallBack->sendSoftKeyboardState(true);
    }
    void showMask() override { say("95 showMask"); }
    void hideMask() override { say("95 hideMask"); }

private:
    std::unique_ptr<ISoftKeyBoardControllerCallBack> mCallBack;
};

class RecordingTitler : public IShowTitlerController {
public:
    void setFolderStatus(SubCommonDefine::_tagFOLDER_TYPE f) override {
        say("92 setFolderStatus " + std::to_string(f.iFolderStatus) + " " + utf8Hex(f.wstrPath));
    }
    void registerCallBack(IShowTitlerControllerCallBack* callback) override {
        say(std::string("92 registerCallBack ") + (callback ? "proxy" : "null"));
        // Unlike the keyboard, a null registration drops the current client: reset deletes its
        // stub and leaves the pointer empty, and the test below then skips the answer.
        mCallBack.reset(callback);
        if (mCallBack)
            mCallBack->showTitler();
    }

private:
    std::unique_ptr<IShowTitlerControllerCallBack> mCallBack;
};

// Needs the serving factory, because it makes server adapters and stubs towards its clients as
// well as opening an endpoint.
struct SubPanelSide {
    vxstubs::VXServedFactory factory{vxstubs::kSubPanelOffset};

    bool run() {
        if (!factory.initialize())
            return false;
        // The cast to the interface comes before the conversion to void*, since the adapter takes
        // the pointer as that interface. The chain stops at the first id the factory refuses, and
        // the side then reports failure.
        bool ok = factory.serve(110, static_cast<ISubPanelController*>(new RecordingSubPanel)) &&
                  factory.serve(95, static_cast<ISoftKeyBoardController*>(new RecordingKeyboard)) &&
                  factory.serve(92, static_cast<IShowTitlerController*>(new RecordingTitler));
        // The tests can wait for this line before calling: the endpoint is open and all three
        // objects are on the receiver.
        if (ok)
            say("serving");
        return ok;
    }
};

// ---- switching-side clients towards a stand-in back-end --------------------------------------------

class TitleClient : public ITitlerManagerCallBack {
public:
    void getTitle1ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    void getTitle2ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    // The id line carries the service's number, 119, while the list replies below carry the
    // callback interface's, 120.
    void getClientID(int id) override { say(clientIdLine("119", id)); }
    void titleIsUpdateCallback() override {}
    void getTitlerPathCallBack(std::wstring) override {}
    void getTotalOfTitle1ListCallBack(int total) override { say("120 total " + std::to_string(total)); }
    void getTotalOfTitle2ListCallBack(int) override {}
    void getTitle1ListBatchedCallBack(SceneCommonDefine::tagGetTitleList l) override {
        // The numbers of the header come first, then one bracket per item. itemCount is printed
        // from the record, not counted from items, so a disagreement between the two shows in the
        // line.
        std::ostringstream s;
        s << "120 batch " << l.start << " " << l.count << " " << l.remaining << " " << l.itemCount << " "
          << l.dataSize;
        for (auto& t : l.items)
            s << " [" << t.iTitleID << " " << t.bSpare << t.bSpare2 << " " << utf8Hex(t.wstrName) << "]";
        say(s.str());
    }
    void getTitle2ListBatchedCallBack(SceneCommonDefine::tagGetTitleList) override {}
};

class NextScenes : public INextVideoControllerCallBack {
public:
    void getClientID(int id) override { say(clientIdLine("68", id)); }
    void initializeCallBack(bool) override {}
    void setTitlePropCallBack(SceneCommonDefine::tagTitleParam) override {}
    void setLOGOPositionCallBack(SceneCommonDefine::tagLOGOParam) override {}
    void setStillImageCallBack(SceneCommonDefine::tagImageInfo) override {}
    void setLogoImageCallBack(SceneCommonDefine::tagImageInfo) override {}
    void setNextSceneCallBack(SceneCommonDefine::tagSceneDesc scene) override {
        say("69 nextScene " + std::to_string(scene.length));
    }
    void setProgramSceneCallBack(SceneCommonDefine::tagSceneDesc) override {}
    void takeCallBack() override {}
    void takeCutCallBack() override {}
    void takeMixCallBack(float) override {}
    void disableComponentsInCleanCallBack(unsigned int) override {}
    void setProgramCompositionWithHardwareCallBack(bool) override {}
    void takeWipeCallBack(SceneCommonDefine::tagWipeInfo) override {}
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc) override {}
    void setAutoChromakeySampleAreaCallBack(SceneCommonDefine::tagChromakeyAutoArea) override {}
    void setChromakeyFRGD1AutoInfoCallBack(SceneCommonDefine::tagChromakeyAutoInfo) override {}
    void setFGPropCallBack(SceneCommonDefine::tagFGProp) override {}
};

// Handles two list forms: one with the camera number and a batch with its start position.
// initialize is answered by a bare count.
class SnapshotClient : public ICameraSsManagerCallBack {
public:
    void getClientID(int id) override { say(clientIdLine("27", id)); }
    void getCameraSsListCallBack(CameraCtrl::tagSnapShotItemParam l) override {
        std::ostringstream s;
        s << "28 list " << l.cameraNo << " " << l.count << " " << l.dataSize;
        for (auto& i : l.items)
            s << " [" << i.iSsID << " " << i.bIsEmpty << "]";
        say(s.str());
    }
    void initializeCallBack(int count) override { say("28 initialize " + std::to_string(count)); }
    void getCameraSnapshotListListCallBack(CameraCtrl::tagSnapShotParam l) override {
        std::ostringstream s;
        s << "28 batch " << l.start << " " << l.count << " " << l.dataSize;
        for (auto& i : l.items)
            s << " [" << i.iSsID << " " << i.bIsEmpty << "]";
        say(s.str());
    }
};

// The stubs are deleted in the destructor body, while the callback objects registered through them
// still exist as members.
struct SwitchingClients {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    TitleClient titles;
    SnapshotClient snapshots;
    NextScenes next;
    recorders::CurrentStatusManagerCallBackRecorder status;
    ICameraController* camera = nullptr;
    INextVideoController* nextVideo = nullptr;
    ITitlerManager* titler = nullptr;
    ILogoManager* logos = nullptr;
    IInputManager* inputs = nullptr;
    ICameraSsManager* cameraSs = nullptr;
    ICurrentStatusManager* current = nullptr;

    ~SwitchingClients() {
        delete current;
        delete camera;
        delete nextVideo;
        delete titler;
        delete logos;
        delete inputs;
        delete cameraSs;
    }

    // Builds a property whose length matches its data. The size is read before the string is
    // moved, because a moved-from string has no dependable content.
    static CameraCtrl::tagCamProp prop(int code, std::string data) {
        CameraCtrl::tagCamProp p;
        p.clientID = 4;
        p.propertyCode = code;
        p.length = static_cast<int>(data.size());
        p.data = std::move(data);
        return p;
    }

    bool run() {
        if (!factory.initialize())
            return false;
        camera = stub<ICameraController>(factory, 24);
        nextVideo = stub<INextVideoController>(factory, 68);
        titler = stub<ITitlerManager>(factory, 119);
        logos = stub<ILogoManager>(factory, 48);
        inputs = stub<IInputManager>(factory, 43);
        cameraSs = stub<ICameraSsManager>(factory, 27);
        current = stub<ICurrentStatusManager>(factory, 29);
        if (!camera || !nextVideo || !titler || !logos || !inputs || !cameraSs || !current)
            return false;
        // The stand-in reads these in this order.
        camera->setCamProp(prop(CameraCtrl::E_CAM_WB_MODE, std::string("\x02\x00\x00\x00", 4)));
        // The explicit length matters for binary payloads: a literal with zero bytes would
        // otherwise end at the first of them, turning the four bytes of the mode above into one.
        camera->setCamProp(prop(CameraCtrl::B_CAM_IS_BACKLIGHT_ON, std::string("\x01", 1)));
        // A property without a value: empty data, length 0.
        camera->setCamProp(prop(CameraCtrl::CAM_RESET_CAMERA, std::string()));
        // Four 32-bit numbers, written low byte first whatever the machine's byte order. The value
        // 3 becomes 03 00 00 00, and the whole payload is 16 bytes.
        std::string panTilt;
        for (int32_t v : {1, 3, 2, 3})
            for (int b = 0; b < 4; ++b)
                panTilt += static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF);
        camera->setCamProp(prop(CameraCtrl::S_CAM_PAN_AND_TILT, panTilt));
        // The two flags differ, so a swap of them on the wire would be visible.
        SceneCommonDefine::tagTitleItem title;
        title.iClientID = 4;
        title.iTitleID = 12;
        title.bSpare = false;
        title.bSpare2 = true;
        nextVideo->selectTitle(title);
        SceneCommonDefine::tagRenameTitle renameTitle;
        renameTitle.clientID = 4;
        renameTitle.titleID = 7;
        renameTitle.listNo = 2;
        renameTitle.name = L"t";
        titler->renameTitle(renameTitle);
        SceneCommonDefine::tagrenameLogo renameLogo;
        renameLogo.clientID = 4;
        renameLogo.listNo = 2;
        renameLogo.logoID = 7;
        renameLogo.name = L"l";
        logos->rename(renameLogo);
        logos->logo1IsUpdate();
        titler->title2IsUpdate();
        inputs->InputIsUpdate();
        // A snapshot as a request: its empty flag as the integer 1, not the list's boolean.
        CameraCtrl::tagCameraSsData snapshot;
        snapshot.iClientID = 4;
        snapshot.iSsID = 3;
        snapshot.bIsEmpty = true;
        nextVideo->selectCameraSs(snapshot);
        // Registrations last: the stand-in answers them and then sends its replies.
        titler->registerCallBack(&titles);
        nextVideo->registerCallBack(&next);
        cameraSs->registerCallBack(&snapshots);
        // This service names its registration differently from the others, which is why
        // ListClients has a separate overload for it.
        current->registerCallbackFunc(&status);
        say("sent");
        return true;
    }
};

// ---- the system clients on the back-end -------------------------------------------------------

class AppEventClient : public IAPPEventFilterCallBack, public IAPPEventFilterNotify {
public:
    // Must be set before the callback is registered, because setClientID calls through it.
    // SystemClients owns the stub and deletes it.
    IAPPEventFilter* service = nullptr;
    void setClientID(int id) override {
        say(clientIdLine("1", id));
        // The notify registration needs the client id, so it is sent from this reply. The same
        // object is both callback and notify; the cast chooses the notify base.
        service->registerNotify({static_cast<IAPPEventFilterNotify*>(this), id});
    }
    void postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent e) override {
        std::ostringstream s;
        s << "3 postAPPEventFilterNotify " << e.iClientID << " " << e.emLockType << " " << e.bIsLock << " "
          << e.emRevicer << " " << thread();
        say(s.str());
    }
    void postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent) override {
        say("3 postRestoreOriginalNotify");
    }
    void postRestoreFocusNotify() override { say("3 postRestoreFocusNotify"); }
};

// Follows the event filter client: the id reply leads to the notify registration with that id.
class ResponderClient : public IUCSIPCResponderCallBack, public IUCSIPCResponderNotify {
public:
    IUCSIPCResponder* service = nullptr;
    void setClientID(int id) override {
        say(clientIdLine("21", id));
        service->registerNotify({static_cast<IUCSIPCResponderNotify*>(this), id});
    }
    void postUCSACKSemaphore() override { say("23 postUCSACKSemaphore"); }
};

// The client id comes to the notify object itself here, so there is no second registration and no
// service pointer to keep. Log messages are dropped.
class LogClient : public ILogSenderNotify {
public:
    void getClientID(int id) override { say(clientIdLine("46", id)); }
    void sendLogMessage(MessageDefine::_tagLogMessage) override {}
};

// Prints posted messages, with both texts in hex; the top-window, close and bar callbacks are left
// empty.
class MessageClient : public IMessageCenterCallBack, public IMessageCenterNotify {
public:
    IMessageCenter* service = nullptr;
    void setClientID(int id) override {
        say(clientIdLine("65", id));
        service->registerNotify({static_cast<IMessageCenterNotify*>(this), id});
    }
    void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}
    void postMessageNotify(MessageDefine::_tagMessageParam p) override {
        std::ostringstream s;
        s << "67 postMessageNotify " << p.clientID << " " << p.topWindow << " " << p.boxType << " "
          << utf8Hex(p.extraText) << " " << utf8Hex(p.text) << " " << p.messageID << " " << thread();
        say(s.str());
    }
    void closeMessageNotify(MessageDefine::_tagCloseParam) override {}
    void getTopWindowNotify(MessageDefine::_emTopWindow) override {}
    void showBarNotify(MessageDefine::_tagBarParam) override {}
};

// Once registered with its id, it prints a fixed line for each power event; only the id line names
// the thread.
class PowerClient : public IPowerManagerCallBack, public IPowerManagerNotify {
public:
    IPowerManager* service = nullptr;
    void getClientID(int id) override {
        say(clientIdLine("71", id));
        service->registerNotify({static_cast<IPowerManagerNotify*>(this), id});
    }
    void powerOn() override { say("73 powerOn"); }
    void powerOff() override { say("73 powerOff"); }
    void willPowerOffNotify() override { say("73 willPowerOffNotify"); }
};

// Four clients hold their own service pointer, which their id replies need; the log client has
// none, so its stub is kept in logService.
struct SystemClients {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    AppEventClient app;
    ResponderClient responder;
    LogClient log;
    MessageClient message;
    PowerClient power;

    // The stubs go before the client objects, which are members and still alive during this body.
    // Pointers that were not filled are null, and deleting them does nothing.
    ~SystemClients() {
        delete app.service;
        delete responder.service;
        delete message.service;
        delete power.service;
        delete logService;
    }

    bool run() {
        if (!factory.initialize())
            return false;
        app.service = stub<IAPPEventFilter>(factory, 1);
        responder.service = stub<IUCSIPCResponder>(factory, 21);
        logService = stub<ILogSender>(factory, 46);
        message.service = stub<IMessageCenter>(factory, 65);
        power.service = stub<IPowerManager>(factory, 71);
        if (!app.service || !responder.service || !logService || !message.service || !power.service)
            return false;
        // Queued until the back-end's endpoint opens.
        app.service->registerCallBack(&app);
        responder.service->registerCallBack(&responder);
        // Registers with id 0 because no id exists yet; the reply brings it through
        // LogClient::getClientID.
        logService->registerNotify({&log, 0});
        message.service->registerCallBack(&message);
        power.service->registerCallBack(&power);
        // Printed when the registrations have been handed over; the "clientid" lines show which of
        // them have been answered.
        say("registered");
        return true;
    }

    ILogSender* logService = nullptr;
};

// ---- recorded clients of any service ---------------------------------------------------------------

// The lists the "clients" mode reads in batches: on the reply that announces the total (one integer)
// it asks for the first window, on each batch reply for the next while something remains. The batch
// reply's integers are found at pos, num and remain (the recorders print a record's integers in
// wire order).
struct Follow {
    std::string name;
    // Id of the callback interface that delivers the replies, not of the service asked: 60 for the
    // lists of service 59.
    long iface;
    // The two callbacks to react to, compared as text with the op a recorder reports: first the
    // one with the total, then the one with a batch.
    std::string total;
    std::string batch;
    // Zero-based places among the reply's integers. With 3, 4, 5 the first three numbers are
    // skipped; the project list uses 0, 1 and 3, passing over the number at place 2.
    size_t pos, num, remain;
    std::function<void(int start, int count)> ask;
};
// A function-local static, since recorders::record is a free function and has no RecordedClients
// to look in. Outside the "clients" mode the list stays empty and record only prints.
std::vector<Follow>& follows() {
    static std::vector<Follow> lists;
    return lists;
}

// Binds a stub, its list method and a builder for the request record into the two-number form
// Follow needs. Request is deduced from both the method and the builder, so callers must pass a
// real std::function: a bare lambda would not match. The stub is held as a plain pointer and has
// to outlive the result.
template <typename Service, typename Request>
std::function<void(int, int)> asker(Service* s, void (Service::*op)(Request), int clientId, const char* name,
                                    std::function<Request(int, int, int)> make) {
    return [s, op, clientId, name, make](int start, int count) {
        say(std::string("ask ") + name + " " + std::to_string(start) + " " + std::to_string(count));
        (s->*op)(make(clientId, start, count));
    };
}

// The recording client of the "clients" mode and its id, for the commands a test gives.
std::pair<IRecordingController*, int>& recording() {
    // Null and -1 until the client of service 81 has received its id; the command handler in main
    // uses the null to tell that there is nobody to command.
    static std::pair<IRecordingController*, int> client{nullptr, -1};
    return client;
}

// The next-video client of the "clients" mode and its id, for the take a test asks for.
std::pair<INextVideoController*, int>& nextVideo() {
    // Filled in the same way for service 68, and read by the "take" command.
    static std::pair<INextVideoController*, int> client{nullptr, -1};
    return client;
}

// Makes one client per service id on the command line. Their callbacks go to recorders::record,
// which prints them and drives the batch lists; requests that need a client id start in the hook
// that run installs.
struct RecordedClients {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    std::vector<std::shared_ptr<void>> kept;
    // Released before the recorders they call.
    std::vector<std::shared_ptr<void>> stubs;
    // The explicit order keeps the recorders valid while the stubs are torn down; clearing kept
    // first would leave stubs pointing at freed objects.
    ~RecordedClients() {
        stubs.clear();
        kept.clear();
    }

    bool run(int argc, char** argv) {
        if (!factory.initialize())
            return false;
        // Requests the tests read back once a client is in.
        recorders::afterClientId() = [](long service, int clientId, void* stub) {
            // The hook gets the stub untyped, and the service id decides the cast. It is installed
            // before the loop below registers anything, so no id reply can come too early.
            // Services without a branch just stay registered.
            if (service == 29) {
                static_cast<ICurrentStatusManager*>(stub)->getCameraInformation(clientId);
            } else if (service == 68) {
                // Remembered so that a later "take" on standard input has a client to act for.
                nextVideo() = {static_cast<INextVideoController*>(stub), clientId};
                SceneCommonDefine::tagInputID input;
                input.clientID = clientId;
                input.index = 0;
                input.inputID = 1003;
                static_cast<INextVideoController*>(stub)->selectInput(input);
            } else if (service == 11) {
                // Two reads with different request shapes: a plain client id, and a record that
                // also names fader 3.
                auto* audio = static_cast<IAudioManager*>(stub);
                audio->getAudioSetupData(clientId);
                LAAudioDefine::_tagGetAccessDataParam access;
                access.clientID = clientId;
                access.faderNumber = 3;
                audio->getAccessData(access);
            } else if (service == 114) {
                auto* setup = static_cast<ISystemSetupManager*>(stub);
                setup->getVideoSetupSystemFormat(clientId);
                SystemSetupDef::tagSystemInputSettingInfo input;
                input.iClientID = clientId;
                input.setting.iPortNumber = 1;
                input.setting.wstrName = L"CAM 1";
                setup->setVideoSetupInput(input);
            } else if (service == 59) {
                // The movie and VOD clip lists, read in batches of 20 as the media player pages read them.
                auto* player = static_cast<IMediaPlayController*>(stub);
                using Info = MediaPlayDefine::_tagMediaPlayDisplayInfo;
                // Spelled as std::function for the deduction in asker. With the arguments 4, 20,
                // 20 it asks for 20 clips from position 20 on behalf of client 4.
                std::function<Info(int, int, int)> info = [](int cid, int start, int count) {
                    Info i;
                    i.clientID = cid, i.transPos = start, i.transNum = count;
                    return i;
                };
                // Both lists are entered before either total is requested, so a reply finds its
                // entry. They share interface 60 and are told apart by callback name.
                follows().push_back(
                    {"movies", 60, "initializeMovieListCallBack", "getMovieListCallBack", 3, 4, 5,
                     asker(player, &IMediaPlayController::getMovieList, clientId, "movies", info)});
                follows().push_back(
                    {"vod", 60, "initializeStreamingListCallBack", "getStreamingListCallBack", 3, 4, 5,
                     asker(player, &IMediaPlayController::getStreamingList, clientId, "vod", info)});
                player->initializeMovieList(clientId);
                player->initializeStreamingList(clientId);
            } else if (service == 36) {
                // Two categories of the file library.
                auto* files = static_cast<IFileManagerController*>(stub);
                using Window = FileManagerDefine::_tagFilesTransNum;
                std::function<Window(int, int, int)> window = [](int cid, int start, int count) {
                    Window w;
                    w.clientID = cid, w.transPos = start, w.transNum = count;
                    return w;
                };
                // The places differ from the media player's lists: here a single integer precedes
                // the position.
                follows().push_back(
                    {"files-titles", 37, "initializeTitleListCallBack", "getTitleListCallBack", 1, 2, 3,
                     asker(files, &IFileManagerController::getTitleList, clientId, "files-titles", window)});
                follows().push_back(
                    {"files-logos", 37, "initializeLogoListCallBack", "getLogoListCallBack", 1, 2, 3,
                     asker(files, &IFileManagerController::getLogoList, clientId, "files-logos", window)});
                files->initializeTitleList(clientId);
                files->initializeLogoList(clientId);
            } else if (service == 33) {
                // The encode presets: all of them in one reply.
                static_cast<IEncodeParamManager*>(stub)->getEncodeParamList(clientId);
            } else if (service == 81) {
                // No request goes out at once; this client waits for commands on standard input.
                recording() = {static_cast<IRecordingController*>(stub), clientId};
            } else if (service == 76) {
                auto* projects = static_cast<IProjectDataManager*>(stub);
                using Window = SystemSetupDef::tagSystemProjectParam;
                std::function<Window(int, int, int)> window = [](int cid, int start, int count) {
                    Window w;
                    w.iClientID = cid, w.iTransPos = start, w.iTransNum = count;
                    return w;
                };
                follows().push_back(
                    {"projects", 77, "initializeProjectListCallBack", "getProjectListCallBack", 0, 1, 3,
                     asker(projects, &IProjectDataManager::getProjectList, clientId, "projects", window)});
                // Requests only the total; the windows after it are asked for from
                // recorders::record.
                projects->initializeProjectList(clientId);
            }
        };
        // Ids start at argv[2], after the mode. Text that is not a number becomes 0 with atol, an
        // id servingOffset doesn't know, so there is no stub and run fails.
        for (int i = 2; i < argc; ++i) {
            long id = std::atol(argv[i]);
            void* stub = nullptr;
            factory.createInstance(id, &stub);
            // The first id that can't be created or registered ends the run, and main then exits
            // with 2.
            if (!stub || !recorders::registerClient(id, stub, kept))
                return false;
            // The stubs stay for the life of the clients, as a panel keeps them.
            stubs.emplace_back(stub, [id](void* p) { recorders::release(id, p); });
        }
        say("registered");
        return true;
    }
};

// ---- complete lists read in batches from the back-end --------------------------------------------

// One list read as the main panel reads it: the total, then batches of at most 20 from start 0, the
// next at start + 20 while something remains. Prints every batch and, at the end, the ids in order.
struct Reading {
    explicit Reading(std::string n) : name(std::move(n)) {}
    std::string name;
    // Must be set before the total is requested, because onTotal calls it without testing it.
    std::function<void(int start, int count)> ask;
    // Used after the first request only for a list that doesn't report what remains.
    int total = -1;
    std::vector<long long> ids;

    // Starts the reading over, so a repeated total doesn't mix old ids with new ones.
    void onTotal(int t) {
        total = t;
        ids.clear();
        say("list " + name + " total " + std::to_string(t) + " " + thread());
        // A total of 45 asks for 20 from 0, a total of 7 for just 7. An empty list is still asked
        // for, with count 0, so that an empty batch in reply leads to the "complete 0" line.
        ask(0, t < 1 ? 0 : std::min(t, kBatch));
    }
    // remaining < 0: the list says nothing of what remains (the snapshot list); it ends at the total.
    void onBatch(int start, int count, int remaining, int items, int bytes,
                 const std::vector<long long>& got) {
        // Ids are added before the end is tested, so the last batch is part of the final line.
        ids.insert(ids.end(), got.begin(), got.end());
        std::ostringstream s;
        s << "batch " << name << " " << start << " " << count << " " << remaining << " " << items << " "
          << bytes;
        say(s.str());
        // A reported remainder decides by itself. Without one, the end of this batch is compared
        // with the total: start 20 with 20 items gives 40, which is below 45, so another batch
        // follows.
        bool more = remaining >= 0 ? remaining > 0 : start + items < total;
        // The items test stops replies with nothing in them from causing requests without end; the
        // reading then finishes with what it has.
        if (more && items > 0) {
            // With a remainder, start 0 and 25 remaining ask for 20 from 20, then 5 remaining asks
            // for 5 from 40. Otherwise the position advances by the items received and the count
            // comes from the total.
            int next = remaining >= 0 ? start + kBatch : start + items;
            ask(next, std::min(remaining >= 0 ? remaining : total - next, kBatch));
            return;
        }
        // The number before the ids is how many were gathered, not the announced total, so a list
        // that ended short can be seen. The ids 5, 6, 9 give "complete 3 5 6 9".
        std::ostringstream done;
        done << "list " << name << " complete " << ids.size();
        for (long long id : ids)
            done << " " << id;
        say(done.str());
    }
    static constexpr int kBatch = 20;
};

// The same record type serves for request and reply. Its reply counters are set to 0 so that no
// unset values go out with the request.
template <typename List> List window(int clientId, int start, int count) {
    List l;
    l.clientID = clientId;
    l.start = start;
    l.count = count;
    l.remaining = 0;
    l.itemCount = 0;
    l.dataSize = 0;
    return l;
}

// Turns a typed batch into plain numbers, so the paging logic exists once for different item
// types. idOf picks the id and may also print the item; it runs for all items before onBatch
// prints the batch line.
template <typename List, typename IdOf> void deliver(Reading& r, const List& l, IdOf idOf) {
    std::vector<long long> ids;
    for (auto& item : l.items)
        ids.push_back(idOf(item));
    r.onBatch(l.start, l.count, l.remaining, l.itemCount, l.dataSize, ids);
}

// Overrides the total and batch callbacks and leaves the others to the recorder. The total starts
// the reading, and each batch carries it on.
class SceneLists : public recorders::SceneManagerCallBackRecorder {
public:
    Reading reading{"scenes"};
    void getTotalOfSceneListCallBack(int count) override { reading.onTotal(count); }
    void getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList l) override {
        deliver(reading, l, [](const SceneCommonDefine::tagSceneItem& i) { return i.iSceneID; });
    }
};

// Pages like the scenes, but the id function also prints an "input" line per item, with id, type
// and port. These lines come before the "batch inputs" line they belong to.
class InputLists : public recorders::InputManagerCallBackRecorder {
public:
    Reading reading{"inputs"};
    void getTotalOfInputListCallBack(int count) override { reading.onTotal(count); }
    void getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList l) override {
        deliver(reading, l, [](const SceneCommonDefine::tagInputItem& i) {
            say("input " + std::to_string(i.iInputID) + " " + std::to_string(i.iType) + " " +
                std::to_string(i.iPortNum));
            return i.iInputID;
        });
    }
};

// Passes the total and the batches straight to its one Reading.
class AuxLists : public recorders::AuxManagerCallBackRecorder {
public:
    Reading reading{"aux"};
    void getTotalOfAUXListCallBack(int count) override { reading.onTotal(count); }
    void getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList l) override {
        deliver(reading, l, [](const SceneCommonDefine::tagAuxItem& i) { return i.iAuxID; });
    }
};

class EffectLists : public recorders::EffectManagerCallBackRecorder {
public:
    Reading reading{"effects"};
    void getTotalOfEffectListCallBack(int count) override { reading.onTotal(count); }
    void getEffectListBatchedCallBack(SceneCommonDefine::tagGetEffectList l) override {
        // The id is the first word of the item's 288-byte image, which the adapter takes only whole.
        deliver(reading, l, [](const SceneCommonDefine::tagEffectItem& i) {
            // Fails the build if the image changes size, since the id is taken from inside it.
            static_assert(sizeof(i.effect) == 288, "effect image");
            return i.effect.iID;
        });
    }
};

class TransLists : public recorders::TransManagerCallBackRecorder {
public:
    Reading reading{"transitions"};
    void getTotalOfTransListCallBack(int count) override { reading.onTotal(count); }
    void getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList l) override {
        deliver(reading, l, [](const SceneCommonDefine::tagTransItem& i) { return i.transID; });
    }
};

// Each layer has a Reading with its own total and ids, so replies for the two layers may come
// interleaved without mixing.
class LogoLists : public recorders::LogoManagerCallBackRecorder {
public:
    Reading layer1{"logo1"};
    Reading layer2{"logo2"};
    void getTotalOfLogo1ListCallBack(int count) override { layer1.onTotal(count); }
    void getTotalOfLogo2ListCallBack(int count) override { layer2.onTotal(count); }
    void getLogo1ListBatchedCallBack(SceneCommonDefine::tagGetLogoList l) override {
        deliver(layer1, l, [](const SceneCommonDefine::tagLOGOItem& i) { return i.iLogoID; });
    }
    void getLogo2ListBatchedCallBack(SceneCommonDefine::tagGetLogoList l) override {
        deliver(layer2, l, [](const SceneCommonDefine::tagLOGOItem& i) { return i.iLogoID; });
    }
};

// Arranged like the logo lists, with one Reading for each title layer.
class TitleLists : public recorders::TitlerManagerCallBackRecorder {
public:
    Reading layer1{"title1"};
    Reading layer2{"title2"};
    void getTotalOfTitle1ListCallBack(int count) override { layer1.onTotal(count); }
    void getTotalOfTitle2ListCallBack(int count) override { layer2.onTotal(count); }
    void getTitle1ListBatchedCallBack(SceneCommonDefine::tagGetTitleList l) override {
        deliver(layer1, l, [](const SceneCommonDefine::tagTitleItem& i) { return i.iTitleID; });
    }
    void getTitle2ListBatchedCallBack(SceneCommonDefine::tagGetTitleList l) override {
        deliver(layer2, l, [](const SceneCommonDefine::tagTitleItem& i) { return i.iTitleID; });
    }
};

// The count that answers initialize takes the place of a total callback here.
class SnapshotLists : public recorders::CameraSsManagerCallBackRecorder {
public:
    Reading reading{"snapshots"};
    void initializeCallBack(int count) override { reading.onTotal(count); }
    void getCameraSnapshotListListCallBack(CameraCtrl::tagSnapShotParam l) override {
        std::vector<long long> ids;
        for (auto& i : l.items)
            ids.push_back(i.iSsID);
        // The -1 says that no remainder is reported, and l.count stands for both the window and
        // the number of items. The reading therefore ends when start plus count reaches the total.
        reading.onBatch(l.start, l.count, -1, l.count, l.dataSize, ids);
    }
};

// Prints the exact bits of a float, so the tests can compare without decimal rounding: 12.0f gives
// 41400000. memcpy reads the bits without breaking the aliasing rules, and the buffer holds eight
// digits and the terminating null.
std::string floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Replaces the recorder's line for this one reply with one that gives the coordinates as bit
// patterns.
class StatusLists : public recorders::CurrentStatusManagerCallBackRecorder {
public:
    void getChromakeyBoxPositionCallBack(CurrentStatusDefine::_tagChromakeyAutoBoxPosition r) override {
        say("30 getChromakeyBoxPositionCallBack " + std::to_string(r.clientID) + " " +
            floatBits(r.leftUpPosX) + " " + floatBits(r.leftUpPosY) + " " + floatBits(r.rightDownPosX) + " " +
            floatBits(r.rightDownPosY) + " " + thread());
    }
};

class NextSceneWords : public recorders::NextVideoControllerCallBackRecorder {
public:
    // The descriptor's first two words: the background's source type and id.
    void setNextSceneCallBack(SceneCommonDefine::tagSceneDesc scene) override {
        say("69 setNextSceneCallBack " + std::to_string(scene.length) + " " +
            std::to_string(static_cast<int>(scene.data.bgSrcType)) + " " +
            std::to_string(scene.data.bgSrcId) + " " + thread());
    }
};

// The services are read side by side, so lines of different lists can be mixed in the output.
// Within one list, the next batch is requested only after the last has arrived.
struct ListClients {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    SceneLists scenes;
    InputLists inputs;
    AuxLists aux;
    EffectLists effects;
    TransLists transitions;
    LogoLists logos;
    TitleLists titles;
    SnapshotLists snapshots;
    StatusLists status;
    NextSceneWords next;
    // Released before the callbacks they were registered with.
    std::vector<std::shared_ptr<void>> stubs;
    // Emptied here so that the deleters run while the callback members still exist.
    ~ListClients() { stubs.clear(); }

    // Registers the callback; once the id is in, reads the lists through the service.
    template <typename Service, typename CallBack, typename Then>
    bool client(long id, CallBack& callback, Then then) {
        Service* service = stub<Service>(factory, id);
        if (!service)
            return false;
        // The deleter casts back to Service, because deleting through a void pointer is undefined.
        // The raw pointer kept by the lambda below stays valid as long as stubs holds it.
        stubs.emplace_back(service, [](void* p) { delete static_cast<Service*>(p); });
        // Set before the registration, since that is what brings the id reply. then is copied into
        // the lambda, because it can be called after client has returned.
        callback.onClientId = [this, service, then, id](int cid) {
            say(clientIdLine(std::to_string(id).c_str(), cid));
            then(service, cid);
        };
        registerWith(service, &callback);
        return true;
    }
    // The general case. For ICurrentStatusManager the second template is chosen, being more
    // specialised, and calls registerCallbackFunc instead.
    template <typename Service, typename CallBack> static void registerWith(Service* s, CallBack* c) {
        s->registerCallBack(c);
    }
    template <typename CallBack> static void registerWith(ICurrentStatusManager* s, CallBack* c) {
        s->registerCallbackFunc(c);
    }

    bool run() {
        if (!factory.initialize())
            return false;
        // With &= each client is tried even after one has failed, but "registered" is printed only
        // when all of them have a stub.
        bool ok = true;
        ok &= client<ISceneManager>(90, scenes, [this](ISceneManager* s, int cid) {
            // Set before the total is requested. It keeps the service and the client id by value,
            // since the enclosing call is over when later batches arrive.
            scenes.reading.ask = [s, cid](int start, int count) {
                s->getSceneListBatch(window<SceneCommonDefine::tagGetSceneList>(cid, start, count));
            };
            s->getTotalOfSceneList(cid);
        });
        ok &= client<IInputManager>(43, inputs, [this](IInputManager* s, int cid) {
            inputs.reading.ask = [s, cid](int start, int count) {
                s->getInputListBatched(window<SceneCommonDefine::tagGetInputList>(cid, start, count));
            };
            s->getTotalOfInputList(cid);
        });
        ok &= client<IAuxManager>(18, aux, [this](IAuxManager* s, int cid) {
            aux.reading.ask = [s, cid](int start, int count) {
                s->getAUXListBatched(window<SceneCommonDefine::tagGetAuxList>(cid, start, count));
            };
            s->getTotalOfAUXList(cid);
        });
        ok &= client<IEffectManager>(31, effects, [this](IEffectManager* s, int cid) {
            effects.reading.ask = [s, cid](int start, int count) {
                s->getEffectListBatched(window<SceneCommonDefine::tagGetEffectList>(cid, start, count));
            };
            s->getTotalOfEffectList(cid);
        });
        ok &= client<ITransManager>(122, transitions, [this](ITransManager* s, int cid) {
            transitions.reading.ask = [s, cid](int start, int count) {
                s->getTransListBatched(window<SceneCommonDefine::tagGetTransList>(cid, start, count));
            };
            s->getTotalOfTransList(cid);
        });
        ok &= client<ILogoManager>(48, logos, [this](ILogoManager* s, int cid) {
            // Both layers are wired before the first total is requested, so either may answer
            // first.
            logos.layer1.ask = [s, cid](int start, int count) {
                s->getLogo1ListBatched(window<SceneCommonDefine::tagGetLogoList>(cid, start, count));
            };
            logos.layer2.ask = [s, cid](int start, int count) {
                s->getLogo2ListBatched(window<SceneCommonDefine::tagGetLogoList>(cid, start, count));
            };
            s->getTotalOfLogo1List(cid);
            s->getTotalOfLogo2List(cid);
        });
        ok &= client<ITitlerManager>(119, titles, [this](ITitlerManager* s, int cid) {
            titles.layer1.ask = [s, cid](int start, int count) {
                s->getTitle1ListBatched(window<SceneCommonDefine::tagGetTitleList>(cid, start, count));
            };
            titles.layer2.ask = [s, cid](int start, int count) {
                s->getTitle2ListBatched(window<SceneCommonDefine::tagGetTitleList>(cid, start, count));
            };
            s->getTotalOfTitle1List(cid);
            s->getTotalOfTitle2List(cid);
        });
        ok &= client<ICameraSsManager>(27, snapshots, [this](ICameraSsManager* s, int cid) {
            snapshots.reading.ask = [s, cid](int start, int count) {
                // This request is a different type from the tagSnapShotParam of the reply, so it
                // is filled here rather than by window.
                CameraCtrl::tagCameraSsParam p;
                p.clientID = cid;
                p.start = start;
                p.count = count;
                s->getCameraSnapshotsList(p);
            };
            // The answer, initializeCallBack with the count, is what starts the reading.
            s->initialize(cid);
        });
        // Pixel corners (the back-end keeps whole numbers), far from the stored ones.
        ok &= client<ICurrentStatusManager>(29, status, [](ICurrentStatusManager* s, int cid) {
            // The position is written and then read back through the same stub; StatusLists prints
            // the reply, where an unchanged 12.0f appears as 41400000.
            CurrentStatusDefine::_tagChromakeyAutoBoxPosition box;
            box.clientID = cid;
            box.leftUpPosX = 12.0f;
            box.leftUpPosY = 34.0f;
            box.rightDownPosX = 567.0f;
            box.rightDownPosY = 1890.0f;
            s->setChromakeyBoxPosition(box);
            s->getChromakeyBoxPosition(cid);
        });
        ok &= client<INextVideoController>(68, next, [](INextVideoController* s, int cid) {
            // There is no list to read here: one input is selected, and NextSceneWords prints any
            // next scene the service reports.
            SceneCommonDefine::tagInputID input;
            input.clientID = cid;
            input.index = 0;
            input.inputID = 1003;
            s->selectInput(input);
        });
        if (ok)
            say("registered");
        return ok;
    }
};

// ---- audio, media, file, device, project, setup and streaming clients towards a stand-in ------------

struct MediaClients {
    vxstubs::VXStubFactory factory{vxstubs::kMainPanelOffset};
    std::vector<std::shared_ptr<void>> kept;
    std::vector<std::shared_ptr<void>> stubs;
    // The stubs go first, then the recorder objects, as in RecordedClients.
    ~MediaClients() {
        stubs.clear();
        kept.clear();
    }

    // Makes a stub and hands its ownership to stubs at once, so the early returns in run release
    // what was made. The returned pointer is only borrowed; null means that the factory has no
    // such service.
    template <typename Service> Service* make(long id) {
        Service* s = stub<Service>(factory, id);
        if (s)
            stubs.emplace_back(s, [](void* p) { delete static_cast<Service*>(p); });
        return s;
    }

    bool run() {
        if (!factory.initialize())
            return false;
        // The type and the id in each of these lines must belong together, as the cast in stub
        // can't check them.
        auto* access = make<IAudioAccessController>(4);
        auto* mixer = make<IAudioMixerController>(13);
        auto* setup = make<IAudioSetupController>(16);
        auto* player = make<IMediaPlayController>(59);
        auto* media = make<IMediaFileManager>(53);
        auto* files = make<IFileManagerController>(36);
        auto* devices = make<IRemoteDeviceController>(87);
        auto* projects = make<IProjectDataManager>(76);
        auto* streaming = make<IStreamingController>(99);
        auto* system = make<ISystemSetupManager>(114);
        if (!access || !mixer || !setup || !player || !media || !files || !devices || !projects ||
            !streaming || !system)
            return false;
        // The stand-in reads these in this order.
        LAAudioDefine::_tagEQHighFreq freq;
        // The value 1.5 is exact in binary, so it can be compared without a tolerance.
        freq.faderNumber = 3;
        freq.value = 1.5f;
        freq.clientID = 4;
        access->setEQHighFreq(freq);
        LAAudioDefine::_tagEQOnOff eq;
        eq.faderNumber = 3;
        eq.isOn = true;
        eq.clientID = 4;
        access->setEQOnOff(eq);
        // The 23 bytes run from 0x80 to 0x96. Each has its top bit set, so one treated as signed
        // or changed by a text conversion would show.
        LAAudioDefine::_tagDeviceStatusSenseReturn limiter;
        limiter.clientID = 4;
        for (int i = 0; i < 23; ++i)
            limiter.statusBytes[i] = static_cast<unsigned char>(0x80 + i);
        access->setXMLimterSignleValue(limiter);
        LAAudioDefine::_tagMoniterObject monitor;
        monitor.monitorObject = LAAudioDefine::MONITOR_PFL;
        monitor.clientID = 4;
        mixer->setMoniterObject(monitor);
        // Alternating flags, true, false, true, false, so a shift by one place can be seen.
        LAAudioDefine::_tagPLFStatus pfl;
        pfl.clientID = 4;
        for (int i = 0; i < 4; ++i)
            pfl.pflStatus[i] = i % 2 == 0;
        mixer->setPLFStatus(pfl);
        LAAudioDefine::_tagFaderName fader;
        fader.faderNumber = 2;
        fader.clientID = 4;
        setup->setFaderName(fader);
        // The eight bytes of the position all differ, so a cut to 32 bits or a wrong byte order
        // gives a different number.
        MediaPlayDefine::_tagMediaPlaySeekInfo seek;
        seek.clientID = 4;
        seek.position = 0x0102030405060708LL;
        seek.seekMode = 1;
        player->seek(seek);
        AddSourceDef::_tagAddMediaFileSelectedParam add;
        add.clientID = 4;
        add.afterID = 7;
        add.fileIDs = {11, 12, 13};
        media->addToInput(add);
        // A nested case: a list of records inside the record, each with a text of its own.
        AddSourceDef::_tagCreateNewTitlerParam titlers;
        titlers.clientID = 4;
        titlers.afterID = 7;
        titlers.folder = L"f";
        titlers.titlers = {{L"A"}, {L"B"}};
        media->creatNewTitlerInInput(titlers);
        FileManagerDefine::_tagExportParam exported;
        exported.clientID = 4;
        exported.exportPath = L"/media/usb";
        exported.deviceUUID = L"u";
        exported.exportList = {7, 9, 12};
        files->exportRecording(exported);
        FileManagerDefine::_tagDeviceMount mount;
        mount.clientID = 4;
        mount.deviceUUID = L"sdb1";
        mount.writable = true;
        mount.unmountType = 0;
        devices->mountUFD(mount);
        SystemSetupDef::tagSystemSelectedProjectParam load;
        load.iClientID = 4;
        load.iProjectID = 5;
        load.bForce = true;
        projects->loadProject(load);
        // Secrets travel as given on the loopback; nothing of them may reach a log line.
        LAStreamingDefine::_tagSetStreamingInfo info;
        // The two flags of this record, isVODRecord and isFull, are opposite, so they can be told
        // apart.
        info.iClientID = 4;
        info.isVODRecord = true;
        info.encodePresets = 2;
        info.streamingURL = L"rtmp://127.0.0.1/live";
        info.streamingKey = L"SECRETKEY123";
        info.isFull = false;
        info.VODFileName = L"vod";
        info.videoSource = 1;
        info.audioSource = 2;
        streaming->setStreamingInfo(info);
        // The two community fields hold the same marker text, so one search of the log lines
        // covers both.
        SystemSetupDef::tagSystemNetworkSNMP snmp;
        snmp.iClientID = 4;
        snmp.iSNMPEnable = 1;
        snmp.wstrReadOnlyCommunity = L"COMMSECRET";
        snmp.wstrReadWriteCommunity = L"COMMSECRET";
        system->setNetworkSNMP(snmp);
        // Registrations last (callback, then notify from inside the client-id reply).
        for (long id : {36L, 87L, 99L, 114L}) {
            // These are second stubs for ids used above: each createInstance call makes a new one,
            // so the registered clients don't share a stub with the calls before.
            void* s = nullptr;
            factory.createInstance(id, &s);
            if (!s || !recorders::registerClient(id, s, kept))
                return false;
            // The service id is kept with the pointer, because release needs it to know what it is
            // given.
            stubs.emplace_back(s, [id](void* p) { recorders::release(id, p); });
        }
        say("sent");
        return true;
    }
};

// Text as UTF-8 whatever the environment's locale names.
void setTextLocale() {
    // The environment's locale has to be selected before nl_langinfo can report its character set.
    // If that is not UTF-8, C.UTF-8 is requested instead, for character handling only.
    setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

// The recorder classes report their callbacks here. After printing, it reads the integers back out
// of values and, for a list in follows, sends the next request. Reading stops at the first word
// that is not a number, so the places in Follow count only integers in front of any text.
void recorders::record(long iface, const char* op, const std::string& values) {
    // values is appended without a separator, so it has to bring its own leading space.
    say(std::to_string(iface) + " " + op + values + " " + thread());
    std::istringstream in(values);
    std::vector<long long> v;
    for (long long x; in >> x;)
        v.push_back(x);
    for (Follow& f : follows()) {
        if (f.iface != iface)
            continue;
        // A total is accepted only as the single integer of the reply. It is limited to the range
        // 0 to 20: 45 asks for 20, 7 for 7, and a negative number for 0.
        if (f.total == op && v.size() == 1) {
            f.ask(0, static_cast<int>(std::min<long long>(std::max<long long>(v[0], 0), 20)));
        } else if (f.batch == op && v.size() > std::max({f.pos, f.num, f.remain})) {
            // The size test above keeps the three places inside v. A reply with position 0, number
            // 20 and remainder 25 asks for 20 from 20; 20, 20, 5 asks for 5 from 40; 40, 5, 0
            // prints "complete 45". A batch with number 0 also ends the list, as the next request
            // would repeat the same start.
            if (v[f.remain] > 0 && v[f.num] > 0)
                f.ask(static_cast<int>(v[f.pos] + v[f.num]),
                      static_cast<int>(std::min<long long>(v[f.remain], 20)));
            else
                say("list " + f.name + " complete " + std::to_string(v[f.pos] + v[f.num]));
        }
    }
}

int main(int argc, char** argv) {
    // The tests give a temporary root for the log files; the lines themselves come to standard output.
    if (getenv("VXSTUBS_PROBE_LOG")) {
        // The hook goes in before logging starts, so that the first lines already reach standard
        // output.
        j4sys_set_log_hook(&logLine, nullptr);
        INIT_LOGGING(L"vxstubs_probe");
    }
    setTextLocale();
    std::string mode = argc > 1 ? argv[1] : "";
    // Has to precede the factories, which compute their endpoint and senders from identityBase().
    PTC::applyTestIdentityBase();
    // Exists before any side is built, because the receiver made by initialize needs the
    // application, and is destroyed after the side.
    QCoreApplication app(argc, argv);
    // On Unix QCoreApplication sets the locale from the environment, so the decimal point is put
    // back after it is constructed.
    setlocale(LC_NUMERIC, "C");
    // Ends when the test closes standard input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Any line is answered on the GUI thread: the tests see that the loop runs.
    QObject::connect(&input, &QSocketNotifier::activated, [&](int) {
        char buf[256];
        // One read is taken as one command of up to 256 bytes. Only the start of the text selects
        // the command, so two lines arriving together count as one.
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // A closed input stays readable, so without this the notifier could keep firing until
            // the loop ends. A read error is treated like the end of input.
            input.setEnabled(false);
            app.quit();
            return;
        }
        // Built with the length from read, because buf has no terminating null.
        const std::string command(buf, static_cast<size_t>(n));
        // "take": the next-video client takes (the "clients" mode).
        if (command.rfind("take", 0) == 0 && nextVideo().first) {
            // Reached only once service 68 has given its id; before that the line goes on to the
            // "alive" answer.
            nextVideo().first->take(nextVideo().second);
            say("took");
            return;
        }
        // The recording client (the "clients" mode): "remain", "name <clip>", "rec", "stop".
        if (auto* rc = recording().first) {
            // rfind with position 0 tests for a prefix, so the line break at the end of a command
            // doesn't matter. A line that matches none of the four goes on to the "alive" answer.
            const int cid = recording().second;
            if (command.rfind("remain", 0) == 0) {
                rc->getRemainTimes(cid);
                return;
            }
            if (command.rfind("name ", 0) == 0) {
                RecordingDefine::_tagSetFileName name;
                name.iClientID = cid;
                std::string clip = command.substr(5);
                // Cuts the line break from the clip name: "clip1\n" keeps five characters. If
                // there is nothing but line breaks, find_last_not_of gives npos, npos + 1 is 0,
                // and the name becomes empty.
                clip.erase(clip.find_last_not_of("\r\n") + 1);
                name.fileName = utf8::s2wsOrReplace(clip);
                rc->setFileName(name);
                return;
            }
            if (command.rfind("rec", 0) == 0) {
                rc->rec(cid);
                return;
            }
            if (command.rfind("stop", 0) == 0) {
                rc->recStop(cid);
                return;
            }
        }
        // Reached by lines that are no command for the clients present.
        say(std::string("alive ") + thread());
    });
    // Each mode builds its side inside its own branch, so the side is destroyed once exec has
    // returned, while app still exists. A side that can't be set up gives exit code 2.
    if (mode == "send") {
        MainPanelSide side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    if (mode == "serve") {
        SubPanelSide side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    if (mode == "scene") {
        SwitchingClients side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    if (mode == "clients") {
        RecordedClients side;
        // Takes the command line too, for the service ids after the mode.
        if (!side.run(argc, argv))
            return 2;
        return app.exec();
    }
    if (mode == "media") {
        MediaClients side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    if (mode == "lists") {
        ListClients side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    if (mode == "system") {
        SystemClients side;
        if (!side.run())
            return 2;
        return app.exec();
    }
    // An unknown or absent mode gives exit code 1, apart from the 2 of a failed setup.
    std::fprintf(stderr, "usage: vxstubs_probe send|serve|system\n");
    return 1;
}
