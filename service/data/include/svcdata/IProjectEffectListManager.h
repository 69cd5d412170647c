// The effect list of a project, as the services see it.
#pragma once

#include <string>

class ProjectEffect;

class IProjectEffectListManager {
public:
    virtual ~IProjectEffectListManager() = default;
    virtual bool load(std::string path) = 0;
    virtual bool save() = 0;
    virtual ProjectEffect* getEffect(int id) = 0;
    virtual bool sortEffect() = 0;
    virtual bool addEffect(ProjectEffect* effect) = 0;
    virtual bool deleteEffect(int id) = 0;
    virtual int getEffectCount() = 0;
};
