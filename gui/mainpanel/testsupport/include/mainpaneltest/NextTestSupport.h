// Pieces of the next controller's tests: the fake back-end's factory extended by the next-video
// service's generated stub, a renderer binding that notes what it is handed, and fakes of the list
// controllers and the status cache the next controller asks.
#pragma once

#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/ITransController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelvideo/GPUVideoUIController.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nexttest {

// The fake back-end's factory with the next-video service (68) as a journalled generated stub.
class NextFactory : public ctltest::FakeFactory {
public:
    // The base keeps its reference private, so this class needs a second one to the same back-end.
    // Requests to the next-video service and to the base's services so end in one journal, in the
    // order they were sent. The back-end must outlive the factory.
    explicit NextFactory(ctltest::FakeBackEnd& backEnd) : FakeFactory(backEnd), mBackEnd(backEnd) {}
    void createInstance(long id, void** out) override;

private:
    ctltest::FakeBackEnd& mBackEnd;
};

// Name of a request of the next-video service, from the catalogue.
std::string nextMethodName(long method);
// The requests to the next-video service as "name" lines, in order.
std::vector<std::string> nextJournal(const ctltest::FakeBackEnd& backEnd);

// Calls are noted by name and in order, which lets a test check a sequence such as setNextScene
// before take. Arguments are kept for setNextScene, takeMix and takeWipe, where the next call
// overwrites them, and setDirectMode writes its flag into the note. Setup calls such as initialize
// and setListener leave no trace.
class FakeBinding : public IGPUVideoUIController {
public:
    std::vector<std::string> calls;
    SceneCommonDefine::tagSceneDesc lastNext;
    // Stays at -1 until the first takeMix.
    float lastMix = -1.0f;
    SceneCommonDefine::tagWipeInfo lastWipe;
    // The test fills this in; getChromakeyAutoInfo hands it out as the measured result.
    SceneCommonDefine::tagChromakeyAutoInfo measured;

    void initialize(SystemSetupDef::emSystemFormat) override {}
    void unInitialize() override {}
    int getIndexFromMonitorEnum(int) override { return 0; }
    int getIndexFromThumbnailEnum(int) override { return 0; }
    void getTextureIdGroup(std::vector<unsigned int>&, std::vector<unsigned int>&) override {}
    void setCurrentGLContext(void*) override {}
    void setListener(IVideoViewManager*) override {}
    void setDirectMode(bool on) override { calls.push_back(on ? "setDirectMode 1" : "setDirectMode 0"); }
    void setStillImage(SceneCommonDefine::tagImageInfo) override { calls.push_back("setStillImage"); }
    void setLogoImage(SceneCommonDefine::tagImageInfo) override { calls.push_back("setLogoImage"); }
    void take() override { calls.push_back("take"); }
    void takeCut() override { calls.push_back("takeCut"); }
    void takeMix(float d) override {
        lastMix = d;
        calls.push_back("takeMix");
    }
    void takeWipe(SceneCommonDefine::tagWipeInfo w) override {
        lastWipe = w;
        calls.push_back("takeWipe");
    }
    void setNextScene(SceneCommonDefine::tagSceneDesc d) override {
        lastNext = d;
        calls.push_back("setNextScene");
    }
    // The scene is dropped, so lastNext still holds the one from setNextScene.
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc) override {
        calls.push_back("setNextThumbnailScene");
    }
    void setProgramScene(SceneCommonDefine::tagSceneDesc) override { calls.push_back("setProgramScene"); }
    void disableComponentsInClean(unsigned int) override { calls.push_back("disableComponentsInClean"); }
    void setProgramCompositionWithHardware(bool) override {
        calls.push_back("setProgramCompositionWithHardware");
    }
    std::wstring GetVersion() override { return L""; }
    void setAutoChromaKeySampleArea(SceneCommonDefine::tagChromakeyAutoArea) override {
        calls.push_back("setAutoChromaKeySampleArea");
    }
    void getChromakeyAutoInfo(SceneCommonDefine::tagChromakeyAutoInfo& info) override {
        // The assignment below overwrites the whole struct, so the caller's client id is saved
        // first and put back after. A caller with client 7 gets the measured values with clientID
        // 7, whatever measured.clientID holds.
        const int client = info.clientID;
        info = measured;
        info.clientID = client;
    }
};

// A status cache that keeps what it is told and notes every setter.
class FakeStatus : public IMainCurrentStatusManagerCallBack {
public:
    // Keyed by the setter's name without "set". A getter has to use that same key even where its
    // own name differs: getNextPIP1InputID reads "NextPIP1Input" and getEffectGround reads
    // "EffectSelectGroud". With a key that no setter writes it would just read -1.
    std::map<std::string, int> ints;
    // Repeated calls add up here, whereas ints keeps the last value: setTitle1ID(4) and then
    // setTitle1ID(5) leave two notes but just 5 in ints.
    std::vector<std::string> notes;
    // Written by setCurrentDisplay, which adds no note, so a test checks this field or
    // getOptionDisplay.
    std::wstring text;
    std::vector<_tagCameraParam> cameras;
    // Looks up with find so that asking doesn't add an entry. An unknown key gives -1, which the
    // bool getters turn into true, as they do with any non-zero number; a test that needs false
    // has to call the setter with false first.
    int value(const std::string& key) const {
        auto it = ints.find(key);
        return it == ints.end() ? -1 : it->second;
    }
    void note(const std::string& s) { notes.push_back(s); }

    bool initializeFinished(bool enable) override {
        note(enable ? "initializeFinished 1" : "initializeFinished 0");
        return true;
    }
    void setMainPanelFactory(MainPanelFactory*) override {}
    void reloadCurrentStatusFromCommon() override {}
    // Hands out the vector's own storage and not a copy: the pointer holds until cameras is
    // resized or destroyed, and the caller must not free it. With no cameras the pointer is null
    // and count is 0.
    void getCameraInfo(_tagCameraParam** out, int& count) override {
        *out = cameras.empty() ? nullptr : cameras.data();
        count = static_cast<int>(cameras.size());
    }
    // Stored as 0 or 1 beside the note, so setProtectLogo1(true) leaves ProtectLogo1 at 1 and the
    // note "setProtectLogo1 1". The setters below that keep a number work in the same way.
    void setProtectLogo1(bool on) override {
        ints["ProtectLogo1"] = static_cast<int>(on);
        note("setProtectLogo1 " + std::to_string(static_cast<int>(on)));
    }
    void setProtectLogo2(bool on) override {
        ints["ProtectLogo2"] = static_cast<int>(on);
        note("setProtectLogo2 " + std::to_string(static_cast<int>(on)));
    }
    void setProtectTitle1(bool on) override {
        ints["ProtectTitle1"] = static_cast<int>(on);
        note("setProtectTitle1 " + std::to_string(static_cast<int>(on)));
    }
    void setProtectTitle2(bool on) override {
        ints["ProtectTitle2"] = static_cast<int>(on);
        note("setProtectTitle2 " + std::to_string(static_cast<int>(on)));
    }
    bool getProtectLogo1() override { return static_cast<bool>(value("ProtectLogo1")); }
    bool getProtectLogo2() override { return static_cast<bool>(value("ProtectLogo2")); }
    bool getProtectTitle1() override { return static_cast<bool>(value("ProtectTitle1")); }
    bool getProtectTitle2() override { return static_cast<bool>(value("ProtectTitle2")); }
    // On status and id of a layer are separate entries: switching title 1 off leaves Title1ID as
    // it was, and setting an id doesn't switch the title on.
    void setTitle1OnStatus(bool on) override {
        ints["Title1OnStatus"] = static_cast<int>(on);
        note("setTitle1OnStatus " + std::to_string(static_cast<int>(on)));
    }
    void setTitle2OnStatus(bool on) override {
        ints["Title2OnStatus"] = static_cast<int>(on);
        note("setTitle2OnStatus " + std::to_string(static_cast<int>(on)));
    }
    void setLogo1OnStatus(bool on) override {
        ints["Logo1OnStatus"] = static_cast<int>(on);
        note("setLogo1OnStatus " + std::to_string(static_cast<int>(on)));
    }
    void setLogo2OnStatus(bool on) override {
        ints["Logo2OnStatus"] = static_cast<int>(on);
        note("setLogo2OnStatus " + std::to_string(static_cast<int>(on)));
    }
    bool getTitle1OnStatus() override { return static_cast<bool>(value("Title1OnStatus")); }
    bool getTitle2OnStatus() override { return static_cast<bool>(value("Title2OnStatus")); }
    bool getLogo1OnStatus() override { return static_cast<bool>(value("Logo1OnStatus")); }
    bool getLogo2OnStatus() override { return static_cast<bool>(value("Logo2OnStatus")); }
    // The delete calls leave a note and nothing else. The entries in ints stay, so getTitle1ID
    // still returns the old title afterwards.
    void setTitle1DeleteStatus() override { note("setTitle1DeleteStatus"); }
    void setTitle2DeleteStatus() override { note("setTitle2DeleteStatus"); }
    void setLogo1DeleteStatus() override { note("setLogo1DeleteStatus"); }
    void setLogo2DeleteStatus() override { note("setLogo2DeleteStatus"); }
    void setEffectDeleteStatus() override { note("setEffectDeleteStatus"); }
    void setAuxDeleteStatus() override { note("setAuxDeleteStatus"); }
    void setTransDeleteStatus() override { note("setTransDeleteStatus"); }
    void setCameraDeleteStatus() override { note("setCameraDeleteStatus"); }
    void setCameraSsDeleteStatus() override { note("setCameraSsDeleteStatus"); }
    // SceneTopID and SceneID are independent; setting one leaves the other alone.
    void setSceneTopID(int id) override {
        ints["SceneTopID"] = static_cast<int>(id);
        note("setSceneTopID " + std::to_string(static_cast<int>(id)));
    }
    void setSceneID(int id) override {
        ints["SceneID"] = static_cast<int>(id);
        note("setSceneID " + std::to_string(static_cast<int>(id)));
    }
    void setInputID(int id) override {
        ints["InputID"] = static_cast<int>(id);
        note("setInputID " + std::to_string(static_cast<int>(id)));
    }
    void setTitle1ID(int id) override {
        ints["Title1ID"] = static_cast<int>(id);
        note("setTitle1ID " + std::to_string(static_cast<int>(id)));
    }
    void setTitle2ID(int id) override {
        ints["Title2ID"] = static_cast<int>(id);
        note("setTitle2ID " + std::to_string(static_cast<int>(id)));
    }
    void setLogo1ID(int id) override {
        ints["Logo1ID"] = static_cast<int>(id);
        note("setLogo1ID " + std::to_string(static_cast<int>(id)));
    }
    void setLogo2ID(int id) override {
        ints["Logo2ID"] = static_cast<int>(id);
        note("setLogo2ID " + std::to_string(static_cast<int>(id)));
    }
    void setEffectID(int id) override {
        ints["EffectID"] = static_cast<int>(id);
        note("setEffectID " + std::to_string(static_cast<int>(id)));
    }
    void setAuxID(int id) override {
        ints["AuxID"] = static_cast<int>(id);
        note("setAuxID " + std::to_string(static_cast<int>(id)));
    }
    void setTransID(int id) override {
        ints["TransID"] = static_cast<int>(id);
        note("setTransID " + std::to_string(static_cast<int>(id)));
    }
    void setCameraID(int id) override {
        ints["CameraID"] = static_cast<int>(id);
        note("setCameraID " + std::to_string(static_cast<int>(id)));
    }
    void setCameraSsID(int id) override {
        ints["CameraSsID"] = static_cast<int>(id);
        note("setCameraSsID " + std::to_string(static_cast<int>(id)));
    }
    int getSceneTopID() override { return static_cast<int>(value("SceneTopID")); }
    int getSceneID() override { return static_cast<int>(value("SceneID")); }
    int getInputID() override { return static_cast<int>(value("InputID")); }
    int getTitle1ID() override { return static_cast<int>(value("Title1ID")); }
    int getTitle2ID() override { return static_cast<int>(value("Title2ID")); }
    int getLogo1ID() override { return static_cast<int>(value("Logo1ID")); }
    int getLogo2ID() override { return static_cast<int>(value("Logo2ID")); }
    int getEffectID() override { return static_cast<int>(value("EffectID")); }
    int getAuxID() override { return static_cast<int>(value("AuxID")); }
    int getTransID() override { return static_cast<int>(value("TransID")); }
    int getCameraID() override { return static_cast<int>(value("CameraID")); }
    // The argument is ignored: there is one snapshot id for all cameras, the last one given to
    // setCameraSsID.
    int getCameraSsID(int) override { return static_cast<int>(value("CameraSsID")); }
    std::wstring getOptionDisplay() override { return text; }
    void setCurrentDisplay(std::wstring name) override { text = name; }
    void setSceneInputTab(std::wstring) override {}
    std::wstring getSceneInputTab() override { return text; }
    // The enum is kept and noted as its number, so checks on ints and on notes both compare with
    // the numeric value.
    void setTransType(SceneCommonDefine::transitionEnum kind) override {
        ints["TransType"] = static_cast<int>(kind);
        note("setTransType " + std::to_string(static_cast<int>(kind)));
    }
    // With nothing set this is -1 cast to the enum, so a test whose path depends on the type sets
    // it first.
    SceneCommonDefine::transitionEnum getTransType() override {
        return static_cast<SceneCommonDefine::transitionEnum>(value("TransType"));
    }
    void setShowFileManagerMessageBox(bool on) override {
        ints["ShowFileManagerMessageBox"] = static_cast<int>(on);
        note("setShowFileManagerMessageBox " + std::to_string(static_cast<int>(on)));
    }
    bool getShowFileManagerMessageBox() override {
        return static_cast<bool>(value("ShowFileManagerMessageBox"));
    }
    void setCameraSettingIsDisplayCallBack(bool on) override {
        ints["CameraSettingIsDisplayCallBack"] = static_cast<int>(on);
        note("setCameraSettingIsDisplayCallBack " + std::to_string(static_cast<int>(on)));
    }
    bool getCameraSettingIsDisplayCallBack() override {
        return static_cast<bool>(value("CameraSettingIsDisplayCallBack"));
    }
    // The two PIP inputs and the background input are three separate entries. Nothing compares
    // them, so the same id may stand in more than one.
    void setNextPIP1Input(int id) override {
        ints["NextPIP1Input"] = static_cast<int>(id);
        note("setNextPIP1Input " + std::to_string(static_cast<int>(id)));
    }
    void setNextPIP2Input(int id) override {
        ints["NextPIP2Input"] = static_cast<int>(id);
        note("setNextPIP2Input " + std::to_string(static_cast<int>(id)));
    }
    void setNextBGInput(int id) override {
        ints["NextBGInput"] = static_cast<int>(id);
        note("setNextBGInput " + std::to_string(static_cast<int>(id)));
    }
    void setEffectSelectGroud(SystemSetupDef::emEffectSelect ground) override {
        ints["EffectSelectGroud"] = static_cast<int>(ground);
        note("setEffectSelectGroud " + std::to_string(static_cast<int>(ground)));
    }
    int getNextPIP1InputID() override { return static_cast<int>(value("NextPIP1Input")); }
    int getNextPIP2InputID() override { return static_cast<int>(value("NextPIP2Input")); }
    int getNextBGInput() override { return static_cast<int>(value("NextBGInput")); }
    SystemSetupDef::emEffectSelect getEffectGround() override {
        return static_cast<SystemSetupDef::emEffectSelect>(value("EffectSelectGroud"));
    }
};

// types decides which effects exist: an id in it gets an item and its type, an id missing from it
// gets null and type 0. Some setters leave a note, while setEffectOneFGPos, setEffectChromakey and
// setChromakeyFRGD1AutoInfo are accepted without a trace.
class FakeEffects : public nextlinks::IEffectController {
public:
    std::map<int, int> types; // effect id -> type
    // Returned by copy, and no setter here writes it, so it stays as the test filled it.
    nextlinks::EffectFGData fgData;
    std::vector<std::string> notes;
    std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int id) override {
        if (!types.count(id))
            return nullptr;
        // A new item for each call, in which this code fills in just the id. Changes the caller
        // makes to it are gone at the next call, and the type in types has to be asked for through
        // getEffectTypeByEffectId.
        auto item = std::make_shared<SceneCommonDefine::tagEffectItem>();
        item->effect.iID = id;
        return item;
    }
    void setCurrentEffectID(int id) override { notes.push_back("setCurrentEffectID " + std::to_string(id)); }
    nextlinks::EffectFGData gettagEffectData() override { return fgData; }
    void setEffectSelect(SystemSetupDef::emEffectSelect g) override {
        notes.push_back("setEffectSelect " + std::to_string(g));
    }
    // count comes first because types[id] would insert a missing id with type 0, and
    // getEffectDataItem would from then on find an effect that no test added.
    int getEffectTypeByEffectId(int id) override { return types.count(id) ? types[id] : 0; }
    void setEffectOneFGPos(float, float) override {}
    void setEffectOneFGSize(float size) override {
        // std::to_string prints six decimals, so a size of 0.5 is noted as "setEffectOneFGSize
        // 0.500000".
        notes.push_back("setEffectOneFGSize " + std::to_string(size));
    }
    void setEffectChromakey(SceneCommonDefine::tagSceneItem) override {}
    void setFGProp(SceneCommonDefine::tagFGProp) override { notes.push_back("setFGProp"); }
    void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo) override {}
};

// Title 1 and title 2 live in two separate maps, layer[0] and layer[1], and each lookup searches
// just one of them. The same id can therefore stand in both layers as two different items. The
// calls that set the current title or its on/off status are ignored.
class FakeTitles : public nextlinks::ITitleController {
public:
    std::map<int, std::shared_ptr<SceneCommonDefine::tagTitleItem>> layer[2];
    // l must be 0 or 1. The returned pointer is the stored item, so a test can go on to change it,
    // for example to set iPortNum, which add leaves alone. Adding an id again replaces the item in
    // the map: holders of the old one keep it alive, but lookups no longer find it.
    std::shared_ptr<SceneCommonDefine::tagTitleItem> add(int l, int id) {
        auto t = std::make_shared<SceneCommonDefine::tagTitleItem>();
        t->iTitleID = id;
        t->wstrThumbnailAlphaPath = L"/thumb.png";
        // Built from the id, so title 5 gets "/title5.png" and byPath can tell the titles of a
        // layer apart. The thumbnail path above is the same for every title and can't do that.
        t->wstrMiddleImagePath = L"/title" + std::to_wstring(id) + L".png";
        layer[l][id] = t;
        return t;
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> find(int l, int id) {
        // Uses find because layer[l][id] would insert a null item for a missing id, which byPath
        // and byPort would then dereference.
        auto it = layer[l].find(id);
        return it == layer[l].end() ? nullptr : it->second;
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> byPath(int l, const std::wstring& p) {
        // The map is walked in rising id order, so among titles with the same path the lowest id
        // wins.
        for (auto& kv : layer[l])
            if (kv.second->wstrMiddleImagePath == p)
                return kv.second;
        return nullptr;
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> byPort(int l, int port) {
        // Same walk by port. The port has to be set on the item that add returned before a test
        // can expect a match.
        for (auto& kv : layer[l])
            if (kv.second->iPortNum == port)
                return kv.second;
        return nullptr;
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(int id) override { return find(0, id); }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(int id) override { return find(1, id); }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(const std::wstring& p) override {
        return byPath(0, p);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(const std::wstring& p) override {
        return byPath(1, p);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1ByPortNumber(int port) override {
        return byPort(0, port);
    }
    std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2ByPortNumber(int port) override {
        return byPort(1, port);
    }
    void setCurrentTitle1ID(int) override {}
    void setCurrentTitle2ID(int) override {}
    void setTitle1OnOffStatus(bool) override {}
    void setTitle2OnOffStatus(bool) override {}
    // Item and file are separate questions: the item must have been put in the layer, while its
    // still file counts as present for any id.
    bool isTitle1ItemIsExitByTitleId(int id) override { return find(0, id) != nullptr; }
    bool isTitle2ItemIsExitByTitleId(int id) override { return find(1, id) != nullptr; }
    bool isStillTitle1FileIsExitByTitleId(int) override { return true; }
    bool isStillTitle2FileIsExitByTitleId(int) override { return true; }
};

// Built like FakeTitles, with layer[0] for logo 1 and layer[1] for logo 2, but logos are looked up
// by id alone. The setters for the current logo and its on/off status do nothing.
class FakeLogos : public nextlinks::ILogoController {
public:
    std::map<int, std::shared_ptr<SceneCommonDefine::tagLOGOItem>> layer[2];
    // l must be 0 or 1. The thumbnail path is the same for every logo, so a check has to tell
    // logos apart by iLogoID or by the pointer itself.
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> add(int l, int id) {
        auto t = std::make_shared<SceneCommonDefine::tagLOGOItem>();
        t->iLogoID = id;
        t->wstrThumbnailPath = L"/logo.png";
        layer[l][id] = t;
        return t;
    }
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> find(int l, int id) {
        auto it = layer[l].find(id);
        return it == layer[l].end() ? nullptr : it->second;
    }
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo1DataItem(int id) override { return find(0, id); }
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo2DataItem(int id) override { return find(1, id); }
    void setCurrentLogo1ID(int) override {}
    void setCurrentLogo2ID(int) override {}
    void setLogo1OnOffStatus(bool) override {}
    void setLogo2OnOffStatus(bool) override {}
    bool isLogo1ItemExitByLogoID(int id) override { return find(0, id) != nullptr; }
    bool isLogo2ItemExitByLogogID(int id) override { return find(1, id) != nullptr; }
    bool isLogo1FileExitByLogoID(int) override { return true; }
    bool isLogo2FileExitByLogogID(int) override { return true; }
};

// The media player flags and exporting are set by the test; the monitor calls go to notes and
// don't touch them. After setMonitorState(true), isMonitoredMediaPlayer still returns the flag the
// test chose.
class FakeAux : public nextlinks::IAuxController {
public:
    std::map<int, std::shared_ptr<SceneCommonDefine::tagAuxItem>> items;
    std::vector<std::string> notes;
    bool selectedMediaPlayer = false;
    bool monitoredMediaPlayer = false;
    std::wstring exporting;
    // Fills in iAuxID and returns nothing. A test that needs more fields set reaches the item
    // through items or getAuxDataItem, which share the same object.
    void add(int id) {
        auto a = std::make_shared<SceneCommonDefine::tagAuxItem>();
        a->iAuxID = id;
        items[id] = a;
    }
    std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int id) override {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    void setCurrentAuxID(int) override {}
    bool isAuxItemExitByAuxId(int id) override { return items.count(id) != 0; }
    bool isStillAuxFileExitByAuxId(int) override { return true; }
    bool checkAuxExporting(bool, const std::wstring& data) override {
        // Without the first check, empty data would equal an empty exporting and report an export
        // that no test had set up. The bool argument plays no part.
        return !exporting.empty() && data == exporting;
    }
    void setMonitorAuxID(int id) override { notes.push_back("setMonitorAuxID " + std::to_string(id)); }
    void setMonitorState(bool on) override {
        notes.push_back(on ? "setMonitorState 1" : "setMonitorState 0");
    }
    bool isSelectedMediaPlayer() override { return selectedMediaPlayer; }
    bool isMonitoredMediaPlayer() override { return monitoredMediaPlayer; }
};

// One map from id to item serves the lookups by id and by port. Names, still ids and camera ids
// are fixed answers that don't depend on the items, so an item's wstrName isn't what
// getInputNameByInputID returns.
class FakeInputs : public nextlinks::IUIInputController {
public:
    std::map<int, std::shared_ptr<SceneCommonDefine::tagInputItem>> items;
    // getBlackInputID returns this id whether or not items holds such an input;
    // getInputDataItem(1000) stays null until a test adds one.
    int black = 1000;
    // add(4, 2) makes "Input 4" on port 2, after which getInputIDByPortNum(2) gives 4 and
    // getPortNumByInputID(4) gives 2. The item is shared, so lookups see later changes to it, but
    // its key stays the id given here.
    std::shared_ptr<SceneCommonDefine::tagInputItem> add(int id, int port) {
        auto i = std::make_shared<SceneCommonDefine::tagInputItem>();
        i->iInputID = id;
        i->iPortNum = port;
        i->iConnector = 0;
        i->wstrName = L"Input " + std::to_wstring(id);
        items[id] = i;
        return i;
    }
    std::shared_ptr<SceneCommonDefine::tagInputItem> getInputDataItem(int id) override {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    int getInputIDByPortNum(int port) override {
        // Ports aren't kept unique: with two inputs on one port the lower id is returned, since
        // the map is walked in key order.
        for (auto& kv : items)
            if (kv.second->iPortNum == port)
                return kv.first;
        return -1;
    }
    int getBlackInputID() override { return black; }
    bool isStillFileIsExitByInputID(int) override { return true; }
    int getPortNumByInputID(int id) override {
        auto i = getInputDataItem(id);
        // An unknown id gives -1 and not 0, so it can't be taken for an input on port 0.
        return i ? i->iPortNum : -1;
    }
    QString getInputNameByInputID(int) override { return QString(); }
    int getStillByInputID(int) override { return -1; }
    int getCAMIDByInputID(int) override { return -1; }
    bool isInputItemExitByInputID(int id) override { return items.count(id) != 0; }
    void showSubInputTab(int id) override { shownTab = id; }
    SubCommonDefine::EMBEDDED_TAKE_TYPE getEmbeddedType(int, int) override {
        return SubCommonDefine::EMBEDDED_TAKE_NONE;
    }
    struct TrackingStart {
        float x, y;
        bool valid;
    };
    // Requests with valid at false are kept as well, so a test can check how many came and in what
    // order, not just the points.
    void reqTrackingStart(float x, float y, bool valid) override { trackingStarts.push_back({x, y, valid}); }
    // Differs from the -1 that the lookups return for nothing found, so a test can tell
    // showSubInputTab(-1) from no call at all.
    int shownTab = -99;
    std::vector<TrackingStart> trackingStarts;
};

// The snapshot follows setCurrentSnapshotID, so what the controller selects is what it reads back
// next. The camera doesn't follow: setCamUUID is ignored, and getCurrentCameraID returns 3 unless
// a test changes the field.
class FakeCamera : public nextlinks::IMainCameraController {
public:
    int camera = 3;
    int snapshot = -1;
    void setCamUUID(int) override {}
    void setCurrentSnapshotID(int id) override { snapshot = id; }
    std::shared_ptr<CameraCtrl::tagCameraSsData> getCurrentCameraDataItem() override {
        // A negative snapshot means that none is selected. Snapshot 0 is a real one and gets an
        // item with iSsID 0.
        if (snapshot < 0)
            return nullptr;
        auto d = std::make_shared<CameraCtrl::tagCameraSsData>();
        d->iSsID = snapshot;
        return d;
    }
    int getCurrentCameraID() override { return camera; }
    bool isSnapshotItemExitBySnapshotId(int, int) override { return true; }
};

// Transitions stay in the order they were added. Selection isn't tracked: getCurrentTransID
// returns -1 even after setCurrentTransID.
class FakeTrans : public ITransController {
public:
    TransList list;
    // Adding an id twice keeps both entries, unlike in the fakes built on maps, and getTrans
    // returns the first.
    void add(int id) {
        auto t = std::make_shared<SceneCommonDefine::tagTransItem>();
        t->transID = id;
        list.push_back(t);
    }
    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    // Points at the live list, so a caller that keeps the pointer sees later adds. It is valid as
    // long as this fake exists.
    const TransList* loadTransData() override { return &list; }
    void selectTrans(int) override {}
    void setCurrentTransID(int) override {}
    std::shared_ptr<SceneCommonDefine::tagTransItem> getTrans(int id) override {
        for (auto& t : list)
            if (t->transID == id)
                return t;
        return nullptr;
    }
    int getCurrentTransID() override { return -1; }
};

// A next controller on the fake back-end with every collaborator faked and client id 7.
class NextTest : public ctltest::ControllerTest {
protected:
    // googletest builds a new fixture for each test, so notes and items from one test don't reach
    // the next.
    void SetUp() override;
    // Runs while the fakes below are still alive; they are destroyed later with the fixture. What
    // may still call them on its way out has to be released by then.
    void TearDown() override;

    // Call backEnd.clear() before a step to get just the requests sent by that step.
    std::vector<std::string> journal() const { return nextJournal(backEnd); }
    // With method -1 this gives all requests to the service. The payloads are included, ready for
    // ctltest::decode.
    std::vector<ctltest::Sent> sent(long method) const { return backEnd.to(68, method); }

    // The inherited factory member has the plain FakeFactory type; this one can also make the
    // next-video stub.
    std::unique_ptr<NextFactory> nextFactory;
    ISubPanelController* subPanel = nullptr;
    FakeBinding binding;
    FakeStatus status;
    FakeEffects effects;
    FakeTitles titles;
    FakeLogos logos;
    FakeAux aux;
    FakeInputs inputs;
    FakeTrans trans;
    // A plain pointer, so destroying the fixture doesn't release the controller.
    NextController* next = nullptr;
};

} // namespace nexttest
