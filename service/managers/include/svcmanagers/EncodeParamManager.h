// The streaming encode presets for the panels (interface 33): the whole list in one reply, create,
// change and delete. Every change is stored at once, so presets survive a restart.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IEncodeParamManager.h"

class IDataListManager;
class IEncodePresetDataManager;

class EncodeParamManager : public IEncodeParamManager {
public:
    EncodeParamManager();
    explicit EncodeParamManager(IDataListManager* registry);

    void getEncodeParamList(int clientID) override;
    void deleteEncodeParam(LAStreamingDefine::_tagDeleteEncodePresetParam param) override;
    void createEncodeParam(LAStreamingDefine::_tagAddSaveEncodePresetParam param) override;
    void saveEncodeParam(LAStreamingDefine::_tagAddSaveEncodePresetParam param) override;
    void registerCallBack(IEncodeParamManagerCallBack* callback) override;
    void registerNotify(_tagEncodeParamManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    // The frame rate the list shows for every preset: that of the system format.
    static int listedFrameRate(int systemFormat);

private:
    svcmanagers::ManagerClients<IEncodeParamManagerCallBack, IEncodeParamManagerNotify> mClients;
    IDataListManager* mRegistry;
    IEncodePresetDataManager* mStore;
};
