// The panels' read of the current project's effect patterns, each with its full scene effect.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IEffectManager.h"

#include <memory>

class EffectManager : public IEffectManager {
public:
    // The project's effect patterns (numbered from 1) as this manager sees them.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded() = 0;
        virtual int total() = 0;
        // Fills the item of pattern number n with its full thumbnail path; false when there is none.
        virtual bool item(int number, SceneCommonDefine::tagEffectItem& out) = 0;
    };

    EffectManager();
    explicit EffectManager(std::unique_ptr<Source> source);
    ~EffectManager() override;

    void getEffectList(int clientID) override;
    void getTotalOfEffectList(int clientID) override;
    void getEffectListBatched(SceneCommonDefine::tagGetEffectList request) override;
    void registerCallBack(IEffectManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    std::vector<int> ids();

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<IEffectManagerCallBack> mClients;
    svcmanagers::StagingSlots<SceneCommonDefine::tagEffectItem> mSlots;
};
