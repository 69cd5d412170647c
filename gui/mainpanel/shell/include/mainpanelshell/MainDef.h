// The main window's and GL video views' vocabulary: skin images, style sheets and a few texts. The
// texts are fetched through the translator once, before main runs, when no translator is installed:
// they keep their source texts for the life of the process.
#pragma once

#include <QObject>
#include <QString>

namespace MainDef {

// The leading dot restricts the rule to objects whose class is exactly QWidget. Without it the
// black background would also reach subclasses such as labels and buttons inside the styled
// widget.
inline const QString MAIN_STYLE = QStringLiteral(".QWidget{background-color:rgb(0, 0, 0)}");
// The part after # is an object name: the rule takes effect only on a plain QWidget whose
// objectName is mMainOptionWidget. Renaming that object silently drops the background.
inline const QString OPTION_STYLE =
    QStringLiteral(".QWidget#mMainOptionWidget {background-color: rgb(38, 38, 38) }");
inline const QString HEAD_IMAGE = QStringLiteral(":/Header_Main_1");
// A complete rule with its selector, unlike the bare path in HEAD_IMAGE, so it goes to
// setStyleSheet. As a border-image the picture is scaled to the label's size, where a background
// image would be tiled.
inline const QString PGM_IMAGE = QStringLiteral("QLabel {border-image:url(:images/Parts_Main_PGM.png)}");
inline const QString NEXT_IMAGE = QStringLiteral("QLabel {border-image:url(:images/Parts_Main_NEXT.png)}");
// The normal and pressed styles are each complete, border included, because setting one replaces
// the other entirely.
inline const QString strButtonStyle =
    QStringLiteral("QPushButton {background-color: rgb(70, 70, 70); border: 1px outset white; color:black}");
inline const QString strButtonPressStyle = QStringLiteral(
    "QPushButton {background-color: rgb(12, 103, 255); border: 1px outset white; color:white}");
// With no selector, the declaration applies to the widget it is set on and to that widget's
// children.
inline const QString TRANS_RATE_STYLE = QStringLiteral("color:black");
inline const QString TIME_LABEL_STYLE = QStringLiteral("color:rgb(220, 220, 220)");
inline const QString METER_LEFT_STYLE = QStringLiteral("color: rgb(204, 204, 204)");
inline const QString METER_RIGHT_STYLE = QStringLiteral("color: rgb(204, 204, 204)");
// These three are plain resource paths in spite of STYLESHEET in their names. Passed to
// setStyleSheet they would not parse; they have to be loaded as images.
inline const QString AUDIO_METER_DEF_STYLESHEET = QStringLiteral(":/Meter_Small_Black");
inline const QString AUDIO_METER_STYLESHEET_GREEN = QStringLiteral(":/Meter_Small_Normal");
inline const QString AUDIO_METER_STYLESHEET_RED = QStringLiteral(":/Meter_Small_Peak");
inline const QString METER_LEFT_IMAGE = QStringLiteral(":/Meter_Small_Base_Left");
inline const QString METER_CENTER_IMAGE = QStringLiteral(":/Meter_Small_Base_Center");
inline const QString METER_RIGHT_IMAGE = QStringLiteral(":/Meter_Small_Base_Right");
// Left, centre and right pieces of one strip, which must be used as a set.
inline const QString REC_LEFT_IMAGE = QStringLiteral(":/Pane_Tab/rec_stream_Left");
inline const QString REC_CENTER_IMAGE = QStringLiteral(":/Pane_Tab/rec_stream_Center");
inline const QString REC_RIGHT_IMAGE = QStringLiteral(":/Pane_Tab/rec_stream_Right");
inline const QString STREAM_R = QStringLiteral(":/Pane_Tab/stream_R");
inline const QString STREAM_Y = QStringLiteral(":/Pane_Tab/stream_Y");
inline const QString STREAM_G = QStringLiteral(":/Pane_Tab/stream_G");
inline const QString STREAM_B = QStringLiteral(":/Pane_Tab/stream_B");
// From here to VOD_OFF_IMAGE_C the values are style declarations, not paths, in on and off pairs.
// Loading one as a pixmap would give a null image.
inline const QString LIVE_ON_IMAGE = QStringLiteral("background:url(:/Main_Rec_Indicator_Live_On)");
inline const QString LIVE_OFF_IMAGE = QStringLiteral("background:url(:/Main_Rec_Indicator_Live_Off)");
inline const QString VOD_ON_IMAGE = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_On)");
inline const QString VOD_OFF_IMAGE = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_Off)");
inline const QString LIVE_ON_IMAGE_C = QStringLiteral("background:url(:/Main_Rec_Indicator_Live_On_C)");
inline const QString LIVE_OFF_IMAGE_C = QStringLiteral("background:url(:/Main_Rec_Indicator_Live_Off_C)");
inline const QString VOD_ON_IMAGE_C = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_On_C)");
inline const QString VOD_OFF_IMAGE_C = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_Off_C)");
inline const QString STREAM_STYLE = QStringLiteral("color:rgb(220, 220, 220)");
inline const QString RECORDING_STYLE = QStringLiteral("color:rgb(220, 220, 220)");
inline const QString REMAIN_STYLE = QStringLiteral("color:rgb(220, 220, 220)");
inline const QString MIN360_STYLE = QStringLiteral("color:rgb(220, 220, 220)");
// Holds the same value as LIVE_OFF_IMAGE, just as the next two equal VOD_OFF_IMAGE. If an off
// picture changes, change these too, or the indicators' styles no longer agree.
inline const QString STREAM_LIVE_STYLE = QStringLiteral("background:url(:/Main_Rec_Indicator_Live_Off)");
inline const QString STREAM_VOD_STYLE = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_Off)");
inline const QString RECPICTURE_STYLE = QStringLiteral("background:url(:/Main_Rec_Indicator_Rec_Off)");
inline const QString COLORBAR_IMAGE = QStringLiteral(":/ColorBarImage");
// The odd spelling occurs in the path as well and has to match the resource's name. A wrong
// resource path is no build error; the image merely loads as null.
inline const QString COLORBALCK_IMAGE = QStringLiteral(":/ColorBalck");

// QObject::tr looks these up in the translation context "QObject". Since the result is stored,
// installing a translator later does not alter it; text that must follow the language needs a
// fresh tr call at the time of use.
inline const QString TAKE_TEXT = QObject::tr("Take");
inline const QString PGM_TEXT = QObject::tr("PGM");
inline const QString MIX_TEXT = QObject::tr("MIX");
inline const QString PFL_TEXT = QObject::tr("PFL");
inline const QString METER_LEFT_TEXT = QObject::tr("L");
inline const QString METER_RIGHT_TEXT = QObject::tr("R");
inline const QString REMAIN_TEXT = QObject::tr("Remain");

} // namespace MainDef
