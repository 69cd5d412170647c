// The project references that follow renamed, replaced and deleted library files, over the current
// project and two saved other projects on a temporary data root: per driver, what the current lists
// hold afterwards, the modification messages that reach the list managers, the media-player notice,
// which other-project files were rewritten (diff -r against a copy), and every list file still
// well-formed (xmllint). The call order of the drivers is checked through the scan log.
#include "ProjectChecks.h"

#include <payload/SceneCommonDefineNotices.h>
#include <svcdata/IListManagerNotices.h>
#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/ProjectReferences.h>

#include <cstdio>
#include <set>
#include <sys/wait.h>

using namespace filestest;
using RefList = FileManagerController::RefList;
using Family = FileManagerController::ReferenceFamily;

namespace {

// The panel hears mediaPlayerFileModifyed.
class MediaPanel : public Panel {
public:
    // Atomic because the notice can arrive on a thread other than the test's own, which reads the
    // counter with load().
    std::atomic<int> modified{0};
    void mediaPlayerFileModifyed() override { ++modified; }
};

// SetUp fills the current project's lists, saves them, makes the other projects P1 and P2 and then
// copies the whole projects folder. A test runs a driver through onWorker and compares three
// results: the entries in memory, the messages in managers.log and the files that differ from that
// copy.
class References : public FilesRoot {
public:
    Managers managers;
    MediaPanel media;
    // Ids in the order SetUp adds them, and the tests index by that order: aux 0 and 1 are the
    // title-image and titler entries, 2 the input source and 3 the recording. Input 0 is the title
    // image and input 1 the movie clip. A new row belongs at the end.
    std::vector<int> aux, input;
    int title1a = -1, title1b = -1, title2 = -1, logo1 = -1, logo2 = -1;
    // projects is the live folder the drivers write to, and copy is the snapshot changedFiles()
    // compares it with.
    std::string projects, copy;

    static IProjectAuxListManager* auxList() { return registry()->getProjectAuxSerializerInstance(); }
    static IProjectInputListManager* inputList() { return registry()->getProjectInputSerializerInstance(); }

    // Entries are found by id but written by position, so the index in what read() returns has to
    // be the index write() expects. An id that is not in the list writes nothing and reports
    // nothing.
    void name(IProjectAuxListManager* l, int id, const std::wstring& n, const std::wstring& p) {
        auto items = ProjectReferences::read(l);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id)
                ProjectReferences::write(l, i, n, p);
    }
    void name(IProjectInputListManager* l, int id, const std::wstring& n, const std::wstring& p) {
        auto items = ProjectReferences::read(l);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id)
                ProjectReferences::write(l, i, n, p);
    }

    // The order matters: listeners first, then the entries, then the saves, then P1 and P2, and
    // the snapshot last. Whatever is written to the projects folder after the snapshot counts as a
    // change made by the driver under test.
    void SetUp() override {
        FilesRoot::SetUp();
        // The registry passes messages on only once the titler manager has registered.
        attachListeners(*this, managers, media);
        // One media-player item per list (ids 2009 and 1009): the factory's goes first.
        auxList()->deleteAux(2009);
        inputList()->deleteInput(1009);
        // inputId is -1 for the rows without an input source; only the type 3 row carries one, 7.
        struct A {
            int type, inputId;
            const wchar_t* name;
            const wchar_t* path;
        };
        // Three rows spell the same word and differ in type and letter case, so a rename of
        // "sunset" has to pick by type as well as by path: types 5 and 4 follow, type 3 must stay.
        // The Take1 row has the name as both folder and file, which the recording rename needs.
        for (A a : {A{5, -1, L"Sunset", L"Sunset"}, A{4, -1, L"SUNSET", L"SUNSET"},
                    A{3, 7, L"Sunset", L"Sunset"}, A{11, -1, L"Take1", L"/r/Take1/Take1.mxf"}}) {
            const int id = ProjectItemMakers::addAux(auxList(), a.type, a.inputId, a.path);
            ASSERT_GE(id, 0) << a.type;
            // addAux is given no name, so name and path are written together here; the rename
            // tests compare both columns.
            name(auxList(), id, a.name, a.path);
            aux.push_back(id);
        }
        // Name and path differ in letter case on purpose: the rename is asked for "sunset", which
        // equals neither of them exactly.
        input.push_back(ProjectItemMakers::addInput(inputList(), 1, -1, L"Sunset", L"SUNSET"));
        input.push_back(ProjectItemMakers::addInput(inputList(), 10, -1, L"clip", L"/m/clip.j4m"));
        ASSERT_GE(input[0], 0);
        ASSERT_GE(input[1], 0);
        auto* t1 = registry()->getProjectTitle1ListInstance();
        auto* t2 = registry()->getProjectTitle2ListInstance();
        title1a =
            ProjectItemMakers::addTitle(t1, SceneCommonDefine::TitleType_image, -1, L"Sunset", {0, 0, 100});
        // Same path as title1a apart from case. A search for "sunset" matches this one exactly,
        // yet the rename test expects the earlier entry to change, which shows that list order
        // decides and not the closer spelling.
        title1b =
            ProjectItemMakers::addTitle(t1, SceneCommonDefine::TitleType_image, -1, L"sunset", {0, 0, 100});
        title2 = ProjectItemMakers::addTitle(t2, SceneCommonDefine::TitleType_resource, -1, L"Folder1/t1",
                                             {0, 0, 100});
        logo1 = ProjectItemMakers::addLogo(registry()->getProjectLogo1ListInstance(), 0, 0, L"LogoA");
        logo2 = ProjectItemMakers::addLogo(registry()->getProjectLogo2ListInstance(), 0, 0, L"LogoB");
        // The first-match check needs title1a to come before title1b, so the id order is made a
        // precondition here.
        ASSERT_LT(title1a, title1b);
        // The entries are put on disk before P1 and P2 are made. The tests count on both other
        // projects holding the same entries, since they expect the same list file to change in all
        // three places.
        ASSERT_TRUE(auxList()->save());
        ASSERT_TRUE(inputList()->save());
        ASSERT_TRUE(t1->save());
        ASSERT_TRUE(t2->save());
        ASSERT_TRUE(registry()->getProjectLogo1ListInstance()->save());
        ASSERT_TRUE(registry()->getProjectLogo2ListInstance()->save());
        ASSERT_TRUE(registry()->getProjectDataInstance()->saveProject(L"P1", ""));
        ASSERT_TRUE(registry()->getProjectDataInstance()->saveProject(L"P2", ""));
        ASSERT_TRUE(registry()->initializeOtherProject());
        // At least P1 and P2 must be loaded. Without them, the loops over other projects would
        // have nothing to check and still pass.
        ASSERT_GE(registry()->getOtherProjectAuxList()->size(), 2u);
        projects = narrow(paths()->getProjectsPath());
        copy = tempRoot.root().string() + "/projects.copy";
        fs::copy(projects, copy, fs::copy_options::recursive);
    }

    // The namespace must be spelled out, because the member of the same name hides the free
    // function. The snapshot is not renewed during a test, so the result holds all changes since
    // SetUp and not just those of the last driver call.
    std::set<std::string> changedFiles() { return filestest::changedFiles(copy, projects); }
    // The list files expected to differ: in the current project and in both others.
    static std::set<std::string> files(std::initializer_list<const char*> lists, bool withCurrent,
                                       bool withOthers) {
        // For example, files({"AuxListB"}, true, true) gives
        // CurrentProject/ProjectResource/AuxListB.xml, P1/ProjectResource/AuxListB.xml and
        // P2/ProjectResource/AuxListB.xml. Being a set, it compares equal whatever order the lists
        // are named in.
        std::set<std::string> out;
        for (const char* l : lists) {
            if (withCurrent)
                out.insert(std::string("CurrentProject/ProjectResource/") + l + ".xml");
            if (withOthers)
                for (const char* p : {"P1", "P2"})
                    out.insert(std::string(p) + "/ProjectResource/" + l + ".xml");
        }
        return out;
    }
    std::vector<std::string> refusedXml() { return filestest::refusedXml(tempRoot.data().string()); }
    // Returns a copy, so a value fetched before a driver call does not show its effect; fetch
    // again afterwards. An unknown id gives a default Item, which fails a comparison with a real
    // path instead of stopping the test.
    template <typename L> static ProjectReferences::Item byId(L* l, int id) {
        for (auto& item : ProjectReferences::read(l))
            if (item.id == id)
                return item;
        return {};
    }
    std::wstring auxPath(size_t i) { return byId(auxList(), aux[i]).path; }
    std::wstring auxName(size_t i) { return byId(auxList(), aux[i]).name; }
    std::wstring inputPath(size_t i) { return byId(inputList(), input[i]).path; }
    std::wstring inputName(size_t i) { return byId(inputList(), input[i]).name; }
    std::wstring titlePath(IProjectTitleListManager* l, int id) {
        for (auto& item : ProjectReferences::read(l))
            if (item.id == id)
                return item.path;
        // A visible marker, so that a missing entry cannot be mistaken for an entry whose path is
        // empty.
        return L"<none>";
    }
};

// Checks both logs of one rename. The scan log names each list that was looked at, matched or not,
// while managers.log holds just the messages sent. Title2 has no match here, so it appears in the
// first and not in the second.
TEST_F(References, TitleImageRenameFollowsInEveryListByCaseFoldedPath) {
    std::vector<std::string> calls;
    onWorker([&] {
        service->setReferenceLog([&](const std::string& s) { calls.push_back(s); });
        service->updateRenameTitleImage(L"sunset", L"Dawn");
    });
    EXPECT_EQ(L"Dawn", auxPath(0));
    EXPECT_EQ(L"Dawn", auxName(0));
    EXPECT_EQ(L"Dawn", auxPath(1));   // a titler resource of the same name, other letter case
    EXPECT_EQ(L"Sunset", auxPath(2)); // an AUX input source is not a title image
    EXPECT_EQ(L"Dawn", inputPath(0));
    EXPECT_EQ(L"Dawn", titlePath(registry()->getProjectTitle1ListInstance(), title1a));
    EXPECT_EQ(L"sunset", titlePath(registry()->getProjectTitle1ListInstance(), title1b)); // first match only
    // One message goes out per list, not per entry: the two AUX matches share a single Edit with
    // their ids joined by a comma. The messages follow the scan order Title1, Input, Aux.
    EXPECT_EQ((std::vector<std::string>{"Title1.Edit:" + std::to_string(title1a),
                                        "Input.Edit:" + std::to_string(input[0]),
                                        "Aux.Edit:" + std::to_string(aux[0]) + "," + std::to_string(aux[1])}),
              managers.log);
    // The current project is finished before the other projects start, and within each the media
    // player comes first, then Title1, Title2, Input and Aux. A reordered driver fails here even
    // if the lists end up the same.
    EXPECT_EQ(
        (std::vector<std::string>{"Current:MediaPlayerRename:TitleImage", "Current:TitleImageName:Title1",
                                  "Current:TitleImageName:Title2", "Current:TitleImageName:Input",
                                  "Current:TitleImageName:Aux", "Other:MediaPlayerRename:TitleImage",
                                  "Other:TitleImageName:Title1", "Other:TitleImageName:Title2",
                                  "Other:TitleImageName:Input", "Other:TitleImageName:Aux"}),
        calls);
    // Title2ListB is absent because a list without a match is not written back.
    EXPECT_EQ(files({"AuxListB", "InputListB", "Title1ListB"}, true, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

// "CLIP" finds /m/clip.j4m regardless of case. The part between the last slash and the point is
// replaced, giving /m/Film.j4m, so folder and extension survive, and the entry's name follows.
TEST_F(References, MovieRenameRewritesTheBaseNameOfTheMediaPlayerInput) {
    onWorker([&] { service->updateRenameMovieFileInfo(L"CLIP", L"Film"); });
    EXPECT_EQ(L"/m/Film.j4m", inputPath(1));
    EXPECT_EQ(L"Film", inputName(1));
    EXPECT_EQ((std::vector<std::string>{"Input.Edit:" + std::to_string(input[1])}), managers.log);
    EXPECT_EQ(0, media.modified.load());
    EXPECT_EQ(files({"InputListB"}, true, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

// The recording's folder and file carry the same name, so both parts of /r/Take1/Take1.mxf change.
// Unlike the movie rename above, this one is expected to reach the panel as a media-player notice.
TEST_F(References, RecordingRenameRewritesFolderAndFileAndTellsThePanels) {
    onWorker([&] { service->updateRenameRecordingFileInfo(L"take1", L"Show"); });
    EXPECT_EQ(L"/r/Show/Show.mxf", auxPath(3));
    EXPECT_EQ((std::vector<std::string>{"Aux.Edit:" + std::to_string(aux[3])}), managers.log);
    // The panel notice is delivered separately from the driver call, so the queue is drained
    // before the counter is read.
    drain();
    EXPECT_EQ(1, media.modified.load());
    EXPECT_EQ(files({"AuxListB"}, true, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

TEST_F(References, LogoDeleteMarksTheMatchAndSendsNothingWithoutOne) {
    onWorker([&] { service->deleteLogoReferences(L"logoa"); }); // exact compare: no match
    EXPECT_TRUE(managers.log.empty());
    EXPECT_TRUE(changedFiles().empty());
    // With the exact spelling the entry matches. It stays in the list under its id, and its path
    // becomes ".FileNotFound".
    onWorker([&] { service->deleteLogoReferences(L"LogoA"); });
    EXPECT_EQ((std::vector<std::string>{"Logo1.Delete:" + std::to_string(logo1)}), managers.log);
    for (auto& item : ProjectReferences::read(registry()->getProjectLogo1ListInstance()))
        EXPECT_EQ(L".FileNotFound", item.path);
    EXPECT_EQ(files({"Logo1ListB"}, true, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

// The entry Folder1/t1 is matched by its folder part alone. Title1 has no match, yet its Delete
// message still goes out with an empty id list, whereas the logo delete stays silent in that case.
TEST_F(References, TitlerDeleteByFolderMarksAndAlwaysReports) {
    onWorker([&] {
        for (RefList l : {RefList::Title1, RefList::Title2})
            service->updateReferences(Family::TitlerDelete, l, true, L"Folder1", L"Folder1", false);
    });
    EXPECT_EQ(L".FileNotFound", titlePath(registry()->getProjectTitle2ListInstance(), title2));
    EXPECT_EQ((std::vector<std::string>{"Title1.Delete:", "Title2.Delete:" + std::to_string(title2)}),
              managers.log);
    // These calls cover the current project alone, so the list files of P1 and P2 must stay as
    // they were.
    EXPECT_EQ(files({"Title2ListB"}, true, false), changedFiles());
}

// The counterpart of a current-project update: the loaded lists of the other projects and their
// files move to Folder2/t1, while the current Title2 entry keeps Folder1/t1 and no list manager
// gets a message.
TEST_F(References, TitlerFolderRenameMovesTheOtherProjectsOnly) {
    onWorker([&] { service->updateFolderNameInOtherProject(L"Folder1", L"Folder2"); });
    EXPECT_EQ(L"Folder1/t1", titlePath(registry()->getProjectTitle2ListInstance(), title2));
    for (auto& project : *registry()->getOtherProjectTitle2List())
        for (auto& item : ProjectReferences::read(project.second))
            EXPECT_EQ(L"Folder2/t1", item.path);
    EXPECT_TRUE(managers.log.empty());
    EXPECT_EQ(files({"Title2ListB"}, false, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

TEST_F(References, TitleImageRenameMovesTheFolderThenTheEntryThenTheReferences) {
    int id = -1;
    const std::string source = tempRoot.root().string() + "/Sunset.png";
    // The copy is called Sunset.png so that the library entry made from it has the name the
    // project lists refer to.
    fs::copy_file(std::string(IMPORT_FIXTURES) + "/p64x48.png", source);
    onWorker([&] {
        auto* titles = registry()->getTitleImageInstance();
        std::wstring folder;
        bool replaced = false;
        // import fills folder, id and replaced; resizeImages then needs that folder, so the two
        // calls cannot be swapped.
        titles->import(wide(source), folder, id, replaced);
        ASSERT_TRUE(titles->resizeImages(wide(source), folder));
        // Run after the import, so that the service's own title list contains the new id when
        // renameTitleImage is called with it.
        service->initializeTitleList(media.clientID);
    });
    ASSERT_GE(id, 0);
    // This is the fixture's folder() function; the string of the same name inside the lambda above
    // is local to it.
    const std::string images = folder(&IPathManagerEx::getTitleImagesPath);
    std::vector<std::string> calls;
    onWorker([&] {
        service->setReferenceLog([&](const std::string& s) { calls.push_back(s); });
        service->renameTitleImage(id, L"Dawn");
    });
    EXPECT_TRUE(fs::is_directory(images + "/Dawn"));
    EXPECT_FALSE(fs::exists(images + "/Sunset"));
    onWorker([&] { EXPECT_EQ(L"Dawn", service->list(INFO_TYPE_TITLE).at(id)->wstrName); });
    EXPECT_EQ(L"Dawn", auxPath(0));
    // Ten scans are five lists in the current project and the same five in the other projects, the
    // sequence spelled out in the first test.
    EXPECT_EQ(10u, calls.size());
    EXPECT_TRUE(refusedXml().empty());

    // A folder of the new name is in the way: nothing changes, no reference is rewritten.
    fs::create_directories(images + "/Dusk");
    // Both logs still hold the successful rename and must be emptied, or the checks for a refused
    // rename would see its entries.
    calls.clear();
    managers.log.clear();
    onWorker([&] { service->renameTitleImage(id, L"Dusk"); });
    EXPECT_TRUE(fs::is_directory(images + "/Dawn"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(managers.log.empty());
    EXPECT_EQ(L"Dawn", auxPath(0));
    // Names that are not one path component are refused.
    for (const wchar_t* bad : {L"", L"..", L"a/b", L"../Dawn2"}) {
        onWorker([&] { service->renameTitleImage(id, bad); });
        EXPECT_TRUE(calls.empty()) << narrow(bad);
    }
    // The callback refers to the local vector calls, so it is removed before that vector goes
    // away.
    onWorker([&] { service->setReferenceLog(nullptr); });
}

// The id is looked up before anything else happens: 4711 is not in the movie list, so not even a
// scan is logged and the clip entry keeps its path.
TEST_F(References, AMovieRenameForAnIdOutsideTheMovieListCallsNothing) {
    std::vector<std::string> calls;
    onWorker([&] {
        service->setReferenceLog([&](const std::string& s) { calls.push_back(s); });
        service->setMovieName(4711, L"Film");
        service->setReferenceLog(nullptr);
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(L"/m/clip.j4m", inputPath(1));
}

TEST_F(References, TitlerFolderRecordsTakeTheirIdsAndStayInsideTheResourcesFolder) {
    const std::string root = folder(&IPathManagerEx::getTitleResourcesPath);
    fs::create_directories(root + "/FolderA");
    fs::create_directories(root + "/FolderB");
    onWorker([&] {
        auto* folders = registry()->getTitleResourceInstance()->getFolderList();
        ASSERT_TRUE(folders);
        // The map holds raw pointers, so the records are deleted before clear() drops the last
        // reference to them. Starting from an empty list also makes the ids below predictable.
        for (auto& e : *folders)
            delete e.second;
        folders->clear();
        // In an empty list the first folder gets 100000 and the next one 110000, a step of 10000
        // per folder.
        EXPECT_EQ(100000, service->addFolderToTitleResource(wide(root + "/FolderA")));
        EXPECT_EQ(110000, service->addFolderToTitleResource(wide(root + "/FolderB")));
        // Only a direct child of the resources folder is accepted. The folder itself, a path that
        // climbs out with "..", one elsewhere and one nested a level deeper each return -1 and add
        // no record, so the size stays 2.
        for (const std::string& bad :
             {root, root + "/../x", std::string("/tmp/FolderC"), root + "/FolderA/deeper"})
            EXPECT_EQ(-1, service->addFolderToTitleResource(wide(bad))) << bad;
        EXPECT_EQ(2u, folders->size());
        const auto* a = (*folders)[100000];
        EXPECT_EQ(L"FolderA", a->name);
        EXPECT_GT(a->year, 2000);
        EXPECT_GE(a->hour, 0);

        // The directory is moved by the test itself; the service call then brings the record in
        // line. Name and path change, while the key 100000 stays.
        fs::rename(root + "/FolderA", root + "/FolderR");
        service->renameTitleResourceFolderName(L"FolderA", L"FolderR");
        EXPECT_EQ(L"FolderR", (*folders)[100000]->name);
        EXPECT_EQ(wide(root + "/FolderR"), (*folders)[100000]->path);
        // A record whose path has no "/" ends with an empty path.
        auto* odd = new tagTitleResourceFolder_t;
        odd->name = L"Odd";
        odd->path = L"Odd";
        (*folders)[120000] = odd;
        // With no slash there is no parent part to keep, so the new path is empty, as
        // getNewTitlerResourceFolderPath(L"Old", L"New") gives in RewriteRules below. The name is
        // still changed.
        service->renameTitleResourceFolderName(L"Odd", L"Even");
        EXPECT_EQ(L"Even", odd->name);
        EXPECT_EQ(L"", odd->path);
    });
}

TEST_F(References, ALogoReplacedByAnImportIsReportedToTheLogoManager) {
    const std::string source = tempRoot.root().string() + "/LogoA.png";
    fs::copy_file(std::string(IMPORT_FIXTURES) + "/p64x48.png", source);
    auto import = [&] {
        std::vector<_tagImportInfo> items{{wide(source), false}};
        onWorker([&] { service->startImportThread(media.clientID, INFO_TYPE_LOGO, items); });
    };
    import();
    ASSERT_TRUE(waitUntil([&] { return media.importNotices().size() == 1; }));
    // The notice can come before the service has let go of its import thread. The second import
    // starts only once that thread is gone, and the state is polled on the worker.
    ASSERT_TRUE(waitUntil([&] {
        bool idle = false;
        onWorker([&] { idle = !service->heldImportThread(); });
        return idle;
    }));
    EXPECT_TRUE(managers.log.empty()); // a new logo replaces nothing
    import();
    ASSERT_TRUE(waitUntil([&] { return !media.errorReports().empty(); }));
    EXPECT_EQ(MSG_TYPE_FILE_EXIST, media.errorReports()[0].second.msgType);
    // The second import stops at the file-exists report and waits for an answer. Choosing
    // overwrite lets it finish, and only then does the second notice arrive and the logo count as
    // replaced.
    onWorker([&] { service->importExistErrorOverWriteOne(media.clientID); });
    ASSERT_TRUE(waitUntil([&] { return media.importNotices().size() == 2; }));
    drain();
    EXPECT_EQ((std::vector<std::string>{"Logo1.Replace:" + std::to_string(logo1)}), managers.log);
    EXPECT_EQ(files({"Logo1ListB"}, true, true), changedFiles()); // other projects: saved where matched
}

// The notice carries the library id, whereas the project lists refer to the logo by name. The
// service therefore has to get from the id to LogoA, and the message it sends names the project
// entry logo1, not the library id.
TEST_F(References, ADeletedLibraryLogoMarksItsReferencesAndTellsTheLogoManager) {
    const std::string source = tempRoot.root().string() + "/LogoA.png";
    fs::copy_file(std::string(IMPORT_FIXTURES) + "/p64x48.png", source);
    int id = -1;
    onWorker([&] {
        auto* logos = registry()->getDataLogoInstance();
        std::wstring folder;
        bool replaced = false;
        logos->import(wide(source), folder, id, replaced);
        ASSERT_TRUE(logos->resizeImages(wide(source), folder));
    });
    ASSERT_GE(id, 0);
    _tagDeleteNotify notice;
    notice.fileType = INFO_TYPE_LOGO;
    notice.ID = id;
    notice.msgType = MSG_TYPE_NORMAL;
    notice.percent = 1.0f;
    onWorker([&] { service->deleteInfoNotify(notice); });
    drain();
    EXPECT_EQ((std::vector<std::string>{"Logo1.Delete:" + std::to_string(logo1)}), managers.log);
    EXPECT_EQ(L".FileNotFound", byId(registry()->getProjectLogo1ListInstance(), logo1).path);
    EXPECT_EQ(L"LogoB", byId(registry()->getProjectLogo2ListInstance(), logo2).path);
    EXPECT_EQ(files({"Logo1ListB"}, true, true), changedFiles());
    EXPECT_TRUE(refusedXml().empty());
}

// ---- media player lists ----

class MediaPlayerLists : public References {
public:
    IMediaPlayerManager* mp() { return registry()->getMediaPlayerMgrInstance(); }
    // The status is created empty first, since its id is needed to fill it in. The type is taken
    // as a plain int and cast here, so the tests can pass the same numbers to updateMediaPlayer.
    int add(const std::wstring& name, const std::wstring& path, const std::wstring& thumb, int type) {
        const int id = mp()->createNewMovieStatus();
        mp()->setMovieInfo(id, name, path, thumb, static_cast<MediaPlayDefine::_emMediaPlayFileType>(type));
        return id;
    }
    // Returns a copy of the current state, so call it again after each driver. at() throws for an
    // id that is no longer in the list.
    MediaPlayDefine::_tagMovieStatus entry(int id) { return *mp()->getMovieList()->at(id); }
};

TEST_F(MediaPlayerLists, TheFirstMatchOfTheTypeIsRenamedSavedAndNotifiedOnce) {
    int lower = -1, higher = -1, still = -1;
    onWorker([&] {
        lower = add(L"Clip", L"/m/Clip.j4m", L"/m/Clip.rgb", 4);
        higher = add(L"CLIP", L"/m/CLIP.j4m", L"/m/CLIP.rgb", 4);
        still = add(L"clip", L"/t/clip/clip.png", L"/t/clip/thumb.png", 0);
        auto* e = mp()->getMovieList()->at(lower);
        // Non-default playback values, so that the test can tell a rename, which keeps them, from
        // a replace, which resets them.
        e->volume = 5;
        e->bIsPlay = true;
        e->position = 7;
        service->updateMediaPlayer(4, true, FileManagerController::MediaPlayerAction::Rename, L"clip",
                                   L"Film");
    });
    drain();
    EXPECT_EQ(L"Film", entry(lower).name);
    EXPECT_EQ(L"/m/Film.j4m", entry(lower).path);
    EXPECT_EQ(L"/m/Film.rgb", entry(lower).thumbnailPath);
    EXPECT_EQ(5, entry(lower).volume); // a rename keeps the playback state
    EXPECT_EQ(L"CLIP", entry(higher).name);
    EXPECT_EQ(L"clip", entry(still).name); // same name, other type
    EXPECT_EQ(1, media.modified.load());
    // "FILM" matches the entry now called Film regardless of case. Replace means new content under
    // the same name, so volume, play flag and position go back to zero.
    onWorker([&] {
        service->updateMediaPlayer(4, true, FileManagerController::MediaPlayerAction::Replace, L"FILM",
                                   L"FILM");
    });
    EXPECT_EQ(0, entry(lower).volume);
    EXPECT_FALSE(entry(lower).bIsPlay);
    EXPECT_EQ(0, entry(lower).position);
    EXPECT_TRUE(refusedXml().empty());
}

TEST_F(MediaPlayerLists, RecordingsMoveFolderAndFileDeletesCompareExactly) {
    int rec = -1, title = -1;
    onWorker([&] {
        rec = add(L"Take1", L"/r/Take1/Take1.mxf", L"/r/Take1/Take1.jpg", 3);
        title = add(L"Pic", L"Pic/pic.png", L"Pic/thumb.png", 0);
        // The path changes in folder and file, but the thumbnail in its folder only:
        // /r/Take1/Take1.jpg becomes /r/Show/Take1.jpg.
        service->updateMediaPlayer(3, true, FileManagerController::MediaPlayerAction::Rename, L"take1",
                                   L"Show");
        service->updateMediaPlayer(0, true, FileManagerController::MediaPlayerAction::Rename, L"pic",
                                   L"Photo");
    });
    EXPECT_EQ(L"/r/Show/Show.mxf", entry(rec).path);
    EXPECT_EQ(L"/r/Show/Take1.jpg", entry(rec).thumbnailPath);
    EXPECT_EQ(L"Photo", entry(title).name);
    EXPECT_EQ(L"Pic/pic.png", entry(title).path); // one "/" only: the paths stay
    // Delete compares case, unlike Rename: "show" leaves the entry Show in place and the exact
    // spelling below removes it. The entry is erased from the map rather than marked, which is why
    // the test uses count() and not entry().
    onWorker([&] {
        service->updateMediaPlayer(3, true, FileManagerController::MediaPlayerAction::Delete, L"show", L"");
    });
    EXPECT_EQ(1u, mp()->getMovieList()->count(rec));
    onWorker([&] {
        service->updateMediaPlayer(3, true, FileManagerController::MediaPlayerAction::Delete, L"Show", L"");
    });
    EXPECT_EQ(0u, mp()->getMovieList()->count(rec));
}

// The rules are static functions on strings, so this test needs no fixture or data root.
TEST(ReferencePaths, RewriteRules) {
    struct Case {
        void (*rule)(const std::wstring&, std::wstring&);
        std::wstring in, out;
    };
    // A movie path needs a slash and a point after it, so /m/Old and Old.j4m come back unchanged.
    // A recording path needs two slashes and a point, because folder and file are both replaced:
    // Old/Old.mxf has one slash too few and /r/Old/Old has no point.
    for (const Case& c :
         {Case{&FileManagerController::updateRenameMoviePath, L"/m/Old.j4m", L"/m/New.j4m"},
          Case{&FileManagerController::updateRenameMoviePath, L"/m/Old", L"/m/Old"},
          Case{&FileManagerController::updateRenameMoviePath, L"Old.j4m", L"Old.j4m"},
          Case{&FileManagerController::updateRenameStrRecPath, L"/r/Old/Old.mxf", L"/r/New/New.mxf"},
          Case{&FileManagerController::updateRenameStrRecPath, L"Old/Old.mxf", L"Old/Old.mxf"},
          Case{&FileManagerController::updateRenameStrRecPath, L"/r/Old/Old", L"/r/Old/Old"}}) {
        std::wstring p = c.in;
        c.rule(L"New", p);
        EXPECT_EQ(c.out, p) << narrow(c.in);
    }
    // Cuts at the last slash, and a string without one is returned whole. The two folder helpers
    // below differ here: without a slash they return an empty string.
    EXPECT_EQ(L"a/b", FileManagerController::getDeleteTitlerPath(L"a/b/c"));
    EXPECT_EQ(L"abc", FileManagerController::getDeleteTitlerPath(L"abc"));
    EXPECT_EQ(L"/t/New", FileManagerController::getNewTitlerResourceFolderPath(L"/t/Old", L"New"));
    EXPECT_EQ(L"", FileManagerController::getNewTitlerResourceFolderPath(L"Old", L"New"));
    EXPECT_EQ(L"Old", FileManagerController::getTitlerFolderName(L"/t/Old"));
    EXPECT_EQ(L"", FileManagerController::getTitlerFolderName(L"Old"));
    std::wstring image = L"a/img.png", thumb = L"thumb.png", middle = L"b/mid.png";
    // Three paths are passed in and just the image changes: the part before its slash goes from a
    // to New. The thumb has no slash and stays, and the middle path keeps its folder b.
    FileManagerController::replaceNameBeforePoint(L"New", image, thumb, middle);
    EXPECT_EQ(L"New/img.png", image);
    EXPECT_EQ(L"thumb.png", thumb);
    EXPECT_EQ(L"b/mid.png", middle);
}

} // namespace
