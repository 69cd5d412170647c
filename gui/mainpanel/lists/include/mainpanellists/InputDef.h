// Style sheets, picture names and limits of the input list and its rows, and the tables that turn the
// card's video-format reports into the rows' format lines.
#pragma once

#include <QString>

namespace InputDef {

constexpr int kMaxInputs = 99;
constexpr int kRowWidth = 505;
constexpr int kRowHeight = 139;
constexpr int kListWidth = 543;
constexpr int kListHeight = 997;

extern const char* const mDefaultThumbPath; // ":/No_Thumbnail"
extern const char* const mThumbBackdrop;    // ":/Parts_034.png"
extern const char* const mRowStyle;         // the row's own style sheet at construction
extern const char* const mClipNameStyle;
extern const char* const mWarningStyle;

enum class Tally { None, Pgm, Next };

// The row's style sheet for its focus frame, selection and tally mark.
QString rowStyleSheet(bool focus, bool selected, Tally tally);

// Which port and which text table a connector index of the card's format report stands for.
enum class FormatTable { None, SDI, Composite, RGB, HDMI };
struct Connector {
    int port = -1;
    FormatTable table = FormatTable::None;
};
// Index 10 and above (and below 0) is no connector: port -1.
Connector connectorOf(int index);

QString getSDIVideoFormatTypeText(int value);
QString getHDMIVideoFormatTypeText(int value);
QString getRGBVideoFormatTypeText(int value);
QString getCompositeVideoFormatTypeText(int value);
QString formatText(FormatTable table, int value);

} // namespace InputDef
