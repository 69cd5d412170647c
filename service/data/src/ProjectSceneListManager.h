// The scenes of one project, with their display order, stored as "SceneListB.xml" (class version 0)
// beside the older "SceneList.xml".
#pragma once

#include "BSXML.h"
#include "ProjectScene.h"
#include <svcdata/IProjectSceneListManager.h>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class XMLLoader;

class ProjectSceneListManager : public IProjectSceneListManager {
public:
    ProjectSceneListManager();
    ~ProjectSceneListManager() override;
    ProjectSceneListManager(const ProjectSceneListManager&) = delete;
    ProjectSceneListManager& operator=(const ProjectSceneListManager&) = delete;

    bool loadSceneList(std::wstring path) override;
    ProjectScene* getScene(int id) override;
    ProjectScene* createScene() override;
    bool addScene(ProjectScene* scene) override;
    bool deleteScene(int id) override;
    int getSceneCount() override;
    bool saveScene() override;
    std::string getSceneOrder() override;
    void setSceneOrder(std::string order) override;
    void removeLogo1(int id) override;
    void removeLogo2(int id) override;
    void removeTitle1(int id) override;
    void removeTitle2(int id) override;
    void removeAUX(int id) override;
    void removeInput(int id) override;
    bool setFileWarning(int* ids, int count) override;
    bool resetFileWarning(int* ids, int count) override;
    const std::map<int, ProjectScene*>* getSceneList() override;
    bool pruneToOrder() override;

    static bool checkAvaiableScene(std::vector<int> ids, int id);
    void cleanMap();
    static SceneCommonDefine::emTranslationType stringIntoEmTranslationType(std::string text);
    static std::string emTranslationTypeIntoString(SceneCommonDefine::emTranslationType type);

    // Older file ("SceneList.xml"): read only, once, when the B file cannot be read. False when the
    // file is missing or cannot be parsed; nothing is created or changed on disk.
    bool loadOld(std::string path);
    void loadSceneAttribuate(ProjectScene* scene);
    void loadFileWarning(ProjectScene* scene);
    void loadTitle1(ProjectScene* scene);
    void loadTitle2(ProjectScene* scene);
    void loadLogo1(ProjectScene* scene);
    void loadLogo2(ProjectScene* scene);
    void loadTrans(ProjectScene* scene);
    void loadAux(ProjectScene* scene);
    void loadTranslationtype(ProjectScene* scene);
    void loadEffect(ProjectScene* scene);

    // Parses an order text ("3,1,2,#"): ids before each ",", up to an entry "#". False when an entry
    // is not a decimal number.
    static bool parseOrder(const std::string& order, std::vector<int>& ids);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectSceneListManager>(version);
        BSXMLOwnedContainer(ar, "mArrayScene", mArrayScene);
        ar& BOOST_SERIALIZATION_NVP(mSceneOrder);
    }

private:
    void mendOrder();
    bool setFileWarningFlag(int* ids, int count, bool flag);

    std::map<int, ProjectScene*> mArrayScene;
    std::string mFilePath;
    std::unique_ptr<XMLLoader> mXmlLoader;
    std::string mSceneOrder;
};

inline bool BSXMLReadOldForm(ProjectSceneListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(ProjectSceneListManager& list) {
    list.cleanMap();
}
