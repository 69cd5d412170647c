// The thirteen effect patterns of the current project.
#pragma once

#include <string>

class ProjectEffectPattern;

class IProjectEffectPatternListManager {
public:
    virtual ~IProjectEffectPatternListManager() = default;
    // Loads patterns 1 to 13 from the folder, creating (and writing) the ones that are missing or
    // unreadable. A new folder of an older project gets patterns converted from its effect list
    // unless isDefaultProject is set.
    virtual bool load(std::wstring folder, bool isDefaultProject) = 0;
    virtual bool save() = 0;
    virtual ProjectEffectPattern* getEffect(int n) = 0;
    virtual int getEffectCount() = 0;
};
