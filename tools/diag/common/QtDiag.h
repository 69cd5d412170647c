// What the Qt diagnostic tools share: the per-screen choice of the command line, the "Quit" button
// of the touch tests and the way a tool ends its process (a test puts a recorder in its place).
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace diag {

enum class Screen { Main, Sub };

// "main" or "sub"; false for anything else.
bool screen_of(const char* text, Screen* out);

// Ends the process with the status; tests replace it to see the status instead.
extern std::function<void(int)> end_process;

// Lays out the touch tests' "Quit" button (top left) on the widget and returns it.
QPushButton* add_quit_button(QWidget* parent, const char* context);

} // namespace diag
