/*
 * Turns an input row's state into the style sheet and warning text it shows. connectorOf maps a
 * connector index to an entry naming a format table, and formatText uses such a table to pick the
 * function that judges a format value. An empty text means there is nothing to report. Everything
 * works from constants and arguments, so calls may come in any order.
 */
#include <mainpanellists/InputDef.h>

namespace InputDef {

const char* const mDefaultThumbPath = ":/No_Thumbnail";
const char* const mThumbBackdrop = ":/Parts_034.png";
const char* const mRowStyle = "InputItemWidget{background-color:rgb(51,51,51)}";
const char* const mClipNameStyle = "QWidget{color:rgb(220,220,220)}";
const char* const mWarningStyle = "color:rgb(255, 220, 0)";

// The tally stripe must follow the general border, because the later border-right overrides just
// that side. A focused Pgm row thus has 2px blue on three sides and 16px red on the right.
QString rowStyleSheet(bool focus, bool selected, Tally tally) {
    QString border = focus ? "border: 2px solid rgb(0,186,230);" : "border: 0px;";
    if (tally == Tally::Pgm)
        border += "border-right: 16px solid rgb(217,0,66);";
    else if (tally == Tally::Next)
        border += "border-right: 16px solid rgb(13,179,0);";
    if (!selected)
        return "QPushButton{background: rgb(51,51,51);" + border + "}";
    // The selected row's blue: its top is deep enough for the rows' grey text (220) at 4.5:1 or more.
    return "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 "
           "rgb(56, 84, 178), stop:1 rgb(24, 55, 164));" +
           border + "}";
}

// The first number is not unique: index 1 gives {2, SDI} and index 5 gives {2, Composite}. An
// index outside 0 to 9 gives a default Connector.
Connector connectorOf(int index) {
    static const Connector table[10] = {
        {0, FormatTable::SDI},  {2, FormatTable::SDI},       {4, FormatTable::SDI},
        {5, FormatTable::SDI},  {0, FormatTable::Composite}, {2, FormatTable::Composite},
        {1, FormatTable::RGB},  {3, FormatTable::RGB},       {1, FormatTable::HDMI},
        {3, FormatTable::HDMI},
    };
    if (index < 0 || index >= 10)
        return {};
    return table[index];
}

namespace {
const char* const kNoSignal = "(No Signal)";
const char* const kMismatch = "(Format Mismatch)";

// The accepted list is checked first, so a value listed there would give no text even if it were
// 129 or 251.
QString byTable(int value, std::initializer_list<int> accepted, const char* hdcp) {
    for (int v : accepted)
        if (v == value)
            return QString();
    if (value == 129)
        return hdcp;
    if (value == 251)
        return kNoSignal;
    return kMismatch;
}
} // namespace

QString getSDIVideoFormatTypeText(int value) {
    // 129 has no text of its own here and reads as a mismatch, whereas the HDMI table reports
    // "(HDCP)" for it.
    return byTable(value, {0, 1, 2, 3, 10, 11}, kMismatch);
}

QString getHDMIVideoFormatTypeText(int value) {
    return byTable(value, {2, 3, 32, 35, 160, 161, 162, 163, 164, 165, 166, 167, 168}, "(HDCP)");
}

QString getRGBVideoFormatTypeText(int value) {
    return byTable(value, {32, 160, 163, 164, 165, 166, 167, 168}, kMismatch);
}

// The reverse of byTable: only 251 and 252 give a text. An unlisted value such as 7 stays silent
// here but is a mismatch for SDI.
QString getCompositeVideoFormatTypeText(int value) {
    if (value == 251)
        return kNoSignal;
    if (value == 252)
        return kMismatch;
    return QString();
}

QString formatText(FormatTable table, int value) {
    switch (table) {
    case FormatTable::SDI:
        return getSDIVideoFormatTypeText(value);
    case FormatTable::HDMI:
        return getHDMIVideoFormatTypeText(value);
    case FormatTable::RGB:
        return getRGBVideoFormatTypeText(value);
    case FormatTable::Composite:
        return getCompositeVideoFormatTypeText(value);
    // None gives an empty text. With no default label, compilers can warn when a new table lacks
    // its case.
    case FormatTable::None:
        break;
    }
    return QString();
}

} // namespace InputDef
