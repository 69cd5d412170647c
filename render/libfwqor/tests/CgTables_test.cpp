// The parameter and resource tables without a program: storage, registration and addressing rules.
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <fwqor/CgParam.h>
#include <fwqor/CgResource.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks both tables as plain storage, with no GL program behind them. A parameter's type code and
// count fix its size at the first registration, and later stores by name are fitted into that
// space. A resource table has a fixed number of units, picked by address. Bad names and addresses
// are reported only through the log and a null, zero or all-ones result, so several tests count
// log lines after clearing what came before.
class CgTables : public testing_support::TempRoot {
protected:
    LogCapture log;
};

struct SizeCase {
    const char* name;
    uint32_t type;
    uint32_t count;
    uint32_t total;
};

TEST_F(CgTables, TotalSizeFollowsTypeCodeAndCount) {
    // The size is the width of the code times the count. Codes 0 and 1 are one float wide, 2 to 4
    // are as wide as their number, 14 is 16 wide and the unlisted 99 gets 4. So code 14 with a
    // count of 3 gives 16 * 3 = 48, and a count of 0 gives 0.
    const SizeCase cases[] = {{"code0", 0, 1, 1},   {"code1", 1, 1, 1},   {"code2", 2, 1, 2},
                              {"code3", 3, 1, 3},   {"code4", 4, 1, 4},   {"code14", 14, 1, 16},
                              {"code99", 99, 1, 4}, {"code4x2", 4, 2, 8}, {"code14x3", 14, 3, 48},
                              {"none", 1, 0, 0}};
    CgParam t;
    for (const auto& c : cases) {
        // Registered without values, so every float of the unit has to read as zero.
        t.addCgParam(c.name, c.type, c.count);
        EXPECT_EQ(t.getCgParamTotalSize(c.name), c.total) << c.name;
        const float* v = t.getCgParamValue(c.name);
        for (uint32_t i = 0; i < c.total; ++i)
            EXPECT_EQ(v[i], 0.0f) << c.name;
    }
}

TEST_F(CgTables, FirstRegistrationWinsButValuesStillStore) {
    CgParam t;
    t.addCgParam("TexOffset", 4, 1, 1, 2, 3, 4);
    // The new type 1 and count 3 are ignored, but the values go into the unit as first registered,
    // which has room for all four.
    t.addCgParam("TexOffset", 1, 3, 9, 8, 7, 6);
    EXPECT_EQ(t.getCgParamType("TexOffset"), 4u);
    EXPECT_EQ(t.getCgParamSize("TexOffset"), 1u);
    const float* v = t.getCgParamValue("TexOffset");
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{9, 8, 7, 6}));
}

TEST_F(CgTables, FourFloatsIntoOneFloatUnitStoreTheFirst) {
    CgParam t;
    t.addCgParam("Alpha", 1, 1, 0.5f, 0.25f, 0.125f, 1.0f);
    EXPECT_EQ(t.getCgParamTotalSize("Alpha"), 1u);
    EXPECT_EQ(t.getCgParamValue("Alpha")[0], 0.5f);
}

TEST_F(CgTables, FourFloatsIntoMatrixFillOnlyFourAndKeepTheRest) {
    // The four-float form used to copy the unit's whole size from an array of four.
    CgParam t;
    std::vector<float> m(16);
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    t.addCgParam("Mtx", 14, 1, m.data());
    t.setCgParamValue("Mtx", -1, -2, -3, -4);
    const float* v = t.getCgParamValue("Mtx");
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{-1, -2, -3, -4}));
    // The matrix held 1 to 16, so the twelve floats after the overwritten ones must still be 5 to
    // 16.
    EXPECT_EQ(std::vector<float>(v + 4, v + 16), std::vector<float>(m.begin() + 4, m.end()));
}

TEST_F(CgTables, UnknownNameIsIgnoredWithOneLineEach) {
    CgParam t;
    t.addCgParam("Known", 1, 1, 1, 0, 0, 0);
    log.clear();
    // The pointer form carries no length, so the array is as large as the widest single unit.
    const float one[16] = {1};
    t.setCgParamValue("Missing", one);
    t.setCgParamValue("Missing", 1, 2, 3, 4);
    t.setCgParam("Missing");
    EXPECT_EQ(t.getCgParamValue("Missing"), nullptr);
    EXPECT_EQ(t.getCgParamParam("Missing"), nullptr);
    EXPECT_EQ(t.getCgParamTotalSize("Missing"), 0u);
    // Six calls with the missing name, one line each: two stores, one send and three getters.
    EXPECT_EQ(log.size(), 6u);
    for (const auto& l : log.lines()) {
        EXPECT_EQ(l.priority, 3);
        EXPECT_NE(l.text.find("(Missing): no such parameter"), std::string::npos) << l.text;
    }
    EXPECT_EQ(t.getCgParamValue("Known")[0], 1.0f);
}

TEST_F(CgTables, CopiesCarryEveryUnit) {
    CgParam t;
    t.addCgParam("B", 2, 1, 1, 2, 0, 0);
    t.addCgParam("A", 3, 1, 3, 4, 5, 0);
    CgParam copy(t);
    // Changing the original after the copy shows that the copy has its own floats: B is now 9 in t
    // and still 1 in the copy.
    t.setCgParamValue("B", 9, 9, 0, 0);
    EXPECT_EQ(copy.getCgParamType("A"), 3u);
    EXPECT_EQ(copy.getCgParamValue("A")[2], 5.0f);
    EXPECT_EQ(copy.getCgParamValue("B")[0], 1.0f);
}

TEST_F(CgTables, ResourceAddressesSelectUnits) {
    CgResource r(4);
    r.setCgResource(10, "TexSrc");
    EXPECT_EQ(r.getCgResourceName(10), "TexSrc");
    EXPECT_EQ(r.getCgResourceObj(0)->getName(), "TexSrc");
    EXPECT_EQ(r.getCgResourceType("TexSrc"), 10u);
    r.setCgResource(3, "IN.normal");
    EXPECT_EQ(r.getCgResourceObj(3)->getName(), "IN.normal");
    EXPECT_EQ(r.getCgResourceType("IN.normal"), 3u);
    // 13 - 10 = 3, so this renames the unit that was just set as IN.normal. The unit also takes
    // over the new address: the name lookup gives 13, while address 3 still reaches the same unit.
    r.setCgResource(13, "Again");
    EXPECT_EQ(r.getCgResourceType("Again"), 13u);
    EXPECT_EQ(r.getCgResourceName(3), "Again");
    // no program: every handle is null
    EXPECT_EQ(r.getCgResourceParam("Again"), nullptr);
}

TEST_F(CgTables, ResourceLookupLogsEveryMiss) {
    CgResource r(2);
    r.setCgResource(0, "IN.pos");
    log.clear();
    // A miss cannot be reported as 0, because 0 is the address of IN.pos.
    EXPECT_EQ(r.getCgResourceType("Nope"), 0xFFFFFFFFu);
    EXPECT_EQ(r.getCgResourceParam(std::string("Nope")), nullptr);
    ASSERT_EQ(log.size(), 2u);
    for (const auto& l : log.lines()) {
        EXPECT_EQ(l.priority, 3);
        // Both misses give the same text, although the second one came from the handle lookup.
        EXPECT_EQ(l.text, "GPUR 450: CgResource::getCgResourceType(Nope) NOT found!!\n");
    }
}

TEST_F(CgTables, AddressOutsideTheTableIsRefused) {
    CgResource r(1);
    log.clear();
    // The table has only unit 0. Address 11 means unit 11 - 10 = 1 and address 5 is past the end
    // too, so each is refused with one line and unit 0 stays unnamed.
    r.setCgResource(11, "TexSrc2");
    r.setCgResource(5, "Far");
    EXPECT_EQ(r.getCgResourceObj(0)->getName(), "");
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
