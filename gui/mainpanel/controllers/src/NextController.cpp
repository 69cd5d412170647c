// The NEXT scene model: life cycle, registration with the next-video service, the queries the panes
// ask and the scene checks and comparisons.
#include <mainpanelcontrollers/NextController.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/ITransController.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelvideo/GPUVideoUIController.h>

#include <payload/FGPropTable.h>

#include <cmnfw/Singleton.h>

#include <cmath>

namespace {
LazySingleton<NextController> gInstance;
constexpr long kServiceId = 68;
// Lives outside the instance, so an override set by a test survives clearInstance until it is set
// back to null. It is not owned.
IGPUVideoUIController* gBindingForTest = nullptr;

// Floats differ when not equal or unordered.
bool differs(float a, float b) {
    // A NaN position therefore counts as changed, even when compared with another NaN.
    return !(a == b);
}
} // namespace

namespace nextctl {

// Turns a size factor into the scene's size code. Rounding accepts near values, so 0.74f becomes 7
// tenths and code 3, while 0.9f becomes 9 tenths, which has no code and gives 0.
int effectSizeCode(float size) {
    // The nearest tenth: truncating ten times a float size turns 0.7f into 6 and 0.9f into 8.
    const long tenths = std::lround(static_cast<double>(size) * 10.0);
    switch (tenths) {
    case 7:
        return 3;
    case 8:
        return 2;
    case 10:
        return 1;
    default:
        return 0;
    }
}

// Inverse of effectSizeCode for codes 1 to 3, so 0.8 goes to code 2 and back to 0.8. The two
// switches must change together; an unknown code gives 0.
float effectSizeOfCode(int code) {
    switch (code) {
    case 1:
        return 1.0f;
    case 2:
        return 0.8f;
    case 3:
        return 0.7f;
    default:
        return 0.0f;
    }
}

// The length is part of the type: one more ID without a larger size does not compile, and a larger
// size without an ID leaves a zero-valued entry at the end.
const std::array<KeyDefine::FG_PROP_ID_t, 19> kPropIdTable = {
    KeyDefine::SW_DENSITY_IS_REV_PRI, KeyDefine::AN_DENSITY_DENSITY, KeyDefine::SW_CROP_IS_ON,
    KeyDefine::MODE_CROP_RESET,       KeyDefine::AN_CROP_LEFT,       KeyDefine::AN_CROP_RIGHT,
    KeyDefine::AN_CROP_TOP,           KeyDefine::AN_CROP_BOTTOM,     KeyDefine::SW_BORDER_IS_ON,
    KeyDefine::AN_BORDER_WIDTH,       KeyDefine::AN_BORDER_LUM,      KeyDefine::AN_BORDER_SAT,
    KeyDefine::AN_BORDER_HUE,         KeyDefine::SW_TFORM_IS_ON,     KeyDefine::AN_TFORM_SIZE,
    KeyDefine::SW_TFORM_ROT_IS_ROT_V, KeyDefine::AN_TFORM_ROT_ANGLE, KeyDefine::AN_TFORM_POS_X,
    KeyDefine::AN_TFORM_POS_Y};
const std::array<KeyDefine::FG_PROP_ID_t, 5> kPropIdTableChromakey = {
    KeyDefine::SW_CRK_IS_CC_ON, KeyDefine::AN_CRK_CLIP, KeyDefine::AN_CRK_GAIN, KeyDefine::AN_CRK_HUE,
    KeyDefine::AN_CRK_DENSITY};
const std::array<KeyDefine::FG_NO_t, 2> kFgNoTable = {KeyDefine::FG1, KeyDefine::FG2};

// Rates 0 to 2 give rate + 1 in both members. Others put 0 in the first member, and the second is
// -1 for rate -1 or rate + 1 otherwise: rate 1 gives {2, 2}, rate 5 gives {0, 6}.
RateChoice rateChoice(int rate) {
    switch (rate) {
    case 0:
        return {1, 1};
    case 1:
        return {2, 2};
    case 2:
        return {3, 3};
    case -1:
        return {0, -1};
    default:
        return {0, rate + 1};
    }
}

// Reads one property of a foreground through its table row. An ID without a row or a field returns
// false and leaves prop untouched. After that point the foreground and ID are already written,
// even if the getter then returns false.
bool readFGProp(const SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg,
                KeyDefine::FG_PROP_ID_t id, SceneCommonDefine::tagFGProp& prop) {
    const FGPropTable::Row* row = FGPropTable::find(id);
    if (!row || row->field == FGPropTable::Field::None)
        return false;
    prop.eFGNo = fg;
    prop.ePropID = id;
    // The row's field type decides which one of fValue, bValue and iValue is filled; the other two
    // keep what the caller had in them.
    switch (row->field) {
    case FGPropTable::Field::Float:
        return FGPropTable::getFloat(*row, effect, fg, prop.fValue);
    case FGPropTable::Field::Bool:
        return FGPropTable::getBool(*row, effect, fg, prop.bValue);
    default:
        return FGPropTable::getMode(*row, effect, fg, prop.iValue);
    }
}

// Counterpart of readFGProp; the foreground comes inside prop. The result says only that the
// property has a row with a field, not what the set call did.
bool storeFGProp(SceneCommonDefine::tagSceneItemEffect& effect, const SceneCommonDefine::tagFGProp& prop) {
    const FGPropTable::Row* row = FGPropTable::find(prop.ePropID);
    if (!row || row->field == FGPropTable::Field::None)
        return false;
    FGPropTable::set(*row, effect, prop);
    return true;
}

} // namespace nextctl

INextController* INextController::getInstance() {
    return NextController::getInstance();
}

void INextController::clearInstance() {
    NextController::clearInstance();
}

NextController* NextController::getInstance() {
    // The status manager is attached here and not in the constructor, so it is looked up once for
    // each instance that gets built.
    return gInstance.get([] {
        auto* next = new NextController();
        next->mCurrentStatus = IMainCurrentStatusManagerCallBack::getInstance();
        return next;
    });
}

void NextController::clearInstance() {
    gInstance.reset();
}

void NextController::setVideoBindingForTest(IGPUVideoUIController* binding) {
    gBindingForTest = binding;
}

IGPUVideoUIController* NextController::binding() const {
    // A test override wins over the real binding. It is asked for on each call and not cached, so
    // a change of override takes effect at once.
    return gBindingForTest ? gBindingForTest : IGPUVideoUIController::getGPUVideoUIControllerInstance();
}

NextController::NextController() {
    mSavedSceneItem.iAux = -3;
}

// Unregistering needs the live proxy, so it comes before the delete. The proxy is owned; the
// factory and status manager are only referenced.
NextController::~NextController() {
    if (mClientID != -1 && mNextVideoController) {
        mNextVideoController->unregisterCallBack(mClientID);
        mNextVideoController->unregisterNotify(mClientID);
    }
    delete mNextVideoController;
    mNextVideoController = nullptr;
    mMainPanelFactory = nullptr;
    mCurrentStatus = nullptr;
}

// Announces the start to listeners and nothing more. The connection to the service is made in
// setMainPanelFactory.
bool NextController::initialize() {
    emit signalsInitializeNextCtrl();
    return true;
}

// The newest factory is remembered on each call, but the proxy is created once, since a second one
// would replace a registered proxy. If creation fails, the pointer stays null and the next call
// tries again.
void NextController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mMainPanelFactory = factory;
    if (mNextVideoController)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    // Stored before registering, because getClientID needs the pointer to complete the
    // registration and may be called back during it.
    mNextVideoController = static_cast<INextVideoController*>(proxy);
    mNextVideoController->registerCallBack(static_cast<INextVideoControllerCallBack*>(this));
}

void NextController::getClientID(int clientID) {
    mClientID = clientID;
    if (!mNextVideoController)
        return;
    tagNextVideoCtrlNotify record;
    record.notify = static_cast<INextVideoControllerNotify*>(this);
    record.clientID = clientID;
    mNextVideoController->registerNotify(record);
}

// In direct mode the NEXT scene also stands for the programme, so both values of pgm give the NEXT
// item. The result is a reference to live state: copy it if it has to survive later edits.
const SceneCommonDefine::tagSceneItem& NextController::getSceneItem(bool pgm) const {
    return (!pgm || mDirectMode) ? mNextSceneItem : mPgmSceneItem;
}

int NextController::getCurrentSceneID() const {
    return mDirectMode ? mNextSceneItem.iSceneID : mPgmSceneItem.iSceneID;
}

// Gives 0 without an effect controller, so callers that compare with 1 or 2 then treat the effect
// as neither kind.
int NextController::effectTypeOf(int effectID) const {
    return mEffectController ? mEffectController->getEffectTypeByEffectId(effectID) : 0;
}

int NextController::getEffectTypeByEffectId(int id) {
    return effectTypeOf(id);
}

// With an effect the background has its own field; without one the plain input fills the whole
// picture and serves as background.
int NextController::getBGInputID(bool pgm) const {
    const auto& item = getSceneItem(pgm);
    return item.bIsEffectExist ? item.iBGInput : item.iInput;
}

// Returns -1 where the scene has no such foreground. The first exists with any effect, the second
// only with an effect of type 2, whatever iFGInput2 may still hold.
int NextController::getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const {
    const auto& item = getSceneItem(pgm);
    if (!item.bIsEffectExist)
        return -1;
    if (fg == KeyDefine::FG1)
        return item.iFGInput1;
    if (!mEffectController)
        return -1;
    return effectTypeOf(item.iEffect) == 2 ? item.iFGInput2 : -1;
}

// Gives the input remembered for a ground, kept apart from the scene item. These values outlive
// the removal of an effect, so the next effect can start with the same inputs.
int NextController::rememberedInput(int ground) const {
    switch (ground) {
    case 0:
        return mEffectBGInputID;
    case 1:
        return mEffectPIP1InputID;
    case 2:
        return mEffectPIP2InputID;
    default:
        return -1;
    }
}

// Reads what the scene item itself holds for the edited ground, in contrast to rememberedInput.
// Without an effect the ground is ignored.
int NextController::selectedInputOf(const SceneCommonDefine::tagSceneItem& item) const {
    if (!item.bIsEffectExist)
        return item.iInput;
    switch (mEffectGround) {
    case 1:
        return item.iFGInput1;
    case 2:
        return item.iFGInput2;
    default:
        return item.iBGInput;
    }
}

int NextController::selectedNextInput() const {
    return selectedInputOf(mNextSceneItem);
}

// Covers the inputs of an effect only; callers that also care about the plain input compare iInput
// themselves, as getInputIsExporting does. The second foreground counts only for type 2, so a
// leftover ID there gives no match.
bool NextController::getInputOfNextItem(int id) const {
    const auto& n = mNextSceneItem;
    if (!n.bIsEffectExist)
        return false;
    if (id == n.iBGInput || id == n.iFGInput1)
        return true;
    return effectTypeOf(n.iEffect) == 2 && id == n.iFGInput2;
}

bool NextController::getInputOfPgmSceneItem(int id) const {
    // In direct mode the programme item is not consulted, because the NEXT item already stands for
    // it.
    const auto& p = mPgmSceneItem;
    if (mDirectMode || !p.bIsEffectExist)
        return false;
    if (id == p.iBGInput || id == p.iFGInput1)
        return true;
    return effectTypeOf(p.iEffect) == 2 && id == p.iFGInput2;
}

// This and the input queries after it answer -1, an empty name or false when no input controller
// is set.
int NextController::getPortNumByInputID(int id) {
    return mInputController ? mInputController->getPortNumByInputID(id) : -1;
}

QString NextController::getInPutNameByInputID(int id) {
    return mInputController ? mInputController->getInputNameByInputID(id) : QString();
}

int NextController::getStillByInputID(int id) {
    return mInputController ? mInputController->getStillByInputID(id) : -1;
}

int NextController::getCAMIDByInputID(int id) {
    return mInputController ? mInputController->getCAMIDByInputID(id) : -1;
}

bool NextController::isInputItemExitByInputID(int id) {
    return mInputController ? mInputController->isInputItemExitByInputID(id) : false;
}

bool NextController::isStillInputFileIsExit(int id) {
    return mInputController ? mInputController->isStillFileIsExitByInputID(id) : false;
}

// With no controller set, the title, logo and aux file queries answer true, so a missing
// controller is not shown as a missing file. The input queries above answer false instead.
bool NextController::isStillTitle1FileIsExit(int id) {
    return mTitleController ? mTitleController->isStillTitle1FileIsExitByTitleId(id) : true;
}

bool NextController::isStillTitle2FileIsExit(int id) {
    return mTitleController ? mTitleController->isStillTitle2FileIsExitByTitleId(id) : true;
}

bool NextController::isLogo1FileIsExit(int id) {
    return mLogoController ? mLogoController->isLogo1FileExitByLogoID(id) : true;
}

bool NextController::isLogo2FileIsExit(int id) {
    return mLogoController ? mLogoController->isLogo2FileExitByLogogID(id) : true;
}

bool NextController::isStillAuxFileIsExit(int id) {
    return mAuxController ? mAuxController->isStillAuxFileExitByAuxId(id) : true;
}

// Tells whether an input is in use: in the NEXT scene, in the programme scene outside direct mode,
// or by the aux side. The scenes are checked first, so the aux controller is asked only when
// neither uses it.
bool NextController::getInputIsExporting(const SceneCommonDefine::tagInputItem* item) {
    if (!item)
        return false;
    const int id = item->iInputID;
    if (getInputOfNextItem(id) || mNextSceneItem.iInput == id || getInputOfPgmSceneItem(id) ||
        (!mDirectMode && mPgmSceneItem.iInput == id))
        return true;
    if (!mAuxController)
        return false;
    // A file input is named by its path, a live one by its port.
    const bool isFile = !item->bIsNonTitle;
    // The aux check takes text in both cases, so a live input on port 3 is looked up as "3".
    return mAuxController->checkAuxExporting(isFile,
                                             isFile ? item->wstrPath : std::to_wstring(item->iPortNum));
}

bool NextController::titleExporting(int layer, const SceneCommonDefine::tagTitleItem* item) {
    if (!item)
        return false;
    // A title counts as shown only if its layer exists, holds this ID and is switched to display;
    // a title that is set but hidden does not count. Layer 0 means title 1, any other value title
    // 2.
    auto shows = [&](const SceneCommonDefine::tagSceneItem& s) {
        return layer == 0 ? (s.bIsTitle1Exist && s.iTitle1 == item->iTitleID && s.bIsTitle1Display)
                          : (s.bIsTitle2Exist && s.iTitle2 == item->iTitleID && s.bIsTitle2Display);
    };
    if (shows(mNextSceneItem) || (!mDirectMode && shows(mPgmSceneItem)))
        return true;
    // A title that comes from an input is not looked up by image path on the aux side.
    if (item->bIsInput)
        return false;
    return mAuxController && mAuxController->checkAuxExporting(true, item->wstrMiddleImagePath);
}

// Same three conditions as for titles, but without an aux check: logos are looked for in the
// scenes alone.
bool NextController::logoExporting(int layer, int id) {
    const auto& n = mNextSceneItem;
    const auto& p = mPgmSceneItem;
    if (layer == 0) {
        if (n.bIsLogo1Exist && n.iLogo1 == id && n.bIsLogo1Display)
            return true;
        return !mDirectMode && p.bIsLogo1Exist && p.iLogo1 == id && p.bIsLogo1Display;
    }
    if (n.bIsLogo2Exist && n.iLogo2 == id && n.bIsLogo2Display)
        return true;
    return !mDirectMode && p.bIsLogo2Exist && p.iLogo2 == id && p.bIsLogo2Display;
}

// A true flag means that nothing is missing: the part is unused, its controller is not set, or the
// item was found. bInput differs, because without an input controller its lookup gives false. A
// null item leaves info as the caller passed it.
void NextController::checkSceneInfo(SceneCommonDefine::tagSceneItem* item,
                                    SceneCommonDefine::tagSceneCheckInfo& info) {
    if (!item)
        return;
    const auto& s = *item;
    info.bTitle1 =
        !s.bIsTitle1Exist || !mTitleController || mTitleController->isTitle1ItemIsExitByTitleId(s.iTitle1);
    info.bTitle2 =
        !s.bIsTitle2Exist || !mTitleController || mTitleController->isTitle2ItemIsExitByTitleId(s.iTitle2);
    info.bLogo1 = !s.bIsLogo1Exist || !mLogoController || mLogoController->isLogo1ItemExitByLogoID(s.iLogo1);
    info.bLogo2 = !s.bIsLogo2Exist || !mLogoController || mLogoController->isLogo2ItemExitByLogogID(s.iLogo2);
    if (!s.bIsEffectExist) {
        info.bInput = isInputItemExitByInputID(s.iInput);
    } else if (effectTypeOf(s.iEffect) == 1) {
        info.bInput = isInputItemExitByInputID(s.iBGInput) && isInputItemExitByInputID(s.iFGInput1);
    } else {
        // Reached for every type other than 1, also for the 0 that stands for no effect
        // controller, so all three inputs have to exist here.
        info.bInput = isInputItemExitByInputID(s.iBGInput) && isInputItemExitByInputID(s.iFGInput1) &&
                      isInputItemExitByInputID(s.iFGInput2);
    }
    info.bAux = !s.bIsAuxExist || !mAuxController || mAuxController->isAuxItemExitByAuxId(s.iAux);
    // Snapshots are looked up per camera, so the input is first translated into its camera ID. The
    // scene's input and snapshot must therefore belong to the same ground.
    auto snap = [&](bool exists, int input, int snapshot) {
        return !exists || !mCameraController ||
               mCameraController->isSnapshotItemExitBySnapshotId(getCAMIDByInputID(input), snapshot);
    };
    info.bBGSnapShot = snap(s.BGSnapShot.bIsExist, s.iBGInput, s.BGSnapShot.iID);
    info.bFG1SnapShot = snap(s.FG1SnapShot.bIsExist, s.iFGInput1, s.FG1SnapShot.iID);
    info.bFG2SnapShot = snap(s.FG2SnapShot.bIsExist, s.iFGInput2, s.FG2SnapShot.iID);
}

// True means the scene differs from NEXT in a title. The display flags count only when both scenes
// have the layer: title 5 shown against title 5 hidden is a difference, but if one side lacks the
// layer only the IDs are compared.
bool NextController::checkTitleForSelectScene(const SceneCommonDefine::tagSceneItem& item) const {
    const auto& n = mNextSceneItem;
    const bool t1 = (item.bIsTitle1Exist && n.bIsTitle1Exist)
                        ? (item.iTitle1 != n.iTitle1 || item.bIsTitle1Display != n.bIsTitle1Display)
                        : item.iTitle1 != n.iTitle1;
    const bool t2 = (item.bIsTitle2Exist && n.bIsTitle2Exist)
                        ? (item.iTitle2 != n.iTitle2 || item.bIsTitle2Display != n.bIsTitle2Display)
                        : item.iTitle2 != n.iTitle2;
    return t1 || t2;
}

// Applies the title rule to the two logo layers; keep both functions alike when the rule changes.
bool NextController::checkLogoForSelectScene(const SceneCommonDefine::tagSceneItem& item) const {
    const auto& n = mNextSceneItem;
    const bool l1 = (item.bIsLogo1Exist && n.bIsLogo1Exist)
                        ? (item.iLogo1 != n.iLogo1 || item.bIsLogo1Display != n.bIsLogo1Display)
                        : item.iLogo1 != n.iLogo1;
    const bool l2 = (item.bIsLogo2Exist && n.bIsLogo2Exist)
                        ? (item.iLogo2 != n.iLogo2 || item.bIsLogo2Display != n.bIsLogo2Display)
                        : item.iLogo2 != n.iLogo2;
    return l1 || l2;
}

// True means that the picture inputs or layout differ. Without an effect in the given scene only
// the plain input matters. With one, the type of the effect now in NEXT decides whether the second
// foreground or the size and position of the first is compared.
bool NextController::checkEffectForSelectScene(const SceneCommonDefine::tagSceneItem& item) const {
    const auto& n = mNextSceneItem;
    if (!item.bIsEffectExist)
        return item.iInput != n.iInput;
    if (item.iBGInput != n.iBGInput || item.iFGInput1 != n.iFGInput1)
        return true;
    if (effectTypeOf(n.iEffect) == 2)
        return item.iFGInput2 != n.iFGInput2;
    const auto& a = item.sceneItemEffect.fg1.tform.posParam;
    const auto& b = n.sceneItemEffect.fg1.tform.posParam;
    return item.eEffectSize != n.eEffectSize || differs(a.fPosX, b.fPosX) || differs(a.fPosY, b.fPosY);
}

// An empty text also stands for having no status manager.
std::wstring NextController::getCurrentStatus() {
    return mCurrentStatus ? mCurrentStatus->getOptionDisplay() : std::wstring();
}

void NextController::setCurrentStatus(std::wstring name) {
    if (mCurrentStatus)
        mCurrentStatus->setCurrentDisplay(name);
}
