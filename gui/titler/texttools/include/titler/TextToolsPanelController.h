// The text tools panel's access to the last text style in the titler's font property settings; every
// call works on a fresh SettingManager, nothing is cached.
#pragma once

#include <titler/FontStyle.h>

#include <QObject>
#include <QStringList>

class TextToolsPanelController : public QObject {
    Q_OBJECT
public:
    TextToolsPanelController() = default;

    // The stored style, or the defaults when it cannot be read.
    FontStyle getLastTextStyle();
    // 1 when the style was written.
    int setLastTextStyle(FontStyle style);
    QStringList getFontLib();
};
