// The panels' read and edit of the current project's logo 1 and logo 2 lists: the logos in display
// order with their library entries, rename, delete and removal, the display orders, and the relay of
// logo changes to every panel registered for notices.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ILogoManager.h"
#include <svcdata/IListManagerNotices.h>
#include <svcdata/ListItemReaders.h>

#include <array>
#include <memory>
#include <string>

class LogoManager : public ILogoManager, public ILogoManagerNotices {
public:
    // Where a logo taken off a project layer puts its library logo.
    static constexpr float kParkedX = 13.325f;
    static constexpr float kParkedY = 6.32494f;

    // The project's two logo lists (layer 0 is list 1), its scenes and the logo library as this
    // manager sees them. Every change is saved by the operation that makes it.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded(int layer) = 0;
        virtual bool libraryLoaded() = 0;
        virtual int total(int layer) = 0;
        virtual std::string order(int layer) = 0;
        virtual bool logo(int layer, int id, ListItemReaders::ProjectLogoInfo& out) = 0;
        virtual bool library(const std::wstring& path, ListItemReaders::LibraryLogoInfo& out) = 0;
        virtual std::wstring logosFolder() = 0;
        // Names the project logo and its library logo, then saves the list and the library.
        virtual void rename(int layer, int id, const std::wstring& name) = 0;
        // Moves the library logo to a position and saves the library.
        virtual void place(const std::wstring& path, float x, float y) = 0;
        // Deletes the logo from the layer's list and saves the list.
        virtual void remove(int layer, int id) = 0;
        virtual void setOrder(int layer, const std::string& text) = 0;
        virtual bool sceneLogo(int sceneId, int layer, int& logo) = 0;
        virtual void setSceneLogo(int sceneId, int layer, int logo) = 0;
        virtual void saveScenes() = 0;
    };

    // Served on the back-end: reads the data registry and takes its logo-change notices.
    LogoManager();
    explicit LogoManager(std::unique_ptr<Source> source);
    ~LogoManager() override;

    void rename(SceneCommonDefine::tagrenameLogo request) override;
    void deleteLogo(SceneCommonDefine::tagdeleteLogo request) override;
    void getLogo1List(int clientID) override;
    void getLogo2List(int clientID) override;
    void registerCallBack(ILogoManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagLogoManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotifyCallBack(int clientID) override;
    void logo1IsUpdate() override;
    void logo2IsUpdate() override;
    void removeLogo(SceneCommonDefine::tagRemoveOption option) override;
    void getTotalOfLogo1List(int clientID) override;
    void getTotalOfLogo2List(int clientID) override;
    void getLogo1ListBatched(SceneCommonDefine::tagGetLogoList request) override;
    void getLogo2ListBatched(SceneCommonDefine::tagGetLogoList request) override;
    void setLogo1Order(SceneCommonDefine::tagOptionSortList order) override;
    void setLogo2Order(SceneCommonDefine::tagOptionSortList order) override;
    void updateLogo1Edit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateLogo2Edit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateLogo1Delete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateLogo2Delete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateLogo1Replace(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateLogo2Replace(std::vector<int> itemIDs, int count, int dataSize) override;

    // The data registry's notices, relayed as the panels' own requests are.
    void updateLogo1Edit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateLogo2Edit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateLogo1Delete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateLogo2Delete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateLogo1Replace(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateLogo2Replace(SceneCommonDefine::tagCreateNewEditInfo info) override;

private:
    // A list number of a request (1 or 2) as a layer; -1 for any other.
    static int layerOf(int listNo);
    bool ready(int layer);
    bool fill(int layer, int id, SceneCommonDefine::tagLOGOItem& slot);
    bool whole(int layer, int clientID, SceneCommonDefine::tagLogoItemParam& reply);
    bool batch(int layer, const SceneCommonDefine::tagGetLogoList& request,
               SceneCommonDefine::tagGetLogoList& reply);
    bool total(int layer, int clientID, int& total);
    // Takes the logo out of the layer's list and marks the scenes that showed it on that layer.
    void takeOut(int layer, int id);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ILogoManagerCallBack, ILogoManagerNotify> mClients;
    std::array<svcmanagers::StagingSlots<SceneCommonDefine::tagLOGOItem>, 2> mSlots;
};
