// Sides of a benchmark timed in short turns, one slice of each in every turn, the order rotating
// from turn to turn: load that comes and goes over milliseconds on a shared machine falls on every
// side of a round alike, so that a round's ratio (one RatioRounds entry) varies little.
#pragma once

#include <functional>
#include <vector>

namespace benchfigure {

class Turns {
public:
    // Runs one slice of a side (the same work every time) and gives its seconds; negative when the
    // side failed.
    using Slice = std::function<double()>;

    // Each side's seconds summed over the turns, in the order of sides; empty when a slice failed.
    // turns must be a multiple of the number of sides, so that every side takes every place in the
    // order equally often (a side that goes first may meet caches colder than the one after it);
    // any other count throws std::invalid_argument before a slice runs.
    static std::vector<double> run(const std::vector<Slice>& sides, int turns);
};

} // namespace benchfigure
