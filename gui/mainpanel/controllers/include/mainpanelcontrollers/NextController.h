// The main panel's model of the NEXT scene and owner of the take: the scene that goes to air at the
// next take, the programme copy of the last take or cut, the saved copy that direct mode copies
// back, and the wiring to the back-end's next-video service (interface 68). Scene descriptions and
// take animations from the service go unchanged to the GPU video binding.
#pragma once

#include <mainpanelcontrollers/NextCollaborators.h>
#include <mainpanelcontrollers/SceneCheckInfo.h>
#include <mainpanelshell/INextController.h>

#include <INextVideoController.h>
#include <ISubPanelController.h>

#include <payload/KeyDefine.h>
#include <payload/MessageDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineNext.h>

#include <QString>

#include <array>
#include <memory>
#include <string>

// Keeps the NEXT scene in two parallel forms, a record of ids and flags (mNextSceneItem) and
// shared handles to the list items behind them (mItems), with further copies for programme and for
// direct mode. Panes call in through the INextController overrides, and the next-video service
// answers through the callback and notify overrides. Titles and logos exist twice, so their public
// pairs funnel into one private method that takes a layer number. Other panes learn of changes
// through Qt signals. The collaborators are plain pointers that start null, so they must be handed
// over before the steps that need them.
class MainPanelFactory;
class ITransController;
class IMainCurrentStatusManagerCallBack;
class IGPUVideoUIController;

// The list items of the NEXT scene's parts, in this order; the option controller reads them.
struct NextOptionItems {
    // Each handle starts empty, so a reader has to test it before use. Copying the struct copies
    // handles, not items: both copies then see a later change to the same item.
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> logo1;
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> logo2;
    std::shared_ptr<SceneCommonDefine::tagTitleItem> title1;
    std::shared_ptr<SceneCommonDefine::tagTitleItem> title2;
    std::shared_ptr<SceneCommonDefine::tagEffectItem> effect;
    std::shared_ptr<SceneCommonDefine::tagTransItem> trans;
    std::shared_ptr<SceneCommonDefine::tagAuxItem> aux;
    std::shared_ptr<CameraCtrl::tagCameraSsData> cameraSs;
};

namespace nextctl {

// The effect size code of a scene and the foreground size of a one-foreground effect.
int effectSizeCode(float size);
float effectSizeOfCode(int code);

// The keyer properties direct mode sends, in sending order.
extern const std::array<KeyDefine::FG_PROP_ID_t, 19> kPropIdTable;
// The count is part of the type, so adding an id means changing it here and in the definition. A
// count larger than the number of ids listed would leave value-initialised entries at the end, and
// a loop over the table would handle those as ids too.
extern const std::array<KeyDefine::FG_PROP_ID_t, 5> kPropIdTableChromakey;
extern const std::array<KeyDefine::FG_NO_t, 2> kFgNoTable;

// The rate mode sent for a rate-list entry and the value the status cache is given (-1: not told).
struct RateChoice {
    int mode;
    int status;
};
RateChoice rateChoice(int rate);

// A keyer property's value read from / stored into a scene's effect record through the shared
// property table; false for ids without a field.
bool readFGProp(const SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg,
                KeyDefine::FG_PROP_ID_t id, SceneCommonDefine::tagFGProp& prop);
// Takes no keyer or property id of its own, unlike readFGProp, so both have to come from prop:
// fill them in before the call. A false result has to be checked by the caller, as the id then has
// no field in the record.
bool storeFGProp(SceneCommonDefine::tagSceneItemEffect& effect, const SceneCommonDefine::tagFGProp& prop);

} // namespace nextctl

// INextController has to stay the first base: Qt's moc expects the QObject-derived class in that
// place, and the signals and slots below depend on it.
class NextController : public INextController,
                       public INextVideoControllerCallBack,
                       public INextVideoControllerNotify {
    Q_OBJECT
public:
    static NextController* getInstance();
    // NextForLists and the option controller hold raw pointers to a next controller and are not
    // told when it goes. They must not be used afterwards until they are given a new one.
    static void clearInstance();
    ~NextController() override;

    // The renderer binding the callbacks go to; null restores the process's binding (tests only).
    static void setVideoBindingForTest(IGPUVideoUIController* binding);

    bool initialize();
    // The inline setters only store the pointer. Nothing is connected or replayed, so a
    // collaborator handed over late does not hear of selections made before, and a second call
    // simply replaces the first.
    void setISubPanelController(ISubPanelController* c) { mSubPanelController = c; }
    void setIEffectController(nextlinks::IEffectController* c) { mEffectController = c; }
    void setITransController(ITransController* c) { mTransController = c; }
    void setITitleController(nextlinks::ITitleController* c) { mTitleController = c; }
    void setCameraController(nextlinks::IMainCameraController* c) { mCameraController = c; }
    void setILogoController(nextlinks::ILogoController* c) { mLogoController = c; }
    void setIAuxController(nextlinks::IAuxController* c) { mAuxController = c; }
    // The input controller is not in the member list of the model; the main controller hands it
    // over like the others.
    void setIInputController(nextlinks::IUIInputController* c) { mInputController = c; }
    void setMainPanelFactory(MainPanelFactory* factory);
    // The status cache (set right after construction; replaceable in tests).
    void setCurrentStatusCache(IMainCurrentStatusManagerCallBack* cache) { mCurrentStatus = cache; }

    // Hands out the address of the live member, not a copy: the contents change with later
    // selections, and a write through the pointer changes the model without any signal.
    NextOptionItems* getOptionItem() override { return &mItems; }

    // Titles, logos, AUX, transitions and scenes.
    void setOnTitle1(bool on) override { setOnTitle(0, on); }
    // The layer number is one less than the number in the public name: setOnTitle2(true) becomes
    // setOnTitle(1, true), and logos count the same way. The private methods take a plain int, so
    // new callers must keep to 0 and 1.
    void setOnTitle2(bool on) override { setOnTitle(1, on); }
    void setOnLogo1(bool on) override { setOnLogo(0, on); }
    void setOnLogo2(bool on) override { setOnLogo(1, on); }
    // The four display getters read flags in the NEXT record, not the handles in mItems. A layer's
    // flag and its item are separate, so a true result alone does not prove that an item is there.
    bool getOnTitle1() override { return mNextSceneItem.bIsTitle1Display; }
    bool getOnTitle2() override { return mNextSceneItem.bIsTitle2Display; }
    bool getOnLogo1() override { return mNextSceneItem.bIsLogo1Display; }
    bool getOnLogo2() override { return mNextSceneItem.bIsLogo2Display; }
    void deleteTitle1() override { deleteTitle(0); }
    void deleteTitle2() override { deleteTitle(1); }
    void deleteLogo1() override { deleteLogo(0); }
    void deleteLogo2() override { deleteLogo(1); }
    void deleteEffect() override;
    void deleteAux() override;
    void deleteCamera() override;
    // Here "current" means NEXT, not programme. The pointer leads to the live record, so writing
    // through it skips the setters, their signals and the handles in mItems; make a copy if a
    // scene must be kept as it is now.
    SceneCommonDefine::tagSceneItem* getCurrentSceneItem() { return &mNextSceneItem; }
    void setCurrentSceneItem(SceneCommonDefine::tagSceneItem* scene);
    void setSaveSceneItem(SceneCommonDefine::tagSceneItem* scene);
    void setCurrentInputItem(SceneCommonDefine::tagInputItem* item);
    void selectBGInput(int id);
    // Selects the remembered background input once more. That id starts at -1, so a call made
    // before any background is remembered passes -1 to selectBGInput, which has to cope with it.
    void refreshEffectBGInput() { selectBGInput(mEffectBGInputID); }
    void setCurrentInputItemForEffectStateChanged(SceneCommonDefine::tagInputItem* item, bool changed);
    void setTitle1(int id) override { setTitle(0, id); }
    void setTitle2(int id) override { setTitle(1, id); }
    void setLogo1(int id) override { setLogo(0, id); }
    void setLogo2(int id) override { setLogo(1, id); }
    void setEffect(int id) override;
    void setAux(int id) override;
    void setAuxForSelectScene(int id) override;
    void setTrans(int id) override;
    // The three ground selections differ only in the enum value they pass on, so a change to how a
    // ground is selected belongs in selectGround.
    void selectEffectFG1() override { selectGround(SystemSetupDef::EFFECT_SELECT_FG1); }
    void selectEffectFG2() override { selectGround(SystemSetupDef::EFFECT_SELECT_FG2); }
    void selectEffectBG() override { selectGround(SystemSetupDef::EFFECT_SELECT_BG); }
    int getEffectStatus() override { return mEffectGround; }
    void setFGProp(SceneCommonDefine::tagFGProp prop);

    // Take, cut, direct mode, rate.
    void tapPGM(bool on) override;
    void tapTake() override;
    void tapCut() override;
    void setTransitionSpeed(int rate) override;
    int getTransitionSpeed() override;
    void selectCameraSnapShot(int id, bool record) override;

    std::wstring getCurrentStatus() override;
    void setCurrentStatus(std::wstring name) override;
    void initPgmStatus();
    int getPortNumByInputID(int id);
    QString getInPutNameByInputID(int id);
    int getStillByInputID(int id);
    void checkSceneInfo(SceneCommonDefine::tagSceneItem* item, SceneCommonDefine::tagSceneCheckInfo& info);
    void setProtectLogo1(bool on) override { setProtectLogo(0, on); }
    void setProtectLogo2(bool on) override { setProtectLogo(1, on); }
    void setProtectTitle1(bool on) override { setProtectTitle(0, on); }
    void setProtectTitle2(bool on) override { setProtectTitle(1, on); }
    bool getProtectLogo1() override { return mProtectLogo1; }
    bool getProtectLogo2() override { return mProtectLogo2; }
    bool getProtectTitle1() override { return mProtectTitle1; }
    bool getProtectTitle2() override { return mProtectTitle2; }
    // Only records the flag; nothing is sent or signalled from here. A caller that wants more than
    // the bare flag changed has setAuxLockFromMain as a separate entry.
    void setAuxLockForNotify(bool on) { mAuxLock = on; }
    void setAuxLockFromMain(bool on) override;
    void resetCamera() override;
    bool isInputItemExitByInputID(int id);
    bool isStillInputFileIsExit(int id);
    bool isStillTitle1FileIsExit(int id);
    bool isStillTitle2FileIsExit(int id);
    bool isLogo1FileIsExit(int id);
    bool isLogo2FileIsExit(int id);
    bool isStillAuxFileIsExit(int id);
    bool getInputIsExporting(const SceneCommonDefine::tagInputItem* item);
    bool getTitle1IsExporting(const SceneCommonDefine::tagTitleItem* item) { return titleExporting(0, item); }
    bool getTitle2IsExporting(const SceneCommonDefine::tagTitleItem* item) { return titleExporting(1, item); }
    bool getLogo1IsExporting(int id) { return logoExporting(0, id); }
    bool getLogo2IsExporting(int id) { return logoExporting(1, id); }
    int getBGInputID(bool pgm) const;
    int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const;
    void setNextInputForCam(SceneCommonDefine::tagInputItem* item);
    void deleteInputID(int id);
    int getEffectTypeByEffectId(int id) override;
    void setAutoChromakeySampleArea(float centerX, float centerY, float size) override;
    // The position comes in as whole numbers, while the input controller's reqTrackingStart counts
    // in 1/32 of the picture's width and 1/18 of its height. The centre of the picture is 16, 9 in
    // those units, so the two scales must not be mixed.
    void sendAutoTrackingMousePressEvent(int x, int y) override;
    // An id of -1 is not an error; only lower values are. With iAux at 0 or -1 this returns false,
    // with -2 or -3 it returns true. The two title checks follow the same rule.
    bool getAuxIsError() override { return mNextSceneItem.iAux < -1; }
    bool getTitle1IsError() override { return mNextSceneItem.iTitle1 < -1; }
    bool getTitle2IsError() override { return mNextSceneItem.iTitle2 < -1; }
    // The logo checks test for exactly -2, not for everything below -1: an id of -3 counts as an
    // error for a title or AUX but not here. Bear this in mind before giving logos another
    // negative code.
    bool getLogo1IsError() override { return mNextSceneItem.iLogo1 == -2; }
    bool getLogo2IsError() override { return mNextSceneItem.iLogo2 == -2; }
    void updateCameraTally();

    void deleteEffectForUpdtateLastData();

    // Next-video service callbacks.
    void getClientID(int clientID) override;
    // The reported result is dropped, so a caller that needs to know whether initialisation worked
    // cannot learn it from this callback.
    void initializeCallBack(bool) override {}
    void setTitlePropCallBack(SceneCommonDefine::tagTitleParam param) override;
    void setLOGOPositionCallBack(SceneCommonDefine::tagLOGOParam param) override;
    void setStillImageCallBack(SceneCommonDefine::tagImageInfo image) override;
    void setLogoImageCallBack(SceneCommonDefine::tagImageInfo image) override;
    void setNextSceneCallBack(SceneCommonDefine::tagSceneDesc scene) override;
    void takeCallBack() override;
    void takeCutCallBack() override;
    void takeMixCallBack(float length) override;
    void setProgramSceneCallBack(SceneCommonDefine::tagSceneDesc scene) override;
    void disableComponentsInCleanCallBack(unsigned int mask) override;
    void setProgramCompositionWithHardwareCallBack(bool onHardware) override;
    void takeWipeCallBack(SceneCommonDefine::tagWipeInfo wipe) override;
    int getCAMIDByInputID(int id);
    int getCurrentSceneID() const;
    void takeStopNotify() override;
    void controlSignalNotify(SceneCommonDefine::emControlSignal signal) override;
    // This notification is ignored. The override of setChromakeyFRGD1AutoInfoCallBack is a
    // separate path with the same payload type, so handling added here would not cover that one.
    void setAutoChromakeyInfoNotify(SceneCommonDefine::tagChromakeyAutoInfo) override {}
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc scene) override;
    void setFGPropCallBack(SceneCommonDefine::tagFGProp prop) override;
    void setAutoChromakeySampleAreaCallBack(SceneCommonDefine::tagChromakeyAutoArea area) override;
    void setChromakeyFRGD1AutoInfoCallBack(SceneCommonDefine::tagChromakeyAutoInfo info) override;

    // Whether selecting this input changes the selected input of NEXT.
    bool isSendTakeStartSignals(int inputID) const { return inputID != selectedNextInput(); }
    // The scene argument is unnamed and unused: the start is signalled whatever is passed, null
    // included. Whether a take start is due must be settled before the call, for instance with
    // isSendTakeStartSignals.
    void sendTakeForSelectScene(SceneCommonDefine::tagSceneItem*) { sendTakeStartSignals(); }
    // Tells the sub panel how embedded audio follows a change of programme input.
    void doEmbedded(int fromInput, int toInput);

    // Queries of the model.
    const SceneCommonDefine::tagSceneItem& getSceneItem(bool pgm) const;
    // This and savedSceneItem return references to members, so their contents can change under a
    // caller that keeps them. Copy the record first when comparing the state before and after a
    // take.
    const SceneCommonDefine::tagSceneItem& pgmSceneItem() const { return mPgmSceneItem; }
    const SceneCommonDefine::tagSceneItem& savedSceneItem() const { return mSavedSceneItem; }
    bool directMode() const { return mDirectMode; }
    // Returns -1 until an id is stored. Despite its name, getClientID fetches nothing: it is the
    // callback through which the service delivers the id.
    int clientId() const { return mClientID; }
    int rememberedInput(int ground) const;

    // Scene comparisons: whether selecting the scene would change that part of NEXT.
    bool checkTitleForSelectScene(const SceneCommonDefine::tagSceneItem& item) const;
    // These comparisons must be asked before the scene is taken over with setCurrentSceneItem.
    // Once NEXT holds the scene's values there is nothing left to differ, and the answer no longer
    // tells what changed.
    bool checkLogoForSelectScene(const SceneCommonDefine::tagSceneItem& item) const;
    bool checkEffectForSelectScene(const SceneCommonDefine::tagSceneItem& item) const;
    // Whether the keyer of the saved copy differs from NEXT's.
    bool needSetEffect() const;

signals:
    // With a direct connection, the Qt default within one thread, the slots run inside the emit.
    // Bring the record and the handles up to date before emitting, and expect that a slot may call
    // back into this controller.
    void signalsUpdateInput(int32_t inputID, bool selectGround, bool update);
    void signalsSendOptionUpdate();
    void signalSendCameraUpdate(bool bSelectEffect);
    void signalSendSelectedPortNumUpdate(int32_t portNum, bool isEffectExist);
    void signalSetCamListTitle(QString inputName);
    void signalSelectAux();
    void signalOptionUpdateAux();
    void signalsInitializeNextCtrl();
    void signalsInitializeCurrentStatus();
    void signalsDirectModePGMToNext();
    // A queued connection can carry this enum only if Qt's meta-type system knows the type; a
    // direct connection has no such need. This matters when a receiver lives in another thread.
    void signalsTransSpeed(emTranslationType tranSpeed);
    void signalsTakeStop();
    void signalsTakeStart();
    void signalFanError();
    void signalHardwareTake();
    void signalChromakeyModeChanged(bool isAutoMode);
    void signalChromakeyOnlyViewChanged(bool onlyViewOn);

public slots:
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotsGetCurrentStatusCallBack();
    void slotPanSpeedLevelChange(CameraCtrl::emSpeedLevel level);
    void slotTiltSpeedLevelChange(CameraCtrl::emSpeedLevel level);
    void slotPanMoveDirectionChange(CameraCtrl::emMoveDirection direction);
    void slotTiltMoveDirectionChange(CameraCtrl::emMoveDirection direction);
    void slotZoomChange(int32_t value);
    void slotStopChange();
    void slotCamTabStateByUser(bool shown);
    void slotAuxCleanChanged();
    void slotInputTabShowChanged(bool shown);
    void slotMediaPlayerTabShowChanged(bool shown);
    void slotEmbeddedAudioStatus(bool on);
    void slotEmbeddedAudioStatusForInitial(bool on);

private:
    // Private, so that instances are made only from within the class, through getInstance. Tests
    // therefore share one model, and what a test leaves in it stays until the instance is cleared.
    NextController();

    // No member holds the binding. Code that asks here each time follows a replacement made
    // through setVideoBindingForTest, whereas a pointer kept from an earlier call would not.
    IGPUVideoUIController* binding() const;

    // Take, cut and direct mode.
    void sendTakeStartSignals();
    void takeOrCut(bool cut);
    void updatePGM(int inputID);
    void saveTagNextItem();
    void updatePrieviewMode();
    void tellProgrammeInput();
    void directModePGMToNext();
    void titleDataForDirectMode(int layer);
    void logoDataForDirectMode(int layer);
    void setEffectParamForDirectMode();
    bool needSetEffectChromakey() const;
    void updateTransSpeed(const SceneCommonDefine::tagSceneItem& scene);
    // Despite "get" in the name, the result is a yes or no about the given id, not an input id.
    // Stored in an int it would pass silently as input 0 or 1.
    bool getInputOfNextItem(int id) const;
    bool getInputOfPgmSceneItem(int id) const;
    // Takes the record as an argument, so the same rule for finding the selected input can be
    // applied to the NEXT, programme or saved copy.
    int selectedInputOf(const SceneCommonDefine::tagSceneItem& item) const;
    int selectedNextInput() const;

    // Titles, logos, AUX, transitions.
    void setTitle(int layer, int id);
    void setOnTitle(int layer, bool on);
    void deleteTitle(int layer);
    void setProtectTitle(int layer, bool on);
    void setLogo(int layer, int id);
    void setOnLogo(int layer, bool on);
    void deleteLogo(int layer);
    void setProtectLogo(int layer, bool on);
    // The title and logo steps take the scene by non-const reference, unlike the AUX and
    // transition steps below, so they are free to alter the caller's record. Pass a copy if the
    // original must stay untouched.
    void titleFromScene(int layer, SceneCommonDefine::tagSceneItem& scene, bool save);
    void logoFromScene(int layer, SceneCommonDefine::tagSceneItem& scene, bool save);
    void auxFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void transFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void otherDataFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void inputFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void setGroundFromText(const std::wstring& text);
    void recoveryCurrentSceneAux();
    void setCurrentSceneFromAux(int id);
    void clearTitleLayer(int layer);
    void clearLogoLayer(int layer);
    bool titleExporting(int layer, const SceneCommonDefine::tagTitleItem* item);
    bool logoExporting(int layer, int id);

    // Effect, inputs, snapshots.
    void selectGround(SystemSetupDef::emEffectSelect ground);
    void updateNextItemInput(int id);
    void setCurrentSceneFromInput(const SceneCommonDefine::tagInputItem& item);
    void saveCurrentEffectBG(int id);
    void saveCurrentEffectPIP1(int id);
    void saveCurrentEffectPIP2(int id);
    void selectInputforEffect();
    void selectInputforEffectOne(int bg);
    void selectInputforEffectTwo(int bg);
    // Four ints in a row: a swapped order compiles without complaint, so check it as background,
    // FG1, FG2, size. A float size given here would be cut to a whole number, 0.5 to 0;
    // effectSizeCode makes the int code.
    void setCurrentSceneFromEffect(const std::shared_ptr<SceneCommonDefine::tagEffectItem>& item, int bg,
                                   int fg1, int fg2, int size);
    void recoveryCurrentSceneEffect();
    void effectFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void cameraFromScene(const SceneCommonDefine::tagSceneItem& scene);
    void setCurrentCameraItemByInput(const SceneCommonDefine::tagInputItem& item);
    void updateCamSnapShotID(int inputID);
    void setCurrentSceneFromCam(const CameraCtrl::tagCameraSsData* data);
    void recoveryCurrentSceneCam();
    void setCameraSnapShot(bool record);
    void sendInput(int fg, int id, int which); // which: 0 selectInput, 1 BG, 2 FG
    int effectTypeOf(int effectID) const;

    // None of the collaborators is owned here; whoever hands one over must keep it alive for as
    // long as it can be called.
    nextlinks::IEffectController* mEffectController = nullptr;
    ITransController* mTransController = nullptr;
    nextlinks::ITitleController* mTitleController = nullptr;
    nextlinks::IMainCameraController* mCameraController = nullptr;
    nextlinks::ILogoController* mLogoController = nullptr;
    nextlinks::IAuxController* mAuxController = nullptr;
    nextlinks::IUIInputController* mInputController = nullptr;
    MainPanelFactory* mMainPanelFactory = nullptr;
    INextVideoController* mNextVideoController = nullptr;
    IMainCurrentStatusManagerCallBack* mCurrentStatus = nullptr;
    ISubPanelController* mSubPanelController = nullptr;
    int mEffectGround = 0;
    int mCamUUID = -1;
    int mCameraSnapShotID = -1;
    // -1 stands for no remembered input. The three ids lie outside the scene record, so assigning
    // a new record leaves them alone; code that drops an input has to look at them as well as at
    // the scenes.
    int mEffectBGInputID = -1;
    int mEffectPIP1InputID = -1;
    int mEffectPIP2InputID = -1;
    int mClientID = -1;
    // The protect flags are not part of the scene record either: replacing NEXT with another scene
    // does not by itself lift or set a protection.
    bool mProtectLogo1 = false;
    bool mProtectLogo2 = false;
    bool mProtectTitle1 = false;
    bool mProtectTitle2 = false;
    bool mAuxLock = false;
    bool mInputTabShown = false;
    bool mMediaPlayerTabShown = false;
    bool mEmbeddedAudioOn = false;
    // Must agree with the ids in mNextSceneItem. Changing only one of the two would let the option
    // pane show a different item from the one the scene names.
    NextOptionItems mItems;
    SceneCommonDefine::tagSceneItem mNextSceneItem;
    SceneCommonDefine::tagSceneItem mPgmSceneItem;
    NextOptionItems mSavedItems;
    SceneCommonDefine::tagSceneItem mSavedSceneItem;
    // Saved by value because the handles in mSavedItems are shared with the lists. An update load
    // refreshes a title or logo in place, so a saved handle would show the new fields while these
    // copies still hold the values from the moment of saving.
    SceneCommonDefine::tagLOGOItem mSavedLogo1;
    SceneCommonDefine::tagLOGOItem mSavedLogo2;
    SceneCommonDefine::tagTitleItem mSavedTitle1;
    SceneCommonDefine::tagTitleItem mSavedTitle2;
    bool mDirectMode = false;
    // Qt does not merge repeated connects by default: connecting slotCloseMessage twice would run
    // it twice for one message. The flag lets the connection be made once.
    bool mCloseMessageConnected = false;
};
