/*
 * Holds the titler's shared constants, the default fonts and the style sheets of archive items,
 * and picks a default font from an input language and a script class.
 */
#include <titler/TitlerDefines.h>

// Five language rows of two entries, in the order of rowOfInputLanguage; the second entry of a row
// is for a nonzero script class.
const char* const LANGUAGE_DEFAULT_FONT[10] = {
    "DFHeiW5-A", "DFHeiW5-A",        "KDT", "DFHeiW5-A", "KDT", "KDT Japanese Pro",
    "KDT",       "YDGothic 100 Pro", "KDT", "KDT"};

const QString strKowon = QString(QChar(0xFFE6));

// In these four styles the operated state adds the blue border and the selected state the gradient
// background.
const char* const OPERATE_AND_SELECT_STATE =
    "ArchiveItem{border: 2px solid rgb(0,186,230);background-color: qlineargradient(spread:pad, x1:0, y1:0, "
    "x2:0, y2:1, stop:0 rgb(56, 84, 178), stop:1 rgb(24, 55, 164))}";
const char* const OPERATE_AND_UN_SELECT_STATE =
    "ArchiveItem{border: 2px solid rgb(0,186,230);Background:rgb(51, 51, 51)}";
const char* const UN_OPERATE_AND_SELECT_STATE =
    "ArchiveItem{border: 0px; background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, "
    "84, 178), stop:1 rgb(24, 55, 164))}";
const char* const UN_OPERATE_AND_UN_SELECT_STATE = "ArchiveItem{Background:rgb(51, 51, 51)}";

namespace titlerfonts {

int rowOfInputLanguage(int inputLanguage) {
    switch (inputLanguage) {
    case SystemSetupDef::INPUT_CHINESESIMPLIFIED:
        return 0;
    case SystemSetupDef::INPUT_CHINESETRADITIONAL:
        return 1;
    case SystemSetupDef::INPUT_JAPANESE:
        return 2;
    case SystemSetupDef::INPUT_KOREAN:
        return 3;
    // Any other language uses the last row, so the index stays inside the table.
    default:
        return 4;
    }
}

// Japanese is row 2, so script class 1 gives index 2 * 2 + 1 = 5, "KDT Japanese Pro".
const char* defaultFamily(int inputLanguage, int scriptClass) {
    return LANGUAGE_DEFAULT_FONT[2 * rowOfInputLanguage(inputLanguage) + (scriptClass ? 1 : 0)];
}

} // namespace titlerfonts
