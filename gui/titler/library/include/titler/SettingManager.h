// The last used text style in "TitlerFontPropertySetting.xml" of the system-setting folder; read and
// written whole on every call, nothing cached.
#pragma once

#include <titler/FontStyle.h>

#include <string>

class SettingManager {
public:
    static const std::string SETTING_FILENAME;

    SettingManager();

    // 1 when the style was read into the given one; 0 leaves it as it was.
    int loadLastTextParameter(FontStyle* style);
    // 1 when the file was replaced; 0 for a null style, no folder or a failed write (the old file
    // then stays as it was).
    int saveLastTextParameter(FontStyle* style);
    std::wstring getImportFontsPath();

    const std::string& filePath() const { return mPath; }

private:
    std::string mPath;
};
