// The card's notification path as the emulation gives it: the callbacks that system resources register
// (ReportNotification) and the format reports of the emulated inputs and outputs. A real port reports the
// format it carries once it is configured; so do these, so that the video setup page shows what the
// ports carry instead of a mismatch it never saw. The emulated sources carry the system format (a test
// may give an input another signal), and the card's system format changing moves every configured port's
// report with it.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <cstdint>

namespace avsim {

namespace EmNotify {

// Notification codes of the ports' format reports.
constexpr unsigned kSdiInput = 0x44000001;
constexpr unsigned kRgbInput = 0x44000004;
constexpr unsigned kHdmiInput = 0x44000005;
constexpr unsigned kRgbOutput = 0x44000006;
constexpr unsigned kHdmiOutput = 0x44000007;
constexpr unsigned kCompositeInput = 0x44000008;

// The callback a system resource registered (func null: withdrawn), one per resource.
void registerFor(const void* resource, CALLBACKFUNC func, PCALLBACKPARAM param);
// A new card: no port configured yet, every input carrying the system format given (_VFMT_CODE).
void reset(int systemFormat);
// The card's system format changed (_VFMT_CODE): every configured port reports again.
void setSystemFormat(int systemFormat);
int systemFormat();
// A port configured on the video resource of a board (its device id as the resource list gives it; 0 for
// none): an HDMI or RGB output, or an input of the board, reports what it carries to every callback
// registered, once per distinct callback (the card's 24-byte record: the code at byte 16, the detail at
// byte 20 with the format code in bits 8-15). Other configurations report nothing.
void configure(std::uint32_t board, int video, int select, int port);
// The format code input 0-5 carries (SystemSetupDef's codes: 251 no signal, 252 a format that does not
// match the system's), or -1 for the system format again; a configured input reports at once.
void setInputSignal(int input, int code);

} // namespace EmNotify

} // namespace avsim
