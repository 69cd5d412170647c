#include <svcmanagers/ListManagerCore.h>

#include <cmnfw/CommonFunction.h>

#include <algorithm>
#include <cstring>

namespace svcmanagers {

std::vector<int> existingIds(int first, int last, int total, const std::function<bool(int)>& exists) {
    std::vector<int> ids;
    int wanted = std::min(total, kStagingSlots);
    for (int id = first; id <= last && static_cast<int>(ids.size()) < wanted; ++id)
        if (exists(id))
            ids.push_back(id);
    return ids;
}

std::vector<int> orderedIds(const std::string& orderText, int total) {
    // Read with room for a full list, so a text that names more ids than the list holds still gives
    // the positions that exist.
    std::vector<int32_t> ids(static_cast<std::size_t>(std::max(total, kStagingSlots)), 0);
    CommonFunction::stringArrayIntoIntArray(orderText, ids.data(), ids.size());
    return std::vector<int>(ids.begin(), ids.begin() + std::max(total, 0));
}

std::string orderText(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids)
        text += std::to_string(id) + ",";
    return text + "#";
}

std::vector<int> editIds(const SceneCommonDefine::tagCreateNewEditInfo& info) {
    std::vector<int> ids;
    if (!info.itemIDs || info.count <= 0 || info.dataSize <= 0)
        return ids;
    int n = std::min(info.count, info.dataSize / 4);
    const auto* bytes = static_cast<const unsigned char*>(info.itemIDs);
    for (int i = 0; i < n; ++i) {
        int32_t id = 0;
        std::memcpy(&id, bytes + 4 * i, 4);
        ids.push_back(id);
    }
    return ids;
}

} // namespace svcmanagers
