// Style changes from the text tools on the text item, and the alignment that keeps an object's anchor.
#include <titler/GraphicsText.h>

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Applies panel styles, alignment and a document reset to one text item, then checks its runs, its
// plain text and where it stands. The fixture builds a parent that carries the scene position and
// a child that carries the text "abcd" as four one-character runs. Tests pass in a record made by
// panel() and read the result back through runs(), while a signal connection counts content edits
// in a shared counter. Because text and position sit on two items, centre() and rightEdge() add
// the child's width to the parent's x.
class StyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Application fonts are registered for the whole process, so a second registration by a
        // later test would be wasted work.
        static bool fonts = false;
        if (!fonts) {
            fonts = true;
            for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
                QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
        }
        parent = new GraphicsText(true, nullptr, &scene);
        parent->setPos(300, 200);
        TText t;
        std::vector<TextStyle*> runs;
        // With one run per character, a run's index equals its character's position: runs()[1] is
        // "b". The checks below depend on that.
        for (char c : std::string("abcd")) {
            auto* r = new TextStyle();
            r->setText(std::string(1, c));
            runs.push_back(r);
        }
        t.setTextItems(runs);
        item = new GraphicsText(&t, 0, parent);
        item->initShowText();
        // Connected after initShowText(), so whatever the first display emits is not counted as an
        // edit.
        QObject::connect(item, &GraphicsText::signalObjectContentsEdited,
                         [this](TText*, TText*, TText*, TText*) { ++edits; });
    }
    std::vector<TextStyle*> runs() const { return item->getItemTText()->getTextItems(); }
    // One style per colour, without text: the list's length says how many characters the panel has
    // styles for.
    static TText panel(std::vector<std::string> colours, int size = 96) {
        TText t;
        std::vector<TextStyle*> rs;
        for (const std::string& c : colours) {
            auto* r = new TextStyle();
            r->setFontColor(c);
            r->setFontSize(size);
            rs.push_back(r);
        }
        t.setTextItems(rs);
        return t;
    }
    // The qualified call takes the width from the base class, whatever rectangle the item itself
    // reports. With the parent at 300 and a width of 200, the centre is 400.
    double centre() const { return parent->x() + item->QGraphicsTextItem::boundingRect().width() / 2; }
    double rightEdge() const { return parent->x() + item->QGraphicsTextItem::boundingRect().width(); }

    QGraphicsScene scene;
    GraphicsText* parent = nullptr;
    GraphicsText* item = nullptr;
    int edits = 0;
};
} // namespace

TEST_F(StyleTest, ASizeChosenInSelectionModeChangesEveryRunOnce) {
    TText p = panel({"#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"}, 120);
    item->changeAllStyleWhenSelectionMode(&p, 1, false, 1);
    for (TextStyle* r : runs())
        EXPECT_EQ(r->getFontSize(), 120);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(item->document()->toPlainText(), "abcd");
    EXPECT_EQ(item->getFocusFlag(), 1);
    EXPECT_FALSE(item->textCursor().hasSelection());
}

TEST_F(StyleTest, APanelRecordShorterThanTheSelectionChangesOnlyTheFirstCharacters) {
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    QTextCursor c = item->textCursor();
    // Anchor 1 and position 3 select "bc", which are runs 1 and 2.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    item->setTextCursor(c);
    // One style against two selected characters: "b" turns red and "c" has no partner in the
    // record, so it keeps white.
    TText one = panel({"#FF0000"});
    item->changePartStyleWhenHasSelection(&one, 4, 1);
    ASSERT_EQ(runs().size(), 4u);
    EXPECT_EQ(runs()[0]->getFontColor(), "#FFFFFF");
    EXPECT_EQ(runs()[1]->getFontColor(), "#FF0000");
    EXPECT_EQ(runs()[2]->getFontColor(), "#FFFFFF");
    EXPECT_EQ(item->document()->toPlainText(), "abcd");
    EXPECT_EQ(item->textCursor().selectedText(), "bc") << "the characters stay selected in edit mode";
    TText two = panel({"#00FF00", "#0000FF"});
    item->changePartStyleWhenHasSelection(&two, 4, 1);
    EXPECT_EQ(runs()[1]->getFontColor(), "#00FF00");
    EXPECT_EQ(runs()[2]->getFontColor(), "#0000FF");
    EXPECT_EQ(runs()[3]->getFontColor(), "#FFFFFF");
    EXPECT_EQ(edits, 2);
}

TEST_F(StyleTest, AlignmentKeepsTheCentreOrTheRightEdge) {
    // This record carries an alignment and no runs of its own; the text must keep its characters
    // and styles.
    TText centred;
    centred.setTextAlign(0);
    item->changeAllStyleWhenSelectionMode(&centred, 9, true, 1);
    EXPECT_EQ(item->getItemTText()->getTextAlign(), 0);
    // Measured once the alignment is set and before the text grows. Growing from a width of 200 to
    // 300 must then move the parent from 300 to 250 for the centre to stay at 400.
    const double before = centre();
    TText bigger = panel({"#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"}, 150);
    item->changeAllStyleWhenSelectionMode(&bigger, 1, false, 1);
    EXPECT_NEAR(centre(), before, 1.0) << "a centred object keeps its centre when its text grows";

    // Taken before the switch to right alignment, so neither the switch nor the shrinking may move
    // this edge. If the width falls from 200 to 80, x has to rise by 120.
    const double right = rightEdge();
    TText toRight;
    toRight.setTextAlign(1);
    item->changeAllStyleWhenSelectionMode(&toRight, 9, true, 1);
    TText smaller = panel({"#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"}, 60);
    item->changeAllStyleWhenSelectionMode(&smaller, 1, false, 1);
    EXPECT_NEAR(rightEdge(), right, 1.0) << "a right-aligned object keeps its right edge";
    EXPECT_FLOAT_EQ(item->getItemTText()->getXValue(), float(item->scenePos().x()));
}

TEST_F(StyleTest, ResettingTheDocumentRestoresRecordPositionAndCaret) {
    // The copy is made before the size changes, so it still holds the default size 96 that the
    // reset must bring back.
    TText saved(*item->getItemTText());
    saved.setXValue(40);
    saved.setYValue(50);
    TText p = panel({"#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"}, 120);
    item->changeAllStyleWhenSelectionMode(&p, 1, false, 1);
    item->resetDocument(&saved, 2);
    ASSERT_EQ(runs().size(), 4u);
    EXPECT_EQ(runs()[0]->getFontSize(), 96);
    EXPECT_EQ(item->document()->toPlainText(), "abcd");
    // The saved position goes to the parent and the child stays at its origin; an offset on both
    // would count twice in the scene.
    EXPECT_EQ(parent->pos(), QPointF(40, 50));
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    EXPECT_EQ(item->textCursor().position(), 2);
    // Typing after the reset is tracked against the rebuilt document.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, "x");
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    scene.sendEvent(item, &key);
    EXPECT_EQ(item->document()->toPlainText(), "abxcd");
    // The caret was put back at 2, so "x" becomes run 2 and "c" and "d" move on to 3 and 4.
    ASSERT_EQ(runs().size(), 5u);
    EXPECT_EQ(runs()[2]->getText(), "x");
}

TEST_F(StyleTest, ArrowKeysReportTheStyleAndHandTheCursorToTheKeyboard) {
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    // The local edits hides the fixture's counter of the same name: here it counts edit mode
    // signals, not content edits.
    int reports = 0, edits = 0;
    QObject::connect(item, &GraphicsText::signalNotifyPropertyAreaObjectSelectionStyleChange,
                     [&](TText*) { ++reports; });
    QObject::connect(item, &GraphicsText::signalNotifySceneCurrentObjectInEditMode, [&](GraphicsText* g) {
        EXPECT_EQ(g, item);
        ++edits;
    });
    // Both signals are already connected, so the totals of 1 cover the placing of the caret as
    // well as the key press.
    QTextCursor c = item->textCursor();
    c.setPosition(2);
    item->setTextCursor(c);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    scene.sendEvent(item, &left);
    EXPECT_EQ(item->textCursor().position(), 1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(edits, 1);
}
