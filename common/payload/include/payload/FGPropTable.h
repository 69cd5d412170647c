// The foreground key properties as one table: per id its name, its kind (top byte: 0x01 no
// operation, 0x02 analog, 0x04 switch, 0x08 mode), its group (bits 8 to 23) and the field of the
// effect record it stands for. The effect record's store (tagSceneItemEffect::SetFGProp) and the
// back-end's board commands both read their fields through it, so the two never disagree.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

#include <cstddef>
#include <cstdint>

namespace KeyDefine {

// Name of a property id; "Unknown" for a value outside the table.
const char* GetFGPropName(int32_t id);

} // namespace KeyDefine

namespace FGPropTable {

enum Kind : int32_t { KIND_NOP = 0x01, KIND_ANALOG = 0x02, KIND_SWITCH = 0x04, KIND_MODE = 0x08 };
enum Group : int32_t {
    GROUP_NONE = 0,
    GROUP_CHROMAKEY = 0x02,
    GROUP_DENSITY = 0x04,
    GROUP_CROP = 0x08,
    GROUP_BORDER = 0x10,
    GROUP_TFORM = 0x20,
    GROUP_KEYER = 0x8000,
};
// What the field of a row is; None for ids without a field (resets, the resizer switch, the
// chroma-key window values, which come from the renderer's record).
enum class Field { None, Float, Bool, ChromaMode, CropReset };

struct Row {
    KeyDefine::FG_PROP_ID_t id;
    const char* name;
    Field field;
    // The field of foreground fg in the effect record (the priority switch is the effect's own).
    void* (*at)(SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg);
};

// The 45 rows, in the order of the ids' groups.
const Row* rows(size_t& count);
// The row of an id; null for an id outside the table.
const Row* find(int32_t id);

inline int32_t kindOf(int32_t id) {
    return (id >> 24) & 0xff;
}
inline int32_t groupOf(int32_t id) {
    return (id >> 8) & 0xffff;
}

// Field values of a row; false (value untouched) when the row has no field of that type.
bool getFloat(const Row& row, const SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg,
              float& value);
bool getBool(const Row& row, const SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg,
             bool& value);
bool getMode(const Row& row, const SceneCommonDefine::tagSceneItemEffect& effect, KeyDefine::FG_NO_t fg,
             int32_t& value);
// Stores the value of the change in the row's field (the member of prop that fits the kind).
void set(const Row& row, SceneCommonDefine::tagSceneItemEffect& effect,
         const SceneCommonDefine::tagFGProp& prop);

} // namespace FGPropTable
