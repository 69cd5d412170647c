// Marks of items whose library file is gone (see ReferenceMarks.h).
#include <svcdata/ReferenceMarks.h>

#include "ProjectInput.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

namespace ReferenceMarks {

const wchar_t* const kFileNotFound = L".FileNotFound";

int markTitle(IProjectTitleListManager* titles, IProjectSceneListManager* scenes, KeyDefine::TITLE_NO_t layer,
              const std::wstring& path) {
    std::map<int, ProjectTitle*>* list = titles ? titles->getProjectTitleList() : nullptr;
    if (!list)
        return -1;
    for (auto& entry : *list) {
        if (!entry.second || entry.second->getPath() != path)
            continue;
        entry.second->setPath(kFileNotFound);
        if (const std::map<int, ProjectScene*>* all = scenes ? scenes->getSceneList() : nullptr)
            for (const auto& scene : *all)
                if (scene.second && scene.second->getTitle(layer) == entry.first)
                    scene.second->setTitle(layer, kMissingItem);
        return entry.first;
    }
    return -1;
}

int markInput(IProjectInputListManager* inputs, IProjectSceneListManager* scenes, const std::wstring& path,
              int sceneInputLimit) {
    std::vector<ProjectInput*>* list = inputs ? inputs->getInputList() : nullptr;
    if (!list)
        return -1;
    for (ProjectInput* input : *list) {
        if (!input || input->getPath() != path)
            continue;
        input->setPath(kFileNotFound);
        const int id = input->getID();
        if (const std::map<int, ProjectScene*>* all = scenes ? scenes->getSceneList() : nullptr)
            for (const auto& scene : *all)
                if (scene.second && scene.second->getInput() == id && id <= sceneInputLimit)
                    scene.second->setInput(kMissingItem);
        return id;
    }
    return -1;
}

} // namespace ReferenceMarks
