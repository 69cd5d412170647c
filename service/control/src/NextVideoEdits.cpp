// The NEXT scene edits (selection, option setters, titles and logos, keyer properties, snapshots and
// the AUX clean mask). Not built yet: each request is accepted and changes nothing, so a panel that
// sends one sees no reply, as for an unregistered client.
#include <svccontrol/NextVideoController.h>

void NextVideoController::selectScene(SceneCommonDefine::tagSceneID) {}
void NextVideoController::selectInput(SceneCommonDefine::tagInputID) {}
void NextVideoController::selectLOGO(SceneCommonDefine::tagLOGOItem) {}
void NextVideoController::setLOGOPosition(SceneCommonDefine::tagLOGOItem) {}
void NextVideoController::selectTitle(SceneCommonDefine::tagTitleItem) {}
void NextVideoController::selectCameraSs(CameraCtrl::tagCameraSsData) {}
void NextVideoController::setTransType(SceneCommonDefine::tagTransItem) {}
void NextVideoController::selectEffect(SceneCommonDefine::tagEffectInputInfo) {}
void NextVideoController::selectAUX(SceneCommonDefine::tagAuxItem) {}
void NextVideoController::selectEffectBGInput(SceneCommonDefine::tagInputID) {}
void NextVideoController::selectEffectFGInput(SceneCommonDefine::tagInputID) {}
void NextVideoController::transSpeed(SceneCommonDefine::tagSpeedMode) {}
void NextVideoController::setFGSnapShot(SceneCommonDefine::tagFGSnapShot) {}
void NextVideoController::setBGSnapShot(SceneCommonDefine::tagBGSnapShot) {}
void NextVideoController::saveFGSnapShot(SceneCommonDefine::tagFGSnapShot) {}
void NextVideoController::saveBGSnapShot(SceneCommonDefine::tagBGSnapShot) {}
void NextVideoController::setIsFGSnapShotExist(SceneCommonDefine::tagIsFGSnapShotExist) {}
void NextVideoController::setIsBGSnapShotExist(SceneCommonDefine::tagIsBGSnapShotExist) {}
void NextVideoController::setTitleProp(SceneCommonDefine::tagTitleProp) {}
void NextVideoController::setTitleOn(SceneCommonDefine::tagOptionStatus) {}
void NextVideoController::setLOGOOn(SceneCommonDefine::tagOptionStatus) {}
void NextVideoController::setTransOn(SceneCommonDefine::tagOptionStatus) {}
void NextVideoController::setCAMOn(SceneCommonDefine::tagOptionStatus) {}
void NextVideoController::setAuxON(SceneCommonDefine::tagOptionStatus) {}
void NextVideoController::deleteTitle(SceneCommonDefine::tagTitleID) {}
void NextVideoController::deleteLOGO(SceneCommonDefine::tagLOGOID) {}
void NextVideoController::deleteTrans(SceneCommonDefine::tagTransID) {}
void NextVideoController::deleteCAM(SceneCommonDefine::tagCamID) {}
void NextVideoController::deleteCAMFG(SceneCommonDefine::tagCamID) {}
void NextVideoController::deleteAux(SceneCommonDefine::tagAuxID) {}
void NextVideoController::deleteEffect(SceneCommonDefine::tagEffectID) {}
void NextVideoController::setTitleIsProtect(SceneCommonDefine::tagOptionIsProtect) {}
void NextVideoController::setLogoIsProtect(SceneCommonDefine::tagOptionIsProtect) {}
void NextVideoController::setAuxClean(int) {}
void NextVideoController::setFGProp(SceneCommonDefine::tagFGProp) {}
void NextVideoController::setAutoChromakeySampleArea(SceneCommonDefine::tagChromakeyAutoArea) {}
void NextVideoController::setAutoChromakeyInfo(SceneCommonDefine::tagChromakeyAutoInfo) {}
void NextVideoController::setAutoTrackDisableOthers(SceneCommonDefine::tagAutoTrackDisableOthers) {}
