// The nine check flags of a scene that the scene controller hands out (all set: nothing here
// clears them).
#pragma once

namespace SceneCommonDefine {
struct tagSceneCheckInfo {
    bool bTitle1 = true;
    bool bTitle2 = true;
    bool bLogo1 = true;
    bool bLogo2 = true;
    bool bInput = true;
    bool bAux = true;
    bool bBGSnapShot = true;
    bool bFG1SnapShot = true;
    bool bFG2SnapShot = true;
};
} // namespace SceneCommonDefine
