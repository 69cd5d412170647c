// The style sheets and picture names shared by the title layer panes, their rows and their list.
#pragma once

#include <QString>

namespace TitleDef {
// Family of nine frame pieces under Pane_1; the lists' pieces in OptionNames.h come from Pane_2. A
// wrong resource path still compiles and shows up only as a picture that fails to load.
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
// The selector is the class name, so renaming TitleScrollViewWidget drops the background without
// any build error.
inline const QString TITLESCROLL_STYLE =
    QStringLiteral("TitleScrollViewWidget{background-color:rgb(51,51,51) }");
// A QWidget selector also matches child widgets, so children of the styled widget get the picture
// too.
inline const QString RETURN_BTN_STYLE = QStringLiteral("QWidget{ border-image : url(:/returnImage)}");
inline const QString LOCK_LABEL_STYLE = QStringLiteral("QLabel { background : url(:/H_Button_protect)}");
inline const QString BASEITEM_STYLE = QStringLiteral("QPushButton{Background:rgb(51, 51, 51)}");
inline const QString TRANSPARENTIMAGE_PATH = QStringLiteral(":/Parts_034.png");
inline const QString DEFAULTIMAGE_PATH = QStringLiteral(":/No_Thumbnail");
// Matches title rows only, while the SELECTED styles below match every VXBaseItemWidget, title
// rows included.
inline const QString BLUEFRAME_STYLE =
    QStringLiteral("TitleBaseItemWidget{border: 5px solid rgb(0, 129, 255);Background:rgb(51, 51, 51)}");
inline const QString NOFILE_STYLE = QStringLiteral("color:rgb(255, 220, 0)");
inline const QString DEFAULTFOCUS_STYLE =
    QStringLiteral("QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}");
// Differs from DEFAULTFOCUS_STYLE only in lacking the 2 pixel border; the grey is the same in
// both.
inline const QString DEFAULTNOFOCUS_STYLE = QStringLiteral("QPushButton{background:rgb(51, 51, 51);}");
inline const QString TITLE_NAME_STYLE = QStringLiteral("QWidget{background:rgb(51, 51, 51)}");
inline const QString DEFAULT_CHILD = QStringLiteral("QWidget{background:rgb(51, 51, 51)}");
inline const QString SELECT_CHILD = QStringLiteral("QWidget{background:rgb(0, 129, 255)}");
// x1 and x2 are both 0 and y runs from 0 to 1, so the gradient goes straight down, from the
// lighter blue to the darker.
inline const QString SELECTED_STYLE = QStringLiteral(
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 0px;}");
// Repeats the gradient of SELECTED_STYLE and adds the focus border, so a colour change belongs in
// both.
inline const QString SELECTED_FOCUS_STYLE = QStringLiteral(
    "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164));border: 2px solid rgb(0,186,230);}");
} // namespace TitleDef

namespace Title {
// The values double as indexes: TitleMenu::action(4) returns the fifth entry, so the entries have
// to be stored in this order.
enum TITLE_ACTION_TYPE { ADD_SOURCE = 0, ADD_STILL_PICTURE = 1, CREATE_NEW = 2, EDIT = 3, DELETE_TITLE = 4 };
// The record's type of a title made with the titler (its text is its name) and of an input title.
constexpr int TITLER_TYPE = 3;
// A row without a record reports type 0, which equals neither constant.
constexpr int INPUT_TYPE = 1;
} // namespace Title
