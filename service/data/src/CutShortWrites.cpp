#include "CutShortWrites.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>
#include <j4sys.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kModule[] = "DataList";
const char kWorkingFolder[] = "CurrentProject";

// The tag of a replacement folder ".<tag>.XXXXXX", empty for any other name.
std::string tagOf(const std::string& name) {
    if (!j4sys_is_write_temporary(name.c_str()))
        return std::string();
    return name.substr(1, name.size() - 8);
}

bool isBuild(const std::string& tag) {
    return tag == "saving" || tag == "loading";
}

bool isAside(const std::string& tag) {
    return tag == "old" || tag == "previous" || tag == "failed";
}

// Folders below the user folder that another program writes while the back-end starts (the streaming
// service saves its last state there at its own start): a sweep there could take a write in flight, so
// their own program removes its temporaries before it writes.
const char* const kOtherProgramsFolders[] = {"tmp/Streaming", nullptr};

} // namespace

void CutShortWrites::removeIn(const std::string& userFolder, const std::string& projectsFolder) {
    // One sweep of the whole tree, each folder listed once (at the lists' maxima the user folder holds
    // some 2,200 folders: a clip's, a project's and its backup's).
    const int removed =
        std::max(0, j4sys_remove_write_temporaries_except(userFolder.c_str(), kOtherProgramsFolders));
    if (removed > 0)
        LOG_EVENT(4, kModule, 300, "%d temporary files of writes cut short removed under %s", removed,
                  userFolder.c_str());
    if (!projectsFolder.empty())
        removeProjectReplacements(projectsFolder);
}

void CutShortWrites::removeProjectReplacements(const std::string& projects) {
    std::vector<std::pair<std::string, std::string>> found; // tag, path
    std::error_code ec;
    for (fs::directory_iterator it(projects, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_directory(e2) || it->is_symlink(e2))
            continue;
        const std::string tag = tagOf(it->path().filename().string());
        if (isBuild(tag) || isAside(tag))
            found.emplace_back(tag, it->path().string());
    }
    if (found.empty())
        return;
    // A load cut between moving the working project aside and moving the new one in: the working
    // project goes back (the project list still names it as the current one).
    const std::string working = projects + "/" + kWorkingFolder;
    if (!fs::exists(fs::symlink_status(working, ec))) {
        std::vector<std::string> previous;
        for (const auto& f : found)
            if (f.first == "previous")
                previous.push_back(f.second);
        if (previous.size() == 1 && renameNoReplace(previous.front(), working) == 0) {
            LOG_EVENT(3, kModule, 300, "the working project was put back from %s", previous.front().c_str());
            j4sys_sync_folder(projects.c_str());
            found.erase(std::find_if(found.begin(), found.end(),
                                     [&](const auto& f) { return f.second == previous.front(); }));
        }
    }
    bool building = false, aside = false;
    for (const auto& f : found) {
        building = building || isBuild(f.first);
        aside = aside || isAside(f.first);
    }
    if (building && aside) {
        // Both halves of a swap: which one is whole cannot be told from here. Nothing is removed.
        for (const auto& f : found)
            LOG_EVENT(3, kModule, 300, "%s is kept: a project swap was cut short", f.second.c_str());
        return;
    }
    for (const auto& f : found) {
        if (PathGuard::removeTreeWithin(projects, f.second) == 0)
            LOG_EVENT(4, kModule, 300, "removed %s, left by a project save or load that was cut short",
                      f.second.c_str());
        else
            LOG_EVENT(3, kModule, 300, "cannot remove %s", f.second.c_str());
    }
    j4sys_sync_folder(projects.c_str());
}
