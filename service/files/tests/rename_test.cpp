// Renames through the rename request and the titler's reports, on a temporary data root with the
// current project and two stored projects: the disk, the library, the service's list entry and the
// project items of every project (diff -r names the files that changed), the notices; a rename the
// disk refuses changes nothing. Then the titler's status reports, one row per kind.
#include "ProjectChecks.h"

#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IUserTemplateFileManager.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/ProjectReferences.h>

namespace filestest {
namespace {

// Stands in for a titler client and records its notices: rename notices are kept whole so a test
// can compare old and new names, status notices are just counted. The vectors and counters grow
// until a test clears them, so a test that triggers several requests must reset them or compare
// against an earlier count.
class TitlerPanel : public Panel {
public:
    std::vector<_tagChangeFolderNameParam> folderNames;
    std::vector<_tagRenameNotify> templateRenames;
    int titlerStatus = 0;
    int templateChanges = 0;
    // Atomic, unlike the plain counters beside it, so the callback may raise it on another thread
    // while a test reads it.
    std::atomic<int> modified{0};
    void mediaPlayerFileModifyed() override { ++modified; }
    void updateFolderNameInCurrentProjectNotify(_tagChangeFolderNameParam p) override {
        folderNames.push_back(p);
    }
    void renameTitlerTemplateNotify(_tagRenameNotify p) override { templateRenames.push_back(p); }
    void updateTitlerStatusNotify() override { ++titlerStatus; }
    void updateTitlerTemplateNotify() override { ++templateChanges; }
};

// Fixture for all tests below. SetUp builds the same items in the current project and in stored
// projects P1 and P2, then takes a snapshot of the project files. A test sends one request and
// compares lists in memory, files on disk and notices with that starting point.
class Renames : public LibraryRoot {
public:
    // The log is compared as a whole, order included, and most tests don't clear it first. SetUp
    // must therefore leave it empty, and a new step there that makes a manager log something would
    // break those tests.
    Managers managers;
    TitlerPanel panel;
    std::string projects, copy;
    // Item ids, valid in all three projects because P1 and P2 are saved from the current one. The
    // start value -1 means not created, which SetUp rejects before a test runs.
    int logo1 = -1, title1 = -1, title2 = -1, auxTitler = -1, auxStill = -1, inputTitler = -1, inputRec = -1;

    static IDataListManager* r() { return registry(); }

    void SetUp() override {
        LibraryRoot::SetUp();
        attachListeners(*this, managers, panel);
        logo("sun");
        titlerTitle("News", "a.xml");
        clip(&IPathManagerEx::getMXFsPath, "clip1", ".mxf");
        clip(&IPathManagerEx::getVODsPath, "vod1", ".f4v");
        titlerTemplate("Plain");
        // Order matters: the sample files must exist before the libraries are reloaded, and the
        // service lists are filled from the libraries after that. Tests look ids up in these
        // lists, so a kind that is not initialized below has to be loaded by the test that needs
        // it, as the movie test does.
        reloadLibraries();
        onWorker([&] {
            service->initializeLogoList(panel.clientID);
            service->initializeTitleList(panel.clientID);
            service->initializeRecodingList(panel.clientID);
            service->initializeStreamingList(panel.clientID);
            service->initializeTitlerTemplateList(panel.clientID);
        });
        auto* aux = r()->getProjectAuxSerializerInstance();
        auto* input = r()->getProjectInputSerializerInstance();
        aux->deleteAux(2009);
        input->deleteInput(1009);
        logo1 = ProjectItemMakers::addLogo(r()->getProjectLogo1ListInstance(), 0, 0, L"sun");
        title1 = ProjectItemMakers::addTitle(r()->getProjectTitle1ListInstance(),
                                             SceneCommonDefine::TitleType_resource, -1, L"News/a.xml",
                                             {0, 0, 100});
        // A title image in a folder named like the titler folder stays.
        title2 =
            ProjectItemMakers::addTitle(r()->getProjectTitle2ListInstance(),
                                        SceneCommonDefine::TitleType_image, -1, L"News/a.png", {0, 0, 100});
        // Two AUX items with the same path but different types, 4 and 9. A folder rename has to
        // move both, while a saved-title report refreshes just the one of type 4.
        auxTitler = ProjectItemMakers::addAux(aux, 4, -1, L"News/a.xml");
        auxStill = ProjectItemMakers::addAux(aux, 9, -1, L"News/a.xml");
        inputTitler = ProjectItemMakers::addInput(input, 2, -1, L"a", L"News/a.xml");
        inputRec = ProjectItemMakers::addInput(input, 9, -1, L"clip1", L"/r/clip1/clip1.mxf");
        // An ASSERT in SetUp ends it at once and the test body is skipped, so no test runs with a
        // missing item.
        for (int id : {logo1, title1, title2, auxTitler, auxStill, inputTitler, inputRec})
            ASSERT_GE(id, 0);
        // The lists are saved before saveProject is called, so that P1 and P2 are stored with
        // these items and the same ids. Items added later would exist in the current project
        // alone, and the checks that expect three equal values would fail.
        for (bool ok :
             {aux->save(), input->save(), r()->getProjectTitle1ListInstance()->save(),
              r()->getProjectTitle2ListInstance()->save(), r()->getProjectLogo1ListInstance()->save()})
            ASSERT_TRUE(ok);
        ASSERT_TRUE(r()->getProjectDataInstance()->saveProject(L"P1", ""));
        ASSERT_TRUE(r()->getProjectDataInstance()->saveProject(L"P2", ""));
        // Loads the stored projects into the maps behind the getOtherProject calls, which the
        // tests read next to the current lists.
        ASSERT_TRUE(r()->initializeOtherProject());
        projects = narrow(paths()->getProjectsPath());
        // The snapshot lies outside the projects folder and is taken last. Taken earlier, it would
        // make the saves of SetUp itself show up as changes.
        copy = tempRoot.root().string() + "/projects.copy";
        fs::copy(projects, copy, fs::copy_options::recursive);
    }

    // Returns the id of the first entry with exactly this name, or -1 when there is none. Callers
    // assert that the id is not negative before they use it.
    int idOf(_emINFO_TYPE type, const std::wstring& name) {
        for (auto& e : service->list(type))
            if (e.second->wstrName == name)
                return e.first;
        return -1;
    }
    // Sends the rename through the service on the worker, as a client would. No result is
    // returned, so a refusal can be seen only in what stayed the same.
    void setName(int type, int id, const std::wstring& name) {
        _tagReNameParam p;
        p.clientID = panel.clientID;
        p.reNameType = type;
        p.reNameInfo.ID = id;
        p.reNameInfo.name = name;
        onWorker([&] { service->setName(p); });
    }
    // Builds the relative paths expected from changed(): each list name once per project. For
    // example {"Logo1ListB"} gives three entries, CurrentProject/ProjectResource/Logo1ListB.xml
    // and the same file under P1 and P2. Comparing the whole set also proves that no other file
    // was written.
    static std::set<std::string> files(std::initializer_list<const char*> lists) {
        std::set<std::string> out;
        for (const char* l : lists)
            for (const char* p : {"CurrentProject", "P1", "P2"})
                out.insert(std::string(p) + "/ProjectResource/" + l + ".xml");
        return out;
    }
    // Collects the path of the item with this id from each project, the current one first and then
    // the stored ones in key order. A project without the item adds nothing, so comparing with
    // thrice() checks the count as well: one missing item leaves two values and the test fails.
    template <typename L>
    static std::vector<std::wstring> pathsOf(L* current, std::map<int, L*>* others, int id) {
        std::vector<std::wstring> out;
        std::vector<L*> lists{current};
        for (auto& e : *others)
            lists.push_back(e.second);
        for (L* l : lists)
            for (auto& item : ProjectReferences::read(l))
                if (item.id == id)
                    out.push_back(item.path);
        return out;
    }
    // Names the project files that differ from the snapshot of SetUp. It looks at the disk, so a
    // change made in memory but not saved doesn't appear here.
    std::set<std::string> changed() { return changedFiles(copy, projects); }
    static std::vector<std::wstring> thrice(const std::wstring& s) { return {s, s, s}; }
};

TEST_F(Renames, ALogoFolderSunBecomesMoonOnDiskInItsRecordAndInEveryProject) {
    const int id = idOf(INFO_TYPE_LOGO, L"sun");
    ASSERT_GE(id, 0);
    setName(INFO_TYPE_LOGO, id, L"moon");
    const std::string logos = folder(&IPathManagerEx::getLogosPath);
    EXPECT_FALSE(fs::exists(logos + "/sun"));
    EXPECT_TRUE(fs::exists(logos + "/moon/sun.png"));
    // The id survives the rename, so the record is looked up by the old id. Only the folder part
    // of the image path changes: sun/sun.png becomes moon/sun.png, the picture keeps its file
    // name.
    for (const auto& item : LibraryItemReaders::readLogos(r()->getDataLogoInstance()))
        if (item.id == id) {
            EXPECT_EQ(L"moon/sun.png", item.imagePath);
            EXPECT_EQ(L"moon", item.name);
        }
    EXPECT_EQ(L"moon", service->list(INFO_TYPE_LOGO).at(id)->wstrName);
    // A logo item refers to its logo by the folder name alone, so the expected value is moon and
    // not moon/sun.png.
    EXPECT_EQ(thrice(L"moon"),
              pathsOf(r()->getProjectLogo1ListInstance(), r()->getOtherProjectLogo1List(), logo1));
    EXPECT_EQ(files({"Logo1ListB"}), changed());
    EXPECT_TRUE(refusedXml(tempRoot.data().string()).empty());
}

TEST_F(Renames, ARenameTheDiskRefusesChangesNothing) {
    const int id = idOf(INFO_TYPE_LOGO, L"sun");
    const std::string logos = folder(&IPathManagerEx::getLogosPath);
    // An existing target is never replaced.
    fs::create_directories(logos + "/moon");
    setName(INFO_TYPE_LOGO, id, L"moon");
    EXPECT_TRUE(fs::exists(logos + "/sun/sun.png"));
    EXPECT_EQ(L"sun", service->list(INFO_TYPE_LOGO).at(id)->wstrName);
    // A parent that cannot be written to (only where permissions bind: not for root).
    if (geteuid() != 0) {
        // The blocking folder goes first, so that the missing write permission is the one thing
        // left that can stop the rename.
        fs::remove(logos + "/moon");
        fs::permissions(logos, fs::perms::owner_write, fs::perm_options::remove);
        setName(INFO_TYPE_LOGO, id, L"moon");
        // The permission is given back before the checks, since the later steps and the removal of
        // the temporary folder need to write here again.
        fs::permissions(logos, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_TRUE(fs::exists(logos + "/sun/sun.png"));
    }
    // Names that are not one path component are refused before anything is touched.
    for (const wchar_t* bad : {L"", L".", L"..", L"a/b", L"../x", L"x\n"})
        setName(INFO_TYPE_LOGO, id, bad);
    EXPECT_TRUE(fs::exists(logos + "/sun/sun.png"));
    // Checked once at the end for all refusals together: none of them may have written a project
    // file or told a manager.
    EXPECT_TRUE(changed().empty());
    EXPECT_TRUE(managers.log.empty());
}

TEST_F(Renames, ATitlerFolderNewsBecomesSportInItsOwnKindOfItemsEverywhere) {
    const int id = idOf(INFO_TYPE_TITLE, L"News");
    // Ids of titler folders are expected from 100000 upwards in the title list. The same range is
    // used when the status report test adds a folder.
    ASSERT_GE(id, 100000);
    setName(INFO_TYPE_TITLE, id, L"Sport");
    EXPECT_TRUE(fs::exists(folder(&IPathManagerEx::getTitleResourcesPath) + "/Sport/a.xml"));
    EXPECT_EQ(thrice(L"Sport/a.xml"),
              pathsOf(r()->getProjectTitle1ListInstance(), r()->getOtherProjectTitle1List(), title1));
    // List 2 holds an image title whose path also begins with News/. It must stay, because the
    // item's type decides whether the path belongs to the titler folder; comparing path text alone
    // would move it too.
    EXPECT_EQ(thrice(L"News/a.png"),
              pathsOf(r()->getProjectTitle2ListInstance(), r()->getOtherProjectTitle2List(), title2));
    for (int aux : {auxTitler, auxStill})
        EXPECT_EQ(thrice(L"Sport/a.xml"),
                  pathsOf(r()->getProjectAuxSerializerInstance(), r()->getOtherProjectAuxList(), aux));
    EXPECT_EQ(thrice(L"Sport/a.xml"), pathsOf(r()->getProjectInputSerializerInstance(),
                                              r()->getOtherProjectInputList(), inputTitler));
    // Every current list's manager is told, also the one with nothing moved.
    EXPECT_EQ((std::vector<std::string>{
                  "Title1.Edit:" + std::to_string(title1),
                  "Title2.Edit:", "Aux.Edit:" + std::to_string(auxTitler) + "," + std::to_string(auxStill),
                  "Input.Edit:" + std::to_string(inputTitler)}),
              managers.log);
    ASSERT_EQ(1u, panel.folderNames.size());
    EXPECT_EQ(L"News", panel.folderNames[0].wstrOldName);
    EXPECT_EQ(L"Sport", panel.folderNames[0].wstrNewName);
    EXPECT_EQ(L"Sport", service->list(INFO_TYPE_TITLE).at(id)->wstrName);
    // Title list 2 was saved as it was: its file keeps its bytes.
    EXPECT_EQ(files({"AuxListB", "InputListB", "Title1ListB"}), changed());
    EXPECT_TRUE(refusedXml(tempRoot.data().string()).empty());
}

// The media-player entries of the folder's titles follow a titler folder rename in every project; a
// title picture of the folder's name and a title of another folder keep their entries.
TEST_F(Renames, ATitlerFolderRenameMovesThePlayerEntriesOfItsTitlesOnly) {
    const std::wstring res = paths()->getTitleResourcesPath();
    const std::wstring images = paths()->getTitleImagesPath();
    // One player entry with its paths before and after the rename. The name has no after value
    // because it must not change in any row.
    struct Entry {
        int type;
        std::wstring name, path, thumbnail, pathAfter, thumbnailAfter;
    };
    // The first row lies in the renamed folder and moves. The second has the same type but another
    // folder, and the third has the folder's name but type 0 and lies under the images path, so
    // both keep their paths.
    const std::vector<Entry> entries{
        {1, L"a", res + L"/News/a_1920.png", res + L"/News/a_240.png", res + L"/Sport/a_1920.png",
         res + L"/Sport/a_240.png"},
        {1, L"b", res + L"/Weather/b_1920.png", res + L"/Weather/b_240.png", res + L"/Weather/b_1920.png",
         res + L"/Weather/b_240.png"},
        {0, L"News", images + L"/News/News.png", images + L"/News/Alpha.png", images + L"/News/News.png",
         images + L"/News/Alpha.png"},
    };
    std::vector<IMediaPlayerManager*> players;
    std::vector<std::vector<int>> ids;
    onWorker([&] {
        players.push_back(r()->getMediaPlayerMgrInstance());
        for (auto& e : *r()->getOtherProjectMediaPlayerList())
            players.push_back(e.second);
        for (IMediaPlayerManager* mp : players) {
            // One id vector per player list, filled in the order of entries, so ids[p][i] belongs
            // to players[p] and entries[i]. Each list hands out its own ids, so they are not
            // assumed to be equal across projects.
            ids.emplace_back();
            for (const Entry& e : entries) {
                const int id = mp->createNewMovieStatus();
                mp->setMovieInfo(id, e.name, e.path, e.thumbnail,
                                 static_cast<MediaPlayDefine::_emMediaPlayFileType>(e.type));
                ids.back().push_back(id);
            }
            ASSERT_TRUE(mp->save());
        }
    });
    ASSERT_EQ(3u, players.size());
    // Read just before the rename, because earlier steps may have raised the counter. The check at
    // the end wants exactly one more: a single notice for the whole rename, although entries moved
    // in three projects.
    const int modifiedBefore = panel.modified;
    setName(INFO_TYPE_TITLE, idOf(INFO_TYPE_TITLE, L"News"), L"Sport");
    onWorker([&] {
        for (size_t p = 0; p < players.size(); ++p)
            for (size_t i = 0; i < entries.size(); ++i) {
                const auto* m = players[p]->getMovieList()->at(ids[p][i]);
                EXPECT_EQ(entries[i].name, m->name) << p << "/" << i;
                EXPECT_EQ(entries[i].pathAfter, m->path) << p << "/" << i;
                EXPECT_EQ(entries[i].thumbnailAfter, m->thumbnailPath) << p << "/" << i;
            }
    });
    EXPECT_EQ(modifiedBefore + 1, panel.modified.load());
}

TEST_F(Renames, ARecordingWithAnExtensionMovesTheReferencesWithoutOneOnlyTheClip) {
    // SetUp creates a single recording, clip1, so whatever id the loop ends on is that one.
    int id = -1;
    for (auto& e : service->list(INFO_TYPE_RECORDING))
        id = e.first;
    ASSERT_GE(id, 0);
    const std::wstring listed = service->list(INFO_TYPE_RECORDING).at(id)->wstrName;
    // The listed name carries its extension, while the input item was stored as plain clip1. The
    // rename has to bridge that difference to find the item.
    ASSERT_NE(std::wstring::npos, listed.find(L'.')) << narrow(listed);
    setName(INFO_TYPE_RECORDING, id, L"clip2.mxf");
    EXPECT_TRUE(fs::exists(folder(&IPathManagerEx::getMXFsPath) + "/clip2/clip2.mxf"));
    // Reads the item's name, where pathsOf reads the path. begin and rbegin are the two stored
    // projects; this works because there are exactly two, with one of them both would point to the
    // same list.
    auto names = [&] {
        std::vector<std::wstring> out;
        for (auto* l :
             {r()->getProjectInputSerializerInstance(), r()->getOtherProjectInputList()->begin()->second,
              r()->getOtherProjectInputList()->rbegin()->second})
            for (auto& item : ProjectReferences::read(l))
                if (item.id == inputRec)
                    out.push_back(item.name);
        return out;
    };
    EXPECT_EQ(thrice(L"clip2"), names());
    EXPECT_EQ(files({"InputListB"}), changed());
    // The second rename starts from clip2, where the first one left off. The folder and the
    // service's entry become clip3, but the project items still say clip2, so the two steps can't
    // be swapped.
    setName(INFO_TYPE_RECORDING, id, L"clip3");
    EXPECT_TRUE(fs::exists(folder(&IPathManagerEx::getMXFsPath) + "/clip3"));
    EXPECT_EQ(L"clip3", service->list(INFO_TYPE_RECORDING).at(id)->wstrName);
    EXPECT_EQ(thrice(L"clip2"), names()); // no extension: the projects stay
}

TEST_F(Renames, AStreamingFileRenameMovesTheMediaPlayerEntriesOfEveryProject) {
    int id = -1;
    for (auto& e : service->list(INFO_TYPE_STREAMING))
        id = e.first;
    ASSERT_GE(id, 0);
    // The stored projects are saved again with a player entry of the clip.
    int entry = -1;
    onWorker([&] {
        IMediaPlayerManager* mp = r()->getMediaPlayerMgrInstance();
        entry = mp->createNewMovieStatus();
        // The path doesn't point into the temporary data root. The entry is expected to become
        // /v/vod2/vod2.f4v, so the old path is rewritten in its folder and its file name and keeps
        // its /v start.
        mp->setMovieInfo(entry, L"vod1", L"/v/vod1/vod1.f4v", L"/v/vod1/thumbnail.bmp",
                         static_cast<MediaPlayDefine::_emMediaPlayFileType>(2));
        ASSERT_TRUE(mp->save());
        for (auto& e : *r()->getOtherProjectMediaPlayerList()) {
            const int other = e.second->createNewMovieStatus();
            e.second->setMovieInfo(other, L"vod1", L"/v/vod1/vod1.f4v", L"",
                                   static_cast<MediaPlayDefine::_emMediaPlayFileType>(2));
            ASSERT_TRUE(e.second->save());
        }
    });
    setName(INFO_TYPE_STREAMING, id, L"vod2.f4v");
    EXPECT_TRUE(fs::exists(folder(&IPathManagerEx::getVODsPath) + "/vod2"));
    const auto& current = *r()->getMediaPlayerMgrInstance()->getMovieList()->at(entry);
    EXPECT_EQ(L"vod2", current.name);
    EXPECT_EQ(L"/v/vod2/vod2.f4v", current.path);
    for (auto& e : *r()->getOtherProjectMediaPlayerList()) {
        for (auto& m : *e.second->getMovieList()) {
            // The ids of the stored projects' entries were not kept, so the entries are found by
            // the type they were given above.
            if (m.second->type == 2) {
                EXPECT_EQ(L"/v/vod2/vod2.f4v", m.second->path);
            }
        }
    }
}

// Beside the renames: a deleted recording takes its input items and player entries in every project.
TEST_F(Renames, ADeletedRecordingMarksItsInputAndRemovesItsPlayerEntriesEverywhere) {
    int id = -1;
    for (auto& e : service->list(INFO_TYPE_RECORDING))
        id = e.first;
    ASSERT_GE(id, 0);
    // The id is stored together with its list, since an entry id has a meaning only within the
    // list that created it.
    std::vector<std::pair<IMediaPlayerManager*, int>> entries;
    onWorker([&] {
        std::vector<IMediaPlayerManager*> lists{r()->getMediaPlayerMgrInstance()};
        for (auto& e : *r()->getOtherProjectMediaPlayerList())
            lists.push_back(e.second);
        for (IMediaPlayerManager* mp : lists) {
            const int entry = mp->createNewMovieStatus();
            mp->setMovieInfo(entry, L"clip1", L"/r/clip1/clip1.mxf", L"",
                             static_cast<MediaPlayDefine::_emMediaPlayFileType>(3));
            ASSERT_TRUE(mp->save());
            entries.push_back({mp, entry});
        }
    });
    ASSERT_EQ(3u, entries.size());
    _tagDeleteParam d;
    d.clientID = panel.clientID;
    d.fileType = INFO_TYPE_RECORDING;
    // Has to match the number of ids in deleteList, here one.
    d.num = 1;
    d.size = 4;
    d.deleteList = {id};
    onWorker([&] { service->deleteInfo(d); });
    // The deletion may still be running when onWorker returns, so the test waits for the progress
    // notice that reports 1.0, the end. An empty notice list is checked first because back() on an
    // empty vector is undefined.
    ASSERT_TRUE(waitUntil([&] {
        auto n = panel.deleteNotices();
        return !n.empty() && n.back().percent == 1.0f;
    }));
    drain();
    // The input item is not removed: it stays under its id and its path becomes .FileNotFound. The
    // player entries below are removed outright.
    EXPECT_EQ(thrice(L".FileNotFound"),
              pathsOf(r()->getProjectInputSerializerInstance(), r()->getOtherProjectInputList(), inputRec));
    for (auto& e : entries)
        EXPECT_EQ(0u, e.first->getMovieList()->count(e.second));
    // A single message although the item was marked in three projects: the managers are told about
    // the current project's list, not about the stored ones.
    EXPECT_EQ((std::vector<std::string>{"Input.Delete:" + std::to_string(inputRec)}), managers.log);
    EXPECT_EQ(0u, service->list(INFO_TYPE_RECORDING).count(id));
    EXPECT_TRUE(refusedXml(tempRoot.data().string()).empty());
}

TEST_F(Renames, ATemplateRenameTellsTheOldAndTheNewNameAndPath) {
    const int id = idOf(INFO_TYPE_TITLER_TEMPLATE, L"Plain");
    ASSERT_GE(id, 0) << service->list(INFO_TYPE_TITLER_TEMPLATE).size();
    // Copied before the rename, since afterwards the same entry holds the new path and the old one
    // could no longer be compared.
    const std::wstring oldPath = service->list(INFO_TYPE_TITLER_TEMPLATE).at(id)->wstrFilePath;
    setName(INFO_TYPE_TITLER_TEMPLATE, id, L"Fancy");
    ASSERT_EQ(1u, panel.templateRenames.size());
    const _tagRenameNotify& n = panel.templateRenames[0];
    EXPECT_EQ(8, n.fileType);
    EXPECT_EQ(2, n.modifyType);
    EXPECT_EQ(id, n.ID);
    EXPECT_EQ(L"Plain", n.wstrOldName);
    EXPECT_EQ(oldPath, n.wstrOldPath);
    EXPECT_EQ(L"Fancy", n.wstrNewName);
    EXPECT_NE(std::wstring::npos, n.wstrNewPath.find(L"Fancy"));
    // The notice and the service's entry must agree, so that a client which takes the path from
    // the notice finds the same template as one that reads the list.
    EXPECT_EQ(n.wstrNewPath, service->list(INFO_TYPE_TITLER_TEMPLATE).at(id)->wstrFilePath);
}

// A movie is renamed in the projects only when its clip moved: with a clip of the new name there
// already, the library, the service's entry and the input that plays the clip keep the old name (the
// input would otherwise play the other clip).
TEST_F(Renames, AMovieRenameMovesTheInputThatPlaysItOnlyWhenTheClipMoved) {
    // Two clips are needed: clip is the one to rename, Film occupies the name that the first step
    // asks for. SetUp doesn't load movies, so the library is read again and the movie list filled
    // here.
    movie("clip");
    movie("Film");
    reloadLibraries();
    onWorker([&] { service->initializeMovieList(panel.clientID); });
    const std::string movies = folder(&IPathManagerEx::getMPMoviesPath);
    auto* input = r()->getProjectInputSerializerInstance();
    input->deleteInput(inputRec); // the list holds one media-player item
    const int player = ProjectItemMakers::addInput(input, 10, -1, L"clip", wide(movies + "/clip.j4m"));
    ASSERT_GE(player, 0);
    const int id = idOf(INFO_TYPE_MOVIE, L"clip");
    ASSERT_GE(id, 0);
    // Returns the current path of the player item, or an empty string when the item is gone, which
    // then fails the comparison.
    auto playerPath = [&] {
        for (auto& item : ProjectReferences::read(input))
            if (item.id == player)
                return item.path;
        return std::wstring();
    };
    struct Step {
        const wchar_t* to;
        const char* clipAfter; // the clip's file afterwards
        const wchar_t* entryAfter;
        std::vector<std::string> messages;
    };
    // The refused step comes first and leaves everything under the name clip, so the second step
    // can rename the same id. The other way round, the clip would already be Reel when Film is
    // tried and the expected values of that row would be wrong.
    for (const Step& s : {Step{L"Film", "clip", L"clip", {}},
                          Step{L"Reel", "Reel", L"Reel", {"Input.Edit:" + std::to_string(player)}}}) {
        managers.log.clear();
        setName(INFO_TYPE_MOVIE, id, s.to);
        EXPECT_TRUE(fs::exists(movies + "/" + s.clipAfter + ".j4m")) << narrow(s.to);
        // The other clip must survive both steps: a rename to Film that overwrote it would lose a
        // movie.
        EXPECT_TRUE(fs::exists(movies + "/Film.j4m")) << narrow(s.to);
        EXPECT_EQ(s.entryAfter, service->list(INFO_TYPE_MOVIE).at(id)->wstrName) << narrow(s.to);
        EXPECT_EQ(wide(movies + "/" + s.clipAfter + ".j4m"), playerPath()) << narrow(s.to);
        EXPECT_EQ(s.messages, managers.log) << narrow(s.to);
    }
}

TEST_F(Renames, FontsAndUnknownKindsAreNotRenamed) {
    // For these types the request must end without any effect, whatever the id and although the
    // name itself is a valid one.
    for (int type : {6, 9, 0})
        setName(type, 1, L"x");
    EXPECT_TRUE(changed().empty());
    EXPECT_TRUE(managers.log.empty());
}

// ---- the titler's status reports ----

TEST_F(Renames, TitlerStatusReportsByKind) {
    const std::wstring resources = paths()->getTitleResourcesPath();
    // One report and what it must cause: the manager messages, then how many status, template and
    // folder notices reach the panel. A zero is a check too, it proves that the report didn't
    // trigger another kind's notice.
    struct Row {
        const char* name;
        int type;
        std::wstring path;
        std::vector<std::string> messages;
        int status, templates, folderNotices;
    };
    // The rows marked no key pass a bare a.xml without a folder under the resources path, so no
    // title can be identified and nothing may happen. The two template rows differ in where the
    // path lies: the one outside the templates folder is ignored.
    const Row rows[] = {
        // a saved title: the first item of each list that shows it is refreshed; AUX type 9 is not
        {"saved",
         1,
         resources + L"/News/a.xml",
         {"Title1.Edit:" + std::to_string(title1), "Aux.Edit:" + std::to_string(auxTitler),
          "Input.Edit:" + std::to_string(inputTitler)},
         1,
         0,
         0},
        {"saved, no key", 1, L"a.xml", {}, 0, 0, 0},
        {"new folder", 3, resources + L"/Weather", {}, 0, 0, 1},
        {"pasted", 4, resources + L"/News/b.xml", {}, 1, 0, 0},
        {"template gone", 5, paths()->getTitlerTemplatesPath() + L"/Gone/Titler.xml", {}, 0, 1, 0},
        {"template outside", 5, L"/etc/Gone/Titler.xml", {}, 0, 0, 0},
        {"unknown 0", 0, resources + L"/News/a.xml", {}, 0, 0, 0},
        {"unknown 6", 6, resources + L"/News/a.xml", {}, 0, 0, 0},
        {"deleted, no key", 2, L"a.xml", {}, 0, 0, 0},
    };
    for (const Row& row : rows) {
        // The log, the counters and the notices are cleared for each row, so a row is judged by
        // its own report alone.
        managers.log.clear();
        panel.titlerStatus = panel.templateChanges = 0;
        panel.folderNames.clear();
        // The folder is on disk from the first row on, and creating it again does nothing. Only
        // the new folder row may announce it, so reports of other kinds must not pick it up.
        fs::create_directories(narrow(resources) + "/Weather");
        _tagTitleChangeStatusParam p;
        p.iClientID = panel.clientID;
        p.wstrArchivePath = row.path;
        p.emType = row.type;
        onWorker([&] { service->updateTitlerStatus(p); });
        EXPECT_EQ(row.messages, managers.log) << row.name;
        EXPECT_EQ(row.status, panel.titlerStatus) << row.name;
        EXPECT_EQ(row.templates, panel.templateChanges) << row.name;
        EXPECT_EQ(static_cast<size_t>(row.folderNotices), panel.folderNames.size()) << row.name;
    }
    // The new folder took the next id and was announced with an empty old name.
    auto* folders = r()->getTitleResourceInstance()->getFolderList();
    // Exactly two folders, News from SetUp and Weather from the one row that reports it. The other
    // rows, the unknown kinds included, added none.
    ASSERT_EQ(2u, folders->size());
    EXPECT_EQ(L"Weather", folders->rbegin()->second->name);
    // Folder ids advance in steps of 10000: if News has 100000, Weather gets 110000.
    EXPECT_EQ(folders->begin()->first + 10000, folders->rbegin()->first);
    EXPECT_TRUE(changed().empty()); // a saved title saves no list
}

TEST_F(Renames, AnUnregisteredTitlerChangesNothing) {
    _tagTitleChangeStatusParam p;
    // The folder, the title and the names below all match existing data, so the client id is the
    // only reason for the requests to be ignored. With invented names the test would pass without
    // checking the client at all.
    p.iClientID = 999;
    p.wstrArchivePath = paths()->getTitleResourcesPath() + L"/News/a.xml";
    p.emType = 2;
    onWorker([&] { service->updateTitlerStatus(p); });
    _tagChangeFolderNameParam f;
    f.clientID = 999;
    f.wstrOldName = L"News";
    f.wstrNewName = L"Sport";
    onWorker([&] { service->updateTitlerFolderName(f); });
    // Covers both requests: neither the report of a deleted title nor the folder rename may write
    // a project file or reach a manager.
    EXPECT_TRUE(changed().empty());
    EXPECT_TRUE(managers.log.empty());
}

} // namespace
} // namespace filestest
