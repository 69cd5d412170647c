// The current project's scene list as the services see it.
#pragma once

#include <map>
#include <string>

class ProjectScene;

class IProjectSceneListManager {
public:
    virtual ~IProjectSceneListManager() = default;

    // Empties the list and reads it from the B file beside path ("SceneList.xml" -> "SceneListB.xml"),
    // migrating once from the older file when the B file cannot be read. False when neither can. A
    // display order that does not list each scene once is mended (logged and stored).
    virtual bool loadSceneList(std::wstring path) = 0;
    virtual ProjectScene* getScene(int id) = 0;
    // A new scene with the next id, its name and thumbnail, not yet in the list (the caller owns it);
    // null at 99 scenes.
    virtual ProjectScene* createScene() = 0;
    // False for null; otherwise takes the scene unless its id is present already (then the caller
    // keeps it); true in both cases.
    virtual bool addScene(ProjectScene* scene) = 0;
    virtual bool deleteScene(int id) = 0;
    // Number of scenes; changes nothing.
    virtual int getSceneCount() = 0;
    virtual bool saveScene() = 0;
    virtual std::string getSceneOrder() = 0;
    virtual void setSceneOrder(std::string order) = 0;
    virtual void removeLogo1(int id) = 0;
    virtual void removeLogo2(int id) = 0;
    virtual void removeTitle1(int id) = 0;
    virtual void removeTitle2(int id) = 0;
    virtual void removeAUX(int id) = 0;
    virtual void removeInput(int id) = 0;
    virtual bool setFileWarning(int* ids, int count) = 0;
    virtual bool resetFileWarning(int* ids, int count) = 0;
    // The scenes by id; changes nothing.
    virtual const std::map<int, ProjectScene*>* getSceneList() = 0;
    // Destroys the scenes whose ids the order text does not list and saves when any went. An order
    // text without any id, or with an entry that is not a number, removes nothing.
    virtual bool pruneToOrder() = 0;
};
