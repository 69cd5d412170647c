// The effect list: a fixed catalogue whose records come only from its file (EffectListB.xml, once
// migrated from the older EffectList.xml).
#pragma once

#include "BSXML.h"
#include "ProjectEffect.h"
#include <svcdata/IProjectEffectListManager.h>

#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

class IXMLLoader;

class ProjectEffectListManager : public IProjectEffectListManager {
public:
    ProjectEffectListManager() = default;
    ~ProjectEffectListManager() override;
    ProjectEffectListManager(const ProjectEffectListManager&) = delete;
    ProjectEffectListManager& operator=(const ProjectEffectListManager&) = delete;

    bool load(std::string path) override;
    bool save() override;
    ProjectEffect* getEffect(int id) override;
    // The catalogue is fixed: these change nothing and report true.
    bool sortEffect() override;
    bool addEffect(ProjectEffect* effect) override;
    bool deleteEffect(int id) override;
    int getEffectCount() override;

    bool loadEffectXml(std::string path);
    void cleanEffect();
    static SceneCommonDefine::EFFECT_EFFECTTYPE stringIntoEFFECTTYPE(const std::string& text);

    int readEffectID();
    std::wstring readEffectName();
    std::wstring readBGPath();
    std::wstring readDetail();
    std::wstring readThumbnailPath();
    SceneCommonDefine::EFFECT_SIZE readSize();
    SceneCommonDefine::EFFECT_EFFECTTYPE readType();
    bool readResize();
    bool readHadEdge();
    float readPosX1();
    float readPosY1();
    std::wstring readPIP1Path();
    float readPosX2();
    float readPosY2();
    std::wstring readPIP2Path();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectEffectListManager>(version);
        BSXMLOwnedContainer(ar, "mEffectVector", mEffectVector);
    }

private:
    IXMLLoader* mXmlLoader = nullptr;
    std::vector<ProjectEffect*> mEffectVector;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(ProjectEffectListManager& list, const std::string& oldPath) {
    return list.loadEffectXml(oldPath);
}
inline void BSXMLReleaseOwned(ProjectEffectListManager& list) {
    list.cleanEffect();
}
