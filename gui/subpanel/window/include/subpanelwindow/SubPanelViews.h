// The sub panel's views that have landed, plugged into the window's page table: the audio mixer tab,
// the input list page and the channel access frame, the camera tab with its camera setup and tracking
// setup pages, the title, effect and logo pages, the recording tab, the file manager tab and the system setup tab's frame.
// The process entry calls it before the window is built; the pages of views still to come stay
// placeholders.
#pragma once

namespace SubPanelViews {
void registerPages();
} // namespace SubPanelViews
