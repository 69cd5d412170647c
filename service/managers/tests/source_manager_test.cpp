// The add-source service over a fake of the project's lists: limits, duplicates, the items made per
// source, their place after the anchor, the media player mirrored between the lists, and the source
// list read by Python's msgpack.
#include <svcmanagers/SourceManager.h>

#include <fixtures/TempRoot.h>

#include "ptc_records_AddSourceDef.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using List = SourceManager::List;

// The lists as items in display order (the fake keeps one order per list and inserts after anchors).
struct FakeLists : SourceManager::Source {
    struct Item {
        int id;
        int type;
        int port; // AUX: input id
        std::wstring name, path, thumbnail;
        KeyDefine::TitleInfo_t info{};
    };
    // Seeds a list directly, past insert(), with an id the test picks. Nothing compares it with
    // nextId, so it must not be an id that later inserts will hand out.
    static Item make(int id, int type, int port, std::wstring name = L"", std::wstring path = L"",
                     KeyDefine::TitleInfo_t info = {}) {
        Item i{id, type, port, std::move(name), std::move(path), L"", info};
        return i;
    }
    // All four keys exist from the start because find() is const and uses at(), which throws for a
    // missing key.
    std::map<List, std::vector<Item>> lists{
        {List::Input, {}}, {List::Title1, {}}, {List::Title2, {}}, {List::Aux, {}}};
    std::vector<std::string> calls;
    int nextId = 100;

    // Ports run from 20 upwards, away from the source numbers 0 to 7 that the tests pick, so a
    // limit case is decided by the count and not by a duplicate.
    void fillWith(List list, int n) {
        for (int i = 0; i < n; ++i)
            lists[list].push_back(make(nextId++, 3, 20 + i));
    }
    const Item* find(List list, int id) const {
        for (const Item& i : lists.at(list))
            if (i.id == id)
                return &i;
        return nullptr;
    }
    // Gives the item the next id, whatever id it came with, and puts it right behind the anchor:
    // with ids 1 and 2 and anchor 1 it lands between them. An anchor that matches nothing, such as
    // 0, appends. The returned id can serve as the anchor for the next item.
    int insert(List list, Item item, int anchor) {
        auto& l = lists[list];
        item.id = nextId++;
        auto at = std::find_if(l.begin(), l.end(), [&](const Item& i) { return i.id == anchor; });
        l.insert(at == l.end() ? l.end() : at + 1, item);
        return item.id;
    }

    bool setupLoaded() override { return true; }
    std::wstring inputName(int index) override { return L"CAM " + std::to_wstring(index + 1); }
    // Offset from the index so that the packed source list shows the two apart: index 0 gives 10.
    int connector(int index) override { return 10 + index; }
    bool loaded(List) override { return true; }
    int count(List list) override { return static_cast<int>(lists[list].size()); }
    std::string order(List list) override {
        std::string text;
        for (const Item& i : lists[list])
            text += std::to_string(i.id) + ",";
        return text + "#";
    }
    // Ascending ids whatever the display order: a list shown as 5, 2 is "5,2,#" in order() but 2,
    // 5 here.
    std::vector<int> asStored(List list) override {
        std::vector<int> ids;
        for (const Item& i : lists[list])
            ids.push_back(i.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    bool input(int id, ListItemReaders::InputItemInfo& out) override {
        const Item* i = find(List::Input, id);
        if (!i)
            return false;
        out.id = i->id, out.type = i->type, out.port = i->port, out.name = i->name, out.path = i->path;
        return true;
    }
    bool aux(int id, ListItemReaders::AuxItemInfo& out) override {
        const Item* i = find(List::Aux, id);
        if (!i)
            return false;
        out.id = i->id, out.type = i->type, out.inputId = i->port, out.name = i->name, out.path = i->path;
        return true;
    }
    // An unknown id returns false and leaves out as it was. The info copied here carries the key
    // values that one title layer takes from the other.
    bool title(List list, int id, SceneItemReaders::TitleInfo& out) override {
        const Item* i = find(list, id);
        if (!i)
            return false;
        out.type = i->type, out.port = i->port, out.info = i->info;
        return true;
    }
    int add(const ProjectItemMakers::NewInput& n, int anchor) override {
        return insert(List::Input, {0, n.type, n.port, n.name, n.path, n.thumbnail}, anchor);
    }
    int add(List list, const ProjectItemMakers::NewTitle& n, int anchor) override {
        return insert(list, {0, n.type, n.port, n.name, n.path, L"", n.info}, anchor);
    }
    int add(const ProjectItemMakers::NewAux& n, int anchor) override {
        return insert(List::Aux, {0, n.type, n.inputId, n.name, n.path, n.thumbnail}, anchor);
    }
    // The list goes in as its enum number, so the input list reads "save 0" and the AUX list "save
    // 3". Sharing calls with announce() keeps the order of the two visible.
    void save(List list) override { calls.push_back("save " + std::to_string(static_cast<int>(list))); }
    void announce(emSourceType kind) override { calls.push_back("announce " + std::to_string(kind)); }
};

// Keeps the add replies as text in one vector, so a test compares the whole sequence and an extra
// or missing reply fails it. The state numbers the tests expect are 0 for done, 2 for a source
// already there and 3 for too many.
struct Panel : ISourceManagerCallBack {
    int id = 0;
    std::vector<std::string> replies;
    std::vector<AddSourceDef::_tagSourceParam> lists;
    void getClientID(int clientID) override { id = clientID; }
    void getSourceListCallBack(AddSourceDef::_tagSourceParam l) override { lists.push_back(l); }
    void addTitlesCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        replies.push_back("titles " + std::to_string(s));
    }
    void addInputsCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        replies.push_back("inputs " + std::to_string(s));
    }
    void addAUXsCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        replies.push_back("auxs " + std::to_string(s));
    }
    void onUpdateProgressCallBack(float) override { replies.push_back("progress"); }
};

// The manager owns the fake through the unique_ptr; the raw pointer stays for the tests to seed
// and inspect, and is good only while the manager lives. lists is declared first because the
// manager's initialiser reads it.
struct Fixture {
    FakeLists* lists;
    SourceManager manager;
    Panel panel;
    Fixture() : lists(new FakeLists), manager(std::unique_ptr<SourceManager::Source>(lists)) {
        manager.registerCallBack(&panel);
    }
    // The client id comes from registration, and an anchor of 0 matches no item in the fake, so by
    // default the picked sources go to the end.
    AddSourceDef::_tagAddSourceSelectedParam pick(std::vector<int> sources, int after = 0) {
        AddSourceDef::_tagAddSourceSelectedParam r;
        r.clientID = panel.id, r.afterID = after, r.sources = sources,
        r.count = static_cast<int>(sources.size());
        return r;
    }
};

// The cases show a limit of 99 items and an all-or-nothing rule: 98 + 1 = 99 is accepted, 98 + 2 =
// 100 adds neither, and picking 4 and 2 with 2 already present leaves out 4 as well.
TEST(SourceManager, LimitsAndDuplicates) {
    struct Case {
        const char* name;
        List list;
        int filled;
        std::vector<int> already; // sources added first
        std::vector<int> picked;
        std::string reply;
        int countAfter;
    };
    const Case cases[] = {
        {"98 inputs take one", List::Input, 98, {}, {2}, "inputs 0", 99},
        {"98 inputs refuse two", List::Input, 98, {}, {2, 3}, "inputs 3", 98},
        {"black twice", List::Input, 0, {6}, {6}, "inputs 2", 1},
        {"black and colour bar into an empty list", List::Input, 0, {}, {6, 7}, "inputs 0", 2},
        {"video input 2 twice on the AUX list", List::Aux, 0, {2}, {4, 2}, "auxs 2", 1},
        {"colour bar twice on the AUX list", List::Aux, 0, {7}, {7}, "auxs 2", 1},
        {"video input 1 beside PGM on the AUX list", List::Aux, -1, {}, {0}, "auxs 0", 2},
        {"video input 1 beside PGM twice", List::Aux, -1, {0}, {0}, "auxs 2", 2},
        {"98 AUX sources refuse two", List::Aux, 98, {}, {6, 7}, "auxs 3", 98},
        {"title 1 port taken", List::Title1, 0, {3}, {3}, "titles 2", 1},
        {"97 titles take two", List::Title2, 97, {}, {0, 1}, "titles 0", 99},
    };
    for (const Case& c : cases) {
        Fixture f;
        // PGM is stored with input id 0, the same as video input 1, so a duplicate check on the id
        // alone would refuse that input; the type has to count too.
        if (c.filled < 0) // the factory AUX list: PGM, read from the older form with input id 0
            f.lists->lists[List::Aux].push_back(FakeLists::make(101, SceneCommonDefine::AUX_PGM, 0, L"PGM"));
        else
            f.lists->fillWith(c.list, c.filled);
        auto send = [&](std::vector<int> picked) {
            auto r = f.pick(picked);
            switch (c.list) {
            case List::Input:
                f.manager.addInputs(r);
                break;
            case List::Aux:
                f.manager.addAUXs(r);
                break;
            case List::Title1:
                f.manager.addTitle1(r);
                break;
            case List::Title2:
                f.manager.addTitle2(r);
                break;
            }
        };
        if (!c.already.empty())
            send(c.already);
        // Drops the reply to the preparatory request, while its items stay in the list and are
        // part of countAfter.
        f.panel.replies.clear();
        send(c.picked);
        EXPECT_EQ(f.panel.replies, (std::vector<std::string>{c.reply})) << c.name;
        EXPECT_EQ(f.lists->count(c.list), c.countAfter) << c.name;
    }
}

// Picks 6, 4, 7 after item 1 give 1, Black, CAM 5, Color Bar, 2. Placing each pick straight behind
// item 1 would reverse them, so each has to follow the one before.
TEST(SourceManager, ItemsPerSourceFollowTheAnchorInPickedOrder) {
    Fixture f;
    f.lists->lists[List::Input] = {FakeLists::make(1, 3, 0, L"A"), FakeLists::make(2, 3, 1, L"B")};
    f.manager.addInputs(f.pick({6, 4, 7}, 1));
    const auto& l = f.lists->lists[List::Input];
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].id, 1);
    EXPECT_EQ(l[1].name, L"Black");
    EXPECT_EQ(l[1].type, SceneCommonDefine::COMMON_INPUT_BLACK);
    EXPECT_EQ(l[1].port, 6);
    EXPECT_EQ(l[2].name, L"CAM 5");
    EXPECT_EQ(l[2].type, SceneCommonDefine::COMMON_INPUT_INPUT);
    EXPECT_EQ(l[3].name, L"Color Bar");
    EXPECT_EQ(l[3].type, SceneCommonDefine::COMMON_INPUT_COLORBAR);
    EXPECT_EQ(l[3].thumbnail, L"root/Resources/Projects/CurrentProject/ProjectResource/colorBar.png");
    EXPECT_EQ(l[4].id, 2);
    // Three items were added, yet there is one save and one announcement, with the save first.
    EXPECT_EQ(f.lists->calls, (std::vector<std::string>{"save 0", "announce 5"}));

    f.manager.addAUXs(f.pick({3, 6}));
    const auto& a = f.lists->lists[List::Aux];
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].type, SceneCommonDefine::AUX_INPUT);
    EXPECT_EQ(a[0].port, 3);
    EXPECT_EQ(a[0].name, L"CAM 4"); // the setup's name, with no source list read before
    EXPECT_EQ(a[1].type, SceneCommonDefine::AUX_BLACK);
    EXPECT_EQ(f.lists->calls.back(), "announce 6");
}

// Title 2 holds two items on port 2, and the image comes first with zero key values. A lookup by
// port alone would take those zeros; pick 2 must get the input title's 0.25 and 0.75, while pick 3
// has no counterpart and stays at 0.
TEST(SourceManager, ATitleKeysAsTheOtherLayersTitleOfTheSameInput) {
    Fixture f;
    KeyDefine::TitleInfo_t keyed{};
    keyed.fClip = 0.25f, keyed.fGain = 0.5f, keyed.fDensity = 0.75f;
    f.lists->lists[List::Title2] = {
        FakeLists::make(5, SceneCommonDefine::TitleType_image, 2),
        FakeLists::make(6, SceneCommonDefine::TitleType_input, 2, L"", L"", keyed)};
    f.manager.addTitle1(f.pick({2, 3}));
    const auto& l = f.lists->lists[List::Title1];
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].type, SceneCommonDefine::TitleType_input);
    EXPECT_FLOAT_EQ(l[0].info.fClip, 0.25f);
    EXPECT_FLOAT_EQ(l[0].info.fDensity, 0.75f);
    EXPECT_FLOAT_EQ(l[1].info.fClip, 0.0f);
    EXPECT_EQ(f.panel.replies, (std::vector<std::string>{"titles 0"}));
    EXPECT_EQ(f.lists->calls.back(), "announce 3");
}

// Target 1 is the AUX list and target 0 the input list. The input list's movie is copied to AUX
// with its name and path; from then on both lists have a player, so two further requests get state
// 2.
TEST(SourceManager, TheMediaPlayerIsMirroredAndKeptSingle) {
    Fixture f;
    f.lists->lists[List::Input] = {
        FakeLists::make(1, SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE, -1, L"clip", L"/m/clip.j4m")};
    AddSourceDef::_tagAddMediaPlayerSelectedParam r;
    r.clientID = f.panel.id, r.target = 1;
    f.manager.addMediaPlayer(r);
    ASSERT_EQ(f.lists->lists[List::Aux].size(), 1u);
    const auto& a = f.lists->lists[List::Aux][0];
    EXPECT_EQ(a.type, SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE);
    EXPECT_EQ(a.name, L"clip");
    EXPECT_EQ(a.path, L"/m/clip.j4m");
    f.manager.addMediaPlayer(r); // one per list
    r.target = 0;
    f.manager.addMediaPlayer(r);
    r.target = 2; // no such list
    f.manager.addMediaPlayer(r);
    EXPECT_EQ(f.panel.replies, (std::vector<std::string>{"auxs 0", "auxs 2", "inputs 2"}));
    EXPECT_EQ(f.lists->calls, (std::vector<std::string>{"save 3", "announce 6"}));

    Fixture g; // nothing to mirror: an unnamed movie clip
    // With 99 items and no player among them, the later request for the input list meets the limit
    // (3) and not the duplicate check (2).
    g.lists->fillWith(List::Input, 99);
    r.clientID = g.panel.id, r.target = 1;
    g.manager.addMediaPlayer(r);
    r.target = 0;
    g.manager.addMediaPlayer(r);
    EXPECT_EQ(g.panel.replies, (std::vector<std::string>{"auxs 0", "inputs 3"}));
    EXPECT_EQ(g.lists->lists[List::Aux][0].type, SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE);
    EXPECT_TRUE(g.lists->lists[List::Aux][0].name.empty());
}

// Uses an id that registration did not hand out. The empty replies, lists and calls show that the
// panel hears nothing and no list is saved or announced.
TEST(SourceManager, StrangersGetNothing) {
    Fixture f;
    auto r = f.pick({1});
    r.clientID = f.panel.id + 1;
    f.manager.addInputs(r);
    f.manager.addAUXs(r);
    f.manager.addTitle1(r);
    f.manager.getSourceList(r.clientID);
    EXPECT_TRUE(f.panel.replies.empty());
    EXPECT_TRUE(f.panel.lists.empty());
    EXPECT_TRUE(f.lists->calls.empty());
}

TEST(SourceManager, SourceListReadByPython) {
    Fixture f;
    f.manager.getSourceList(f.panel.id);
    ASSERT_EQ(f.panel.lists.size(), 1u);
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_AddSourceDef__tagSourceParam_wire(&b, f.panel.lists[0]);
    testing_support::TempRootGuard root;
    auto file = root.root() / "sources.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Python opens it, and the bytes are copied before the buffer is destroyed below.
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    // The script sits in double quotes for the shell, so it uses single quotes only, and bytes(1)
    // makes the NUL without a backslash. Fields 0 and 3 are msgpack streams of their own and need
    // a second unpacking; raw=True keeps strings as bytes, which leaves their closing NUL visible.
    std::string cmd = std::string(PYTHON3) +
                      " -c \"import msgpack,sys; t=list(msgpack.Unpacker(open(sys.argv[1],'rb'),raw=True)); "
                      "v=list(msgpack.Unpacker(__import__('io').BytesIO(t[0]),raw=True)); "
                      "s=list(msgpack.Unpacker(__import__('io').BytesIO(t[3]),raw=True)); "
                      "print(t[1], t[4], v[0:3], v[-3:], [x.rstrip(bytes(1)).decode() if type(x) is bytes "
                      "else x for x in s])\" " +
                      file.string();
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    // Six inputs and two further sources. The inputs are a flat run of index, connector and name,
    // so the last three values are 5, 10 + 5 = 15 and "CAM 6". If popen fails, out is empty and
    // this fails.
    EXPECT_EQ(out, "6 2 [0, 10, b'CAM 1\\x00'] [5, 15, b'CAM 6\\x00'] ['Black', 0, 'Color Bar', 1]\n");
}

} // namespace
