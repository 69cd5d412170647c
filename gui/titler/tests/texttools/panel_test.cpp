// The text tools panel on the private X server: the exact log line and the change of every change slot
// (one table), nothing logged or changed while tools are loaded, mixed selections and the style of a
// new text, the palette's pick and cancel run by run, the start-up style with the input-language
// font, the masks over the palette, and the last text style stored after final changes (read back by
// xmllint from the font property settings).
#include "TextToolsTestSupport.h"

#include <titler/ColorPalette.h>
#include <titler/EdgeToolBox.h>
#include <titler/SettingManager.h>
#include <titler/TextColorToolBox.h>
#include <titler/TextToolsPanel.h>
#include <titler/TextToolsPanelController.h>

#include <vxtoolkit/VXButtons.h>

#include <QProcess>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One run of text in the order a braces list fills it; the members with defaults may be left off.
// {"A", 40, 1, "#FF0000", 90, 1, "#C80000", 7} is a bold run at kerning 90 with an edge 7 wide.
struct RunSpec {
    const char* family;
    int size;
    int bold;
    const char* colour;
    int kerning = 100;
    int edgeOn = 0;
    const char* edgeColour = "#393939";
    int edgeWidth = 2;
};

// Builds a text with one TextStyle for each spec in the same order, so run i of the result is spec
// i.
std::unique_ptr<TText> textOf(const std::vector<RunSpec>& runs) {
    auto text = std::make_unique<TText>();
    // The move cases count from this position: 10 up from y 200 gives 190, and 2 left from x 100
    // gives 98.
    text->setXValue(100);
    text->setYValue(200);
    std::vector<TextStyle*> styles;
    for (const RunSpec& r : runs) {
        auto* s = new TextStyle();
        s->setText("a");
        s->setFontFamily(r.family);
        s->setFontSize(r.size);
        s->setFontBold(r.bold);
        s->setFontColor(r.colour);
        s->setTextKerning(r.kerning);
        s->setIsTextEdge(r.edgeOn);
        // The edge record is filled even when the edge is switched off, so that tests can tell a
        // change of the switch from a change of the colour and width under it.
        TEdge e;
        e.setEdgeColor(r.edgeColour);
        e.setEdgeWidth(r.edgeWidth);
        s->setTextEdge(e);
        styles.push_back(s);
    }
    text->setTextItems(styles);
    return text;
}

TEdge edge(const char* colour, int width) {
    TEdge e;
    e.setEdgeColor(colour);
    e.setEdgeWidth(width);
    return e;
}

// One textStyleChange emission. The text is held by value, since the signal hands over a pointer
// and the panel goes on changing its text. The id names the tool, and third is 0 for a preview, 1
// for a final change and 2 for a cancelled one.
struct Sent {
    TText text;
    int id, third;
};

// Holds a panel and records what it sends: sent takes the changes meant for the canvas, newTexts
// the styles given out for a new text.
class TextToolsPanelTest : public texttoolstest::TextToolsTest {
protected:
    void SetUp() override {
        TextToolsTest::SetUp();
        makePanel();
    }
    void TearDown() override {
        // The panel goes before the base is torn down, so its destructor still runs in the
        // environment it was built in, and while the vectors its connections write to exist.
        panel.reset();
        TextToolsTest::TearDown();
    }
    void makePanel() {
        sent.clear();
        // reset() is given a finished panel, so the new one is built before the old one is
        // deleted. Whatever the constructor emits comes before the connections below and is not
        // recorded.
        panel.reset(new TextToolsPanel(nullptr));
        // The lambda is called directly within the emit, so sent is filled by the time the change
        // slot returns and the tests need not wait.
        QObject::connect(panel.get(), &TextToolsPanel::textStyleChange, [this](TText* t, int id, int third) {
            sent.push_back({*t, id, third});
        });
        QObject::connect(panel.get(), &TextToolsPanel::signalUpdateCurrentTextProperty,
                         [this](TText& t) { newTexts.push_back(t); });
    }
    // Puts a selection into the panel and forgets what loading caused, so that a test sees just
    // the effects of its own steps. The source text is destroyed on return; from then on the tests
    // read the panel's current text.
    void load(const std::vector<RunSpec>& runs) {
        auto text = textOf(runs);
        panel->updateTextStyle(text.get());
        sent.clear();
        // The lines are read and dropped here so that the next call returns just those written
        // after the load.
        newOpLines();
    }
    // These are pointers to the runs of the panel's current text, so they must be fetched again
    // after another text is loaded.
    std::vector<TextStyle*> runs() const { return panel->currentText()->getTextItems(); }
    // Asks the panel for the style of a new text, which it answers through
    // signalUpdateCurrentTextProperty before the slot returns. Without an answer the check fails
    // and a default text is returned, because back() on an empty vector is undefined.
    TText newText() {
        newTexts.clear();
        panel->slotBeginNewTextItem();
        EXPECT_EQ(1u, newTexts.size());
        return newTexts.empty() ? TText() : newTexts.back();
    }
    // Reads the settings with xmllint rather than the program's own reader, so a mistake shared by
    // writer and reader cannot hide. The output ends in a line break, hence the trim. If xmllint
    // fails, the result is empty and the comparison fails.
    static QString xpath(const std::string& file, const char* expression) {
        QProcess p;
        p.start(XMLLINT, {"--xpath", expression, QString::fromStdString(file)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    std::unique_ptr<TextToolsPanel> panel;
    std::vector<Sent> sent;
    std::vector<TText> newTexts;
};

// The two runs differ in family, size, colour, edge colour and edge width, so a check can tell a
// value given to both from one that each run kept.
const std::vector<RunSpec> kTwoRuns = {{"A", 40, 0, "#FF0000", 100, 0, "#393939", 2},
                                       {"B", 50, 0, "#00FF00", 100, 0, "#FFFFFF", 3}};

// Each case loads the same two runs, calls one change slot and compares the log line, the single
// emission and the resulting text.
TEST_F(TextToolsPanelTest, EveryChangeIsLoggedAndAppliedToTheCopyThenSentToTheCanvas) {
    XVFB_REQUIRE_DISPLAY();
    using Act = std::function<void(TextToolsPanel&)>;
    using Check = std::function<void(const TText&)>;
    // Turns a check of one run into a check of the whole text. The ASSERT returns from the inner
    // lambda alone, which guards the loop, and it needs that lambda to return void.
    auto eachRun = [](std::function<void(const TextStyle&, size_t)> f) {
        return [f](const TText& t) {
            const auto items = t.getTextItems();
            ASSERT_EQ(2u, items.size());
            for (size_t i = 0; i < items.size(); ++i)
                f(*items[i], i);
        };
    };
    // The style number decides the offset: 0 gives (0, 0), 1 gives (4, 4), 2 gives (0, 4) and 3
    // gives (-4, 4), with black in all four.
    auto shadowIs = [](int style, int x, int y) {
        return [=](const TText& t) {
            EXPECT_EQ(style, t.getShadowStyle());
            EXPECT_EQ(x, t.getTextShadow()->getShadowDirectionX());
            EXPECT_EQ(y, t.getTextShadow()->getShadowDirectionY());
            EXPECT_EQ("#000000", t.getTextShadow()->getShadowColor());
        };
    };
    // Expected results of one slot call. A null line means that nothing may be logged, though the
    // change must still be sent; id and third are the values the emission must carry.
    struct Case {
        const char* name;
        Act act;
        const char* line; // nullptr: no line
        int id, third;
        Check check;
    } cases[] = {
        {"bold", [](TextToolsPanel& p) { p.changeBold(1, 2); }, "Adjust Bold to with bold", 2, 1,
         eachRun([](const TextStyle& r, size_t) { EXPECT_EQ(1, r.isFontBold()); })},
        {"italic off", [](TextToolsPanel& p) { p.changeItalic(0, 3); }, "Adjust Italic to without Italic", 3,
         1, eachRun([](const TextStyle& r, size_t) { EXPECT_EQ(0, r.isTextItalic()); })},
        {"family", [](TextToolsPanel& p) { p.changeFamily("KDT", 0); }, "Adjust Font Family to KDT", 0, 1,
         eachRun([](const TextStyle& r, size_t) { EXPECT_EQ("KDT", r.getFontFamily()); })},
        {"size per run",
         [](TextToolsPanel& p) {
             // The list holds one size for each run in order, and the log names the last. In the
             // next case the list has the single entry 44, so run 0 takes it and run 1 keeps its
             // 50.
             p.changeSize({40, 60}, 1);
         },
         "Adjust Font Size to 60", 1, 1,
         eachRun([](const TextStyle& r, size_t i) { EXPECT_EQ(i == 0 ? 40 : 60, r.getFontSize()); })},
        {"size list shorter than the runs", [](TextToolsPanel& p) { p.changeSize({44}, 1); },
         "Adjust Font Size to 44", 1, 1,
         eachRun([](const TextStyle& r, size_t i) { EXPECT_EQ(i == 0 ? 44 : 50, r.getFontSize()); })},
        {"move up", [](TextToolsPanel& p) { p.changeMoveRange(10, 0, 11); },
         "Move Text Object 10 px to the up", 11, 1,
         [](const TText& t) {
             // The second argument of changeMoveRange is the direction, where 0 is up and 3 is
             // left. Up lowers y, so 200 becomes 190 while x stays as it was.
             EXPECT_FLOAT_EQ(100, t.getXValue());
             EXPECT_FLOAT_EQ(190, t.getYValue());
         }},
        {"move left", [](TextToolsPanel& p) { p.changeMoveRange(2, 3, 11); },
         "Move Text Object 2 px to the left", 11, 1,
         [](const TText& t) { EXPECT_FLOAT_EQ(98, t.getXValue()); }},
        {"edge on", [](TextToolsPanel& p) { p.changeEdge(1, edge("#C80000", 5), 5, 1, 1); },
         "Adjust Edge to  with Edge", 5, 1, eachRun([](const TextStyle& r, size_t) {
             // The last argument of changeEdge says what changed: 1 the switch, 2 the width, 3 the
             // colour. Switching on copies the whole record given with it into every run.
             EXPECT_EQ(1, r.isTextEdge());
             EXPECT_EQ("#C80000", r.getTextEdge().getEdgeColor());
             EXPECT_EQ(5, r.getTextEdge().getEdgeWidth());
         })},
        {"edge off keeps the record", [](TextToolsPanel& p) { p.changeEdge(0, edge("#C80000", 5), 5, 1, 1); },
         "Adjust Edge to  without Edge", 5, 1, eachRun([](const TextStyle& r, size_t i) {
             // Switching off touches the switch alone. The #C80000 passed in is ignored and each
             // run keeps its own edge colour, ready for switching on again.
             EXPECT_EQ(0, r.isTextEdge());
             EXPECT_EQ(i == 0 ? "#393939" : "#FFFFFF", r.getTextEdge().getEdgeColor());
         })},
        {"width preview", [](TextToolsPanel& p) { p.changeEdge(1, edge("#C80000", 6), 6, 0, 2); }, nullptr, 6,
         0, eachRun([](const TextStyle& r, size_t i) {
             // A width change takes just the width from the record, so the runs keep their own
             // colours. With third at 0 it is a preview: sent to the canvas but not logged.
             EXPECT_EQ(6, r.getTextEdge().getEdgeWidth());
             EXPECT_EQ(i == 0 ? "#393939" : "#FFFFFF", r.getTextEdge().getEdgeColor());
         })},
        {"width saved", [](TextToolsPanel& p) { p.changeEdge(1, edge("#C80000", 8), 7, 1, 2); },
         "Adjust Edge Width to 8", 7, 1,
         eachRun([](const TextStyle& r, size_t) { EXPECT_EQ(8, r.getTextEdge().getEdgeWidth()); })},
        {"edge colour", [](TextToolsPanel& p) { p.changeEdge(1, edge("#C80000", 9), 7, 0, 3); },
         "Adjust Edge Color to #C80000", 7, 0, eachRun([](const TextStyle& r, size_t i) {
             // A colour change leaves the widths at 2 and 3, though the record passed in says 9.
             // Unlike the width preview it is logged even with third at 0.
             EXPECT_EQ("#C80000", r.getTextEdge().getEdgeColor());
             EXPECT_EQ(i == 0 ? 2 : 3, r.getTextEdge().getEdgeWidth());
         })},
        {"text colour", [](TextToolsPanel& p) { p.changeTextColor("#C80000", 4, 1); },
         "Adjust Font Color to #C80000", 4, 1,
         eachRun([](const TextStyle& r, size_t) { EXPECT_EQ("#C80000", r.getFontColor()); })},
        {"kerning step", [](TextToolsPanel& p) { p.changeKerning(0, 10); }, "Adjust Space ", 10, 1,
         eachRun([](const TextStyle& r, size_t) { EXPECT_EQ(80, r.getTextKerning()); })},
        {"alignment", [](TextToolsPanel& p) { p.changeAlign(1, 9); }, "Adjust Alignment", 9, 1,
         [](const TText& t) { EXPECT_EQ(1, t.getTextAlign()); }},
        {"no shadow", [](TextToolsPanel& p) { p.changeShadow(0, 8); }, "Adjust shadow ", 8, 1,
         shadowIs(0, 0, 0)},
        {"right shadow", [](TextToolsPanel& p) { p.changeShadow(1, 8); }, "Adjust shadow ", 8, 1,
         shadowIs(1, 4, 4)},
        {"centre shadow", [](TextToolsPanel& p) { p.changeShadow(2, 8); }, "Adjust shadow ", 8, 1,
         shadowIs(2, 0, 4)},
        {"left shadow", [](TextToolsPanel& p) { p.changeShadow(3, 8); }, "Adjust shadow ", 8, 1,
         shadowIs(3, -4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, because the slots change the panel's text and one case would
        // otherwise start from the result of the last.
        load(kTwoRuns);
        c.act(*panel);
        const QStringList expected =
            c.line ? QStringList{texttoolstest::opText("Text Property Area", 200, c.line)} : QStringList{};
        // Joined into one string, so a failure prints readable text. A case without a line
        // compares with an empty string, which also catches an unexpected line.
        EXPECT_EQ(expected.join('\n').toStdString(), newOpLines().join('\n').toStdString());
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.id, sent[0].id);
        EXPECT_EQ(c.third, sent[0].third);
        // The same check runs on the text as it was sent and on the panel's current text, so the
        // two cannot drift apart.
        c.check(sent[0].text);
        c.check(*panel->currentText());
    }
}

// The signal value is a gate in front of the change slots: while it is false a call leaves the
// log, the text and the canvas alone. Loading a selection must have no such effects either,
// whatever the tools report on the way.
TEST_F(TextToolsPanelTest, LoadingToolsAndChangesWhileTheSignalValueIsZeroWriteAndChangeNothing) {
    XVFB_REQUIRE_DISPLAY();
    // Mixed families and bold, an edge on at another width than shown: the edge tool reports a preview
    // while it is loaded.
    auto mixed =
        textOf({{"A", 40, 1, "#FF0000", 90, 1, "#C80000", 7}, {"B", 60, 0, "#00FF00", 110, 1, "#C80000", 7}});
    newOpLines();
    // Called directly rather than through load(), which would throw away the very lines and
    // emissions that are looked for here.
    panel->updateTextStyle(mixed.get());
    EXPECT_TRUE(newOpLines().isEmpty());
    EXPECT_TRUE(sent.empty());
    // The runs' width of 7 must survive the preview that the edge tool reports while it is being
    // loaded.
    EXPECT_EQ(7, runs()[0]->getTextEdge().getEdgeWidth());

    panel->setSignalValue(false);
    panel->changeBold(1, 2);
    panel->changeMoveRange(10, 0, 11);
    panel->changeTextColor("#FFFFFF", 4, 1);
    EXPECT_TRUE(newOpLines().isEmpty());
    EXPECT_TRUE(sent.empty());
    // Run 1 was loaded without bold and the text at y 200, so both would show a refused call that
    // had still changed the text.
    EXPECT_EQ(0, runs()[1]->isFontBold());
    EXPECT_FLOAT_EQ(200, panel->currentText()->getYValue());

    // The start-up style (edge width 2) loaded over a text with another width: the edge tool's preview
    // of the loaded width reaches no canvas, and the signal value stays as it was.
    panel->setSignalValue(true);
    panel->initTextToolsPanel();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(newOpLines().isEmpty());
    load(kTwoRuns);
    // An emission here shows that the gate is still open after the start-up style was loaded; had
    // that load left it closed, the count would be 0.
    panel->changeBold(1, 2);
    EXPECT_EQ(1u, sent.size());

    // A text without runs is ignored.
    TText empty;
    // Makes certain that the text holds no runs at all before it is offered to the panel.
    empty.releaseVectorTextStyle();
    // With the gate open, it is the missing runs and not the signal value that make the panel
    // ignore the text. The two runs loaded before stay current.
    panel->setSignalValue(true);
    panel->updateTextStyle(&empty);
    EXPECT_EQ(2u, runs().size());
}

// When the runs disagree a tool shows a neutral value, which would be wrong for a new text, so the
// panel gives the new text the last run's value instead.
TEST_F(TextToolsPanelTest, MixedSelectionsShowNeutralValuesAndANewTextTakesTheLastRun) {
    XVFB_REQUIRE_DISPLAY();
    load({{"A", 40, 0, "#FF0000"}, {"A", 40, 0, "#FF0000"}, {"B", 40, 0, "#FF0000"}});
    // Families A, A and B have no common value, so the tool shows none, while the new text gets B
    // from the last run.
    EXPECT_EQ("", panel->tools()->getCurrentFontFamily().toStdString());
    EXPECT_EQ("B", newText().getTextItems().front()->getFontFamily());

    load({{"A", 40, 0, "#FF0000"}, {"A", 40, 1, "#FF0000"}});
    // With bold mixed the tool shows 0, yet the last run is bold and so is the new text.
    EXPECT_EQ(0, panel->tools()->getFontBold());
    EXPECT_EQ(1, newText().getTextItems().front()->isFontBold());

    // Bold alike: the tool's value is the new text's.
    load({{"A", 40, 1, "#FF0000"}, {"A", 40, 1, "#FF0000"}});
    EXPECT_EQ(1, panel->tools()->getFontBold());
    // The tool is changed without telling the panel, so the runs still hold 1. That the new text
    // gets 0 shows that the value comes from the tool when the runs agree.
    panel->tools()->setFontBold(0);
    EXPECT_EQ(0, newText().getTextItems().front()->isFontBold());

    // A kerning outside the table: the tool gets -1, a new text keeps the run's, a step applies a table
    // value.
    load({{"A", 40, 0, "#FF0000", 100}, {"A", 40, 0, "#FF0000", 95}});
    EXPECT_EQ(-1, panel->tools()->getKerning());
    // The new text gets 95 from the last run and not the -1 that stands in the tool.
    EXPECT_EQ(95, newText().getTextItems().front()->getTextKerning());
    // The first argument is an index into the kerning table: 3 gives 110 here, as 0 gives 80 in
    // the table of changes above. Both runs take it, whatever they had before.
    panel->changeKerning(3, 10);
    for (TextStyle* r : runs())
        EXPECT_EQ(110, r->getTextKerning());

    // The sizes go to the size tool run by run; the colour and edge tools show the last run.
    load({{"A", 40, 0, "#FF0000", 100, 0}, {"A", 60, 0, "#0000FF", 100, 1, "#C80000", 4}});
    // Of the sizes 40 and 60 the tool's current one is 60, from the last run.
    EXPECT_EQ(60, panel->tools()->getCurrentSize());
    EXPECT_EQ("#0000FF", panel->textColorTool()->getColor().toStdString());
    EXPECT_TRUE(panel->edgeTool()->getEdgeModificationStatus());
    // The text is kept in a variable because run is a bare pointer taken from its items and is
    // read in several statements.
    const TText fresh = newText();
    const TextStyle* run = fresh.getTextItems().front();
    EXPECT_EQ(1, run->isTextEdge());
    EXPECT_EQ("#C80000", run->getTextEdge().getEdgeColor());
    EXPECT_EQ(4, run->getTextEdge().getEdgeWidth());
    EXPECT_EQ("#0000FF", run->getFontColor());
}

// The palette knows one opening colour, while the runs may have many. The panel therefore has to
// remember each run's colour when the palette opens and put them back itself on Cancel.
TEST_F(TextToolsPanelTest, APalettePickColoursEveryRunAndACancelGivesEachRunItsOwnBack) {
    XVFB_REQUIRE_DISPLAY();
    panel->titlerWindowRectSlot(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(QRect(0, 0, 1920, 1080), panel->colorPalette()->titlerWindowRect());
    load({{"A", 40, 0, "#FF0000"}, {"A", 40, 0, "#00FF00"}, {"A", 40, 0, "#0000FF"}});
    QTest::mouseClick(panel->textColorTool()->getColorButtonWidget(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->colorPalette(), 30000));
    EXPECT_TRUE(panel->isColorPaletteShow());
    // An x of 640 centres the palette, 640 wide, in the 1920 of the window. The y of 350 is not
    // the centre, which would be (1080 - 333) / 2, or 373.
    EXPECT_EQ(QPoint(640, 350), panel->colorPalette()->pos());
    // The palette opens on the colour the tool shows, which is the last run's.
    EXPECT_EQ("#0000FF", panel->colorPalette()->openingColor().toStdString());

    // Button 10 is #C80000. The pick is a preview, so it goes out with third at 0 and already
    // colours all three runs.
    QTest::mouseClick(panel->colorPalette()->colorButton(10), Qt::LeftButton);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(4, sent[0].id);
    EXPECT_EQ(0, sent[0].third);
    for (TextStyle* r : sent[0].text.getTextItems())
        EXPECT_EQ("#C80000", r->getFontColor());
    QTest::mouseClick(panel->colorPalette()->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(2u, sent.size());
    // Cancel arrives from the palette with the one colour #0000FF and state 2; the state makes the
    // panel restore the runs rather than apply that colour to them.
    EXPECT_EQ(2, sent[1].third);
    const auto back = sent[1].text.getTextItems();
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ("#FF0000", back[0]->getFontColor());
    EXPECT_EQ("#00FF00", back[1]->getFontColor());
    EXPECT_EQ("#0000FF", back[2]->getFontColor());
    EXPECT_FALSE(panel->isColorPaletteShow());
    // The log names the colour the palette sent, so the line for the cancel says #0000FF although
    // the runs went back to three different colours.
    EXPECT_EQ((QStringList{texttoolstest::opText("Text Property Area", 200, "Adjust Font Color to #C80000"),
                           texttoolstest::opText("Text Property Area", 200, "Adjust Font Color to #0000FF")})
                  .join('\n')
                  .toStdString(),
              newOpLines().join('\n').toStdString());

    // The edge colour: the palette opens on the edge tool's colour and a cancel restores each run's.
    load({{"A", 40, 0, "#FF0000", 100, 1, "#FFFFFF", 2}, {"A", 40, 0, "#FF0000", 100, 1, "#393939", 2}});
    sent.clear();
    // Both runs have their edge on, because the edge tool's colour button is disabled for a text
    // without an edge.
    QTest::mouseClick(panel->edgeTool()->getColorButtonWidget(), Qt::LeftButton);
    ASSERT_TRUE(panel->isColorPaletteShow());
    EXPECT_EQ("#393939", panel->colorPalette()->openingColor().toStdString());
    QTest::mouseClick(panel->colorPalette()->colorButton(29), Qt::LeftButton);
    QTest::mouseClick(panel->colorPalette()->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(2u, sent.size());
    // Button 29 is #FFC4FD. The pick reaches run 0 as well, although the palette was opened on run
    // 1's colour.
    EXPECT_EQ("#FFC4FD", sent[0].text.getTextItems()[0]->getTextEdge().getEdgeColor());
    EXPECT_EQ("#FFFFFF", sent[1].text.getTextItems()[0]->getTextEdge().getEdgeColor());
    EXPECT_EQ("#393939", sent[1].text.getTextItems()[1]->getTextEdge().getEdgeColor());
    EXPECT_EQ(2, sent[1].third);
}

// With model 0 the input language chooses the font; with model 1 it is DFHeiW5-A for both
// languages tried, Korean and English, so the model goes before the language.
TEST_F(TextToolsPanelTest, TheStartUpTextTakesTheInputLanguageFont) {
    XVFB_REQUIRE_DISPLAY();
    struct Case {
        SystemSetupDef::emInputLanguageType language;
        int model;
        const char* family;
    } cases[] = {
        {SystemSetupDef::INPUT_KOREAN, 0, "YDGothic 100 Pro"},
        {SystemSetupDef::INPUT_JAPANESE, 0, "KDT Japanese Pro"},
        {SystemSetupDef::INPUT_CHINESESIMPLIFIED, 0, "DFHeiW5-A"},
        {SystemSetupDef::INPUT_CHINESETRADITIONAL, 0, "DFHeiW5-A"},
        {SystemSetupDef::INPUT_GERMAN, 0, "KDT"},
        {SystemSetupDef::INPUT_KOREAN, 1, "DFHeiW5-A"},
        {SystemSetupDef::INPUT_ENGLISH, 1, "DFHeiW5-A"},
    };
    // A panel that has been told neither model nor language starts with KDT.
    EXPECT_EQ("KDT", panel->currentText()->getTextItems().front()->getFontFamily());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // A new panel for each case, so that no font carries over from the language before.
        makePanel();
        // Model and language are given before initTextToolsPanel(), which loads the start-up text
        // that is checked below.
        panel->setModuleInfo(c.model);
        panel->displayInputLanguage(c.language);
        panel->initTextToolsPanel();
        ASSERT_EQ(1u, panel->currentText()->getTextItems().size());
        EXPECT_EQ(c.family, panel->currentText()->getTextItems().front()->getFontFamily());
        // Nothing selected: the panel's own tools are disabled.
        EXPECT_FALSE(panel->edgeTool()->offButton()->isEnabled());
        EXPECT_FALSE(panel->textColorTool()->getColorButtonWidget()->isEnabled());
    }
}

// Two masks can cover the palette at once, and it may take touch again when neither is shown.
// Hiding one must not switch touch on while the other is still up.
TEST_F(TextToolsPanelTest, AMessageMaskHiddenUnderAShownDialogMaskLeavesThePaletteWithoutTouch) {
    XVFB_REQUIRE_DISPLAY();
    ColorPalette* palette = panel->colorPalette();
    EXPECT_TRUE(palette->testAttribute(Qt::WA_AcceptTouchEvents));
    panel->showDialogMaskWidget(true);
    ASSERT_NE(nullptr, panel->dialogMask());
    // As a child of the palette and of its full size, the mask moves with it and covers all its
    // buttons.
    EXPECT_EQ(palette, panel->dialogMask()->parentWidget());
    EXPECT_EQ(palette->size(), panel->dialogMask()->size());
    EXPECT_EQ(QColor(0, 0, 0, 166), panel->dialogMask()->palette().color(QPalette::Window));
    EXPECT_FALSE(palette->testAttribute(Qt::WA_AcceptTouchEvents));
    panel->showMessageMaskWidget(true);
    panel->showMessageMaskWidget(false);
    // Switching touch back on at each hide would fail here, since the dialog mask is still shown.
    EXPECT_FALSE(palette->testAttribute(Qt::WA_AcceptTouchEvents));
    panel->showDialogMaskWidget(false);
    EXPECT_TRUE(palette->testAttribute(Qt::WA_AcceptTouchEvents));
    // With the dialog mask gone, the message mask alone must switch touch off and on again, so its
    // hide has to restore the attribute this time.
    panel->showMessageMaskWidget(true);
    panel->showMessageMaskWidget(false);
    EXPECT_TRUE(palette->testAttribute(Qt::WA_AcceptTouchEvents));

    // Drawn over the shown palette, the mask darkens it to 89/255 of its colours.
    panel->showDialogMaskWidget(true);
    palette->setCurrentColor("#FFFFFF");
    palette->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette, 30000));
    const QImage shot = palette->grab().toImage();
    // Button 0 is white and the point lies in its swatch, so black at alpha 166 leaves 255 * (255
    // - 166) / 255 = 89 of the red.
    const QPoint inside = palette->colorButton(0)->mapTo(palette, QPoint(27, 24));
    EXPECT_NEAR(255 * (255 - 166) / 255, shot.pixelColor(inside).red(), 2);
}

// A final change writes the style to the settings file, and a panel built later starts from it.
// The file is checked with xmllint, through SettingManager and through a second panel.
TEST_F(TextToolsPanelTest, FinalChangesStoreTheStyleANewPanelStartsFrom) {
    XVFB_REQUIRE_DISPLAY();
    const std::string file = SettingManager().filePath();
    load(kTwoRuns);
    // The tools show a value, then report it, as a tool does when the operator changes it.
    QWidget* size = panel->tools()->widget(texttoolset::Size);
    panel->tools()->setFontSize({138});
    // Q_ARG keeps just the address of its value, so the list is a named variable that lives past
    // the call.
    const QList<int_32> sizes{138, 138};
    // invokeMethod finds the signal by its name and argument types and returns false when there is
    // none, so a renamed signal stops the test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(size, "sizeChange", Q_ARG(QList<int_32>, sizes), Q_ARG(int_32, 1)));
    QWidget* bold = panel->tools()->widget(texttoolset::Bold);
    panel->tools()->setFontBold(1);
    ASSERT_TRUE(QMetaObject::invokeMethod(bold, "boldChange", Q_ARG(int_32, 1), Q_ARG(int_32, 2)));
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("138", xpath(file, "string(/manifest/font-style/@size)").toStdString());
    EXPECT_EQ("1", xpath(file, "string(/manifest/font-style/@bold)").toStdString());
    // Kept as the whole content, so the comparison after the preview catches any change in the
    // file and not just one in the edge.
    const std::string stored = testing_support::TempRootGuard::readFile(file);

    // A preview is not stored.
    panel->changeEdge(1, edge("#C80000", 9), 6, 0, 2);
    EXPECT_EQ(stored, testing_support::TempRootGuard::readFile(file));

    {
        FontStyle back;
        // The load returns 1 when the stored style was read, and the size shows that it was not
        // left at a default.
        EXPECT_EQ(1, SettingManager().loadLastTextParameter(&back));
        EXPECT_EQ(138, back.getSize());
    }
    makePanel();
    // No initTextToolsPanel() is called here, so the values come from building the panel alone:
    // the text, the size tool and the last style all hold the stored 138.
    EXPECT_EQ(138, panel->currentText()->getTextItems().front()->getFontSize());
    EXPECT_EQ(1, panel->currentText()->getTextItems().front()->isFontBold());
    EXPECT_EQ(138, panel->tools()->getCurrentSize());
    EXPECT_EQ(138, panel->lastTextStyle().getSize());
}
} // namespace

namespace {
// Every box's change signal reaches the panel through the connection made by signature text, and the
// relayed pop-up signals reach the panel's own.
// A box on which no style was ever chosen has no settings file, and a fresh box's data root may not be
// laid out yet when the titler starts: neither is a failed read. A file that is there and does not read
// is told.
using texttoolstest::TextToolsTest;
// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList gDebugLines;
// The message type is ignored, so a warning counts as well as a debug line and an empty list means
// that Qt's logging was silent.
void keepDebug(QtMsgType, const QMessageLogContext&, const QString& text) {
    gDebugLines << text;
}

// Goes through three states of the settings file: absent, present but broken, and without a known
// folder. The controller returns the default style in all three and reports just the broken one.
TEST_F(TextToolsTest, ALastStyleNeverStoredIsNoFailedRead) {
    const std::string file = SettingManager().filePath();
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(std::filesystem::exists(file));
    // The handler is installed around the one call and put back before the check, so later
    // messages go where they normally would.
    const auto debugOf = [] {
        gDebugLines.clear();
        const QtMessageHandler before = qInstallMessageHandler(keepDebug);
        const FontStyle style = TextToolsPanelController().getLastTextStyle();
        qInstallMessageHandler(before);
        EXPECT_EQ(FontStyle().getSize(), style.getSize());
        return gDebugLines;
    };
    EXPECT_EQ(QStringList(), debugOf());
    // The element is cut off before it is closed, so the file exists but is not well-formed XML.
    // Exactly one message is expected.
    testing_support::TempRootGuard::writeFile(file, "<manifest><font-style size=\"40\"");
    EXPECT_EQ(QStringList("read xml file failed"), debugOf());
    // A data root not laid out yet (a fresh box's first start, before the back-end's): no folder is known.
    std::filesystem::remove(mRoot.data() / "defaultuser/PathInfo.xml");
    // Without this the path manager could go on answering with what it read before the file was
    // removed; the next line makes sure that it no longer does.
    IPathManagerEx::clearUp();
    ASSERT_TRUE(SettingManager().filePath().empty());
    // The broken file was not deleted, so silence here means that with no path known no read is
    // tried at all.
    EXPECT_EQ(QStringList(), debugOf());
}

TEST_F(TextToolsPanelTest, TheBoxesSignalsReachThePanel) {
    XVFB_REQUIRE_DISPLAY();
    using texttoolset::Tool;
    // emitIt fires the box's signal and returns whether invokeMethod found it; id is the last
    // argument of that signal, which the panel must pass on in its own emission.
    struct Case {
        Tool tool;
        std::function<bool(QWidget*)> emitIt;
        int id;
    } cases[] = {
        {texttoolset::Family,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "familyChange", Q_ARG(QString, "KDT"), Q_ARG(int_32, 0));
         },
         0},
        {texttoolset::Size,
         [](QWidget* w) {
             // The list is built outside Q_ARG, because the preprocessor would take a comma inside
             // braces as the start of another macro argument.
             const QList<int_32> sizes{60, 60};
             return QMetaObject::invokeMethod(w, "sizeChange", Q_ARG(QList<int_32>, sizes), Q_ARG(int_32, 1));
         },
         1},
        {texttoolset::Bold,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "boldChange", Q_ARG(int_32, 1), Q_ARG(int_32, 2));
         },
         2},
        {texttoolset::Italic,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "italicChange", Q_ARG(int_32, 1), Q_ARG(int_32, 3));
         },
         3},
        {texttoolset::Shadow,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "shadowChange", Q_ARG(int_32, 2), Q_ARG(int_32, 8));
         },
         8},
        {texttoolset::Align,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "alignChange", Q_ARG(int_32, 0), Q_ARG(int_32, 9));
         },
         9},
        {texttoolset::Kerning,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "kerningChange", Q_ARG(int_32, 4), Q_ARG(int_32, 10));
         },
         10},
        {texttoolset::Move,
         [](QWidget* w) {
             return QMetaObject::invokeMethod(w, "moveRangeChanged", Q_ARG(int_32, 2), Q_ARG(int_32, 1),
                                              Q_ARG(int_32, 11));
         },
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Loading again clears sent, so the count of 1 below belongs to this box alone.
        load(kTwoRuns);
        ASSERT_TRUE(c.emitIt(panel->tools()->widget(c.tool)));
        // A true result from invokeMethod says merely that the signal exists. The emission from
        // the panel is what proves the connection.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.id, sent[0].id);
    }

    // These spies sit on the panel's own signals, so they count what was relayed and not what the
    // boxes emitted.
    QSignalSpy sizeList(panel.get(), &TextToolsPanel::signalShowFontSizeComboxList);
    QSignalSpy familyList(panel.get(), &TextToolsPanel::signalShowFontFamilyComboxList);
    QSignalSpy editDone(panel.get(), &TextToolsPanel::signalNotifyEditAreaSizeToolBoxEditDone);
    QSignalSpy edgeSlider(panel.get(), &TextToolsPanel::signalShowEdgeSlider);
    ASSERT_TRUE(QMetaObject::invokeMethod(panel->tools()->widget(texttoolset::Size),
                                          "signalShowSizeComboxList", Q_ARG(bool, true)));
    ASSERT_TRUE(QMetaObject::invokeMethod(panel->tools()->widget(texttoolset::Family), "signalShowComboxList",
                                          Q_ARG(bool, true)));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(panel->tools()->widget(texttoolset::Size), "signalSizeToolBoxEditDone"));
    // The edge has to be on here, since the width button that opens the slider is disabled without
    // it.
    load({{"A", 40, 0, "#FF0000", 100, 1}});
    QTest::mouseClick(panel->edgeTool()->widthButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->edgeToolBoxSliderIsShown());
    // A touch on the canvas closes the slider, as a click elsewhere closes a pop-up.
    panel->slotCanvasSceneMouseTouched();
    EXPECT_FALSE(panel->edgeToolBoxSliderIsShown());
    EXPECT_EQ(1, sizeList.count());
    EXPECT_EQ(1, familyList.count());
    EXPECT_EQ(1, editDone.count());
    // Two emissions: one when the width button opened the slider and one when the canvas touch
    // closed it.
    EXPECT_EQ(2, edgeSlider.count());
}
} // namespace

namespace {
// The panel's own tools follow the selection: enabled with a selected text, disabled without one, the
// edge tool's look from the edge switch it was loaded with.
TEST_F(TextToolsPanelTest, TheColourAndEdgeToolsFollowTheSelection) {
    XVFB_REQUIRE_DISPLAY();
    load({{"A", 40, 0, "#C80000", 100, 1, "#FFFFFF", 4}});
    EXPECT_TRUE(panel->textColorTool()->getColorButtonWidget()->isEnabled());
    EXPECT_TRUE(panel->edgeTool()->widthButton()->isEnabled());
    EXPECT_EQ("4", panel->edgeTool()->widthButton()->text().toStdString());
    panel->changeFontPropertyBtnStatus(false);
    EXPECT_FALSE(panel->textColorTool()->getColorButtonWidget()->isEnabled());
    EXPECT_FALSE(panel->edgeTool()->widthButton()->isEnabled());
    // The On button keeps its selected look while disabled, so the edge switch is not lost and
    // enabling can bring the width button back.
    EXPECT_EQ(BUTTON_STATE_SELECTED_DISABLED, panel->edgeTool()->onButton()->getButtonState());
    panel->changeFontPropertyBtnStatus(true);
    EXPECT_TRUE(panel->textColorTool()->getColorButtonWidget()->isEnabled());
    EXPECT_TRUE(panel->edgeTool()->widthButton()->isEnabled());

    // A text with the edge off: the width and colour buttons stay disabled, the loaded width is kept.
    load({{"A", 40, 0, "#C80000", 100, 0, "#000000", 9}});
    EXPECT_FALSE(panel->edgeTool()->widthButton()->isEnabled());
    EXPECT_FALSE(panel->edgeTool()->getColorButtonWidget()->isEnabled());
    // The button still reads 4 from the load before, although this run's record says 9: with the
    // edge off, the record's width is not taken over.
    EXPECT_EQ("4", panel->edgeTool()->widthButton()->text().toStdString());
    // The start-up style disables them all again.
    panel->initTextToolsPanel();
    EXPECT_FALSE(panel->textColorTool()->getColorButtonWidget()->isEnabled());
    // The Off button is checked because, unlike the width and colour buttons, it was not already
    // checked as disabled for the text without an edge.
    EXPECT_FALSE(panel->edgeTool()->offButton()->isEnabled());
}
} // namespace
