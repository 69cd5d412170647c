/*
 * Holds the functions that make the main panel's panes, registered by pane or by name, so that
 * callers can fetch them without knowing who supplied them.
 */
#include <mainpanelshell/MainPanelViews.h>

#include <map>
#include <string>

namespace MainPanelViews {
namespace {
Maker gMakers[2];
Check gAddDialogOpen;
// Keys are std::string, so names match by content rather than by pointer; the map is built on
// first use.
std::map<std::string, Maker>& optionPaneMakers() {
    static std::map<std::string, Maker> makers;
    return makers;
}
} // namespace

void setMaker(Pane pane, Maker maker) {
    gMakers[pane] = std::move(maker);
}

Maker maker(Pane pane) {
    return gMakers[pane];
}

void setOptionPaneMaker(const char* name, Maker maker) {
    optionPaneMakers()[name] = std::move(maker);
}

Maker optionPaneMaker(const char* name) {
    auto it = optionPaneMakers().find(name);
    return it == optionPaneMakers().end() ? Maker() : it->second;
}

void setAddDialogOpen(Check check) {
    gAddDialogOpen = std::move(check);
}

bool addDialogOpen() {
    // With no check registered the dialog counts as closed.
    return gAddDialogOpen && gAddDialogOpen();
}

void clearMakers() {
    for (Maker& m : gMakers)
        m = nullptr;
    optionPaneMakers().clear();
    gAddDialogOpen = nullptr;
}

} // namespace MainPanelViews
