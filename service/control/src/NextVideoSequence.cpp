// The switcher sequence of a take and what goes with it: keyers off, copied and on around the
// background transition, the AUX and frame-memory outputs, the embedded-audio fade, camera tally and
// GPI outputs, the programme black of the first registration and the audio preview of NEXT. Every
// step is a command queued through a device controller; the waits are commands of the same queues
// (the hardware thread keeps their order), never sleeps of this thread.
#include <svccontrol/NextVideoController.h>

#include "NextVideoBoard.h"

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/SwitchLogicController.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/HardwareControlCommand.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include <algorithm>
#include <cmath>

using namespace SwitchValues;
using SWITCHER_DEVICE::tagKeyerStatus;
using SWITCHER_DEVICE::tagNextTransitionStatus;

using namespace nextvideo;

namespace {

// Title and logo values closer than this are the same for a transition.
constexpr float kKeyTolerance = 0.000001f;
// The media player's audio level when its entry cannot be found.
constexpr int kMediaPlayerDefaultLevel = 194;
// Audio fields waited between muting fader 5 and routing the new source into it.
constexpr int kAudioFadeInWait = 7;

// Keyer numbers for copyKeyer, setTransitionType and autoTransitionStart. They are not
// interchangeable with StatusFlag, where 5 means the priority and not the first logo.
enum Keyer : int {
    KEYER_BKGD = 0,
    KEYER_FG1 = 1,
    KEYER_FG2 = 2,
    KEYER_TITLE1 = 3,
    KEYER_TITLE2 = 4,
    KEYER_LOGO1 = 5,
    KEYER_LOGO2 = 6
};
// Output numbers for setFrameMemoryOutput. The numbering has a gap at 3 and an order of its own,
// so a Keyer value must not be passed in its place.
enum FMOut : int { FMOUT_TITLE1 = 0, FMOUT_TITLE2 = 1, FMOUT_BKGD = 2, FMOUT_LOGO1 = 4, FMOUT_LOGO2 = 5 };
// Indexes into tagNextTransitionStatus::flags. Logos have no flag and so cannot take part in the
// transition; they are switched off and on by separate commands.
enum StatusFlag : int {
    STATUS_BKGD = 0,
    STATUS_FG1 = 1,
    STATUS_FG2 = 2,
    STATUS_TITLE1 = 3,
    STATUS_TITLE2 = 4,
    STATUS_PRIORITY = 5
};

// May give null, so each caller tests the result before queueing anything.
IAudioDeviceController* audio() {
    return IAudioDeviceController::getInstance();
}

bool titleShown(const tagKeyerStatus& s, KeyDefine::TITLE_NO_t layer) {
    return layer == KeyDefine::TITLE1 ? s.bTitle1 : s.bTitle2;
}

} // namespace

void NextVideoController::waitFields(int fields) {
    // Without a switcher the loop ends at once. Otherwise the waits are only queued and this call
    // returns immediately.
    ISwitchDeviceController* sw = switcher();
    for (int i = 0; sw && i < fields; ++i)
        sw->needWaitOnceVsync();
}

// ---------------------------------------------------------------------------------------------
// The take sequence

void NextVideoController::execTrans(int kind) {
    LOG_EVENT(6, "Switch", 101, "%s bkgdType=%d ",
              "void NextVideoController::execTrans(SWITCHER_DEVICE::emTransition_TYPE)", kind);
    ISwitchDeviceController* sw = switcher();
    int frames = 0;
    // A duration that converts to 0 frames turns any transition into a cut, and so does a missing
    // logic controller. The cut keeps frames at 0, which is passed on to the transition start and
    // the audio fade.
    if (kind != TRANS_CUT) {
        frames = mLogic ? mLogic->getEmbeddedAudioConverg(getTransSeconds()) : 0;
        if (frames == 0)
            kind = TRANS_CUT;
    }
    // Tally and GPI go out ahead of the switcher test, so they follow the take even if no switcher
    // is present.
    sendCameraTally(true);
    sendGPIOut(true);

    // The keyer plan is worked out before the first switcher command, while PGM and NEXT still
    // describe the two sides of the take.
    tagNextTransitionStatus status;
    tagKeyerStatus off, on;
    setTransitionStatusTag(kind, status, off, on);
    const bool nextEffect = mNext && mNext->getIsEffectExist();
    UcGlobal::SetIsNextEffectExist(nextEffect);
    if (!sw)
        return;

    if (mLogic && mNext)
        sw->selectBGXpt(mLogic->getInputXptEnum(mNext->getSelectedInputID()), 0, true);
    sw->setTransitionType(KEYER_BKGD, kind);
    sw->setNextTransition(status);
    // Transition types 3 to 6 map to wipe patterns 1 to 4, so type 5 selects pattern 3. Other
    // types leave the pattern as it is.
    if (kind == TRANS_WIPE && mNext) {
        const int transition = mNext->getTransType();
        if (transition >= 3 && transition <= 6)
            sw->setTransWipePattern(transition - 2);
    }
    // Both waits are queued ahead of the start so that the transition begins on a first field and
    // not in the middle of a frame.
    sw->needWaitOnceVsync();
    sw->needWait1stField();
    sw->autoTransitionStart(KEYER_BKGD, frames);

    // These are the keyers that cannot ride the transition; the record is empty of titles and keys
    // when they can. Logos are held back here and go off later, after the other keyers have been
    // copied.
    if (off.bTitle1 || off.bTitle2 || off.bKey1 || off.bKey2) {
        tagKeyerStatus titlesAndKeys;
        titlesAndKeys.bTitle1 = off.bTitle1;
        titlesAndKeys.bTitle2 = off.bTitle2;
        titlesAndKeys.bKey1 = off.bKey1;
        titlesAndKeys.bKey2 = off.bKey2;
        sw->setKeyerOff(titlesAndKeys, 0, true);
    }
    tagKeyerStatus pgmShown, nextShown;
    getKeyShowStatus(pgmShown, nextShown);
    // Foreground keyers are copied whenever they are on in NEXT, without asking whether they
    // differ; the comparison below is made for titles only.
    if (nextEffect) {
        const auto& effect = mNext->getSceneItemEffect();
        if (effect.fg1.bIsKeyOn)
            sw->copyKeyer(KEYER_FG1);
        if (effect.fg2.bIsKeyOn)
            sw->copyKeyer(KEYER_FG2);
    }
    // A title that is the same on both sides stays on air untouched: no copy of its keyer.
    KeyerDiff toggled, changed;
    getKeyDiff(toggled, changed);
    if (nextShown.bTitle1 && (toggled.title1 || changed.title1))
        sw->copyKeyer(KEYER_TITLE1);
    if (nextShown.bTitle2 && (toggled.title2 || changed.title2))
        sw->copyKeyer(KEYER_TITLE2);
    // The fields after the keyer copies are needed only when NEXT has an effect; otherwise the AUX
    // command follows directly.
    if (nextEffect)
        waitFields(4);

    sendSwitcherAuxXpt();

    if (off.bLogo1 || off.bLogo2) {
        tagKeyerStatus logos;
        logos.bLogo1 = off.bLogo1;
        logos.bLogo2 = off.bLogo2;
        sw->setKeyerOff(logos, 0, true);
    }
    // Logos are copied whenever NEXT shows them, even if unchanged. This comes after the old ones
    // have gone off.
    if (nextShown.bLogo1)
        sw->copyKeyer(KEYER_LOGO1);
    if (nextShown.bLogo2)
        sw->copyKeyer(KEYER_LOGO2);

    // The frame-memory outputs are switched before the keyers come on, so that titles and logos
    // appear with the pictures of NEXT and not those of the last take.
    sendSwitcherFMSwitchData();
    if (kind == TRANS_CUT)
        waitFields(4);
    // Only keyers listed by setTransitionStatusTag come on here. The others either took part in
    // the transition or stayed on air.
    if (on.bTitle1 || on.bTitle2 || on.bLogo1 || on.bLogo2 || on.bKey1 || on.bKey2)
        sw->setKeyerOn(on, 0, true);
    sendAudioEmbeddedAudio(frames);
    sw->takeFinish();
}

// ---------------------------------------------------------------------------------------------
// Keyers

void NextVideoController::getKeyShowStatus(tagKeyerStatus& pgm, tagKeyerStatus& next) {
    // Both records are cleared first, so a missing manager reads as nothing shown on its side.
    pgm = tagKeyerStatus{};
    next = tagKeyerStatus{};
    if (mPGM) {
        pgm.bTitle1 = mPGM->getIsTitleExist(KeyDefine::TITLE1) && mPGM->getIsTitleDisplay(KeyDefine::TITLE1);
        pgm.bTitle2 = mPGM->getIsTitleExist(KeyDefine::TITLE2) && mPGM->getIsTitleDisplay(KeyDefine::TITLE2);
        pgm.bLogo1 = mPGM->getIsLogoExist(KeyDefine::LOGO1) && mPGM->getIsLogoDisplay(KeyDefine::LOGO1);
        pgm.bLogo2 = mPGM->getIsLogoExist(KeyDefine::LOGO2) && mPGM->getIsLogoDisplay(KeyDefine::LOGO2);
        const bool effect = mPGM->getIsEffectExist();
        pgm.bKey1 = effect && mPGM->getSceneItemEffect().fg1.bIsKeyOn;
        pgm.bKey2 = effect && mPGM->getSceneItemEffect().fg2.bIsKeyOn;
    }
    // The NEXT side is put together from two places: titles and logos from the system setup, the
    // foreground keys from the NEXT scene. A negative selection counts as not shown, even with the
    // display switch on.
    if (mSetup) {
        next.bTitle1 =
            mSetup->getTitleSelected(KeyDefine::TITLE1) >= 0 && mSetup->getIsTitleDisplay(KeyDefine::TITLE1);
        next.bTitle2 =
            mSetup->getTitleSelected(KeyDefine::TITLE2) >= 0 && mSetup->getIsTitleDisplay(KeyDefine::TITLE2);
        next.bLogo1 =
            mSetup->getLogoSelected(KeyDefine::LOGO1) >= 0 && mSetup->getIsLogoDisplay(KeyDefine::LOGO1);
        next.bLogo2 =
            mSetup->getLogoSelected(KeyDefine::LOGO2) >= 0 && mSetup->getIsLogoDisplay(KeyDefine::LOGO2);
    }
    if (mNext) {
        const bool effect = mNext->getIsEffectExist();
        next.bKey1 = effect && mNext->getSceneItemEffect().fg1.bIsKeyOn;
        next.bKey2 = effect && mNext->getSceneItemEffect().fg2.bIsKeyOn;
    }
}

bool NextVideoController::checkTitleIsDiffer(KeyDefine::TITLE_NO_t layer, int id) {
    // With no programme, or another title on air, the answer is yes without looking at the values.
    if (!mPGM || mPGM->getTitleID(layer) != id)
        return true;
    KeyDefine::TitleInfo_t info{0.0f, 0.0f, 0.0f};
    if (mLogic)
        mLogic->getTitleInfo(layer, id, info);
    // The same title can still differ, because its clip, density or gain may have been edited
    // since it went on air. The tolerance keeps float rounding from counting as an edit.
    return std::fabs(info.fClip - mPGM->getTitleClip(layer)) > kKeyTolerance ||
           std::fabs(info.fDensity - mPGM->getTitleDensity(layer)) > kKeyTolerance ||
           std::fabs(info.fGain - mPGM->getTitleGain(layer)) > kKeyTolerance;
}

bool NextVideoController::checkLogoIsDiffer(KeyDefine::LOGO_NO_t layer, int id) {
    if (!mPGM || mPGM->getLogoID(layer) != id)
        return true;
    float x = 0.0f, y = 0.0f;
    if (mLogic)
        mLogic->getLogoPosition(layer, id, x, y);
    // For a logo on air under the same id, position is the one thing compared.
    return std::fabs(x - mPGM->getLogoPosX(layer)) > kKeyTolerance ||
           std::fabs(y - mPGM->getLogoPosY(layer)) > kKeyTolerance;
}

bool NextVideoController::checkFGIsDiffer(KeyDefine::FG_NO_t fg, int effectId) {
    if (!mPGM || mPGM->getEffectID() != effectId)
        return true;
    // With the same effect on both sides the logic controller decides; without one the foreground
    // counts as unchanged.
    return mLogic ? mLogic->judgeFGIsCut(fg, mPGM, mNext) : false;
}

void NextVideoController::getKeyDiff(KeyerDiff& toggled, KeyerDiff& changed) {
    tagKeyerStatus p, n;
    getKeyShowStatus(p, n);
    // The two results exclude each other per keyer: toggled means that one side alone shows it,
    // changed that both show it with different content. A title on air in both with another id is
    // changed, not toggled.
    toggled = KeyerDiff{};
    changed = KeyerDiff{};
    toggled.title1 = p.bTitle1 != n.bTitle1;
    toggled.title2 = p.bTitle2 != n.bTitle2;
    toggled.logo1 = p.bLogo1 != n.bLogo1;
    toggled.logo2 = p.bLogo2 != n.bLogo2;
    toggled.key1 = p.bKey1 != n.bKey1;
    toggled.key2 = p.bKey2 != n.bKey2;
    const bool pgmEffect = mPGM && mPGM->getIsEffectExist();
    const bool nextEffect = mNext && mNext->getIsEffectExist();
    toggled.effect = pgmEffect != nextEffect;
    // The comparisons below need both managers. Without them toggled is already filled in and
    // changed stays all false.
    if (!mSetup || !mNext)
        return;
    changed.title1 = p.bTitle1 && n.bTitle1 &&
                     checkTitleIsDiffer(KeyDefine::TITLE1, mSetup->getTitleSelected(KeyDefine::TITLE1));
    changed.title2 = p.bTitle2 && n.bTitle2 &&
                     checkTitleIsDiffer(KeyDefine::TITLE2, mSetup->getTitleSelected(KeyDefine::TITLE2));
    changed.logo1 = p.bLogo1 && n.bLogo1 &&
                    checkLogoIsDiffer(KeyDefine::LOGO1, mSetup->getLogoSelected(KeyDefine::LOGO1));
    changed.logo2 = p.bLogo2 && n.bLogo2 &&
                    checkLogoIsDiffer(KeyDefine::LOGO2, mSetup->getLogoSelected(KeyDefine::LOGO2));
    changed.key1 = p.bKey1 && n.bKey1 && checkFGIsDiffer(KeyDefine::FG1, mNext->getEffectID());
    changed.key2 = p.bKey2 && n.bKey2 && checkFGIsDiffer(KeyDefine::FG2, mNext->getEffectID());
    // A swapped foreground priority counts as a changed effect even when the effect id is the
    // same.
    changed.effect =
        pgmEffect && nextEffect &&
        (mPGM->getEffectID() != mNext->getEffectID() ||
         mPGM->getSceneItemEffect().bIsFGRevPriority != mNext->getSceneItemEffect().bIsFGRevPriority);
}

void NextVideoController::setTransitionStatusTag(int kind, tagNextTransitionStatus& status,
                                                 tagKeyerStatus& off, tagKeyerStatus& on) {
    tagKeyerStatus p, n;
    getKeyShowStatus(p, n);
    KeyerDiff toggled, changed;
    getKeyDiff(toggled, changed);
    // Decides whether the keyers ride the transition or are switched around it. One keyer with new
    // content on both sides is enough to take them all out, unless it is a cut. Logos are missing
    // from the test because they are switched separately in either case.
    const bool follow = kind == TRANS_CUT ||
                        !(changed.title1 || changed.title2 || changed.key1 || changed.key2 || changed.effect);
    if (toggled.logo1 || changed.logo1)
        off.bLogo1 = p.bLogo1, on.bLogo1 = n.bLogo1;
    if (toggled.logo2 || changed.logo2)
        off.bLogo2 = p.bLogo2, on.bLogo2 = n.bLogo2;
    // Only toggled keyers get a flag. On a cut a title that merely changed stays on, and execTrans
    // gives it the new settings with copyKeyer.
    if (follow) {
        status.flags[STATUS_TITLE1] = toggled.title1;
        status.flags[STATUS_TITLE2] = toggled.title2;
        status.flags[STATUS_FG1] = toggled.key1;
        status.flags[STATUS_FG2] = toggled.key2;
    } else {
        // Off takes the programme state and on the NEXT state. A changed title gets true in both;
        // one shown only in NEXT gets off false and on true.
        if (toggled.title1 || changed.title1)
            off.bTitle1 = p.bTitle1, on.bTitle1 = n.bTitle1;
        if (toggled.title2 || changed.title2)
            off.bTitle2 = p.bTitle2, on.bTitle2 = n.bTitle2;
        // An effect change involves both foreground keys, so each is switched even if its own
        // state is the same on the two sides.
        const bool effect = toggled.effect || changed.effect;
        if (effect || toggled.key1 || changed.key1)
            off.bKey1 = p.bKey1, on.bKey1 = n.bKey1;
        if (effect || toggled.key2 || changed.key2)
            off.bKey2 = p.bKey2, on.bKey2 = n.bKey2;
    }
    // The background takes part in every take, even when both sides use the same source.
    status.flags[STATUS_BKGD] = true;
    const bool pgmRev = mPGM && mPGM->getSceneItemEffect().bIsFGRevPriority;
    const bool nextRev = mNext && mNext->getSceneItemEffect().bIsFGRevPriority;
    // The flag asks for a swap of the priority, so it is set only when the sides differ. A missing
    // manager counts as normal priority.
    status.flags[STATUS_PRIORITY] = pgmRev != nextRev;
}

// ---------------------------------------------------------------------------------------------
// AUX and frame memory

void NextVideoController::sendSwitcherAuxXpt() {
    ISwitchDeviceController* sw = switcher();
    if (!sw || !mNext)
        return;
    // In direct mode with the setup locked, the AUX output stays as it is.
    if (mDirectMode && mSetup && mSetup->getIsLocked())
        return;
    if (!mNext->getAuxIsExist()) {
        sw->setAuxAssign(2);
        sw->selectAux(XPID_BLACK);
        return;
    }
    // These values stay in force when there is no logic controller to ask.
    int type = 0, source = -1;
    std::wstring path;
    if (mLogic)
        mLogic->getAuxInfo(mNext->getAuxID(), type, source, path);
    if (type == SceneCommonDefine::AUX_PGM) {
        sw->setAuxAssign(0);
    } else if (type == SceneCommonDefine::AUX_CLEAN) {
        sw->setAuxAssign(1);
    } else {
        // Assignment 2 hands the AUX output to the source picked with selectAux; programme and
        // clean need no source.
        sw->setAuxAssign(2);
        // This relies on the enum order: types above AUX_BLACK are played by the media player. An
        // input type whose source is still -1 falls through to black.
        if (type > SceneCommonDefine::AUX_BLACK)
            sw->selectAux(XPID_MEDIAPLAYER);
        else if (type == SceneCommonDefine::AUX_INPUT && source >= 0)
            sw->selectAux(source);
        else if (type == SceneCommonDefine::AUX_COLORBAR)
            sw->selectAux(XPID_COLORBAR);
        else
            sw->selectAux(XPID_BLACK);
    }
}

void NextVideoController::sendSwitcherFMSwitchData() {
    ISwitchDeviceController* sw = switcher();
    if (!sw || !mLogic || !mNext || !mBanks)
        return;
    // Only a still input comes from frame memory; for a live source the background output is left
    // alone.
    if (mLogic->getInputIsStill(mNext->getSelectedInputID()))
        sw->setFrameMemoryOutput(FMOUT_BKGD, SwitchLogicController::getFMBKGDOutNum(
                                                 mBanks->getBank(FrameMemoryManager::BANK_BKGD)));
    tagKeyerStatus pgm, next;
    getKeyShowStatus(pgm, next);
    for (KeyDefine::TITLE_NO_t layer : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
        if (!titleShown(next, layer) || !mSetup)
            continue;
        const int type = mLogic->getTitleType(layer, mSetup->getTitleSelected(layer));
        // Titles of other types do not use frame memory, so their output is not touched.
        if (type != SceneCommonDefine::TitleType_image && type != SceneCommonDefine::TitleType_resource)
            continue;
        // The bank in use for this layer decides which output number shows its picture, so the
        // bank must be up to date before the take.
        const int bank =
            layer == KeyDefine::TITLE1 ? FrameMemoryManager::BANK_TITLE1 : FrameMemoryManager::BANK_TITLE2;
        sw->setFrameMemoryOutput(layer == KeyDefine::TITLE1 ? FMOUT_TITLE1 : FMOUT_TITLE2,
                                 SwitchLogicController::getFMTitleOutNum(mBanks->getBank(bank)));
    }
    if (next.bLogo1)
        sw->setFrameMemoryOutput(FMOUT_LOGO1, SwitchLogicController::getFMLogoOutNum(
                                                  mBanks->getBank(FrameMemoryManager::BANK_LOGO1)));
    if (next.bLogo2)
        sw->setFrameMemoryOutput(FMOUT_LOGO2, SwitchLogicController::getFMLogoOutNum(
                                                  mBanks->getBank(FrameMemoryManager::BANK_LOGO2)));
}

// ---------------------------------------------------------------------------------------------
// Embedded audio

bool NextVideoController::playsEmbeddedAudio(int source) {
    if (source == XPID_MEDIAPLAYER)
        return true;
    // Sources outside the six ports, such as black, carry no embedded audio. A port must both have
    // it and have it switched on.
    if (source < XPID_PORT0 || source > XPID_PORT5 || !mLogic)
        return false;
    return mLogic->getIsEmbeddedAudio(source) && mLogic->getEmbeddedAudioStatus(source);
}

int NextVideoController::getEmbeddedLevel(int source) {
    if (source == XPID_MEDIAPLAYER) {
        int volume = kMediaPlayerDefaultLevel;
        // A failed lookup returns the constant again and not the variable, so the result does not
        // depend on what the reader may have written.
        if (!mSetup || !mRegistry ||
            !SceneItemReaders::mediaPlayerVolume(mRegistry->getMediaPlayerMgrInstance(),
                                                 mSetup->getMediaPlayerID(), volume))
            return kMediaPlayerDefaultLevel;
        return volume;
    }
    return SceneItemReaders::embeddedAudioLevel(mLogic ? mLogic->getCurrentStatusStore() : nullptr, source);
}

// The crosspoints do not map to the audio inputs in order: 0 to 5 become 9, 7, 10, 8, 11 and 12,
// and the media player becomes 13. Unknown sources, -1 included, return without a command.
void NextVideoController::setInputMtx(int source, bool flag) {
    int assignment = -1;
    switch (source) {
    case 0:
        assignment = 9;
        break;
    case 1:
        assignment = 7;
        break;
    case 2:
        assignment = 10;
        break;
    case 3:
        assignment = 8;
        break;
    case 4:
        assignment = 11;
        break;
    case 5:
        assignment = 12;
        break;
    case XPID_MEDIAPLAYER:
        assignment = 13;
        break;
    default:
        return;
    }
    if (IAudioDeviceController* a = audio())
        a->setInComInputMtx(static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(assignment), flag);
}

void NextVideoController::sendAudioEmbeddedAudioFaderLevel(int level) {
    // The command takes the levels of the whole set, so the current ones are read first and just
    // fader 5 is replaced. Skipping the read would send default levels for the other faders.
    AUDIO_DEVICE_RETURN::_tagChannelLevel levels;
    if (mLogic)
        mLogic->getEmbeddedAudioLevel(levels);
    levels.iFader5 = level;
    if (IAudioDeviceController* a = audio())
        a->setCustomFaderLevel(levels);
}

void NextVideoController::sendAudioEmbeddedAudioTransition(int frames, int level) {
    AUDIO_DEVICE_RETURN::_tagChannelOn on;
    on.bFader5 = true;
    AUDIO_DEVICE_RETURN::_tagChannelLevel levels;
    levels.iFader5 = level;
    // The fade takes half of the transition: 30 frames give 15. A cut with 0 frames and a single
    // frame both divide to 0, which the lower limit lifts to 1.
    if (IAudioDeviceController* a = audio())
        a->setTransition(on, levels, std::max(1, frames / 2));
}

// Three cases follow: a new source fades in, a source that ends fades out, and the same source on
// both sides plays on without a command.
void NextVideoController::sendAudioEmbeddedAudio(int frames) {
    if (!mLogic || !mPGM || !mNext)
        return;
    const int pgmSource = mLogic->getEmbeddedInputXptEnum(mPGM);
    const int nextSource = mLogic->getEmbeddedInputXptEnum(mNext);
    const bool pgmPlays = mPGM->getEmbeddedAudio();
    const bool nextPlays = playsEmbeddedAudio(nextSource);
    // With no sound on either side the faders, the stored level and the flags all stay untouched.
    if (!pgmPlays && !nextPlays)
        return;
    ICurrentStatusListManager* store = mLogic->getCurrentStatusStore();
    if (nextPlays && (!pgmPlays || pgmSource != nextSource)) {
        // The fader goes to 0 and is given a few fields to get there before the new source is
        // routed in; without the wait the change of source could be heard.
        sendAudioEmbeddedAudioFaderLevel(0);
        IAudioDeviceController* a = audio();
        for (int i = 0; a && i < kAudioFadeInWait; ++i)
            a->needWaitOnceVsync();
        setInputMtx(nextSource, false);
        if (a)
            a->setChannelStatus(4, true);
        const int level = getEmbeddedLevel(nextSource);
        // The new level is recorded in the status store before the fade is queued, so the store
        // already holds the target and not the muted value.
        SceneItemReaders::setFader5Level(store, level);
        sendAudioEmbeddedAudioTransition(frames, level);
    } else if (pgmPlays && !nextPlays) {
        SceneItemReaders::setFader5Level(store, 0);
        sendAudioEmbeddedAudioTransition(frames, 0);
    }
    // Both scenes get the new state, whichever branch ran, so that the programme side is up to
    // date when the next take compares.
    mPGM->copyEmbeddedAudio(nextPlays);
    mNext->copyEmbeddedAudio(nextPlays);
}

// ---------------------------------------------------------------------------------------------
// Tally and GPI

void NextVideoController::sendCameraTally(bool next) {
    ICameraDevicesController* cameras = ICameraDevicesController::getInstance();
    if (!mLogic || !mSetup || !cameras)
        return;
    std::vector<int> ports;
    // The flag picks the scene whose inputs light the tally: NEXT at a take, the programme
    // otherwise.
    mLogic->getInputPortIDVectorForCameraTally(ports, next ? mNext : mPGM, !next);
    bool tally[8] = {};
    for (int port : ports) {
        const int position = mSetup->getRemoteControl(port);
        // The position comes from the setup and indexes an array of eight, so anything outside 0
        // to 7 is dropped before the write.
        if (position >= 0 && position <= 7)
            tally[position] = true;
    }
    // Each connected camera gets its state, false as well as true, which turns off the lamps of
    // cameras no longer in use. Position 0 may be marked above but is never sent.
    for (int position = 1; position <= 7; ++position)
        if (CameraNotifyCenter::GetInstance().IsCameraConnected(static_cast<unsigned>(position)))
            cameras->setTallyStatus(position, tally[position]);
}

void NextVideoController::sendGPIOut(bool atTake) {
    if (!mLogic)
        return;
    // The output value is built from both scenes and sent as a whole, with the flag telling the
    // logic controller whether this is a take.
    const int value = mLogic->getGPIOutData(mPGM, mNext, atTake);
    if (IUtilityDeviceController* u = IUtilityDeviceController::getInstance())
        u->setGPIOData(value);
}

// ---------------------------------------------------------------------------------------------
// Programme black and audio preview

void NextVideoController::setPGMBlack() {
    // The programme record is reset even if there is no switcher, so the stored state is black
    // with no input selected.
    if (mPGM) {
        mPGM->resetData();
        mPGM->setSelectedInputID(-1);
    }
    ISwitchDeviceController* sw = switcher();
    if (!sw)
        return;
    // Black is selected for both values of the second argument before the transition, so neither
    // side can bring an old picture on air.
    sw->selectBGXpt(XPID_BLACK, 1, false);
    sw->selectBGXpt(XPID_BLACK, 0, false);
    tagNextTransitionStatus status;
    status.flags[STATUS_BKGD] = true;
    sw->setNextTransition(status);
    sw->needWaitOnceVsync();
    // Zero frames make this a cut of the background alone; no keyer flag is set. The waits behind
    // it keep later commands in the queue from running too early.
    sw->autoTransitionStart(KEYER_BKGD, 0);
    waitFields(2);
}

void NextVideoController::setPreviewMode(SceneCommonDefine::tagPreviewMode mode) {
    if (!isRegistered(mode.clientID) || !mLogic)
        return;
    // The value -1 stands for no preview and leads to the branch that undoes the routing. It
    // remains when the intercom is off, and also when the input of NEXT has no embedded audio to
    // play.
    int source = -1;
    if (mode.isIntercomOn && mode.isFixedInput) {
        source = XPID_MEDIAPLAYER;
    } else if (mode.isIntercomOn && mNext) {
        const int candidate = mLogic->getInputXptEnum(mNext->getSelectedInputID());
        if (playsEmbeddedAudio(candidate))
            source = candidate;
    }
    IAudioDeviceController* a = audio();
    if (!a)
        return;
    if (source >= 0) {
        // The camera intercom is muted and the level set before the source is routed and the
        // monitor output opened, so the preview starts at its proper level.
        a->setCameraIncomMute(true);
        a->setIncomRecLevel(0, getEmbeddedLevel(source));
        setInputMtx(source, true);
        a->setMonitorOutMtx(true);
    } else {
        // The reverse of the branch above: the camera intercom is heard again, the level drops to
        // 0, input assignment 0 replaces the source and the monitor output is closed.
        a->setCameraIncomMute(false);
        a->setIncomRecLevel(0, 0);
        a->setInComInputMtx(static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(0), true);
        a->setMonitorOutMtx(false);
    }
}
