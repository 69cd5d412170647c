#include <benchfigure/Turns.h>

#include <stdexcept>
#include <string>

namespace benchfigure {

std::vector<double> Turns::run(const std::vector<Slice>& sides, int turns) {
    if (sides.empty() || turns < 0 || turns % static_cast<int>(sides.size()) != 0)
        throw std::invalid_argument("benchfigure::Turns: " + std::to_string(turns) +
                                    " turns do not give each of " + std::to_string(sides.size()) +
                                    " sides each place equally often");
    std::vector<double> seconds(sides.size(), 0);
    for (int t = 0; t < turns; ++t)
        for (size_t i = 0; i < sides.size(); ++i) {
            const size_t side = (static_cast<size_t>(t) + i) % sides.size();
            const double s = sides[side]();
            if (s < 0)
                return {};
            seconds[side] += s;
        }
    return seconds;
}

} // namespace benchfigure
