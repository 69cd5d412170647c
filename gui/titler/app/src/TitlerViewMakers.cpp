// The makers of the title library's views (the title list, the folder and template dialogs) and the
// text tools panel, registered by the program's entry.
#include <titlerapp/TitlerViews.h>

#include <titler/ArchiveList.h>
#include <titler/FolderPicker.h>
#include <titler/TemplatePicker.h>
#include <titler/TextToolsPanel.h>

namespace TitlerViews {

void registerBuiltViews() {
    setMaker(ArchiveList, [](QLabel* folderLabel, bool loadNow, QWidget* parent) -> QWidget* {
        return new ::ArchiveList(folderLabel, loadNow, parent);
    });
    setMaker(TextToolsPanel,
             [](QLabel*, bool, QWidget* parent) -> QWidget* { return new ::TextToolsPanel(parent); });
    setMaker(FolderPicker,
             [](QLabel*, bool, QWidget* parent) -> QWidget* { return new ::FolderPicker(parent); });
    setMaker(TemplatePicker,
             [](QLabel*, bool, QWidget* parent) -> QWidget* { return new ::TemplatePicker(parent); });
}

} // namespace TitlerViews
