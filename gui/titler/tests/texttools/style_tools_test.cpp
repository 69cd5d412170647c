// The move control and the style toggle and choice boxes, tapped on the private X server: the
// signals each tap gives, in order, and the looks the panel's loads leave.
#include "TextToolsTestSupport.h"

#include <titler/AlignToolBox.h>
#include <titler/BoldToolBox.h>
#include <titler/EdgeToolBox.h>
#include <titler/FamilyToolBox.h>
#include <titler/ItalicToolBox.h>
#include <titler/KerningToolBox.h>
#include <titler/RangeOfMoveText.h>
#include <titler/ShadowToolBox.h>
#include <titler/SizeToolBox.h>

#include <vxtoolkit/VXButtons.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

// The rcc-generated registration of the text tools' style sheets.
int qInitResources_titlertexttools();
int qCleanupResources_titlertexttools();

namespace {
using texttoolstest::Journal;
using texttoolstest::tap;

std::string clearLine(bool isObject) {
    return std::string("clear ") + (isObject ? "true" : "false");
}
std::string pair(const char* name, int a, int b) {
    return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Shown in a window of its own, so that touches reach the buttons.
template <class Box> std::unique_ptr<Box> shown() {
    auto box = std::make_unique<Box>(nullptr);
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get(), 30000));
    return box;
}

// ---- the move control ------------------------------------------------------------------------

class MoveControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
        make();
    }
    void make() {
        move = shown<RangeOfMoveText>();
        QObject::connect(move.get(), &RangeOfMoveText::signalClearSizeBoxLineEditFocus,
                         [this](bool o) { journal.add(clearLine(o)); });
        QObject::connect(move.get(), &RangeOfMoveText::moveRangeChanged, [this](int r, int d, int id) {
            journal.add("move " + std::to_string(r) + " " + std::to_string(d) + " " + std::to_string(id));
        });
    }
    std::unique_ptr<RangeOfMoveText> move;
    Journal journal;
};

TEST_F(MoveControlTest, ArrowsReportTheirDirectionWithTheStepLastChosen) {
    move->setWidgetEnabled();
    tap(move->directionButton(RangeOfMoveText::UPBUTTON_INDEX));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"clear true", "move 2 0 11"}));

    tap(move->tenPixelChoice());
    EXPECT_EQ(move->range(), 10);
    const struct {
        int button;
        const char* expected;
    } arrows[] = {{RangeOfMoveText::RIGHTBUTTON_INDEX, "move 10 1 11"},
                  {RangeOfMoveText::DOWNBUTTON_INDEX, "move 10 2 11"},
                  {RangeOfMoveText::LEFTBUTTON_INDEX, "move 10 3 11"},
                  {RangeOfMoveText::UPBUTTON_INDEX, "move 10 0 11"}};
    for (const auto& a : arrows) {
        journal.clear();
        tap(move->directionButton(a.button));
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"clear true", a.expected})) << a.button;
        EXPECT_EQ(move->directionButton(a.button)->getButtonState(), BUTTON_STATE_REST);
    }
    // Any other id is the up direction.
    journal.clear();
    move->moveChanged(7);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"clear true", "move 10 0 11"}));
}

TEST_F(MoveControlTest, LooksAndTheResetBringTwoPixelsBack) {
    // The start look: disabled skins and icons, yet usable until the panel disables it.
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(move->directionButton(id)->getButtonState(), BUTTON_STATE_DISABLED);
        EXPECT_TRUE(move->directionButton(id)->isEnabled());
    }
    EXPECT_TRUE(move->twoPixelChoice()->isChecked());
    EXPECT_EQ(move->descriptionLabel()->text(), "Range of move per 1 tap");
    EXPECT_EQ(move->descriptionLabel()->styleSheet(), "font:20px; color:rgb(118, 118, 118);");
    EXPECT_EQ(move->twoPixelChoice()->geometry(), QRect(0, 153, 100, 36));
    EXPECT_EQ(move->tenPixelChoice()->geometry(), QRect(120, 153, 100, 36));

    move->setWidgetEnabled();
    EXPECT_EQ(move->descriptionLabel()->styleSheet(), "font:20px; color:rgb(220, 220, 220);");
    tap(move->tenPixelChoice());
    ASSERT_EQ(move->range(), 10);
    move->resetInitializeStyle();
    EXPECT_EQ(move->range(), 2);
    EXPECT_TRUE(move->twoPixelChoice()->isChecked());
    EXPECT_FALSE(move->tenPixelChoice()->isChecked());

    move->setWidgetDisabled();
    journal.clear();
    tap(move->directionButton(RangeOfMoveText::RIGHTBUTTON_INDEX));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(move->tenPixelChoice()->isEnabled());
    // The disabled choices read as the disabled description does, not dark grey on the dark panel.
    for (VXRadiobutton* choice : {move->twoPixelChoice(), move->tenPixelChoice()}) {
        choice->ensurePolished();
        EXPECT_EQ(choice->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(118, 118, 118))
            << choice->text().toStdString();
    }
}

TEST_F(MoveControlTest, WithoutItsStyleSheetBothStepsAreStillOffered) {
    QFile resource(":/RadioButton");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString sheet = QString::fromUtf8(resource.readAll());
    EXPECT_EQ(move->twoPixelChoice()->styleSheet(), sheet);
    move.reset();
    qCleanupResources_titlertexttools();
    make();
    qInitResources_titlertexttools();
    ASSERT_NE(move->twoPixelChoice(), nullptr);
    ASSERT_NE(move->tenPixelChoice(), nullptr);
    EXPECT_NE(move->twoPixelChoice()->styleSheet(), sheet);
    move->setWidgetEnabled();
    tap(move->tenPixelChoice());
    tap(move->directionButton(RangeOfMoveText::RIGHTBUTTON_INDEX));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"clear true", "move 10 1 11"}));
    move->resetInitializeStyle();
    EXPECT_EQ(move->range(), 2);
    EXPECT_TRUE(move->twoPixelChoice()->isChecked());
}

// ---- the toggle and choice boxes -----------------------------------------------------------

// The five boxes one below the other in one window, as apart as in the panel.
struct Boxes {
    QWidget host;
    QVBoxLayout* layout = new QVBoxLayout(&host);
    ShadowToolBox* shadow = new ShadowToolBox(&host);
    AlignToolBox* align = new AlignToolBox(&host);
    BoldToolBox* bold = new BoldToolBox(&host);
    ItalicToolBox* italic = new ItalicToolBox(&host);
    KerningToolBox* kerning = new KerningToolBox(&host);
    Journal journal;

    Boxes() {
        for (QWidget* w : std::initializer_list<QWidget*>{shadow, align, bold, italic, kerning})
            layout->addWidget(w);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host, 30000));
        auto clear = [this](bool o) { journal.add(clearLine(o)); };
        QObject::connect(shadow, &ShadowToolBox::signalClearSizeBoxLineEditFocus, clear);
        QObject::connect(align, &AlignToolBox::signalClearSizeBoxLineEditFocus, clear);
        QObject::connect(bold, &BoldToolBox::signalClearSizeBoxLineEditFocus, clear);
        QObject::connect(italic, &ItalicToolBox::signalClearSizeBoxLineEditFocus, clear);
        QObject::connect(kerning, &KerningToolBox::signalClearSizeBoxLineEditFocus, clear);
        QObject::connect(shadow, &ShadowToolBox::shadowChange,
                         [this](int v, int id) { journal.add(pair("shadow", v, id)); });
        QObject::connect(align, &AlignToolBox::alignChange,
                         [this](int v, int id) { journal.add(pair("align", v, id)); });
        QObject::connect(bold, &BoldToolBox::boldChange,
                         [this](int v, int id) { journal.add(pair("bold", v, id)); });
        QObject::connect(italic, &ItalicToolBox::italicChange,
                         [this](int v, int id) { journal.add(pair("italic", v, id)); });
        QObject::connect(kerning, &KerningToolBox::kerningChange,
                         [this](int v, int id) { journal.add(pair("kerning", v, id)); });
    }
};

struct ToggleCase {
    const char* name;
    std::function<void(Boxes&)> load;  // what the panel loads, then the enabled look
    std::function<void(Boxes&)> taps;  // the operator's taps
    std::vector<std::string> expected; // signals, in order
    std::function<void(Boxes&)> check; // the look afterwards
};

class StyleToolsTable : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(StyleToolsTable, TapsGiveClearFocusFirstThenTheChange) {
    XVFB_REQUIRE_DISPLAY();
    const ToggleCase& c = GetParam();
    Boxes b;
    c.load(b);
    c.taps(b);
    EXPECT_EQ(b.journal.lines, c.expected);
    c.check(b);
}

const ToggleCase kToggleCases[] = {
    {"ShadowFromTheOffLook",
     [](Boxes& b) {
         b.shadow->setShadow(0);
         b.shadow->setWidgetEnabled();
     },
     [](Boxes& b) { tap(b.shadow->button(1)); },
     {"clear true", "shadow 1 8"},
     [](Boxes& b) {
         // Until the panel reloads, the Off look stays and the stored choice is still Off.
         EXPECT_EQ(b.shadow->button(1)->getButtonState(), BUTTON_STATE_SELECTED);
         EXPECT_EQ(b.shadow->button(0)->getButtonState(), BUTTON_STATE_SELECTED);
         EXPECT_EQ(b.shadow->getShadow(), 0);
         b.shadow->setShadow(1);
         b.shadow->setWidgetEnabled();
         for (int i = 0; i < 4; ++i) {
             EXPECT_EQ(b.shadow->button(i)->isSelected(), i == 1) << i;
             EXPECT_EQ(b.shadow->button(i)->isEnabled(), i != 1) << i;
             EXPECT_EQ(b.shadow->button(i)->getButtonState(),
                       i == 1 ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
         }
         EXPECT_EQ(b.shadow->button(0)->styleSheet(), "color:rgb(0, 0, 0); font:20px;");
         EXPECT_EQ(b.shadow->getShadow(), 1);
         // Disabled right after the left-down look: the choice stays visible.
         b.shadow->setShadow(3);
         b.shadow->setWidgetEnabled();
         b.shadow->setWidgetDisabled();
         for (int i = 0; i < 4; ++i) {
             EXPECT_EQ(b.shadow->button(i)->getButtonState(),
                       i == 3 ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
             EXPECT_FALSE(b.shadow->button(i)->isEnabled());
         }
         EXPECT_EQ(b.shadow->button(0)->styleSheet(), "color:rgb(40, 40, 40); font:20px;");
         EXPECT_EQ(b.shadow->button(1)->getImage()->pixel(0, 0),
                   QImage(ShadowToolBox::SHADOW_RIGHTDOWN_DISABLED_ICON_PATH).pixel(0, 0));
         EXPECT_EQ(b.shadow->separator(0)->styleSheet(), ShadowToolBox::SWITCHSEPARATOR_DISABLED_STYLE);
     }},
    {"ShadowIndexOutsideTheTableShowsOff",
     [](Boxes& b) {
         b.shadow->setShadow(9);
         b.shadow->setWidgetEnabled();
     },
     [](Boxes& b) { tap(b.shadow->button(3)); },
     {"clear true", "shadow 3 8"},
     [](Boxes& b) {
         EXPECT_TRUE(b.shadow->button(0)->isSelected());
         EXPECT_EQ(b.shadow->button(0)->styleSheet(), "color:rgb(220, 220, 220); font:20px;");
     }},
    {"AlignmentCentre",
     [](Boxes& b) {
         b.align->setAlign(0);
         b.align->setWidgetEnabled();
     },
     [](Boxes& b) {
         tap(b.align->button(-1));
         tap(b.align->button(1));
     },
     {"clear true", "align -1 9", "clear true", "align 1 9"},
     [](Boxes& b) {
         EXPECT_EQ(b.align->getAlign(), 0);
         EXPECT_TRUE(b.align->button(0)->isSelected());
         EXPECT_FALSE(b.align->button(0)->isEnabled());
         EXPECT_EQ(b.align->button(0)->getImage()->pixel(0, 0),
                   QImage(":/TextToolPanel_Buttons/Icon_AlignCenter_Selected").pixel(0, 0));
         EXPECT_EQ(b.align->button(-1)->getImage()->pixel(0, 0),
                   QImage(AlignToolBox::ALIGNLEFT_ICON_PATH).pixel(0, 0));
         b.align->setWidgetDisabled();
         EXPECT_EQ(b.align->button(0)->getButtonState(), BUTTON_STATE_SELECTED_DISABLED);
         EXPECT_EQ(b.align->button(-1)->getButtonState(), BUTTON_STATE_DISABLED);
         // A value outside -1 to 1 leaves the buttons as they were.
         b.align->setAlign(4);
         b.align->setWidgetEnabled();
         EXPECT_TRUE(b.align->button(0)->isSelected());
         EXPECT_EQ(b.align->button(0)->getButtonState(), BUTTON_STATE_SELECTED_DISABLED);
     }},
    {"BoldAfterAMixedSelection",
     [](Boxes& b) {
         b.bold->setFontBold(0);
         b.bold->setWidgetEnabled();
     },
     [](Boxes& b) {
         tap(b.bold->button());
         EXPECT_TRUE(b.bold->button()->isSelected());
         EXPECT_EQ(b.bold->button()->getImage()->pixel(0, 0),
                   QImage(BoldToolBox::BOLD_SELECTED_ICON_PATH).pixel(0, 0));
         tap(b.bold->button());
     },
     {"clear false", "bold 1 2", "clear false", "bold 0 2"},
     [](Boxes& b) {
         EXPECT_FALSE(b.bold->button()->isSelected());
         EXPECT_EQ(b.bold->button()->getButtonState(), BUTTON_STATE_REST);
         EXPECT_EQ(b.bold->label()->text(), "Style");
     }},
    {"BoldLoadedWithFive",
     [](Boxes& b) {
         b.bold->setFontBold(5);
         b.bold->setWidgetEnabled();
         EXPECT_EQ(b.bold->button()->getButtonState(), BUTTON_STATE_SELECTED);
     },
     [](Boxes& b) { tap(b.bold->button()); },
     {"clear false", "bold 0 2"},
     [](Boxes& b) {
         b.bold->setFontBold(1);
         b.bold->setWidgetDisabled();
         EXPECT_EQ(b.bold->button()->getButtonState(), BUTTON_STATE_SELECTED_DISABLED);
         EXPECT_EQ(b.bold->label()->styleSheet(), BoldToolBox::LABEL_DISABLED_STYLE);
     }},
    {"ItalicToggles",
     [](Boxes& b) {
         b.italic->setFontItalic(0);
         b.italic->setWidgetEnabled();
     },
     [](Boxes& b) {
         tap(b.italic->button());
         tap(b.italic->button());
     },
     {"clear false", "italic 1 3", "clear false", "italic 0 3"},
     [](Boxes& b) { EXPECT_EQ(b.italic->getFontItalic(), 0); }},
    {"KerningAtFour",
     [](Boxes& b) {
         b.kerning->setKerning(4);
         b.kerning->setWidgetEnabled();
         EXPECT_FALSE(b.kerning->largerButton()->isEnabled());
         EXPECT_EQ(b.kerning->largerButton()->getButtonState(), BUTTON_STATE_DISABLED);
     },
     [](Boxes& b) { tap(b.kerning->smallerButton()); },
     {"clear false", "kerning 3 10"},
     [](Boxes& b) {
         EXPECT_TRUE(b.kerning->largerButton()->isEnabled());
         EXPECT_TRUE(b.kerning->smallerButton()->isEnabled());
         EXPECT_EQ(b.kerning->getKerning(), 3);
     }},
    {"KerningAtZeroStaysThroughADirectCall",
     [](Boxes& b) {
         b.kerning->setKerning(0);
         b.kerning->setWidgetEnabled();
         EXPECT_FALSE(b.kerning->smallerButton()->isEnabled());
     },
     [](Boxes& b) {
         tap(b.kerning->smallerButton()); // disabled: nothing
         b.kerning->setFontSpaceSmaller();
     },
     {"clear false", "kerning 0 10"},
     [](Boxes& b) { EXPECT_EQ(b.kerning->getKerning(), 0); }},
    {"KerningNotInTheTable",
     [](Boxes& b) {
         b.kerning->setKerning(-1);
         b.kerning->setWidgetEnabled();
         EXPECT_TRUE(b.kerning->smallerButton()->isEnabled());
         EXPECT_TRUE(b.kerning->largerButton()->isEnabled());
     },
     [](Boxes& b) {
         tap(b.kerning->largerButton());
         b.kerning->setKerning(-1);
         b.kerning->setWidgetEnabled();
         tap(b.kerning->smallerButton());
     },
     {"clear false", "kerning 0 10", "clear false", "kerning 0 10"},
     [](Boxes& b) {
         EXPECT_FALSE(b.kerning->smallerButton()->isEnabled());
         EXPECT_EQ(b.kerning->label()->text(), "Align");
     }},
};

INSTANTIATE_TEST_SUITE_P(Edges, StyleToolsTable, ::testing::ValuesIn(kToggleCases),
                         [](const ::testing::TestParamInfo<ToggleCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(StyleToolsLooks, TheInitialLookIsDisabledSkinsOnUsableButtons) {
    XVFB_REQUIRE_DISPLAY();
    Boxes b;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.shadow->button(i)->getButtonState(), BUTTON_STATE_DISABLED);
    for (int a = -1; a <= 1; ++a)
        EXPECT_EQ(b.align->button(a)->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(b.bold->button()->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(b.italic->button()->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(b.kerning->smallerButton()->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(b.kerning->getKerning(), KerningToolBox::NORMAL);
    EXPECT_EQ(b.align->getAlign(), -1);
    EXPECT_EQ(b.shadow->label()->styleSheet(), ShadowToolBox::LABEL_DISABLED_STYLE);
    EXPECT_EQ(b.shadow->button(0)->text(), "Off");
    // The skins' shapes: whole button, left end, middle, right end.
    EXPECT_EQ(b.bold->button()->imageNames().value(1), "Button_48_Rest_Left");
    EXPECT_EQ(b.bold->button()->imageNames().value(3), "Button_48_Rest_Right");
    EXPECT_EQ(b.shadow->button(0)->imageNames().value(3), "Button_48_Rest_Center");
    EXPECT_EQ(b.shadow->button(1)->imageNames().value(1), "Button_48_Rest_Center");
    EXPECT_EQ(b.shadow->button(3)->imageNames().value(18), "Button_48selected_Disabled_Right");
    EXPECT_EQ(b.shadow->button(3)->imageNames().size(), 19);
}

} // namespace

namespace {

// WCAG's relative luminance and contrast ratio of two colours.
double luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
QColor colourOf(const char* style) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("rgb\\((\\d+), *(\\d+), *(\\d+)\\)")).match(QLatin1String(style));
    return m.hasMatch() ? QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                        : QColor();
}

} // namespace

// A disabled tool's label is dimmed, yet still read on the panel's dark ground (rgb(38, 38, 38), the
// ground the text tools sit on): at least 3 : 1, and below the enabled label's contrast.
TEST(TextToolLabels, DisabledLabelsStayReadableOnTheDarkGround) {
    const QColor ground(38, 38, 38);
    const struct {
        const char* box;
        const char* disabled;
        const char* rest;
    } boxes[] = {{"bold", BoldToolBox::LABEL_DISABLED_STYLE, BoldToolBox::LABEL_REST_STYLE},
                 {"edge", EdgeToolBox::LABEL_DISABLED_STYLE, EdgeToolBox::LABEL_REST_STYLE},
                 {"family", FamilyToolBox::LABEL_DISABLED_STYLE, FamilyToolBox::LABEL_REST_STYLE},
                 {"kerning", KerningToolBox::LABEL_DISABLED_STYLE, KerningToolBox::LABEL_REST_STYLE},
                 {"shadow", ShadowToolBox::LABEL_DISABLED_STYLE, ShadowToolBox::LABEL_REST_STYLE},
                 {"size", SizeToolBox::SIZE_LABEL_DISABLED_STYLE, SizeToolBox::SIZE_LABEL_REST_STYLE},
                 {"size unit", SizeToolBox::PT_LABEL_DISABLED_STYLE, SizeToolBox::PT_LABEL_REST_STYLE}};
    for (const auto& b : boxes) {
        const QColor dim = colourOf(b.disabled), lit = colourOf(b.rest);
        ASSERT_TRUE(dim.isValid() && lit.isValid()) << b.box;
        EXPECT_GE(contrast(dim, ground), 3.0) << b.box;
        EXPECT_LT(contrast(dim, ground), contrast(lit, ground)) << b.box;
    }
}

// A tool's dimmed labels are disabled widgets too, so whatever reads the panel (the label dump a screen
// check measures, an accessibility reader) knows them for inactive texts; lit again, they are enabled.
template <class Box> void expectDimmedLabelsAreDisabled(const char* name) {
    SCOPED_TRACE(name);
    QWidget host;
    Box* box = new Box(&host);
    host.show();
    const QList<QLabel*> labels = box->template findChildren<QLabel*>();
    auto texts = [&] {
        QList<QLabel*> out;
        for (QLabel* l : labels) // the box's own texts, not those of a pop-up it owns
            if (!l->text().isEmpty() && l->window() == &host)
                out << l;
        return out;
    };
    ASSERT_FALSE(texts().isEmpty());
    auto expectAll = [&](bool enabled, const char* after) {
        for (QLabel* l : texts())
            EXPECT_EQ(l->isEnabled(), enabled) << after << ": " << l->text().toStdString();
    };
    expectAll(false, "built");
    box->setWidgetEnabled();
    expectAll(true, "enabled");
    box->setWidgetDisabled();
    expectAll(false, "disabled");
    box->setWidgetEnabled();
    box->resetInitializeStyle();
    expectAll(false, "reset");
}

TEST(TextToolLabels, DimmedLabelsAreDisabledWidgets) {
    XVFB_REQUIRE_DISPLAY();
    expectDimmedLabelsAreDisabled<BoldToolBox>("bold");
    expectDimmedLabelsAreDisabled<EdgeToolBox>("edge");
    expectDimmedLabelsAreDisabled<FamilyToolBox>("family");
    expectDimmedLabelsAreDisabled<KerningToolBox>("kerning");
    expectDimmedLabelsAreDisabled<ShadowToolBox>("shadow");
    expectDimmedLabelsAreDisabled<SizeToolBox>("size");
    expectDimmedLabelsAreDisabled<RangeOfMoveText>("move");
}
