// Style sheets, picture names and limits of the scene list, its rows, and the scene and input pane.
#pragma once

namespace SceneDef {

constexpr int kMaxScenes = 99;
constexpr int kThumbWidth = 240;
constexpr int kThumbHeight = 135;

extern const char* const VIDEO_STYLE;
extern const char* const DEFAULT_FOCUS;
extern const char* const DEFAULT_NO_FOCUS;
extern const char* const ITEM_STYLE;
extern const char* const SELECTED_FOCUS;
extern const char* const SELECTED_NO_FOCUS;
extern const char* const THUMBNAIL_STYLE;
extern const char* const WARNING_STYLE;

// The item's style sheet for its selection and focus.
const char* itemStyleSheet(bool selected, bool focus);

} // namespace SceneDef

namespace SceneInputDef {

extern const char* const WIDGET_STYLE;
extern const char* const SCENE_DEFAULT_STYLE;
extern const char* const INPUT_DEFAULT_STYLE;
extern const char* const SCENE_SELECT_STYLE;
extern const char* const INPUT_SELECT_STYLE;
extern const char* const TOP_LEFT_IMAGE;
extern const char* const TOP_CENTER_IMAGE;
extern const char* const TOP_RIGHT_IMAGE;
extern const char* const BOTTOM_LEFT_IMAGE;
extern const char* const BOTTOM_CENTER_IMAGE;
extern const char* const BOTTOM_RIGHT_IMAGE;
extern const char* const MIDDLE_LEFT_IMAGE;
extern const char* const MIDDLE_CENTER_IMAGE;
extern const char* const MIDDLE_RIGHT_IMAGE;
extern const char* const EFFECT_BG_IMAGE;
extern const char* const EFFECT_FGL_IMAGE;
extern const char* const EFFECT_FGR_IMAGE;
extern const char* const TAB_SKIN;
extern const char* const MOVE_REST_SKIN;
extern const char* const MOVE_DONE_SKIN;
extern const char* const MOVE_TEXT_STYLE;

} // namespace SceneInputDef
