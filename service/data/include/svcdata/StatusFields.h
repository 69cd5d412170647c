// The panel status values by name, for the services outside this library (the status manager, the
// audio services): one reader and one writer over every field they use, so that a service can keep
// its fields in a table. Values travel as double, which holds every int, bool and float field
// exactly; a field with an index (faders 0 to 5, embedded audio of inputs 0 to 5) refuses any other
// index.
#pragma once

#include <string>

class ICurrentStatusListManager;

namespace StatusFields {

enum Field {
    TransitionKind,
    Top,
    InputSelected,
    PIP1InputSelected,
    PIP2InputSelected,
    SceneSelected,
    MainTypeField, // text: see mainType/setMainType
    CurrentCameraID,
    IsCameraSelected,
    CameraSettingIsDisplay,
    MonLevel,
    MonType,
    LeftUpPosX, // the chroma-key box corners: whole numbers, a written value is truncated
    LeftUpPosY,
    RightDownPosX,
    RightDownPosY,
    FaderAssigned, // index: fader 0 to 5 (faders 1 to 6)
    FaderLevel,
    EmbeddedAssigned, // index: input 0 to 5
    EmbeddedLevel,
};

constexpr int kFaders = 6;
constexpr int kEmbeddedInputs = 6;

// False without a store or record, for the text field, and for an index out of range.
bool get(ICurrentStatusListManager* store, Field field, int index, double& out);
bool set(ICurrentStatusListManager* store, Field field, int index, double value);
bool mainType(ICurrentStatusListManager* store, std::string& out);
bool setMainType(ICurrentStatusListManager* store, const std::string& value);

} // namespace StatusFields
