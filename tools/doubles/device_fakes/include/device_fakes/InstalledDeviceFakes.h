// The five recording device-controller fakes, installed behind the controllers' getInstance for the
// life of this object, all writing into one journal.
#pragma once

#include <device_fakes/DeviceJournal.h>

#include <memory>

namespace device_fakes {

class FakeSwitchDeviceController;
class FakeAudioDeviceController;
class FakeUtilityDeviceController;
class FakeFrameMemoryDeviceController;
class FakeCameraDevicesController;

class InstalledDeviceFakes {
public:
    InstalledDeviceFakes();
    ~InstalledDeviceFakes();
    InstalledDeviceFakes(const InstalledDeviceFakes&) = delete;
    InstalledDeviceFakes& operator=(const InstalledDeviceFakes&) = delete;

    DeviceJournal journal;

private:
    std::unique_ptr<FakeSwitchDeviceController> mSwitch;
    std::unique_ptr<FakeAudioDeviceController> mAudio;
    std::unique_ptr<FakeUtilityDeviceController> mUtility;
    std::unique_ptr<FakeFrameMemoryDeviceController> mFrameMemory;
    std::unique_ptr<FakeCameraDevicesController> mCamera;
};

} // namespace device_fakes
