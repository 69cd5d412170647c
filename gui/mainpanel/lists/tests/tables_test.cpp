// The input list's tables: the rows' twelve style sheets, the connector and format-value texts, the
// menu's enable rules and the input limit of the add and create commands.
#include <mainpanellists/InputDef.h>
#include <mainpanellists/InputMenu.h>

#include <gtest/gtest.h>

using InputDef::Tally;

namespace {

// The twelve rows are every combination of two focus states, two selection states and three
// tallies, and each input controls its own part of the sheet. Focus picks the 2px blue border or
// 0px, selection swaps the flat QPushButton background for the VXBaseItemWidget gradient, and the
// tally adds a 16px right edge, red for Pgm, green for Next, absent for None.
TEST(InputRowStyle, TwelveSheetsByFocusSelectionAndTally) {
    // Left without its closing brace on purpose: each selected row appends its border rules and
    // then the brace.
    const QString grad =
        "VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgb(56, 84, 178), stop:1 rgb(24, 55, 164));";
    struct Case {
        bool focus, selected;
        Tally tally;
        QString sheet;
    } cases[] = {
        {true, false, Tally::Pgm,
         "QPushButton{background: rgb(51,51,51);border: 2px solid rgb(0,186,230);border-right: 16px solid "
         "rgb(217,0,66);}"},
        {true, false, Tally::Next,
         "QPushButton{background: rgb(51,51,51);border: 2px solid rgb(0,186,230);border-right: 16px solid "
         "rgb(13,179,0);}"},
        {true, false, Tally::None,
         "QPushButton{background: rgb(51,51,51);border: 2px solid rgb(0,186,230);}"},
        {false, false, Tally::Pgm,
         "QPushButton{background: rgb(51,51,51);border: 0px;border-right: 16px solid rgb(217,0,66);}"},
        {false, false, Tally::Next,
         "QPushButton{background: rgb(51,51,51);border: 0px;border-right: 16px solid rgb(13,179,0);}"},
        {false, false, Tally::None, "QPushButton{background: rgb(51,51,51);border: 0px;}"},
        {true, true, Tally::Pgm,
         grad + "border: 2px solid rgb(0,186,230);border-right: 16px solid rgb(217,0,66);}"},
        {true, true, Tally::Next,
         grad + "border: 2px solid rgb(0,186,230);border-right: 16px solid rgb(13,179,0);}"},
        {true, true, Tally::None, grad + "border: 2px solid rgb(0,186,230);}"},
        {false, true, Tally::Pgm, grad + "border: 0px;border-right: 16px solid rgb(217,0,66);}"},
        {false, true, Tally::Next, grad + "border: 0px;border-right: 16px solid rgb(13,179,0);}"},
        {false, true, Tally::None, grad + "border: 0px;}"},
    };
    // The comparison is exact text, so even a changed space or a reordered rule fails. The right
    // edge has to follow the general border rule, which would otherwise override it.
    for (const Case& c : cases)
        EXPECT_EQ(InputDef::rowStyleSheet(c.focus, c.selected, c.tally), c.sheet)
            << c.focus << c.selected << static_cast<int>(c.tally);
}

TEST(InputFormatTables, ConnectorIndexGivesPortAndTable) {
    using T = InputDef::FormatTable;
    // A port number alone does not identify a connector: port 0 belongs to index 0 as SDI and to
    // index 4 as Composite, and port 1 to index 6 as RGB and index 8 as HDMI. Indexes outside 0 to
    // 9 give port -1 with table None.
    struct Case {
        int index, port;
        T table;
    } cases[] = {{0, 0, T::SDI},       {1, 2, T::SDI},       {2, 4, T::SDI},    {3, 5, T::SDI},
                 {4, 0, T::Composite}, {5, 2, T::Composite}, {6, 1, T::RGB},    {7, 3, T::RGB},
                 {8, 1, T::HDMI},      {9, 3, T::HDMI},      {10, -1, T::None}, {11, -1, T::None},
                 {-1, -1, T::None}};
    for (const Case& c : cases) {
        InputDef::Connector k = InputDef::connectorOf(c.index);
        EXPECT_EQ(k.port, c.port) << c.index;
        EXPECT_EQ(k.table, c.table) << c.index;
    }
}

TEST(InputFormatTables, FormatValuesToText) {
    // QString's == treats null and empty strings as equal, so a row expecting none accepts either.
    const QString none, sig = "(No Signal)", mis = "(Format Mismatch)", hdcp = "(HDCP)";
    // One value can read differently per table: 35 is a mismatch for SDI and RGB but gives no text
    // for HDMI, and 129 gives the HDCP text for HDMI alone. Unlisted values such as 7 and -1 fall
    // back to a mismatch, except in the composite table, which stays blank for all but 251 and
    // 252.
    struct Case {
        int value;
        QString sdi, hdmi, rgb, composite;
    } cases[] = {
        {0, none, mis, mis, none},    {1, none, mis, mis, none},   {2, none, none, mis, none},
        {3, none, none, mis, none},   {10, none, mis, mis, none},  {11, none, mis, mis, none},
        {32, mis, none, none, none},  {35, mis, none, mis, none},  {160, mis, none, none, none},
        {161, mis, none, mis, none},  {162, mis, none, mis, none}, {163, mis, none, none, none},
        {168, mis, none, none, none}, {129, mis, hdcp, mis, none}, {251, sig, sig, sig, sig},
        {252, mis, mis, mis, mis},    {7, mis, mis, mis, none},    {-1, mis, mis, mis, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputDef::getSDIVideoFormatTypeText(c.value), c.sdi) << c.value;
        EXPECT_EQ(InputDef::getHDMIVideoFormatTypeText(c.value), c.hdmi) << c.value;
        EXPECT_EQ(InputDef::getRGBVideoFormatTypeText(c.value), c.rgb) << c.value;
        EXPECT_EQ(InputDef::getCompositeVideoFormatTypeText(c.value), c.composite) << c.value;
    }
}

TEST(InputMenuRules, EnableRulesByFocusRow) {
    SceneCommonDefine::tagInputItem live, titleWithFile, titleWithoutFile, still;
    live.iType = 3;
    titleWithFile.iType = 2;
    titleWithFile.bIsNonTitle = false;
    titleWithFile.wstrThumbnailPath = L"/t.png";
    titleWithoutFile.iType = 2;
    titleWithoutFile.bIsNonTitle = false;
    // Has a thumbnail and the same bIsNonTitle as titleWithFile, so only iType can be what keeps
    // edit disabled here.
    still.iType = 1;
    still.bIsNonTitle = false;
    still.wstrThumbnailPath = L"/s.png";
    using namespace Input;
    // Delete needs just a focused row; edit also needs iType 2 and a thumbnail path.
    struct Case {
        const SceneCommonDefine::tagInputItem* focus;
        bool hasFocus;
        bool del, edit; // the four add and create commands are always enabled
    } cases[] = {{nullptr, false, false, false},
                 {&live, true, true, false},
                 {&titleWithFile, true, true, true},
                 {&titleWithoutFile, true, true, false},
                 {&still, true, true, false}};
    for (const Case& c : cases) {
        for (auto t : {ACTION_ADD_SOURCE, ACTION_ADD_STILL, ACTION_ADD_MEDIA_PLAYER, ACTION_CREATE_NEW})
            EXPECT_TRUE(InputMenu::isEnabled(t, c.focus, c.hasFocus));
        EXPECT_EQ(InputMenu::isEnabled(ACTION_DELETE, c.focus, c.hasFocus), c.del);
        EXPECT_EQ(InputMenu::isEnabled(ACTION_EDIT, c.focus, c.hasFocus), c.edit);
    }
}

TEST(InputMenuRules, TheLimitOf99Inputs) {
    using namespace Input;
    struct Case {
        INPUT_ACTION_TYPE type;
        int message;
    } cases[] = {{ACTION_ADD_SOURCE, 26},        {ACTION_ADD_STILL, 25}, {ACTION_CREATE_NEW, 124},
                 {ACTION_ADD_MEDIA_PLAYER, 105}, {ACTION_DELETE, -1},    {ACTION_EDIT, -1}};
    for (const Case& c : cases) {
        // Here -1 means no message. The limit starts at exactly 99: 98 still passes, and 120
        // checks that counts beyond it are caught too, while delete and edit give -1 at all three
        // counts.
        EXPECT_EQ(InputMenu::limitMessage(c.type, 98), -1) << c.type;
        EXPECT_EQ(InputMenu::limitMessage(c.type, 99), c.message) << c.type;
        EXPECT_EQ(InputMenu::limitMessage(c.type, 120), c.message) << c.type;
    }
}

} // namespace
