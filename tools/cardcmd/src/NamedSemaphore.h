// The two process-wide named semaphores that carry a wake-up from a report callback to the command
// waiting for it ("take_sem" for the take switch, "watch_sem" for board notifications). A command
// creates its semaphore anew (count 0) before it registers the callback; the waiting side and the
// callback open it by name. Every failure other than a timed-out wait throws std::system_error.
#pragma once

namespace cardcmd_sem {

extern const char* const kTake;
extern const char* const kWatch;

// Removes the name (a missing one is fine) and creates it anew with count 0, open to everyone.
void Recreate(const char* name);
// Opens the name and waits on it until the deadline: true when it was posted, false on time-out.
bool Wait(const char* name, int milliseconds);
// Opens the name, posts it once and closes it.
void Post(const char* name);

} // namespace cardcmd_sem
