// The style sheets and picture names shared by the logo layer panes, their rows and their list.
#pragma once

#include <QString>

namespace LogoDef {
// The selector is the pane's C++ class name, so the grey fills the pane itself and does not spread
// to the labels, buttons and list inside it. Renaming the class without changing this text drops
// the background with no compile error.
inline const QString LOGO1_VIEW_STYLE = QStringLiteral("Logo1OptionView{background: rgb(65, 65, 65);}");
inline const QString LOGO2_VIEW_STYLE = QStringLiteral("Logo2OptionView{background: rgb(65, 65, 65);}");
inline const QString LOCK_LABEL_STYLE = QStringLiteral("QLabel { background : url(:/H_Button_protect)}");
// The nine pieces of one frame: corners, edges and middle. A name starting with ":/" is a Qt
// resource path resolved at run time, so a misspelt one compiles and gives an empty picture.
inline const QString TOP_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Left");
inline const QString TOP_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Center");
inline const QString TOP_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Right");
inline const QString BOTTOM_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Left");
inline const QString BOTTOM_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Center");
inline const QString BOTTOM_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Right");
inline const QString MIDDLE_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Left");
inline const QString MIDDLE_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Center");
inline const QString MIDDLE_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Right");
inline const QString HEADER_IMAGE = QStringLiteral(":/HeaderSeparator/Header_main_2");
inline const QString SEPARATOR_IMAGE = QStringLiteral(":/HeaderSeparator/Separator_h");
// Qt reads property names without regard to case, so "Background" works like "background"; class
// names in selectors are case sensitive.
inline const QString ITEM_STYLE = QStringLiteral("QPushButton{Background:rgb(51, 51, 51)}");
// Names the row's class, so the 5 px border goes round the whole row and not also round the text
// and thumbnail inside it.
inline const QString BLUE_FRAME =
    QStringLiteral("LogoBaseItemWidget{border: 5px solid rgb(0, 129, 255);Background:rgb(51, 51, 51)}");
// Repeats the grey of NO_DEFAULT_FOCUS because setting a style sheet replaces the widget's
// previous one; a sheet with the border alone would lose the background.
inline const QString DEFAULT_FOCUS =
    QStringLiteral("QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}");
inline const QString NO_DEFAULT_FOCUS = QStringLiteral("QPushButton{background:rgb(51, 51, 51);}");
inline const QString TRANS_PARENT_IMAGE = QStringLiteral(":/Parts_034.png");
inline const QString SCROLL_VIEW_STYLE =
    QStringLiteral("LogoScrollViewWidget{background-color:rgb(51,51,51);border: 2px solid black }");
// The same nine places as the Pane_1 set, taken from the Pane_2 pictures; a frame needs all its
// pieces from one set.
inline const QString SCROLL_TOP_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Left");
inline const QString SCROLL_TOP_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Center");
inline const QString SCROLL_TOP_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Upper_Right");
inline const QString SCROLL_BOTTOM_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Left");
inline const QString SCROLL_BOTTOM_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Center");
inline const QString SCROLL_BOTTOM_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Bottom_Right");
inline const QString SCROLL_MIDDLE_LEFT = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Left");
inline const QString SCROLL_MIDDLE_CENTER = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Center");
inline const QString SCROLL_MIDDLE_RIGHT = QStringLiteral(":/Pane_Tab/Pane_2_Middle_Right");
inline const QString LOGO_NAME_STYLE = QStringLiteral("QWidget{background:rgb(51, 51, 51)}");
inline const QString DEFAULT_CHILD = QStringLiteral("QWidget{background:rgb(51, 51, 51)}");
// QWidget matches every widget class, so this also colours the children of the widget it is set
// on. The blue is the one of BLUE_FRAME's border.
inline const QString SELECT_CHILD = QStringLiteral("QWidget{background:rgb(0, 129, 255)}");
// The chosen row's blue, without and with the focus border; written against the base class, so on
// the row's text area they match nothing and only take its grey away.
inline const QString SELECTED_STYLE = QStringLiteral(
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 0px;}");
// The gradient runs from the top (y 0) to the bottom (y 1) of the box whatever its height; halfway
// down it is about rgb(40, 70, 171). Keep its stops equal to SELECTED_STYLE, or the row changes
// colour when the focus comes or goes.
inline const QString SELECTED_FOCUS_STYLE = QStringLiteral(
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 2px solid rgb(0,186,230);}");
inline const QString NO_THUMBNAIL_IMAGE = QStringLiteral(":/No_Thumbnail");
} // namespace LogoDef

namespace Logo {
// LogoAction keeps these values as a plain int that starts at 0, so an action whose type was not
// set reads as ADD_STILL_PICTURE.
enum LOGO_ACTION_TYPE { ADD_STILL_PICTURE = 0, DELETE_LOGO = 1 };
}
