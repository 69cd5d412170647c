/*
 * Keeps a local copy of the current status held by a remote ICurrentStatusManager service and
 * passes changes made in the panel back to it. A refresh sends one request per Reply value; each
 * reply handler stores its record and reports to received(), which emits
 * signalGetCurrentStatusCallBack once the newest refresh is fully answered. A timer bounds the
 * wait and allows one retry. The setters work the other way: they change the cached record first
 * and then send that whole record to the service. Nothing can be requested until
 * setMainPanelFactory() has obtained the service and getClientID() has delivered a non-negative
 * id, and the setters do nothing until initializeFinished(true) has been called.
 */
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>

#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/OptionDef.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <cstring>
#include <syslog.h>

namespace {

LazySingleton<MainCurrentStatusManagerCallBack> gInstance;
const char* const kModule = "[MainCurrentStatusManagerCallBack]";
constexpr long kServiceId = 29;

// A request of a refresh; plain functions rather than member pointers, whose constant table the
// sanitizer build of this compiler gets wrong (the first call jumps to a wild address).
using Request = void (*)(ICurrentStatusManager*, int);
// A lambda without captures converts to the plain Request pointer, so the service and the client
// id have to come in as arguments; capturing either would break the conversion.
#define CS_REQUEST(name) [](ICurrentStatusManager* s, int id) { s->name(id); }
// The requests of a refresh, in the order of the Reply enumeration.
constexpr Request kRequests[] = {
    CS_REQUEST(getTransition),
    CS_REQUEST(getSceneTop),
    CS_REQUEST(getTransSelected),
    CS_REQUEST(getAuxSelected),
    CS_REQUEST(getIsTitle1Display),
    CS_REQUEST(getIsTitle2Display),
    CS_REQUEST(getIsLogo1Display),
    CS_REQUEST(getIsLogo2Display),
    CS_REQUEST(getIsTitle1Selected),
    CS_REQUEST(getIsTitle2Selected),
    CS_REQUEST(getIsTransSelected),
    CS_REQUEST(getMainType),
    CS_REQUEST(getInputSelected),
    CS_REQUEST(getSceneSelected),
    CS_REQUEST(getTitle1Selected),
    CS_REQUEST(getTitle2Selected),
    CS_REQUEST(getLogo1Selected),
    CS_REQUEST(getLogo2Selected),
    CS_REQUEST(getEffectSelected),
    CS_REQUEST(getIsAuxSelected),
    CS_REQUEST(getIsEffectSelected),
    CS_REQUEST(getIsLogo1Selected),
    CS_REQUEST(getIsLogo2Selected),
    CS_REQUEST(getCameraInformation),
    CS_REQUEST(getCameraSettingIsDisplay),
    CS_REQUEST(getCameraStatus),
    CS_REQUEST(getMessageBoxCanShow),
    CS_REQUEST(getLogo1IsProtected),
    CS_REQUEST(getLogo2IsProtected),
    CS_REQUEST(getTitle1IsProtected),
    CS_REQUEST(getTitle2IsProtected),
    CS_REQUEST(getBGInputID),
    CS_REQUEST(getPIP1InputID),
    CS_REQUEST(getPIP2InputID),
    CS_REQUEST(getEffectGroundSelected),
};
#undef CS_REQUEST
// Only the number of entries is checked here. The order must be kept by hand, because
// sendRefresh() uses the same index for the request and for its counter in mOwed.
static_assert(sizeof(kRequests) / sizeof(kRequests[0]) == MainCurrentStatusManagerCallBack::R_COUNT,
              "one request per reply");

// One camera on the wire is two int32_t values, the camera id followed by the snapshot id. It must
// stay equal to the size of the pair arrays used for packing and unpacking below.
constexpr size_t kCameraEntryBytes = 8;

} // namespace

// Lets callers that know only the interface reach the same single object as the accessors of the
// concrete class.
IMainCurrentStatusManagerCallBack* IMainCurrentStatusManagerCallBack::getInstance() {
    return MainCurrentStatusManagerCallBack::getInstance();
}

void IMainCurrentStatusManagerCallBack::clearInstance() {
    MainCurrentStatusManagerCallBack::clearInstance();
}

MainCurrentStatusManagerCallBack* MainCurrentStatusManagerCallBack::getInstance() {
    return gInstance.get([] { return new MainCurrentStatusManagerCallBack(); });
}

void MainCurrentStatusManagerCallBack::clearInstance() {
    gInstance.reset();
}

// Applies to each attempt separately: with the one retry, a refresh that is never fully answered
// is given up after about 20000 ms, unless getLastData() starts another in between.
constexpr int kRefreshTimeoutMs = 10000;

MainCurrentStatusManagerCallBack::MainCurrentStatusManagerCallBack() {
    mRefreshTimer.setSingleShot(true);
    mRefreshTimer.setInterval(kRefreshTimeoutMs);
    // With this as the context object, Qt drops the connection when the object is destroyed, so
    // the lambda cannot run on a dead instance.
    connect(&mRefreshTimer, &VXTickTimer::timeout, this, [this] { refreshTimedOut(); });
}

MainCurrentStatusManagerCallBack::~MainCurrentStatusManagerCallBack() {
    // The callback has to be withdrawn while the proxy still exists, so this comes before the
    // delete. An id of -1 means there is no registration to withdraw. The proxy is owned by this
    // object from setMainPanelFactory() on.
    if (mClientID != -1 && mService)
        mService->unregisterCallbackFunc(mClientID);
    delete mService;
    mService = nullptr;
}

bool MainCurrentStatusManagerCallBack::initializeFinished(bool enable) {
    // Gates the setters only; replies still update the cache and refreshes still run while this is
    // false.
    mEnabled = enable;
    return true;
}

void MainCurrentStatusManagerCallBack::setMainPanelFactory(MainPanelFactory* factory) {
    // The first factory that yields a proxy wins, and later calls are ignored. If creation gives
    // no proxy, mService stays null, so another call can try again.
    if (!factory || mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    // Stored before registering, because getLastData() returns at once without mService; should
    // the client id be delivered during the registration call itself, the first refresh can then
    // already go out.
    mService = static_cast<ICurrentStatusManager*>(proxy);
    mService->registerCallbackFunc(static_cast<ICurrentStatusManagerCallBack*>(this));
}

void MainCurrentStatusManagerCallBack::getClientID(int clientID) {
    // Despite its name this receives the id rather than returning it. The id is needed as the
    // argument of every status request, so its arrival is what starts the first refresh.
    mClientID = clientID;
    getLastData();
}

void MainCurrentStatusManagerCallBack::reloadCurrentStatusFromCommon() {
    getLastData();
}

void MainCurrentStatusManagerCallBack::getLastData() {
    if (!mService || mClientID < 0)
        return;
    // An overlapping refresh is allowed. The counters in mOwed keep the replies to the older one
    // from completing the newer one, so this is logged for information only.
    if (mRefreshRunning)
        LOG_EVENT(LOG_INFO, kModule, 200, "[getLastData] a refresh starts while the last one is still open");
    // Each refresh asked for from outside gets its own single retry. The retry calls sendRefresh()
    // directly and so does not pass through here, otherwise it could repeat without end.
    mRetried = false;
    sendRefresh();
}

void MainCurrentStatusManagerCallBack::refreshTimedOut() {
    // A timeout that arrives after the last reply has closed the refresh must not start a retry.
    if (!mRefreshRunning)
        return;
    // Replies still owed are taken as lost: whatever of them comes later only updates the cache.
    mOwed.fill(0);
    // The counters were just cleared, so the retry raises each of them to 1. Without that, a part
    // whose first reply was lost would stand at 2, and the single reply to the retry would leave
    // it at 1, never complete.
    if (!mRetried) {
        LOG_EVENT(LOG_WARNING, kModule, 202,
                  "[getLastData] status refresh incomplete after %d ms; asked once more", kRefreshTimeoutMs);
        mRetried = true;
        sendRefresh();
        return;
    }
    LOG_EVENT(LOG_ERR, kModule, 203, "[getLastData] status refresh incomplete again after %d ms; given up",
              kRefreshTimeoutMs);
    // From here on replies still refresh their cached records, but mOptionDisplay is not
    // recomputed and no signal is emitted until another refresh succeeds.
    mRefreshRunning = false;
}

void MainCurrentStatusManagerCallBack::sendRefresh() {
    // The marks start afresh for every attempt, while mOwed is deliberately left alone: it may
    // still count replies to an earlier refresh that are on their way.
    mReceived.fill(false);
    mRefreshRunning = true;
    // Flag and timer are set before the first request. If the replies came back during the calls
    // below, received() could finish the refresh inside the loop, and a timer started afterwards
    // would then run on for a refresh already closed.
    mRefreshTimer.start();
    for (int i = 0; i < R_COUNT; ++i) {
        // Counted before the request is sent, so that a reply arriving within the call finds its
        // entry already raised.
        ++mOwed[i];
        kRequests[i](mService, mClientID);
    }
}

void MainCurrentStatusManagerCallBack::received(Reply reply) {
    // Example with two overlapping refreshes: the counter of a part goes 0, 1, 2. The first reply
    // lowers it to 1 and is only cached; the second lowers it to 0 and marks the part as received.
    // The test against zero keeps an unrequested reply from driving the counter negative.
    if (mOwed[reply] > 0)
        --mOwed[reply];
    // Only the last reply owed for a part belongs to the newest refresh; a repeated or late one, or
    // one of an older overlapping refresh, stays in the cache without completing anything.
    if (!mRefreshRunning || mOwed[reply] != 0)
        return;
    mReceived[reply] = true;
    // Any part still missing keeps the refresh open; the reply that fills the last gap continues
    // below, whichever part it belongs to.
    for (bool got : mReceived)
        if (!got)
            return;
    // The refresh is closed before the signal goes out, so a slot that calls
    // reloadCurrentStatusFromCommon() opens a new one that nothing here resets afterwards. The
    // display name is computed before the signal too, so listeners read a value that fits the new
    // flags.
    mRefreshRunning = false;
    mRefreshTimer.stop();
    computeOptionDisplay();
    emit signalGetCurrentStatusCallBack();
}

void MainCurrentStatusManagerCallBack::computeOptionDisplay() {
    // The name stays empty if no flag is set. The three groups below run in sequence and a later
    // one overwrites an earlier one, so their order is the priority: with title 2 and logo 1 both
    // selected, the result is the logo 1 name.
    mOptionDisplay.clear();
    if (mIsTitle1Selected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_TITLE1;
    else if (mIsTitle2Selected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_TITLE2;
    if (mIsLogo1Selected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_LOGO1;
    else if (mIsLogo2Selected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_LOGO2;
    // Highest priority, tested in the order effect, aux, trans, camera. The camera comes last in
    // this chain, yet it still overrides a title or logo chosen above.
    if (mIsEffectSelected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_EFFECT;
    else if (mIsAuxSelected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_AUX;
    else if (mIsTransSelected.flag)
        mOptionDisplay = OptionDef::CURRENT_STATUS_TRANS;
    else if (mCameraStatus.isCameraSelected)
        mOptionDisplay = OptionDef::CURRENT_STATUS_CAMERA;
}

// ---- replies ----

#define CS_REPLY(method, type, member, kind)                                                                 \
    void MainCurrentStatusManagerCallBack::method(CurrentStatusDefine::type reply) {                         \
        member = reply;                                                                                      \
        received(kind);                                                                                      \
    }

// Each line expands to a handler that stores the record first and then calls received(), since
// that call may compute the display name and emit the signal from the cached records. The R_ value
// must be the one of the request being answered: with a wrong one, its own part would never be
// marked and the refresh would run into the timeout.
CS_REPLY(getTransitionCallBack, _tagTransitionParam, mTransition, R_TRANSITION)
CS_REPLY(getSceneTopCallBack, _tagCurrentStatusOptionsIDParam, mSceneTop, R_SCENE_TOP)
CS_REPLY(getTransSelectedCallBack, _tagCurrentStatusOptionsIDParam, mTransSelected, R_TRANS_SELECTED)
CS_REPLY(getAuxSelectCallBack, _tagCurrentStatusOptionsIDParam, mAuxSelected, R_AUX_SELECTED)
CS_REPLY(getIsTitle1DisplayCallBack, _tagCurrentStatusOptionsIsDisplayParam, mIsTitle1Display,
         R_IS_TITLE1_DISPLAY)
CS_REPLY(getIsTitle2DisplayCallBack, _tagCurrentStatusOptionsIsDisplayParam, mIsTitle2Display,
         R_IS_TITLE2_DISPLAY)
CS_REPLY(getIsLogo1DisplayCallBack, _tagCurrentStatusOptionsIsDisplayParam, mIsLogo1Display,
         R_IS_LOGO1_DISPLAY)
CS_REPLY(getIsLogo2DisplayCallBack, _tagCurrentStatusOptionsIsDisplayParam, mIsLogo2Display,
         R_IS_LOGO2_DISPLAY)
CS_REPLY(getIsTitle1SelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsTitle1Selected,
         R_IS_TITLE1_SELECTED)
CS_REPLY(getIsTitle2SelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsTitle2Selected,
         R_IS_TITLE2_SELECTED)
CS_REPLY(getIsTransSelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsTransSelected,
         R_IS_TRANS_SELECTED)
CS_REPLY(getMainTypeCallBack, _tagCurrentStatusSceneInputTabParam, mMainType, R_MAIN_TYPE)
CS_REPLY(getInputSelectedCallBack, _tagInputStatusParam, mInputSelected, R_INPUT_SELECTED)
CS_REPLY(getSceneSelectedCallBack, _tagCurrentStatusOptionsIDParam, mSceneSelected, R_SCENE_SELECTED)
CS_REPLY(getTitle1SelectedCallBack, _tagCurrentStatusOptionsIDParam, mTitle1Selected, R_TITLE1_SELECTED)
CS_REPLY(getTitle2SelectedCallBack, _tagCurrentStatusOptionsIDParam, mTitle2Selected, R_TITLE2_SELECTED)
CS_REPLY(getLogo1SelectedCallBack, _tagCurrentStatusOptionsIDParam, mLogo1Selected, R_LOGO1_SELECTED)
CS_REPLY(getLogo2SelectedCallBack, _tagCurrentStatusOptionsIDParam, mLogo2Selected, R_LOGO2_SELECTED)
CS_REPLY(getEffectSelectedCallBack, _tagCurrentStatusOptionsIDParam, mEffectSelected, R_EFFECT_SELECTED)
CS_REPLY(getIsAuxSelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsAuxSelected, R_IS_AUX_SELECTED)
CS_REPLY(getIsEffectSelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsEffectSelected,
         R_IS_EFFECT_SELECTED)
CS_REPLY(getIsLogo1SelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsLogo1Selected,
         R_IS_LOGO1_SELECTED)
CS_REPLY(getIsLogo2SelectedCallBack, _tagCurrentStatusOptionsIsSelectedParam, mIsLogo2Selected,
         R_IS_LOGO2_SELECTED)
CS_REPLY(getLogo1IsProtectedCallBack, _tagCurrentStatusOptionsIsProtectedParam, mLogo1Protected,
         R_LOGO1_PROTECTED)
CS_REPLY(getLogo2IsProtectedCallBack, _tagCurrentStatusOptionsIsProtectedParam, mLogo2Protected,
         R_LOGO2_PROTECTED)
CS_REPLY(getTitle1IsProtectedCallBack, _tagCurrentStatusOptionsIsProtectedParam, mTitle1Protected,
         R_TITLE1_PROTECTED)
CS_REPLY(getTitle2IsProtectedCallBack, _tagCurrentStatusOptionsIsProtectedParam, mTitle2Protected,
         R_TITLE2_PROTECTED)
CS_REPLY(getCameraStatusCallBack, _tagCurrentCameraInfoParam, mCameraStatus, R_CAMERA_STATUS)
CS_REPLY(getMessageBoxCanShowCallBack, _tagCurrentMessageBoxInfoParam, mMessageBox, R_MESSAGE_BOX)
CS_REPLY(getCameraSettingIsDisplayCallBack, _tagCameraSettingIsDisplay, mCameraSettingDisplay,
         R_CAMERA_SETTING_DISPLAY)
CS_REPLY(getPIP1InputIDCallBack, _tagInputStatusParam, mPIP1Input, R_PIP1_INPUT)
CS_REPLY(getPIP2InputIDCallBack, _tagInputStatusParam, mPIP2Input, R_PIP2_INPUT)
CS_REPLY(getBGInputIDCallBack, _tagInputStatusParam, mBGInput, R_BG_INPUT)
CS_REPLY(getEffectGroundSelected, _tagEffectSelectGroundParam, mEffectGround, R_EFFECT_GROUND)

#undef CS_REPLY

void MainCurrentStatusManagerCallBack::getCameraInformationCallBack(
    CurrentStatusDefine::_tagCameraInformation reply) {
    // Only the counters are copied into the header. The entries are unpacked into mCameras, and
    // sendCameraInformation() packs them again from there.
    mCameraInfoHeader.clientID = reply.clientID;
    mCameraInfoHeader.count = reply.count;
    mCameraInfoHeader.dataSize = reply.dataSize;
    // A reply with a count of 0 leaves mCameras as it was; the two camera getters test the header
    // count first and so report no cameras.
    if (reply.count > 0 && !reply.cameraInfo.empty()) {
        // The table is taken only as far as the bytes that came hold it (a count beyond them would read
        // past the reply).
        const size_t present = reply.cameraInfo.size() / kCameraEntryBytes;
        // Whole entries only: 20 bytes hold 20 / 8 = 2 cameras, so a count of 3 is refused and the
        // previous table stays, while a count of 2 is taken and the 4 spare bytes are ignored.
        if (static_cast<size_t>(reply.count) > present) {
            LOG_EVENT(LOG_WARNING, kModule, 201,
                      "[getCameraInformationCallBack] %d cameras announced, %zu in the reply; table kept",
                      reply.count, present);
        } else {
            mCameras.assign(static_cast<size_t>(reply.count), _tagCameraParam{});
            for (size_t i = 0; i < mCameras.size(); ++i) {
                int32_t pair[2];
                // Copied with memcpy because the byte buffer need not be aligned for int32_t. The
                // values are taken in the byte order of the host.
                std::memcpy(pair, reply.cameraInfo.data() + i * kCameraEntryBytes, sizeof pair);
                mCameras[i].cameraID = pair[0];
                mCameras[i].snapshotID = pair[1];
            }
        }
    }
    // Reached on every path, also when the table was refused; otherwise such a reply would leave
    // the refresh incomplete and cause a needless retry.
    received(R_CAMERA_INFORMATION);
}

// ---- getters ----

int MainCurrentStatusManagerCallBack::getCameraSsID(int cameraId) {
    // The result -1 covers an empty table, an unknown camera and a known camera whose snapshot was
    // set to -1, so the caller cannot tell these apart.
    if (mCameraInfoHeader.count <= 0)
        return -1;
    for (const _tagCameraParam& c : mCameras)
        if (c.cameraID == cameraId)
            return c.snapshotID;
    return -1;
}

void MainCurrentStatusManagerCallBack::getCameraInfo(_tagCameraParam** out, int& count) {
    // On success the caller gets a pointer straight into mCameras: it must not be freed, writing
    // through it changes the cache, and it must not be kept, because the next camera reply may
    // replace the storage. On failure only count is set to 0 and *out keeps its old value.
    if (mCameraInfoHeader.count > 0 && !mCameras.empty() && out) {
        *out = mCameras.data();
        count = static_cast<int>(mCameras.size());
        return;
    }
    count = 0;
}

// ---- setters ----

template <class Rec, class Val, class Send>
void MainCurrentStatusManagerCallBack::setIfChanged(Rec& record, Val Rec::*field, Val value, Send send) {
    // An unchanged value is not sent: with itemID at 4, setSceneTopID(4) does nothing, while
    // setSceneTopID(5) stores 5 and sends the record. While disabled, the cache is not touched
    // either.
    if (!mEnabled || record.*field == value)
        return;
    // The cache changes at once, without waiting for the service; the next reply for this part
    // overwrites the whole record with what the service reports.
    record.*field = value;
    if (mService)
        (mService->*send)(record);
}

void MainCurrentStatusManagerCallBack::setProtectLogo1(bool on) {
    setIfChanged(mLogo1Protected, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setLogo1IsProtected);
}
void MainCurrentStatusManagerCallBack::setProtectLogo2(bool on) {
    setIfChanged(mLogo2Protected, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setLogo2IsProtected);
}
void MainCurrentStatusManagerCallBack::setProtectTitle1(bool on) {
    setIfChanged(mTitle1Protected, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setTitle1IsProtected);
}
void MainCurrentStatusManagerCallBack::setProtectTitle2(bool on) {
    setIfChanged(mTitle2Protected, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setTitle2IsProtected);
}
// This and the next three change the display records, not the selection flags from which
// computeOptionDisplay() derives the name.
void MainCurrentStatusManagerCallBack::setTitle1OnStatus(bool on) {
    setIfChanged(mIsTitle1Display, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setIsTitle1Display);
}
void MainCurrentStatusManagerCallBack::setTitle2OnStatus(bool on) {
    setIfChanged(mIsTitle2Display, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setIsTitle2Display);
}
void MainCurrentStatusManagerCallBack::setLogo1OnStatus(bool on) {
    setIfChanged(mIsLogo1Display, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setIsLogo1Display);
}
void MainCurrentStatusManagerCallBack::setLogo2OnStatus(bool on) {
    setIfChanged(mIsLogo2Display, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setIsLogo2Display);
}

#define CS_ID_SETTER(method, member, send)                                                                   \
    void MainCurrentStatusManagerCallBack::method(int id) {                                                  \
        setIfChanged(member, &CurrentStatusDefine::_tagCurrentStatusOptionsIDParam::itemID, int32_t(id),     \
                     &ICurrentStatusManager::send);                                                          \
    }
// These ids go through setIfChanged(), so a repeated id costs no message. The matching delete
// methods further down write -1 directly and send even if the id was -1 already.
CS_ID_SETTER(setSceneTopID, mSceneTop, setSceneTop)
CS_ID_SETTER(setSceneID, mSceneSelected, setSceneSelected)
CS_ID_SETTER(setTitle1ID, mTitle1Selected, setTitle1Selected)
CS_ID_SETTER(setTitle2ID, mTitle2Selected, setTitle2Selected)
CS_ID_SETTER(setLogo1ID, mLogo1Selected, setLogo1Selected)
CS_ID_SETTER(setLogo2ID, mLogo2Selected, setLogo2Selected)
CS_ID_SETTER(setEffectID, mEffectSelected, setEffectSelected)
CS_ID_SETTER(setAuxID, mAuxSelected, setAuxSelected)
CS_ID_SETTER(setTransID, mTransSelected, setTransSelected)
#undef CS_ID_SETTER

#define CS_INPUT_SETTER(method, member, send)                                                                \
    void MainCurrentStatusManagerCallBack::method(int id) {                                                  \
        setIfChanged(member, &CurrentStatusDefine::_tagInputStatusParam::inputID, int32_t(id),               \
                     &ICurrentStatusManager::send);                                                          \
    }
CS_INPUT_SETTER(setInputID, mInputSelected, setInputSelected)
CS_INPUT_SETTER(setNextPIP1Input, mPIP1Input, setPIP1InputID)
CS_INPUT_SETTER(setNextPIP2Input, mPIP2Input, setPIP2InputID)
CS_INPUT_SETTER(setNextBGInput, mBGInput, setBGInputID)
#undef CS_INPUT_SETTER

void MainCurrentStatusManagerCallBack::setTransType(SceneCommonDefine::transitionEnum kind) {
    // Val is deduced from both the field pointer and the value, so the enum has to be converted to
    // the type of the field or the call would not compile.
    setIfChanged(mTransition, &CurrentStatusDefine::_tagTransitionParam::transitionKind, int32_t(kind),
                 &ICurrentStatusManager::setTransitionKind);
}
void MainCurrentStatusManagerCallBack::setShowFileManagerMessageBox(bool on) {
    setIfChanged(mMessageBox, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setMessageBoxCanShow);
}
void MainCurrentStatusManagerCallBack::setCameraSettingIsDisplayCallBack(bool on) {
    setIfChanged(mCameraSettingDisplay, &CurrentStatusDefine::_tagCurrentStatusFlagParam::flag, on,
                 &ICurrentStatusManager::setCameraSettingIsDisplay);
}
void MainCurrentStatusManagerCallBack::setEffectSelectGroud(SystemSetupDef::emEffectSelect ground) {
    setIfChanged(mEffectGround, &CurrentStatusDefine::_tagEffectSelectGroundParam::effectSelectGround,
                 int32_t(ground), &ICurrentStatusManager::setEffectGroundSelected);
}

void MainCurrentStatusManagerCallBack::setCameraID(int id) {
    if (!mEnabled)
        return;
    // No comparison with the old id here: every call while enabled sends the record, along with
    // the cached isCameraSelected flag.
    mCameraStatus.currentCameraID = id;
    if (mService)
        mService->setCameraStatus(mCameraStatus);
}

void MainCurrentStatusManagerCallBack::setSceneInputTab(std::wstring tab) {
    if (!mEnabled)
        return;
    // Sent on every call as well, even if the tab is the same. The argument is taken by value, so
    // it can be moved into the record.
    mMainType.mainType = std::move(tab);
    if (mService)
        mService->setMainType(mMainType);
}

// Finds the table entry of the camera chosen by setCameraID() or reported in the last status
// reply. The result is null if no entry has that id, and it points into mCameras, so it is good
// only until the table is next replaced.
_tagCameraParam* MainCurrentStatusManagerCallBack::currentCameraEntry() {
    for (_tagCameraParam& c : mCameras)
        if (c.cameraID == mCameraStatus.currentCameraID)
            return &c;
    return nullptr;
}

void MainCurrentStatusManagerCallBack::sendCameraInformation() {
    if (!mService)
        return;
    // Takes the header fields from the last reply and builds the entry bytes anew in the layout
    // that getCameraInformationCallBack() reads: two cameras give 16 bytes, the second starting at
    // offset 8.
    CurrentStatusDefine::_tagCameraInformation info = mCameraInfoHeader;
    info.cameraInfo.resize(mCameras.size() * kCameraEntryBytes);
    for (size_t i = 0; i < mCameras.size(); ++i) {
        const int32_t pair[2] = {mCameras[i].cameraID, mCameras[i].snapshotID};
        std::memcpy(&info.cameraInfo[i * kCameraEntryBytes], pair, sizeof pair);
    }
    mService->setCameraInformation(info);
}

void MainCurrentStatusManagerCallBack::setCameraSsID(int id) {
    if (!mEnabled)
        return;
    // Changes the entry of the current camera only. The table is sent in either case, so without a
    // matching entry the service gets it unchanged.
    if (_tagCameraParam* c = currentCameraEntry())
        c->snapshotID = id;
    sendCameraInformation();
}

void MainCurrentStatusManagerCallBack::setCameraSsDeleteStatus() {
    // Acts on the current camera, so it has to come before setCameraDeleteStatus(): that sets the
    // current id to -1, after which the entry would normally no longer be found.
    setCameraSsID(-1);
}

void MainCurrentStatusManagerCallBack::setCameraDeleteStatus() {
    setCameraID(-1);
}

void MainCurrentStatusManagerCallBack::setCurrentDisplay(std::wstring name) {
    if (!mEnabled)
        return;
    mOptionDisplay = name;
    // First everything is deselected, then at most one pane is selected, so at most one flag
    // remains set. The camera flag is cleared separately because it belongs to a record of another
    // type, and the list needs pointers of a single type.
    for (auto* f : {&mIsTitle1Selected, &mIsTitle2Selected, &mIsLogo1Selected, &mIsLogo2Selected,
                    &mIsEffectSelected, &mIsAuxSelected, &mIsTransSelected})
        f->flag = false;
    mCameraStatus.isCameraSelected = false;
    if (!mService)
        return;
    // The cleared flags go out before the new selection, so the service does not get a new pane
    // set while the old one is still marked. They are sent without comparison: 8 messages here and
    // a ninth below if the name matches a pane.
    mService->setIsTitle1Selected(mIsTitle1Selected);
    mService->setIsTitle2Selected(mIsTitle2Selected);
    mService->setIsLogo1Selected(mIsLogo1Selected);
    mService->setIsLogo2Selected(mIsLogo2Selected);
    mService->setIsEffectSelected(mIsEffectSelected);
    mService->setIsAuxSelected(mIsAuxSelected);
    mService->setIsTransSelected(mIsTransSelected);
    mService->setCameraStatus(mCameraStatus);
    using Send =
        void (ICurrentStatusManager::*)(CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam);
    // Ties a display name to its cached flag and the service call that sends it. A new pane needs
    // a row here, an entry in the clearing list above and its own clearing message.
    struct Pane {
        const std::wstring& name;
        CurrentStatusDefine::_tagCurrentStatusOptionsIsSelectedParam* flag;
        Send send;
    };
    const Pane panes[] = {
        {OptionDef::CURRENT_STATUS_TITLE1, &mIsTitle1Selected, &ICurrentStatusManager::setIsTitle1Selected},
        {OptionDef::CURRENT_STATUS_TITLE2, &mIsTitle2Selected, &ICurrentStatusManager::setIsTitle2Selected},
        {OptionDef::CURRENT_STATUS_LOGO1, &mIsLogo1Selected, &ICurrentStatusManager::setIsLogo1Selected},
        {OptionDef::CURRENT_STATUS_LOGO2, &mIsLogo2Selected, &ICurrentStatusManager::setIsLogo2Selected},
        {OptionDef::CURRENT_STATUS_EFFECT, &mIsEffectSelected, &ICurrentStatusManager::setIsEffectSelected},
        {OptionDef::CURRENT_STATUS_TRANS, &mIsTransSelected, &ICurrentStatusManager::setIsTransSelected},
        {OptionDef::CURRENT_STATUS_AUX, &mIsAuxSelected, &ICurrentStatusManager::setIsAuxSelected},
    };
    for (const Pane& p : panes) {
        if (name == p.name) {
            p.flag->flag = true;
            (mService->*p.send)(*p.flag);
            return;
        }
    }
    // Handled apart from the table because the flag travels inside the camera record. A name that
    // matches nothing leaves every flag cleared, though mOptionDisplay still holds it.
    if (name == OptionDef::CURRENT_STATUS_CAMERA) {
        mCameraStatus.isCameraSelected = true;
        mService->setCameraStatus(mCameraStatus);
    }
}

void MainCurrentStatusManagerCallBack::setTitle1DeleteStatus() {
    if (!mEnabled)
        return;
    // Drops the item by setting its id to -1 and turns the display flag on, not off. Both records
    // are sent without comparing, the id first. Title 2 and the two logos follow the same pattern.
    mTitle1Selected.itemID = -1;
    mIsTitle1Display.flag = true;
    if (!mService)
        return;
    mService->setTitle1Selected(mTitle1Selected);
    mService->setIsTitle1Display(mIsTitle1Display);
}
void MainCurrentStatusManagerCallBack::setTitle2DeleteStatus() {
    if (!mEnabled)
        return;
    mTitle2Selected.itemID = -1;
    mIsTitle2Display.flag = true;
    if (!mService)
        return;
    mService->setTitle2Selected(mTitle2Selected);
    mService->setIsTitle2Display(mIsTitle2Display);
}
void MainCurrentStatusManagerCallBack::setLogo1DeleteStatus() {
    if (!mEnabled)
        return;
    mLogo1Selected.itemID = -1;
    mIsLogo1Display.flag = true;
    if (!mService)
        return;
    mService->setLogo1Selected(mLogo1Selected);
    mService->setIsLogo1Display(mIsLogo1Display);
}
void MainCurrentStatusManagerCallBack::setLogo2DeleteStatus() {
    if (!mEnabled)
        return;
    mLogo2Selected.itemID = -1;
    mIsLogo2Display.flag = true;
    if (!mService)
        return;
    mService->setLogo2Selected(mLogo2Selected);
    mService->setIsLogo2Display(mIsLogo2Display);
}
void MainCurrentStatusManagerCallBack::setEffectDeleteStatus() {
    if (!mEnabled)
        return;
    // Effect, aux and trans have no display record among the cached parts, so only the id is reset
    // and sent.
    mEffectSelected.itemID = -1;
    if (mService)
        mService->setEffectSelected(mEffectSelected);
}
void MainCurrentStatusManagerCallBack::setAuxDeleteStatus() {
    if (!mEnabled)
        return;
    mAuxSelected.itemID = -1;
    if (mService)
        mService->setAuxSelected(mAuxSelected);
}
void MainCurrentStatusManagerCallBack::setTransDeleteStatus() {
    if (!mEnabled)
        return;
    mTransSelected.itemID = -1;
    if (mService)
        mService->setTransSelected(mTransSelected);
}
