// The option menus: the entries each menu type builds, the members that hold them and the role each
// entry carries; the snapshot menu's three entries.
#include "OptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using optionstest::PaneTest;

struct MenuRow {
    const char* name;
    // Held as a plain int and cast to the menu type in the test, so the table can also carry 7, a
    // value for which no entry is built.
    int type;
    // Runs parallel to roles: index i in both describes the i-th action, in menu order.
    QStringList texts;
    std::vector<OptionMenuRole::Role> roles;
};

class MenuTable : public vxtest::ToolkitTest, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(MenuTable, BuildsTheEntriesOfItsType) {
    OptionMenu menu(static_cast<OptionMenu::MenuType>(GetParam().type), nullptr);
    QStringList texts;
    std::vector<OptionMenuRole::Role> roles;
    // Walks the actions in menu order, so a swapped pair of entries fails just as a missing one
    // does.
    for (QAction* a : menu.actions()) {
        texts << a->text();
        roles.push_back(OptionMenuRole::of(a));
    }
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(roles, GetParam().roles);
}

using R = OptionMenuRole::Role;
// The roles are checked apart from the texts because a text does not settle the role: "Protect"
// carries PROTECT in row 0 but LOCK in row 3. The names become test name suffixes, so each must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, MenuTable,
    ::testing::Values(MenuRow{"HTitleLogo", 0, {"Protect", "Remove"}, {R::PROTECT, R::REMOVE}},
                      MenuRow{"HEffect", 1, {"Remove"}, {R::REMOVE}},
                      MenuRow{"LTitleLogo", 2, {"Protect"}, {R::PROTECT}},
                      MenuRow{"HAux", 3, {"Protect", "Remove"}, {R::LOCK, R::REMOVE}},
                      MenuRow{"LAux", 4, {"Remove"}, {R::REMOVE}},
                      MenuRow{"HCamera", 5, {"Reset Camera", "Remove"}, {R::RESET_CAMERA, R::REMOVE}},
                      MenuRow{"LCamera", 6, {"Reset Camera"}, {R::RESET_CAMERA}},
                      MenuRow{"Unknown", 7, {}, {}}),
    [](const ::testing::TestParamInfo<MenuRow>& i) { return std::string(i.param.name); });

TEST(OptionMenuMembers, TheAuxMenusHoldTheirFirstEntryAsLockAndRemove) {
    OptionMenu h(OptionMenu::H_AUX, nullptr);
    EXPECT_EQ(h.lockAction(), h.actions().value(0));
    // The entry reads "Protect" here too, but it is reached through lockAction(), and the protect
    // member stays null.
    EXPECT_EQ(h.protectAction(), nullptr);
    OptionMenu l(OptionMenu::L_AUX, nullptr);
    EXPECT_EQ(l.removeAction(), l.actions().value(0));
    // With no entries built, all four accessors must give null, so callers have to check before
    // use.
    OptionMenu none(static_cast<OptionMenu::MenuType>(7), nullptr);
    EXPECT_EQ(none.protectAction(), nullptr);
    EXPECT_EQ(none.removeAction(), nullptr);
    EXPECT_EQ(none.lockAction(), nullptr);
    EXPECT_EQ(none.resetAction(), nullptr);
}

TEST(SnapshotMenuEntries, SaveRenameDeleteInThisOrderWithTheirRoles) {
    SnapshotMenu menu(nullptr);
    // Fatal on a mismatch, since the lines below index entries 0 to 2 directly.
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0]->text(), "Save");
    EXPECT_EQ(menu.actions()[1]->text(), "Rename");
    EXPECT_EQ(menu.actions()[2]->text(), "Delete");
    EXPECT_EQ(OptionMenuRole::of(menu.actions()[0]), OptionMenuRole::SAVE);
    EXPECT_EQ(OptionMenuRole::of(menu.actions()[1]), OptionMenuRole::RENAME);
    EXPECT_EQ(OptionMenuRole::of(menu.actions()[2]), OptionMenuRole::DELETE);
}

} // namespace
