// The effect part of the option pane: the status icons of the effect button and the colour of an
// effect item's name.
#pragma once

#include <QString>

namespace EffectDef {

inline const QString BG_NAME = QStringLiteral("background:url(:/Parts_026_Buttonicon_1f)");
inline const QString FG_NAME = QStringLiteral("background:url(:/Parts_026_Buttonicon_2f)");
inline const QString FG_LNAME = QStringLiteral("background:url(:/Parts_026_Buttonicon_2f)");
inline const QString FG_RNAME = QStringLiteral("background:url(:/Parts_026_Buttonicon_3f)");
inline const QString WHITE_COLOR_HEADER =
    QStringLiteral("<html><head/><body><p><span style=\" color:#dcdcdc;\">");
inline const QString WHITE_COLOR_TAIL = QStringLiteral("</span></p></body></html>");

} // namespace EffectDef
