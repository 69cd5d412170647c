// The canvas scene's link to the stores: the last text style for new text, and the title file write.
#pragma once

#include <titler/SettingManager.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>

#include <QString>

class FontStyle;

class CanvasController {
public:
    CanvasController();

    int getTextStyle(FontStyle* style);
    // 1 when the title file was replaced; 0 for an empty path (nothing written, nothing logged); any
    // other value when the write failed (the file is then left as it was, and the failure is logged).
    int saveArchiveChange(QString path, Archive* archive);

    // Unit tests only: a writer in place of the process's archive manager.
    void setArchiveManagerForTest(IArchiveManager* manager) { mArchiveManager = manager; }

private:
    SettingManager mSettingManager;
    IArchiveManager* mArchiveManager;
};
