// The effect status the main panel hands to the sub panel's effect page: a status, its kind and the
// complete key settings it refers to.
#pragma once

#include <payload/images/SceneItemEffect.h>

namespace SceneCommonDefine {

// kind 2: the receiving page applies the status even when it has not changed.
struct tagEffectStatus {
    int status = 0;
    int kind = 0;
    tagSceneItemEffect effect;
};

} // namespace SceneCommonDefine
