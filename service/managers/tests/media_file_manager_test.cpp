// The media-file dialog over a fake of the libraries and the project lists: the offered lists and
// their pages, limits, the confirm and no-limit flags, the picked order after the anchor, the notices
// of added items, and new titler titles only from inside the title resources.
#include <svcmanagers/MediaFileManager.h>

#include <fixtures/TempRoot.h>

#include "ptc_records_AddSourceDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Target = MediaFileManager::Target;

// Stands in for both sides the manager talks to: the libraries it offers from (titles, logos) and
// the project lists it adds to (lists). Tests fill the fields directly, run the manager, then read
// lists and calls to see what was changed, saved and announced.
struct FakeMedia : MediaFileManager::Source {
    struct Item {
        int id;
        std::wstring name, path;
    };
    std::map<Target, std::vector<Item>> lists;
    std::vector<MediaLibraryNodes::Node> titles, logos;
    std::wstring resources = L"/lib/TitleResources";
    std::vector<std::string> calls;
    // Starts well above the library ids (1 to 43) and the hand-made item ids 7 and 8, so an id
    // given out here cannot be mistaken for either of them.
    int nextId = 500;

    // Key and path get the same full path, from which the manager has to derive the shorter path
    // it stores. The bare thumbnail name lets a test see whether a folder was put in front of it.
    static MediaLibraryNodes::Node node(uint32_t id, const std::wstring& name, const std::wstring& key,
                                        uint32_t parent = 0, bool folder = false) {
        MediaLibraryNodes::Node n;
        n.id = id, n.name = name, n.key = n.path = key, n.parent = parent, n.folder = folder,
        n.thumbnail = L"t.png";
        return n;
    }
    // Takes up places in a list without matching a library entry: the paths other0, other1 and so
    // on equal no offered path, so these items count against the limit but are not reported as
    // already present.
    void fill(Target t, int n) {
        for (int i = 0; i < n; ++i)
            lists[t].push_back({nextId++, L"", L"other" + std::to_wstring(i)});
    }

    bool loaded(Target) override { return true; }
    int count(Target t) override { return static_cast<int>(lists[t].size()); }
    std::vector<std::wstring> itemPaths(Target t) override {
        std::vector<std::wstring> out;
        for (const Item& i : lists[t])
            out.push_back(i.path);
        return out;
    }
    std::vector<MediaLibraryNodes::Node> titleNodes() override { return titles; }
    std::vector<MediaLibraryNodes::Node> logoNodes() override { return logos; }
    std::wstring titleImagesFolder() override { return L"/lib/TitleImages"; }
    std::wstring titleResourcesFolder() override { return resources; }
    std::wstring logosFolder() override { return L"/lib/Logos"; }
    // Inserts directly behind the item whose id is the anchor, or at the end when no item has that
    // id, as with the anchor 0 that pick() uses by default. The returned id can serve as the
    // anchor of the next insertion.
    int add(Target t, const MediaFileManager::NewItem& item, int anchor) override {
        auto& l = lists[t];
        auto at = std::find_if(l.begin(), l.end(), [&](const Item& i) { return i.id == anchor; });
        int id = nextId++;
        // The iterator is advanced only when the anchor was found; stepping past end() would be
        // undefined.
        l.insert(at == l.end() ? l.end() : at + 1, Item{id, item.name, item.path});
        return id;
    }
    // Saves and announcements go into one log, so a test can check their order as well as their
    // number.
    void save(Target t) override { calls.push_back("save " + std::to_string(static_cast<int>(t))); }
    void announce(emSourceType kind) override { calls.push_back("announce " + std::to_string(kind)); }
    // Plays a loader that cannot read broken.xml and drops it, keeping the order of the rest. It
    // does not check where a name leads, so a name such as ../../x.xml has to be stopped by the
    // manager before or after this call.
    std::vector<MediaFileManager::ArchiveInfo> loadArchives(const std::wstring& folder,
                                                            const std::vector<std::wstring>& names) override {
        std::vector<MediaFileManager::ArchiveInfo> out;
        for (const auto& n : names)
            if (n != L"broken.xml")
                out.push_back({L"A " + n, folder + L"/" + n});
        return out;
    }
};

// Plays the dialog as both the callback and the notify receiver. Callbacks that this manager is
// not expected to use write "never" to the log, so a stray one breaks the tests that compare the
// whole log.
struct Panel : IMediaFileManagerCallBack, IMediaFileManagerNotify {
    int id = 0;
    std::vector<std::string> log;
    std::vector<AddSourceDef::_tagMediaFileInfoParam> pages;
    std::vector<AddSourceDef::_tagAddMediaFileStatusParam> statuses;
    std::vector<unsigned> fileIds;
    // The id has to arrive here during registerCallBack, because the fixture reads it straight
    // afterwards and the requests carry it.
    void getClientID(int clientID) override { id = clientID; }
    void getTitleResourceCallBack(AddSourceDef::_tagAddParam) override { log.push_back("never"); }
    void getLogoResourceCallBack(AddSourceDef::_tagAddParam) override { log.push_back("never"); }
    void getInputResourceCallBack(AddSourceDef::_tagAddParam) override { log.push_back("never"); }
    void getAUXResourceCallBack(AddSourceDef::_tagAddParam) override { log.push_back("never"); }
    void addTitlesCallBack(AddSourceDef::ADDSOURCESTATE) override { log.push_back("never"); }
    void addLogosCallBack(AddSourceDef::ADDSOURCESTATE) override { log.push_back("never"); }
    void addInputsCallBack(AddSourceDef::ADDSOURCESTATE) override { log.push_back("never"); }
    void addAUXsCallBack(AddSourceDef::ADDSOURCESTATE) override { log.push_back("never"); }
    void onUpdateProgressCallBack(float) override { log.push_back("never"); }
    void initializeAuxListCallBack(int n) override { log.push_back("aux " + std::to_string(n)); }
    // The four page callbacks share one vector, so a page is found by the order of the requests
    // and not by the list it came from.
    void getAUXResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam p) override { pages.push_back(p); }
    void initializeLogoListCallBack(int n) override { log.push_back("logos " + std::to_string(n)); }
    void getLogoResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam p) override { pages.push_back(p); }
    void initializeTitleListCallBack(int n) override { log.push_back("titles " + std::to_string(n)); }
    void getTitleResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam p) override { pages.push_back(p); }
    void initializeInputListCallBack(int n) override { log.push_back("inputs " + std::to_string(n)); }
    void getInputResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam p) override { pages.push_back(p); }
    // Statuses of the add requests are collected together as well; a test that looks at one list
    // clears the vector before the request it wants to judge.
    void addToAUXsCallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    void addToLogo1CallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    void addToLogo2CallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    void addToTitle1CallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    void addToTitle2CallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    void addToInputCallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override { statuses.push_back(s); }
    // The state is logged as its number behind a label for the list: "new1 0" is an accepted
    // request for title 1 and "new1 3" a refused one.
    void createNewInTitle1CallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("new1 " + std::to_string(s));
    }
    void createNewInTitle2CallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("new2 " + std::to_string(s));
    }
    void createNewInInputCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("newIn " + std::to_string(s));
    }
    void createNewInAuxCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("newAux " + std::to_string(s));
    }
    // Keeps the ids in order of arrival, and checks on every notice that the reserved field has
    // all 32 bits set.
    void updateFileIDNotify(AddSourceDef::_tagMediaFileUpdateFileID n) override {
        fileIds.push_back(n.fileID);
        EXPECT_EQ(n.reserved, 0xFFFFFFFFu);
    }
};

struct Fixture {
    // The manager owns the fake through its unique_ptr; this plain pointer is for looking inside
    // and is valid as long as the manager lives. It must stay declared before the manager, because
    // members are initialised in declaration order and the manager's initialiser reads it.
    FakeMedia* media;
    MediaFileManager manager;
    Panel panel;
    Fixture() : media(new FakeMedia), manager(std::unique_ptr<MediaFileManager::Source>(media)) {
        manager.registerCallBack(&panel);
        // Must follow registerCallBack: before that the panel's id is still 0 and the notices
        // would be registered under the wrong client.
        manager.registerNotify({&panel, panel.id});
        // Title images 1 to 3, an empty titler folder 40, folder 41 with titles 42 and 43.
        for (uint32_t i = 1; i <= 3; ++i)
            media->titles.push_back(FakeMedia::node(i, L"Image " + std::to_wstring(i),
                                                    L"/lib/TitleImages/image" + std::to_wstring(i)));
        // The folder and its two titles, which name it as parent 41, join the three images, giving
        // the six nodes the title list reports.
        media->titles.push_back(FakeMedia::node(41, L"Folder", L"/lib/TitleResources/F", 0, true));
        media->titles.push_back(FakeMedia::node(42, L"Titler 42", L"/lib/TitleResources/F/42.xml", 41));
        media->titles.push_back(FakeMedia::node(43, L"Titler 43", L"/lib/TitleResources/F/43.xml", 41));
        // Nine logos are more than the seven a project logo list takes, so offering them shows
        // that the project limit does not shorten the offered list. Their ids 1 to 3 repeat those
        // of the title images: an id has a meaning only within its own library.
        for (uint32_t i = 1; i <= 9; ++i)
            media->logos.push_back(
                FakeMedia::node(i, L"Logo " + std::to_wstring(i), L"/lib/Logos/L" + std::to_wstring(i)));
    }
    // Builds a request from this panel. The confirm argument becomes isSkipExisting and noLimit
    // becomes isSkipCountCheck; with both left false, a pick that is too large or already present
    // is refused as a whole.
    AddSourceDef::_tagAddMediaFileSelectedParam pick(std::vector<int> ids, bool confirm = false,
                                                     bool noLimit = false, int after = 0) {
        AddSourceDef::_tagAddMediaFileSelectedParam r;
        r.clientID = panel.id, r.afterID = after, r.isSkipExisting = confirm, r.isSkipCountCheck = noLimit;
        r.fileIDs = ids, r.count = static_cast<int>(ids.size());
        return r;
    }
};

TEST(MediaFileManager, OfferedListsAndTheirPages) {
    Fixture f;
    f.manager.initializeTitleList(f.panel.id);
    f.manager.initializeLogoList(f.panel.id);
    f.manager.initializeTitleList(f.panel.id + 1); // a stranger
    // Two entries for three requests: the one with an unknown client id got no answer at all.
    EXPECT_EQ(f.panel.log, (std::vector<std::string>{"titles 6", "logos 9"}));
    // Asks for four nodes from position 0. Of the six titles this returns positions 0 to 3 and
    // leaves 2 remaining.
    AddSourceDef::_tagMediaFileAddNumParam r{f.panel.id, 0, 4};
    f.manager.getTitleResources(r);
    // From position 4 only two nodes are left although four are asked for, so both following pages
    // must hold 2 and report 0 remaining. Inputs and auxes page through the same title nodes.
    r.start = 4;
    f.manager.getInputResources(r);
    f.manager.getAUXResources(r); // another dialog paging the same list gets the same answer
    // A start behind the last of the nine logos, and then a negative one, must each be answered
    // with an empty page and not with silence or a read outside the list.
    r.start = 10;
    f.manager.getLogoResources(r);
    r.start = -1;
    f.manager.getLogoResources(r);
    // Stops the test if a page is missing, since the checks below index into the vector.
    ASSERT_EQ(f.panel.pages.size(), 5u);
    EXPECT_TRUE(f.panel.pages[4].items.empty());
    EXPECT_EQ(f.panel.pages[4].remaining, 0);
    const auto& first = f.panel.pages[0];
    EXPECT_EQ(first.clientID, 0); // a page names no client, yet reaches only its caller
    EXPECT_EQ(first.count, 4);
    EXPECT_EQ(first.remaining, 2);
    // The stored thumbnail name t.png of a title image gets the title images folder in front,
    // unlike that of the titler titles checked below.
    EXPECT_EQ(first.items[0].thumbnailPath, L"/lib/TitleImages/t.png");
    EXPECT_TRUE(first.items[3].isFolder);
    EXPECT_EQ(first.items[3].id, 41u);
    for (int i : {1, 2}) {
        EXPECT_EQ(f.panel.pages[i].count, 2);
        EXPECT_EQ(f.panel.pages[i].remaining, 0);
        EXPECT_EQ(f.panel.pages[i].items[0].folderID, 41u);
        EXPECT_EQ(f.panel.pages[i].items[0].thumbnailPath, L"t.png"); // titler titles: as stored
    }
    EXPECT_EQ(f.panel.pages[3].count, 0);
    EXPECT_TRUE(f.panel.pages[3].items.empty());

    // The page as Python reads it: seven numbers and thirteen items per node.
    simplebuffer b;
    // The buffer is filled by the wire packer, copied to a file and then destroyed; b.data must
    // not be used after that.
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_AddSourceDef__tagMediaFileInfoParam_wire(&b, first);
    testing_support::TempRootGuard root;
    auto file = root.root() / "page.bin";
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // Python opens the file.
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    // The fifth value, t[4], is itself a packed blob holding the nodes one after another, so it is
    // unpacked a second time. Every 13th value is a node's id, and v[40] is 3 * 13 + 1, the second
    // value of the fourth node: the folder flag of node 41.
    std::string cmd =
        std::string(PYTHON3) +
        " -c \"import msgpack,sys,io; t=list(msgpack.Unpacker(open(sys.argv[1],'rb'),raw=True)); "
        "v=list(msgpack.Unpacker(io.BytesIO(t[4]),raw=True)); "
        "print(len(t), t[2], t[3], len(v)//13, [v[i] for i in range(0, len(v), 13)], v[40])\" " +
        file.string();
    std::string out;
    // If Python cannot be started or fails, the text stays empty or incomplete and the comparison
    // below reports it.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 512> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    EXPECT_EQ(out, "7 4 2 4 [1, 2, 3, 41] True\n");
}

// Each row sends one pick, after an optional earlier one, and checks the reply together with the
// resulting list length, so a refusal that still added something would show.
TEST(MediaFileManager, LimitsAndTheConfirmAndNoLimitFlags) {
    struct Case {
        const char* name;
        Target target;
        int filled;
        std::vector<int> already; // picked and added first
        std::vector<int> picked;
        bool confirm, noLimit;
        // State 0 means accepted, 2 that a picked item is already in the list and 3 that the
        // places do not suffice. The free count is the one before the pick is added: with 97 of 99
        // inputs it stays 2 even when two go in.
        int state, freeCount, countAfter;
        // Names of the picked items that are already in the list, filled in for state 2.
        std::vector<std::wstring> names;
    };
    // Lifting the limit check does not lift the limit: of three picks for 97 inputs two are added
    // and the list stops at 99, and a full logo list stays at 7, both with state 0. A picked
    // folder is passed over without an error, so {41, 2} adds just image 2.
    const Case cases[] = {
        {"97 inputs and 3 picked", Target::Input, 97, {}, {1, 2, 3}, false, false, 3, 2, 97, {}},
        {"the same without the limit: two go in",
         Target::Input,
         97,
         {},
         {1, 2, 3},
         false,
         true,
         0,
         2,
         99,
         {}},
        {"one picked title is in title 1",
         Target::Title1,
         0,
         {42},
         {42, 43},
         false,
         false,
         2,
         98,
         1,
         {L"Titler 42"}},
        {"confirmed: only the other is added", Target::Title1, 0, {42}, {42, 43}, true, false, 0, 98, 2, {}},
        {"logos limited to 7", Target::Logo1, 7, {}, {1}, false, false, 3, 0, 7, {}},
        {"full logos without the limit: nothing added", Target::Logo2, 7, {}, {1}, false, true, 0, 0, 7, {}},
        {"a folder is nothing", Target::Aux, 0, {}, {41, 2}, false, false, 0, 99, 1, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for every row, so no list or status carries over.
        Fixture f;
        f.media->fill(c.target, c.filled);
        auto send = [&](const AddSourceDef::_tagAddMediaFileSelectedParam& r) {
            switch (c.target) {
            case Target::Input:
                f.manager.addToInput(r);
                break;
            case Target::Title1:
                f.manager.addToTitle1(r);
                break;
            case Target::Logo1:
                f.manager.addToLogo1(r);
                break;
            case Target::Logo2:
                f.manager.addToLogo2(r);
                break;
            default:
                f.manager.addToAUXs(r);
                break;
            }
        };
        // The earlier pick goes through the manager too, so its item is stored in the same form
        // the check for existing items compares with.
        if (!c.already.empty())
            send(f.pick(c.already));
        // Drops the reply to the earlier pick; exactly one status must then remain.
        f.panel.statuses.clear();
        send(f.pick(c.picked, c.confirm, c.noLimit));
        ASSERT_EQ(f.panel.statuses.size(), 1u) << c.name;
        const auto& s = f.panel.statuses[0];
        EXPECT_EQ(s.state, c.state) << c.name;
        EXPECT_EQ(s.freeCount, c.freeCount) << c.name;
        EXPECT_EQ(f.media->count(c.target), c.countAfter) << c.name;
        std::vector<std::wstring> names;
        for (const auto& n : s.names)
            names.push_back(n.name);
        EXPECT_EQ(names, c.names) << c.name;
    }
}

// Picks 43, 1 and 42 are to stand between A and B in that order. Inserting each of them directly
// behind item 7 in turn would reverse them, because the fake puts a new item right after its
// anchor.
TEST(MediaFileManager, PickedItemsFollowTheAnchorInPickedOrder) {
    Fixture f;
    f.media->lists[Target::Title2] = {{7, L"A", L"a"}, {8, L"B", L"b"}};
    f.manager.addToTitle2(f.pick({43, 1, 42}, false, false, 7));
    const auto& l = f.media->lists[Target::Title2];
    ASSERT_EQ(l.size(), 5u);
    std::vector<std::wstring> paths;
    for (const auto& i : l)
        paths.push_back(i.path);
    // Stored paths are relative to the library folder of their kind: F/43.xml to the title
    // resources and image1 to the title images.
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"a", L"F/43.xml", L"image1", L"F/42.xml", L"b"}));
    // The notices carry the library ids that were picked, not the ids the new list items received.
    EXPECT_EQ(f.panel.fileIds, (std::vector<unsigned>{43, 1, 42}));
    // Three items cause one save and one announcement, and the save comes first.
    EXPECT_EQ(f.media->calls, (std::vector<std::string>{"save 2", "announce 4"}));
}

TEST(MediaFileManager, NewTitlerTitlesComeOnlyFromInsideTheTitleResources) {
    testing_support::TempRootGuard root;
    namespace fs = std::filesystem;
    // The folder really exists on disk, but the archives named below do not; the fake makes up
    // their records from the names.
    fs::create_directories(root.root() / "res" / "Folder");
    const std::string res = (root.root() / "res").string();
    struct Case {
        std::string folder;
        std::vector<std::wstring> names;
        std::string reply;
        std::vector<std::wstring> paths;
    };
    // The row with /../elsewhere begins with the text of the resources folder yet leads out of it,
    // so comparing prefixes alone would accept it. The resources folder itself is refused too. A
    // name that climbs out of an accepted folder is left out while its neighbour a.xml is still
    // added.
    const Case cases[] = {
        {res + "/Folder", {L"a.xml", L"broken.xml", L"b.xml"}, "new1 0", {L"Folder/a.xml", L"Folder/b.xml"}},
        {res + "/Folder", {L"../../x.xml", L"a.xml"}, "new1 0", {L"Folder/a.xml"}},
        {res + "/../elsewhere", {L"a.xml"}, "new1 3", {}},
        {"/etc", {L"passwd"}, "new1 3", {}},
        {res, {L"a.xml"}, "new1 3", {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Widens character by character, which is right for plain ASCII paths like these.
        f.media->resources = std::wstring(res.begin(), res.end());
        AddSourceDef::_tagCreateNewTitlerParam r;
        r.clientID = f.panel.id;
        r.folder = std::wstring(c.folder.begin(), c.folder.end());
        for (const auto& n : c.names)
            r.titlers.push_back({n});
        f.manager.creatNewTitlerInTitle1(r);
        EXPECT_EQ(f.panel.log, (std::vector<std::string>{c.reply})) << c.folder;
        std::vector<std::wstring> paths;
        for (const auto& i : f.media->lists[Target::Title1])
            paths.push_back(i.path);
        EXPECT_EQ(paths, c.paths) << c.folder;
    }
    Fixture f; // 98 titles and two new ones: refused unless forced
    f.media->resources = std::wstring(res.begin(), res.end());
    f.media->fill(Target::Aux, 98);
    AddSourceDef::_tagCreateNewTitlerParam r;
    r.clientID = f.panel.id;
    r.folder = f.media->resources + L"/Folder";
    r.titlers = {{L"a.xml"}, {L"b.xml"}};
    f.manager.creatNewTitlerInAux(r);
    // The same request again without the count check: of 99 places 98 are taken, so one of the two
    // titles goes in. The first request must have added nothing for the final count to be 99.
    r.isSkipCountCheck = true;
    f.manager.creatNewTitlerInAux(r);
    EXPECT_EQ(f.panel.log, (std::vector<std::string>{"newAux 3", "newAux 0"}));
    EXPECT_EQ(f.media->count(Target::Aux), 99);
}

} // namespace
