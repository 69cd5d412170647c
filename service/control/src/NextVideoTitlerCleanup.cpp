// Titler titles whose file is gone. Before a titler title or an input that shows one goes on NEXT, its
// file is checked. A file that does not exist is cleaned up: the title's remaining files are removed
// (only inside the titler library folder), its folder's order file is rebuilt, and the title and input
// lists of the current and the other projects mark the item ".FileNotFound" with their scenes marked
// -2. A file that exists but cannot be read as an image only refuses the request: a passing read
// failure (a busy USB stick, a file being copied) must never destroy a user's title.
#include <svccontrol/NextVideoController.h>

#include <svccontrol/SwitchLogicController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ReferenceMarks.h>
#include <svcdata/SceneItemReaders.h>
#include <titlemodel/IArchiveManager.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Two gates, one for inputs and one for titles, look up the stored library path and sort its file
// into available, unreadable or missing; a false result tells the caller to drop the request. Only
// the missing state leads on to cleanUpTitlerPath, which removes files first and then walks the
// title lists of both layers and the input lists, the current project before the others. A failed
// save is logged and the walk goes on, so the caller learns nothing of it.
constexpr const char* kModule = "NextVideoController";

// symlink_status does not follow a final link, so a link whose target is gone still counts as
// present and titlerFileState answers Unreadable, not Missing. An empty path is never present.
bool existsOnDisk(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(fs::symlink_status(CommonFunction::wstringToStringType(path), ec));
}

std::wstring titlerRoot() {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    return paths ? paths->getTitleResourcesPath() : std::wstring();
}

emSourceType titleSource(KeyDefine::TITLE_NO_t layer) {
    return layer == KeyDefine::TITLE1 ? SourceType_Title1 : SourceType_Title2;
}

} // namespace

// file: the picture the library entry names (empty when the library does not know libraryPath).
NextVideoController::TitleFile NextVideoController::titlerFileState(const std::wstring& libraryPath) {
    std::wstring file;
    if (mLogic)
        mLogic->getResourceTitlePath(libraryPath, file);
    if (file.empty()) {
        // No entry: its archive is gone, or present but unreadable (then nothing may be removed).
        const std::wstring root = titlerRoot();
        // With root /lib and libraryPath news/a the test is on /lib/news/a. An empty libraryPath
        // is excluded because root plus a slash would name the library folder itself, and its
        // existence would turn a missing title into an unreadable one.
        if (!root.empty() && !libraryPath.empty() && existsOnDisk(root + L"/" + libraryPath))
            return TitleFile::Unreadable;
        return TitleFile::Missing;
    }
    if (CommonFunction::getPathIsAvailable(file))
        return TitleFile::Available;
    return existsOnDisk(file) ? TitleFile::Unreadable : TitleFile::Missing;
}

bool NextVideoController::checkInputAvailable(int inputId) {
    SceneItemReaders::InputInfo input;
    // Only titler titles have a library file to check; another input type, or an id that cannot be
    // read, passes.
    if (!SceneItemReaders::readInput(mInputs, inputId, input) ||
        input.type != SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE)
        return true;
    switch (titlerFileState(input.path)) {
    case TitleFile::Available:
        return true;
    case TitleFile::Unreadable:
        LOG_EVENT(3, kModule, 104, "input %d: titler title %s cannot be read; request refused", inputId,
                  CommonFunction::wstringToStringType(input.path).c_str());
        return false;
    case TitleFile::Missing:
        cleanUpTitlerPath(input.path);
        return false;
    }
    return false;
}

bool NextVideoController::checkTitleAvailable(KeyDefine::TITLE_NO_t layer, int titleId) {
    // Without mLogic titlerFileState cannot resolve any path and could answer Missing for a good
    // title, so the request is refused before the cleanup can be reached.
    if (!mLogic)
        return false;
    SceneItemReaders::TitleInfo title;
    if (!mRegistry ||
        !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(layer), titleId, title) ||
        title.type != SceneCommonDefine::TitleType_resource)
        return true;
    switch (titlerFileState(title.path)) {
    case TitleFile::Available:
        return true;
    case TitleFile::Unreadable:
        LOG_EVENT(3, kModule, 104, "title %d of layer %d: titler title %s cannot be read; request refused",
                  titleId, static_cast<int>(layer) + 1,
                  CommonFunction::wstringToStringType(title.path).c_str());
        return false;
    case TitleFile::Missing:
        cleanUpTitlerPath(title.path);
        return false;
    }
    return false;
}

void NextVideoController::cleanUpTitlerPath(const std::wstring& path) {
    LOG_EVENT(4, kModule, 105, "titler title %s is gone: references marked",
              CommonFunction::wstringToStringType(path).c_str());
    // removeTitlerFile may return early or catch a failure, and the marking below does not depend
    // on it. Both layers and the inputs are walked because one library path can be used in all
    // three.
    removeTitlerFile(path);
    updateCurrentProjectTitleList(KeyDefine::TITLE1, path);
    updateCurrentProjectTitleList(KeyDefine::TITLE2, path);
    updateCurrentProjectInputList(path);
    updateOtherProjectTitleList(KeyDefine::TITLE1, path);
    updateOtherProjectTitleList(KeyDefine::TITLE2, path);
    updateOtherProjectInputList(path);
}

void NextVideoController::removeTitlerFile(const std::wstring& path) {
    SceneItemReaders::TitleFiles files;
    if (!mRegistry ||
        !SceneItemReaders::readTitlerTitleFiles(mRegistry->getTitleResourceInstance(), path, files))
        return;
    try {
        const std::wstring root = titlerRoot();
        // Each file is handled by itself: one that is absent, lies outside the root or cannot be
        // removed does not keep the rest from being tried.
        for (const std::wstring* file :
             {&files.path, &files.middle, &files.thumbnailAlpha, &files.thumbnail, &files.xml}) {
            if (!existsOnDisk(*file))
                continue;
            // Only the titler library's own files: a record naming a file elsewhere removes nothing.
            if (root.empty() || !PathGuard::isWithin(root, *file)) {
                LOG_EVENT(3, kModule, 106, "%s lies outside the titler library; not removed",
                          CommonFunction::wstringToStringType(*file).c_str());
                continue;
            }
            // The error-code form of remove does not throw on a file-system error, so the loop
            // goes on and the order file is still rebuilt.
            std::error_code ec;
            fs::remove(CommonFunction::wstringToStringType(*file), ec);
        }
        // Runs after the removals so that the rebuild sees the folder without those files.
        // files.xml serves only to name the folder, so it does not matter that the xml itself may
        // be gone by now.
        reCreateOrderXML(files.xml);
    } catch (const std::exception&) {
        // A file-system failure leaves the files; the lists are still marked.
    }
}

void NextVideoController::reCreateOrderXML(const std::wstring& xmlPath) {
    std::string folder = CommonFunction::wstringToStringType(xmlPath);
    // Cutting at the last slash turns /lib/news/a.xml into /lib/news; a path without a slash is
    // passed on whole.
    const std::string::size_type slash = folder.rfind('/');
    if (slash != std::string::npos)
        folder.erase(slash);
    IArchiveManager* archives = IArchiveManager::getInstance();
    if (!archives) {
        LOG_USER_OPERATE(kModule, 103, "reCreateOrderXML mArchiveManager == NULL ");
        return;
    }
    if (archives->createNewOrderXML(folder) != 1)
        LOG_EVENT(3, kModule, 107, "order file of %s not rebuilt", folder.c_str());
}

namespace {

void saveTitles(IProjectTitleListManager* titles) {
    if (titles && !titles->save())
        LOG_EVENT(3, kModule, 108, "%s", "title list not saved");
}
void saveInputs(IProjectInputListManager* inputs) {
    if (inputs && !inputs->save())
        LOG_EVENT(3, kModule, 108, "%s", "input list not saved");
}
void saveScenes(IProjectSceneListManager* scenes) {
    if (scenes && !scenes->saveScene())
        LOG_EVENT(3, kModule, 108, "%s", "scene list not saved");
}

// find is used rather than the index operator, which would insert a null entry for a project that
// has no scene list. A null map or an unknown key gives nullptr, which saveScenes accepts.
template <typename Map> typename Map::mapped_type listOf(Map* map, int key) {
    if (!map)
        return nullptr;
    auto it = map->find(key);
    return it == map->end() ? nullptr : it->second;
}

} // namespace

void NextVideoController::updateCurrentProjectTitleList(KeyDefine::TITLE_NO_t layer,
                                                        const std::wstring& path) {
    if (!mRegistry)
        return;
    IProjectTitleListManager* titles = mRegistry->getProjectTitleListInstance(layer);
    IProjectSceneListManager* scenes = mRegistry->getProjectSceneSerializerInstance();
    // The scenes are saved only if markTitle returns 0 or more; the title list is saved and the
    // source notice sent in either case.
    if (ReferenceMarks::markTitle(titles, scenes, layer, path) >= 0)
        saveScenes(scenes);
    saveTitles(titles);
    mRegistry->onAddSourceComplete(titleSource(layer));
}

void NextVideoController::updateCurrentProjectInputList(const std::wstring& path) {
    if (!mRegistry)
        return;
    IProjectInputListManager* inputs = mRegistry->getProjectInputSerializerInstance();
    IProjectSceneListManager* scenes = mRegistry->getProjectSceneSerializerInstance();
    if (ReferenceMarks::markInput(inputs, scenes, path) >= 0)
        saveScenes(scenes);
    saveInputs(inputs);
    mRegistry->onAddSourceComplete(SourceType_Input);
}

void NextVideoController::updateOtherProjectTitleList(KeyDefine::TITLE_NO_t layer, const std::wstring& path) {
    if (!mRegistry)
        return;
    std::map<int, IProjectTitleListManager*>* titleLists = mRegistry->getOtherProjectTitleList(layer);
    std::map<int, IProjectSceneListManager*>* sceneLists = mRegistry->getOtherProjectSceneList();
    if (!titleLists)
        return;
    for (auto& project : *titleLists) {
        if (!project.second)
            break;
        // The project key joins the two maps, so a title list is marked with the scenes of its own
        // project. No onAddSourceComplete follows for other projects.
        IProjectSceneListManager* scenes = listOf(sceneLists, project.first);
        if (ReferenceMarks::markTitle(project.second, scenes, layer, path) >= 0)
            saveScenes(scenes);
        saveTitles(project.second);
    }
}

void NextVideoController::updateOtherProjectInputList(const std::wstring& path) {
    if (!mRegistry)
        return;
    std::map<int, IProjectInputListManager*>* inputLists = mRegistry->getOtherProjectInputList();
    std::map<int, IProjectSceneListManager*>* sceneLists = mRegistry->getOtherProjectSceneList();
    if (!inputLists)
        return;
    for (auto& project : *inputLists) {
        if (!project.second)
            break;
        // scenes is nullptr when the project key has no scene list; the input list is still handed
        // to markInput and saved.
        IProjectSceneListManager* scenes = listOf(sceneLists, project.first);
        if (ReferenceMarks::markInput(project.second, scenes, path) >= 0)
            saveScenes(scenes);
        saveInputs(project.second);
    }
}
