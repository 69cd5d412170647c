// The title model: defaults, comparisons, deep copies and picture paths.
#include <titlemodel/Archive.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

TextStyle* run(const std::string& text) {
    TextStyle* r = new TextStyle;
    r->setText(text);
    return r;
}

} // namespace

TEST(TitleModel, DefaultsOfANewTitle) {
    Archive a;
    EXPECT_EQ("", a.getName());
    EXPECT_EQ("", a.getPath());
    EXPECT_EQ("", a.getThumbnailSmall());
    EXPECT_EQ("", a.getBgResource());
    EXPECT_EQ("-1", a.getOrder());
    EXPECT_EQ("0", a.getClip());
    EXPECT_EQ("0", a.getGain());
    EXPECT_EQ("100", a.getDensity());
    EXPECT_EQ(0.0f, a.getBgPointX());
    EXPECT_EQ(0.0f, a.getBgPointY());
    EXPECT_EQ(-1.0f, a.getBgPointZ());
    EXPECT_TRUE(a.getText().empty());
    EXPECT_FALSE(a.isPreset());

    TText t;
    EXPECT_EQ("Title Goes Here", t.getText());
    EXPECT_EQ(-1.0f, t.getXValue());
    EXPECT_EQ(-1.0f, t.getYValue());
    EXPECT_EQ(-1.0f, t.getZValue());
    EXPECT_EQ(-1, t.getTextAlign());
    EXPECT_EQ(0, t.getShadowStyle());
    EXPECT_EQ("#123123", t.getTextShadow()->getShadowColor());
    EXPECT_EQ(0, t.getTextShadow()->getShadowDirectionX());
    EXPECT_EQ(0, t.getTextShadow()->getShadowDirectionY());
    EXPECT_EQ(18.3, t.getTextShadow()->getShadowBlurRadius());
    EXPECT_TRUE(t.getTextItems().empty());

    TextStyle s;
    EXPECT_EQ("Title Goes Here", s.getText());
    EXPECT_EQ("KDT", s.getFontFamily());
    EXPECT_EQ("KDT", s.getAlphaDefaultFontOfInputLanguage());
    EXPECT_EQ("#FFFFFF", s.getFontColor());
    EXPECT_EQ(96, s.getFontSize());
    EXPECT_EQ(100, s.getTextKerning());
    EXPECT_EQ(0, s.isFontBold());
    EXPECT_EQ(0, s.isTextItalic());
    EXPECT_EQ(0, s.isTextEdge());
    EXPECT_EQ("#000000", s.getTextEdge().getEdgeColor());
    EXPECT_EQ(2, s.getTextEdge().getEdgeWidth());
}

// ---- equality: two objects built alike, one change on each side, the expected verdict ----

struct TextCase {
    const char* name;
    std::function<void(TText&)> left;
    std::function<void(TText&)> right;
    bool equal;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextEquality : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextEquality, ComparesWhatTheTitlerShows) {
    TText a, b;
    a.setTextItems({run("A"), run("B")});
    b.setTextItems({run("A"), run("B")});
    GetParam().left(a);
    GetParam().right(b);
    EXPECT_EQ(GetParam().equal, a == b);
    EXPECT_EQ(GetParam().equal, b == a);
    EXPECT_TRUE(a == a);
}

auto shadowColor(const char* c) {
    return [c](TText& t) { t.getTextShadow()->setShadowColor(c); };
}
auto shadowStyle(int s, const char* c) {
    return [s, c](TText& t) {
        t.setShadowStyle(s);
        t.getTextShadow()->setShadowColor(c);
    };
}
auto runEdgeWidth(int edge, int width) {
    return [edge, width](TText& t) {
        TextStyle* r = t.getTextItems()[1];
        r->setIsTextEdge(edge);
        TEdge e = r->getTextEdge();
        e.setEdgeWidth(width);
        r->setTextEdge(e);
    };
}
auto nothing() {
    return [](TText&) {};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextEquality,
    ::testing::Values(
        TextCase{"Same", nothing(), nothing(), true},
        TextCase{"ShadowColourWithoutShadow", shadowColor("#000001"), shadowColor("#000002"), true},
        TextCase{"ShadowColourWithShadow", shadowStyle(1, "#000001"), shadowStyle(1, "#000002"), false},
        TextCase{"ShadowStyle", shadowStyle(1, "#123123"), nothing(), false},
        TextCase{"EdgeWidthWithoutEdge", runEdgeWidth(0, 3), runEdgeWidth(0, 4), true},
        TextCase{"EdgeWidthWithEdge", runEdgeWidth(1, 3), runEdgeWidth(1, 4), false},
        TextCase{"InputLanguageFont",
                 [](TText& t) { t.getTextItems()[0]->setAlphaDefaultFontOfInputLanguage("DFHeiW5-A"); },
                 nothing(), true},
        TextCase{"Kerning", [](TText& t) { t.getTextItems()[0]->setTextKerning(90); }, nothing(), false},
        TextCase{"Italic", [](TText& t) { t.getTextItems()[0]->setIsTextItalic(1); }, nothing(), false},
        TextCase{"RunCount", [](TText& t) { t.releaseVectorTextStyle(); }, nothing(), false},
        TextCase{"RunOrder",
                 [](TText& t) {
                     std::vector<TextStyle*> v = t.getTextItems();
                     std::swap(v[0], v[1]);
                     t.setTextItems(v);
                 },
                 nothing(), false},
        TextCase{"Position", [](TText& t) { t.setZValue(2.0f); }, nothing(), false},
        TextCase{"Identifier", [](TText& t) { t.setTextObjectID(4); }, nothing(), false},
        TextCase{"Alignment", [](TText& t) { t.setTextAlign(1); }, nothing(), false}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TitleModel, CopyOutlivesItsSource) {
    auto source = std::make_unique<Archive>();
    source->setPath("/t/news/a.xml");
    source->setBgResource("bg.png");
    source->setBgPointZ(-3.0f);
    for (int id : {1, 2}) {
        TText* t = new TText;
        t->setTextObjectID(id);
        t->setText("line " + std::to_string(id));
        t->getTextShadow()->setShadowBlurRadius(4.5);
        t->setTextItems({run("l"), run("i")});
        std::vector<TText*> v = source->getText();
        v.push_back(t);
        source->setText(v);
    }
    const TText firstBefore = *source->getText()[0];
    Archive copy(*source);
    Archive assigned;
    assigned.setText({new TText}); // replaced by the assignment
    assigned = *source;
    source.reset();
    for (const Archive* a : {&copy, &assigned}) {
        ASSERT_EQ(2u, a->getText().size());
        EXPECT_EQ("/t/news/a.xml", a->getPath());
        EXPECT_EQ("bg.png", a->getBgResource());
        EXPECT_EQ(-3.0f, a->getBgPointZ());
        EXPECT_TRUE(*a->getText()[0] == firstBefore);
        EXPECT_EQ("line 2", a->getText()[1]->getText());
        EXPECT_EQ(4.5, a->getText()[1]->getTextShadow()->getShadowBlurRadius());
        ASSERT_EQ(2u, a->getText()[1]->getTextItems().size());
        EXPECT_EQ("i", a->getText()[1]->getTextItems()[1]->getText());
    }
    EXPECT_NE(copy.getText()[0], assigned.getText()[0]);
    assigned = assigned; // self-assignment keeps everything
    EXPECT_EQ(2u, assigned.getText().size());
}

// ---- picture paths ----

struct PathCase {
    const char* name;
    const char* small;
    const char* bg;
    const char* bgBig;
    const char* wantSmall; // nullptr: a null string
    const char* wantBg;
    const char* wantBgBig;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PicturePaths, ResolveAgainstTheTitleFolder) {
    const PathCase& c = GetParam();
    Archive a;
    a.setPath("/t/\xe6\x96\xb0\xe9\x97\xbb/a.xml"); // a folder named in Chinese
    a.setThumbnailSmall(c.small);
    a.setBgResource(c.bg);
    a.setBgResourceBig(c.bgBig);
    auto check = [](const QString& got, const char* want) {
        if (!want) {
            EXPECT_TRUE(got.isNull()) << got.toStdString();
        } else {
            EXPECT_EQ(std::string(want), got.toUtf8().toStdString());
        }
    };
    check(a.getFullPathOfThumbnailSmall(), c.wantSmall);
    check(a.getFullPathOfBgResource(), c.wantBg);
    check(a.getFullPathOfBgResourceBig(), c.wantBgBig);
}

#define FOLDER "/t/\xe6\x96\xb0\xe9\x97\xbb/"
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePaths,
    ::testing::Values(PathCase{"Relative", "s.png", "b.png", "bb.png", FOLDER "s.png", FOLDER "b.png",
                               FOLDER "bb.png"},
                      PathCase{"Empty", "", "", "", nullptr, nullptr, nullptr},
                      PathCase{"PresetWithBareBigName", "s.png", "/usr/share/bg.png", "bb.png",
                               FOLDER "s.png", "/usr/share/bg.png", "bb.png"},
                      PathCase{"AbsoluteBigOfANonPreset", "/abs/s.png", "b.png", "/abs/bb.png", "/abs/s.png",
                               FOLDER "b.png", FOLDER "/abs/bb.png"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
