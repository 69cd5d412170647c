// The characters that the keyboard draws with a family of their own ("KDT" for the language's set,
// "YDGothic 100 Pro" for the won sign), so that they take those families' glyphs.
#pragma once

#include <QString>

extern const QString SPECIAL_CN_PATTERN;
extern const QString SPECIAL_JP_PATTERN;
extern const QString SPECIAL_KO_PATTERN;
extern const QString SPECIAL_All_PATTERN;
extern const QString SPECIAL_CNANDJP_CHARACTER;

// True when text is one character of the set.
bool isSpecialCharacter(const QString& text, const QString& set);
