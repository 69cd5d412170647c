#include <titler/TextToolsPanelController.h>

#include <titler/SettingManager.h>

#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>

FontStyle TextToolsPanelController::getLastTextStyle() {
    FontStyle style;
    SettingManager settings;
    if (settings.loadLastTextParameter(&style) == 0) {
        // A box on which no style was ever chosen has no settings file yet, and at a fresh box's first
        // start the back-end may not have laid out the data root (no system-setting folder is known
        // yet): the defaults are the style, nothing failed. A file that is there and does not read is
        // told.
        const std::string& path = settings.filePath();
        if (!path.empty() && QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))))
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
