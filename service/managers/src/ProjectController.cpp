#include <svcmanagers/ProjectController.h>

// The client id is looked up and nothing else happens.
void ProjectController::setSindingCAM(SceneCommonDefine::tagSindCam param) {
    mClients.isRegistered(param.iClientID);
}

void ProjectController::setSignal(SceneCommonDefine::tagsignal param) {
    mClients.isRegistered(param.iClientID);
}

void ProjectController::registerCallBack(IProjectControllerCallBack* callback) {
    mClients.registerCallBack(callback, [](IProjectControllerCallBack* cb, int id) { cb->getClientID(id); });
}

void ProjectController::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
