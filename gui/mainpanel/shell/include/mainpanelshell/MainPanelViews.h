// The main panel's panes that live in their own libraries (the scene and input pane, the option
// pane), plugged into the window: those libraries build on the shell, so the window cannot name their
// classes. The process entry registers a maker for each before the window is built; the window builds
// the panes at their places and calls them by name, so what it calls on them are slots, signals or
// Q_INVOKABLE methods. A pane without a maker is not built and its calls are skipped.
#pragma once

#include <functional>

class QFont;
class QGLWidget;
class QWidget;

namespace MainPanelViews {

enum Pane { SceneInput = 0, Option = 1 };

// Builds a pane with the renderer's GL widget, the panel's main font and the window's central widget.
using Maker = std::function<QWidget*(QGLWidget* share, QFont* font, QWidget* parent)>;

void setMaker(Pane pane, Maker maker);
// An empty function when none is registered.
Maker maker(Pane pane);

// The option pane's own panes that live in libraries it cannot name (the logo, title and AUX panes),
// by the names below. The option pane builds each one that has a maker and leaves the others out.
constexpr const char* Logo1 = "Logo1";
constexpr const char* Logo2 = "Logo2";
constexpr const char* Title1 = "Title1";
constexpr const char* Title2 = "Title2";
constexpr const char* Aux = "Aux";
// The option pane builds its option list and its transition, effect and camera panes itself; a maker
// of one of these names stands in for it (tests).
constexpr const char* OptionList = "OptionList";
constexpr const char* Trans = "Trans";
constexpr const char* Effect = "Effect";
constexpr const char* Camera = "Camera";
void setOptionPaneMaker(const char* name, Maker maker);
Maker optionPaneMaker(const char* name);

// Whether the add-source or the media-file dialog (the scene and input pane's) is open: the hardware TAKE
// key takes nothing meanwhile. Without a check registered, no dialog counts as open.
using Check = std::function<bool()>;
void setAddDialogOpen(Check check);
bool addDialogOpen();

// Test seam: forgets every maker and the dialog check.
void clearMakers();

} // namespace MainPanelViews
