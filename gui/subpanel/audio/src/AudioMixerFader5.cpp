// Fader 5 of the mixer tab: it stands for the programme input's embedded audio (or the media player,
// input 8), is set to that input's level whenever the programme input changes, and fades in or out
// over an animated take. Moves the page makes itself stay local (the controller's translating flag);
// they go to the input list page or the media player instead.
#include <subpanelaudio/AudioMixerMain.h>

#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelshell/SubMediaPlayerController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QLabel>

namespace {
constexpr int kPlayerInput = 8;
const QString kOnRest = QStringLiteral(":/SubButtons/Button_Audio_On_Rest");
const QString kOffDisabled = QStringLiteral(":/SubButtons/Button_Audio_Off_Disabled");
} // namespace

// Values 0 and 3 count as having embedded audio. slotSetPGMFaderStatusByCompositeOrRGB turns them
// into 1 and 2 to mark it as gone.
bool AudioMixerMain::hasEmbedded(const SceneCommonDefine::tagInputItem& item) {
    return item.iEmbeddedAudio == 0 || item.iEmbeddedAudio == 3;
}

// A fade needs a running take, a type other than 1 and a time above or below zero; otherwise the
// callers switch fader 5 at once.
bool AudioMixerMain::animated() const {
    return mTakeInProgress && mTransType != 1 && mTransitionTime != 0;
}

void AudioMixerMain::slotTakeStart() {
    mTakeInProgress = true;
}
void AudioMixerMain::slotTakeFinished() {
    mTakeInProgress = false;
}
void AudioMixerMain::slotSetTransType(int index) {
    mTransType = index;
}
// mFader5Available tells whether the programme input's audio is on, mFader5Follows whether fader 5
// already stands for it. fader5FollowUp needs both before it passes a value on.
void AudioMixerMain::slotChangeFader5Status(bool status) {
    mFader5Available = status;
}
void AudioMixerMain::slotIsDirectMode(bool isDirectMode) {
    mDirectMode = isDirectMode;
}
void AudioMixerMain::slotUpdateInputId(qint32 inputId) {
    if (mController)
        mEmbeddedInputId = inputId;
}

void AudioMixerMain::slotGetCurrentFader5Value() {
    // Index 4 is fader 5, counted from zero.
    if (mController)
        emit signalSetCurrentFader5Value(mController->getCustomFaderLevel(4));
}

void AudioMixerMain::slotMediaFileOpened(int faderValue) {
    if (mProgramItem.iInputID == kPlayerInput)
        mFaders[4]->setValue(faderValue);
}

// The label shows six characters and changes only while the fader follows. The full name is stored
// in any case, so the label can be filled from mFader5Name later.
void AudioMixerMain::slotSetAudioMixerFader5Name(std::wstring embeddedName) {
    const QString name = QString::fromStdWString(embeddedName);
    if (mFader5Follows)
        mNameLabels[4]->setText(name.left(6));
    mFader5Name = name;
    FaderAllName[4] = name;
}

// Turns the rate into milliseconds and spreads them over one step per level. A rate of 1.5 gives
// 1500 ms; with a target of 100 that is 15 ms a step. A target of 0 would divide by zero, so 194
// steps are used: 1500 / 194 gives 7 ms, rounded down.
void AudioMixerMain::slotSetTransitionRate(float transRate) {
    if (!mController)
        return;
    mTargetLevel = static_cast<int>(mController->getEmbeddedAudioLevelByPortNum(mEmbeddedInputId));
    mTransitionTime = static_cast<int>(transRate * 1000);
    mStepInterval = mTargetLevel != 0 ? mTransitionTime / mTargetLevel : mTransitionTime / 194;
}

// Sets the look and enabled state of the ON button and its number together. The fader itself is
// enabled or disabled separately by the callers.
void AudioMixerMain::setFaderState(bool on) {
    mOnNumbers[4]->setStyleSheet(
        on ? QStringLiteral(".QLabel{background:transparent; color:rgb(0, 0, 0)}")
           : QStringLiteral(".QLabel{background:transparent; color:rgb(40, 40, 40)}"));
    mOnButtons[4]->setSelected(on);
    mOnButtons[4]->setEnabled(on);
    mOnButtons[4]->setMovableImage(on ? kOnRest : kOffDisabled);
    mOnButtons[4]->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
    mOnNumbers[4]->update();
    mOnButtons[4]->update();
}

void AudioMixerMain::fader5FollowUp(int value) {
    if (!(mFader5Follows && mFader5Available))
        return;
    if (mProgramItem.iInputID == kPlayerInput) {
        if (ISubMediaPlayerController* player = ISubMediaPlayerController::getInstance())
            player->setAudioFaderValue(static_cast<float>(value));
    } else if (mProgramItem.iInputID == mEmbeddedInputId) {
        // The input list page shows one input at a time, so the value goes there only if that
        // input is on programme. The flag tells the page whether this is a fade step, which moves
        // its handle silently, or a value to pass on.
        emit signalInputListSliderValue(mFader5Transitioning, value);
    }
}

// Chooses between three cases for the new programme input: audio present and on, present but off,
// or none. mProgramItem and mFader5Follows still describe the previous input while the procedures
// run, since they compare old with new; both are therefore updated only afterwards.
void AudioMixerMain::slotUpdateFader5ByEmbeddedType(SceneCommonDefine::tagInputItem* inputItem) {
    if (!inputItem || !mController)
        return;
    SceneCommonDefine::tagInputItem& item = *inputItem;
    mFader5Name = item.iInputID == kPlayerInput ? tr("Player") : QString::fromStdWString(item.wstrName);
    const bool keptHadEmbedded = hasEmbedded(mProgramItem) || mProgramItem.iInputID == kPlayerInput;
    if (item.iInputID == kPlayerInput || hasEmbedded(item)) {
        if (item.iInputID == kPlayerInput) {
            // If the player was already on programme, its availability and target are kept as they
            // are.
            if (mProgramItem.iInputID != kPlayerInput) {
                mFader5Available = true;
                if (ISubMediaPlayerController* player = ISubMediaPlayerController::getInstance())
                    mTargetLevel = static_cast<int>(player->getAudioFaderValue());
            }
        } else {
            mFader5Available = mController->getEmbeddedAudioStatusByPortNum(item.iInputID);
            mTargetLevel = static_cast<int>(mController->getEmbeddedAudioLevelByPortNum(item.iInputID));
        }
        if (mFader5Available) {
            mNameLabels[4]->setText(mFader5Name.left(6));
            FaderAllName[4] = mFader5Name;
            // Both fades move the same fader, so the fade-out has to stop before a fade-in may
            // begin.
            mFadeOutTimer->stop();
            embeddedOnProcedure(inputItem);
        } else {
            embeddedOffProcedure();
        }
        mFader5Follows = mFader5Available;
        emit signalPGMEmbeddedAudioStatus(mFader5Available);
    } else {
        mFadeInTimer->stop();
        mStepsLeft = 255;
        mStepCount = 0;
        if (animated()) {
            // Only an input that had audio leaves something to fade out; otherwise an animated
            // take leaves the fader untouched.
            if (keptHadEmbedded) {
                mFader5Available = mController->getEmbeddedAudioStatusByPortNum(item.iInputID);
                mTargetLevel = static_cast<int>(mController->getEmbeddedAudioLevelByPortNum(item.iInputID));
                mSameInputTimer->stop();
                prepareFadeOut();
                mFadeOutTimer->start(mStepInterval);
            }
        } else {
            disableProcedure();
        }
        // From here on fader5FollowUp drops the values, so the rest of a fade-out does not reach
        // the input list page or the player.
        mFader5Follows = false;
    }
    mProgramItem = item;
}

// During a take, an input that stays on programme keeps its level, and a new one fades in if the
// take is animated. Without a take, or with one that is not animated, the code falls through and
// sets the target level at once.
void AudioMixerMain::embeddedOnProcedure(SceneCommonDefine::tagInputItem* item) {
    if (mTakeInProgress) {
        const bool sameFollowing = mFader5Follows &&
                                   (hasEmbedded(mProgramItem) || mProgramItem.iInputID == kPlayerInput) &&
                                   mProgramItem.iInputID == item->iInputID && mFader5Available;
        if (!sameFollowing) {
            mFaders[4]->setEnabled(true);
            setFaderState(true);
            if (mController) {
                mController->setIsTranslating(true);
                mController->dealChannelOnOff(4, true);
                mController->setIsTranslating(false);
            }
            mOnButtons[4]->setSelected(true);
        }
        if (mProgramItem.iInputID == item->iInputID && mFader5Available == mFader5Follows) {
            if (animated()) {
                // Nothing moves, but the fader and ON button are held for the length of the take.
                // slotTransTimerOutForSameID releases them.
                mFader5Transitioning = true;
                mFaders[4]->setReponse(false);
                mSameInputTimer->start(mTransitionTime);
            }
            return;
        }
        if (animated()) {
            prepareFadeIn();
            mFadeInTimer->start(mStepInterval);
            return;
        }
    }
    setSilently(4, 0);
    setFaderState(true);
    if (!mController)
        return;
    mOnButtons[4]->setSelected(true);
    mFader5Transitioning = true;
    mController->setIsTranslating(true);
    // True makes the input list page move its handle without reporting the value back.
    emit signalInputListSliderValue(true, mTargetLevel);
    setSilently(4, mTargetLevel);
    mController->dealChannelFaderLevel(mEmbeddedInputId, 4, static_cast<float>(mTargetLevel));
    mFaders[4]->setEnabled(true);
    mController->dealChannelOnOff(4, true);
    mFader5Transitioning = false;
    mController->setIsTranslating(false);
}

// Runs when the input has embedded audio but it is switched off. If fader 5 was following, it
// fades out or is cut; if not, it is only cleared.
void AudioMixerMain::embeddedOffProcedure() {
    mStepsLeft = 255;
    mStepCount = 0;
    mFadeInTimer->stop();
    if (mFader5Follows) {
        mFaders[4]->setEnabled(true);
        // The button keeps its ON look while the level falls; the last tick of the fade or
        // disableProcedure turns it off.
        setFaderState(true);
        if (animated()) {
            prepareFadeOut();
            mFadeOutTimer->start(mStepInterval);
        } else {
            disableProcedure();
        }
    } else {
        mFaders[4]->setEnabled(false);
        setFaderState(false);
        disableProcedure();
    }
}

void AudioMixerMain::disableProcedure() {
    setSilently(4, 0);
    mFaders[4]->setEnabled(false);
    mNameLabels[4]->setText(QString());
    FaderAllName[4] = QString();
    setFaderState(false);
    if (mController) {
        mOnButtons[4]->setSelected(false);
        // The flag is put back to its earlier value, so a fade that was already under way is not
        // marked as finished.
        const bool was = mFader5Transitioning;
        mFader5Transitioning = true;
        mController->setIsTranslating(true);
        mController->dealChannelOnOff(4, false);
        mController->setIsTranslating(false);
        mFader5Transitioning = was;
    }
}

// Sets up one timer step per level, using the target just read for the new input. With 1500 ms and
// a target of 100 there are 100 steps of 15 ms. For a target of 0 the 194 steps only use up the
// time, as slotTransTimerOut then has no level to raise.
void AudioMixerMain::prepareFadeIn() {
    if (!mController)
        return;
    mFader5Transitioning = true;
    mStepsLeft = 255;
    mStepCount = 0;
    if (mTargetLevel != 0) {
        mStepsLeft = mTargetLevel;
        mStepInterval = mTransitionTime / mTargetLevel;
    } else {
        emit signalInputListSliderValue(true, 0);
        mStepsLeft = 194;
        mStepInterval = mTransitionTime / 194;
        mFaders[4]->setReponse(false);
        setSilently(4, 0);
    }
}

void AudioMixerMain::prepareFadeOut() {
    if (!mController)
        return;
    // The fade starts from where fader 5 stands now, not from the input's stored level.
    // mTargetLevel then serves as the running level that slotTransTimerOutForOff counts down.
    mTargetLevel = static_cast<int>(mController->getCustomFaderLevel(4));
    mFader5Transitioning = true;
    mStepsLeft = 255;
    mStepCount = 0;
    if (mTargetLevel != 0) {
        mStepsLeft = mTargetLevel;
        mStepInterval = mTransitionTime / mTargetLevel;
    } else {
        emit signalInputListSliderValue(true, 0);
        mStepsLeft = 194;
        mStepInterval = mTransitionTime / 194;
        mFaders[4]->setReponse(false);
        mFaders[4]->setValue(0);
    }
}

// Each tick raises the fader by one, and one extra tick finishes. With a target of 3, three ticks
// set 1, 2 and 3; the fourth finds the counter at 0, switches the channel on, unlocks the fader
// and stops the timer.
void AudioMixerMain::slotTransTimerOut() {
    const int before = mStepsLeft--;
    if (before == 0) {
        mStepsLeft = 255;
        mStepCount = 0;
        if (mController) {
            mOnButtons[4]->setSelected(true);
            mController->setIsTranslating(true);
            mController->dealChannelOnOff(4, true);
            mController->setIsTranslating(false);
        }
        mFader5Transitioning = false;
        mFaders[4]->setEnabled(true);
        setFaderState(true);
        mFaders[4]->setReponse(true);
        mFadeInTimer->stop();
        return;
    }
    if (mStepCount < mTargetLevel) {
        mFaders[4]->setReponse(false);
        ++mStepCount;
        mFaders[4]->setValue(mStepCount);
    }
}

// Mirror of the fade-in: from 3, the ticks set 2, 1 and 0, and the fourth switches the channel
// off. Name and ON look are cleared only then, so they stay visible while the level falls.
void AudioMixerMain::slotTransTimerOutForOff() {
    const int before = mStepsLeft--;
    if (before == 0) {
        mStepsLeft = 255;
        mStepCount = 0;
        if (mController) {
            mOnButtons[4]->setSelected(false);
            mController->setIsTranslating(true);
            mController->dealChannelOnOff(4, false);
            mController->setIsTranslating(false);
        }
        mFader5Transitioning = false;
        mFaders[4]->setReponse(false);
        mFaders[4]->setEnabled(false);
        setFaderState(false);
        mNameLabels[4]->setText(QString());
        FaderAllName[4] = QString();
        mFadeOutTimer->stop();
        return;
    }
    if (mTargetLevel > mStepCount) {
        mFaders[4]->setReponse(false);
        --mTargetLevel;
        mFaders[4]->setValue(mTargetLevel);
    }
}

// Stops its own timer, so it runs once for each take that kept the same input.
void AudioMixerMain::slotTransTimerOutForSameID() {
    mFader5Transitioning = false;
    mFaders[4]->setReponse(true);
    mSameInputTimer->stop();
}

// True takes embedded audio away from the programme input without a take, false gives it back. The
// stored type changes too, so the next programme change sees the right previous state through
// hasEmbedded.
void AudioMixerMain::slotSetPGMFaderStatusByCompositeOrRGB(bool status) {
    mNameLabels[4]->setText(mFader5Name.left(6));
    if (status) {
        // Cleared before the fader drops to 0, so that fader5FollowUp does not pass this 0 on as
        // the input's level.
        mFader5Follows = false;
        emit signalPGMEmbeddedAudioStatus(false);
        // 0 becomes 1 and 3 becomes 2, while 1 and 2 stay as they are, so a repeated call does no
        // harm.
        mProgramItem.iEmbeddedAudio =
            (mProgramItem.iEmbeddedAudio == 0 || mProgramItem.iEmbeddedAudio == 1) ? 1 : 2;
        mFaders[4]->setValue(0);
        mFaders[4]->setEnabled(false);
        mNameLabels[4]->setText(QString());
        FaderAllName[4] = QString();
        mOnButtons[4]->setSelected(false);
        mOnButtons[4]->setEnabled(false);
        mOnButtons[4]->setMovableImage(kOffDisabled);
        if (mController)
            mController->dealChannelOnOff(4, false);
        mOnButtons[4]->setSelected(false);
    } else {
        mFader5Follows = true;
        emit signalPGMEmbeddedAudioStatus(true);
        if (mController)
            mTargetLevel =
                static_cast<int>(mController->getEmbeddedAudioLevelByPortNum(mProgramItem.iInputID));
        // Inputs 1 and 3 get type 3 back, inputs 0 and 2 get type 0; other inputs keep their type.
        if (mProgramItem.iInputID == 1 || mProgramItem.iInputID == 3)
            mProgramItem.iEmbeddedAudio = 3;
        else if (mProgramItem.iInputID == 0 || mProgramItem.iInputID == 2)
            mProgramItem.iEmbeddedAudio = 0;
        mFaders[4]->setValue(mTargetLevel);
        mFaders[4]->setEnabled(true);
        mOnButtons[4]->setSelected(true);
        mOnButtons[4]->setEnabled(true);
        mOnButtons[4]->setMovableImage(kOnRest);
        if (mController)
            mController->dealChannelOnOff(4, true);
        mOnButtons[4]->setSelected(true);
    }
}

// Presses are ignored during a fade, because the fade itself sets the channel's on/off state when
// it ends.
void AudioMixerMain::pressedDoMonitorOnButton5() {
    if (mFader5Transitioning || !mOnButtons[4]->isEnabled())
        return;
    channelOnPressed(4);
}

void AudioMixerMain::releasedDoMonitorOnButton5(bool isReleaseOutSide) {
    if (mFader5Transitioning || !mOnButtons[4]->isEnabled())
        return;
    channelOnReleased(4, isReleaseOutSide);
}
