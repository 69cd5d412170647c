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

enum Pane {
    SceneInput = 0,
    Option = 1,
    // The logo and title layer panes, shown in the option area in place of the option list.
    Logo1 = 2,
    Logo2 = 3,
    Title1 = 4,
    Title2 = 5,
};

// Builds a pane with the renderer's GL widget, the panel's main font and the window's central widget.
using Maker = std::function<QWidget*(QGLWidget* share, QFont* font, QWidget* parent)>;

void setMaker(Pane pane, Maker maker);
// An empty function when none is registered.
Maker maker(Pane pane);
// Test seam: forgets every maker.
void clearMakers();

} // namespace MainPanelViews
