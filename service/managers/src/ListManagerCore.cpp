#include <svcmanagers/ListManagerCore.h>

#include <algorithm>

namespace svcmanagers {

std::vector<int> existingIds(int first, int last, int total, const std::function<bool(int)>& exists) {
    std::vector<int> ids;
    int wanted = std::min(total, kStagingSlots);
    for (int id = first; id <= last && static_cast<int>(ids.size()) < wanted; ++id)
        if (exists(id))
            ids.push_back(id);
    return ids;
}

} // namespace svcmanagers
