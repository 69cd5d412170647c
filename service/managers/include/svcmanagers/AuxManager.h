// The panels' read and edit of the current project's AUX sources: the list in display order (title
// sources completed from the title libraries), removal, the display order, and the relay of list
// changes to every panel registered for notices.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IAuxManager.h"
#include <svcdata/IListManagerNotices.h>
#include <svcdata/ListItemReaders.h>

#include <memory>
#include <string>

class AuxManager : public IAuxManager, public IAuxManagerNotices {
public:
    // The project's AUX list, its scenes and the title libraries as this manager sees them.
    class Source {
    public:
        virtual ~Source() = default;
        // The AUX list is loaded; the whole list needs both title libraries as well.
        virtual bool loaded() = 0;
        virtual bool librariesLoaded() = 0;
        virtual int total() = 0;
        virtual std::string order() = 0;
        virtual bool item(int id, ListItemReaders::AuxItemInfo& out) = 0;
        virtual bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual std::wstring titleImagesFolder() = 0;
        // Deletes the source and saves the list.
        virtual void remove(int id) = 0;
        // Stores the order text and saves the list.
        virtual void setOrder(const std::string& text) = 0;
        virtual bool sceneAux(int sceneId, int& aux) = 0;
        virtual void setSceneAux(int sceneId, int aux) = 0;
        virtual void saveScenes() = 0;
    };

    // Served on the back-end: reads the data registry and takes its list-change notices.
    AuxManager();
    explicit AuxManager(std::unique_ptr<Source> source);
    ~AuxManager() override;

    void getAUXList(int clientID) override;
    void registerCallBack(IAuxManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagIAuxManagerNotify record) override;
    void AuxIsUpdate() override;
    void updateAuxEdit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateAuxDelete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateAuxReplace(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputName(SceneCommonDefine::tagSystemModifyInputName info) override;
    void removeAux(SceneCommonDefine::tagRemoveOption option) override;
    void getTotalOfAUXList(int clientID) override;
    void getAUXListBatched(SceneCommonDefine::tagGetAuxList request) override;
    void setAuxOrder(SceneCommonDefine::tagOptionSortList order) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotifyCallBack(int clientID) override;

    // The data registry's notices, relayed as the panels' own requests are.
    void updateAuxEdit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateAuxDelete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateAuxReplace(SceneCommonDefine::tagCreateNewEditInfo info) override;

private:
    bool fill(int id, SceneCommonDefine::tagAuxItem& slot);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<IAuxManagerCallBack, IAuxManagerNotify> mClients;
    svcmanagers::StagingSlots<SceneCommonDefine::tagAuxItem> mSlots;
};
