// The project manager service (interface 79): registration only; its one read does nothing.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IProjectManager.h"

class ProjectManager : public IProjectManager {
public:
    void getProjectManager(int) override {}
    void registerCallBack(IProjectManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    svcmanagers::ManagerClients<IProjectManagerCallBack> mClients;
};
