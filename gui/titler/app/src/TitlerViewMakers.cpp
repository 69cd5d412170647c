// The makers of the title library's and the text tools' views, registered by the program's entry.
#include <titlerapp/TitlerViews.h>

#include <titler/ArchiveList.h>
#include <titler/TextToolsPanel.h>

namespace TitlerViews {

void registerBuiltViews() {
    setMaker(ArchiveList, [](QLabel* folderLabel, bool loadNow, QWidget* parent) -> QWidget* {
        return new ::ArchiveList(folderLabel, loadNow, parent);
    });
    setMaker(TextToolsPanel,
             [](QLabel*, bool, QWidget* parent) -> QWidget* { return new ::TextToolsPanel(parent); });
}

} // namespace TitlerViews
