#include <svcdata/SystemSetupObjects.h>

#include "ProjectAux.h"
#include "ProjectAuxListManager.h"
#include "ProjectInput.h"
#include "ProjectInputListManager.h"
#include "ProjectTitle.h"
#include "ProjectTitleListManager.h"
#include "ServiceDataListManager.h"
#include "SystemSetup.h"

namespace SystemSetupObjects {

std::unique_ptr<ISystemSetup> makeSystemSetup() {
    return std::make_unique<SystemSetup>();
}

std::unique_ptr<IServiceDataListManager> makeServiceDataListManager() {
    return std::make_unique<ServiceDataListManager>();
}

void setLocalTimeHook(std::function<void(const ISystemSetup&)> hook) {
    SystemSetup::setLocalTimeHook(std::move(hook));
}

bool renameFirstTitleOfInput(IProjectTitleListManager* list, int port, const std::wstring& name) {
    if (!list || !list->getProjectTitleList())
        return false;
    for (auto& entry : *list->getProjectTitleList())
        if (entry.second && entry.second->getPortNum() == port) {
            entry.second->setName(name);
            return list->save();
        }
    return false;
}

bool renameFirstInputOfPort(IProjectInputListManager* list, int port, const std::wstring& name) {
    if (!list || !list->getInputList())
        return false;
    for (ProjectInput* input : *list->getInputList())
        if (input && input->getPortNum() == port) {
            input->setName(name);
            return list->save();
        }
    return false;
}

bool renameFirstAuxOfInput(IProjectAuxListManager* list, int port, const std::wstring& name) {
    if (!list || !list->getAuxList())
        return false;
    for (ProjectAux* aux : *list->getAuxList())
        if (aux && aux->getInputID() == port) {
            aux->setName(name);
            return list->save();
        }
    return false;
}

} // namespace SystemSetupObjects
