// What follows a deleted library file, driven through the delete request and its job on a temporary
// data root with the current project and two stored projects: per deletion, the marked list items,
// the scenes (-2), the key selections and NEXT, the media-player entries, the managers' messages and
// the panels' notices, in every project; every XML file still passes xmllint and the unchanged cases
// change no file (diff -r).
#include "ProjectChecks.h"

#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcdata/ListItemReaders.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/ProjectReferences.h>

#include <functional>

namespace filestest {
namespace {

using LibraryItemReaders::SceneReference;

// A panel that also keeps the titler and media-player notices.
class NoticePanel : public Panel {
public:
    std::vector<std::wstring> folderDeletes;
    std::vector<_tagChangeFolderNameParam> folderNames;
    std::vector<_tagRenameNotify> templateRenames;
    int mediaModified = 0;
    int titlerStatus = 0;
    int templateChanges = 0;
    void updateTitlerFolderInFileManagerDelete(std::wstring name) override { folderDeletes.push_back(name); }
    void updateFolderNameInCurrentProjectNotify(_tagChangeFolderNameParam p) override {
        folderNames.push_back(p);
    }
    void renameTitlerTemplateNotify(_tagRenameNotify p) override { templateRenames.push_back(p); }
    void mediaPlayerFileModifyed() override { ++mediaModified; }
    void updateTitlerStatusNotify() override { ++titlerStatus; }
    void updateTitlerTemplateNotify() override { ++templateChanges; }
};

// The items of the current project, the same in both stored projects (saved as copies of it).
struct Items {
    int logoA = -1, logoB = -1, logoOther = -1;
    int titleImage = -1, titlerLikeImage = -1, titlerTitle = -1;
    int inputImage = -1, inputPlayer = -1, inputTitler = -1;
    int auxImage = -1, auxTitler = -1, auxPlayer = -1;
    int scene = -1;
    int mpImage = -1, mpTitler = -1, mpMovie = -1;
};

class Upkeep : public LibraryRoot {
public:
    enum class RefKind { Title1, Title2, Input, Aux, Logo1, Logo2 };
    Managers managers;
    NoticePanel panel;
    Items ids;
    std::string projects, copy;
    std::map<std::string, int> library; // library ids by name

    static IDataListManager* r() { return registry(); }

    void SetUp() override {
        LibraryRoot::SetUp();
        attachListeners(*this, managers, panel);
        // The library.
        logo("LogoA");
        logo("LogoZ");
        titleImage("Sunset");
        titlerTitle("News", "Title1.xml");
        movie("clip");
        clip(&IPathManagerEx::getMXFsPath, "Take1", ".mxf");
        reloadLibraries();
        onWorker([&] {
            for (auto init :
                 {&FileManagerController::initializeLogoList, &FileManagerController::initializeTitleList,
                  &FileManagerController::initializeMovieList, &FileManagerController::initializeRecodingList,
                  &FileManagerController::initializeProjectList})
                (service.get()->*init)(panel.clientID);
        });
        for (auto& e : service->list(INFO_TYPE_LOGO))
            library["logo:" + narrow(e.second->wstrName)] = e.first;
        for (auto& e : service->list(INFO_TYPE_TITLE))
            library["title:" + narrow(e.second->wstrName)] = e.first;
        for (auto& e : service->list(INFO_TYPE_MOVIE))
            library["movie:" + narrow(e.second->wstrName)] = e.first;
        for (auto& e : service->list(INFO_TYPE_RECORDING))
            library["recording"] = e.first;

        // The project: one media-player item per input and AUX list (the factory's goes first).
        auto* aux = r()->getProjectAuxSerializerInstance();
        auto* input = r()->getProjectInputSerializerInstance();
        aux->deleteAux(2009);
        input->deleteInput(1009);
        auto* t1 = r()->getProjectTitle1ListInstance();
        auto* t2 = r()->getProjectTitle2ListInstance();
        auto* l1 = r()->getProjectLogo1ListInstance();
        auto* l2 = r()->getProjectLogo2ListInstance();
        ids.logoA = ProjectItemMakers::addLogo(l1, 0, 0, L"LogoA");
        ids.logoB = ProjectItemMakers::addLogo(l1, 0, 0, L"LogoA"); // the same logo twice in list 1
        ids.logoOther = ProjectItemMakers::addLogo(l2, 0, 0, L"LogoZ");
        ids.titleImage = ProjectItemMakers::addTitle(t1, SceneCommonDefine::TitleType_image, -1,
                                                     L"Sunset/Sunset.png", {0, 0, 100});
        // A titler folder named like the image's folder is another file.
        ids.titlerLikeImage = ProjectItemMakers::addTitle(t1, SceneCommonDefine::TitleType_resource, -1,
                                                          L"Sunset/Title1.xml", {0, 0, 100});
        ids.titlerTitle = ProjectItemMakers::addTitle(t2, SceneCommonDefine::TitleType_resource, -1,
                                                      L"News/Title1.xml", {0, 0, 100});
        ids.inputImage = ProjectItemMakers::addInput(input, 1, -1, L"Sunset", L"Sunset/Sunset.png");
        // A still image in the player named like the movie: not the movie.
        ids.inputPlayer = ProjectItemMakers::addInput(input, 6, -1, L"clip", L"Sunset/Sunset.png");
        ids.inputTitler = ProjectItemMakers::addInput(input, 2, -1, L"Title1", L"News/Title1.xml");
        ids.auxImage = ProjectItemMakers::addAux(aux, 5, -1, L"Sunset/Sunset.png");
        ids.auxTitler = ProjectItemMakers::addAux(aux, 4, -1, L"News/Title1.xml");
        ids.auxPlayer = ProjectItemMakers::addAux(aux, 12, -1, L"/m/clip.j4m");
        for (int id :
             {ids.logoA, ids.logoB, ids.logoOther, ids.titleImage, ids.titlerLikeImage, ids.titlerTitle,
              ids.inputImage, ids.inputPlayer, ids.inputTitler, ids.auxImage, ids.auxTitler, ids.auxPlayer})
            ASSERT_GE(id, 0);
        rename(aux, ids.auxPlayer, L"clip");
        // A scene that shows them, and the selections and NEXT holding them.
        INextSceneManager* next = r()->getNextSceneInstance();
        ASSERT_TRUE(next->selectLogo(KeyDefine::LOGO1, ids.logoB));
        ASSERT_TRUE(next->selectTitle(KeyDefine::TITLE1, ids.titleImage));
        ASSERT_TRUE(next->selectTitle(KeyDefine::TITLE2, ids.titlerTitle));
        ASSERT_TRUE(next->selectInput(ids.inputImage));
        IProjectSceneListManager* scenes = r()->getProjectSceneSerializerInstance();
        ProjectScene* scene = scenes->createScene();
        ASSERT_NE(nullptr, scene);
        ASSERT_TRUE(next->setCurrentScene(*scene));
        ASSERT_TRUE(scenes->addScene(scene));
        for (auto& e : *scenes->getSceneList())
            if (e.second == scene)
                ids.scene = e.first;
        ListItemReaders::SceneInputs inputs;
        inputs.background = ids.inputImage;
        ASSERT_TRUE(ListItemReaders::writeSceneInputs(scenes, ids.scene, inputs));
        ASSERT_EQ(ids.inputImage,
                  LibraryItemReaders::sceneReference(scenes, SceneReference::Input, ids.scene));
        ASSERT_TRUE(scenes->saveScene());
        ISystemSetup* setup = r()->getSystemSetupInstance();
        setup->setLogoSelected(KeyDefine::LOGO1, ids.logoB);
        setup->setTitleSelected(KeyDefine::TITLE1, ids.titleImage);
        ASSERT_TRUE(setup->save());
        // The media player.
        IMediaPlayerManager* mp = r()->getMediaPlayerMgrInstance();
        auto entry = [&](const wchar_t* name, const std::wstring& path, int type) {
            const int id = mp->createNewMovieStatus();
            mp->setMovieInfo(id, name, path, path, static_cast<MediaPlayDefine::_emMediaPlayFileType>(type));
            return id;
        };
        const std::wstring resources = paths()->getTitleResourcesPath();
        ids.mpImage = entry(L"Sunset", L"/t/Sunset/Sunset.png", 0);
        ids.mpTitler = entry(L"Title1", resources + L"/News/Title1.xml", 1);
        ids.mpMovie = entry(L"clip", L"/m/clip.j4m", 4);
        for (bool ok :
             {aux->save(), input->save(), t1->save(), t2->save(), l1->save(), l2->save(), mp->save()})
            ASSERT_TRUE(ok);
        ASSERT_TRUE(r()->getProjectDataInstance()->saveProject(L"P1", ""));
        ASSERT_TRUE(r()->getProjectDataInstance()->saveProject(L"P2", ""));
        ASSERT_TRUE(r()->initializeOtherProject());
        ASSERT_EQ(2u, r()->getOtherProjectAuxList()->size());
        projects = narrow(paths()->getProjectsPath());
        copy = tempRoot.root().string() + "/projects.copy";
        fs::copy(projects, copy, fs::copy_options::recursive);
    }

    void rename(IProjectAuxListManager* l, int id, const std::wstring& name) {
        auto items = ProjectReferences::read(l);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id)
                ProjectReferences::write(l, i, name, items[i].path);
    }

    // Deletes the ids of that kind through the request and waits for the job's last notice.
    void remove(int type, std::vector<int> list) {
        const size_t before = panel.deleteNotices().size();
        _tagDeleteParam p;
        p.clientID = panel.clientID;
        p.fileType = type;
        p.num = static_cast<int>(list.size());
        p.size = 4 * p.num;
        p.deleteList = list;
        onWorker([&] { service->deleteInfo(p); });
        ASSERT_TRUE(waitUntil([&] {
            auto n = panel.deleteNotices();
            return n.size() > before && 1.0f - n.back().percent < 0.000001f;
        }));
        drain();
    }

    // Every project's lists: the current one, then the stored ones in ascending id.
    template <typename L> static std::vector<L*> all(L* current, std::map<int, L*>* others) {
        std::vector<L*> out{current};
        for (auto& e : *others)
            out.push_back(e.second);
        return out;
    }
    template <typename L> static std::wstring pathOf(L* l, int id) {
        for (auto& item : ProjectReferences::read(l))
            if (item.id == id)
                return item.path;
        return L"<none>";
    }
    // The path of item id in that list of every project.
    std::vector<std::wstring> everywhere(RefKind kind, int id) {
        std::vector<std::wstring> out;
        switch (kind) {
        case RefKind::Title1:
            for (auto* l : all(r()->getProjectTitle1ListInstance(), r()->getOtherProjectTitle1List()))
                out.push_back(pathOf(l, id));
            break;
        case RefKind::Title2:
            for (auto* l : all(r()->getProjectTitle2ListInstance(), r()->getOtherProjectTitle2List()))
                out.push_back(pathOf(l, id));
            break;
        case RefKind::Input:
            for (auto* l : all(r()->getProjectInputSerializerInstance(), r()->getOtherProjectInputList()))
                out.push_back(pathOf(l, id));
            break;
        case RefKind::Aux:
            for (auto* l : all(r()->getProjectAuxSerializerInstance(), r()->getOtherProjectAuxList()))
                out.push_back(pathOf(l, id));
            break;
        case RefKind::Logo1:
            for (auto* l : all(r()->getProjectLogo1ListInstance(), r()->getOtherProjectLogo1List()))
                out.push_back(pathOf(l, id));
            break;
        case RefKind::Logo2:
            for (auto* l : all(r()->getProjectLogo2ListInstance(), r()->getOtherProjectLogo2List()))
                out.push_back(pathOf(l, id));
            break;
        }
        return out;
    }
    // A scene reference in every project.
    std::vector<int> sceneEverywhere(SceneReference kind) {
        std::vector<int> out{
            LibraryItemReaders::sceneReference(r()->getProjectSceneSerializerInstance(), kind, ids.scene)};
        for (auto& e : *r()->getOtherProjectSceneList())
            out.push_back(LibraryItemReaders::sceneReference(e.second, kind, ids.scene));
        return out;
    }
    // Whether media-player entry id is there, in every project.
    std::vector<bool> playerEverywhere(int id) {
        std::vector<bool> out{r()->getMediaPlayerMgrInstance()->getMovieList()->count(id) > 0};
        for (auto& e : *r()->getOtherProjectMediaPlayerList())
            out.push_back(e.second->getMovieList()->count(id) > 0);
        return out;
    }
    std::vector<std::string> refused() { return refusedXml(tempRoot.data().string()); }
    std::set<std::string> changed() { return changedFiles(copy, projects); }

    static std::vector<std::wstring> thrice(const std::wstring& s) { return {s, s, s}; }
    static std::vector<int> thrice(int v) { return {v, v, v}; }
    static std::vector<bool> thrice(bool v) { return {v, v, v}; }
    const std::wstring missing = L".FileNotFound";
};

TEST_F(Upkeep, ALogoTwiceInListOneIsMarkedTwiceAndLeavesEverySceneAndSelection) {
    remove(INFO_TYPE_LOGO, {library.at("logo:LogoA")});
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Logo1, ids.logoA));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Logo1, ids.logoB));
    EXPECT_EQ(thrice(std::wstring(L"LogoZ")), everywhere(RefKind::Logo2, ids.logoOther));
    EXPECT_EQ(thrice(-2), sceneEverywhere(SceneReference::Logo1));
    EXPECT_EQ(-1, r()->getSystemSetupInstance()->getLogoSelected(KeyDefine::LOGO1));
    EXPECT_NE(ids.logoB, r()->getNextSceneInstance()->getLogoID(KeyDefine::LOGO1));
    EXPECT_EQ((std::vector<std::string>{"Logo1.Delete:" + std::to_string(ids.logoA) + "," +
                                        std::to_string(ids.logoB)}),
              managers.log);
    EXPECT_EQ(0u, service->list(INFO_TYPE_LOGO).count(library.at("logo:LogoA")));
    EXPECT_TRUE(refused().empty());
}

TEST_F(Upkeep, ATitleImageIsMarkedInEveryProjectInItsOwnKindOnly) {
    remove(INFO_TYPE_TITLE, {library.at("title:Sunset")});
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Title1, ids.titleImage));
    EXPECT_EQ(thrice(std::wstring(L"Sunset/Title1.xml")), everywhere(RefKind::Title1, ids.titlerLikeImage));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Input, ids.inputImage));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Input, ids.inputPlayer));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Aux, ids.auxImage));
    EXPECT_EQ(thrice(std::wstring(L"News/Title1.xml")), everywhere(RefKind::Aux, ids.auxTitler));
    EXPECT_EQ(thrice(-2), sceneEverywhere(SceneReference::Title1));
    EXPECT_EQ(thrice(-2), sceneEverywhere(SceneReference::Input));
    EXPECT_EQ(thrice(ids.titlerTitle), sceneEverywhere(SceneReference::Title2));
    EXPECT_EQ(-1, r()->getSystemSetupInstance()->getTitleSelected(KeyDefine::TITLE1));
    EXPECT_NE(ids.titleImage, r()->getNextSceneInstance()->getTitleID(KeyDefine::TITLE1));
    EXPECT_EQ(ids.titlerTitle, r()->getNextSceneInstance()->getTitleID(KeyDefine::TITLE2));
    EXPECT_EQ(thrice(false), playerEverywhere(ids.mpImage));
    EXPECT_EQ(thrice(true), playerEverywhere(ids.mpTitler));
    EXPECT_EQ(1, panel.mediaModified);
    const std::string inputs = std::to_string(std::min(ids.inputImage, ids.inputPlayer)) + "," +
                               std::to_string(std::max(ids.inputImage, ids.inputPlayer));
    EXPECT_EQ((std::vector<std::string>{"Title1.Delete:" + std::to_string(ids.titleImage),
                                        "Title2.Delete:", "Input.Delete:" + inputs,
                                        "Aux.Delete:" + std::to_string(ids.auxImage)}),
              managers.log);
    EXPECT_TRUE(refused().empty());
}

TEST_F(Upkeep, ATitlerFolderTakesItsTitlesAndPlayerEntriesInEveryProject) {
    const int news = library.at("title:News");
    ASSERT_GE(news, 100000);
    remove(INFO_TYPE_TITLE, {news});
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Title2, ids.titlerTitle));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Aux, ids.auxTitler));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Input, ids.inputTitler));
    EXPECT_EQ(thrice(std::wstring(L"Sunset/Sunset.png")), everywhere(RefKind::Title1, ids.titleImage));
    EXPECT_EQ(thrice(-2), sceneEverywhere(SceneReference::Title2));
    EXPECT_NE(ids.titlerTitle, r()->getNextSceneInstance()->getTitleID(KeyDefine::TITLE2));
    EXPECT_EQ(thrice(false), playerEverywhere(ids.mpTitler));
    EXPECT_EQ(thrice(true), playerEverywhere(ids.mpImage));
    EXPECT_EQ((std::vector<std::wstring>{L"News"}), panel.folderDeletes);
    EXPECT_EQ(0u, service->list(INFO_TYPE_TITLE).count(news));
    EXPECT_FALSE(fs::exists(folder(&IPathManagerEx::getTitleResourcesPath) + "/News"));
    EXPECT_TRUE(refused().empty());
}

TEST_F(Upkeep, OneTitlerTitleDeletedByTheTitlerMarksItsKeyOnly) {
    _tagTitleChangeStatusParam p;
    p.iClientID = panel.clientID;
    p.wstrArchivePath = paths()->getTitleResourcesPath() + L"/News/Title1.xml";
    p.emType = 2;
    onWorker([&] { service->updateTitlerStatus(p); });
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Title2, ids.titlerTitle));
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Aux, ids.auxTitler));
    EXPECT_EQ(thrice(std::wstring(L"Sunset/Title1.xml")), everywhere(RefKind::Title1, ids.titlerLikeImage));
    EXPECT_EQ(thrice(true), playerEverywhere(ids.mpTitler)); // a title's key names no folder
    ASSERT_EQ(1u, panel.folderNames.size());
    EXPECT_EQ(L"News/Title1.xml", panel.folderNames[0].wstrOldName);
    EXPECT_EQ(L"News/Title1.xml", panel.folderNames[0].wstrNewName);
    EXPECT_TRUE(refused().empty());
}

TEST_F(Upkeep, AMovieMarksItsOwnKindNotAStillImageOfTheSameName) {
    remove(INFO_TYPE_MOVIE, {library.at("movie:clip")});
    EXPECT_EQ(thrice(missing), everywhere(RefKind::Aux, ids.auxPlayer));
    EXPECT_EQ(thrice(std::wstring(L"Sunset/Sunset.png")), everywhere(RefKind::Input, ids.inputPlayer));
    EXPECT_EQ(thrice(false), playerEverywhere(ids.mpMovie));
    EXPECT_EQ((std::vector<std::string>{"Aux.Delete:" + std::to_string(ids.auxPlayer)}), managers.log);
    EXPECT_TRUE(refused().empty());
}

TEST_F(Upkeep, ARecordingWithoutAPointAndATitlerIdWithoutEntryChangeNothing) {
    ASSERT_TRUE(library.count("recording"));
    onWorker([&] { service->list(INFO_TYPE_RECORDING).at(library.at("recording"))->wstrName = L"Take1"; });
    remove(INFO_TYPE_RECORDING, {library.at("recording")});
    onWorker([&] { service->updateTitleData(190000); });
    EXPECT_TRUE(changed().empty());
    EXPECT_TRUE(managers.log.empty());
    EXPECT_TRUE(r()->getTitleResourceInstance()->getFolderList()->count(library.at("title:News")));
}

TEST_F(Upkeep, ThreeLogosWithOneUnknownGiveHalfAndWholeAndLetTheJobGo) {
    logo("LogoB");
    reloadLibraries();
    onWorker([&] { service->initializeLogoList(panel.clientID); });
    int b = -1;
    for (auto& e : service->list(INFO_TYPE_LOGO))
        if (e.second->wstrName == L"LogoB")
            b = e.first;
    remove(INFO_TYPE_LOGO, {library.at("logo:LogoZ"), 4242, b});
    auto notices = panel.deleteNotices();
    ASSERT_EQ(2u, notices.size());
    EXPECT_FLOAT_EQ(0.5f, notices[0].percent);
    EXPECT_FLOAT_EQ(1.0f, notices[1].percent);
    bool held = true;
    onWorker([&] { held = service->heldDeleteThread() != nullptr; });
    EXPECT_FALSE(held);
}

TEST_F(Upkeep, AProjectDeleteReloadsTheStoredProjects) {
    onWorker([&] { service->initializeProjectList(panel.clientID); });
    int p1 = -1;
    for (auto& e : service->list(INFO_TYPE_PROJECT))
        if (e.second->wstrName.rfind(L"P1", 0) == 0)
            p1 = e.first;
    ASSERT_GE(p1, 0);
    remove(INFO_TYPE_PROJECT, {p1});
    EXPECT_EQ(1u, r()->getOtherProjectAuxList()->size());
    EXPECT_EQ(0u, r()->getOtherProjectAuxList()->count(p1));
    EXPECT_TRUE(refused().empty());
}

} // namespace
} // namespace filestest

namespace filestest {
namespace {

// A list whose save fails is read back from its file, and nobody is told of the change it lost.
TEST_F(Upkeep, AListThatCannotBeSavedIsReadBackAndNotAnnounced) {
    j4sys_fault_write_after(0);
    onWorker([&] {
        service->deleteLogoReferences(L"LogoA");
        service->updateMovieData(library.at("movie:clip"));
    });
    j4sys_fault_write_after(-1);
    EXPECT_EQ(thrice(std::wstring(L"LogoA")), everywhere(RefKind::Logo1, ids.logoA));
    EXPECT_EQ(thrice(std::wstring(L"LogoA")), everywhere(RefKind::Logo1, ids.logoB));
    EXPECT_EQ(thrice(std::wstring(L"/m/clip.j4m")), everywhere(RefKind::Aux, ids.auxPlayer));
    EXPECT_EQ(thrice(true), playerEverywhere(ids.mpMovie));
    EXPECT_TRUE(managers.log.empty());
    EXPECT_EQ(0, panel.mediaModified);
    EXPECT_TRUE(changed().empty());
}

} // namespace
} // namespace filestest
