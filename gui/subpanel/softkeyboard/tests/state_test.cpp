// The page chooser alone: start pages per limit type and the transitions between modes and pages.
#include <softkeyboard/SoftKeyboardState.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
struct Triple {
    uint32_t language, mode, page;
};

void expectState(SoftKeyboardState& s, Triple t) {
    const KEYBOARD_STATE k = s.getKeyBoardState();
    EXPECT_EQ(k.language, t.language);
    EXPECT_EQ(k.mode, t.mode);
    EXPECT_EQ(k.page, t.page);
}

struct StartCase {
    const char* name;
    int language, mode, limitType;
    Triple expected;
    bool west;
};

TEST(SoftKeyboardStateTest, StartsPerLimitType) {
    const StartCase cases[] = {
        {"normal ignores the mode", 8, 2, 0, {8, 0, 0}, false},
        {"given mode", 0, 2, 1, {0, 2, 0}, false},
        {"limited letters", 9, 1, 2, {11, 0, 0}, true},
        {"limited symbols", 8, 0, 3, {11, 2, 0}, true},
        {"undefined limit type starts as normal", 3, 2, 7, {3, 0, 0}, true},
        {"negative limit type starts as normal", 2, 1, -1, {2, 0, 0}, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoftKeyboardState s(c.language, c.mode, c.limitType);
        expectState(s, c.expected);
        EXPECT_EQ(s.getWestFlag(), c.west);
        EXPECT_TRUE(s.PreModeIsMother());
        EXPECT_FALSE(s.getShiftState());
        EXPECT_FALSE(s.getCapsLockStatte());
    }
}

TEST(SoftKeyboardStateTest, PagesStepPerMode) {
    SoftKeyboardState half(0, 2, 1);
    std::vector<uint32_t> pages;
    for (int i = 0; i < 3; ++i) {
        half.PageDown();
        pages.push_back(half.getKeyBoardState().page);
    }
    EXPECT_EQ(pages, (std::vector<uint32_t>{1, 2, 0}));
    half.PageUp();
    EXPECT_EQ(half.getKeyBoardState().page, 2u);

    SoftKeyboardState full(0, 3, 1);
    full.PageUp();
    EXPECT_EQ(full.getKeyBoardState().page, 1u);
    full.PageUp();
    EXPECT_EQ(full.getKeyBoardState().page, 0u);
    full.PageDown();
    EXPECT_EQ(full.getKeyBoardState().page, 1u);
    full.PageDown();
    EXPECT_EQ(full.getKeyBoardState().page, 0u);

    // The upper-case page of the letters survives the page keys.
    SoftKeyboardState letters(9, 0, 0);
    letters.switchShift();
    letters.PageUp();
    letters.PageDown();
    expectState(letters, {9, 0, 1});
}

TEST(SoftKeyboardStateTest, CapsLockOnlyInLetterModes) {
    SoftKeyboardState s(9, 0, 0);
    s.switchCapsLock();
    EXPECT_TRUE(s.getCapsLockStatte());
    expectState(s, {9, 0, 1});
    s.switchCapsLock();
    expectState(s, {9, 0, 0});

    SoftKeyboardState symbols(9, 2, 1);
    symbols.switchCapsLock();
    EXPECT_FALSE(symbols.getCapsLockStatte());
    expectState(symbols, {9, 2, 0});
}

TEST(SoftKeyboardStateTest, SymbolSwitchRemembersWhereItCameFrom) {
    // Asian appended language: into the symbols and back to the appended language.
    SoftKeyboardState asian(0, 1, 1);
    asian.switchHalfSymple();
    expectState(asian, {0, 2, 0});
    EXPECT_FALSE(asian.PreModeIsMother());
    // The window's rule for the symbol-switch key in mode 2.
    if (asian.PreModeIsMother())
        asian.switchMotherLang();
    else
        asian.switchAppendLang();
    expectState(asian, {0, 1, 0});

    // A western appended language has no way into the symbols.
    SoftKeyboardState west(9, 1, 1);
    west.switchHalfSymple();
    expectState(west, {9, 1, 0});

    // From the full-width symbols back to the half-width ones, the origin kept.
    SoftKeyboardState full(8, 1, 1);
    full.switchHalfSymple();
    full.switchFullSymple();
    full.PageDown();
    expectState(full, {8, 3, 1});
    full.switchHalfSymple();
    expectState(full, {8, 2, 0});
    EXPECT_FALSE(full.PreModeIsMother());

    // From the mother language the origin is the mother language.
    SoftKeyboardState mother(0, 0, 0);
    mother.switchHalfSymple();
    EXPECT_TRUE(mother.PreModeIsMother());
    mother.switchMotherLang();
    expectState(mother, {0, 0, 0});

    // Western symbols do not enter the appended language; there is no full-width mode to leave.
    SoftKeyboardState westSymbols(9, 3, 1);
    westSymbols.switchAppendLang();
    expectState(westSymbols, {9, 3, 0});
}

TEST(SoftKeyboardStateTest, LeavingAModeClearsShiftAndCapsLock) {
    SoftKeyboardState s(0, 1, 1);
    s.switchShift();
    EXPECT_TRUE(s.getShiftState());
    s.switchSpaceChangeFlag();
    s.switchMotherLang();
    expectState(s, {0, 0, 0});
    EXPECT_FALSE(s.getShiftState());
    EXPECT_FALSE(s.getCapsLockStatte());
    EXPECT_FALSE(s.getSpaceChangeFlag());
    // Mode 0 stays where it is.
    s.switchMotherLang();
    expectState(s, {0, 0, 0});
    s.switchFullSymple();
    expectState(s, {0, 0, 0});
}
} // namespace
