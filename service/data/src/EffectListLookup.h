// How the effect record's conversion from an older project's effect list finds the list item of an
// effect type. The data registry installs the lookup once the project's effect list exists.
#pragma once

#include <functional>

struct EffectListEntry {
    int size = 0;         // SceneCommonDefine::EFFECT_SIZE of the older effect model
    float fg1PosX = 0.0f; // FG1 position of the older effect model
    float fg1PosY = 0.0f;
};

// Fills the entry for effect id; false when the list has no such item.
using EffectListLookup = std::function<bool(int id, EffectListEntry& entry)>;

void setEffectListLookup(EffectListLookup lookup);
