#include <svchardware/HardwareReceivers.h>

#include <svchardware/AudioDeviceController.h>
#include <svchardware/SwitchDeviceController.h>

#include "AudioCommandReceiverAdapter.h"
#include "AudioCommandReceiverLocalProxy.h"
#include "SwitchCommandReceiverAdapter.h"
#include "SwitchCommandReceiverLocalProxy.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The object behind 9999: hands the status part of a received audio packet to the controller.
class AudioCommandReceiver : public IAudioCommandReceiver {
public:
    void registerReceiver(IAudioDeviceController* controller) override { mController.store(controller); }
    void unregisterReceiver() override { mController.store(nullptr); }
    void receiveAudioCommand(LAAudioCommandDefine::_tagAudioCommand* packet) override {
        IAudioDeviceController* c = mController.load();
        if (!packet || !c)
            return;
        AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn status;
        std::memcpy(status.data, packet->data + 9, sizeof status.data);
        c->deviceStatusSenseReturn(status);
    }

private:
    std::atomic<IAudioDeviceController*> mController{nullptr};
};

// The object behind 10001: the take-finish notice.
class SwitchCommandReceiver : public ISwitchCommandReceiver {
public:
    void registerReceiver(ISwitchDeviceController* controller) override { mController.store(controller); }
    void unregisterReceiver() override { mController.store(nullptr); }
    void receiveSwitchCommand(HardwareCommandDefine::tagHardwareCommand*) override {}
    void receiveSwitchtakeFinish() override {
        if (ISwitchDeviceController* c = mController.load())
            c->onTakeFinish();
    }

private:
    std::atomic<ISwitchDeviceController*> mController{nullptr};
};

std::mutex gSourceMutex;
HardwareReceivers::InstanceSource gSource;

} // namespace

namespace CameraReceivers {
PTC::Adapter* makeAdapter();
void* makeLocalProxy(PTC::ISender* sender);
} // namespace CameraReceivers

namespace HardwareReceivers {

void registerAdapters(PTC::IReceiver& receiver) {
    auto* audio = new AudioCommandReceiverAdapter(kAudioReceiverId);
    audio->setTarget(static_cast<IAudioCommandReceiver*>(new AudioCommandReceiver));
    receiver.addAdapter(audio);
    auto* sw = new SwitchCommandReceiverAdapter(kSwitchReceiverId);
    sw->setTarget(static_cast<ISwitchCommandReceiver*>(new SwitchCommandReceiver));
    receiver.addAdapter(sw);
    receiver.addAdapter(CameraReceivers::makeAdapter());
}

void* makeReceiver(long id) {
    if (id == kAudioReceiverId)
        return static_cast<IAudioCommandReceiver*>(new AudioCommandReceiver);
    return nullptr;
}

void* createLocalProxy(long id, PTC::ISender* sender) {
    if (id == kAudioReceiverId) {
        auto* p = new AudioCommandReceiverLocalProxy(id);
        p->setSender(sender);
        return static_cast<IAudioCommandReceiver*>(p);
    }
    if (id == kSwitchReceiverId) {
        auto* p = new SwitchCommandReceiverLocalProxy(id);
        p->setSender(sender);
        return static_cast<ISwitchCommandReceiver*>(p);
    }
    if (id == kCameraReceiverId)
        return CameraReceivers::makeLocalProxy(sender);
    return nullptr;
}

void setInstanceSource(InstanceSource source) {
    std::lock_guard<std::mutex> lock(gSourceMutex);
    gSource = std::move(source);
}

void createInstance(long id, void** out) {
    InstanceSource source;
    {
        std::lock_guard<std::mutex> lock(gSourceMutex);
        source = gSource;
    }
    if (source && out)
        source(id, out);
}

} // namespace HardwareReceivers
