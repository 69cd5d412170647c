// The live scene state: checks that the items it names still exist.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "ProjectEffectPattern.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectTitle.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <unistd.h>

using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::kInputKindTitleImage;
using nextscene::kInputKindTitleResource;
using nextscene::kTitleKindImage;
using nextscene::kTitleKindResource;

namespace {

bool fileExists(const std::wstring& path) {
    return access(CommonFunction::wstringToStringType(path).c_str(), F_OK) == 0;
}

} // namespace

ProjectEffectPattern* NextSceneManager::getProjectEffectPattern(int id) const {
    IProjectEffectPatternListManager* list = mLinks ? mLinks->getEffectPatternList() : nullptr;
    return list ? list->getEffect(id) : nullptr;
}

bool NextSceneManager::getEffectIsExist(int id) const {
    return getProjectEffectPattern(id) != nullptr;
}

bool NextSceneManager::getAuxPointIsExist(int id) const {
    IProjectAuxListManager* list = mLinks ? mLinks->getAuxList() : nullptr;
    return list && list->getAux(id);
}

bool NextSceneManager::getTitlePathIsExistCaseImage(std::wstring path) const {
    ITitleLibrary* library = mLinks ? mLinks->getTitleImageLibrary() : nullptr;
    IPathManagerEx* paths = mLinks ? mLinks->getPathManager() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    if (!entry || !paths)
        return false;
    return fileExists(paths->getTitleImagesPath() + L"/" + entry->getMiddleImagePath());
}

bool NextSceneManager::getTitlePathIsExistCaseResource(std::wstring path) const {
    ITitleLibrary* library = mLinks ? mLinks->getTitleResourceLibrary() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    return entry && fileExists(entry->getMiddleImagePath());
}

bool NextSceneManager::getTitlePathIsExist(int type, std::wstring path) const {
    if (type == kTitleKindImage)
        return getTitlePathIsExistCaseImage(path);
    if (type == kTitleKindResource)
        return getTitlePathIsExistCaseResource(path);
    return true;
}

bool NextSceneManager::getInputTItleIsExist(bool& exist, const ProjectInput* input) const {
    const int type = static_cast<int>(input->getType());
    if (type == kInputKindTitleImage)
        exist = getTitlePathIsExistCaseImage(input->getPath());
    else if (type == kInputKindTitleResource)
        exist = getTitlePathIsExistCaseResource(input->getPath());
    else
        return false;
    return true;
}

bool NextSceneManager::getInputIsExist(int id) const {
    IProjectInputListManager* list = mLinks ? mLinks->getInputList() : nullptr;
    ProjectInput* input = list ? list->getInput(id) : nullptr;
    if (!input)
        return false;
    bool exist = true;
    getInputTItleIsExist(exist, input);
    return exist;
}

bool NextSceneManager::getTitleIsExist(TITLE_NO_t no, int id) const {
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    ProjectTitle* title = list ? list->getTitle(id) : nullptr;
    return title && getTitlePathIsExist(static_cast<int>(title->getType()), title->getPath());
}

bool NextSceneManager::getLogoPathIsExist(std::wstring path) const {
    ILogoLibrary* library = mLinks ? mLinks->getLogoLibrary() : nullptr;
    IPathManagerEx* paths = mLinks ? mLinks->getPathManager() : nullptr;
    ILogoLibraryEntry* entry = library && paths ? library->get(path) : nullptr;
    return entry && fileExists(paths->getLogosPath() + L"/" + entry->getMiddlePath());
}

bool NextSceneManager::getLogoIsExist(LOGO_NO_t no, int id) const {
    IProjectLogoListManager* list = mLinks ? mLinks->getLogoList(no) : nullptr;
    ProjectLogo* logo = list ? list->getLogo(id) : nullptr;
    return logo && getLogoPathIsExist(logo->getPath());
}
