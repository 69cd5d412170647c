// Camera snapshots on NEXT: the snapshot chosen for the background or a foreground is stored and
// recalled on the camera that feeds that input; a recalled scene recalls one snapshot per camera
// (background first). Also the auto-tracking exclusion mark of the NEXT scene.
#include <svccontrol/NextVideoController.h>

#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>

namespace {

constexpr int kFirstCamera = 1;
constexpr int kLastCamera = 7;
constexpr int kLastInputPort = 5;

} // namespace

// The camera position of an input's port (-1 without a system setup or an input); with portLimit only
// the card's input ports 0 to 5 count.
int NextVideoController::cameraPositionOfInput(int inputId, bool portLimit) {
    if (!mSetup)
        return -1;
    SceneItemReaders::InputInfo input;
    if (!SceneItemReaders::readInput(mInputs, inputId, input) || input.port < 0)
        return -1;
    if (portLimit && input.port > kLastInputPort)
        return -1;
    return static_cast<int>(mSetup->getRemoteControl(input.port));
}

void NextVideoController::sendSelectCameraSnapShotCommand(int position, int id) {
    ICameraDevicesController* cameras = ICameraDevicesController::getInstance();
    if (!cameras || position < kFirstCamera || position > kLastCamera || id < 1)
        return;
    if (!CameraNotifyCenter::GetInstance().IsCameraConnected(static_cast<unsigned>(position)))
        return;
    cameras->selectCameraSnapShotAndInquiry(position, id);
}

void NextVideoController::setBGSnapShot(SceneCommonDefine::tagBGSnapShot snapshot) {
    if (!mNext)
        return;
    mNext->setBGSnapShot(snapshot.snapshotID);
    mNext->save(true);
    if (mDirectMode && mPGM)
        mPGM->setBGSnapShot(snapshot.snapshotID);
    sendSelectCameraSnapShotCommand(cameraPositionOfInput(mNext->getBGInputID(), false), snapshot.snapshotID);
}

void NextVideoController::setFGSnapShot(SceneCommonDefine::tagFGSnapShot snapshot) {
    if (!mNext)
        return;
    const KeyDefine::FG_NO_t fg = snapshot.fgNo == KeyDefine::FG1 ? KeyDefine::FG1 : KeyDefine::FG2;
    mNext->setFGSnapShot(fg, snapshot.snapshotID);
    mNext->save(true);
    if (mDirectMode && mPGM)
        mPGM->setFGSnapShot(fg, snapshot.snapshotID);
    sendSelectCameraSnapShotCommand(cameraPositionOfInput(mNext->getFGInputID(fg), false),
                                    snapshot.snapshotID);
}

void NextVideoController::setSnapShotIDForInput(std::map<int, int>& recall, int inputId, int id) {
    if (!mSetup || id <= 0)
        return;
    const int position = cameraPositionOfInput(inputId, true);
    if (position < kFirstCamera || position > kLastCamera)
        return;
    // The first offer of a camera wins: the background before the foregrounds.
    recall.emplace(position, id);
}

void NextVideoController::judgeToSetSSMsgToCamera() {
    if (!mNext)
        return;
    std::map<int, int> recall;
    setSnapShotIDForInput(recall, mNext->getBGInputID(), mNext->getBGSnapShotInfo().iID);
    if (mNext->getIsEffectExist()) {
        const SceneCommonDefine::tagSceneItemEffect& effect = mNext->getSceneItemEffect();
        for (KeyDefine::FG_NO_t fg : {KeyDefine::FG1, KeyDefine::FG2}) {
            const bool on = fg == KeyDefine::FG1 ? effect.fg1.bIsKeyOn : effect.fg2.bIsKeyOn;
            if (on)
                setSnapShotIDForInput(recall, mNext->getFGInputID(fg), mNext->getFGSnapShotInfo(fg).iID);
        }
    }
    for (const auto& entry : recall)
        sendSelectCameraSnapShotCommand(entry.first, entry.second);
}

void NextVideoController::setAutoTrackDisableOthers(SceneCommonDefine::tagAutoTrackDisableOthers disable) {
    if (!mNext)
        return;
    if (disable.bIsOn) {
        disable.iPortNum = mSetup ? mSetup->getAutoTrackingPortNumber() : -1;
        if (disable.iPortNum == -1)
            disable.bIsOn = false;
    }
    mNext->setAutoTrackDisableOthers(disable);
    sendNextSceneNotify();
}
