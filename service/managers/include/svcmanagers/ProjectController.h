// Two services the panels register with that carry no data of their own (interfaces 74 and 79):
// the project controller and the project manager. Registration hands out client ids; every other
// request changes nothing and is not answered.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IProjectController.h"

class ProjectController : public IProjectController {
public:
    void initialize() override {}
    void setSindingCAM(SceneCommonDefine::tagSindCam param) override;
    void setSignal(SceneCommonDefine::tagsignal param) override;
    void registerCallBack(IProjectControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    svcmanagers::ManagerClients<IProjectControllerCallBack> mClients;
};
