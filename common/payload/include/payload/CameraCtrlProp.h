// The camera service's request, reply and notice records (namespace CameraCtrl): camera selection,
// properties with their value bytes, the current camera's setting as a memory image, camera states
// and the snapshot requests.
#pragma once

#include <payload/CameraCtrlPropId.h>
#include <payload/images/CameraSetting.h>

#include <string>

namespace CameraCtrl {

struct tagLACamID {
    int clientID = 0;
    int camID = 0; // camera position, 0 to 7
};

// A camera or auto-tracking property. Bits 8 to 23 of the code select the group; the value bytes
// belong to the camera service. length is the number of value bytes.
struct tagCamProp {
    int clientID = 0;
    int propertyCode = 0;
    std::string data;
    int length = 0;
};

// The whole setting of the current camera, travelling as its 48-byte memory image.
struct tagCameraSettingInfo {
    tagCameraSetting data{};
    int length = static_cast<int>(kCameraSettingImageSize);
};

// isInitResult is the stage (0 initialisation started, 1 the result for this camera), isNotReady 1
// when no usable camera is at that number; both travel as integers.
struct tagCamInitStatus {
    int clientID = 0;
    int camID = 0;
    bool isAllDone = false;
    int isInitResult = 0;
    int isNotReady = 1;
};

// isDisconnected: 1 not connected, 0 connected.
struct tagCamConnectionStatus {
    int clientID = 0;
    int camID = 0;
    int isDisconnected = 1;
};

struct tagCamActionStatus {
    int camID = 0;
    int actionStatus = 0;
};

struct tagSelectCamID {
    int clientID = 0;
    int camID = 0;
};

struct tagSaveSnapShot {
    int clientID = 0;
    int snapshotID = 0;
};

struct tagRenameSnapShot {
    int clientID = 0;
    int snapshotID = 0;
    std::wstring name;
};

// value is carried and never read.
struct tagDeleteSnapShot {
    int clientID = 0;
    int value = 0;
    int snapshotID = 0;
};

} // namespace CameraCtrl
