// Panel status values of the scene namespace: the main panel's three-way transition choice.
#pragma once

#include <cstdint>

namespace SceneCommonDefine {

// Position of the transition choice: 1 left, 2 middle, 3 right (0 when a stored text is unknown).
enum transitionEnum : int32_t {
    TRANSITION_UNKNOW = 0,
    TRANSITION_LEFT = 1,
    TRANSITION_MIDDLE = 2,
    TRANSITION_RIGHT = 3,
};

} // namespace SceneCommonDefine
