// Skin strings of the text tools' 48-pixel buttons: the folder and three images per state (left
// end, tiled middle, right end) for rest, pressed, disabled, selected, selected-pressed and
// selected-disabled, in the four shapes the rows use.
#pragma once

#include <QString>
#include <QStringList>

namespace styletoolskins {

enum Shape { Whole, LeftEnd, Middle, RightEnd };

inline QString skin(Shape shape) {
    static const char* const states[] = {
        "Button_48_Rest",         "Button_48_Pressed",         "Button_48_Disabled",
        "Button_48selected_Rest", "Button_48selected_Pressed", "Button_48selected_Disabled"};
    const char* left = shape == Whole || shape == LeftEnd ? "_Left" : "_Center";
    const char* right = shape == Whole || shape == RightEnd ? "_Right" : "_Center";
    QStringList parts{QStringLiteral("TextToolPanel_Buttons")};
    for (const char* s : states) {
        parts << QLatin1String(s) + QLatin1String(left) << QLatin1String(s) + QStringLiteral("_Center")
              << QLatin1String(s) + QLatin1String(right);
    }
    return parts.join(QLatin1Char(':'));
}

} // namespace styletoolskins
