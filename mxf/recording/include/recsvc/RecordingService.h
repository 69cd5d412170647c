// The recording service object behind interface 84: the client registry, the recording configuration
// and the one recording controller. Requests run one after another on the endpoint's dispatch
// thread; events are broadcast to every registered notify client in ascending client id order, also
// from the recording thread and the recorder's callback thread (the registry has its own lock).
#pragma once

#include "IRecordingService.h"

#include <ptc/ClientNotify.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace recsvc {

class RecordingController;
class RecordingConfig;

class RecordingService : public IRecordingService {
public:
    RecordingService();
    ~RecordingService() override;

    void getRemainTime(RecordingServiceDefine::_tagRemainTimeParam param) override;
    void getSystemTime(RecordingServiceDefine::_tagInt param) override;
    void getVersion(RecordingServiceDefine::_tagInt param) override;
    void startRecording(int clientID) override;
    void stopRecording(int clientID) override;
    void configRecordingData(RecordingServiceDefine::_tagRecordingServiceParam param) override;
    void registerCallBack(IRecordingServiceCallBack* callback) override;
    void registerNotify(_tagRecordingServiceNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    void powerOffRecording(int clientID) override;
    void setSystemFormat(int format) override;

    // Kinds: 1 recStopNotify (int outcome), 2 getRemainingTimeNotify (int minutes), 3 recDisplayTimeNotify
    // (double seconds), 4 recStartNotify (int outcome). Nothing is sent once the power-off flag is set.
    void broadcastNotify(unsigned int kind, void* data, unsigned char size);
    void broadcastCreateThumbnailNotify(long position);

    RecordingController* controller() { return mpRecordingController; }
    // How long powerOffRecording waits for the recording thread before it answers (inside the power
    // manager's 10 s).
    static constexpr std::chrono::milliseconds kPowerOffWait{8000};

private:
    IRecordingServiceCallBack* callbackOf(int clientID);

    ClientNotify mClients;
    RecordingController* mpRecordingController = nullptr;
    RecordingConfig* mpRecordingConfig = nullptr;
    std::mutex mLock; // serialises startRecording and stopRecording
    std::atomic<bool> mPowerOff{false};
};

} // namespace recsvc
