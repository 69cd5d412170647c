// The panels' read and edit of the current project's scenes: the list by id or in display order,
// new scenes and overwritten scenes taken from the preview, rename, removal, the display order and
// the missing-file marks.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ISceneManager.h"
#include <svcdata/SceneListEditing.h>

#include <memory>
#include <string>

class SceneManager : public ISceneManager {
public:
    // New scenes keep this much free on the data file system (units of 1000 bytes).
    static constexpr long kSceneReserveKB = 200000;

    // The project's scene list, the preview, the logo lists and the system setup as this manager
    // sees them. Every change is saved by the operation that makes it.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded() = 0;
        virtual bool previewLoaded() = 0;
        virtual int count() = 0;
        virtual std::string order() = 0;
        virtual bool scene(int id, SceneCommonDefine::tagSceneItem& out) = 0;
        // The position of a logo of list 1 (layer 0) or 2; false without the list, the logo library or
        // the logo.
        virtual bool logoPosition(int layer, int logoId, float& x, float& y) = 0;
        // Free space of the data file system in units of 1000 bytes; negative when it is unknown.
        virtual long freeKB() = 0;
        // A new scene from the preview, held until finishCreate; false at 99 scenes.
        virtual bool createFromPreview(SceneCommonDefine::tagSceneItem& out) = 0;
        // Completes, adds and saves the held scene; false when it could not be added.
        virtual bool finishCreate(const SceneListEditing::Derived& derived) = 0;
        virtual bool overwriteFromPreview(int id, SceneCommonDefine::tagSceneItem& out) = 0;
        virtual void finishOverwrite(int id, const SceneListEditing::Derived& derived) = 0;
        virtual int lastSnapshot() = 0;
        // The effect selection of the system setup: false without a setup.
        virtual bool effectSelection(int& selected, int& ground) = 0;
        // The type of an input of the input list; -1 when there is none.
        virtual int inputType(int id) = 0;
        virtual void remove(int id) = 0;
        virtual void rename(int id, const std::wstring& name) = 0;
        // Stores and saves the order of these ids, completed so that every scene stands in it once
        // (the ids that name no scene or come again left out, the scenes they leave out after them).
        virtual void setOrder(const std::vector<int>& ids) = 0;
        virtual void setFileWarning(const std::vector<int>& ids, bool on) = 0;
    };

    SceneManager();
    explicit SceneManager(std::unique_ptr<Source> source);
    ~SceneManager() override;

    void initialize(int clientID) override;
    void getSceneCount(int clientID) override;
    void getSceneList(int clientID) override;
    void removeScene(SceneCommonDefine::tagRemoveScene request) override;
    void createScene(int clientID) override;
    void saveScene(SceneCommonDefine::tagSaveScene request) override;
    void renameScene(SceneCommonDefine::tagRenameSceneStruct request) override;
    void setDefualtThumbnail(SceneCommonDefine::tagsceneIDandClientID request) override;
    void setTopSceneID(SceneCommonDefine::tagsceneIDandClientID request) override;
    void getTopSceneIDPCI(int clientID) override;
    void setSceneOrder(SceneCommonDefine::tagSceneSortList order) override;
    void getSceneOrder(int clientID) override;
    void registerCallBack(ISceneManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;
    void getTotalOfSceneList(int clientID) override;
    void getSceneListBatch(SceneCommonDefine::tagGetSceneList request) override;
    void setSceneFileWarning(SceneCommonDefine::tagSceneFileWarning warning) override;
    void resetSceneFileWarning(SceneCommonDefine::tagSceneFileWarning warning) override;
    void save(int clientID) override;

private:
    bool fill(int id, SceneCommonDefine::tagSceneItem& slot);
    // The stored order as a reply record.
    SceneCommonDefine::tagSceneSortList storedOrder(int clientID);
    // Every panel that holds the list learns a change another client made to the scenes or their
    // order: the stored order goes to every registered client but the one that made the change (the
    // scene service has no notify interface; the order's own reply serves as the notice).
    void tellOthers(int changer);
    SceneListEditing::Derived derive(const SceneCommonDefine::tagSceneItem& scene);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ISceneManagerCallBack> mClients;
    svcmanagers::StagingSlots<SceneCommonDefine::tagSceneItem> mSlots;
};
