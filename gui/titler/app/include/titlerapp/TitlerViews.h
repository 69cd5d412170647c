// The titler's views that live beside the window in the title library and the text tools (the title
// list, the text tools panel, the folder and template dialogs), plugged into the window by name: the
// process entry registers a maker for each before the window is built. The window builds each view
// that has a maker at its place, connects it by signature text and calls it by name, so what it calls
// on a view are slots, signals or Q_INVOKABLE methods. A view without a maker is an empty widget of
// its size at its place (so the layout stands) and every call on it is skipped.
#pragma once

#include <functional>

class QLabel;
class QWidget;

namespace TitlerViews {

// ArchiveList(QLabel* folderLabel, bool loadNow, QWidget* parent): 549 x 997.
constexpr const char* ArchiveList = "ArchiveList";
// TextToolsPanel(QWidget* parent): under the canvas.
constexpr const char* TextToolsPanel = "TextToolsPanel";
// FolderPicker(QWidget* parent), TemplatePicker(QWidget* parent): the window's modal dialogs.
constexpr const char* FolderPicker = "FolderPicker";
constexpr const char* TemplatePicker = "TemplatePicker";

// folderLabel and loadNow are the title list's; the others ignore them.
using Maker = std::function<QWidget*(QLabel* folderLabel, bool loadNow, QWidget* parent)>;

void setMaker(const char* name, Maker maker);
// An empty function when none is registered.
Maker maker(const char* name);
// Test seam: forgets every maker.
void clearMakers();

// Registers the makers of the views built in this tree (the program's entry, before the window).
// The text tools' edge slider uses the application's event filter: APPEventFilter::configure runs first.
void registerBuiltViews();

// Whether a widget is the stand-in the window made for a view without a maker.
bool isPlaceholder(const QWidget* widget);

} // namespace TitlerViews
