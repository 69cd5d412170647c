/*
 * Works in two passes: run walks each clip folder and collects the marked names, then salvage
 * handles them one at a time in sorted order. salvage first checks that the marker really is a
 * second link to the file, then lets the salvage library repair it and acts on the reported
 * outcome. Only an unsalvageable file goes on to keepAside, which renames it and drops its marker.
 */
#include <recsvc/ClipSalvage.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/RenameNoReplace.h>
#include <j4sys.h>
#include <rescue/Rescue.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace recsvc {

namespace {

const char kModule[] = "Recording";
const int kCode = 11;
const char kMarker[] = "~";
const char kAside[] = ".unsalvageable";

// The marker is the recording's own: a hard link to the file (another file under that name is not).
bool marks(const std::string& marker, const std::string& file) {
    // lstat does not follow a symbolic link, so a link named like a marker fails the regular-file
    // test. Device and inode must both match, as an inode number is unique only within one file
    // system.
    struct stat m {};
    struct stat f {};
    return ::lstat(marker.c_str(), &m) == 0 && S_ISREG(m.st_mode) && ::stat(file.c_str(), &f) == 0 &&
           m.st_dev == f.st_dev && m.st_ino == f.st_ino;
}

} // namespace

ClipSalvage::ClipSalvage(std::string folder) : mFolder(std::move(folder)) {}

int ClipSalvage::run() {
    std::error_code ec;
    // A missing folder counts as no clips, and the error-code overloads keep file system errors
    // from throwing during start-up.
    if (mFolder.empty() || !fs::is_directory(mFolder, ec))
        return 0;
    std::vector<std::pair<std::string, std::string>> marked; // clip folder, file name
    for (fs::directory_iterator it(mFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        // is_directory follows symbolic links, so the second test is needed to keep the walk from
        // leaving the recordings folder.
        if (!it->is_directory(e2) || it->is_symlink(e2))
            continue;
        const std::string clipFolder = it->path().string();
        // A copy the append tool was making of a cut tail, cut short itself.
        j4sys_remove_write_temporaries(clipFolder.c_str(), 0);
        for (fs::directory_iterator f(clipFolder, e2), fend; !e2 && f != fend; f.increment(e2)) {
            const std::string name = f->path().filename().string();
            // A file named just "~" would leave an empty clip name and is skipped; "A.mxf~" is
            // stored as "A.mxf".
            if (name.size() <= 1 || name.compare(name.size() - 1, 1, kMarker) != 0)
                continue;
            marked.emplace_back(clipFolder, name.substr(0, name.size() - 1));
        }
    }
    std::sort(marked.begin(), marked.end());
    // Salvaging starts only after the walk, because it renames and removes entries in the very
    // folders being iterated.
    for (const auto& clip : marked)
        salvage(clip.first, clip.second);
    // Counts every marker found, including those that salvage then leaves alone because they are
    // not links to the recording.
    return static_cast<int>(marked.size());
}

void ClipSalvage::salvage(const std::string& clipFolder, const std::string& fileName) {
    const std::string file = clipFolder + "/" + fileName;
    const std::string marker = file + kMarker;
    const char* name = fileName.c_str();
    if (!marks(marker, file)) {
        LOG_EVENT(4, kModule, kCode, "%s%s does not name the recording %s: left as it is", name, kMarker,
                  name);
        return;
    }
    LOG_EVENT(6, kModule, kCode, "recording %s was cut short: salvaging it", name);
    const SalvageReport report = salvage_recording(file.c_str());
    switch (report.outcome) {
    case SalvageReport::Salvaged:
        LOG_USER_OPERATE(kModule, kCode, "recording %s was cut short: salvaged, %lld frames kept", name,
                         report.frames);
        LOG_EVENT(6, kModule, kCode, "recording %s was cut short: salvaged, %lld frames kept", name,
                  report.frames);
        break;
    case SalvageReport::Unsalvageable: {
        const std::string aside = keepAside(file);
        // With no free name or a failed rename, the file and its marker both stay, so the next
        // start finds the clip again.
        if (aside.empty()) {
            LOG_USER_OPERATE(kModule, kCode, "recording %s was cut short and cannot be salvaged (%s)", name,
                             report.reason.c_str());
            LOG_EVENT(3, kModule, kCode, "recording %s cannot be salvaged (%s) nor kept aside", name,
                      report.reason.c_str());
            break;
        }
        const std::string asideName = fs::path(aside).filename().string();
        LOG_USER_OPERATE(kModule, kCode, "recording %s was cut short and cannot be salvaged (%s): kept as %s",
                         name, report.reason.c_str(), asideName.c_str());
        LOG_EVENT(3, kModule, kCode, "recording %s was cut short and cannot be salvaged (%s): kept as %s",
                  name, report.reason.c_str(), asideName.c_str());
        break;
    }
    case SalvageReport::Interrupted:
    case SalvageReport::Left:
        LOG_USER_OPERATE(kModule, kCode, "recording %s was cut short and is salvaged at the next start: %s",
                         name, report.reason.c_str());
        LOG_EVENT(4, kModule, kCode, "recording %s was cut short and is salvaged at the next start: %s", name,
                  report.reason.c_str());
        break;
    }
    // Reached after every outcome, even a failed rename; only the early return for a foreign
    // marker skips it, as nothing was changed there.
    j4sys_sync_folder(clipFolder.c_str());
}

std::string ClipSalvage::keepAside(const std::string& file) {
    const std::string marker = file + kMarker;
    std::string aside = file + kAside;
    int rc = renameNoReplace(file, aside);
    // Only a name already taken is retried, from ".unsalvageable.1" to ".unsalvageable.99"; any
    // other error ends the loop at once. An earlier kept file is thus never overwritten.
    for (int n = 1; rc == -EEXIST && n < 100; ++n) {
        aside = file + kAside + "." + std::to_string(n);
        rc = renameNoReplace(file, aside);
    }
    if (rc != 0)
        return std::string();
    // The marker names the file under its new name now; the clip is no longer being written.
    if (marks(marker, aside))
        ::unlink(marker.c_str());
    return aside;
}

} // namespace recsvc
