// The display-order text of the project's item lists ("101,1001,1002,#": each id in decimal
// followed by ",", ended by "#") and the id rules the lists share.
#pragma once

#include <set>
#include <string>

class ProjectListOrder {
public:
    // Index of the "," that follows the whole id idText in order, or -1. Only whole ids match: in
    // "1011,101,#" the id 101 is found at its second place.
    static int findPos(const std::string& order, const std::string& idText);

    // Enters id after anchorId, or just before the first "#" when the anchor is not in the text.
    // A text without "#" gets one appended first, so the new id always takes a place.
    static void insert(std::string& order, int id, int anchorId);

    // Removes id and its ","; false (text unchanged) when id is not in the text.
    static bool remove(std::string& order, int id);

    // The lowest id from first to last that is not in used; -1 when every one is.
    static int lowestFree(const std::set<int>& used, int first, int last);
};
