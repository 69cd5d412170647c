#include <svcmanagers/CurrentStatusManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svcdata/StatusFields.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/HardwareControlCommand.h>

#include <cstring>
#include <syslog.h>

namespace {

using namespace CurrentStatusDefine;
using CB = ICurrentStatusManagerCallBack;
const char kModule[] = "CurrentStatus";

enum class Store { Status, Setup, MessageBox };
using SetupGet = double (*)(ISystemSetup&);
using SetupSet = void (*)(ISystemSetup&, double);
using Reply = void (*)(CB&, int clientID, double value);

// One field: its store, its accessors there, the callback that replies with it, and whether reading
// it marks the start of panel initialisation.
struct FieldRow {
    Store store;
    StatusFields::Field field; // status record fields
    SetupGet get;              // system setup fields
    SetupSet set;
    Reply reply;
    bool marksInit;
};

template <void (CB::*M)(_tagCurrentStatusOptionsIDParam)> void replyId(CB& cb, int id, double v) {
    _tagCurrentStatusOptionsIDParam r;
    r.clientID = id;
    r.itemID = static_cast<int>(v);
    (cb.*M)(r);
}
template <void (CB::*M)(_tagInputStatusParam)> void replyInput(CB& cb, int id, double v) {
    _tagInputStatusParam r;
    r.clientID = id;
    r.inputID = static_cast<int>(v);
    (cb.*M)(r);
}
template <void (CB::*M)(_tagCurrentStatusFlagParam)> void replyFlag(CB& cb, int id, double v) {
    _tagCurrentStatusFlagParam r;
    r.clientID = id;
    r.flag = v != 0;
    (cb.*M)(r);
}
void replyTransition(CB& cb, int id, double v) {
    _tagTransitionParam r;
    r.clientID = id;
    r.transitionKind = static_cast<int>(v);
    cb.getTransitionCallBack(r);
}
void replyGround(CB& cb, int id, double v) {
    _tagEffectSelectGroundParam r;
    r.clientID = id;
    r.effectSelectGround = static_cast<int>(v);
    cb.getEffectGroundSelected(r);
}
void replyMonLevel(CB& cb, int id, double v) {
    _tagFaderIntInformation r;
    r.clientID = id;
    r.level = static_cast<int>(v);
    cb.getMonLevelCallBack(r);
}

constexpr KeyDefine::TITLE_NO_t T1 = KeyDefine::TITLE1, T2 = KeyDefine::TITLE2;
constexpr KeyDefine::LOGO_NO_t L1 = KeyDefine::LOGO1, L2 = KeyDefine::LOGO2;
constexpr auto kNoField = StatusFields::MainTypeField;

FieldRow status(StatusFields::Field f, Reply reply, bool marksInit = false) {
    return {Store::Status, f, nullptr, nullptr, reply, marksInit};
}
FieldRow setup(SetupGet get, SetupSet set, Reply reply, bool marksInit = false) {
    return {Store::Setup, kNoField, get, set, reply, marksInit};
}
bool on(double v) {
    return v != 0;
}
int id(double v) {
    return static_cast<int>(v);
}

using R = CurrentStatusManager;
const FieldRow kRows[R::Rows] = {
    /* Transition */ status(StatusFields::TransitionKind, &replyTransition, true),
    /* SceneTop */ status(StatusFields::Top, &replyId<&CB::getSceneTopCallBack>, true),
    /* TransSelected */
    setup([](ISystemSetup& s) -> double { return s.getTransSelected(); },
          [](ISystemSetup& s, double v) { s.setTransSelected(id(v)); },
          &replyId<&CB::getTransSelectedCallBack>, true),
    /* AuxSelected */
    setup([](ISystemSetup& s) -> double { return s.getAuxSelected(); },
          [](ISystemSetup& s, double v) { s.setAuxSelected(id(v)); }, &replyId<&CB::getAuxSelectCallBack>),
    /* Title1Display */
    setup([](ISystemSetup& s) -> double { return s.getIsTitleDisplay(T1); },
          [](ISystemSetup& s, double v) { s.setIsTitleDisplay(T1, on(v)); },
          &replyFlag<&CB::getIsTitle1DisplayCallBack>, true),
    /* Title2Display */
    setup([](ISystemSetup& s) -> double { return s.getIsTitleDisplay(T2); },
          [](ISystemSetup& s, double v) { s.setIsTitleDisplay(T2, on(v)); },
          &replyFlag<&CB::getIsTitle2DisplayCallBack>),
    /* Logo1Display */
    setup([](ISystemSetup& s) -> double { return s.getIsLogoDisplay(L1); },
          [](ISystemSetup& s, double v) { s.setIsLogoDisplay(L1, on(v)); },
          &replyFlag<&CB::getIsLogo1DisplayCallBack>),
    /* Logo2Display */
    setup([](ISystemSetup& s) -> double { return s.getIsLogoDisplay(L2); },
          [](ISystemSetup& s, double v) { s.setIsLogoDisplay(L2, on(v)); },
          &replyFlag<&CB::getIsLogo2DisplayCallBack>),
    /* InputSelected */ status(StatusFields::InputSelected, &replyInput<&CB::getInputSelectedCallBack>),
    /* PIP1InputSelected */
    status(StatusFields::PIP1InputSelected, &replyInput<&CB::getPIP1InputSelectedCallBack>),
    /* PIP2InputSelected */
    status(StatusFields::PIP2InputSelected, &replyInput<&CB::getPIP2InputSelectedCallBack>),
    /* SceneSelected */ status(StatusFields::SceneSelected, &replyId<&CB::getSceneSelectedCallBack>),
    /* Title1Selected */
    setup([](ISystemSetup& s) -> double { return s.getTitleSelected(T1); },
          [](ISystemSetup& s, double v) { s.setTitleSelected(T1, id(v)); },
          &replyId<&CB::getTitle1SelectedCallBack>),
    /* Title2Selected */
    setup([](ISystemSetup& s) -> double { return s.getTitleSelected(T2); },
          [](ISystemSetup& s, double v) { s.setTitleSelected(T2, id(v)); },
          &replyId<&CB::getTitle2SelectedCallBack>),
    /* Logo1Selected */
    setup([](ISystemSetup& s) -> double { return s.getLogoSelected(L1); },
          [](ISystemSetup& s, double v) { s.setLogoSelected(L1, id(v)); },
          &replyId<&CB::getLogo1SelectedCallBack>),
    /* Logo2Selected */
    setup([](ISystemSetup& s) -> double { return s.getLogoSelected(L2); },
          [](ISystemSetup& s, double v) { s.setLogoSelected(L2, id(v)); },
          &replyId<&CB::getLogo2SelectedCallBack>),
    /* EffectSelected */
    setup([](ISystemSetup& s) -> double { return s.getEffectSelected(); },
          [](ISystemSetup& s, double v) { s.setEffectSelected(id(v)); },
          &replyId<&CB::getEffectSelectedCallBack>),
    /* IsAuxSelected */
    setup([](ISystemSetup& s) -> double { return s.getIsAuxSelected(); },
          [](ISystemSetup& s, double v) { s.setIsAuxSelected(on(v)); },
          &replyFlag<&CB::getIsAuxSelectedCallBack>),
    /* IsEffectSelected */
    setup([](ISystemSetup& s) -> double { return s.getIsEffectSelected(); },
          [](ISystemSetup& s, double v) { s.setIsEffectSelected(on(v)); },
          &replyFlag<&CB::getIsEffectSelectedCallBack>),
    /* IsLogo1Selected */
    setup([](ISystemSetup& s) -> double { return s.getIsLogo1Selected(); },
          [](ISystemSetup& s, double v) { s.setIsLogo1Selected(on(v)); },
          &replyFlag<&CB::getIsLogo1SelectedCallBack>),
    /* IsLogo2Selected */
    setup([](ISystemSetup& s) -> double { return s.getIsLogo2Selected(); },
          [](ISystemSetup& s, double v) { s.setIsLogo2Selected(on(v)); },
          &replyFlag<&CB::getIsLogo2SelectedCallBack>),
    /* IsTitle1Selected */
    setup([](ISystemSetup& s) -> double { return s.getIsTitle1Selected(); },
          [](ISystemSetup& s, double v) { s.setIsTitle1Selected(on(v)); },
          &replyFlag<&CB::getIsTitle1SelectedCallBack>),
    /* IsTitle2Selected */
    setup([](ISystemSetup& s) -> double { return s.getIsTitle2Selected(); },
          [](ISystemSetup& s, double v) { s.setIsTitle2Selected(on(v)); },
          &replyFlag<&CB::getIsTitle2SelectedCallBack>),
    /* IsTransSelected */
    setup([](ISystemSetup& s) -> double { return s.getIsTransSelected(); },
          [](ISystemSetup& s, double v) { s.setIsTransSelected(on(v)); },
          &replyFlag<&CB::getIsTransSelectedCallBack>),
    /* Logo1Protected */
    setup([](ISystemSetup& s) -> double { return s.getLogoIsProtected(L1); },
          [](ISystemSetup& s, double v) { s.setLogo1IsProtected(on(v)); },
          &replyFlag<&CB::getLogo1IsProtectedCallBack>),
    /* Logo2Protected */
    setup([](ISystemSetup& s) -> double { return s.getLogoIsProtected(L2); },
          [](ISystemSetup& s, double v) { s.setLogo2IsProtected(on(v)); },
          &replyFlag<&CB::getLogo2IsProtectedCallBack>),
    /* Title1Protected */
    setup([](ISystemSetup& s) -> double { return s.getTitleIsProtected(T1); },
          [](ISystemSetup& s, double v) { s.setTitle1IsProtected(on(v)); },
          &replyFlag<&CB::getTitle1IsProtectedCallBack>),
    /* Title2Protected */
    setup([](ISystemSetup& s) -> double { return s.getTitleIsProtected(T2); },
          [](ISystemSetup& s, double v) { s.setTitle2IsProtected(on(v)); },
          &replyFlag<&CB::getTitle2IsProtectedCallBack>),
    /* MessageBoxCanShow */
    {Store::MessageBox, kNoField, nullptr, nullptr, &replyFlag<&CB::getMessageBoxCanShowCallBack>, false},
    /* PIP1InputID */
    setup([](ISystemSetup& s) -> double { return s.getEffectFG1InputID(); },
          [](ISystemSetup& s, double v) { s.setEffectFG1InputID(id(v)); },
          &replyInput<&CB::getPIP1InputIDCallBack>),
    /* PIP2InputID */
    setup([](ISystemSetup& s) -> double { return s.getEffectFG2InputID(); },
          [](ISystemSetup& s, double v) { s.setEffectFG2InputID(id(v)); },
          &replyInput<&CB::getPIP2InputIDCallBack>),
    /* BGInputID */
    setup([](ISystemSetup& s) -> double { return s.getEffectBGInputID(); },
          [](ISystemSetup& s, double v) { s.setEffectBGInputID(id(v)); },
          &replyInput<&CB::getBGInputIDCallBack>),
    /* EffectGround */
    setup([](ISystemSetup& s) -> double { return s.getEffectSelectGround(); },
          [](ISystemSetup& s, double v) {
              s.setEffectSelectGround(static_cast<SystemSetupDef::emEffectSelect>(id(v)));
          },
          &replyGround),
    /* MonLevel: read only here */ status(StatusFields::MonLevel, &replyMonLevel),
    /* CameraSettingIsDisplay */
    status(StatusFields::CameraSettingIsDisplay, &replyFlag<&CB::getCameraSettingIsDisplayCallBack>),
};

// The monitor object's text: 1 "MIX", 2 "PFL", anything else "PGM".
std::wstring monitorText(int type) {
    return type == 1 ? L"MIX" : type == 2 ? L"PFL" : L"PGM";
}

} // namespace

CurrentStatusManager::CurrentStatusManager() : CurrentStatusManager(IDataListManager::getInstance()) {}

CurrentStatusManager::CurrentStatusManager(IDataListManager* registry)
    : mRegistry(registry), mStatus(registry ? registry->getCurrentStatusInstance() : nullptr),
      mSetup(registry ? registry->getSystemSetupInstance() : nullptr) {
    if (mRegistry)
        mRegistry->initialize();
}

template <typename Undo> void CurrentStatusManager::saveOrUndo(bool setupStore, const char* op, Undo undo) {
    const bool saved = setupStore ? mSetup->save() : mStatus->save();
    if (saved)
        return;
    undo();
    LOG_EVENT(LOG_ERR, kModule, 401, "%s: the value could not be saved and is put back", op);
}

void CurrentStatusManager::write(Row row, int clientID, double value) {
    if (!mClients.isRegistered(clientID))
        return;
    const FieldRow& r = kRows[row];
    double before = 0;
    switch (r.store) {
    case Store::Status:
        if (!StatusFields::get(mStatus, r.field, 0, before))
            return;
        StatusFields::set(mStatus, r.field, 0, value);
        saveOrUndo(false, "status setter", [&] { StatusFields::set(mStatus, r.field, 0, before); });
        return;
    case Store::MessageBox: {
        if (!mStatus)
            return;
        const bool old = mStatus->getCheckBoxIsDisplay();
        mStatus->setCheckBoxIsDisplay(value != 0);
        saveOrUndo(false, "setMessageBoxCanShow", [&] { mStatus->setCheckBoxIsDisplay(old); });
        return;
    }
    case Store::Setup:
        if (!mSetup)
            return;
        before = r.get(*mSetup);
        r.set(*mSetup, value);
        saveOrUndo(true, "setup setter", [&] { r.set(*mSetup, before); });
        return;
    }
}

void CurrentStatusManager::read(Row row, int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    if (!cb)
        return;
    const FieldRow& r = kRows[row];
    double value = 0;
    switch (r.store) {
    case Store::Status:
        if (!StatusFields::get(mStatus, r.field, 0, value))
            return;
        break;
    case Store::MessageBox:
        if (!mStatus)
            return;
        value = mStatus->getCheckBoxIsDisplay();
        break;
    case Store::Setup:
        if (!mSetup)
            return;
        value = r.get(*mSetup);
        break;
    }
    r.reply(*cb, clientID, value);
    if (r.marksInit)
        UcGlobal::SetGuiInitGoing();
}

// The fields of one pattern.
void CurrentStatusManager::setTransitionKind(_tagTransitionParam p) {
    write(Transition, p.clientID, p.transitionKind);
}
void CurrentStatusManager::setSceneTop(_tagCurrentStatusOptionsIDParam p) {
    write(SceneTop, p.clientID, p.itemID);
}
void CurrentStatusManager::setTransSelected(_tagCurrentStatusOptionsIDParam p) {
    write(TransSelected, p.clientID, p.itemID);
}
void CurrentStatusManager::setAuxSelected(_tagCurrentStatusOptionsIDParam p) {
    write(AuxSelected, p.clientID, p.itemID);
}
void CurrentStatusManager::setIsTitle1Display(_tagCurrentStatusFlagParam p) {
    write(Title1Display, p.clientID, p.flag);
}
void CurrentStatusManager::setIsTitle2Display(_tagCurrentStatusFlagParam p) {
    write(Title2Display, p.clientID, p.flag);
}
void CurrentStatusManager::setIsLogo1Display(_tagCurrentStatusFlagParam p) {
    write(Logo1Display, p.clientID, p.flag);
}
void CurrentStatusManager::setIsLogo2Display(_tagCurrentStatusFlagParam p) {
    write(Logo2Display, p.clientID, p.flag);
}
void CurrentStatusManager::setInputSelected(_tagInputStatusParam p) {
    write(InputSelected, p.clientID, p.inputID);
}
void CurrentStatusManager::setPIP1InputSelected(_tagInputStatusParam p) {
    write(PIP1InputSelected, p.clientID, p.inputID);
}
void CurrentStatusManager::setPIP2InputSelected(_tagInputStatusParam p) {
    write(PIP2InputSelected, p.clientID, p.inputID);
}
void CurrentStatusManager::setSceneSelected(_tagCurrentStatusOptionsIDParam p) {
    write(SceneSelected, p.clientID, p.itemID);
}
void CurrentStatusManager::setTitle1Selected(_tagCurrentStatusOptionsIDParam p) {
    write(Title1Selected, p.clientID, p.itemID);
}
void CurrentStatusManager::setTitle2Selected(_tagCurrentStatusOptionsIDParam p) {
    write(Title2Selected, p.clientID, p.itemID);
}
void CurrentStatusManager::setLogo1Selected(_tagCurrentStatusOptionsIDParam p) {
    write(Logo1Selected, p.clientID, p.itemID);
}
void CurrentStatusManager::setLogo2Selected(_tagCurrentStatusOptionsIDParam p) {
    write(Logo2Selected, p.clientID, p.itemID);
}
void CurrentStatusManager::setEffectSelected(_tagCurrentStatusOptionsIDParam p) {
    write(EffectSelected, p.clientID, p.itemID);
}
void CurrentStatusManager::setIsAuxSelected(_tagCurrentStatusFlagParam p) {
    write(IsAuxSelected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsEffectSelected(_tagCurrentStatusFlagParam p) {
    write(IsEffectSelected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsLogo1Selected(_tagCurrentStatusFlagParam p) {
    write(IsLogo1Selected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsLogo2Selected(_tagCurrentStatusFlagParam p) {
    write(IsLogo2Selected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsTitle1Selected(_tagCurrentStatusFlagParam p) {
    write(IsTitle1Selected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsTitle2Selected(_tagCurrentStatusFlagParam p) {
    write(IsTitle2Selected, p.clientID, p.flag);
}
void CurrentStatusManager::setIsTransSelected(_tagCurrentStatusFlagParam p) {
    write(IsTransSelected, p.clientID, p.flag);
}
void CurrentStatusManager::setLogo1IsProtected(_tagCurrentStatusFlagParam p) {
    write(Logo1Protected, p.clientID, p.flag);
}
void CurrentStatusManager::setLogo2IsProtected(_tagCurrentStatusFlagParam p) {
    write(Logo2Protected, p.clientID, p.flag);
}
void CurrentStatusManager::setTitle1IsProtected(_tagCurrentStatusFlagParam p) {
    write(Title1Protected, p.clientID, p.flag);
}
void CurrentStatusManager::setTitle2IsProtected(_tagCurrentStatusFlagParam p) {
    write(Title2Protected, p.clientID, p.flag);
}
void CurrentStatusManager::setMessageBoxCanShow(_tagCurrentStatusFlagParam p) {
    write(MessageBoxCanShow, p.clientID, p.flag);
}
void CurrentStatusManager::setPIP1InputID(_tagInputStatusParam p) {
    write(PIP1InputID, p.clientID, p.inputID);
}
void CurrentStatusManager::setPIP2InputID(_tagInputStatusParam p) {
    write(PIP2InputID, p.clientID, p.inputID);
}
void CurrentStatusManager::setBGInputID(_tagInputStatusParam p) {
    write(BGInputID, p.clientID, p.inputID);
}
void CurrentStatusManager::setEffectGroundSelected(_tagEffectSelectGroundParam p) {
    write(EffectGround, p.clientID, p.effectSelectGround);
}
void CurrentStatusManager::setCameraSettingIsDisplay(_tagCurrentStatusFlagParam p) {
    write(CameraSettingIsDisplay, p.clientID, p.flag);
}

void CurrentStatusManager::getTransition(int c) {
    read(Transition, c);
}
void CurrentStatusManager::getSceneTop(int c) {
    read(SceneTop, c);
}
void CurrentStatusManager::getTransSelected(int c) {
    read(TransSelected, c);
}
void CurrentStatusManager::getAuxSelected(int c) {
    read(AuxSelected, c);
}
void CurrentStatusManager::getIsTitle1Display(int c) {
    read(Title1Display, c);
}
void CurrentStatusManager::getIsTitle2Display(int c) {
    read(Title2Display, c);
}
void CurrentStatusManager::getIsLogo1Display(int c) {
    read(Logo1Display, c);
}
void CurrentStatusManager::getIsLogo2Display(int c) {
    read(Logo2Display, c);
}
void CurrentStatusManager::getIsTitle1Selected(int c) {
    read(IsTitle1Selected, c);
}
void CurrentStatusManager::getIsTitle2Selected(int c) {
    read(IsTitle2Selected, c);
}
void CurrentStatusManager::getIsTransSelected(int c) {
    read(IsTransSelected, c);
}
void CurrentStatusManager::getInputSelected(int c) {
    read(InputSelected, c);
}
void CurrentStatusManager::getPIP1InputSelected(int c) {
    read(PIP1InputSelected, c);
}
void CurrentStatusManager::getPIP2InputSelected(int c) {
    read(PIP2InputSelected, c);
}
void CurrentStatusManager::getSceneSelected(int c) {
    read(SceneSelected, c);
}
void CurrentStatusManager::getTitle1Selected(int c) {
    read(Title1Selected, c);
}
void CurrentStatusManager::getTitle2Selected(int c) {
    read(Title2Selected, c);
}
void CurrentStatusManager::getLogo1Selected(int c) {
    read(Logo1Selected, c);
}
void CurrentStatusManager::getLogo2Selected(int c) {
    read(Logo2Selected, c);
}
void CurrentStatusManager::getEffectSelected(int c) {
    read(EffectSelected, c);
}
void CurrentStatusManager::getIsAuxSelected(int c) {
    read(IsAuxSelected, c);
}
void CurrentStatusManager::getIsEffectSelected(int c) {
    read(IsEffectSelected, c);
}
void CurrentStatusManager::getIsLogo1Selected(int c) {
    read(IsLogo1Selected, c);
}
void CurrentStatusManager::getIsLogo2Selected(int c) {
    read(IsLogo2Selected, c);
}
void CurrentStatusManager::getMonLevel(int c) {
    read(MonLevel, c);
}
void CurrentStatusManager::getLogo1IsProtected(int c) {
    read(Logo1Protected, c);
}
void CurrentStatusManager::getLogo2IsProtected(int c) {
    read(Logo2Protected, c);
}
void CurrentStatusManager::getTitle1IsProtected(int c) {
    read(Title1Protected, c);
}
void CurrentStatusManager::getTitle2IsProtected(int c) {
    read(Title2Protected, c);
}
void CurrentStatusManager::getMessageBoxCanShow(int c) {
    read(MessageBoxCanShow, c);
}
void CurrentStatusManager::getPIP1InputID(int c) {
    read(PIP1InputID, c);
}
void CurrentStatusManager::getPIP2InputID(int c) {
    read(PIP2InputID, c);
}
void CurrentStatusManager::getBGInputID(int c) {
    read(BGInputID, c);
}
void CurrentStatusManager::getEffectGroundSelected(int c) {
    read(EffectGround, c);
}
void CurrentStatusManager::getCameraSettingIsDisplay(int c) {
    read(CameraSettingIsDisplay, c);
}

// The fields of their own form.
void CurrentStatusManager::setMainType(_tagCurrentStatusSceneInputTabParam p) {
    std::string before;
    if (!mClients.isRegistered(p.clientID) || !StatusFields::mainType(mStatus, before))
        return;
    StatusFields::setMainType(mStatus, CommonFunction::wstringToStringType(p.mainType));
    saveOrUndo(false, "setMainType", [&] { StatusFields::setMainType(mStatus, before); });
}

void CurrentStatusManager::getMainType(int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    std::string text;
    if (!cb || !StatusFields::mainType(mStatus, text))
        return;
    _tagCurrentStatusSceneInputTabParam r;
    r.clientID = clientID;
    r.mainType = CommonFunction::stringToWstring(text);
    cb->getMainTypeCallBack(r);
}

void CurrentStatusManager::getMonType(int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    double type = 0;
    if (!cb || !StatusFields::get(mStatus, StatusFields::MonType, 0, type))
        return;
    _tagFaderMonitorType r;
    r.clientID = clientID;
    r.monType = monitorText(static_cast<int>(type));
    cb->getMonTypeCallBack(r);
}

void CurrentStatusManager::setCameraStatus(_tagCurrentCameraInfoParam p) {
    double camera = 0, selected = 0;
    if (!mClients.isRegistered(p.clientID) ||
        !StatusFields::get(mStatus, StatusFields::CurrentCameraID, 0, camera) ||
        !StatusFields::get(mStatus, StatusFields::IsCameraSelected, 0, selected))
        return;
    StatusFields::set(mStatus, StatusFields::CurrentCameraID, 0, p.currentCameraID);
    StatusFields::set(mStatus, StatusFields::IsCameraSelected, 0, p.isCameraSelected);
    saveOrUndo(false, "setCameraStatus", [&] {
        StatusFields::set(mStatus, StatusFields::CurrentCameraID, 0, camera);
        StatusFields::set(mStatus, StatusFields::IsCameraSelected, 0, selected);
    });
}

void CurrentStatusManager::getCameraStatus(int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    double camera = 0, selected = 0;
    if (!cb || !StatusFields::get(mStatus, StatusFields::CurrentCameraID, 0, camera) ||
        !StatusFields::get(mStatus, StatusFields::IsCameraSelected, 0, selected))
        return;
    _tagCurrentCameraInfoParam r;
    r.clientID = clientID;
    r.currentCameraID = static_cast<int>(camera);
    r.isCameraSelected = selected != 0;
    cb->getCameraStatusCallBack(r);
}

namespace {
constexpr StatusFields::Field kCorners[] = {StatusFields::LeftUpPosX, StatusFields::LeftUpPosY,
                                            StatusFields::RightDownPosX, StatusFields::RightDownPosY};
}

void CurrentStatusManager::setChromakeyBoxPosition(_tagChromakeyAutoBoxPosition p) {
    double before[4];
    for (int i = 0; i < 4; ++i)
        if (!StatusFields::get(mStatus, kCorners[i], 0, before[i]))
            return;
    if (!mClients.isRegistered(p.clientID))
        return;
    const float values[] = {p.leftUpPosX, p.leftUpPosY, p.rightDownPosX, p.rightDownPosY};
    for (int i = 0; i < 4; ++i)
        StatusFields::set(mStatus, kCorners[i], 0, values[i]);
    saveOrUndo(false, "setChromakeyBoxPosition", [&] {
        for (int i = 0; i < 4; ++i)
            StatusFields::set(mStatus, kCorners[i], 0, before[i]);
    });
}

void CurrentStatusManager::getChromakeyBoxPosition(int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!StatusFields::get(mStatus, kCorners[i], 0, v[i]))
            return;
    if (!cb)
        return;
    _tagChromakeyAutoBoxPosition r;
    r.clientID = clientID;
    r.leftUpPosX = static_cast<float>(v[0]);
    r.leftUpPosY = static_cast<float>(v[1]);
    r.rightDownPosX = static_cast<float>(v[2]);
    r.rightDownPosY = static_cast<float>(v[3]);
    cb->getChromakeyBoxPositionCallBack(r);
}

// Six entries of two little-endian int32 (camera id, snapshot); another count is ignored.
void CurrentStatusManager::setCameraInformation(_tagCameraInformation p) {
    if (!mClients.isRegistered(p.clientID) || !mSetup || p.count != kCameras ||
        p.cameraInfo.size() < static_cast<size_t>(8 * kCameras))
        return;
    int before[kCameras][2];
    for (int k = 1; k <= kCameras; ++k) {
        before[k - 1][0] = mSetup->getCamID(k);
        before[k - 1][1] = mSetup->getCamSelSnapShot(k);
        int32_t entry[2];
        std::memcpy(entry, p.cameraInfo.data() + 8 * (k - 1), sizeof entry);
        mSetup->setCamID(k, entry[0]);
        mSetup->setCamSelSnapShot(k, entry[1]);
    }
    saveOrUndo(true, "setCameraInformation", [&] {
        for (int k = 1; k <= kCameras; ++k) {
            mSetup->setCamID(k, before[k - 1][0]);
            mSetup->setCamSelSnapShot(k, before[k - 1][1]);
        }
    });
}

void CurrentStatusManager::recallSnapshot(int input, int snapshot) {
    SceneItemReaders::InputInfo info;
    if (!mRegistry ||
        !SceneItemReaders::readInput(mRegistry->getProjectInputSerializerInstance(), input, info))
        return;
    if (info.port < 0 || info.port > 6)
        return;
    const int camera = static_cast<int>(mSetup->getRemoteControl(info.port));
    if (camera < 1 || camera > 7 || snapshot < 1)
        return;
    if (ICameraDevicesController* c = ICameraDevicesController::getInstance())
        c->selectCameraSnapShotAndInquiry(camera, snapshot);
}

void CurrentStatusManager::getCameraInformation(int clientID) {
    CB* cb = mClients.callbackOf(clientID);
    if (!cb || !mSetup)
        return;
    _tagCameraInformation r;
    for (int k = 1; k <= kCameras; ++k) {
        const int32_t entry[2] = {mSetup->getCamID(k), mSetup->getCamSelSnapShot(k)};
        r.cameraInfo.append(reinterpret_cast<const char*>(entry), sizeof entry);
    }
    if (INextSceneManager* next = mRegistry ? mRegistry->getNextSceneInstance() : nullptr) {
        if (!next->getIsEffectExist()) {
            recallSnapshot(next->getSelectedInputID(), next->getBGSnapShotInfo().iID);
        } else {
            recallSnapshot(next->getBGInputID(), next->getBGSnapShotInfo().iID);
            const SceneCommonDefine::tagSceneItemEffect& effect = next->getSceneItemEffect();
            if (effect.fg1.bIsKeyOn)
                recallSnapshot(next->getFGInputID(KeyDefine::FG1),
                               next->getFGSnapShotInfo(KeyDefine::FG1).iID);
            if (effect.fg2.bIsKeyOn)
                recallSnapshot(next->getFGInputID(KeyDefine::FG2),
                               next->getFGSnapShotInfo(KeyDefine::FG2).iID);
        }
    }
    r.clientID = clientID;
    r.count = kCameras;
    r.dataSize = static_cast<int>(r.cameraInfo.size());
    cb->getCameraInformationCallBack(r);
}

void CurrentStatusManager::registerCallbackFunc(ICurrentStatusManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](CB* cb, int id) { cb->getClientID(id); });
}

void CurrentStatusManager::unregisterCallbackFunc(int clientID) {
    mClients.unregisterCallBack(clientID);
}
