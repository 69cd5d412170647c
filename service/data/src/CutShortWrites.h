// What writes cut short by a crash or a power cut leave in the user folder, removed at each start of
// the back-end before anything is loaded: the atomic writer's temporaries (".<name>.XXXXXX") anywhere
// in the user folder, and the replacement folders a project save or load builds beside its target in
// the Projects folder (".saving.", ".old.", ".loading.", ".previous.", ".failed." + six characters).
// A working project that a cut left only under its moved-aside name is put back first; when a cut fell
// between the two renames of a swap, the replacement folders are all kept (and logged).
#pragma once

#include <string>

class CutShortWrites {
public:
    // userFolder: <data root>/defaultuser; projectsFolder: its Projects folder (may be empty).
    static void removeIn(const std::string& userFolder, const std::string& projectsFolder);

private:
    static void removeProjectReplacements(const std::string& projectsFolder);
};
