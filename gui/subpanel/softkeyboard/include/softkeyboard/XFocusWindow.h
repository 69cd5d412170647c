// The X input focus the keyboard window hands back when Qt activates it.
#pragma once

namespace skbfocus {
// The window that has the X input focus now (0 for none or pointer-root focus, or without a display).
unsigned long focusedWindow();
// Gives the X input focus to a window, when it still exists and is viewable.
void giveFocus(unsigned long window);
} // namespace skbfocus
