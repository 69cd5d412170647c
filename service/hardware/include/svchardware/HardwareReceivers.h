// The in-process receivers through which the hardware layer hands reports back to the device
// controllers on the back-end's receiver-1 worker: 9999 audio status, 10001 take finish, 10000 the
// camera results. The back-end's object factory registers the adapters
// on its receiver 1 and hands out local proxies with the functions below.
#pragma once

#include <functional>

namespace PTC {
class IReceiver;
class ISender;
} // namespace PTC

namespace HardwareReceivers {

constexpr long kAudioReceiverId = 9999;
constexpr long kCameraReceiverId = 10000;
constexpr long kSwitchReceiverId = 10001;

// Creates one receiver object per id (audio, camera, switch) and registers its adapter, owning it, on the
// receiver.
void registerAdapters(PTC::IReceiver& receiver);
// The receiver object of the audio id as its interface pointer (IAudioCommandReceiver*), for a process
// factory that registers the adapters itself; null for other ids.
void* makeReceiver(long id);
// A new local proxy of id bound to sender, as its interface pointer (IAudioCommandReceiver*,
// ICameraCommandReceiver* or ISwitchCommandReceiver*; the caller deletes it through that pointer); null for
// other ids.
void* createLocalProxy(long id, PTC::ISender* sender);

// Where the device controllers get their proxies: the object factory's createInstance(id, out). Until
// one is installed, *out stays untouched.
using InstanceSource = std::function<void(long id, void** out)>;
void setInstanceSource(InstanceSource source);
void createInstance(long id, void** out);

} // namespace HardwareReceivers
