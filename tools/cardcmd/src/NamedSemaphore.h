// The two named semaphores that carry a wake-up from a report callback to the command waiting for it
// ("take_sem" for the take switch, "watch_sem" for board notifications). A command creates its
// semaphore anew (count 0) before it registers the callback; the waiting side and the callback open it
// by name. Semaphore names are machine-wide, so a system under a data root of its own (QV_ROOT other
// than "/") names them after that root: two systems on one machine never wake or recreate each other's.
// Every failure other than a timed-out wait throws std::system_error.
#pragma once

namespace cardcmd_sem {

// The base names; under a root of its own a system's names are base, a dot and the root with every
// '/' as '_' (its last 200 characters, so that the name stays within NAME_MAX).
extern const char* const kTake;
extern const char* const kWatch;

// Removes the system's name of base (a missing one is fine) and creates it anew with count 0, open to
// everyone.
void Recreate(const char* base);
// Opens the system's name of base and waits on it until the deadline: true when it was posted, false on
// time-out.
bool Wait(const char* base, int milliseconds);
// Opens the system's name of base, posts it once and closes it.
void Post(const char* base);

} // namespace cardcmd_sem
