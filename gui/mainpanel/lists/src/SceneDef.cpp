/*
 * Holds the style sheets, image paths and skin strings that give the scene and input lists and
 * their pane their look, with one function that picks the sheet for a list item from its state.
 * The constants are plain pointers to literals, so they need no construction at start-up and no
 * release.
 */
#include <mainpanellists/SceneDef.h>

namespace SceneDef {

const char* const VIDEO_STYLE = "QWidget{background:rgb(51, 51, 51)}";
const char* const DEFAULT_FOCUS = "QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}";
const char* const DEFAULT_NO_FOCUS = "QPushButton{background:rgb(51, 51, 51);}";
const char* const ITEM_STYLE = "SceneItemWidget{background-color:rgb(51,51,51)}";
// The gradient is the same as in SELECTED_NO_FOCUS and only the border differs, so a colour change
// has to be made in both.
const char* const SELECTED_FOCUS =
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 2px solid rgb(0,186,230);}";
const char* const SELECTED_NO_FOCUS =
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 0px;}";
// There is no selector here, so the rules also reach the children of the widget that gets this
// sheet.
const char* const THUMBNAIL_STYLE = "background:rgb(51, 51, 51);border: 0px";
const char* const WARNING_STYLE = "QLabel { background : url(:/Warning)}";

// Selection chooses the pair and focus chooses within it: selected without focus gives the
// gradient with a 0px border, unselected with focus gives grey with a 2px border. The unselected
// sheets address QPushButton and the selected ones VXBaseItemWidget, so each takes effect only on
// widgets of that class.
const char* itemStyleSheet(bool selected, bool focus) {
    if (selected)
        return focus ? SELECTED_FOCUS : SELECTED_NO_FOCUS;
    return focus ? DEFAULT_FOCUS : DEFAULT_NO_FOCUS;
}

} // namespace SceneDef

namespace SceneInputDef {

const char* const WIDGET_STYLE = "SceneInputWidget{background-color:rgb(51,51,51)}";
const char* const SCENE_DEFAULT_STYLE = "color:rgb(160,160,160)";
const char* const INPUT_DEFAULT_STYLE = "color:rgb(160,160,160)";
const char* const SCENE_SELECT_STYLE = "color:rgb(220,220,220)";
const char* const INPUT_SELECT_STYLE = "color:rgb(220,220,220)";
const char* const TOP_LEFT_IMAGE = ":/Pane_Tab/Pane_1_Upper_Left";
const char* const TOP_CENTER_IMAGE = ":/Pane_Tab/Pane_1_Upper_Center";
const char* const TOP_RIGHT_IMAGE = ":/Pane_Tab/Pane_1_Upper_Right";
const char* const BOTTOM_LEFT_IMAGE = ":/Pane_Tab/Pane_1_Bottom_Left";
const char* const BOTTOM_CENTER_IMAGE = ":/Pane_Tab/Pane_1_Bottom_Center";
const char* const BOTTOM_RIGHT_IMAGE = ":/Pane_Tab/Pane_1_Bottom_Right";
const char* const MIDDLE_LEFT_IMAGE = ":/Pane_Tab/Pane_1_Middle_Left";
const char* const MIDDLE_CENTER_IMAGE = ":/Pane_Tab/Pane_1_Middle_Center";
const char* const MIDDLE_RIGHT_IMAGE = ":/Pane_Tab/Pane_1_Middle_Right";
const char* const EFFECT_BG_IMAGE = "background-image:url(:/Parts_026_Buttonicon_1f)";
const char* const EFFECT_FGL_IMAGE = "background-image:url(:/Parts_026_Buttonicon_2f)";
const char* const EFFECT_FGR_IMAGE = "background-image:url(:/Parts_026_Buttonicon_3f)";
// Skins are colon-separated with 19 fields: an image group, then six sets of left, center and
// right names. Empty fields hold the place of sets without images, here the third and the sixth,
// so a colon must not be dropped.
const char* const TAB_SKIN =
    "Pane_Tab:Tab_Unselect_rest_Left:Tab_Unselect_rest_Center:Tab_Unselect_rest_Right:Tab_Unselected_"
    "Pressed_Left:Tab_Unselected_Pressed_Center:Tab_Unselected_Pressed_Right::::Tab_Selected_rest_Left:Tab_"
    "Selected_rest_Center:Tab_Selected_rest_Right:Tab_Selected_Pressed_Left:Tab_Selected_Pressed_Center:Tab_"
    "Selected_Pressed_Right:::";
// Only the first two sets are named; the twelve trailing colons keep the other twelve fields
// present but empty.
const char* const MOVE_REST_SKIN =
    "MainButtons:Button-38B_Rest_Left:Button-38B_Rest_Center:Button-38B_Rest_Right:Button-38B_Pressed_Left:"
    "Button-38B_Pressed_Center:Button-38B_Pressed_Right::::::::::::";
// All 18 image names are filled in, in the order rest, pressed, disabled, then the same three for
// selected. Adjacent literals are joined, so a name may run across a line break.
const char* const MOVE_DONE_SKIN =
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_"
    "38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:Button_38_"
    "Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_Rest_Right:"
    "Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_Right:Button_"
    "38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_Right";
const char* const MOVE_TEXT_STYLE = "QWidget{color:rgb(220, 220, 220)}";

} // namespace SceneInputDef
