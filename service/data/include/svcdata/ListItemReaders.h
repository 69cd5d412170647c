// Read access to single items of the project lists for the services outside this library, which
// see the lists only through their interfaces.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <string>

class IProjectTransListManager;
class IProjectEffectPatternListManager;

namespace ListItemReaders {

struct TransInfo {
    int id = -1;
    std::wstring thumbnail; // the stored name, relative to the current project's folder
    std::wstring name;
    std::wstring detail;
};

// False when the list is null or holds no transition with that id.
bool readTrans(IProjectTransListManager* list, int id, TransInfo& out);

// False when the list is null or holds no pattern with that number.
bool readEffectPattern(IProjectEffectPatternListManager* list, int number,
                       SceneCommonDefine::tagEffectPattern_t& out);

} // namespace ListItemReaders
