#pragma once

#include "ProjectEffectPattern.h"
#include <svcdata/IProjectEffectPatternListManager.h>

#include <map>
#include <string>

class ProjectEffectPatternListManager : public IProjectEffectPatternListManager {
public:
    static constexpr int kPatternCount = 13;

    ProjectEffectPatternListManager() = default;
    ~ProjectEffectPatternListManager() override;
    ProjectEffectPatternListManager(const ProjectEffectPatternListManager&) = delete;
    ProjectEffectPatternListManager& operator=(const ProjectEffectPatternListManager&) = delete;

    bool load(std::wstring folder, bool isDefaultProject) override;
    bool save() override;
    ProjectEffectPattern* getEffect(int n) override;
    int getEffectCount() override;

    // "<folder>/EffectPattern_%02dB.xml"; empty when it cannot be formatted.
    std::string getFilePath(int n) const;
    void cleanUp();

private:
    void enter(int n, ProjectEffectPattern* pattern);

    std::map<int, ProjectEffectPattern*> mArrayPattern;
    std::string mFolderPath;
};
