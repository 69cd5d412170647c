// Where a benchmark's processes run. On a shared machine the scheduler puts the processes of a round
// trip (a client, a server, an echo peer) on processors of different speed from one slice to the next
// (a busy neighbour on the same core, a virtual processor whose host is busy), so that a slice of one
// side and the next slice of the other do not run on the same hardware, and a round's ratio measures
// where each side ran as much as the side's own work. Held on the same processors, both sides of a
// round share whatever those processors give.
#pragma once

#include <string>
#include <vector>

namespace benchfigure {

// The n processors, of those this process may use, that were idle longest over a look of `seconds`
// at /proc/stat (fewer when fewer are allowed), least busy first.
constexpr double kLookSeconds = 0.2; // how long the look at the processors lasts, unless told
std::vector<int> quietProcessors(int n, double seconds = kLookSeconds);

// Holds the calling thread, and every thread and process it starts afterwards, on the n quietest
// processors; to be called before the benchmark starts any thread. Returns a line for the log that
// names them, or says why the run goes on unheld.
std::string holdOnQuietProcessors(int n);

} // namespace benchfigure
