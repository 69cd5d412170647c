#include <svcmanagers/ProjectManager.h>

void ProjectManager::registerCallBack(IProjectManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IProjectManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void ProjectManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
