// Order-text editing shared by the input, AUX, title and logo lists.
#include "ProjectListOrder.h"

int ProjectListOrder::findPos(const std::string& order, const std::string& idText) {
    const std::string::size_type firstComma = order.find(',');
    if (firstComma == std::string::npos)
        return -1;
    if (order.compare(0, firstComma, idText) == 0)
        return static_cast<int>(idText.size());
    const std::string::size_type p = order.find("," + idText + ",");
    if (p == std::string::npos)
        return -1;
    return static_cast<int>(p + 1 + idText.size());
}

void ProjectListOrder::insert(std::string& order, int id, int anchorId) {
    if (order.find('#') == std::string::npos)
        order += "#";
    const std::string idText = std::to_string(id);
    const int pos = findPos(order, std::to_string(anchorId));
    if (pos < 0)
        order.insert(order.find('#'), idText + ",");
    else
        order.insert(static_cast<std::string::size_type>(pos), "," + idText);
}

bool ProjectListOrder::remove(std::string& order, int id) {
    const std::string idText = std::to_string(id);
    const int pos = findPos(order, idText);
    if (pos < 0)
        return false;
    order.erase(static_cast<std::string::size_type>(pos) - idText.size(), idText.size() + 1);
    return true;
}

int ProjectListOrder::lowestFree(const std::set<int>& used, int first, int last) {
    for (int id = first; id <= last; ++id)
        if (!used.count(id))
            return id;
    return -1;
}
