// Order text of the item lists: finding whole ids, inserting after an anchor, removing.
#include "ProjectListOrder.h"

#include <gtest/gtest.h>

TEST(ProjectListOrder, FindsOnlyWholeIds) {
    struct Case {
        const char* order;
        const char* id;
        int pos;
    } cases[] = {
        {"101,102,#", "101", 3}, {"101,102,#", "102", 7}, {"1011,101,#", "101", 8}, {"1011,101,#", "10", -1},
        {"101,102,#", "1", -1},  {"#", "101", -1},        {"", "101", -1},          {"3001,101,#", "3001", 4},
        {"10,101,#", "10", 2},   {"101,10,#", "10", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectListOrder::findPos(c.order, c.id), c.pos) << c.order << " / " << c.id;
}

TEST(ProjectListOrder, InsertsAfterAnchorOrBeforeHash) {
    struct Case {
        const char* before;
        int id;
        int anchor;
        const char* after;
    } cases[] = {
        {"", 101, -1, "101,#"},
        {"#", 101, -1, "101,#"},
        {"101,102,#", 103, 101, "101,103,102,#"},
        {"101,102,#", 103, 102, "101,102,103,#"},
        {"101,102,#", 103, 0, "101,102,103,#"},
        {"1,2,5,#", 3, 2, "1,2,3,5,#"},
        // A text without "#" gets one, so the new id has a place in the display order.
        {"101,", 102, 7, "101,102,#"},
        {"101,", 102, 101, "101,102,#"},
    };
    for (const auto& c : cases) {
        std::string order = c.before;
        ProjectListOrder::insert(order, c.id, c.anchor);
        EXPECT_EQ(order, c.after) << c.before << " + " << c.id << " after " << c.anchor;
    }
}

TEST(ProjectListOrder, RemovesIdWithItsComma) {
    struct Case {
        const char* before;
        int id;
        bool found;
        const char* after;
    } cases[] = {
        {"101,102,#", 101, true, "102,#"},   {"101,102,#", 102, true, "101,#"},
        {"10,101,#", 10, true, "101,#"},     {"101,10,#", 10, true, "101,#"},
        {"1011,101,#", 101, true, "1011,#"}, {"101,102,#", 103, false, "101,102,#"},
        {"3001,101,#", 101, true, "3001,#"}, {"3001,101,#", 3001, true, "101,#"},
    };
    for (const auto& c : cases) {
        std::string order = c.before;
        EXPECT_EQ(ProjectListOrder::remove(order, c.id), c.found) << c.before;
        EXPECT_EQ(order, c.after) << c.before << " - " << c.id;
    }
}
