// The text model with a fake width metric: every character 10 pixels (a few wider), two lines of 100
// pixels, so twenty narrow characters fill the window.
#include <softkeyboard/TextControl.h>

#include <gtest/gtest.h>

namespace {
class FakeMetric : public TextEditInterface {
public:
    int getStrWidth(const QString& text) override {
        int w = 0;
        for (QChar c : text)
            w += c == QLatin1Char('W') ? 30 : 10;
        return w;
    }
    bool isOverTwoLines(const QString& text) override { return getStrWidth(text) > 200; }
};

class TextControlTest : public ::testing::Test {
protected:
    TextControlTest() : model(&metric) { model.setOneLineWidth(100); }
    static QString letters(int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s.append(QChar('a' + i % 26));
        return s;
    }
    FakeMetric metric;
    TextControl model;
};

TEST_F(TextControlTest, EmptyDocumentIsOneEmptyParagraph) {
    model.setDocText(QString(), 0);
    EXPECT_EQ(model.paragraphCount(), 1);
    EXPECT_EQ(model.getShowText(), QString());
    EXPECT_FALSE(model.hasFrontEllipsis());
    EXPECT_FALSE(model.hasBackEllipsis());
    EXPECT_EQ(model.getDocCursor(), 0);
}

TEST_F(TextControlTest, CursorAtAParagraphEndBelongsToIt) {
    struct Case {
        int cursor, paragraph, position;
    };
    for (const Case c : {Case{2, 0, 2}, Case{3, 1, 0}, Case{5, 1, 2}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.cursor);
        model.setDocText("ab\ncd", c.cursor);
        EXPECT_EQ(model.paragraphIndex(), c.paragraph);
        EXPECT_EQ(model.paragraphCursor(), c.position);
    }
}

TEST_F(TextControlTest, WindowOfOneParagraph) {
    // Fits: shown whole, wherever the cursor.
    model.setDocText(letters(20), 3);
    EXPECT_EQ(model.getShowText(), letters(20));

    // Too long, cursor at the end: a front ellipsis only, ending at the cursor.
    const QString longText = letters(30);
    model.setDocText(longText, 30);
    EXPECT_TRUE(model.hasFrontEllipsis());
    EXPECT_FALSE(model.hasBackEllipsis());
    EXPECT_EQ(model.rightCut(), 30);
    EXPECT_EQ(model.getShowText(), TextControl::ELLIPSIS + longText.mid(11));

    // From the start: a back ellipsis, the cursor out of view.
    model.setDocTextFirst(longText, 30);
    EXPECT_FALSE(model.hasFrontEllipsis());
    EXPECT_TRUE(model.hasBackEllipsis());
    EXPECT_EQ(model.getShowText(), longText.left(19) + TextControl::ELLIPSIS);
    EXPECT_TRUE(model.isUICursorOut());

    // One character before the end: the last character is no wider than the ellipsis and is shown.
    model.setDocText(longText, 29);
    EXPECT_FALSE(model.hasBackEllipsis());
    EXPECT_EQ(model.rightCut(), 30);
    // A wide last character is hidden behind the ellipsis instead.
    model.setDocText(letters(29) + "W", 29);
    EXPECT_TRUE(model.hasBackEllipsis());
    EXPECT_EQ(model.rightCut(), 29);
}

TEST_F(TextControlTest, LineFeedsSplitAndMerge) {
    model.setDocText("abcd", 2);
    model.insertText(TextControl::ENTER);
    EXPECT_EQ(model.getDoc(), "ab\ncd");
    EXPECT_EQ(model.paragraphIndex(), 1);
    EXPECT_EQ(model.paragraphCursor(), 0);
    EXPECT_EQ(model.getShowText(), "cd");
    model.deleteText(1, 2); // "b" and the line feed
    EXPECT_EQ(model.getDoc(), "acd");
    EXPECT_EQ(model.paragraphCount(), 1);
    EXPECT_EQ(model.getDocCursor(), 1);
    EXPECT_EQ(model.getShowText(), "acd");
    // Nothing to remove: a Backspace at the start, a count of 0, a position past the end.
    model.deleteText(-1, 1);
    model.deleteText(1, 0);
    model.deleteText(3, 1);
    EXPECT_EQ(model.getDoc(), "acd");
}

// Positions past either end of the document (a client's request may carry any number) stand at that end.
TEST_F(TextControlTest, PositionsOutsideTheDocumentStandAtItsEnds) {
    const QString longText = letters(30);
    struct Case {
        QString doc;
        int position, expected;
    };
    for (const Case& c : {Case{longText, 31, 30}, Case{longText, 2147483647, 30}, Case{longText, -1, 0},
                          Case{longText, -2147483647 - 1, 0}, Case{"ab\ncd", 99, 5}, Case{"ab", 3, 2},
                          Case{QString(), 5, 0}}) {
        SCOPED_TRACE(c.position);
        model.setDocText(c.doc, c.position);
        EXPECT_EQ(model.getDocCursor(), c.expected);
        model.setDocTextFirst(c.doc, c.position);
        EXPECT_EQ(model.getDocCursor(), c.expected);
        model.setDocCursor(c.position);
        EXPECT_EQ(model.getDocCursor(), c.expected);
        model.showCursor();
        EXPECT_EQ(model.getDoc(), c.doc);

        model.setDocSelection(c.position, c.position < 0 ? 2147483647 : -2147483647 - 1);
        EXPECT_GE(model.getDocSelectionStart(), 0);
        EXPECT_LE(model.getDocSelectionStart(), c.doc.size());
        EXPECT_GE(model.getDocSelectionEnd(), 0);
        EXPECT_LE(model.getDocSelectionEnd(), c.doc.size());
        model.deleteSelection();
    }
}

TEST_F(TextControlTest, CursorMovesAcrossParagraphs) {
    model.setDocText("ab\ncd\nef", 6); // start of paragraph 2
    EXPECT_TRUE(model.moveCursorLeft());
    EXPECT_EQ(model.paragraphIndex(), 1);
    EXPECT_EQ(model.paragraphCursor(), 2);
    EXPECT_FALSE(model.moveCursorLeft());
    EXPECT_EQ(model.paragraphCursor(), 1);
    EXPECT_FALSE(model.moveCursorRight());
    EXPECT_TRUE(model.showNextPara());
    EXPECT_EQ(model.getShowText(), "ef");
    EXPECT_FALSE(model.showNextPara());
    EXPECT_TRUE(model.showPrevPara());
    EXPECT_EQ(model.paragraphCursor(), 2);

    // Moving right inside a long paragraph may leave the window and still returns false.
    model.setDocTextFirst(letters(30), 18);
    EXPECT_FALSE(model.moveCursorRight());
    EXPECT_FALSE(model.moveCursorRight());
    EXPECT_TRUE(model.isUICursorOut());
    model.showCursor();
    EXPECT_FALSE(model.isUICursorOut());
}

TEST_F(TextControlTest, SidewaysScrollAndUIPositions) {
    const QString text = letters(40);
    model.setDocTextFirst(text, 0);
    EXPECT_FALSE(model.moveLeft(5));    // narrower than the first character
    EXPECT_FALSE(model.moveRight(100)); // nothing hidden on the left
    EXPECT_TRUE(model.moveLeft(100));
    EXPECT_TRUE(model.hasFrontEllipsis());
    EXPECT_TRUE(model.hasBackEllipsis());
    EXPECT_EQ(model.leftCut(), 10);
    EXPECT_EQ(model.paraPosToUIPos(10), 1);
    EXPECT_EQ(model.paraPosFromUIPos(0), 9);
    EXPECT_EQ(model.docPosFromUIPos(1), 10);
    EXPECT_EQ(model.getShowText(), TextControl::ELLIPSIS + text.mid(10, 18) + TextControl::ELLIPSIS);
    // Back to the start: the front ellipsis goes.
    EXPECT_TRUE(model.moveRight(100));
    EXPECT_EQ(model.leftCut(), 0);
    EXPECT_FALSE(model.hasFrontEllipsis());
    // Selection ends outside the window are clamped to its edges.
    model.setDocSelection(2, 35);
    EXPECT_TRUE(model.isSelectionStartShow());
    EXPECT_FALSE(model.isSelectionEndShow());
    EXPECT_EQ(model.getUISelectionStart(), 2);
    EXPECT_EQ(model.getUISelectionEnd(), model.getShowText().size() - 1);
}

TEST_F(TextControlTest, InsertingIntoALongParagraphKeepsTheCursorInView) {
    model.setDocText(letters(19), 19);
    for (int i = 0; i < 5; ++i)
        model.insertText("x");
    EXPECT_EQ(model.getDoc().size(), 24);
    EXPECT_FALSE(model.isUICursorOut());
    EXPECT_TRUE(model.hasFrontEllipsis());
    EXPECT_FALSE(metric.isOverTwoLines(model.getShowText()));
    // Deleting back below two lines shows the paragraph whole.
    model.setDocSelection(0, 10);
    model.deleteSelection();
    EXPECT_EQ(model.getShowText(), model.getDoc());
    EXPECT_FALSE(model.hasSelection());
    model.setDocSelectAll();
    model.deleteSelection();
    EXPECT_EQ(model.getDoc(), QString());
}
} // namespace
