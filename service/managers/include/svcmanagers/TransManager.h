// The panels' read of the current project's transitions (cut, mix, wipe patterns).
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ITransManager.h"

#include <memory>

class TransManager : public ITransManager {
public:
    // The project's transitions as this manager sees them; the back-end's own reads the data registry.
    class Source {
    public:
        virtual ~Source() = default;
        // False while the project's transition list is not loaded.
        virtual bool loaded() = 0;
        virtual int total() = 0;
        // Fills the item of that id with its full thumbnail path; false when there is none.
        virtual bool item(int id, SceneCommonDefine::tagTransItem& out) = 0;
        // Deletes and saves (the stored list's deletion changes nothing).
        virtual void remove(int id) = 0;
    };

    TransManager();
    explicit TransManager(std::unique_ptr<Source> source);
    ~TransManager() override;

    void getTransList(int clientID) override;
    void registerCallBack(ITransManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;
    void removeTrans(SceneCommonDefine::tagRemoveOption option) override;
    void getTotalOfTransList(int clientID) override;
    void getTransListBatched(SceneCommonDefine::tagGetTransList request) override;

private:
    std::vector<int> ids();

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ITransManagerCallBack> mClients;
    svcmanagers::StagingSlots<SceneCommonDefine::tagTransItem> mSlots;
};
