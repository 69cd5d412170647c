// The list managers, each over a fake of its data source: one table of the rules every manager
// shares, then each manager's own cases. Replies are packed as they go on the wire and read back by
// Python's msgpack.
#include <svcmanagers/AuxManager.h>
#include <svcmanagers/EffectManager.h>
#include <svcmanagers/InputManager.h>
#include <svcmanagers/LogoManager.h>
#include <svcmanagers/SceneManager.h>
#include <svcmanagers/TitlerManager.h>
#include <svcmanagers/TransManager.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SceneCommonDefine::tagAuxItem;
using SceneCommonDefine::tagEffectItem;
using SceneCommonDefine::tagInputItem;
using SceneCommonDefine::tagLOGOItem;
using SceneCommonDefine::tagSceneItem;
using SceneCommonDefine::tagTitleItem;
using SceneCommonDefine::tagTransItem;

// One reply as a panel sees it.
struct Reply {
    bool whole = false;
    const char* shape = nullptr; // the decoder's record shape where it is not "whole" or "batch"
    int total = -1;              // a total reply
    int clientID = 0, start = 0, count = 0, remaining = 0, itemCount = 0, dataSize = 0;
    std::vector<int> ids;
    std::vector<std::wstring> details;
    std::string packed; // the record as it goes on the wire
};

template <typename Record>
std::string packRecord(void (*pack)(simplebuffer*, const Record&), const Record& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

std::wstring detailText(const tagTransItem& i) {
    return i.detail;
}
std::wstring detailText(const tagEffectItem& i) {
    return i.detail;
}
std::wstring detailText(const tagAuxItem& i) {
    return i.wstrDetail;
}
std::wstring detailText(const tagInputItem& i) {
    return i.wstrDetail;
}
// A scene has no detail: its thumbnail stands in.
std::wstring detailText(const tagSceneItem& i) {
    return i.wstrThumbnail;
}
std::wstring detailText(const tagTitleItem& i) {
    return i.wstrDetail;
}
// A logo has no detail: its library name stands in (odd ids only have a library entry).
std::wstring detailText(const tagLOGOItem& i) {
    return i.wstrName;
}

template <typename Batch, typename Item>
Reply batchReply(const Batch& r, int (*idOf)(const Item&), void (*pack)(simplebuffer*, const Batch&)) {
    Reply out;
    out.clientID = r.clientID, out.start = r.start, out.count = r.count, out.remaining = r.remaining;
    out.packed = packRecord(pack, r);
    for (const auto& item : r.items) {
        out.ids.push_back(idOf(item));
        out.details.push_back(detailText(item));
    }
    out.itemCount = r.itemCount;
    return out;
}

template <typename Whole, typename Item>
Reply wholeReply(const Whole& r, int (*idOf)(const Item&), void (*pack)(simplebuffer*, const Whole&)) {
    Reply out;
    out.whole = true;
    out.clientID = r.clientID, out.count = r.count;
    out.packed = packRecord(pack, r);
    for (const auto& item : r.items) {
        out.ids.push_back(idOf(item));
        out.details.push_back(detailText(item));
    }
    return out;
}

// The items a fake holds: ids, and a total that may overstate them (a stale count). Only odd ids
// carry a detail text, so a field left over from an earlier item would show on an even one.
struct FakeItems {
    std::set<int> ids;
    int extraTotal = 0;
    bool loaded = true;
    std::vector<int> removed;
    int total() const { return static_cast<int>(ids.size()) + extraTotal; }
    bool has(int id) const { return ids.count(id) != 0; }
    static std::wstring detailOf(int id) { return id % 2 ? L"odd " + std::to_wstring(id) : L""; }
};

class FakeTrans : public TransManager::Source {
public:
    explicit FakeTrans(FakeItems& items) : mItems(items) {}
    bool loaded() override { return mItems.loaded; }
    int total() override { return mItems.total(); }
    bool item(int id, tagTransItem& out) override {
        if (!mItems.has(id))
            return false;
        out.transID = id;
        out.name = L"T" + std::to_wstring(id);
        out.thumbnailPath = L"/r/Projects/CurrentProject/t" + std::to_wstring(id) + L".bmp";
        if (id % 2) {
            out.detail = FakeItems::detailOf(id);
            out.flag = true;
        }
        return true;
    }
    void remove(int id) override { mItems.removed.push_back(id); }

private:
    FakeItems& mItems;
};

class FakeEffects : public EffectManager::Source {
public:
    explicit FakeEffects(FakeItems& items) : mItems(items) {}
    bool loaded() override { return mItems.loaded; }
    int total() override { return mItems.total(); }
    bool item(int n, tagEffectItem& out) override {
        if (!mItems.has(n))
            return false;
        out.effect.iID = n;
        out.name = L"P" + std::to_wstring(n);
        out.thumbnailPath = L"/r/Projects/CurrentProject/e" + std::to_wstring(n) + L".bmp";
        if (n % 2)
            out.detail = FakeItems::detailOf(n);
        return true;
    }

private:
    FakeItems& mItems;
};

// The AUX list: by default odd ids are title images (their detail comes from the library) and even
// ids colour bars, in ascending order; a test may set its own sources, order, libraries and scenes.
class FakeAux : public AuxManager::Source {
public:
    struct State {
        bool librariesLoaded = true;
        std::map<int, ListItemReaders::AuxItemInfo> custom;
        std::string order; // empty: ascending ids
        std::map<std::wstring, ListItemReaders::LibraryTitleInfo> resources, images;
        std::map<int, int> sceneAux;
        std::vector<std::string> calls;
    };
    FakeAux(FakeItems& items, State& state) : mItems(items), mState(state) {}
    bool loaded() override { return mItems.loaded; }
    bool librariesLoaded() override { return mState.librariesLoaded; }
    int total() override { return mItems.total(); }
    std::string order() override {
        if (!mState.order.empty())
            return mState.order;
        std::string text;
        for (int id : mItems.ids)
            text += std::to_string(id) + ",";
        return text + "#";
    }
    bool item(int id, ListItemReaders::AuxItemInfo& out) override {
        if (!mItems.has(id))
            return false;
        auto found = mState.custom.find(id);
        if (found != mState.custom.end()) {
            out = found->second;
            return true;
        }
        out.id = id;
        out.name = L"A" + std::to_wstring(id);
        out.type = id % 2 ? SceneCommonDefine::AUX_TITLEIMAGE : SceneCommonDefine::AUX_COLORBAR;
        out.path = L"img" + std::to_wstring(id);
        out.inputId = 40 + id;
        return true;
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        auto found = mState.resources.find(path);
        if (found == mState.resources.end())
            return false;
        out = found->second;
        return true;
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        auto found = mState.images.find(path);
        if (found != mState.images.end()) {
            out = found->second;
            return true;
        }
        if (path.rfind(L"img", 0) != 0)
            return false;
        int id = std::stoi(path.substr(3));
        out.name = L"image " + std::to_wstring(id);
        out.detail = FakeItems::detailOf(id);
        out.middleImagePath = L"m.png";
        out.thumbnailPath = L"t.png";
        return true;
    }
    std::wstring titleImagesFolder() override { return L"/lib/TitleImages"; }
    void remove(int id) override { mState.calls.push_back("remove " + std::to_string(id)); }
    void setOrder(const std::string& text) override { mState.calls.push_back("order " + text); }
    bool sceneAux(int sceneId, int& aux) override {
        auto found = mState.sceneAux.find(sceneId);
        if (found == mState.sceneAux.end())
            return false;
        aux = found->second;
        return true;
    }
    void setSceneAux(int sceneId, int aux) override { mState.sceneAux[sceneId] = aux; }
    void saveScenes() override { mState.calls.push_back("saveScenes"); }

private:
    FakeItems& mItems;
    State& mState;
};

// The input list: by default odd ids are title images (their detail comes from the library) and
// even ids video inputs on port id % 6, in ascending order; a test may set its own inputs, order,
// ports and scenes.
class FakeInputs : public InputManager::Source {
public:
    struct State {
        bool complete = true;
        std::map<int, ListItemReaders::InputItemInfo> custom;
        std::string order;
        std::map<int, InputManager::PortSettings> ports;
        std::map<int, ListItemReaders::SceneInputs> scenes;
        std::vector<std::string> calls;
    };
    FakeInputs(FakeItems& items, State& state) : mItems(items), mState(state) {}
    bool loaded() override { return mItems.loaded; }
    bool complete() override { return mState.complete; }
    int total() override { return mItems.total(); }
    std::string order() override {
        if (!mState.order.empty())
            return mState.order;
        std::string text;
        for (int id : mItems.ids)
            text += std::to_string(id) + ",";
        return text + "#";
    }
    bool item(int id, ListItemReaders::InputItemInfo& out) override {
        if (!mItems.has(id))
            return false;
        auto found = mState.custom.find(id);
        if (found != mState.custom.end()) {
            out = found->second;
            return true;
        }
        out.id = id;
        out.name = L"I" + std::to_wstring(id);
        out.type =
            id % 2 ? SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE : SceneCommonDefine::COMMON_INPUT_INPUT;
        out.path = L"img" + std::to_wstring(id);
        out.port = id % 6;
        return true;
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        if (path != L"f/t.xml")
            return false;
        out.name = L"Titler", out.middleImagePath = L"/res/f/t-mid.png", out.path = L"/res/f/t.png";
        out.thumbnailPath = L"/res/f/t-th.png", out.xmlPath = L"/res/f/t.xml", out.density = 0.75f;
        return true;
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        if (path.rfind(L"img", 0) != 0)
            return false;
        int id = std::stoi(path.substr(3));
        out.name = L"image " + std::to_wstring(id);
        out.detail = FakeItems::detailOf(id);
        out.middleImagePath = L"m.png", out.path = L"p.png", out.thumbnailPath = L"t.png";
        out.gain = 0.5f;
        return true;
    }
    std::wstring titleImagesFolder() override { return L"/lib/TitleImages"; }
    InputManager::PortSettings port(int port) override {
        auto found = mState.ports.find(port);
        return found == mState.ports.end() ? InputManager::PortSettings{1, 2, 3, 0} : found->second;
    }
    void remove(int id) override { mState.calls.push_back("remove " + std::to_string(id)); }
    void setOrder(const std::string& text) override { mState.calls.push_back("order " + text); }
    bool sceneInputs(int sceneId, ListItemReaders::SceneInputs& out) override {
        auto found = mState.scenes.find(sceneId);
        if (found == mState.scenes.end())
            return false;
        out = found->second;
        return true;
    }
    void setSceneInputs(int sceneId, const ListItemReaders::SceneInputs& in) override {
        mState.scenes[sceneId] = in;
    }
    void saveScenes() override { mState.calls.push_back("saveScenes"); }

private:
    FakeItems& mItems;
    State& mState;
};

// The logo lists: the shared items on the layer under test, the other layer empty; odd ids have a
// library entry named like FakeItems::detailOf, even ids none.
class FakeLogos : public LogoManager::Source {
public:
    struct State {
        int layer = 0;
        bool libraryLoaded = true;
        std::map<int, std::wstring> paths; // project logo id -> its library path, where not "lib<id>"
        std::map<std::pair<int, int>, int> sceneLogos; // (scene, layer) -> logo
        std::vector<std::string> calls;
    };
    FakeLogos(FakeItems& items, State& state) : mItems(items), mState(state) {}
    bool loaded(int) override { return mItems.loaded; }
    bool libraryLoaded() override { return mState.libraryLoaded; }
    int total(int layer) override { return layer == mState.layer ? mItems.total() : 0; }
    std::string order(int layer) override {
        std::string text;
        if (layer == mState.layer)
            for (int id : mItems.ids)
                text += std::to_string(id) + ",";
        return text + "#";
    }
    bool logo(int layer, int id, ListItemReaders::ProjectLogoInfo& out) override {
        if (layer != mState.layer || !mItems.has(id))
            return false;
        out.id = id, out.x = 0.5f * id, out.y = -1.0f;
        auto found = mState.paths.find(id);
        out.path = found != mState.paths.end() ? found->second : L"lib" + std::to_wstring(id);
        return true;
    }
    bool library(const std::wstring& path, ListItemReaders::LibraryLogoInfo& out) override {
        if (path.rfind(L"lib", 0) != 0)
            return false;
        int id = std::stoi(path.substr(3));
        if (id % 2 == 0)
            return false;
        out.name = FakeItems::detailOf(id);
        out.year = 2026, out.month = 12, out.day = 18, out.width = 320, out.height = 180;
        out.middlePath = path + L"/m.png", out.thumbnailPath = path + L"/t.png";
        return true;
    }
    std::wstring logosFolder() override { return L"/lib/Logos"; }
    void rename(int layer, int id, const std::wstring& name) override {
        mState.calls.push_back("rename " + std::to_string(layer) + " " + std::to_string(id) + " " +
                               std::string(name.begin(), name.end()));
    }
    void place(const std::wstring& path, float x, float y) override {
        char text[64];
        std::snprintf(text, sizeof text, " %.9g %.9g", x, y);
        mState.calls.push_back("place " + std::string(path.begin(), path.end()) + text);
    }
    void remove(int layer, int id) override {
        mState.calls.push_back("remove " + std::to_string(layer) + " " + std::to_string(id));
    }
    void setOrder(int layer, const std::string& text) override {
        mState.calls.push_back("order " + std::to_string(layer) + " " + text);
    }
    bool sceneLogo(int sceneId, int layer, int& logo) override {
        auto found = mState.sceneLogos.find({sceneId, layer});
        if (found == mState.sceneLogos.end())
            return false;
        logo = found->second;
        return true;
    }
    void setSceneLogo(int sceneId, int layer, int logo) override {
        mState.sceneLogos[{sceneId, layer}] = logo;
    }
    void saveScenes() override { mState.calls.push_back("saveScenes"); }

private:
    FakeItems& mItems;
    State& mState;
};

// The scene list: the shared items as scenes in ascending display order unless a test sets its own;
// odd scenes carry a thumbnail text, so a leftover would show on an even one.
class FakeScenes : public SceneManager::Source {
public:
    struct State {
        bool preview = true;
        std::string order;
        std::map<int, tagSceneItem> custom;
        long freeKB = 1000000;
        tagSceneItem preview_; // what the preview gives a new scene
        int nextId = 0;        // the id a new scene gets; 0: none (99 scenes)
        int lastSs = 42;
        bool setup = true;
        int selected = 0, ground = 0;
        std::map<int, int> inputTypes;
        std::map<std::pair<int, int>, std::pair<float, float>> logos; // (layer, id) -> position
        std::vector<std::string> calls;
        SceneListEditing::Derived derived;
    };
    FakeScenes(FakeItems& items, State& state) : mItems(items), mState(state) {}
    bool loaded() override { return mItems.loaded; }
    bool previewLoaded() override { return mState.preview; }
    int count() override { return mItems.total(); }
    std::string order() override {
        if (!mState.order.empty())
            return mState.order;
        std::string text;
        for (int id : mItems.ids)
            text += std::to_string(id) + ",";
        return text + "#";
    }
    bool scene(int id, tagSceneItem& out) override {
        if (!mItems.has(id))
            return false;
        auto found = mState.custom.find(id);
        if (found != mState.custom.end()) {
            out = found->second;
            return true;
        }
        out.iSceneID = id;
        out.wstrName = L"Scene " + std::to_wstring(id);
        if (id % 2)
            out.wstrThumbnail = FakeItems::detailOf(id);
        return true;
    }
    bool logoPosition(int layer, int id, float& x, float& y) override {
        auto found = mState.logos.find({layer, id});
        if (found == mState.logos.end())
            return false;
        x = found->second.first, y = found->second.second;
        return true;
    }
    long freeKB() override { return mState.freeKB; }
    bool createFromPreview(tagSceneItem& out) override {
        if (!mState.nextId)
            return false;
        out = mState.preview_;
        out.iSceneID = mState.nextId;
        out.wstrName = L"Scene " + std::to_wstring(mState.nextId);
        return true;
    }
    bool finishCreate(const SceneListEditing::Derived& derived) override {
        mState.derived = derived;
        mState.calls.push_back("create " + std::to_string(mState.nextId));
        return true;
    }
    bool overwriteFromPreview(int id, tagSceneItem& out) override {
        if (!mItems.has(id))
            return false;
        out = mState.preview_;
        out.iSceneID = id;
        return true;
    }
    void finishOverwrite(int id, const SceneListEditing::Derived& derived) override {
        mState.derived = derived;
        mState.calls.push_back("overwrite " + std::to_string(id));
    }
    int lastSnapshot() override { return mState.lastSs; }
    bool effectSelection(int& selected, int& ground) override {
        selected = mState.selected, ground = mState.ground;
        return mState.setup;
    }
    int inputType(int id) override {
        auto found = mState.inputTypes.find(id);
        return found == mState.inputTypes.end() ? -1 : found->second;
    }
    void remove(int id) override { mState.calls.push_back("remove " + std::to_string(id)); }
    void rename(int id, const std::wstring& name) override {
        mState.calls.push_back("rename " + std::to_string(id) + " " + std::string(name.begin(), name.end()));
    }
    void setOrder(const std::vector<int>& ids) override {
        mState.order = SceneListEditing::orderText(ids);
        mState.calls.push_back("order " + mState.order);
    }
    void setFileWarning(const std::vector<int>& ids, bool on) override {
        std::string line = on ? "warn" : "clear";
        for (int id : ids)
            line += " " + std::to_string(id);
        mState.calls.push_back(line);
    }

private:
    FakeItems& mItems;
    State& mState;
};

// The title lists: the shared items on the layer under test; odd ids are title images (detail from
// the library), even ids input titles; a test may set its own titles, archives and folders.
class FakeTitles : public TitlerManager::Source {
public:
    struct State {
        int layer = 0;
        std::map<int, ListItemReaders::ProjectTitleInfo> custom;
        std::map<std::wstring, ListItemReaders::LibraryTitleInfo> resources;
        std::wstring resourcesFolder = L"/lib/TitleResources";
        std::vector<TitlerManager::ArchiveInfo> archives;
        std::map<std::pair<int, int>, int> sceneTitles;
        std::vector<std::string> calls;
    };
    FakeTitles(FakeItems& items, State& state) : mItems(items), mState(state) {}
    bool loaded(int) override { return mItems.loaded; }
    bool librariesLoaded() override { return true; }
    int total(int layer) override { return layer == mState.layer ? mItems.total() : 0; }
    std::string order(int layer) override {
        std::string text;
        if (layer == mState.layer)
            for (int id : mItems.ids)
                text += std::to_string(id) + ",";
        return text + "#";
    }
    bool title(int layer, int id, ListItemReaders::ProjectTitleInfo& out) override {
        if (layer != mState.layer || !mItems.has(id))
            return false;
        auto found = mState.custom.find(id);
        if (found != mState.custom.end()) {
            out = found->second;
            return true;
        }
        out.id = id, out.name = L"T" + std::to_wstring(id);
        out.type = id % 2 ? SceneCommonDefine::TitleType_image : SceneCommonDefine::TitleType_input;
        out.port = id % 6, out.path = L"img" + std::to_wstring(id);
        return true;
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        if (path.rfind(L"img", 0) != 0)
            return false;
        int id = std::stoi(path.substr(3));
        out.detail = FakeItems::detailOf(id);
        out.middleImagePath = L"m.png", out.thumbnailAlphaPath = L"a.png", out.year = 2026,
        out.density = 50.0f;
        return true;
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        auto found = mState.resources.find(path);
        if (found == mState.resources.end())
            return false;
        out = found->second;
        return true;
    }
    std::wstring titleImagesFolder() override { return L"/lib/TitleImages"; }
    std::wstring titleResourcesFolder() override { return mState.resourcesFolder; }
    void rename(int layer, int id, const std::wstring& name) override {
        mState.calls.push_back("rename " + std::to_string(layer) + " " + std::to_string(id) + " " +
                               std::string(name.begin(), name.end()));
    }
    void renameInList(int layer, int id, const std::wstring& name) override {
        mState.calls.push_back("retitle " + std::to_string(layer) + " " + std::to_string(id) + " " +
                               std::string(name.begin(), name.end()));
    }
    void remove(int layer, int id) override {
        mState.calls.push_back("remove " + std::to_string(layer) + " " + std::to_string(id));
    }
    void saveLists() override { mState.calls.push_back("saveLists"); }
    void setOrder(int layer, const std::string& text) override {
        mState.calls.push_back("order " + std::to_string(layer) + " " + text);
    }
    bool sceneTitle(int sceneId, int layer, int& t) override {
        auto found = mState.sceneTitles.find({sceneId, layer});
        if (found == mState.sceneTitles.end())
            return false;
        t = found->second;
        return true;
    }
    void setSceneTitle(int sceneId, int layer, int t) override { mState.sceneTitles[{sceneId, layer}] = t; }
    void saveScenes() override { mState.calls.push_back("saveScenes"); }
    std::vector<TitlerManager::ArchiveInfo> archivesUnder(const std::wstring& folder) override {
        mState.calls.push_back("archives " + std::string(folder.begin(), folder.end()));
        return mState.archives;
    }

private:
    FakeItems& mItems;
    State& mState;
};

// One manager under test, seen through what the shared rules need.
class Harness {
public:
    virtual ~Harness() = default;
    virtual int registerClient() = 0; // the id handed back, or 0 when none came
    virtual void unregister(int id) = 0;
    virtual void batch(int id, int start, int count) = 0;
    virtual void whole(int id) = 0;
    virtual void total(int id) = 0;
    FakeItems items;
    std::vector<Reply> replies;
};

int transIdOf(const tagTransItem& i) {
    return i.transID;
}
int effectIdOf(const tagEffectItem& i) {
    return i.effect.iID;
}

class TransHarness : public Harness, public ITransManagerCallBack {
public:
    TransHarness() : manager(std::make_unique<FakeTrans>(items)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetTransList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getTransListBatched(r);
    }
    void whole(int id) override { manager.getTransList(id); }
    void total(int id) override { manager.getTotalOfTransList(id); }

    void getTransListCallBack(SceneCommonDefine::tagTransItemParam r) override {
        replies.push_back(wholeReply(r, &transIdOf, &ptc_pack_SceneCommonDefine_tagTransItemParam_wire));
    }
    void getTotalOfTransListCallBack(int t) override { replies.push_back(Reply{}), replies.back().total = t; }
    void getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList r) override {
        replies.push_back(batchReply(r, &transIdOf, &ptc_pack_SceneCommonDefine_tagGetTransList_wire));
    }
    void getClientID(int id) override { lastId = id; }

    TransManager manager;
    int lastId = 0;
};

class EffectHarness : public Harness, public IEffectManagerCallBack {
public:
    EffectHarness() : manager(std::make_unique<FakeEffects>(items)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetEffectList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getEffectListBatched(r);
    }
    void whole(int id) override { manager.getEffectList(id); }
    void total(int id) override { manager.getTotalOfEffectList(id); }

    void getEffectListCallBack(SceneCommonDefine::tagEffectItemParam r) override {
        replies.push_back(wholeReply(r, &effectIdOf, &ptc_pack_SceneCommonDefine_tagEffectItemParam_wire));
    }
    void getTotalOfEffectListCallBack(int t) override {
        replies.push_back(Reply{}), replies.back().total = t;
    }
    void getEffectListBatchedCallBack(SceneCommonDefine::tagGetEffectList r) override {
        replies.push_back(batchReply(r, &effectIdOf, &ptc_pack_SceneCommonDefine_tagGetEffectList_wire));
    }
    void getClientID(int id) override { lastId = id; }

    EffectManager manager;
    int lastId = 0;
};

int auxIdOf(const tagAuxItem& i) {
    return i.iAuxID;
}

class AuxHarness : public Harness, public IAuxManagerCallBack {
public:
    AuxHarness() : manager(std::make_unique<FakeAux>(items, state)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetAuxList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getAUXListBatched(r);
    }
    void whole(int id) override { manager.getAUXList(id); }
    void total(int id) override { manager.getTotalOfAUXList(id); }

    void getAUXListCallBack(SceneCommonDefine::tagAUXItemParam r) override {
        replies.push_back(wholeReply(r, &auxIdOf, &ptc_pack_SceneCommonDefine_tagAUXItemParam_wire));
        items_.push_back(r.items);
    }
    void AuxIsUpdateCallBack() override { ++updateCallBacks; }
    void getClientID(int id) override { lastId = id; }
    void getTotalOfAUXListCallBack(int t) override { replies.push_back(Reply{}), replies.back().total = t; }
    void getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList r) override {
        replies.push_back(batchReply(r, &auxIdOf, &ptc_pack_SceneCommonDefine_tagGetAuxList_wire));
        items_.push_back(r.items);
    }

    FakeAux::State state;
    AuxManager manager;
    int lastId = 0;
    int updateCallBacks = 0;
    std::vector<std::vector<tagAuxItem>> items_; // the items of each list reply
};

int inputIdOf(const tagInputItem& i) {
    return i.iInputID;
}

class InputHarness : public Harness, public IInputManagerCallBack {
public:
    InputHarness() : manager(std::make_unique<FakeInputs>(items, state)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetInputList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getInputListBatched(r);
    }
    void whole(int id) override { manager.getInputList(id); }
    void total(int id) override { manager.getTotalOfInputList(id); }

    void initialize() override { ++neverCalled; }
    void getInputListCallBack(SceneCommonDefine::tagInputDataListParam r) override {
        Reply out;
        out.whole = true;
        out.shape = "inputs";
        out.clientID = r.clientID, out.count = r.count;
        out.packed = packRecord(&ptc_pack_SceneCommonDefine_tagInputDataListParam_wire, r);
        for (const auto& item : r.items) {
            out.ids.push_back(item.iInputID);
            out.details.push_back(item.wstrDetail);
        }
        replies.push_back(out);
        items_.push_back(r.items);
    }
    void getClientID(int id) override { lastId = id; }
    void InputIsUpdateCallBack() override { ++neverCalled; }
    void getTotalOfInputListCallBack(int t) override { replies.push_back(Reply{}), replies.back().total = t; }
    void getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList r) override {
        replies.push_back(batchReply(r, &inputIdOf, &ptc_pack_SceneCommonDefine_tagGetInputList_wire));
        items_.push_back(r.items);
    }

    FakeInputs::State state;
    InputManager manager;
    int lastId = 0;
    int neverCalled = 0;
    std::vector<std::vector<tagInputItem>> items_;
};

int logoIdOf(const tagLOGOItem& i) {
    return i.iLogoID;
}

// Logo list 1 or 2 under the shared rules.
class LogoHarness : public Harness, public ILogoManagerCallBack {
public:
    explicit LogoHarness(int layer = 0) : manager(std::make_unique<FakeLogos>(items, state)) {
        state.layer = layer;
    }
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetLogoList r;
        r.clientID = id, r.start = start, r.count = count;
        state.layer == 0 ? manager.getLogo1ListBatched(r) : manager.getLogo2ListBatched(r);
    }
    void whole(int id) override { state.layer == 0 ? manager.getLogo1List(id) : manager.getLogo2List(id); }
    void total(int id) override {
        state.layer == 0 ? manager.getTotalOfLogo1List(id) : manager.getTotalOfLogo2List(id);
    }

    void getLogo1ListCallBack(SceneCommonDefine::tagLogoItemParam r) override { onWhole(0, r); }
    void getLogo2ListCallBack(SceneCommonDefine::tagLogoItemParam r) override { onWhole(1, r); }
    void getClientID(int id) override { lastId = id; }
    void logoIsUpdateCallBack() override { ++wrongLayer; }
    void getTotalOfLogo1ListCallBack(int t) override { onTotal(0, t); }
    void getTotalOfLogo2ListCallBack(int t) override { onTotal(1, t); }
    void getLogo1ListBatchedCallBack(SceneCommonDefine::tagGetLogoList r) override { onBatch(0, r); }
    void getLogo2ListBatchedCallBack(SceneCommonDefine::tagGetLogoList r) override { onBatch(1, r); }

    FakeLogos::State state;
    LogoManager manager;
    int lastId = 0;
    int wrongLayer = 0; // replies on the other layer's method
    std::vector<std::vector<tagLOGOItem>> items_;

private:
    void onWhole(int layer, const SceneCommonDefine::tagLogoItemParam& r) {
        wrongLayer += layer != state.layer;
        replies.push_back(wholeReply(r, &logoIdOf, &ptc_pack_SceneCommonDefine_tagLogoItemParam_wire));
        items_.push_back(r.items);
    }
    void onBatch(int layer, const SceneCommonDefine::tagGetLogoList& r) {
        wrongLayer += layer != state.layer;
        replies.push_back(batchReply(r, &logoIdOf, &ptc_pack_SceneCommonDefine_tagGetLogoList_wire));
        items_.push_back(r.items);
    }
    void onTotal(int layer, int t) {
        wrongLayer += layer != state.layer;
        replies.push_back(Reply{}), replies.back().total = t;
    }
};

int sceneIdOf(const tagSceneItem& i) {
    return i.iSceneID;
}

// The scenes under the shared rules: the whole list walks ids, batches the display order.
class SceneHarness : public Harness, public ISceneManagerCallBack {
public:
    SceneHarness() : manager(std::make_unique<FakeScenes>(items, state)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetSceneList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getSceneListBatch(r);
    }
    void whole(int id) override { manager.getSceneList(id); }
    void total(int id) override { manager.getTotalOfSceneList(id); }

    void initializeCallBack(bool r) override {
        other.push_back(std::string("initialize ") + (r ? "1" : "0"));
    }
    void CreateSceneCallBack(SceneCommonDefine::tagCreateSceneParam r) override { created.push_back(r); }
    void getSceneListCallBack(SceneCommonDefine::tagSceneList r) override {
        replies.push_back(wholeReply(r, &sceneIdOf, &ptc_pack_SceneCommonDefine_tagSceneList_wire));
        items_.push_back(r.items);
    }
    void getSceneSortListCallBack(SceneCommonDefine::tagSceneSortList r) override {
        orders.push_back(r.sceneIDs);
        orderClients.push_back(r.clientID);
    }
    void getSceneCountCallBack(int n) override { other.push_back("count " + std::to_string(n)); }
    void getTopSceneIDPCICallBack(int) override { other.push_back("top"); }
    void getClientID(int id) override { lastId = id; }
    void getTotalOfSceneListCallBack(int t) override { replies.push_back(Reply{}), replies.back().total = t; }
    void getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList r) override {
        replies.push_back(batchReply(r, &sceneIdOf, &ptc_pack_SceneCommonDefine_tagGetSceneList_wire));
        items_.push_back(r.items);
    }

    FakeScenes::State state;
    SceneManager manager;
    int lastId = 0;
    std::vector<std::string> other;
    std::vector<SceneCommonDefine::tagCreateSceneParam> created;
    std::vector<std::vector<int>> orders;
    std::vector<int> orderClients; // whom each order was sent to
    std::vector<std::vector<tagSceneItem>> items_;
};

int titleIdOf(const tagTitleItem& i) {
    return i.iTitleID;
}

// Title list 1 or 2 under the shared rules.
class TitleHarness : public Harness, public ITitlerManagerCallBack {
public:
    explicit TitleHarness(int layer = 0) : manager(std::make_unique<FakeTitles>(items, state)) {
        state.layer = layer;
    }
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetTitleList r;
        r.clientID = id, r.start = start, r.count = count;
        state.layer == 0 ? manager.getTitle1ListBatched(r) : manager.getTitle2ListBatched(r);
    }
    void whole(int id) override { state.layer == 0 ? manager.getTitle1List(id) : manager.getTitle2List(id); }
    void total(int id) override {
        state.layer == 0 ? manager.getTotalOfTitle1List(id) : manager.getTotalOfTitle2List(id);
    }

    void getTitle1ListCallBack(SceneCommonDefine::tagTitleItemParam r) override { onWhole(0, r); }
    void getTitle2ListCallBack(SceneCommonDefine::tagTitleItemParam r) override { onWhole(1, r); }
    void getClientID(int id) override { lastId = id; }
    void titleIsUpdateCallback() override { ++wrongLayer; }
    void getTitlerPathCallBack(std::wstring path) override { paths.push_back(path); }
    void getTotalOfTitle1ListCallBack(int t) override { onTotal(0, t); }
    void getTotalOfTitle2ListCallBack(int t) override { onTotal(1, t); }
    void getTitle1ListBatchedCallBack(SceneCommonDefine::tagGetTitleList r) override { onBatch(0, r); }
    void getTitle2ListBatchedCallBack(SceneCommonDefine::tagGetTitleList r) override { onBatch(1, r); }

    FakeTitles::State state;
    TitlerManager manager;
    int lastId = 0;
    int wrongLayer = 0;
    std::vector<std::wstring> paths;
    std::vector<std::vector<tagTitleItem>> items_;

private:
    void onWhole(int layer, const SceneCommonDefine::tagTitleItemParam& r) {
        wrongLayer += layer != state.layer;
        replies.push_back(wholeReply(r, &titleIdOf, &ptc_pack_SceneCommonDefine_tagTitleItemParam_wire));
        items_.push_back(r.items);
    }
    void onBatch(int layer, const SceneCommonDefine::tagGetTitleList& r) {
        wrongLayer += layer != state.layer;
        replies.push_back(batchReply(r, &titleIdOf, &ptc_pack_SceneCommonDefine_tagGetTitleList_wire));
        items_.push_back(r.items);
    }
    void onTotal(int layer, int t) {
        wrongLayer += layer != state.layer;
        replies.push_back(Reply{}), replies.back().total = t;
    }
};

// Every manager of the family: its wire kind for the decoder, the first id its list numbers, and
// where it departs from the shared rules.
struct ManagerCase {
    const char* name;
    const char* kind;
    int firstId;
    std::function<std::unique_ptr<Harness>()> make;
    // The whole list is answered, empty, while no list is loaded (scenes).
    bool emptyWholeWithoutList = false;
    // The whole list's record names no client (titles); the others name the caller.
    bool wholeNamesNoClient = false;
    // A batch record names no client (scenes); the others name the caller.
    bool batchNamesNoClient = false;
    int batchClient(int id) const { return batchNamesNoClient ? 0 : id; }
};

const ManagerCase kManagers[] = {
    {"Trans", "trans", 1, [] { return std::unique_ptr<Harness>(new TransHarness); }},
    {"Effect", "effect", 1, [] { return std::unique_ptr<Harness>(new EffectHarness); }},
    {"Aux", "aux", 1, [] { return std::unique_ptr<Harness>(new AuxHarness); }},
    {"Input", "input", 1, [] { return std::unique_ptr<Harness>(new InputHarness); }},
    {"Logo1", "logo", 1, [] { return std::unique_ptr<Harness>(new LogoHarness(0)); }},
    {"Logo2", "logo", 1, [] { return std::unique_ptr<Harness>(new LogoHarness(1)); }},
    {"Scene", "scene", 1, [] { return std::unique_ptr<Harness>(new SceneHarness); }, true, false, true},
    {"Title1", "title", 1, [] { return std::unique_ptr<Harness>(new TitleHarness(0)); }, false, true},
    {"Title2", "title", 1, [] { return std::unique_ptr<Harness>(new TitleHarness(1)); }, false, true},
};

// Reads a reply with the Python decoder; its JSON answer.
std::string decode(const std::string& kind, const Reply& reply) {
    testing_support::TempRootGuard root;
    auto file = root.root() / "reply.bin";
    std::ofstream(file, std::ios::binary) << reply.packed;
    std::string shape = reply.shape ? reply.shape : reply.whole ? "whole" : "batch";
    std::string cmd = std::string(PYTHON3) + " " + DECODER + " " + kind + " " + shape + " " + file.string();
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

class EveryManager : public ::testing::TestWithParam<ManagerCase> {
protected:
    void SetUp() override { h = GetParam().make(); }
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            h->items.ids.insert(GetParam().firstId + i);
    }
    std::unique_ptr<Harness> h;
};

TEST_P(EveryManager, IdsCountFromOneAndAreNeverReused) {
    EXPECT_EQ(h->registerClient(), 1);
    EXPECT_EQ(h->registerClient(), 2);
    h->unregister(1);
    EXPECT_EQ(h->registerClient(), 3);
}

TEST_P(EveryManager, UnregisteredIdsGetNoReply) {
    fill(3);
    int id = h->registerClient();
    h->unregister(id);
    for (int who : {id, 0, 7, -1}) {
        h->batch(who, 0, 10);
        h->whole(who);
        h->total(who);
    }
    EXPECT_TRUE(h->replies.empty());
}

TEST_P(EveryManager, UnloadedListGetsNoReply) {
    fill(3);
    h->items.loaded = false;
    int id = h->registerClient();
    h->batch(id, 0, 10);
    h->whole(id);
    h->total(id);
    if (!GetParam().emptyWholeWithoutList) {
        EXPECT_TRUE(h->replies.empty());
        return;
    }
    ASSERT_EQ(h->replies.size(), 1u);
    EXPECT_TRUE(h->replies[0].whole);
    EXPECT_EQ(h->replies[0].clientID, id);
    EXPECT_TRUE(h->replies[0].ids.empty());
}

TEST_P(EveryManager, OverlongBatchFromZeroReturnsEverything) {
    fill(6);
    int id = h->registerClient();
    h->batch(id, 0, 50);
    ASSERT_EQ(h->replies.size(), 1u);
    const Reply& r = h->replies[0];
    EXPECT_EQ(r.clientID, GetParam().batchClient(id));
    EXPECT_EQ(r.ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.remaining, 0);
    EXPECT_EQ(r.count, 50);
    EXPECT_EQ(r.itemCount, 6); // the items packed, not the count asked for
}

TEST_P(EveryManager, PythonReadsEveryFieldOfEveryItem) {
    fill(5);
    int id = h->registerClient();
    h->batch(id, 1, 3);
    h->whole(id);
    ASSERT_EQ(h->replies.size(), 2u);
    std::string batch = decode(GetParam().kind, h->replies[0]);
    EXPECT_EQ(batch.find("error"), std::string::npos) << batch;
    EXPECT_NE(batch.find("\"clientID\": " + std::to_string(GetParam().batchClient(id)) +
                         ", \"start\": 1, \"count\": 3, \"remaining\": 1, "
                         "\"itemCount\": 3"),
              std::string::npos)
        << batch;
    std::string whole = decode(GetParam().kind, h->replies[1]);
    EXPECT_EQ(whole.find("error"), std::string::npos) << whole;
    const int wholeClient = GetParam().wholeNamesNoClient ? 0 : id;
    EXPECT_NE(whole.find("\"clientID\": " + std::to_string(wholeClient) + ", \"count\": 5"),
              std::string::npos)
        << whole;
    if (std::string(GetParam().kind) != "effect")
        EXPECT_NE(whole.find("\"items\": [1, 2, 3, 4, 5]"), std::string::npos) << whole;
    else
        EXPECT_NE(whole.find("\"items\": [\"P1\", \"P2\", \"P3\", \"P4\", \"P5\"]"), std::string::npos)
            << whole;
}

TEST_P(EveryManager, StartAtOrPastTheEndOrBeforeTheStartRepliesEmpty) {
    fill(6);
    int id = h->registerClient();
    for (int start : {6, 7, 500, -1}) {
        h->replies.clear();
        h->batch(id, start, 10);
        ASSERT_EQ(h->replies.size(), 1u) << start;
        EXPECT_TRUE(h->replies[0].ids.empty());
        EXPECT_EQ(h->replies[0].remaining, 0);
        EXPECT_EQ(h->replies[0].start, start);
        EXPECT_EQ(h->replies[0].clientID, GetParam().batchClient(id));
    }
}

TEST_P(EveryManager, BatchesWalkTheListWithoutGapsOrRepeats) {
    fill(7);
    int id = h->registerClient();
    std::vector<int> seen;
    int start = 0;
    for (int guard = 0; guard < 10; ++guard) {
        h->replies.clear();
        h->batch(id, start, 3);
        ASSERT_EQ(h->replies.size(), 1u);
        const Reply& r = h->replies[0];
        EXPECT_EQ(r.remaining, 7 - (start + static_cast<int>(r.ids.size())));
        seen.insert(seen.end(), r.ids.begin(), r.ids.end());
        start += static_cast<int>(r.ids.size());
        if (r.remaining == 0)
            break;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_P(EveryManager, MissingItemsAreLeftOutAndGapsInTheNumberingKeepLaterItems) {
    h->items.ids = {1, 2, 3, 5};
    h->items.extraTotal = 1; // the count names one item more than the list can find
    int id = h->registerClient();
    h->batch(id, 0, 10);
    h->whole(id);
    h->total(id);
    ASSERT_EQ(h->replies.size(), 3u);
    EXPECT_EQ(h->replies[0].ids, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(h->replies[0].remaining, 0);
    EXPECT_EQ(h->replies[1].ids, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(h->replies[1].count, 4);
    EXPECT_EQ(h->replies[2].total, 5);
}

TEST_P(EveryManager, NoFieldOfAnEarlierItemReachesALaterOne) {
    fill(4);
    int id = h->registerClient();
    h->whole(id);
    h->batch(id, 0, 4);
    h->batch(id, 1, 1); // item 2 staged where nothing was before in this request
    ASSERT_EQ(h->replies.size(), 3u);
    for (const Reply& r : h->replies)
        for (size_t i = 0; i < r.ids.size(); ++i)
            EXPECT_EQ(r.details[i], FakeItems::detailOf(r.ids[i])) << "item " << r.ids[i];
}

TEST_P(EveryManager, ListsLongerThanTheSlotsStopAtNinetyNine) {
    fill(130);
    int id = h->registerClient();
    h->batch(id, 120, 10);
    ASSERT_EQ(h->replies.size(), 1u);
    EXPECT_TRUE(h->replies[0].ids.empty());
}

TEST_P(EveryManager, BigBatchesAreCutBelowOneFrameAndTheRestFollows) {
    fill(99);
    int id = h->registerClient();
    std::vector<int> seen;
    int start = 0;
    for (int guard = 0; guard < 20; ++guard) {
        h->replies.clear();
        h->batch(id, start, 99);
        ASSERT_EQ(h->replies.size(), 1u);
        const Reply& r = h->replies[0];
        EXPECT_LT(r.packed.size(), svcmanagers::kFramePayloadLimit);
        EXPECT_EQ(r.remaining, 99 - (start + static_cast<int>(r.ids.size())));
        ASSERT_FALSE(r.ids.empty());
        seen.insert(seen.end(), r.ids.begin(), r.ids.end());
        start += static_cast<int>(r.ids.size());
        if (r.remaining == 0)
            break;
    }
    ASSERT_EQ(seen.size(), 99u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 99);
    h->replies.clear();
    h->whole(id);
    ASSERT_EQ(h->replies.size(), 1u);
    EXPECT_LT(h->replies[0].packed.size(), svcmanagers::kFramePayloadLimit);
}

INSTANTIATE_TEST_SUITE_P(Managers, EveryManager, ::testing::ValuesIn(kManagers),
                         [](const ::testing::TestParamInfo<ManagerCase>& info) { return info.param.name; });

// The broadcasts every manager with a notify interface shares.
struct Listener {
    virtual ~Listener() = default;
    virtual void heard(int value) = 0;
};
struct RecordingListener : Listener {
    RecordingListener(int tag, std::vector<int>& log) : tag(tag), log(log) {}
    void heard(int value) override { log.push_back(tag * 100 + value); }
    int tag;
    std::vector<int>& log;
};
struct NoCallBack {
    virtual ~NoCallBack() = default;
};

TEST(ManagerClients, BroadcastsReachEveryNotifyInAscendingIdTheSenderIncluded) {
    svcmanagers::ManagerClients<NoCallBack, Listener> clients;
    std::vector<int> log;
    RecordingListener a(1, log), b(2, log), c(3, log), late(9, log);
    std::vector<NoCallBack> callbacks(3);
    for (auto& cb : callbacks)
        clients.registerCallBack(&cb, [](NoCallBack*, int) {});
    clients.registerNotify(3, &c);
    clients.registerNotify(1, &a);
    clients.registerNotify(2, &b);
    clients.registerNotify(2, &late); // the first one stays
    clients.registerNotify(4, static_cast<Listener*>(nullptr));
    clients.broadcast([](Listener* l) { l->heard(7); });
    EXPECT_EQ(log, (std::vector<int>{107, 207, 307}));

    // A client without its callback still hears broadcasts until it takes its notify away.
    log.clear();
    clients.unregisterCallBack(2);
    clients.unregisterNotify(3);
    clients.broadcast([](Listener* l) { l->heard(1); });
    EXPECT_EQ(log, (std::vector<int>{101, 201}));
}

// --- The transitions' own rules.

TEST(TransManager, RemovalReachesTheListOnlyForARegisteredClient) {
    TransHarness h;
    h.items.ids = {1, 2, 3, 4, 5, 6};
    int id = h.registerClient();
    h.manager.removeTrans({id + 5, 3, 1});
    EXPECT_TRUE(h.items.removed.empty());
    h.manager.removeTrans({id, 3, 1});
    EXPECT_EQ(h.items.removed, (std::vector<int>{3}));
    EXPECT_TRUE(h.replies.empty()); // no reply, no broadcast
}

// --- The AUX list's own rules.

ListItemReaders::AuxItemInfo auxSource(int id, int type, const std::wstring& path,
                                       const std::wstring& thumbnail = L"stored.bmp") {
    ListItemReaders::AuxItemInfo a;
    a.id = id, a.type = type, a.path = path, a.thumbnail = thumbnail, a.name = L"S" + std::to_wstring(id);
    a.inputId = 7;
    return a;
}

TEST(AuxManager, PositionsFollowTheStoredOrder) {
    AuxHarness h;
    h.items.ids = {1, 2, 3, 4};
    h.state.order = "3,1,2,4,#";
    int id = h.registerClient();
    h.batch(id, 0, 10);
    h.whole(id);
    ASSERT_EQ(h.replies.size(), 2u);
    EXPECT_EQ(h.replies[0].ids, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(h.replies[0].remaining, 0);
    EXPECT_EQ(h.replies[1].ids, (std::vector<int>{3, 1, 2, 4}));
    h.replies.clear();
    h.batch(id, 1, 2);
    EXPECT_EQ(h.replies[0].ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(h.replies[0].remaining, 1);
}

TEST(AuxManager, RemovalMarksTheScenesThatUsedTheSource) {
    struct Case {
        const char* name;
        int removed;
        bool registered;
        std::map<int, int> before, after;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"used by two scenes",
         5,
         true,
         {{1, 5}, {2, 3}, {99, 5}},
         {{1, -2}, {2, 3}, {99, -2}},
         {"remove 5", "saveScenes"}},
        {"above 2000 scenes keep it",
         2001,
         true,
         {{1, 2001}, {4, 2001}},
         {{1, 2001}, {4, 2001}},
         {"remove 2001", "saveScenes"}},
        {"unregistered client", 5, false, {{1, 5}}, {{1, 5}}, {}},
    };
    for (const Case& c : cases) {
        AuxHarness h;
        h.items.ids = {3, 5};
        h.state.sceneAux = c.before;
        int id = h.registerClient();
        h.manager.removeAux({c.registered ? id : id + 1, c.removed, 2});
        EXPECT_EQ(h.state.sceneAux, c.after) << c.name;
        EXPECT_EQ(h.state.calls, c.calls) << c.name;
        EXPECT_TRUE(h.replies.empty()) << c.name;
    }
}

TEST(AuxManager, OrderTextIsBuiltFromTheIdsWhoeverSendsIt) {
    struct Case {
        std::vector<int> ids;
        const char* text;
    };
    const Case cases[] = {{{7, 2}, "order 7,2,#"}, {{3, 1, 2}, "order 3,1,2,#"}, {{}, "order #"}};
    for (const Case& c : cases) {
        AuxHarness h;
        SceneCommonDefine::tagOptionSortList order;
        order.clientID = 42; // never registered: the order is not tied to a client
        order.itemIDs = c.ids;
        h.manager.setAuxOrder(order);
        EXPECT_EQ(h.state.calls, (std::vector<std::string>{c.text}));
    }
}

TEST(AuxManager, ItemsAreCompletedByKind) {
    struct Case {
        const char* name;
        ListItemReaders::AuxItemInfo source;
        std::wstring path, thumbnail, xml, titleName, detail;
        bool inputLike;
        int inputId;
        float clip;
    };
    const Case cases[] = {
        {"movie clip: its own thumbnail beside it", auxSource(1, 12, L"/x/clip.mov"), L"/x/clip.mov",
         L"/x/clip.rgb", L"", L"", L"", true, 7, 0.0f},
        {"streaming clip: its folder's thumbnail", auxSource(2, 10, L"/x/clip.f4v"), L"/x/clip.f4v",
         L"/x/thumbnail.bmp", L"", L"", L"", true, 7, 0.0f},
        {"movie without an extension keeps the stored thumbnail", auxSource(3, 12, L"/x.d/clip"),
         L"/x.d/clip", L"stored.bmp", L"", L"", L"", true, 7, 0.0f},
        {"recording: as stored", auxSource(4, 11, L"/r/a.mxf"), L"/r/a.mxf", L"stored.bmp", L"", L"", L"",
         true, 7, 0.0f},
        {"title image: under the title images folder", auxSource(5, 5, L"pic"),
         L"/lib/TitleImages/mid/pic.png", L"/lib/TitleImages/th/pic.png", L"", L"Picture", L"about", false,
         -1, 0.25f},
        {"titler resource: its own paths", auxSource(6, 4, L"f/a.xml"), L"/res/f/a-mid.png",
         L"/res/f/a-th.png", L"/res/f/a.xml", L"Titler", L"words", false, -1, 0.5f},
        {"title not in its library: stored paths, no title fields", auxSource(7, 9, L"gone"), L"gone",
         L"stored.bmp", L"", L"", L"", false, -1, 0.0f},
        {"colour bar: input-like without detail", auxSource(8, 6, L""), L"", L"stored.bmp", L"", L"", L"",
         true, 7, 0.0f},
    };
    AuxHarness h;
    ListItemReaders::LibraryTitleInfo picture;
    picture.name = L"Picture", picture.detail = L"about", picture.clip = 0.25f;
    picture.middleImagePath = L"mid/pic.png", picture.thumbnailPath = L"th/pic.png";
    h.state.images[L"pic"] = picture;
    ListItemReaders::LibraryTitleInfo titler;
    titler.name = L"Titler", titler.detail = L"words", titler.clip = 0.5f;
    titler.middleImagePath = L"/res/f/a-mid.png", titler.thumbnailPath = L"/res/f/a-th.png";
    titler.xmlPath = L"/res/f/a.xml";
    h.state.resources[L"f/a.xml"] = titler;
    for (const Case& c : cases) {
        h.items.ids.insert(c.source.id);
        h.state.custom[c.source.id] = c.source;
    }
    int id = h.registerClient();
    h.batch(id, 0, 20);
    ASSERT_EQ(h.items_.size(), 1u);
    ASSERT_EQ(h.items_[0].size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const tagAuxItem& item = h.items_[0][i];
        EXPECT_EQ(item.iAuxID, c.source.id) << c.name;
        EXPECT_EQ(item.iType, c.source.type) << c.name;
        EXPECT_EQ(item.wstrPath, c.path) << c.name;
        EXPECT_EQ(item.wstrThumbnailPath, c.thumbnail) << c.name;
        EXPECT_EQ(item.wstrXmlPath, c.xml) << c.name;
        EXPECT_EQ(item.wstrTitleName, c.titleName) << c.name;
        EXPECT_EQ(item.wstrDetail, c.detail) << c.name;
        EXPECT_EQ(item.bIsAnimate, c.inputLike) << c.name;
        EXPECT_EQ(item.iInputID, c.inputId) << c.name;
        EXPECT_FLOAT_EQ(item.fClip, c.clip) << c.name;
        EXPECT_FALSE(item.bTitleFlag) << c.name;
    }
    std::string decoded = decode("aux", h.replies[0]);
    EXPECT_EQ(decoded.find("error"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"items\": [1, 2, 3, 4, 5, 6, 7, 8]"), std::string::npos) << decoded;
}

TEST(AuxManager, WholeListWaitsForTheTitleLibraries) {
    AuxHarness h;
    h.items.ids = {1, 2};
    h.state.librariesLoaded = false;
    int id = h.registerClient();
    h.whole(id);
    EXPECT_TRUE(h.replies.empty());
    h.batch(id, 0, 5); // a batch goes without the libraries
    ASSERT_EQ(h.replies.size(), 1u);
    EXPECT_EQ(h.replies[0].ids, (std::vector<int>{1, 2}));
}

// A notify client that keeps what it heard, tagged with its own number.
class AuxListener : public IAuxManagerNotify {
public:
    AuxListener(int tag, std::vector<std::string>& log) : mTag(tag), mLog(log) {}
    void onUpdateAux() override { say("update"); }
    void updateAuxEditNotify(std::vector<int> ids, int count, int size) override {
        say("edit", ids, count, size);
    }
    void updateAuxDeleteNotify(std::vector<int> ids, int count, int size) override {
        say("delete", ids, count, size);
    }
    void updateAuxReplaceNotify(std::vector<int> ids, int count, int size) override {
        say("replace", ids, count, size);
    }
    void updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName info) override {
        say("name " + std::to_string(info.portNo) + " " + std::string(info.name.begin(), info.name.end()) +
            " " + std::to_string(info.listType));
    }

private:
    void say(const std::string& what, const std::vector<int>& ids = {}, int count = 0, int size = 0) {
        std::string line = std::to_string(mTag) + " " + what;
        for (int id : ids)
            line += " " + std::to_string(id);
        if (count || size)
            line += " /" + std::to_string(count) + "/" + std::to_string(size);
        mLog.push_back(line);
    }
    int mTag;
    std::vector<std::string>& mLog;
};

TEST(AuxManager, NoticesReachEveryNotifyClientInAscendingId) {
    AuxHarness h;
    std::vector<std::string> log;
    AuxListener a(1, log), b(2, log), c(3, log);
    for (int i = 0; i < 4; ++i)
        h.registerClient();
    h.manager.registerNotifyCallBack({&c, 3});
    h.manager.registerNotifyCallBack({&a, 1});
    h.manager.registerNotifyCallBack({&b, 2});
    h.manager.AuxIsUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"1 update", "2 update", "3 update"}));
    EXPECT_EQ(h.updateCallBacks, 0); // the callback's own update is never called

    // The panels' relay and the data registry's notice carry the same ids.
    log.clear();
    h.manager.updateAuxEdit(std::vector<int>{4, 9}, 2, 8);
    int32_t block[] = {4, 9};
    SceneCommonDefine::tagCreateNewEditInfo notice;
    notice.itemIDs = block, notice.count = 2, notice.dataSize = 8;
    h.manager.updateAuxDelete(notice);
    notice.count = 5; // a count beyond the block takes what the block holds
    h.manager.updateAuxReplace(notice);
    SceneCommonDefine::tagSystemModifyInputName name;
    name.portNo = 2, name.name = L"Cam", name.listType = 2;
    h.manager.unregisterNotifyCallBack(2);
    h.manager.updateInputName(name);
    EXPECT_EQ(log, (std::vector<std::string>{"1 edit 4 9 /2/8", "2 edit 4 9 /2/8", "3 edit 4 9 /2/8",
                                             "1 delete 4 9 /2/8", "2 delete 4 9 /2/8", "3 delete 4 9 /2/8",
                                             "1 replace 4 9 /5/8", "2 replace 4 9 /5/8", "3 replace 4 9 /5/8",
                                             "1 name 2 Cam 2", "3 name 2 Cam 2"}));
}

// --- The input list's own rules.

ListItemReaders::InputItemInfo inputSource(int id, int type, const std::wstring& path, int port = -1) {
    ListItemReaders::InputItemInfo a;
    a.id = id, a.type = type, a.path = path, a.port = port, a.thumbnail = L"stored.png";
    a.name = L"N" + std::to_wstring(id);
    return a;
}

TEST(InputManager, RemovalMarksScenesOnlyForTheScenesOwnIds) {
    using SI = ListItemReaders::SceneInputs;
    struct Case {
        const char* name;
        int removed;
        std::map<int, SI> before, after;
    };
    const Case cases[] = {
        {"105 in background and effect foregrounds",
         105,
         {{1, {105, true, 105, 3}},
          {2, {4, true, 3, 105}},
          {3, {4, false, 105, 105}},
          {99, {105, false, 1, 1}}},
         {{1, {-2, true, -2, 3}}, {2, {4, true, 3, -2}}, {3, {4, false, 105, 105}}, {99, {-2, false, 1, 1}}}},
        {"1001 leaves the scenes", 1001, {{1, {1001, true, 1001, 1001}}}, {{1, {1001, true, 1001, 1001}}}},
    };
    for (const Case& c : cases) {
        InputHarness h;
        h.state.scenes = c.before;
        int id = h.registerClient();
        h.manager.removeInput({id, c.removed, 1});
        for (const auto& [scene, want] : c.after) {
            const SI& got = h.state.scenes[scene];
            EXPECT_EQ(got.background, want.background) << c.name << " scene " << scene;
            EXPECT_EQ(got.fg1, want.fg1) << c.name << " scene " << scene;
            EXPECT_EQ(got.fg2, want.fg2) << c.name << " scene " << scene;
        }
        EXPECT_EQ(h.state.calls,
                  (std::vector<std::string>{"remove " + std::to_string(c.removed), "saveScenes"}))
            << c.name;
        EXPECT_TRUE(h.replies.empty());
    }
    InputHarness h;
    h.state.scenes = {{1, {105, false, -1, -1}}};
    h.manager.removeInput({3, 105, 1}); // never registered
    EXPECT_EQ(h.state.scenes[1].background, 105);
    EXPECT_TRUE(h.state.calls.empty());
}

TEST(InputManager, ItemsAreCompletedByKind) {
    struct Case {
        const char* name;
        ListItemReaders::InputItemInfo source;
        std::wstring path, thumbnail, xml, titleName, titlePath;
        bool live;
        int port, cameraKind, camera, connector;
    };
    const Case cases[] = {
        {"movie clip b.c.mp4: its .rgb beside it", inputSource(1, 10, L"/m/b.c.mp4"), L"/m/b.c.mp4",
         L"/m/b.c.rgb", L"", L"", L"", true, -1, 0, 0, -1},
        {"movie clip without a dot: no thumbnail", inputSource(2, 10, L"/m/clip"), L"/m/clip", L"", L"", L"",
         L"", true, -1, 0, 0, -1},
        {"streaming clip: its folder's thumbnail", inputSource(3, 8, L"/v/Show/Show.f4v"),
         L"/v/Show/Show.f4v", L"/v/Show/thumbnail.bmp", L"", L"", L"", true, -1, 0, 0, -1},
        {"recording: no thumbnail", inputSource(4, 9, L"/r/a.mxf"), L"/r/a.mxf", L"", L"", L"", L"", true, -1,
         0, 0, -1},
        {"title image", inputSource(5, 1, L"img5"), L"/lib/TitleImages/m.png", L"/lib/TitleImages/t.png", L"",
         L"image 5", L"/lib/TitleImages/p.png", false, -1, 0, 0, -1},
        {"title image missing from the library", inputSource(6, 6, L"gone"), L"", L"", L"", L"", L"", false,
         -1, 0, 0, -1},
        {"titler resource", inputSource(7, 2, L"f/t.xml"), L"/res/f/t-mid.png", L"/res/f/t-th.png",
         L"/res/f/t.xml", L"Titler", L"/res/f/t.png", false, -1, 0, 0, -1},
        {"video input with a remote camera", inputSource(8, 3, L"", 2), L"", L"", L"", L"", L"", true, 2, 4,
         3, 9},
        {"video input without one", inputSource(9, 3, L"", 1), L"", L"", L"", L"", L"", true, 1, 0, -1, 1},
        {"colour bar: stored thumbnail", inputSource(10, 4, L"", 6), L"", L"stored.png", L"", L"", L"", true,
         6, 0, -1, -1},
        {"video input with the last camera", inputSource(11, 3, L"", 3), L"", L"", L"", L"", L"", true, 3, 4,
         7, 5},
        {"video input whose stored control names no camera", inputSource(12, 3, L"", 4), L"", L"", L"", L"",
         L"", true, 4, 0, -1, 6},
    };
    InputHarness h;
    h.state.ports[2] = {9, 8, 7, 3};
    h.state.ports[1] = {1, 2, 3, 0};
    h.state.ports[3] = {5, 2, 3, 7};
    h.state.ports[4] = {6, 2, 3, 8};
    for (const Case& c : cases) {
        h.items.ids.insert(c.source.id);
        h.state.custom[c.source.id] = c.source;
    }
    int id = h.registerClient();
    h.batch(id, 0, 20);
    h.whole(id);
    ASSERT_EQ(h.items_.size(), 2u);
    for (const auto& items : h.items_) {
        ASSERT_EQ(items.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const tagInputItem& item = items[i];
            EXPECT_EQ(item.iInputID, c.source.id) << c.name;
            EXPECT_EQ(item.wstrPath, c.path) << c.name;
            EXPECT_EQ(item.wstrThumbnailPath, c.thumbnail) << c.name;
            EXPECT_EQ(item.wstrXmlPath, c.xml) << c.name;
            EXPECT_EQ(item.wstrTitleName, c.titleName) << c.name;
            EXPECT_EQ(item.wstrTitlePath, c.titlePath) << c.name;
            EXPECT_EQ(item.bIsNonTitle, c.live) << c.name;
            EXPECT_EQ(item.iPortNum, c.port) << c.name;
            EXPECT_EQ(item.iCameraKind, c.cameraKind) << c.name;
            EXPECT_EQ(item.iRemoteCamera, c.camera) << c.name;
            EXPECT_EQ(item.iConnector, c.connector) << c.name;
        }
    }
    // The batch carries the requester's id in every item, the whole list none.
    std::string batch = decode("input", h.replies[0]);
    EXPECT_EQ(batch.find("error"), std::string::npos) << batch;
    std::string ids;
    for (size_t i = 0; i < std::size(cases); ++i)
        ids += (i ? ", " : "") + std::to_string(id);
    EXPECT_NE(batch.find("\"clients\": [" + ids + "]"), std::string::npos) << batch;
    std::string whole = decode("input", h.replies[1]);
    EXPECT_EQ(whole.find("error"), std::string::npos) << whole;
    EXPECT_NE(whole.find("\"clients\": [0, 0, 0"), std::string::npos) << whole;
}

TEST(InputManager, AnOrderNamingAGoneInputStillGetsTheCallerAnAnswer) {
    InputHarness h;
    h.items.ids = {1, 2, 4};
    h.state.order = "4,3,1,2,#"; // input 3 went
    int id = h.registerClient();
    h.whole(id);
    h.batch(id, 0, 20);
    ASSERT_EQ(h.replies.size(), 2u);
    EXPECT_EQ(h.replies[0].clientID, id);
    EXPECT_EQ(h.replies[0].ids, (std::vector<int>{4, 1}));
    EXPECT_EQ(h.replies[1].clientID, id);
    EXPECT_EQ(h.replies[1].ids, (std::vector<int>{4, 1}));
    EXPECT_EQ(h.neverCalled, 0);
}

TEST(InputManager, OrderAndRelays) {
    InputHarness h;
    SceneCommonDefine::tagOptionSortList order;
    order.itemIDs = {2, 1};
    h.manager.setInputOrder(order);
    EXPECT_EQ(h.state.calls, (std::vector<std::string>{"order 2,1,#"}));

    struct Listener : IInputManagerNotify {
        std::vector<std::string>& log;
        int tag;
        Listener(std::vector<std::string>& l, int t) : log(l), tag(t) {}
        void add(const std::string& s) { log.push_back(std::to_string(tag) + " " + s); }
        void onUpdateInput() override { add("update"); }
        void updateInputEditNotify(std::vector<int> ids, int, int) override {
            add("edit " + std::to_string(ids.size()));
        }
        void updateInputDeleteNotify(std::vector<int> ids, int, int) override {
            add("delete " + std::to_string(ids.size()));
        }
        void updateInputReplaceNotify(std::vector<int> ids, int, int) override {
            add("replace " + std::to_string(ids.size()));
        }
        void updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName i) override {
            add("name " + std::to_string(i.portNo));
        }
        void updateInputConnectNotify(SceneCommonDefine::tagSystemModifyConnect i) override {
            add("connect " + std::to_string(i.portNo) + " " + std::to_string(i.connector));
        }
        void updateInputRemoteControlNotify(SceneCommonDefine::tagSystemRemoteControl i) override {
            add("remote " + std::to_string(i.portNo) + " " + std::to_string(i.remoteControl) + " " +
                std::to_string(i.option));
        }
    };
    std::vector<std::string> log;
    Listener a(log, 1), b(log, 2);
    h.manager.registerNotifyCallBack({&b, 2});
    h.manager.registerNotifyCallBack({&a, 1});
    h.manager.InputIsUpdate();
    h.manager.updateInputConnect({2, 5});
    h.manager.updateInputRemoteControl({2, 3, 9});
    int32_t block[] = {8};
    SceneCommonDefine::tagCreateNewEditInfo notice;
    notice.itemIDs = block, notice.count = 1, notice.dataSize = 4;
    h.manager.updateInputReplace(notice);
    EXPECT_EQ(log,
              (std::vector<std::string>{"1 update", "2 update", "1 connect 2 5", "2 connect 2 5",
                                        "1 remote 2 3 9", "2 remote 2 3 9", "1 replace 1", "2 replace 1"}));
}

// --- The logo lists' own rules.

TEST(LogoManager, RemovalParksTheLibraryLogoAndMarksOnlyItsLayer) {
    LogoHarness h(1);
    h.items.ids = {3, 4};
    h.state.sceneLogos = {{{1, 0}, 3}, {{1, 1}, 3}, {{2, 1}, 3}, {{3, 1}, 4}, {{99, 0}, 3}};
    int id = h.registerClient();
    h.manager.removeLogo({id, 3, 2});
    EXPECT_EQ(h.state.sceneLogos, (std::map<std::pair<int, int>, int>{
                                      {{1, 0}, 3}, {{1, 1}, -2}, {{2, 1}, -2}, {{3, 1}, 4}, {{99, 0}, 3}}));
    EXPECT_EQ(h.state.calls,
              (std::vector<std::string>{"place lib3 13.3249998 6.3249402", "remove 1 3", "saveScenes"}));
    EXPECT_EQ(LogoManager::kParkedX, 13.325f);
    EXPECT_EQ(LogoManager::kParkedY, 6.32494f);
    EXPECT_TRUE(h.replies.empty());
}

TEST(LogoManager, EditsNeedARegisteredClientAndListOneOrTwo) {
    struct Case {
        const char* name;
        std::function<void(LogoManager&, int)> call;
        std::vector<std::string> calls;
        int sceneLogo; // what scene 5's logo 1 reads afterwards
    };
    const Case cases[] = {
        {"rename list 1 saves",
         [](LogoManager& m, int id) {
             m.rename({id, 1, 7, L"New"});
         },
         {"rename 0 7 New"},
         7},
        {"rename list 3 changes nothing",
         [](LogoManager& m, int id) {
             m.rename({id, 3, 7, L"New"});
         },
         {},
         7},
        {"rename by a stranger",
         [](LogoManager& m, int id) {
             m.rename({id + 1, 1, 7, L"New"});
         },
         {},
         7},
        {"delete marks the scenes as removal does",
         [](LogoManager& m, int id) {
             m.deleteLogo({id, 7, 1});
         },
         {"remove 0 7", "saveScenes"},
         -2},
        {"delete from list 0 changes nothing",
         [](LogoManager& m, int id) {
             m.deleteLogo({id, 7, 0});
         },
         {},
         7},
        {"remove from list 3 changes nothing",
         [](LogoManager& m, int id) {
             m.removeLogo({id, 7, 3});
         },
         {},
         7},
        {"remove by a stranger",
         [](LogoManager& m, int id) {
             m.removeLogo({id + 1, 7, 1});
         },
         {},
         7},
        {"order of list 2 from anyone",
         [](LogoManager& m, int) {
             SceneCommonDefine::tagOptionSortList order;
             order.clientID = 99, order.itemIDs = {2, 1};
             m.setLogo2Order(order);
         },
         {"order 1 2,1,#"},
         7},
    };
    for (const Case& c : cases) {
        LogoHarness h(0);
        h.items.ids = {7};
        h.state.sceneLogos = {{{5, 0}, 7}};
        int id = h.registerClient();
        c.call(h.manager, id);
        EXPECT_EQ(h.state.calls, c.calls) << c.name;
        EXPECT_EQ((h.state.sceneLogos[{5, 0}]), c.sceneLogo) << c.name;
    }
}

TEST(LogoManager, ALogoWhoseLibraryEntryWentKeepsItsIdAndPosition) {
    LogoHarness h(0);
    h.items.ids = {1, 2};
    int id = h.registerClient();
    h.batch(id, 0, 20);
    ASSERT_EQ(h.items_.size(), 1u);
    ASSERT_EQ(h.items_[0].size(), 2u);
    const tagLOGOItem& found = h.items_[0][0];
    EXPECT_EQ(found.wstrMiddlePath, L"/lib/Logos/lib1/m.png");
    EXPECT_EQ(found.wstrThumbnailPath, L"/lib/Logos/lib1/t.png");
    EXPECT_EQ(found.iWidth, 320);
    const tagLOGOItem& gone = h.items_[0][1];
    EXPECT_EQ(gone.iLogoID, 2);
    EXPECT_FLOAT_EQ(gone.fPosX, 1.0f);
    EXPECT_EQ(gone.iYear, 0);
    EXPECT_EQ(gone.iWidth, 0);
    EXPECT_TRUE(gone.wstrName.empty());
    EXPECT_TRUE(gone.wstrMiddlePath.empty());
    EXPECT_EQ(h.replies[0].itemCount, 2);
    EXPECT_EQ(h.wrongLayer, 0);
}

TEST(LogoManager, NoticesOfEachLayerGoToItsOwnMethod) {
    struct Listener : ILogoManagerNotify {
        std::vector<std::string> log;
        void onUpdateLogo1() override { log.push_back("update1"); }
        void onUpdateLogo2() override { log.push_back("update2"); }
        void updateLogo1EditNotify(std::vector<int> i, int, int) override { add("edit1", i); }
        void updateLogo2EditNotify(std::vector<int> i, int, int) override { add("edit2", i); }
        void updateLogo1DeleteNotify(std::vector<int> i, int, int) override { add("delete1", i); }
        void updateLogo2DeleteNotify(std::vector<int> i, int, int) override { add("delete2", i); }
        void updateLogo1ReplaceNotify(std::vector<int> i, int, int) override { add("replace1", i); }
        void updateLogo2ReplaceNotify(std::vector<int> i, int, int) override { add("replace2", i); }
        void add(const char* what, const std::vector<int>& ids) {
            log.push_back(std::string(what) + " " + std::to_string(ids.empty() ? -1 : ids[0]));
        }
    };
    LogoHarness h;
    Listener l;
    h.manager.registerNotifyCallBack({&l, 1});
    h.manager.logo1IsUpdate();
    h.manager.logo2IsUpdate();
    int32_t block[] = {6};
    SceneCommonDefine::tagCreateNewEditInfo notice;
    notice.itemIDs = block, notice.count = 1, notice.dataSize = 4;
    h.manager.updateLogo1Edit(notice);
    h.manager.updateLogo2Edit(std::vector<int>{6}, 1, 4);
    h.manager.updateLogo1Delete(notice);
    h.manager.updateLogo2Delete(notice);
    h.manager.updateLogo1Replace(notice);
    h.manager.updateLogo2Replace(std::vector<int>{6}, 1, 4);
    EXPECT_EQ(l.log, (std::vector<std::string>{"update1", "update2", "edit1 6", "edit2 6", "delete1 6",
                                               "delete2 6", "replace1 6", "replace2 6"}));
}

// --- The scene list's own rules.

TEST(SceneManager, CreationNeedsFreeSpaceAndAFreeId) {
    struct Case {
        const char* name;
        long freeKB;
        int nextId;
        int replies, diskFull;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"just below the reserve", 199999, 5, 1, 1, {}},
        {"free space unknown", -1, 5, 1, 1, {}},
        {"the reserve exactly", 200000, 5, 1, 0, {"create 5"}},
        {"99 scenes: no reply", 1000000, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        h.state.freeKB = c.freeKB;
        h.state.nextId = c.nextId;
        h.state.inputTypes[-1] = 3;
        int id = h.registerClient();
        h.manager.createScene(id + 1); // a stranger gets nothing
        h.manager.createScene(id);
        ASSERT_EQ(static_cast<int>(h.created.size()), c.replies) << c.name;
        EXPECT_EQ(h.state.calls, c.calls) << c.name;
        if (!c.replies)
            continue;
        const auto& r = h.created[0];
        EXPECT_EQ(r.isDiskFull, c.diskFull) << c.name;
        if (c.diskFull) {
            EXPECT_EQ(r.item.iSceneID, -1);
            EXPECT_TRUE(r.item.wstrName.empty());
            EXPECT_EQ(r.item.wstrEffectCurrentSelect, L"BG");
            EXPECT_TRUE(r.item.bIsLogo1Display && r.item.bIsTitle2Display && r.item.bIsAuxDisplay);
        } else {
            EXPECT_EQ(r.item.iSceneID, c.nextId);
            EXPECT_EQ(r.item.wstrName, L"Scene 5");
        }
    }
}

TEST(SceneManager, AnimationFollowsTheBackgroundAndWhatIsKeyedOverIt) {
    struct Case {
        const char* name;
        int inputType; // -1: the background is no input of the list
        std::function<void(tagSceneItem&)> scene;
        bool animate;
    };
    const Case cases[] = {
        {"plain video input", 3, [](tagSceneItem&) {}, true},
        {"title image background", 1, [](tagSceneItem&) {}, false},
        {"title resource background", 2, [](tagSceneItem&) {}, false},
        {"background gone", -1, [](tagSceneItem&) {}, false},
        {"logo 2 over it", 3, [](tagSceneItem& s) { s.bIsLogo2Exist = true; }, false},
        {"title 1 over it", 3, [](tagSceneItem& s) { s.bIsTitle1Exist = true; }, false},
        {"an effect", 3, [](tagSceneItem& s) { s.bIsEffectExist = true; }, false},
        {"a background snapshot", 3, [](tagSceneItem& s) { s.BGSnapShot.bIsExist = true; }, false},
        {"title image with snapshot and effect", 1,
         [](tagSceneItem& s) { s.bIsEffectExist = true, s.BGSnapShot.bIsExist = true; }, false},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        h.state.nextId = 3;
        h.state.preview_.iInput = 11;
        h.state.preview_.iFGInput1 = 12, h.state.preview_.iFGInput2 = 13;
        c.scene(h.state.preview_);
        if (c.inputType >= 0)
            h.state.inputTypes[11] = c.inputType;
        int id = h.registerClient();
        h.manager.createScene(id);
        ASSERT_EQ(h.created.size(), 1u) << c.name;
        EXPECT_EQ(h.created[0].item.bIsAnimate, c.animate) << c.name;
        EXPECT_EQ(h.state.derived.animate, c.animate) << c.name;
        // Overwriting a stored scene with the same preview works it out the same way.
        h.items.ids.insert(8);
        h.manager.saveScene({0, 8});
        EXPECT_EQ(h.state.calls.back(), "overwrite 8") << c.name;
        EXPECT_EQ(h.state.derived.animate, c.animate) << c.name;
    }
}

TEST(SceneManager, LastSnapshotAndEffectSelection) {
    struct Case {
        const char* name;
        int bg, fg1, fg2;
        bool setup;
        int selected, ground;
        int lastSs;
        const wchar_t* select;
    };
    const Case cases[] = {
        {"background is foreground 1", 4, 4, 5, true, -1, 2, 42, L"BG"},
        {"background is foreground 2", 4, 5, 4, true, 1, 0, 42, L"BG"},
        {"foregrounds share an input", 4, 6, 6, true, 1, 1, 42, L"FG1"},
        {"all apart", 4, 5, 6, true, 1, 2, -1, L"FG2"},
        {"unknown ground", 4, 5, 6, true, 1, 7, -1, L""},
        {"no system setup: the preview's own", 4, 5, 6, false, 1, 2, -1, L"FG1"},
    };
    for (const Case& c : cases) {
        SceneHarness h;
        h.state.nextId = 2;
        h.state.preview_.iInput = c.bg;
        h.state.preview_.iFGInput1 = c.fg1, h.state.preview_.iFGInput2 = c.fg2;
        h.state.preview_.wstrEffectCurrentSelect = L"FG1";
        h.state.setup = c.setup, h.state.selected = c.selected, h.state.ground = c.ground;
        int id = h.registerClient();
        h.manager.createScene(id);
        ASSERT_EQ(h.created.size(), 1u) << c.name;
        EXPECT_EQ(h.created[0].item.iLastSnapShotID, c.lastSs) << c.name;
        EXPECT_EQ(h.created[0].item.wstrEffectCurrentSelect, c.select) << c.name;
        EXPECT_EQ(h.state.derived.lastSnapshot, c.lastSs) << c.name;
        EXPECT_EQ(h.state.derived.effectSelect, c.select) << c.name;
    }
}

TEST(SceneManager, ANewSceneShowsRemovedReferencesAsNoneAndAManualFirstKey) {
    SceneHarness h;
    h.state.nextId = 9;
    tagSceneItem& p = h.state.preview_;
    p.iLogo1 = -2, p.iLogo2 = 4, p.iTitle1 = -2, p.iTitle2 = -2, p.iFGInput1 = -2, p.iFGInput2 = -2,
    p.iBGInput = -2;
    p.iTitle1PosX = 30, p.fLogo1PosX = 7.5f, p.bIsTransExist = false, p.bIsFileWarningExist = true;
    p.sceneItemEffect.fg1.chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    p.sceneItemEffect.fg1.chromakey.bDisableOthers = true;
    p.sceneItemEffect.fg2.chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    int id = h.registerClient();
    h.manager.createScene(id);
    ASSERT_EQ(h.created.size(), 1u);
    const tagSceneItem& item = h.created[0].item;
    EXPECT_EQ(item.iLogo1, -1);
    EXPECT_EQ(item.iLogo2, 4);
    EXPECT_EQ(item.iTitle1, -1);
    EXPECT_EQ(item.iFGInput1, -1);
    EXPECT_EQ(item.iBGInput, -1);
    EXPECT_EQ(item.iTitle1PosX, 0);
    EXPECT_EQ(item.fLogo1PosX, 0.0f);
    EXPECT_TRUE(item.bIsTransExist);
    EXPECT_FALSE(item.bIsFileWarningExist);
    EXPECT_EQ(item.sceneItemEffect.fg1.chromakey.eMode, SceneCommonDefine::CHROMAKEY_MODE_MANUAL);
    EXPECT_FALSE(item.sceneItemEffect.fg1.chromakey.bDisableOthers);
    EXPECT_EQ(item.sceneItemEffect.fg2.chromakey.eMode, SceneCommonDefine::CHROMAKEY_MODE_AUTO);

    // The reply in its create form, read by Python: the disk flag, then the item member by member
    // with its effect spelt out and the three reserved members.
    std::string packed = packRecord(&ptc_pack_SceneCommonDefine_tagCreateSceneParam_wire, h.created[0]);
    testing_support::TempRootGuard root;
    auto file = root.root() / "create.bin";
    std::ofstream(file, std::ios::binary) << packed;
    std::string cmd = std::string(PYTHON3) +
                      " -c \"import msgpack,sys; v=list(msgpack.Unpacker(open(sys.argv[1],'rb'),raw=True)); "
                      "print(len(v), v[0], v[2], v[3].rstrip(b'\\\\0').decode(), "
                      "all(type(x) in (int, float, bytes) for x in v))\" " +
                      file.string();
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    // 1 flag + 41 members + 6 snapshot items + 2 + 74 effect members (2 + 36 per foreground) + 3 reserved.
    EXPECT_EQ(out, "127 0 9 Scene 9 True\n");
}

TEST(SceneManager, ListsByIdAndByOrderWithLogoPositionsAsWholeNumbers) {
    SceneHarness h;
    h.items.ids = {1, 2, 3};
    h.state.order = "3,1,2,#";
    tagSceneItem s1;
    s1.iSceneID = 1, s1.iLogo1 = 6, s1.iLogo2 = 7;
    h.state.custom[1] = s1;
    h.state.logos[{0, 6}] = {12.9f, -3.7f};
    int id = h.registerClient();
    h.whole(id);
    h.batch(id, 0, 20);
    ASSERT_EQ(h.replies.size(), 2u);
    EXPECT_EQ(h.replies[0].ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h.replies[1].ids, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(h.replies[1].clientID, 0); // a batch of scenes names no client
    EXPECT_EQ(h.other, (std::vector<std::string>{"count 3"})); // the count comes before a batch
    const tagSceneItem& item = h.items_[0][0];
    EXPECT_EQ(item.fLogo1PosX, 12.0f);
    EXPECT_EQ(item.fLogo1PosY, -3.0f);
    EXPECT_EQ(item.fLogo2PosX, 0.0f); // logo 7 is in no list
    std::string decoded = decode("scene", h.replies[1]);
    EXPECT_EQ(decoded.find("error"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"items\": [3, 1, 2]"), std::string::npos) << decoded;
}

TEST(SceneManager, OrderRenameRemovalAndFileMarks) {
    SceneHarness h;
    h.items.ids = {1, 2};
    int id = h.registerClient();
    SceneCommonDefine::tagSceneSortList order;
    order.clientID = 77, order.sceneIDs = {2, 1};
    h.manager.setSceneOrder(order); // any client
    order.sceneIDs.clear();
    h.manager.setSceneOrder(order);
    h.manager.renameScene({77, 2, L"Two"});
    h.manager.removeScene({77, 1});
    h.manager.removeScene({id, 1});
    SceneCommonDefine::tagSceneFileWarning warning;
    warning.clientID = id, warning.sceneIDs = {1, 2};
    h.manager.setSceneFileWarning(warning);
    h.manager.resetSceneFileWarning(warning);
    warning.clientID = 77;
    h.manager.setSceneFileWarning(warning);
    EXPECT_EQ(h.state.calls, (std::vector<std::string>{"order 2,1,#", "order #", "rename 2 Two", "remove 1",
                                                       "warn 1 2", "clear 1 2"}));
    // The registered panel learnt each order the other client set.
    EXPECT_EQ(h.orders, (std::vector<std::vector<int>>{{2, 1}, {}}));
    h.orders.clear();
    for (const char* text : {"2,1,#", "#"}) {
        h.state.order = text;
        h.manager.getSceneOrder(id);
        h.manager.getSceneOrder(77);
    }
    EXPECT_EQ(h.orders, (std::vector<std::vector<int>>{{2, 1}, {}}));
    h.manager.setDefualtThumbnail({id, 1});
    h.manager.setTopSceneID({id, 1});
    h.manager.getTopSceneIDPCI(id);
    h.manager.save(id);
    h.manager.initialize(id);
    EXPECT_EQ(h.other, (std::vector<std::string>{"initialize 1"}));
}

// A panel learns of the scenes and their order what another client changed; the client that made the
// change is not told its own order back.
TEST(SceneManager, EveryOtherPanelLearnsTheStoredOrderOfAChange) {
    SceneHarness h;
    h.items.ids = {1, 2};
    h.state.order = "1,2,#";
    h.state.nextId = 3;
    h.state.inputTypes[-1] = 3;
    const int a = h.registerClient(), b = h.registerClient();
    SceneCommonDefine::tagSceneSortList order;
    order.clientID = a, order.sceneIDs = {2, 1};
    h.manager.setSceneOrder(order);
    EXPECT_EQ(h.orderClients, (std::vector<int>{b}));
    EXPECT_EQ(h.orders, (std::vector<std::vector<int>>{{2, 1}}));
    h.state.order = "2,1,3,#"; // the new scene, as the list stores it
    h.manager.createScene(b);
    h.manager.removeScene({a, 1});
    EXPECT_EQ(h.orderClients, (std::vector<int>{b, a, b}));
    EXPECT_EQ(h.orders.at(1), (std::vector<int>{2, 1, 3}));
    h.manager.unregisterCallBack(b);
    h.manager.setSceneOrder(order);
    EXPECT_EQ(h.orderClients.size(), 3u) << "a panel that went learns nothing";
}

// --- The title lists' own rules.

TEST(TitlerManager, RemovalMarksTheScenesOfItsLayerUpTo3000) {
    struct Case {
        const char* name;
        int listNo, id;
        std::map<std::pair<int, int>, int> after;
        std::vector<std::string> calls;
    };
    const std::map<std::pair<int, int>, int> before = {
        {{1, 0}, 7}, {{2, 1}, 7}, {{3, 0}, 3001}, {{4, 1}, 3001}};
    const Case cases[] = {
        {"list 1, id 7",
         1,
         7,
         {{{1, 0}, -2}, {{2, 1}, 7}, {{3, 0}, 3001}, {{4, 1}, 3001}},
         {"remove 0 7", "saveScenes"}},
        {"list 2, id 7",
         2,
         7,
         {{{1, 0}, 7}, {{2, 1}, -2}, {{3, 0}, 3001}, {{4, 1}, 3001}},
         {"remove 1 7", "saveScenes"}},
        {"3001 leaves the scenes, saved all the same", 1, 3001, before, {"remove 0 3001", "saveScenes"}},
        {"list 3 is list 2 without scene marks", 3, 7, before, {"remove 1 7", "saveScenes"}},
    };
    for (const Case& c : cases) {
        TitleHarness h;
        h.state.sceneTitles = before;
        int id = h.registerClient();
        h.manager.removeTitle({id + 1, c.id, c.listNo}); // a stranger changes nothing
        EXPECT_TRUE(h.state.calls.empty()) << c.name;
        h.manager.removeTitle({id, c.id, c.listNo});
        EXPECT_EQ(h.state.sceneTitles, c.after) << c.name;
        EXPECT_EQ(h.state.calls, c.calls) << c.name;
    }
}

TEST(TitlerManager, TitlerFoldersMustLieInsideTheTitleResources) {
    testing_support::TempRootGuard root;
    namespace fs = std::filesystem;
    const fs::path resources = root.root() / "TitleResources";
    fs::create_directories(resources / "Folder");
    fs::create_directories(root.root() / "elsewhere");
    fs::create_directory_symlink(root.root() / "elsewhere", resources / "link");
    struct Case {
        std::string folder;
        bool taken;
    };
    const Case cases[] = {
        {(resources / "Folder").string(), true},
        {resources.string(), false},
        {(resources / "Folder" / ".." / ".." / "elsewhere").string(), false},
        {(resources / "link").string(), false},
        {"/etc", false},
        {"Folder", false},
        {"", false},
    };
    for (const Case& c : cases) {
        TitleHarness h;
        const std::string base = resources.string();
        h.state.resourcesFolder = std::wstring(base.begin(), base.end());
        std::vector<std::string> heard;
        struct Listener : ITitlerManagerNotify {
            std::vector<std::string>& log;
            explicit Listener(std::vector<std::string>& l) : log(l) {}
            void onUpdateTitle1() override { log.push_back("1"); }
            void onUpdateTitle2() override { log.push_back("2"); }
            void updateTitle1EditNotify(std::vector<int>, int, int) override {}
            void updateTitle2EditNotify(std::vector<int>, int, int) override {}
            void updateTitle1DeleteNotify(std::vector<int>, int, int) override {}
            void updateTitle2DeleteNotify(std::vector<int>, int, int) override {}
            void updateTitle1ReplaceNotify(std::vector<int>, int, int) override {}
            void updateTitle2ReplaceNotify(std::vector<int>, int, int) override {}
            void updateInputNameInTitle1Notify(SceneCommonDefine::tagSystemModifyInputName) override {}
            void updateInputNameInTitle2Notify(SceneCommonDefine::tagSystemModifyInputName) override {}
        } listener(heard);
        int id = h.registerClient();
        h.manager.registerNotifyCallBack({&listener, id});
        std::wstring folder(c.folder.begin(), c.folder.end());
        h.manager.creatNewTitler({id, 2, 0, folder});
        h.manager.editTitler({id, folder});
        if (c.taken) {
            EXPECT_EQ(h.state.calls,
                      (std::vector<std::string>{"archives " + c.folder, "archives " + c.folder}));
            EXPECT_EQ(heard, (std::vector<std::string>{"2", "1", "2"}));
        } else {
            EXPECT_TRUE(h.state.calls.empty()) << c.folder;
            EXPECT_TRUE(heard.empty()) << c.folder;
        }
    }
}

TEST(TitlerManager, TheTitlersOwnOperationsWorkOnListOne) {
    TitleHarness h(0);
    h.items.ids = {1, 2, 4};
    ListItemReaders::ProjectTitleInfo titler;
    titler.id = 4, titler.type = SceneCommonDefine::TitleType_resource, titler.name = L"Old",
    titler.path = L"f/a.xml";
    h.state.custom[4] = titler;
    ListItemReaders::LibraryTitleInfo archive;
    archive.xmlPath = L"/lib/TitleResources/f/a.xml",
    archive.middleImagePath = L"/lib/TitleResources/f/m.png";
    h.state.resources[L"f/a.xml"] = archive;
    testing_support::TempRootGuard root;
    std::filesystem::create_directories(root.root() / "f");
    const std::string base = root.root().string(), folder = base + "/f";
    h.state.resourcesFolder = std::wstring(base.begin(), base.end());
    h.state.archives = {{L"Fresh", L"/lib/TitleResources/f/a.xml"},
                        {L"Other", L"/lib/TitleResources/f/b.xml"}};
    h.state.sceneTitles = {{{1, 0}, 4}, {{1, 1}, 4}};
    int id = h.registerClient();

    h.manager.getTitlerPath({id, 4, 0});
    h.manager.getTitlerPath({id, 2, 0}); // an input title has no archive
    h.manager.getTitlerPath({id + 1, 4, 0});
    EXPECT_EQ(h.paths, (std::vector<std::wstring>{L"/lib/TitleResources/f/a.xml", L""}));

    h.manager.editTitler({id, std::wstring(folder.begin(), folder.end())});
    h.manager.renameTitle({id, 4, 2, L"New"});
    h.manager.renameTitle({id, 4, 3, L"Nowhere"});
    h.manager.deleteTitle({0, 4});
    EXPECT_EQ(h.state.calls,
              (std::vector<std::string>{"archives " + folder, "retitle 0 4 Fresh", "rename 1 4 New",
                                        "remove 0 4", "saveScenes", "saveLists"}));
    EXPECT_EQ((h.state.sceneTitles[{1, 0}]), -2);
    EXPECT_EQ((h.state.sceneTitles[{1, 1}]), 4);

    h.state.calls.clear();
    SceneCommonDefine::tagOptionSortList order;
    order.itemIDs = {5, 2, 9};
    h.manager.setTitle2Order(order);
    order.itemIDs.clear();
    h.manager.setTitle1Order(order);
    EXPECT_EQ(h.state.calls, (std::vector<std::string>{"order 1 5,2,9,#", "order 0 #"}));
}

TEST(TitlerManager, ItemsByTypeFromResetSlots) {
    TitleHarness h(1);
    h.items.ids = {1, 2, 3, 4};
    ListItemReaders::ProjectTitleInfo gone;
    gone.id = 3, gone.type = SceneCommonDefine::TitleType_resource, gone.name = L"Gone", gone.path = L"none";
    h.state.custom[3] = gone;
    ListItemReaders::ProjectTitleInfo bars;
    bars.id = 4, bars.type = SceneCommonDefine::TitleType_colorbar, bars.name = L"Bars", bars.port = 7;
    h.state.custom[4] = bars;
    int id = h.registerClient();
    h.whole(id);
    h.batch(id, 0, 20);
    ASSERT_EQ(h.items_.size(), 2u);
    for (const auto& items : h.items_) {
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[0].wstrMiddleImagePath, L"/lib/TitleImages/m.png");
        EXPECT_EQ(items[0].wstrThumbnailAlphaPath, L"/lib/TitleImages/a.png");
        EXPECT_FALSE(items[0].bIsInput);
        EXPECT_EQ(items[0].iYear, 2026);
        EXPECT_TRUE(items[1].bIsInput);
        EXPECT_EQ(items[1].iPortNum, 2);
        EXPECT_TRUE(items[1].wstrMiddleImagePath.empty());
        EXPECT_FLOAT_EQ(items[2].fDensity, 100.0f); // its library entry is gone: defaults
        EXPECT_EQ(items[2].iSpare, -1);
        EXPECT_EQ(items[2].wstrName, L"Gone");
        EXPECT_EQ(items[3].iPortNum, -1); // colour bar: id, name and type only
        EXPECT_EQ(items[3].iType, SceneCommonDefine::TitleType_colorbar);
    }
    EXPECT_EQ(h.replies[0].clientID, 0); // the title service's whole list names no client
    std::string decoded = decode("title", h.replies[1]);
    EXPECT_EQ(decoded.find("error"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("\"items\": [1, 2, 3, 4]"), std::string::npos) << decoded;
    EXPECT_EQ(h.wrongLayer, 0);
}

} // namespace
