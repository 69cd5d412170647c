// The option pane's names beside the shell's OptionDef: the spellings its Parts use for the eight
// option kinds and the two item forms, the sixteen item ids and the frame pieces of the lists.
#pragma once

#include <mainpanelshell/OptionDef.h>

#include <QString>

namespace OptionDef {

namespace OptionType {
constexpr OPTIONLIST_TYPE OPTIONLIST_TITLE1 = TITLE1;
constexpr OPTIONLIST_TYPE OPTIONLIST_TITLE2 = TITLE2;
constexpr OPTIONLIST_TYPE OPTIONLIST_CAMERA = CAMERA;
constexpr OPTIONLIST_TYPE OPTIONLIST_TRANS = TRANS;
constexpr OPTIONLIST_TYPE OPTIONLIST_EFFECT = EFFECT;
constexpr OPTIONLIST_TYPE OPTIONLIST_LOGO1 = LOGO1;
constexpr OPTIONLIST_TYPE OPTIONLIST_LOGO2 = LOGO2;
constexpr OPTIONLIST_TYPE OPTIONLIST_AUX = AUX;
// The same eight under the option pane's own spellings.
constexpr OPTIONLIST_TYPE OPTION_TITLE1 = TITLE1;
constexpr OPTIONLIST_TYPE OPTION_TITLE2 = TITLE2;
constexpr OPTIONLIST_TYPE OPTION_CAMERA = CAMERA;
constexpr OPTIONLIST_TYPE OPTION_TRANS = TRANS;
constexpr OPTIONLIST_TYPE OPTION_EFFECT = EFFECT;
constexpr OPTIONLIST_TYPE OPTION_LOGO1 = LOGO1;
constexpr OPTIONLIST_TYPE OPTION_LOGO2 = LOGO2;
constexpr OPTIONLIST_TYPE OPTION_AUX = AUX;
} // namespace OptionType

// The item forms: L is the compact name row, H the full row with preview and arrow.
constexpr OPTIONBUTTON_TYPE OPTIONBUTTON_L = OPTIONBUTTON_NORMAL;
constexpr OPTIONBUTTON_TYPE OPTIONBUTTON_H = OPTIONBUTTON_SELECTED;
constexpr OPTIONBUTTON_TYPE OPTION_BUTTON_L = OPTIONBUTTON_L;
constexpr OPTIONBUTTON_TYPE OPTION_BUTTON_H = OPTIONBUTTON_H;

// Item ids: 2t is the L item of option t, 2t + 1 its H item.
enum OPTIONITEM_ID {
    ITEM_TITLE1_L = 0,
    ITEM_TITLE1_H,
    ITEM_TITLE2_L,
    ITEM_TITLE2_H,
    ITEM_CAMERA_L,
    ITEM_CAMERA_H,
    ITEM_TRANS_L,
    ITEM_TRANS_H,
    ITEM_EFFECT_L,
    ITEM_EFFECT_H,
    ITEM_LOGO1_L,
    ITEM_LOGO1_H,
    ITEM_LOGO2_L,
    ITEM_LOGO2_H,
    ITEM_AUX_L,
    ITEM_AUX_H
};

inline const QString TOP_CENTER_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center");
inline const QString TOP_RIGHT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right");
inline const QString MIDDLE_LEFT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left");
inline const QString MIDDLE_CENTER_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Center");
inline const QString MIDDLE_RIGHT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Right");
inline const QString BOTTOM_CENTER_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center");
inline const QString BOTTOM_RIGHT_IMA = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right");

inline const QString WARNING_STYLE = QStringLiteral("QLabel { background : url(:/Warning)}");
inline const QString NO_THUMBNAIL = QStringLiteral(":/No_Thumbnail");

} // namespace OptionDef

namespace AUXDef {
inline const QString ITEM_STYLE = QStringLiteral("QPushButton{Background:rgb(51, 51, 51)}");
inline const QString CHILD_DEFAULT = QStringLiteral("QWidget{background:rgb(51, 51, 51)}");
inline const QString DEFAULT_FOCUS =
    QStringLiteral("QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}");
inline const QString SCROLL_TOP_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left");
inline const QString SCROLL_TOP_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center");
inline const QString SCROLL_TOP_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right");
inline const QString SCROLL_MIDDLE_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left");
inline const QString SCROLL_MIDDLE_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Center");
inline const QString SCROLL_MIDDLE_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Right");
inline const QString SCROLL_BOTTOM_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left");
inline const QString SCROLL_BOTTOM_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center");
inline const QString SCROLL_BOTTOM_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right");
} // namespace AUXDef
