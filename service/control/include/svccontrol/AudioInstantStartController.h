// The instant-start level (interface 9): stored in the project's audio settings, not sent to the
// board.
#pragma once

#include "IAudioInstantStartController.h"

#include <ptc/ClientNotify.h>

class IAudioInstantStartData;
class IAudioSettingListManager;
class IDataListManager;

class AudioInstantStartController : public IAudioInstantStartController {
public:
    AudioInstantStartController();
    explicit AudioInstantStartController(IDataListManager* registry);

    void setFaderLevel(LAAudioDefine::_tagFaderLevel param) override;
    void registerCallBack(IAudioInstantStartControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    ClientNotify mClients;
    IDataListManager* mRegistry;
    IAudioInstantStartData* mData;
    IAudioSettingListManager* mList;
};
