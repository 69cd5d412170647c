// In-memory stand-ins for what a live scene state reads: system setup, project lists, libraries,
// titler archives, the path resolver and the panel status store.
#pragma once

#include "ProjectAux.h"
#include "ProjectEffectPattern.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/INextSceneLinks.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace livetest {

// Setup state kept in plain public fields. Each pair of fields holds one value per title or logo
// slot, and the getters read back what the setters, or a test writing the fields directly, put
// there. The protection and lock flags have no setter here, so a test that needs them assigns the
// field itself.
struct FakeSetup : ISystemSetupLayers {
    // Selections start at -1 and the display and protection flags at false, so a test sets up just
    // the slots it cares about.
    int titleSel[2] = {-1, -1};
    bool titleDisp[2] = {false, false};
    bool titleProt[2] = {false, false};
    int logoSel[2] = {-1, -1};
    bool logoDisp[2] = {false, false};
    bool logoProt[2] = {false, false};
    // Written by setAuxSelected with no matching getter here, so a test checks the selection by
    // reading this field.
    int aux = -1;
    bool locked = false;
    // Counts calls to save(), which lets a test tell one save from several or none.
    int saves = 0;
    // Maps a slot number to an array index: 0 gives 0 and any other value gives 1. The index
    // therefore stays inside the two-element arrays even for a number outside the enumeration.
    static int i(int no) { return no == 0 ? 0 : 1; }
    int getTitleSelected(KeyDefine::TITLE_NO_t no) override { return titleSel[i(no)]; }
    void setTitleSelected(KeyDefine::TITLE_NO_t no, int id) override { titleSel[i(no)] = id; }
    bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) override { return titleDisp[i(no)]; }
    void setIsTitleDisplay(KeyDefine::TITLE_NO_t no, bool d) override { titleDisp[i(no)] = d; }
    bool getTitleIsProtected(KeyDefine::TITLE_NO_t no) override { return titleProt[i(no)]; }
    int getLogoSelected(KeyDefine::LOGO_NO_t no) override { return logoSel[i(no)]; }
    void setLogoSelected(KeyDefine::LOGO_NO_t no, int id) override { logoSel[i(no)] = id; }
    bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) override { return logoDisp[i(no)]; }
    void setIsLogoDisplay(KeyDefine::LOGO_NO_t no, bool d) override { logoDisp[i(no)] = d; }
    bool getLogoIsProtected(KeyDefine::LOGO_NO_t no) override { return logoProt[i(no)]; }
    void setAuxSelected(int id) override { aux = id; }
    bool getIsLocked() override { return locked; }
    // Reports success every time, so a caller's branch for a failed setup save is not reached
    // through this type.
    bool save() override {
        ++saves;
        return true;
    }
};

// Owns its titles through raw pointers: put creates them and the destructor deletes them. A
// pointer from put or getTitle stays good until the same id is put again or the list is destroyed.
struct FakeTitleList : IProjectTitleListManager {
    std::map<int, ProjectTitle*> titles;
    int saves = 0;
    ~FakeTitleList() override {
        for (auto& t : titles)
            delete t.second;
    }
    // Adds a title or replaces the one with the same id, and returns it so that a test can set
    // further members. The type is a plain int cast to the enumeration without a range check.
    ProjectTitle* put(int id, int type, std::wstring path = L"", int port = -1) {
        auto* t = new ProjectTitle;
        t->setID(id);
        t->setType(static_cast<SceneCommonDefine::emTitleType>(type));
        t->setPath(path);
        t->setPortNum(port);
        // operator[] inserts a null pointer for a new id, and deleting null does nothing, so this
        // line serves both new and repeated ids. On a repeated id the title returned by the
        // earlier put is gone from here on.
        delete titles[id];
        titles[id] = t;
        return t;
    }
    bool initialize(std::wstring) override { return true; }
    bool reload() override { return true; }
    bool save() override {
        ++saves;
        return true;
    }
    // Neither add nor deleteTitle changes the list: they return -1 and false. The contents change
    // through put, or through the map that getProjectTitleList hands out.
    int add(ProjectTitle*, int) override { return -1; }
    bool deleteTitle(int) override { return false; }
    // Uses find and not operator[], because operator[] would leave a null entry behind for an
    // unknown id and raise getCount.
    ProjectTitle* getTitle(int id) override {
        auto it = titles.find(id);
        return it == titles.end() ? nullptr : it->second;
    }
    int getCount() override { return static_cast<int>(titles.size()); }
    // A fixed order string, not derived from the map. setOrder drops what it is given, so an order
    // set by a caller cannot be read back.
    std::string getOrder() override { return "#"; }
    void setOrder(std::string) override {}
    bool rename(std::wstring) override { return false; }
    int getTitleResoucreID(std::wstring) override { return -1; }
    int getTitleImageID(std::wstring) override { return -1; }
    // Hands out the live map, not a copy, so a caller's change shows at once in getTitle and
    // getCount. The destructor deletes what is still in the map at the end.
    std::map<int, ProjectTitle*>* getProjectTitleList() override { return &titles; }
};

// Same ownership scheme as FakeTitleList: the map holds raw pointers that the destructor deletes,
// and putting an id again replaces its logo.
struct FakeLogoList : IProjectLogoListManager {
    std::map<int, ProjectLogo*> logos;
    int saves = 0;
    ~FakeLogoList() override {
        for (auto& l : logos)
            delete l.second;
    }
    // The position defaults to 0, 0, so a logo put without coordinates still has defined ones.
    ProjectLogo* put(int id, std::wstring path, float x = 0, float y = 0) {
        auto* l = new ProjectLogo;
        l->setID(id);
        l->setPath(path);
        l->setPosX(x);
        l->setPosY(y);
        // Frees the former logo of this id; for a new id the entry just created is null and
        // nothing is freed.
        delete logos[id];
        logos[id] = l;
        return l;
    }
    bool initialize(std::wstring) override { return true; }
    // Returns null for an unknown id without inserting an entry for it.
    ProjectLogo* getLogo(int id) override {
        auto it = logos.find(id);
        return it == logos.end() ? nullptr : it->second;
    }
    bool reload() override { return true; }
    bool save() override {
        ++saves;
        return true;
    }
    int add(ProjectLogo*, int) override { return -1; }
    bool deleteLogo(int) override { return false; }
    int getCount() override { return static_cast<int>(logos.size()); }
    std::string getOrder() override { return "#"; }
    void setOrder(std::string) override {}
    // No path is ever matched here, even one that belongs to a logo in the map; a test finds logos
    // by id.
    int getIDByPath(std::wstring) override { return -1; }
    std::map<int, ProjectLogo*>* getProjectLogoList() override { return &logos; }
};

// Keeps inputs in a vector, so they stay in the order they were put. The list owns them and the
// destructor deletes them.
struct FakeInputList : IProjectInputListManager {
    std::vector<ProjectInput*> inputs;
    ~FakeInputList() override {
        for (auto* p : inputs)
            delete p;
    }
    // Returns nothing, unlike put of the title and logo lists; use getInput to reach the new
    // input. The type is cast to the enumeration unchecked.
    void put(int id, int type = 3, std::wstring path = L"") {
        auto* p = new ProjectInput;
        p->setID(id);
        p->setType(static_cast<SceneCommonDefine::emCommonInputType>(type));
        p->setPath(path);
        // Appends without looking for the id. After two puts with the same id getInputCount gives
        // 2, and getInput keeps finding the first one.
        inputs.push_back(p);
    }
    bool load(std::string) override { return true; }
    bool reload() override { return true; }
    bool save() override { return true; }
    // Searches from the front and returns the first input with this id, or null when none has it.
    ProjectInput* getInput(int id) override {
        for (auto* p : inputs)
            if (p->getID() == id)
                return p;
        return nullptr;
    }
    std::vector<ProjectInput*>* getInputList() override { return &inputs; }
    int addInput(ProjectInput*, int) override { return -1; }
    bool deleteInput(int) override { return false; }
    int getInputCount() override { return static_cast<int>(inputs.size()); }
    std::string getInputOrder() override { return "#"; }
    void setInputOrder(std::string) override {}
    int getTitleResoucreID(std::wstring) override { return -1; }
    int getTitleImageID(std::wstring) override { return -1; }
};

// Built like FakeInputList: a vector in order of put, owned by the list, with repeated ids kept
// side by side.
struct FakeAuxList : IProjectAuxListManager {
    std::vector<ProjectAux*> items;
    ~FakeAuxList() override {
        for (auto* p : items)
            delete p;
    }
    // Sets nothing but the id; every other member keeps the value ProjectAux gives it on
    // construction.
    void put(int id) {
        auto* p = new ProjectAux;
        p->setID(id);
        items.push_back(p);
    }
    bool load(std::string) override { return true; }
    bool reload() override { return true; }
    bool save() override { return true; }
    // The first item with the id wins; an unknown id gives null.
    ProjectAux* getAux(int id) override {
        for (auto* p : items)
            if (p->getID() == id)
                return p;
        return nullptr;
    }
    std::vector<ProjectAux*>* getAuxList() override { return &items; }
    int getAuxCount() override { return static_cast<int>(items.size()); }
    int addAux(ProjectAux*, int) override { return -1; }
    std::string getAuxOrder() override { return "#"; }
    void setAuxOrder(std::string) override {}
    int getResourceIDByPath(std::wstring) override { return -1; }
    int getImageIDByPath(std::wstring) override { return -1; }
    bool deleteAux(int) override { return false; }
};

// Owns its scenes by id. The calls that would create, add, delete or clean up scenes change
// nothing, so what a test put in stays as it was during the run.
struct FakeSceneList : IProjectSceneListManager {
    std::map<int, ProjectScene*> scenes;
    ~FakeSceneList() override {
        for (auto& s : scenes)
            delete s.second;
    }
    // The scene comes back with just its id set. A test fills in the rest through the returned
    // pointer, while the list keeps ownership.
    ProjectScene* put(int id) {
        auto* s = new ProjectScene;
        s->setID(id);
        // Frees a scene already stored under this id, so pointers to it must not be used after a
        // second put.
        delete scenes[id];
        scenes[id] = s;
        return s;
    }
    bool loadSceneList(std::wstring) override { return true; }
    ProjectScene* getScene(int id) override {
        auto it = scenes.find(id);
        return it == scenes.end() ? nullptr : it->second;
    }
    // Gives null, and addScene gives false, so a caller cannot grow the list; scenes come in
    // through put.
    ProjectScene* createScene() override { return nullptr; }
    bool addScene(ProjectScene*) override { return false; }
    bool deleteScene(int) override { return false; }
    int getSceneCount() override { return static_cast<int>(scenes.size()); }
    bool saveScene() override { return true; }
    std::string getSceneOrder() override { return "#"; }
    void setSceneOrder(std::string) override {}
    // The remove calls leave the scenes untouched, so an id stored in a scene stays there after
    // the item it names is removed.
    void removeLogo1(int) override {}
    void removeLogo2(int) override {}
    void removeTitle1(int) override {}
    void removeTitle2(int) override {}
    void removeAUX(int) override {}
    void removeInput(int) override {}
    // Reports success without reading the id array, and keeps no record of the warning.
    bool setFileWarning(int*, int) override { return true; }
    bool resetFileWarning(int*, int) override { return true; }
    // The map is const for the caller but the scenes it points to are not, so a caller can still
    // alter a scene in place.
    const std::map<int, ProjectScene*>* getSceneList() override { return &scenes; }
    bool pruneToOrder() override { return true; }
};

// Patterns held in memory; each pattern's file lies in folder when set.
struct FakePatternList : IProjectEffectPatternListManager {
    // Held by unique_ptr, which is why this list needs no destructor of its own, unlike the lists
    // above.
    std::map<int, std::unique_ptr<ProjectEffectPattern>> patterns;
    ProjectEffectPattern* put(int id, const std::string& file = "") {
        auto p = std::make_unique<ProjectEffectPattern>();
        // The defaults go in before the file path, so the path passed to put is the one that
        // remains, whatever the defaults set.
        p->setDefaultValue(id);
        p->setFilePath(file);
        // Taken before the move, because p is empty afterwards and could no longer give the
        // pointer to return.
        ProjectEffectPattern* raw = p.get();
        // Assigning to an id already present destroys the former pattern and any pointer to it
        // goes stale.
        patterns[id] = std::move(p);
        return raw;
    }
    // Ignores both arguments and keeps the map, so patterns put before a load are still there
    // after it.
    bool load(std::wstring, bool) override { return true; }
    bool save() override { return true; }
    // Lends the pattern without giving up ownership; null when the number is not in the map.
    ProjectEffectPattern* getEffect(int n) override {
        auto it = patterns.find(n);
        return it == patterns.end() ? nullptr : it->second.get();
    }
    int getEffectCount() override { return static_cast<int>(patterns.size()); }
};

struct FakeTitleEntry : ITitleLibraryEntry {
    std::wstring middle;
    // Clip and gain start at 0 but density at 100, so an entry left untouched is distinguishable
    // from one whose values were all cleared.
    float clip = 0, gain = 0, density = 100;
    int saves = 0;
    std::wstring getMiddleImagePath() override { return middle; }
    float getClip() override { return clip; }
    float getGain() override { return gain; }
    float getDensity() override { return density; }
    // The conditional chain picks the field itself, which is then assigned. Clip and gain have
    // their own ids; every other id lands in density, so a call with an unexpected id shows up as
    // a changed density.
    void setProp(KeyDefine::TITLE_PROP_ID_t id, float v) override {
        (id == KeyDefine::TITLE_PROP_CLIP ? clip : id == KeyDefine::TITLE_PROP_GAIN ? gain : density) = v;
    }
    bool save() override {
        ++saves;
        return true;
    }
};

// Looks entries up by the exact path string, with no normalising, so a test must use the same
// spelling as the caller, separators included.
struct FakeTitleLibrary : ITitleLibrary {
    std::map<std::wstring, FakeTitleEntry> entries;
    // Points into the map. A std::map keeps its elements in place, so the pointer survives adding
    // other entries and ends with the removal of its own.
    ITitleLibraryEntry* getTitle(std::wstring path) override {
        auto it = entries.find(path);
        return it == entries.end() ? nullptr : &it->second;
    }
};

struct FakeLogoEntry : ILogoLibraryEntry {
    std::wstring middle;
    std::wstring getMiddlePath() override { return middle; }
};

// Works like FakeTitleLibrary: entries are stored by value under the exact path, and an unknown
// path gives null.
struct FakeLogoLibrary : ILogoLibrary {
    std::map<std::wstring, FakeLogoEntry> entries;
    ILogoLibraryEntry* get(std::wstring path) override {
        auto it = entries.find(path);
        return it == entries.end() ? nullptr : &it->second;
    }
};

// Records each property change in place of touching an archive, so a test can check which values
// would have been written, and in what order.
struct FakeArchives : ITitleArchiveProps {
    struct Call {
        int id;
        std::string path, value;
    };
    std::vector<Call> calls;
    // Appends the call and returns 0 whatever the arguments are; a caller's handling of other
    // results is not exercised here.
    int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string path, std::string value) override {
        calls.push_back({id, path, value});
        return 0;
    }
};

// Resolves the library folders to fixed folders of the test.
struct FakePaths : IPathManagerEx {
    // Has to be set by a test before paths are used. Most folders resolve to base itself; logos,
    // status, resources and images get a subfolder, so base "/t" gives "/t/logos" for the logos.
    std::wstring base;
    // Creates no folder and returns an empty string.
    std::wstring CreateNewFolder(std::wstring) override { return L""; }
    std::wstring getDataPath() override { return base; }
    std::wstring getResourcesPath() override { return base; }
    std::wstring getTmpPath() override { return base; }
    std::wstring getTiltesPath() override { return base; }
    std::wstring getLogosPath() override { return base + L"/logos"; }
    std::wstring getMXFsPath() override { return base; }
    std::wstring getVODsPath() override { return base; }
    std::wstring getFontsPath() override { return base; }
    std::wstring getAudiosPath() override { return base; }
    std::wstring getSystemSettingPath() override { return base; }
    std::wstring getProjectsPath() override { return base; }
    std::wstring getCurrentStatusPath() override { return base + L"/status"; }
    std::wstring getTemplatesPath() override { return base; }
    std::wstring getProjectPath() override { return base; }
    std::wstring getTitlerPath() override { return base; }
    std::wstring getStreamKeyPath() override { return base; }
    std::wstring getTitleResourcesPath() override { return base + L"/resources"; }
    std::wstring getTitleImagesPath() override { return base + L"/images"; }
    std::wstring getMPMoviesPath() override { return base; }
    std::wstring getTitlerTemplatesPath() override { return base; }
};

// Every link present by default; a test drops one by setting its flag.
struct FakeLinks : INextSceneLinks {
    // The fakes are members by value, so every pointer the getters hand out into them lives
    // exactly as long as this object. A scene state built on it must not outlive it.
    FakeSetup setup;
    FakeSceneList scenes;
    FakeInputList inputs;
    FakeAuxList auxes;
    // One list per title slot, as with the logos, so the same id can stand for different items in
    // slot one and slot two.
    FakeTitleList titles[2];
    FakeLogoList logos[2];
    FakePatternList patterns;
    // Two separate libraries of one type: an entry added to images is not found through resources.
    FakeTitleLibrary images, resources;
    FakeLogoLibrary logoLibrary;
    FakeArchives archives;
    FakePaths paths;
    // Not owned. It stays null until a test points it at its own manager, which must then live at
    // least as long as the links are used.
    ICurrentStatusListManager* status = nullptr;
    // Set to false to make getSystemSetup return null, so that a test can run the state without a
    // system setup.
    bool hasSetup = true;
    ISystemSetupLayers* getSystemSetup() override { return hasSetup ? &setup : nullptr; }
    IProjectSceneListManager* getSceneList() override { return &scenes; }
    IProjectInputListManager* getInputList() override { return &inputs; }
    IProjectAuxListManager* getAuxList() override { return &auxes; }
    // Index 0 for slot number 0 and index 1 for anything else, the same rule as FakeSetup::i.
    IProjectTitleListManager* getTitleList(KeyDefine::TITLE_NO_t no) override {
        return &titles[no == 0 ? 0 : 1];
    }
    IProjectLogoListManager* getLogoList(KeyDefine::LOGO_NO_t no) override { return &logos[no == 0 ? 0 : 1]; }
    IProjectEffectPatternListManager* getEffectPatternList() override { return &patterns; }
    ITitleLibrary* getTitleImageLibrary() override { return &images; }
    ITitleLibrary* getTitleResourceLibrary() override { return &resources; }
    ILogoLibrary* getLogoLibrary() override { return &logoLibrary; }
    ITitleArchiveProps* getArchiveManager() override { return &archives; }
    ICurrentStatusListManager* getCurrentStatusManager() override { return status; }
    IPathManagerEx* getPathManager() override { return &paths; }
};

} // namespace livetest
