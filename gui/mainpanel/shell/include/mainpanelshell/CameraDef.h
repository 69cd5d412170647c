// The camera option pane: its frame, header and separator images, its return button and the styles of
// its camera items.
#pragma once

#include <QString>

namespace CameraDef {

// The nine pane images are named by row and column, so a frame needs all three of a row in the
// order left, center, right. They are bare resource paths, not style sheets: they have to be
// loaded as images or wrapped in url() before a style sheet can use them.
inline const QString TOP_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Left");
inline const QString TOP_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Center");
inline const QString TOP_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Upper_Right");
inline const QString MIDDLE_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Left");
inline const QString MIDDLE_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Center");
inline const QString MIDDLE_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Middle_Right");
inline const QString BOTTOM_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Left");
inline const QString BOTTOM_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Center");
inline const QString BOTTOM_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Right");
inline const QString HEADER_IMAGE = QStringLiteral(":/HeaderSeparator/Header_main_2");
inline const QString SEPARATOR_IMAGE = QStringLiteral(":/HeaderSeparator/Separator_h");
inline const QString RETURN_BTN_IMAGE = QStringLiteral(":/Parts_004_B");
// Setting a style sheet on a widget replaces its previous one, so both styles repeat the same grey
// background; the focused one adds a 2 pixel border. Change the background in both, or an item
// changes colour as focus moves.
inline const QString DEFAULTFOCUS_STYLE =
    QStringLiteral("QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}");
inline const QString DEFAULTNOFOCUS_STYLE = QStringLiteral("QPushButton{background:rgb(51, 51, 51);}");
inline const QString CAM_EMPTYPATH = QStringLiteral(":images/camEmpty.png");

} // namespace CameraDef
