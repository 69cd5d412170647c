// The text item's record against its document: typing, deleting, committed text, the character
// limit, the language fonts and the script classes. The fonts are the panels' built families.
#include <titler/GraphicsText.h>

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <clocale>
#include <string>

namespace {
// Types, deletes and commits text on an item and checks that its record, a list of one-character
// runs, stays equal to its document. The fixture sends key and input method events through the
// scene to the item, then reads the record with runs() and joined(); expectInStep() compares it
// with the document. Fonts, input language and remembered families belong to the process or the
// class, so SetUp() prepares them before it builds the item. Styles for new characters come from
// an armed style, a neighbouring run or the last style kept by an empty item, and the tests give
// these sources different sizes to tell them apart.
void addFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
        QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
}

class GraphicsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        addFonts();
        // The language and the remembered families are static and outlive a test, so they are put
        // back before an item is built on them.
        GraphicsText::setInputLanguage(4);
        for (int k = 0; k < 10; ++k)
            GraphicsText::LAST_KEEPED_FONT[k] = LANGUAGE_DEFAULT_FONT[k];
        TText empty;
        empty.setTextItems({});
        item = new GraphicsText(&empty, 0, nullptr, &scene);
        // The style an item without runs falls back on. A default TextStyle has size 96, which the
        // report test expects from the empty item.
        TText last;
        last.setTextItems({new TextStyle()});
        item->setLastAlpaTextStyleValue(last);
        item->initShowText();
        // A text item ignores typed keys unless its interaction flags make it editable.
        item->setTextInteractionFlags(Qt::TextEditorInteraction);
        item->setFocus();
    }
    // sendEvent() delivers straight to the item, so no view has to exist or be active.
    void key(const QString& text, int k = 0) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        scene.sendEvent(item, &press);
    }
    // Walks code points, not UTF-16 units, so a character such as U+1F600, which takes two units,
    // arrives as one key press. A line break is sent with the Return key code.
    void type(const QString& text) {
        for (uint c : text.toUcs4()) {
            const char32_t one[1] = {c};
            key(QString::fromUcs4(one, 1), c == '\n' ? Qt::Key_Return : 0);
        }
    }
    // The whole string arrives in one event, as from an input method, so the item has to split it
    // into runs and apply the limit by itself.
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        scene.sendEvent(item, &e);
    }
    std::vector<TextStyle*> runs() const { return item->getItemTText()->getTextItems(); }
    std::string joined() const {
        std::string out;
        for (TextStyle* r : runs())
            out += r->getText();
        return out;
    }
    // Compared as UTF-8. toPlainText() gives paragraph breaks back as "\n", which matches the text
    // of a break's run.
    void expectInStep() const { EXPECT_EQ(joined(), item->document()->toPlainText().toUtf8().toStdString()); }

    QGraphicsScene scene;
    GraphicsText* item = nullptr;
};

TextStyle* styleOfSize(int size) {
    auto* r = new TextStyle();
    r->setFontSize(size);
    return r;
}
} // namespace

TEST(GraphicsTextClass, ScriptClassesByCodePoint) {
    // The class does not follow from one threshold: 0xFFE6 gives 0, while the lower 0x2018 and
    // even the line break 0x0A give 1.
    struct Case {
        uint c;
        int cls;
    } cases[] = {{0x41, 0},   {0xE9, 0},   {0x1E00, 0}, {0xFFE6, 0},  {0x3042, 1},
                 {0xAC00, 1}, {0x4E00, 1}, {0x2018, 1}, {0x1F600, 1}, {0x0A, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsText::getSoftkeyboardMode(c.c), c.cls) << std::hex << c.c;
    // Qt reserves item types from 65536 (UserType) for applications; this one is 65536 + 10.
    EXPECT_EQ(GraphicsText::Type, 65546);
}

TEST_F(GraphicsTextTest, TypedTextTakesThePendingStyleThenItsNeighbours) {
    // The item has no runs to copy from and its last style has size 96, so 120 on the first
    // character can come from the armed style alone.
    TText pending;
    pending.setTextItems({styleOfSize(120)});
    item->saveStyleForNextInsert(&pending, 1, 1);
    type("ab");
    ASSERT_EQ(runs().size(), 2u);
    EXPECT_EQ(runs()[0]->getFontSize(), 120);
    EXPECT_EQ(runs()[1]->getFontSize(), 120);
    expectInStep();

    // A second line: its first character takes the style of the one that follows it; a character
    // typed on an empty line after a break takes the break's.
    runs()[1]->setFontSize(50);
    // Sizes are set on the runs directly to show whose style was copied: the break takes 50 from
    // "b", "c" takes 70 from the break, and "d" takes 33 from "c".
    type("\n");
    ASSERT_EQ(runs().size(), 3u);
    EXPECT_EQ(runs()[2]->getText(), "\n");
    EXPECT_EQ(runs()[2]->getFontSize(), 50);
    runs()[2]->setFontSize(70);
    type("c");
    EXPECT_EQ(runs()[3]->getFontSize(), 70);
    runs()[3]->setFontSize(33);
    QTextCursor at = item->textCursor();
    at.setPosition(3); // the start of the second line, before "c"
    item->setTextCursor(at);
    type("d");
    ASSERT_EQ(joined(), "ab\ndc");
    // "d" is now run 3 and "c" run 4. A size of 70 here would mean the style came from the break
    // in front of it.
    EXPECT_EQ(runs()[3]->getFontSize(), 33);
    expectInStep();
}

TEST_F(GraphicsTextTest, ReportsCarryTheRunBeforeTheCaretOrTheSelectedRuns) {
    std::vector<std::vector<int>> reports;
    // The sizes are copied while the signal is being handled, so the test holds no pointer into
    // the reported record afterwards.
    QObject::connect(item, &GraphicsText::signalNotifyPropertyAreaObjectSelectionStyleChange, [&](TText* t) {
        std::vector<int> sizes;
        for (TextStyle* r : t->getTextItems())
            sizes.push_back(r->getFontSize());
        reports.push_back(sizes);
    });
    TText pending;
    pending.setTextItems({styleOfSize(40)});
    item->saveStyleForNextInsert(&pending, 1, 1);
    item->showCurrentTextStyle();
    EXPECT_EQ(reports.back(), std::vector<int>{96}) << "the empty item reports its last style";
    type("a");
    // 41 on the run and 42 on the armed style tell the two sources apart in the reports that
    // follow.
    runs()[0]->setFontSize(41);
    pending.getTextItems()[0]->setFontSize(42);
    item->saveStyleForNextInsert(&pending, 1, 1);
    item->showCurrentTextStyle();
    EXPECT_EQ(reports.back(), std::vector<int>{42}) << "the armed style while the caret stays";
    QTextCursor c = item->textCursor();
    // At position 0 no run stands before the caret, so the 41 expected next is read from the run
    // after it.
    c.setPosition(0);
    item->setTextCursor(c);
    item->showCurrentTextStyle();
    EXPECT_EQ(reports.back(), std::vector<int>{41}) << "moved away: the pending style is dropped";
    type("b");
    EXPECT_EQ(runs()[0]->getFontSize(), 41) << "no pending style any more: the neighbour's";
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    item->setTextCursor(c);
    // Selecting may have sent reports of its own; after clearing, the count of 1 belongs to the
    // call below.
    reports.clear();
    item->showCurrentTextStyle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), (std::vector<int>{41, 41}));
}

TEST_F(GraphicsTextTest, ScriptChangesTakeTheRememberedFamilies) {
    item->slotObjectDisplayInputLanguage(SystemSetupDef::INPUT_JAPANESE); // 7
    type("A");
    type(QString::fromUtf8("\xe3\x81\x82")); // HIRAGANA A
    type("B");
    // "B" follows a Japanese run but returns to KDT: the family goes by the character's script
    // class, 0 for the letters and 1 for U+3042, not by its neighbour.
    ASSERT_EQ(runs().size(), 3u);
    EXPECT_EQ(runs()[1]->getFontFamily(), "KDT Japanese Pro");
    EXPECT_EQ(runs()[2]->getFontFamily(), "KDT");
    EXPECT_EQ(runs()[1]->getAlphaDefaultFontOfInputLanguage(), "KDT Japanese Pro");
}

TEST_F(GraphicsTextTest, DeletingTheLastCharacterKeepsItsStyleForTheNext) {
    TText pending;
    pending.setTextItems({styleOfSize(88)});
    item->saveStyleForNextInsert(&pending, 1, 1);
    type("x");
    key(QString(), Qt::Key_Backspace);
    EXPECT_TRUE(runs().empty());
    // The size 88 of the removed run has replaced the 96 from SetUp(), and "y", which has no
    // neighbour, takes it from here.
    ASSERT_EQ(item->getLastAlpaTextStyleValue()->getTextItems().size(), 1u);
    EXPECT_EQ(item->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontSize(), 88);
    type("y");
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(runs()[0]->getFontSize(), 88);
}

TEST_F(GraphicsTextTest, TheLimitCountsCodePointsAndNeverCutsAPair) {
    const QString grin = QString::fromUcs4(U"\U0001F600", 1);
    // One character more than the limit of 300: the surplus is dropped from record and document
    // alike, and the caret ends at 300.
    commit(QString(301, 'a'));
    EXPECT_EQ(runs().size(), 300u);
    EXPECT_EQ(item->textCursor().position(), 300);
    expectInStep();

    // Line breaks do not count.
    item->document()->clear();
    // The document was emptied directly, without a key event, so the record must follow the
    // document's own changes.
    EXPECT_TRUE(runs().empty());
    // 299 letters and two breaks make 301 runs, yet they count as 299 and leave room for one
    // character.
    commit(QString(299, 'b') + "\n\n");
    EXPECT_EQ(runs().size(), 301u);
    // The pair takes two UTF-16 units but counts as one, which brings the total to 300 and the
    // runs to 302.
    commit(grin);
    ASSERT_EQ(runs().size(), 302u);
    EXPECT_EQ(runs().back()->getText(), "\xf0\x9f\x98\x80");
    commit(grin);
    EXPECT_EQ(runs().size(), 302u) << "a character beyond the limit goes whole";
    expectInStep();
    // right(2) counts UTF-16 units, so this is the complete pair and not half of a refused one.
    EXPECT_EQ(item->document()->toPlainText().right(2), grin);
}

TEST_F(GraphicsTextTest, AQuadPlaneCharacterIsOneRun) {
    // Three code points in four UTF-16 units: the record must count the former, and one Backspace
    // must take both units of the middle one.
    commit(QString::fromUcs4(U"x\U0001F600y", 3));
    ASSERT_EQ(runs().size(), 3u);
    EXPECT_EQ(runs()[1]->getText(), "\xf0\x9f\x98\x80");
    key(QString(), Qt::Key_Backspace); // y
    key(QString(), Qt::Key_Backspace); // the whole grin
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_EQ(joined(), "x");
}

TEST_F(GraphicsTextTest, ChineseAndJapaneseRunsRoundTripUnderTheCLocale) {
    // A later setlocale() call may overwrite the returned string, so it is copied before the
    // locale changes.
    const std::string saved = setlocale(LC_ALL, nullptr);
    // Under the C locale, conversions that depend on the locale cannot handle these characters, so
    // the text must be split as UTF-8 without its help.
    setlocale(LC_ALL, "C");
    // Four characters of three bytes each, so splitting by bytes would give twelve pieces instead
    // of four.
    const std::string text = "\xe4\xb8\xad\xe6\x96\x87\xe3\x81\x82\xe3\x82\xa2";
    TText record;
    auto* run = new TextStyle();
    run->setText(text); // one run of four characters, as a title file may hold it
    record.setTextItems({run});
    GraphicsText loaded(&record, 0, nullptr, &scene);
    loaded.initShowText();
    std::vector<TextStyle*> split = loaded.getItemTText()->getTextItems();
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(split[0]->getText(), "\xe4\xb8\xad");
    EXPECT_EQ(split[3]->getText(), "\xe3\x82\xa2");
    // The joined record is a new object that the caller has to delete.
    std::unique_ptr<TText> list(loaded.getTextList());
    EXPECT_EQ(list->getText(), text);
    setlocale(LC_ALL, saved.c_str());
}

TEST_F(GraphicsTextTest, AMissingFamilyIsShownInTheLanguageDefault) {
    int messages = 0;
    QString asked;
    QObject::connect(item, &GraphicsText::signalShowMessageWhenUsingDefaultFont, [&](QString f) {
        ++messages;
        asked = f;
    });
    TextStyle run;
    run.setFontFamily("No Such Family");
    QTextCharFormat format;
    // The call fills the format and also writes the replacement family back into the run passed to
    // it.
    item->changeTTextToFormat(&run, format);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(asked, "No Such Family");
    EXPECT_EQ(run.getFontFamily(), "KDT");
    for (const char* family : {"KDT", "KDT-Medium", "DFHeiW5-A", "KDT Japanese Pro", "YDGothic 100 Pro"}) {
        TextStyle known;
        known.setFontFamily(family);
        item->changeTTextToFormat(&known, format);
        EXPECT_EQ(known.getFontFamily(), family);
    }
    EXPECT_EQ(messages, 1) << "the panels' families are installed";
    for (const char* family : {"KDT", "KDT-Medium", "DFHeiW5-A", "KDT Japanese Pro", "YDGothic 100 Pro"})
        EXPECT_TRUE(QFontDatabase().families().contains(family)) << family;
    TextStyle sized;
    sized.setFontSize(96);
    sized.setFontBold(1);
    sized.setTextKerning(120);
    item->changeTTextToFormat(&sized, format);
    // 96 in the record becomes 64 pixels, two thirds of it, while the kerning of 120 is passed on
    // unscaled.
    EXPECT_EQ(format.font().pixelSize(), 64);
    EXPECT_EQ(format.font().weight(), 75);
    EXPECT_EQ(format.font().letterSpacing(), 120);
    // An alpha of 0 means that the document's own glyphs are laid out but cannot be seen.
    EXPECT_EQ(format.foreground().color().alpha(), 0);
}
