// The card's notification path as the emulation gives it: the callbacks that system resources register
// (ReportNotification) and the format reports the emulated outputs send them. A real output reports the
// format it carries once it is configured; so do these, so that the video setup page shows what the
// outputs carry instead of a mismatch it never saw.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

namespace avsim {

namespace EmNotify {

// Notification codes of the HDMI and RGB outputs' format reports.
constexpr unsigned kHdmiOutput = 0x44000007;
constexpr unsigned kRgbOutput = 0x44000006;

// The callback a system resource registered (func null: withdrawn), one per resource.
void registerFor(const void* resource, CALLBACKFUNC func, PCALLBACKPARAM param);
// Sends an output's format report (the card's 24-byte record: the code at byte 16, the detail with the
// format code in bits 8-15 at byte 20) to every callback registered, once per distinct callback.
void reportOutputFormat(unsigned code, unsigned format);
// The format an output configured to video id `video` on select `select` carries, and the report's
// code for it; 0 when the configuration is not the HDMI or RGB output's. Auto (0xFD) gives what the
// emulated monitors take: the system's own format on HDMI, its progressive form on RGB.
unsigned outputReportOf(int video, int select, int systemFormat, unsigned* format);

} // namespace EmNotify

} // namespace avsim
