// The compiled-in layout resources and the character tables built from them.
#include <softkeyboard/VXKeyCodeMap.h>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
// Reads a resource into lines without their line ends. A resource that cannot be opened gives an
// empty list, so it shows up as a wrong count in the tests.
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    // Without this, Qt 5 decodes by the locale, and the Asian and accented key names could come
    // out garbled.
    in.setCodec("UTF-8");
    QStringList out;
    while (!in.atEnd())
        out << in.readLine();
    return out;
}

// The key rows of a layout (separator rows left out), each split into its fields.
QList<QStringList> keyRows(const QString& name) {
    QList<QStringList> rows;
    // A separator row begins with a tab, while a key row begins with its name. Empty fields are
    // kept so that each column stays at its index, for instance in rows whose last field is empty.
    for (const QString& line : lines(QStringLiteral(":SoftKeyBoard_Config/") + name))
        if (!line.startsWith(QLatin1Char('\t')))
            rows << line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    return rows;
}

// A name is language, mode and page run together: 922 is language 9, mode 2, page 2, and 1120 is
// language 11, mode 2, page 0. Mode 3 exists only for languages 0, 1 and 8.
const char* const kLayouts[] = {
    "000", "001", "010", "011", "020", "021", "022",  "030",  "031", "100", "101", "110", "111", "120",
    "121", "122", "130", "131", "200", "201", "210",  "211",  "220", "221", "222", "300", "301", "310",
    "311", "320", "321", "322", "400", "401", "410",  "411",  "420", "421", "422", "500", "501", "510",
    "511", "520", "521", "522", "600", "601", "610",  "611",  "620", "621", "622", "700", "701", "710",
    "711", "720", "721", "722", "800", "801", "810",  "811",  "820", "821", "822", "830", "831", "900",
    "901", "910", "911", "920", "921", "922", "1100", "1101", "1120"};

int expectedRows(const std::string& n) {
    // A four-character name has a two-digit language, which moves the mode to index 2.
    const char mode = n.size() == 4 ? n[2] : n[1];
    const char lang = n[0];
    // Has to come before the mode test, which would answer 42 for this page too.
    if (n == "1120")
        return 41;
    if (mode == '2' || mode == '3')
        return 42;
    // Mode 1 of languages 3 to 7 and 9 has 44 keys: 310 gives 44, while 010 falls through to 39.
    if (mode == '1' && lang != '0' && lang != '1' && lang != '2' && lang != '8')
        return 44;
    if (n == "400" || n == "401")
        return 40;
    return 39;
}

TEST(LayoutResourcesTest, EveryLayoutParsesWithItsRowCount) {
    EXPECT_EQ(std::size(kLayouts), 79u);
    const QSet<int> types = {0, 1, 2, 101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 114, 115, 116};
    for (const char* name : kLayouts) {
        SCOPED_TRACE(name);
        const QStringList all = lines(QStringLiteral(":SoftKeyBoard_Config/") + name);
        const QList<QStringList> rows = keyRows(name);
        ASSERT_EQ(rows.size(), expectedRows(name));
        // Separators are eight tabs, between the four visual rows.
        EXPECT_EQ(all.count(QString(8, QLatin1Char('\t'))), 3);
        for (const QStringList& r : rows) {
            // Stops at a row of the wrong length, because the checks below index up to r[8].
            ASSERT_EQ(r.size(), 9) << r.join('|').toStdString();
            // toInt returns 0 for text that is no number, and 0 is a valid type, so the flag is
            // needed to catch a malformed field.
            bool ok = false;
            EXPECT_TRUE(types.contains(r[1].toInt(&ok)) && ok) << r.join('|').toStdString();
            const int w = r[4].toInt(), h = r[5].toInt(), x = r[6].toInt(), y = r[7].toInt();
            // Every key lies inside the 1254 x 388 pad on one of the four rows.
            EXPECT_TRUE(y == 0 || y == 102 || y == 204 || y == 306) << r.join('|').toStdString();
            EXPECT_LE(x + w, 1254) << r.join('|').toStdString();
            // The bottom row just fits: 306 + 82 = 388. So does a two-row key such as keyENT of
            // layout 900, with 204 + 184 = 388.
            EXPECT_LE(y + h, 388) << r.join('|').toStdString();
            EXPECT_TRUE(QSet<QString>({"", "36", "32", "28", "24", "22"}).contains(r[8]));
        }
    }
}

TEST(LayoutResourcesTest, PageIndicatorOnlyOnPagedSymbolPages) {
    // Returns the third field of the first key whose name starts with N, or an empty string if
    // there is none. The filler keyNone starts with k and is not mistaken for it.
    auto indicator = [](const char* name) {
        for (const QStringList& r : keyRows(name))
            if (r[0].startsWith(QLatin1Char('N')))
                return r[2];
        return QString();
    };
    EXPECT_EQ(indicator("1120"), QString());
    EXPECT_EQ(indicator("022"), QStringLiteral("3/3"));
    EXPECT_EQ(indicator("320"), QStringLiteral("1/3"));
    EXPECT_EQ(indicator("831"), QStringLiteral("2/2"));
    EXPECT_EQ(indicator("000"), QString());
}

TEST(LayoutResourcesTest, TellingRowsReadAsWritten) {
    // Joins the fields with slashes, so an empty field shows as two slashes in a row, or as a
    // trailing one at the end. A key that is not found gives an empty string and fails the
    // comparison.
    auto find = [](const char* layout, const QString& key) {
        for (const QStringList& r : keyRows(layout))
            if (r[0] == key)
                return r.join('/');
        return QString();
    };
    EXPECT_EQ(find("900", "key@123"), "key@123/103/@123/@123/94/82/9/0/28");
    EXPECT_EQ(find("900", "keyq"), "keyq/1/q/q/94/82/113/0/36");
    // The third and fourth fields may differ: this key carries 手 and q, and sits exactly where
    // keyq does in layout 900.
    EXPECT_EQ(find("100", "key手"), "key手/1/手/q/94/82/113/0/36");
    EXPECT_EQ(find("200", "keyㅂ"), "keyㅂ/1/ㅂ/q/94/82/113/0/36");
    EXPECT_EQ(find("900", "keyENT"), "keyENT/107///198/184/1049/204/");
    EXPECT_EQ(find("920", "Num"), "Num/0/1/3/1/3/94/184/9/102/");
    EXPECT_EQ(find("920", "key()"), "key()/2/( )/()/94/82/321/102/36");
    EXPECT_EQ(find("000", "key。"), "key。/2/。/*/94/82/321/306/36");
    EXPECT_EQ(find("601", "key¿?"), "key¿?/2/¿?/¿?/94/82/217/306/36");
    EXPECT_EQ(find("920", "key全角"), "key全角/115///198/82/9/306/");
    EXPECT_EQ(find("920", "keyNone"), "keyNone/2/ / /94/82/633/306/");
}

TEST(CharacterTablesTest, LineCountsAndKinds) {
    const QStringList table = lines(QStringLiteral(":/SoftKeyBoard_Config/codeandtype"));
    ASSERT_EQ(table.size(), 266);
    std::map<int, int> perType;
    // value(2) yields an empty string for a line with too few fields, so such a line is counted
    // under type 0 instead of crashing.
    for (const QString& line : table)
        ++perType[line.split('\t').value(2).toInt()];
    EXPECT_EQ(perType[1], 126);
    EXPECT_EQ(perType[2], 133);
    EXPECT_EQ(perType[113], 2);
    EXPECT_EQ(table.mid(260).join(',').count(QStringLiteral("XK_")), 6);
    EXPECT_EQ(lines(QStringLiteral(":/SoftKeyBoard_Config/halftofull")).size(), 54);
}

TEST(CharacterTablesTest, Lookups) {
    VXKeyCodeMap map(nullptr);
    EXPECT_EQ(map.getKeyCodeMap("A"), 0x41);
    // A full-width character shares the code of its half-width partner: ！ gives 0x21, the code of
    // an ordinary exclamation mark. In the same way 、 gives 0xBF, the code of ¿, and the
    // half-to-full lookup below leads from ¿ back to 、.
    EXPECT_EQ(map.getKeyCodeMap(QStringLiteral("！")), 0x21);
    EXPECT_EQ(map.getKeyCodeMap(QStringLiteral("、")), 0xBF);
    // Text that is not in the table gives -1, as does an unknown code in getCodeTypeMap. The
    // half-to-full lookup answers with an empty string instead.
    EXPECT_EQ(map.getKeyCodeMap("@123"), -1);
    // This is the X keysym of the letter, not its Unicode value, which is 0x105.
    EXPECT_EQ(map.getKeyCodeMap(QStringLiteral("ą")), 0x1b1);
    EXPECT_EQ(map.getCodeTypeMap(0xFF51), 104);
    EXPECT_EQ(map.getCodeTypeMap(0x20), 113);
    EXPECT_EQ(map.getCodeTypeMap(0x0EFF), 2);
    EXPECT_EQ(map.getCodeTypeMap(0x12345), -1);
    EXPECT_EQ(map.getKeyTypeMap("XK_Enter"), 107);
    EXPECT_EQ(map.getKeyHalfToFullMap(QStringLiteral("¿")), QStringLiteral("、"));
    EXPECT_EQ(map.getKeyHalfToFullMap("a"), QString());
    EXPECT_EQ(map.getKeyHalfToFullMap(" "), QStringLiteral(" "));
}

TEST(LimitInfoTest, WholeTextMatch) {
    // isLimitAlph returns true when the text breaks the condition. With no condition set, nothing
    // is refused.
    LimitInfo none;
    EXPECT_FALSE(none.isLimitAlph("anything"));
    LimitInfo digits;
    digits.setLimitCondition("[0-9]*");
    EXPECT_FALSE(digits.isLimitAlph("0123"));
    EXPECT_TRUE(digits.isLimitAlph("01a3"));
    // A match of part of the text is not enough.
    EXPECT_TRUE(digits.isLimitAlph("12 "));
    LimitInfo letters;
    letters.setLimitCondition("[a-z]+");
    // The match is case-sensitive, so capitals are refused by a lower-case range.
    EXPECT_TRUE(letters.isLimitAlph("ABC"));
}
} // namespace
