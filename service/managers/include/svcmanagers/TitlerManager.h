// The panels' and the titler's read and edit of the current project's title 1 and title 2 lists:
// the titles in display order with their library entries, rename, removal, the display orders, the
// titler's new and edited archives, and the relay of title changes to every panel registered for
// notices.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ITitlerManager.h"
#include <svcdata/IListManagerNotices.h>
#include <svcdata/ListItemReaders.h>

#include <array>
#include <memory>
#include <string>

class TitlerManager : public ITitlerManager, public ITitlerManagerNotices {
public:
    // A titler archive as the title lists use it.
    struct ArchiveInfo {
        std::wstring name;
        std::wstring path; // the archive file
    };

    // The project's two title lists (layer 0 is list 1), its scenes and the title libraries as this
    // manager sees them. Every change is saved by the operation that makes it.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded(int layer) = 0;
        virtual bool librariesLoaded() = 0;
        virtual int total(int layer) = 0;
        virtual std::string order(int layer) = 0;
        virtual bool title(int layer, int id, ListItemReaders::ProjectTitleInfo& out) = 0;
        virtual bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual std::wstring titleImagesFolder() = 0;
        virtual std::wstring titleResourcesFolder() = 0;
        // Names the project title and its library entry (saved), then saves both lists.
        virtual void rename(int layer, int id, const std::wstring& name) = 0;
        // Names the project title only (its archive is the titler's), then saves both lists.
        virtual void renameInList(int layer, int id, const std::wstring& name) = 0;
        // Deletes the title from the layer's list and saves the list.
        virtual void remove(int layer, int id) = 0;
        virtual void saveLists() = 0;
        virtual void setOrder(int layer, const std::string& text) = 0;
        virtual bool sceneTitle(int sceneId, int layer, int& title) = 0;
        virtual void setSceneTitle(int sceneId, int layer, int title) = 0;
        virtual void saveScenes() = 0;
        // The titler archives of a folder, each loaded once.
        virtual std::vector<ArchiveInfo> archivesUnder(const std::wstring& folder) = 0;
    };

    // Served on the back-end: reads the data registry and takes its title-change notices.
    TitlerManager();
    explicit TitlerManager(std::unique_ptr<Source> source);
    ~TitlerManager() override;

    void getTitle1List(int clientID) override;
    void getTitle2List(int clientID) override;
    void getTotalOfTitle1List(int clientID) override;
    void getTotalOfTitle2List(int clientID) override;
    void getTitle1ListBatched(SceneCommonDefine::tagGetTitleList request) override;
    void getTitle2ListBatched(SceneCommonDefine::tagGetTitleList request) override;
    void registerCallBack(ITitlerManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagTitleManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotifyCallBack(int clientID) override;
    void renameTitle(SceneCommonDefine::tagRenameTitle request) override;
    void deleteTitle(SceneCommonDefine::tagdeleteTItle request) override;
    void title1IsUpdate() override;
    void title2IsUpdate() override;
    void updateTitle1Edit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateTitle2Edit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateTitle1Delete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateTitle2Delete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateTitle1Replace(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateTitle2Replace(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName info) override;
    void updateInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName info) override;
    void creatNewTitler(SceneCommonDefine::tagTitlerCreatNew request) override;
    void getTitlerPath(SceneCommonDefine::tagTitlerGetPath request) override;
    void editTitler(SceneCommonDefine::tagTitlerEdit request) override;
    void removeTitle(SceneCommonDefine::tagRemoveOption option) override;
    void setTitle1Order(SceneCommonDefine::tagOptionSortList order) override;
    void setTitle2Order(SceneCommonDefine::tagOptionSortList order) override;

    // The data registry's notices, relayed as the panels' own requests are.
    void updateTitle1Edit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateTitle2Edit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateTitle1Delete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateTitle2Delete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateTitle1Replace(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateTitle2Replace(SceneCommonDefine::tagCreateNewEditInfo info) override;

private:
    bool ready(int layer);
    bool fill(int layer, int id, SceneCommonDefine::tagTitleItem& slot);
    bool whole(int layer, int clientID, SceneCommonDefine::tagTitleItemParam& reply);
    bool batch(int layer, const SceneCommonDefine::tagGetTitleList& request,
               SceneCommonDefine::tagGetTitleList& reply);
    // Deletes the title from the layer's list, marks the scenes that showed it on that layer (when
    // asked) and saves the scene list.
    void takeOut(int layer, int id, bool markScenes);
    // A titler folder named by a client: inside the title resources folder, else refused.
    bool titlerFolder(const std::wstring& folder);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ITitlerManagerCallBack, ITitlerManagerNotify> mClients;
    std::array<svcmanagers::StagingSlots<SceneCommonDefine::tagTitleItem>, 2> mSlots;
};
