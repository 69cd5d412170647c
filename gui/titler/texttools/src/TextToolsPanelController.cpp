#include <titler/TextToolsPanelController.h>

#include <titler/SettingManager.h>

#include <QDebug>
#include <QFontDatabase>

FontStyle TextToolsPanelController::getLastTextStyle() {
    FontStyle style;
    SettingManager settings;
    if (settings.loadLastTextParameter(&style) == 0) {
        qDebug() << "read xml file failed";
        return FontStyle();
    }
    return style;
}

int TextToolsPanelController::setLastTextStyle(FontStyle style) {
    SettingManager settings;
    return settings.saveLastTextParameter(&style);
}

QStringList TextToolsPanelController::getFontLib() {
    return QFontDatabase().families();
}
