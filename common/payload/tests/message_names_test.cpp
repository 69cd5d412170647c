// The message identifiers as they travel: the numbers of the catalogue and its name table.
#include <payload/MessageNames.h>

#include <gtest/gtest.h>

#include <set>

TEST(MessageCatalogue, NumbersThatTravel) {
    EXPECT_EQ(MessageDef::ID_1029, 177);
    EXPECT_EQ(MessageDef::ID_1004, 0);
    EXPECT_EQ(MessageDef::ID_2066, 187);
    EXPECT_EQ(MessageDef::ID_1010, 43);
    EXPECT_EQ(MessageDef::ID_1028, 53);
    EXPECT_EQ(MessageDef::ID_2001, 133);
    EXPECT_EQ(MessageDef::ID_0030, 54);
    EXPECT_EQ(MessageDef::ID_0014_1, 101);
    EXPECT_EQ(MessageDef::ID_20XX, 70);
    EXPECT_EQ(MessageDef::ID_30XX, 137);
}

TEST(MessageCatalogue, NameTableHoldsEveryNamedValueOnce) {
    const auto& table = MessageDef::messageNameTable();
    EXPECT_EQ(table.size(), 185u);
    std::set<int> values;
    for (const auto& entry : table)
        EXPECT_TRUE(values.insert(entry.second).second) << entry.first;
    for (int v = 0; v <= 187; ++v) {
        bool unnamed = v == 11 || v == 106 || v == 182;
        EXPECT_EQ(values.count(v), unnamed ? 0u : 1u) << v;
    }
    EXPECT_EQ(table.at("ID_3054"), 149);
    EXPECT_EQ(table.count("ID_3006"), 0u);
}
