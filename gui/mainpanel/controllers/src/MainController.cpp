/*
 * Builds the main panel's controllers, joins them and steers their loading. initialize() fetches
 * the singletons, hands them to one another, wires their signals, makes the factory and passes it
 * on, then sets up the sub panel and the titler. From there signals drive the work: eight
 * controllers report ready, the scenes load, then the current status is read, and its reply ends
 * the start or a project load. firstInit decides at these steps between a first start and a
 * reload, and the static bInit flags hold the scenes back until the other lists are ready.
 */
#include <mainpanelcontrollers/MainController.h>

#include <mainpanelcontrollers/IAuxController.h>
#include <mainpanelcontrollers/IEffectController.h>
#include <mainpanelcontrollers/ILogoController.h>
#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/IMainAudioMixerControllerNotify.h>
#include <mainpanelcontrollers/IMainCameraController.h>
#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/IMainFileManagerControllerNotify.h>
#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/IMainMediaPlayerNotify.h>
#include <mainpanelcontrollers/IMainRecordingController.h>
#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#include <mainpanelcontrollers/IMainStreamingNotify.h>
#include <mainpanelcontrollers/IMainSubPanelControllerNotify.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelcontrollers/IPowerController.h>
#include <mainpanelcontrollers/ISceneController.h>
#include <mainpanelcontrollers/ITitleController.h>
#include <mainpanelcontrollers/ITransController.h>
#include <mainpanelcontrollers/IUIInputController.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelcontrollers/NextCollaborators.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelcontrollers/NextForLists.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanelcontrollers/TitlerCallBack.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelvideo/GPUVideoUIController.h>

#include <ISubPanelController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <j4sys.h>

#include <QMetaMethod>
#include <QPointer>

#include <new>
#include <syslog.h>

namespace {

const char* const kModule = "MainController";
LazySingleton<MainController> gInstance;
// When set, it supplies the factory in place of a plain MainPanelFactory. It is not part of the
// controller, so it stays set across clearInstance().
std::function<MainPanelFactory*()> gFactoryMaker;

} // namespace

// The next controller asks the list controllers through narrow faces of its own; these hand each face's
// calls to the list controller, converting where the two spell a value apart. The scene and input
// controllers ask the next controller through their own face of it, handed on the same way.
namespace mainctl {

// Each face holds a borrowed pointer and calls it without a check, so setController() makes a face
// only for a controller that exists.
class EffectFace : public nextlinks::IEffectController {
public:
    // The leading :: matters: both interfaces have the same name, and the global one is the list
    // controller being wrapped.
    explicit EffectFace(::IEffectController* c) : c(c) {}
    std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int id) override {
        return c->getEffectDataItem(id);
    }
    void setCurrentEffectID(int id) override { c->setCurrentEffectID(id); }
    // The effect pane keeps a one-foreground effect's position in its clip and gain fields and its size
    // in the density field.
    nextlinks::EffectFGData gettagEffectData() override {
        // With fClip 0.25, fGain 0.5 and fDensity 0.8 the next controller sees the position (0.25,
        // 0.5) and the size 0.8. The other fields of the pane's data are not handed over.
        const SubCommonDefine::_tagEffectData d = c->gettagEffectData();
        nextlinks::EffectFGData out;
        out.fPosX = d.fClip;
        out.fPosY = d.fGain;
        out.fSize = d.fDensity;
        return out;
    }
    void setEffectSelect(SystemSetupDef::emEffectSelect g) override { c->setEffectSelect(g); }
    int getEffectTypeByEffectId(int id) override { return c->getEffectTypeByEffectId(id); }
    void setEffectOneFGPos(float x, float y) override { c->setEffectOneFGPos(x, y); }
    void setEffectOneFGSize(float size) override { c->setEffectOneFGSize(size); }
    void setEffectChromakey(SceneCommonDefine::tagSceneItem scene) override { c->setEffectChromakey(scene); }
    void setFGProp(SceneCommonDefine::tagFGProp prop) override { c->setFGProp(prop); }
    void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo info) override {
        c->setChromakeyFRGD1AutoInfo(info);
    }

private:
    ::IEffectController* c;
};

// The calls pass through unchanged. The titles can be looked up by ID, by path or by port number,
// and the overload follows from the argument type, so a new lookup with an int key needs a name of
// its own, as the port versions have.
class TitleFace : public nextlinks::ITitleController {
public:
    explicit TitleFace(::ITitleController* c) : c(c) {}
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(int id) override { return c->getTitle1(id); }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(int id) override { return c->getTitle2(id); }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(const std::wstring& path) override {
        return c->getTitle1(path);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(const std::wstring& path) override {
        return c->getTitle2(path);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1ByPortNumber(int port) override {
        return c->getTitle1ByPortNumber(port);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2ByPortNumber(int port) override {
        return c->getTitle2ByPortNumber(port);
    }
    void setCurrentTitle1ID(int id) override { c->setCurrentTitle1ID(id); }
    void setCurrentTitle2ID(int id) override { c->setCurrentTitle2ID(id); }
    void setTitle1OnOffStatus(bool on) override { c->setTitle1OnOffStatus(on); }
    void setTitle2OnOffStatus(bool on) override { c->setTitle2OnOffStatus(on); }
    bool isTitle1ItemIsExitByTitleId(int id) override { return c->isTitle1ItemIsExitByTitleId(id); }
    bool isTitle2ItemIsExitByTitleId(int id) override { return c->isTitle2ItemIsExitByTitleId(id); }
    bool isStillTitle1FileIsExitByTitleId(int id) override { return c->isStillTitle1FileIsExitByTitleId(id); }
    bool isStillTitle2FileIsExitByTitleId(int id) override { return c->isStillTitle2FileIsExitByTitleId(id); }

private:
    ::ITitleController* c;
};

class LogoFace : public nextlinks::ILogoController {
public:
    explicit LogoFace(::ILogoController* c) : c(c) {}
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo1DataItem(int id) override {
        return c->getLogo1DataItem(id);
    }
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo2DataItem(int id) override {
        return c->getLogo2DataItem(id);
    }
    void setCurrentLogo1ID(int id) override { c->setCurrentLogo1ID(id); }
    void setCurrentLogo2ID(int id) override { c->setCurrentLogo2ID(id); }
    void setLogo1OnOffStatus(bool on) override { c->setLogo1OnOffStatus(on); }
    void setLogo2OnOffStatus(bool on) override { c->setLogo2OnOffStatus(on); }
    bool isLogo1ItemExitByLogoID(int id) override { return c->isLogo1ItemExitByLogoID(id); }
    bool isLogo2ItemExitByLogogID(int id) override { return c->isLogo2ItemExitByLogogID(id); }
    bool isLogo1FileExitByLogoID(int id) override { return c->isLogo1FileExitByLogoID(id); }
    bool isLogo2FileExitByLogogID(int id) override { return c->isLogo2FileExitByLogogID(id); }

private:
    ::ILogoController* c;
};

class AuxFace : public nextlinks::IAuxController {
public:
    explicit AuxFace(::IAuxController* c) : c(c) {}
    std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int id) override {
        return c->getAuxDataItem(id);
    }
    void setCurrentAuxID(int id) override { c->setCurrentAuxID(id); }
    bool isAuxItemExitByAuxId(int id) override { return c->isAuxItemExitByAuxId(id); }
    bool isStillAuxFileExitByAuxId(int id) override { return c->isStillAuxFileExitByAuxId(id); }
    bool checkAuxExporting(bool isFile, const std::wstring& data) override {
        // The list controller takes a pointer to a modifiable string, while the caller's is const.
        // The copy bridges the two, and anything written into it is dropped.
        std::wstring copy = data;
        return c->checkAuxExporting(isFile, &copy);
    }
    void setMonitorAuxID(int id) override { c->setMonitorAuxID(id); }
    void setMonitorState(bool on) override { c->setMonitorState(on); }
    bool isSelectedMediaPlayer() override { return c->isSelectedMediaPlayer(); }
    bool isMonitoredMediaPlayer() override { return c->isMonitoredMediaPlayer(); }

private:
    ::IAuxController* c;
};

class CameraFace : public nextlinks::IMainCameraController {
public:
    explicit CameraFace(::IMainCameraController* c) : c(c) {}
    void setCamUUID(int camera) override { c->setCamUUID(camera); }
    void setCurrentSnapshotID(int id) override { c->setCurrentSnapshotID(id); }
    std::shared_ptr<CameraCtrl::tagCameraSsData> getCurrentCameraDataItem() override {
        return c->getCurrentCameraDataItem();
    }
    int getCurrentCameraID() override { return c->getCurrentCameraID(); }
    bool isSnapshotItemExitBySnapshotId(int camera, int id) override {
        return c->isSnapshotItemExitBySnapshotId(camera, id);
    }

private:
    ::IMainCameraController* c;
};

class InputFace : public nextlinks::IUIInputController {
public:
    explicit InputFace(::IUIInputController* c) : c(c) {}
    int getInputIDByPortNum(int port) override { return c->getInputIDByPortNum(port); }
    std::shared_ptr<SceneCommonDefine::tagInputItem> getInputDataItem(int id) override {
        return c->getInputDataItem(id);
    }
    int getBlackInputID() override { return c->getBlackInputID(); }
    bool isStillFileIsExitByInputID(int id) override { return c->isStillFileIsExitByInputID(id); }
    int getPortNumByInputID(int id) override { return c->getPortNumByInputID(id); }
    QString getInputNameByInputID(int id) override { return c->getInputNameByInputID(id); }
    int getStillByInputID(int id) override { return c->getStillByInputID(id); }
    int getCAMIDByInputID(int id) override { return c->getCAMIDByInputID(id); }
    bool isInputItemExitByInputID(int id) override { return c->isInputItemExitByInputID(id); }
    void showSubInputTab(int id) override { c->showSubInputTab(id); }
    // The input list's value is the sub panel's take type as it stands.
    SubCommonDefine::EMBEDDED_TAKE_TYPE getEmbeddedType(int from, int to) override {
        return static_cast<SubCommonDefine::EMBEDDED_TAKE_TYPE>(c->getEmbeddedType(from, to));
    }
    void reqTrackingStart(float x, float y, bool valid) override { c->reqTrackingStart(x, y, valid); }

private:
    ::IUIInputController* c;
};

// Owns the faces, while the controllers get raw pointers to them from setController(). The faces
// therefore have to live as long as the controllers use them.
class ListFaces {
public:
    std::unique_ptr<EffectFace> effect;
    std::unique_ptr<TitleFace> title;
    std::unique_ptr<LogoFace> logo;
    std::unique_ptr<AuxFace> aux;
    std::unique_ptr<CameraFace> camera;
    std::unique_ptr<InputFace> input;
    // This one points the other way: it shows the next controller to the input, scene, title and
    // logo controllers.
    std::unique_ptr<NextForLists> next;
};

} // namespace mainctl

// One flag for each controller that has to report before the scenes may load. They are static, so
// they outlive the instance and clearInstance() has to reset them; a new controller would
// otherwise begin with some already set.
bool MainController::bInitCameraCtrl = false;
bool MainController::bInitInputCtrl = false;
bool MainController::bInitNextCtrl = false;
bool MainController::bInitTransCtrl = false;
bool MainController::bInitTitleCtrl = false;
bool MainController::bInitLogoCtrl = false;
bool MainController::bInitEffectCtrl = false;
bool MainController::bInitAuxCtrl = false;

IMainController* IMainController::getInstance() {
    return MainController::getInstance();
}

void IMainController::clearInstance() {
    MainController::clearInstance();
}

MainController* MainController::getInstance() {
    return gInstance.get([] { return new MainController(); });
}

// Every singleton the controller took is cleared once, so that each unregisters from its service
// before the process ends.
void MainController::clearInstance() {
    // peek() looks without creating. If the controller was never made, nothing was taken and the
    // other singletons are left alone.
    if (!gInstance.peek())
        return;
    IAuxController::clearInstance();
    IEffectController::clearInstance();
    IUIInputController::clearInstance();
    ILogoController::clearInstance();
    IOptionController::clearInstance();
    ISceneController::clearInstance();
    ITitleController::clearInstance();
    ITransController::clearInstance();
    NextController::clearInstance();
    IMainCameraController::clearInstance();
    IMainCurrentStatusManagerCallBack::clearInstance();
    IMainMediaFileManagerCallBack::clearInstance();
    IMainSourceManagerCallBack::clearInstance();
    IMainStreamingNotify::clearInstance();
    IMainMediaPlayerNotify::clearInstance();
    IMainRecordingController::clearInstance();
    MainProjectDataManagerNotify::clearInstance();
    IMainAudioMixerControllerNotify::clearInstance();
    IMainMessageController::clearInstance();
    TitlerCallBack::clearInstance();
    IMainSubPanelControllerNotify::clearInstance();
    IMainFileManagerControllerNotify::clearInstance();
    IMainAPPEventFilterController::clearInstance();
    IPowerController::clearInstance();
    // The main controller goes after the singletons because its destructor frees the faces and the
    // factory, to which those controllers were given raw pointers.
    gInstance.reset();
    bInitCameraCtrl = bInitInputCtrl = bInitNextCtrl = bInitTransCtrl = false;
    bInitTitleCtrl = bInitLogoCtrl = bInitEffectCtrl = bInitAuxCtrl = false;
}

// Has to be called before initialize(), which asks for the factory once. The factory returned by
// the maker passes into mFactory's ownership, and an empty function brings the normal one back.
void MainController::setFactoryMakerForTest(std::function<MainPanelFactory*()> maker) {
    gFactoryMaker = std::move(maker);
}

// The system-setup controller is the one collaborator created and deleted here; the others are
// singletons fetched in createInstance().
MainController::MainController() : mSystemSetup(new SystemSetupController()) {}

MainController::~MainController() {
    // These pointers are borrowed from singletons, so they are only set to null and their objects
    // are cleared in clearInstance().
    mAuxController = nullptr;
    mEffectController = nullptr;
    mInputController = nullptr;
    mLogoController = nullptr;
    mOptionController = nullptr;
    mSceneController = nullptr;
    mTitleController = nullptr;
    mTransController = nullptr;
    mNextController = nullptr;
    mCameraController = nullptr;
    mSubPanelController = nullptr;
    mCurrentStatus = nullptr;
    mMediaFile = nullptr;
    mSource = nullptr;
    mStreaming = nullptr;
    mMediaPlayer = nullptr;
    mAudioMixer = nullptr;
    mProjectData = nullptr;
    mFileManager = nullptr;
    mSubPanelNotify = nullptr;
    mRecording = nullptr;
    mPower = nullptr;
    mMessage = nullptr;
    mTitler = nullptr;
    mAppEventFilter = nullptr;
    // The system-setup controller unregisters through a stub of the factory's transport.
    delete mSystemSetup;
    mSystemSetup = nullptr;
    mFaces.reset();
    mFactory.reset();
}

INextController* MainController::getINextController() {
    return mNextController;
}

QString MainController::getPrefixPath() {
    char buffer[100] = {};
    // The size passed is 99 of the 100 zeroed bytes, so the last byte stays zero and ends the text
    // even if the rest is filled. A negative result gives an empty string.
    if (j4sys_getenv_qv_prefix(buffer, sizeof buffer - 1) < 0)
        buffer[0] = '\0';
    return QString::fromLocal8Bit(buffer);
}

bool MainController::initialize() {
    // firstInit turns false with the first status reply, so any call after a completed start ends
    // here.
    if (!firstInit)
        return true;
    if (mFaces)
        return true; // already built; the first status reply has not come yet
    // The order matters. Linking needs the objects, and the wiring has to be in place before
    // initializeUCS() hands out the factory, or a controller that reports ready at once would not
    // be heard. The sub panel and the titler in turn need the factory.
    createInstance();
    setController();
    createConnect();
    createConnectTwo();
    initializeFactory();
    initializeUCS();
    initializeSubPanel();
    initializeTitler();
    return true;
}

void MainController::createInstance() {
    // Each singleton fetched here has its clearInstance() call in MainController::clearInstance();
    // one added here needs a line there too, or it stays registered with its service at the end.
    mPower = IPowerController::getInstance();
    mAuxController = IAuxController::getInstance();
    mEffectController = IEffectController::getInstance();
    mInputController = IUIInputController::getInstance();
    mLogoController = ILogoController::getInstance();
    mOptionController = IOptionController::getInstance();
    mSceneController = ISceneController::getInstance();
    mTitleController = ITitleController::getInstance();
    mTransController = ITransController::getInstance();
    mNextController = NextController::getInstance();
    mCameraController = IMainCameraController::getInstance();
    mCurrentStatus = IMainCurrentStatusManagerCallBack::getInstance();
    mMediaFile = IMainMediaFileManagerCallBack::getInstance();
    mSource = IMainSourceManagerCallBack::getInstance();
    mStreaming = IMainStreamingNotify::getInstance();
    mMediaPlayer = IMainMediaPlayerNotify::getInstance();
    mRecording = IMainRecordingController::getInstance();
    mProjectData = MainProjectDataManagerNotify::getInstance();
    mAudioMixer = IMainAudioMixerControllerNotify::getInstance();
    mMessage = IMainMessageController::getInstance();
    mSubPanelNotify = IMainSubPanelControllerNotify::getInstance();
    mFileManager = IMainFileManagerControllerNotify::getInstance();
    mTitler = TitlerCallBack::getInstance();
    mAppEventFilter = IMainAPPEventFilterController::getInstance();
}

void MainController::setController() {
    // The faces exist from here on, which is also what initialize() tests to see that the building
    // has been done.
    mFaces = std::make_unique<mainctl::ListFaces>();
    if (mNextController)
        mFaces->next = std::make_unique<mainctl::NextForLists>(mNextController);
    // Without a next controller the face is null, and the null is handed on as it is.
    if (mInputController)
        mInputController->setINextController(mFaces->next.get());
    if (mNextController) {
        if (mEffectController)
            mFaces->effect = std::make_unique<mainctl::EffectFace>(mEffectController);
        if (mTitleController)
            mFaces->title = std::make_unique<mainctl::TitleFace>(mTitleController);
        if (mCameraController)
            mFaces->camera = std::make_unique<mainctl::CameraFace>(mCameraController);
        if (mLogoController)
            mFaces->logo = std::make_unique<mainctl::LogoFace>(mLogoController);
        if (mAuxController)
            mFaces->aux = std::make_unique<mainctl::AuxFace>(mAuxController);
        if (mInputController)
            mFaces->input = std::make_unique<mainctl::InputFace>(mInputController);
        // A face that was not made above arrives as null, so a missing list controller reaches the
        // next controller as a null pointer and not as a face around nothing.
        mNextController->setIEffectController(mFaces->effect.get());
        // The transition controller is handed over directly; it has no face in ListFaces.
        mNextController->setITransController(mTransController);
        mNextController->setITitleController(mFaces->title.get());
        mNextController->setCameraController(mFaces->camera.get());
        mNextController->setILogoController(mFaces->logo.get());
        mNextController->setIAuxController(mFaces->aux.get());
        // The next controller's take asks the input list for the sub panel's embedded-audio take type.
        mNextController->setIInputController(mFaces->input.get());
    }
    if (mEffectController && mNextController)
        // The effect pane's chroma-key reset goes to the NEXT picture as two property changes.
        mEffectController->setNextFGPropReceiver(
            [next = QPointer<NextController>(mNextController)](const SceneCommonDefine::tagFGProp& prop) {
                if (next)
                    next->setFGProp(prop);
            });
    // The option controller gets the next controller itself, while scene, title and logo get the
    // face.
    if (mOptionController)
        mOptionController->setNextController(mNextController);
    if (mSceneController)
        mSceneController->setNextController(mFaces->next.get());
    if (mTitleController)
        mTitleController->setNextController(mFaces->next.get());
    if (mLogoController)
        mLogoController->setNextController(mFaces->next.get());
}

// Connects by method name alone, without the argument list. That is why a signal can be joined
// here to a slot or to another signal, and why a misspelt name shows up at run time, in
// mMissingLinks and the log, and not when building.
void MainController::link(QObject* sender, const char* signal, QObject* receiver, const char* member) {
    if (!sender || !receiver)
        return; // a missing collaborator leaves its part of the wiring out
    auto find = [](const QMetaObject* meta, const char* name, bool signalOnly) {
        // The search runs from the highest index down, so a class's own method is found before an
        // inherited one of the same name, and among overloads the one with the highest index wins.
        for (int i = meta->methodCount() - 1; i >= 0; --i) {
            const QMetaMethod m = meta->method(i);
            if (m.name() == name && (!signalOnly || m.methodType() == QMetaMethod::Signal))
                return m;
        }
        return QMetaMethod();
    };
    const QMetaMethod from = find(sender->metaObject(), signal, true);
    // The receiving end may be a slot or a signal; the relays, which pass a signal on as the
    // controller's own, depend on this.
    const QMetaMethod to = find(receiver->metaObject(), member, false);
    // Finding both names is not enough: Qt also compares the argument types and returns an invalid
    // connection if they don't fit. That case falls through to the log line like a missing name.
    if (from.isValid() && to.isValid() && QObject::connect(sender, from, receiver, to))
        return;
    const std::string line = std::string(sender->metaObject()->className()) + "." + signal + " -> " +
                             receiver->metaObject()->className() + "." + member;
    mMissingLinks.push_back(line);
    LOG_EVENT(LOG_WARNING, kModule, 401, "[wiring] %s not connected", line.c_str());
}

// Where the two ends spell one argument type apart (a typedef against its record or enum, int32_t
// against int), Qt's matching by name refuses the connection; these are made by type instead.
void MainController::typedConnect() {
    // The guards do here what link() does for null ends, since these connections don't go through
    // it.
    if (mSubPanelNotify)
        connect(mSubPanelNotify, &IMainSubPanelControllerNotify::signalSendQEventNotify, this,
                &MainController::slotSentQevent);
    if (mNextController && mInputController)
        connect(mNextController, &INextController::signalsUpdateInput, mInputController,
                [input = mInputController](int32_t id, bool ground, bool update) {
                    QMetaObject::invokeMethod(input, "slotsUpdateInput", Qt::DirectConnection, Q_ARG(int, id),
                                              Q_ARG(bool, ground), Q_ARG(bool, update));
                });
    if (mStreaming) {
        connect(mStreaming, &IMainStreamingNotify::signalStopStreaming, this,
                &MainController::slotStopStreaming);
        connect(mStreaming, &IMainStreamingNotify::signalStopVODRecord, this,
                &MainController::slotStopVODRec);
    }
    if (mMediaPlayer && mAuxController)
        connect(mMediaPlayer, &IMainMediaPlayerNotify::signalMediaFileOpenedAtSubPanel, mAuxController,
                &IAuxController::slotMediaFileOpenedAtSubPanel);
    // The target here is a signal, so the recording controller's stop is passed on as this
    // controller's own without a slot between them.
    if (mRecording)
        connect(mRecording, &IMainRecordingController::signalStopRecording, this,
                &IMainController::signalStopRecording);
    if (mSystemSetup) {
        connect(mSystemSetup, &SystemSetupController::signalLeftTransRate, this,
                &IMainController::signalLeftTransRate);
        connect(mSystemSetup, &SystemSetupController::signalMiddleTransRate, this,
                &IMainController::signalMiddleTransRate);
        connect(mSystemSetup, &SystemSetupController::signalRightTransRate, this,
                &IMainController::signalRightTransRate);
        connect(mSystemSetup, &SystemSetupController::signalsChangeSystemLanguage, this,
                &IMainController::signalsChangeSystemLanguage);
        connect(mSystemSetup, &SystemSetupController::signalsChangeInputLanguage, this,
                &IMainController::signalsChangeInputLanguage);
        connect(mSystemSetup, &SystemSetupController::signalSystemFormatFinish, this,
                &IMainController::signalSystemFormatFinish);
    }
    if (mAudioMixer)
        connect(mAudioMixer, &IMainAudioMixerControllerNotify::signalUpdateMainAudioMonitorObject, this,
                &IMainController::signalUpdateMainAudioMonitorObject);
    // A removed title has to reach the scenes that may refer to it. The same link for inputs,
    // logos and AUX is made by name in createConnectTwo().
    if (mTitleController && mSceneController) {
        connect(mTitleController, &ITitleController::signalsRemoveTitle1, mSceneController,
                &ISceneController::slotUpdateSceneDataByTitle1);
        connect(mTitleController, &ITitleController::signalsRemoveTitle2, mSceneController,
                &ISceneController::slotUpdateSceneDataByTitle2);
    }
}

void MainController::createConnect() {
    // The next controller is held as a plain QObject for the links by name; a null pointer stays
    // null and link() leaves those connections out.
    QObject* next = mNextController;
    // These nine links carry the ready reports that drive the loading. If one is missing, its flag
    // stays false and the scenes are not loaded; for the scene controller's own report, it is the
    // status that is not read.
    link(mAuxController, "signalsInitializeAuxCtrl", this, "slotsInitializeAuxCtrl");
    link(mEffectController, "signalsInitializeEffectCtrl", this, "slotsInitializeEffectCtrl");
    link(mInputController, "signalsInitializeInputCtrl", this, "slotsInitializeInputCtrl");
    link(mLogoController, "signalsInitializeLogoCtrl", this, "slotsInitializeLogoCtrl");
    link(mSceneController, "signalsInitializeSceneCtrl", this, "slotsInitializeSceneCtrl");
    link(mTitleController, "signalsInitializeTitleCtrl", this, "slotsInitializeTitleCtrl");
    link(mTransController, "signalsInitializeTransCtrl", this, "slotsInitializeTransCtrl");
    link(next, "signalsInitializeNextCtrl", this, "slotsInitializeNextCtrl");
    link(mCameraController, "signalsInitializeCameraCtrl", this, "slotsInitializeCameraCtrl");

    link(mSubPanelNotify, "signalSendCameraTabShow", this, "signalSendShowCameraTab");
    link(mSubPanelNotify, "signalSendSofKeyBoardNotify", this, "signalSendSoftKeyBoardNotify");
    // The names are equal on both ends, so one loop makes the relays. A signal added to the list
    // must be declared under the same name in both classes.
    for (const char* relay :
         {"signalSendModeDialogShow", "signalSendRebootDialogShow", "signalCamWidgetShowStatus",
          "signalInputTabShowChanged", "signalMediaPlayerTabShowChanged", "signalMediaPlayerOpened",
          "signalEmbeddedAudioStatus"})
        link(mSubPanelNotify, relay, this, relay);
    // The event takes two hops, from the sub panel to this controller and from here to the next
    // controller, so listeners of the main controller receive it too.
    link(this, "signalInputTabShowChanged", next, "slotInputTabShowChanged");
    link(this, "signalMediaPlayerTabShowChanged", next, "slotMediaPlayerTabShowChanged");
    link(this, "signalEmbeddedAudioStatus", next, "slotEmbeddedAudioStatus");
    link(mSubPanelNotify, "signalEmbeddedAudioStatusForInitial", this, "signalEmbeddedAudioStatusForInitial");
    link(this, "signalEmbeddedAudioStatusForInitial", next, "slotEmbeddedAudioStatusForInitial");
    link(this, "signalMediaPlayerOpened", mInputController, "slotsUpdateInputFromMediaPlayer");
    link(this, "signalUpdateGUITallyForLoadProject", mInputController, "signalUpdateGUITallyForLoadProject");
    for (const char* relay : {"signalsTransSpeed", "signalsTakeStop", "signalHardwareTake"})
        link(next, relay, this, relay);
    typedConnect();
    // The status reply comes in here and is spread by slotsGetCurrentStatusCallBack() through one
    // signal per receiver, which keeps the order of the receivers in this class.
    link(mCurrentStatus, "signalGetCurrentStatusCallBack", this, "slotsGetCurrentStatusCallBack");
    link(this, "signalGetCurrentStatusForINextCtrl", next, "slotsGetCurrentStatusCallBack");
    link(next, "signalsDirectModePGMToNext", this, "slotsDirectModePGMToNext");
    link(mSubPanelNotify, "signalEnterRecordingPanel", mRecording, "slotEnterRecordingPanel");
    link(next, "signalChromakeyModeChanged", this, "signalChromakeyModeChanged");
    link(next, "signalChromakeyOnlyViewChanged", this, "signalChromakeyOnlyViewChanged");
}

void MainController::createConnectTwo() {
    QObject* next = mNextController;
    QObject* setup = mSystemSetup;
    // The scene and input ends of the status reply; the next controller's end is linked in
    // createConnect(). Each has a signal of its own, so slotsDirectModePGMToNext() can refresh the
    // input list alone.
    link(this, "signalGetCurrentStatusForISceneCtrl", mSceneController, "slotGetCurrentStatusCallBack");
    link(this, "signalGetCurrentStatusForIUIInputCtrl", mInputController, "slotGetCurrentStatusCallBack");
    link(mStreaming, "signalThroughput", this, "signalThroughput");
    // The same signal of the media player also goes to the AUX controller, through typedConnect(),
    // so both lists learn of the opened file.
    link(mMediaPlayer, "signalMediaFileOpenedAtSubPanel", mInputController,
         "slotsUpdateInputFromOpenFileNotify");
    for (const char* relay : {"signalRemainTime", "signalStartRecording"})
        link(mRecording, relay, this, relay);
    // The lock goes to a slot and not straight to this controller's signal, because the next
    // controller has to be told first.
    link(setup, "signalAuxLock", this, "slotAuxLock");
    link(setup, "signalPGMMonitorUpper", this, "signalPGMMonitorUpper");
    link(setup, "signalGUITallyEnable", this, "signalGUITallyEnable");
    link(setup, "signalOtherInfo", this, "slotOtherInfo");
    link(setup, "signalsChangeVideoSetupInput", this, "slotChangeVideoSetupInput");
    link(next, "signalsInitializeCurrentStatus", mOptionController, "signalsInitializeCurrentStatus");
    link(this, "signalUpdateLanguage", setup, "slotUpdateLanguage");
    link(setup, "signalsSystemTimeChanged", this, "signalsSystemTimeChanged");
    link(setup, "signalsAuxCleanChanged", next, "slotAuxCleanChanged");
    link(mPower, "signalPowerOff", this, "signalPowerOff");
    link(mPower, "signalWillPowerOff", this, "signalWillPowerOff");
    // Removing an input, logo or AUX entry lets the scene controller update the scenes that may
    // use it.
    link(mInputController, "signalsRemoveInput", mSceneController, "slotUpdateSceneDataByInput");
    link(mLogoController, "signalsRemoveLogo1", mSceneController, "slotUpdateSceneDataByLogo1");
    link(mLogoController, "signalsRemoveLogo2", mSceneController, "slotUpdateSceneDataByLogo2");
    link(mAuxController, "signalsRemoveAUX", mSceneController, "slotUpdateSceneDataByAux");
    link(mProjectData, "signalStopUpdateVideoView", this, "signalStopUpdateVideoView");
    link(mProjectData, "signalFinishLoadProject", this, "signalFinishLoadProject");
    // A change of video format goes to three lists. Each link targets the controller's own signal
    // of that name, so the controller's listeners are informed directly.
    link(setup, "signalVideoFormatTypeNotify", mAuxController, "signalVideoFormatTypeNotify");
    link(setup, "signalVideoFormatTypeNotify", mTitleController, "signalVideoFormatTypeNotify");
    link(setup, "signalVideoFormatTypeNotify", mInputController, "signalVideoFormatTypeNotify");
    link(mInputController, "signalAutoTrackingRun", this, "signalsAutoTrackingRun");
}

void MainController::initializeFactory() {
    MainPanelFactory* factory = gFactoryMaker ? gFactoryMaker() : new (std::nothrow) MainPanelFactory();
    if (!factory) {
        LOG_EVENT(LOG_ERR, kModule, 402, "[factory] the process factory could not be made");
        // mFactory stays empty, so the three steps that follow in initialize() return at their
        // first check and no service is contacted.
        return;
    }
    // The factory is owned before it is initialized and handed out as a raw pointer from then on,
    // so it must outlive the controllers that receive it.
    mFactory.reset(factory);
    mFactory->initialize();
}

void MainController::initializeUCS() {
    // Not all controllers get the factory here. The input list receives it after the cameras have
    // loaded, the scene and system-setup controllers once all eight flags are set, and the current
    // status after the scenes. Giving it to them here would start them before the data they wait
    // for.
    MainPanelFactory* factory = mFactory.get();
    if (!factory)
        return;
    if (mMediaFile)
        mMediaFile->initialize(factory);
    if (mSource)
        mSource->initialize(factory);
    if (mRecording)
        mRecording->initialize(factory);
    if (mStreaming)
        mStreaming->initialize(factory);
    if (mMediaPlayer)
        mMediaPlayer->initialize(factory);
    if (mProjectData)
        mProjectData->initialize(factory);
    if (mAudioMixer)
        mAudioMixer->initialize(factory);
    if (mMessage)
        mMessage->initialize(factory);
    if (mFileManager)
        mFileManager->initialize(factory);
    if (mAppEventFilter)
        mAppEventFilter->initialize(factory);
    if (mTitleController)
        mTitleController->setMainPanelFactory(factory);
    if (mAuxController)
        mAuxController->setMainPanelFactory(factory);
    if (mEffectController)
        mEffectController->setMainPanelFactory(factory);
    if (mLogoController)
        mLogoController->setMainPanelFactory(factory);
    // This opens the chain of loads: the camera controller's ready report is what gives the input
    // list its factory.
    if (mCameraController)
        mCameraController->setMainPanelFactory(factory);
    if (mTransController)
        mTransController->setMainPanelFactory(factory);
    if (mNextController)
        mNextController->setMainPanelFactory(factory);
    if (mPower)
        mPower->setMainPanelFactory(factory);
}

void MainController::initializeSubPanel() {
    if (!mFactory || !mSubPanelNotify)
        return;
    // The notify object has to be initialized before it is asked for the sub panel. If it returns
    // none, the rest is skipped and the later sub panel calls do nothing.
    mSubPanelNotify->initialize(mFactory.get());
    mSubPanelController = mSubPanelNotify->getISubPanelController();
    if (!mSubPanelController)
        return;
    if (mInputController)
        mInputController->setISubPanelController(mSubPanelController);
    if (mAuxController)
        mAuxController->setISubPanelController(mSubPanelController);
    if (mNextController)
        mNextController->setISubPanelController(mSubPanelController);
    if (mMediaFile)
        mMediaFile->setISubPanelController(mSubPanelController);
    if (mSource)
        mSource->setISubPanelController(mSubPanelController);
    if (mTitleController)
        mTitleController->setISubPanelController(mSubPanelController);
    if (mEffectController)
        mEffectController->setISubPanelController(mSubPanelController);
    if (mLogoController)
        mLogoController->setISubPanelController(mSubPanelController);
    // The video binding's version is passed on to the sub panel, which works because
    // mSubPanelController was set above. Without a binding no version is sent.
    if (GPUVideoUIController* binding = GPUVideoUIController::getGPUVideoUIControllerInstance())
        GetVersion(binding->GetVersion());
}

void MainController::initializeTitler() {
    if (!mFactory || !mTitler)
        return;
    // The titler is initialized before it is handed out, so the title, input and AUX controllers
    // receive it ready for use.
    mTitler->initialize(mFactory.get());
    if (mTitleController)
        mTitleController->setTitlerCallBack(mTitler);
    if (mInputController)
        mInputController->setTitlerCallBack(mTitler);
    if (mAuxController)
        mAuxController->setTitlerCallBack(mTitler);
}

// The scene controller has no flag here, since its load is what waits for these eight. A ninth
// condition also has to be added to the resets in initializeScene() and clearInstance().
bool MainController::isFinishedInit() const {
    return bInitCameraCtrl && bInitInputCtrl && bInitNextCtrl && bInitTransCtrl && bInitTitleCtrl &&
           bInitLogoCtrl && bInitEffectCtrl && bInitAuxCtrl;
}

void MainController::slotsInitializeAuxCtrl() {
    // The flag is set before initializeScene() checks it, so whichever controller reports last
    // starts the scenes and the order of the reports doesn't matter. The signal in between lets
    // listeners see the list before the scenes begin.
    bInitAuxCtrl = true;
    emit signalsInitializeAuxCtrl();
    initializeScene();
}

void MainController::slotsInitializeEffectCtrl() {
    bInitEffectCtrl = true;
    emit signalsInitializeEffectCtrl();
    initializeScene();
}

void MainController::slotsInitializeLogoCtrl() {
    bInitLogoCtrl = true;
    emit signalsInitializeLogoCtrl();
    initializeScene();
}

void MainController::slotsInitializeTitleCtrl() {
    bInitTitleCtrl = true;
    emit signalsInitializeTitleCtrl();
    initializeScene();
}

void MainController::slotsInitializeInputCtrl() {
    bInitInputCtrl = true;
    emit signalsInitializeInputCtrl();
    initializeScene();
}

// The input list needs the cameras' snapshots, so it starts (or reloads) once the camera controller
// has loaded them.
void MainController::slotsInitializeCameraCtrl() {
    if (mInputController) {
        // On a first start the factory sets the input list going; after a project load it already
        // has it and only reads its data again. Either call is made before the camera flag is set,
        // so an input report given during the call still finds that flag false and the scenes wait
        // for the line below.
        if (firstInit)
            mInputController->setMainPanelFactory(mFactory.get());
        else
            mInputController->reloadInputDataFromCommom();
    }
    bInitCameraCtrl = true;
    emit signalsInitializeCameraCtrl();
    initializeScene();
}

void MainController::slotsInitializeNextCtrl() {
    bInitNextCtrl = true;
    emit signalsInitializeNextCtrl();
    // The options are started only when the next controller is ready, because they work on it.
    // Their signal follows at once, as no separate ready report is awaited from them.
    if (mOptionController)
        mOptionController->initialize();
    emit signalsInitializeOptionCtrl();
    initializeScene();
}

void MainController::slotsInitializeTransCtrl() {
    bInitTransCtrl = true;
    emit signalsInitializeTransCtrl();
    // The next controller starts after the transitions have loaded, and only once. A project load
    // skips this, which fits its flag being kept set in initializeScene().
    if (firstInit && mNextController)
        mNextController->initialize();
    initializeScene();
}

void MainController::initializeScene() {
    // On a first start seven of the eight reports return here and the last goes on. During a
    // reload the next controller's flag is still set, so the seventh report goes on.
    if (!isFinishedInit())
        return;
    if (firstInit) {
        // On a first start the scene and system-setup controllers only now get the factory, and
        // the program status is prepared after them.
        if (mSceneController)
            mSceneController->setMainPanelFactory(mFactory.get());
        if (mSystemSetup)
            mSystemSetup->setMainPanelFactory(mFactory.get());
        if (mNextController)
            mNextController->initPgmStatus();
    } else if (mSceneController) {
        // After a project load the scene controller already has the factory, so it only reads its
        // data again; system setup and program status are left as they are.
        mSceneController->reloadSceneDataFromCommon();
    }
    // A reload after a project load waits for these seven again; the next controller does not
    // report a reload.
    bInitTransCtrl = bInitEffectCtrl = bInitAuxCtrl = bInitLogoCtrl = false;
    bInitTitleCtrl = bInitCameraCtrl = bInitInputCtrl = false;
}

void MainController::slotsInitializeSceneCtrl() {
    // The scenes come before the current status, which is requested here as the last load. Its
    // reply arrives in slotsGetCurrentStatusCallBack().
    if (mCurrentStatus) {
        if (firstInit)
            mCurrentStatus->setMainPanelFactory(mFactory.get());
        else
            mCurrentStatus->reloadCurrentStatusFromCommon();
    }
    emit signalsInitializeSceneCtrl();
}

void MainController::slotsGetCurrentStatusCallBack() {
    // The receivers are served in a fixed order: scenes, next controller, input list and then the
    // main window, so the window is told after the controllers it shows.
    emit signalGetCurrentStatusForISceneCtrl();
    emit signalGetCurrentStatusForINextCtrl();
    emit signalGetCurrentStatusForIUIInputCtrl();
    emit signalGetCurrentStatusForMainWindowCtrl();
    emit signalUpdateLanguage();
    emit signalsUpdateNextCamera();
    if (firstInit) {
        // Cleared before the calls below, so anything they set off already sees a finished start.
        // From here on the ready slots take their reload branch and initialize() returns at once.
        firstInit = false;
        if (mSystemSetup)
            mSystemSetup->initializeFinish();
        if (mSubPanelController)
            mSubPanelController->StartSub();
        // The start dialog is closed last, after system setup has been finished and the sub panel
        // started. The return keeps the project-load steps below out of a first start.
        emit signalCloseStartDialog();
        return;
    }
    // Each status reply after the first takes this path. The cut is announced and carried out
    // first, then the tally is refreshed, so it reflects the state after the cut, and at the end
    // the sub panel learns that loading is finished.
    emit signalTapCutForLoadProject();
    if (mNextController)
        mNextController->tapCut();
    emit signalUpdateGUITallyForLoadProject();
    if (mSubPanelController)
        mSubPanelController->projectLoadFinish();
}

void MainController::slotSentQevent(KEYBOARD_TYPE& key) {
    // The key is passed on by reference, so directly connected listeners work on the sender's
    // record and not on a copy.
    emit signalSentQevent(key);
}

void MainController::slotsDisplayScene() {
    emit signalsDisplayScene();
}

void MainController::slotsDisplayInput() {
    emit signalsDisplayInput();
}

void MainController::slotNeedSceneSort() {
    emit signaNeedSceneSort();
}

void MainController::slotStopStreaming(LAStreamingDefine::emErrorList error) {
    emit signalTurnLiveOff(error);
}

void MainController::slotStopVODRec(LAStreamingDefine::emErrorList error) {
    emit signalTurnVODOff(error);
}

void MainController::slotAuxLock(bool locked) {
    // The next controller gets the lock before the signal goes out, so a listener that asks it
    // already finds the new state.
    if (mNextController)
        mNextController->setAuxLockForNotify(locked);
    emit signalAuxLock(locked);
}

void MainController::slotOtherInfo(SystemOtherInfo info) {
    // The setup record carries the AUX lock among its values. It is handled as in slotAuxLock()
    // and announced before the whole record is passed on.
    const bool locked = info.bAuxLocked;
    if (mNextController)
        mNextController->setAuxLockForNotify(locked);
    emit signalAuxLock(locked);
    emit signalOtherInfo(info);
}

void MainController::slotChangeVideoSetupInput(int32_t port, bool enable) {
    emit signalsChangeVideoSetupInput(port, enable);
}

void MainController::slotsDirectModePGMToNext() {
    // Only the input list is refreshed here; the other receivers of the status are not told again.
    emit signalGetCurrentStatusForIUIInputCtrl();
}

void MainController::removeSubTab() {
    // The sub panel exists only after initializeSubPanel() has found it. Until then this call does
    // nothing, and the same holds for the other calls handed on to it below.
    if (mSubPanelController)
        mSubPanelController->removeSubTab();
}

void MainController::takeStart() {
    if (mSubPanelController)
        mSubPanelController->takeStart();
}

void MainController::takeFinished() {
    if (mSubPanelController)
        mSubPanelController->takeFinished();
}

void MainController::tapToShowStreaming() {
    if (mSubPanelController)
        mSubPanelController->tapToShowStreaming();
}

void MainController::tapToShowRecording() {
    if (mSubPanelController)
        mSubPanelController->tapToShowRecording();
}

void MainController::SetTimeBeforeReboot() {
    if (mSubPanelController)
        mSubPanelController->SetTimeBeforeReboot();
}

void MainController::setTransSpeed(float seconds) {
    if (mSubPanelController)
        mSubPanelController->sendTransSpeed(seconds);
}

void MainController::GetVersion(std::wstring version) {
    if (mSubPanelController)
        mSubPanelController->GetVersion(version);
}

LAAudioDefine::_tagPGMLightValue MainController::getPGMLightValue() {
    if (mAudioMixer)
        return mAudioMixer->getPGMLightValue();
    // Without a mixer controller the caller gets a value-initialized record, so it needs no check
    // of its own.
    return LAAudioDefine::_tagPGMLightValue{};
}

void MainController::setInputMediaPlayerStatus(bool on) {
    // An unchanged state returns early, so repeated reports don't send the sub panel further tab
    // calls.
    if (on == inputMediaPlayer)
        return;
    inputMediaPlayer = on;
    updateMediaPlayerTab();
}

void MainController::setAUXMediaPlayerStatus(bool on) {
    if (on == auxMediaPlayer)
        return;
    auxMediaPlayer = on;
    updateMediaPlayerTab();
}

void MainController::updateMediaPlayerTab() {
    if (!mSubPanelController)
        return;
    // The input list and the AUX list share one tab, which goes only when neither needs it. With
    // both on, switching the input off leaves auxMediaPlayer true and the tab stays; switching AUX
    // off as well removes it.
    if (inputMediaPlayer || auxMediaPlayer)
        mSubPanelController->showMediaPlayerTab();
    else
        mSubPanelController->removeMediaPlayerTab();
}

void MainController::powerOffUI() {
    if (mPower)
        mPower->KeyRelease();
}

void MainController::powerOffUIBack() {
    if (mPower)
        mPower->powerOffBack();
}

void MainController::WillPowerOff() {
    if (mPower)
        mPower->WillPowerOff();
}

void MainController::closeMainWindowProcess() {
    // Emits the same signal that the power controller's signalPowerOff is linked to, so closing
    // the window reaches the same listeners as a power-off.
    emit signalPowerOff();
}

void MainController::showMaskDialog(bool show) {
    // This mask is shown through the titler alone, whereas showMessageDialog() also involves the
    // sub panel.
    if (mTitler)
        mTitler->showDialogMaskWidget(show);
}

void MainController::showMessageDialog(bool show) {
    // Both parts are guarded separately, so either one still follows the request when the other
    // doesn't exist.
    if (mTitler)
        mTitler->showMessageMaskWidget(show);
    if (mSubPanelController)
        mSubPanelController->showMessageDialog(show);
}

bool MainController::getCameraSettingIsDisplay() {
    // Before the status controller has been fetched the answer is false.
    return mCurrentStatus && mCurrentStatus->getCameraSettingIsDisplayCallBack();
}
