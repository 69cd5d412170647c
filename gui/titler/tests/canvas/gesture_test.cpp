// The text item's modes and gestures through the canvas view, with QTest's touch screen on the private
// X server; the long-press, double-click and undo timers run on the toolkit's tick source.
#include <titler/GraphicsText.h>
#include <titler/GraphicsView.h>

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXTickSource.h>
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool fonts = false;
        if (!fonts) {
            fonts = true;
            for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
                QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
        }
        scene.setSceneRect(0, 0, 1280, 720);
        parent = new GraphicsText(true, nullptr, &scene);
        item = make("Title");
        parent->setPos(100, 100);
        view.reset(new GraphicsView(&scene));
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(1280, 720);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    GraphicsText* make(const std::string& text) {
        TText t;
        std::vector<TextStyle*> runs;
        for (char c : text) {
            auto* r = new TextStyle();
            r->setText(std::string(1, c));
            runs.push_back(r);
        }
        t.setTextItems(runs);
        auto* made = new GraphicsText(&t, 0, parent);
        made->initShowText();
        return made;
    }
    // The view point over character k of the first line (at its left edge plus 2 pixels).
    QPoint over(int k) const {
        QTextBlock block = item->document()->firstBlock();
        QTextLine line = block.layout()->lineAt(0);
        const QPointF origin = item->document()->documentLayout()->blockBoundingRect(block).topLeft();
        const QPointF local(origin.x() + line.cursorToX(k) + 2, origin.y() + line.y() + line.height() / 2);
        return view->mapFromScene(item->mapToScene(local));
    }
    void press(QPoint at) {
        QTest::touchEvent(view->viewport(), xvfb::QtEnvironment::touchDevice())
            .press(0, at, view->viewport());
    }
    void release(QPoint at) {
        QTest::touchEvent(view->viewport(), xvfb::QtEnvironment::touchDevice())
            .release(0, at, view->viewport());
    }
    void move(QPoint at) {
        QTest::touchEvent(view->viewport(), xvfb::QtEnvironment::touchDevice()).move(0, at, view->viewport());
    }
    void tap(QPoint at) {
        press(at);
        release(at);
        ticks.advance(400);
    }
    void toEditMode(int k) {
        tap(over(k));
        tap(over(k));
        ASSERT_EQ(item->getFocusFlag(), 0);
    }

    VXTickSource ticks;
    QGraphicsScene scene;
    GraphicsText* parent = nullptr;
    GraphicsText* item = nullptr;
    std::unique_ptr<GraphicsView> view;
};
} // namespace

TEST_F(GestureTest, TwoTapsSelectTheObjectThenEditAtTheTappedCharacter) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(item->getStatusId(), -1);
    tap(over(3));
    EXPECT_EQ(item->getFocusFlag(), 1);
    EXPECT_EQ(parent->getFocusFlag(), 1);
    EXPECT_EQ(item->getStatusId(), 0);
    tap(over(3));
    EXPECT_EQ(item->getFocusFlag(), 0);
    EXPECT_EQ(item->getStatusId(), 2);
    EXPECT_EQ(item->textCursor().position(), 3);
}

TEST_F(GestureTest, ALongPressSelectsOneCharacterWithHandles) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(2);
    press(over(2));
    ticks.advance(999);
    EXPECT_FALSE(item->textCursor().hasSelection());
    ticks.advance(1);
    EXPECT_EQ(item->textCursor().selectedText(), "t");
    EXPECT_TRUE(item->isHandleCaret());
    release(over(2));
    EXPECT_EQ(item->textCursor().selectedText(), "t");
}

TEST_F(GestureTest, ADoubleTapSelectsAllAndADragInEditModeSelectsNothing) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(1);
    press(over(1));
    move(over(4));
    release(over(4));
    EXPECT_FALSE(item->textCursor().hasSelection());
    ticks.advance(400);
    press(over(1));
    release(over(1));
    ticks.advance(200);
    press(over(1));
    release(over(1));
    EXPECT_TRUE(item->isDoubleClickedSelection());
    EXPECT_EQ(item->textCursor().selectedText(), "Title");
}

TEST_F(GestureTest, SelectedObjectsMoveWithTheFingerButNotWithJitter) {
    XVFB_REQUIRE_DISPLAY();
    tap(over(1));
    ASSERT_EQ(item->getFocusFlag(), 1);
    QPointF reported;
    QObject::connect(item, &GraphicsText::signalObjectPositionChanged,
                     [&](int, QPointF, QPointF now) { reported = now; });
    const QPoint at = over(1);
    press(at);
    move(at + QPoint(2, 0));
    release(at + QPoint(2, 0));
    EXPECT_EQ(parent->pos(), QPointF(100, 100));
    EXPECT_EQ(item->getFocusFlag(), 0) << "a wandering tap is a tap";
    item->changeItemToSolidLineState();
    ticks.advance(400);
    press(at);
    move(at + QPoint(60, 30));
    release(at + QPoint(60, 30));
    EXPECT_EQ(parent->pos(), QPointF(160, 130));
    EXPECT_EQ(reported, QPointF(160, 130));
    EXPECT_EQ(item->getFocusFlag(), 1) << "a drag keeps selection mode";

    // Dragged to the right until x would pass 1180: pinned there; the next drag counts from the
    // finger's last position.
    ticks.advance(400);
    const QPoint from = over(1);
    press(from);
    move(from + QPoint(1021, 0)); // x 1181
    EXPECT_EQ(parent->x(), 1180);
    move(from + QPoint(900, 0));
    EXPECT_EQ(parent->x(), 1180 - 121);
    release(from + QPoint(900, 0));
}

TEST_F(GestureTest, KeyboardClosedSavesAndDeletesABlankObject) {
    XVFB_REQUIRE_DISPLAY();
    int saves = 0, deletes = 0;
    QObject::connect(item, &GraphicsText::signalSaveArchive, [&](GraphicsText*) { ++saves; });
    QObject::connect(item, &GraphicsText::signalDeleteItem, [&] { ++deletes; });
    toEditMode(1);
    QCoreApplication::sendEvent(item, &VXInputContext::m_eKeyBoardClosed);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(item->getFocusFlag(), 1);

    GraphicsText* blank = make("   ");
    int blankDeletes = 0;
    QObject::connect(blank, &GraphicsText::signalDeleteItem, [&] { ++blankDeletes; });
    QCoreApplication::sendEvent(blank, &VXInputContext::m_eKeyBoardClosed);
    EXPECT_EQ(blankDeletes, 1);
}

TEST_F(GestureTest, CursorSettingsFromTheSoftKeyboard) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(0);
    VXSoftKeyboardCursorSettingEvent caret(0, 0, 3, 0);
    QCoreApplication::sendEvent(item, &caret);
    EXPECT_FALSE(item->textCursor().hasSelection());
    EXPECT_EQ(item->textCursor().position(), 3);
    VXSoftKeyboardCursorSettingEvent range(1, 4, 4, 1);
    QCoreApplication::sendEvent(item, &range);
    EXPECT_EQ(item->textCursor().selectedText(), "itl");
    EXPECT_TRUE(item->isHandleCaret());
    VXSoftKeyboardCursorSettingEvent all(0, 0, 0, 2);
    QCoreApplication::sendEvent(item, &all);
    EXPECT_EQ(item->textCursor().selectedText(), "Title");
    EXPECT_FALSE(item->isHandleCaret());
}

// Typing over a selection shown with handles, or deleting in it, leaves no handle behind: the handles
// belong to the selection the change replaced, and the caret after the change is a plain caret.
TEST_F(GestureTest, TypingOrDeletingHidesTheSelectionHandles) {
    XVFB_REQUIRE_DISPLAY();
    struct Case {
        int key;
        const char* text;
        const char* result;
    };
    for (const Case& c : {Case{0, "z", "Tze"}, Case{Qt::Key_Backspace, "", "Te"}}) {
        SCOPED_TRACE(c.result);
        toEditMode(0);
        VXSoftKeyboardCursorSettingEvent range(1, 4, 4, 1);
        QCoreApplication::sendEvent(item, &range);
        ASSERT_TRUE(item->isHandleCaret());
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        scene.sendEvent(item, &key);
        EXPECT_EQ(item->document()->toPlainText(), c.result);
        EXPECT_FALSE(item->isHandleCaret());
        TText original;
        std::vector<TextStyle*> runs;
        for (char ch : std::string("Title")) {
            auto* r = new TextStyle();
            r->setText(std::string(1, ch));
            runs.push_back(r);
        }
        original.setTextItems(runs);
        item->resetDocument(&original, 0);
        ticks.advance(6000);
    }
}

// The keyboard hears of every step of a handle drag and answers with a cursor setting; one that comes
// while the finger is still down tells of a position the drag has left and changes nothing; after the
// release settings apply again.
TEST_F(GestureTest, CursorSettingsWaitWhileAHandleIsDragged) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(0);
    VXSoftKeyboardCursorSettingEvent range(1, 3, 3, 1);
    QCoreApplication::sendEvent(item, &range);
    ASSERT_EQ(item->textCursor().selectedText(), "it");
    const QPointF handle = item->handlePoint(3) + QPointF(12, 13);
    const QPoint at = view->mapFromScene(item->mapToScene(handle));
    press(at);
    move(QPoint(over(4).x(), at.y()));
    QCoreApplication::sendEvent(item, &range);
    EXPECT_EQ(item->anchorHandlePosition(), 1);
    EXPECT_EQ(item->caretHandlePosition(), 4);
    release(QPoint(over(4).x(), at.y()));
    EXPECT_EQ(item->textCursor().selectedText(), "itl");
    QCoreApplication::sendEvent(item, &range);
    EXPECT_EQ(item->textCursor().selectedText(), "it");
}

TEST_F(GestureTest, TheAnchorHandleDraggedPastTheCaretHandleSwapsThem) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(0);
    VXSoftKeyboardCursorSettingEvent range(1, 3, 3, 1);
    QCoreApplication::sendEvent(item, &range);
    ASSERT_EQ(item->textCursor().selectedText(), "it");
    ASSERT_EQ(item->anchorHandlePosition(), 1);
    ASSERT_EQ(item->caretHandlePosition(), 3);
    // The finger on the middle of the anchor handle, then over character 4 at the handle's height.
    const QPointF handle = item->handlePoint(1) + QPointF(12, 13);
    const QPoint at = view->mapFromScene(item->mapToScene(handle));
    press(at);
    move(QPoint(over(4).x(), at.y()));
    release(QPoint(over(4).x(), at.y()));
    EXPECT_EQ(item->textCursor().selectedText(), "l");
    EXPECT_EQ(item->anchorHandlePosition(), 3);
    EXPECT_EQ(item->caretHandlePosition(), 4);
    EXPECT_TRUE(item->isHandleCaret());
    EXPECT_EQ(item->getFocusFlag(), 0);
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        view->grab().save(qEnvironmentVariable("TITLER_SHOT") + "-handles.png");
}

TEST_F(GestureTest, KeysReachTheEditedItemAfterItIsPainted) {
    XVFB_REQUIRE_DISPLAY();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 30000));
    toEditMode(5);
    view->viewport()->repaint();
    QApplication::processEvents();
    EXPECT_TRUE(item->hasFocus());
    QTest::keyClicks(view.get(), "z");
    EXPECT_EQ(item->document()->toPlainText(), "Titlez");
}

TEST_F(GestureTest, TypingIsOneUndoEntryAfterFiveSeconds) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(5);
    std::vector<std::pair<std::string, std::string>> entries;
    QObject::connect(item, &GraphicsText::signalObjectContentsEdited,
                     [&](TText* before, TText* after, TText* lastBefore, TText* lastAfter) {
                         ASSERT_NE(lastBefore, nullptr);
                         ASSERT_NE(lastAfter, nullptr);
                         std::string a, b;
                         for (TextStyle* r : before->getTextItems())
                             a += r->getText();
                         for (TextStyle* r : after->getTextItems())
                             b += r->getText();
                         entries.emplace_back(a, b);
                     });
    for (const char* c : {"s", "!"}) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c);
        scene.sendEvent(item, &key);
        ticks.advance(4000);
    }
    EXPECT_TRUE(entries.empty()) << "each character restarts the five seconds";
    ticks.advance(1000);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>("Title", "Titles!")));
    QCoreApplication::sendEvent(item, &VXInputContext::m_eKeyBoardClosed);
    EXPECT_EQ(entries.size(), 1u) << "the close adds no entry of its own";
}

TEST_F(GestureTest, RightButtonEventsAreDropped) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(1);
    ASSERT_EQ(item->textCursor().position(), 1);
    int presses = 0;
    QObject::connect(item, &GraphicsText::signalNotifySceneCurrentMousePressedObjectId,
                     [&](int) { ++presses; });
    for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease,
                              QEvent::GraphicsSceneMouseDoubleClick}) {
        QGraphicsSceneMouseEvent right(type);
        right.setButton(Qt::RightButton);
        right.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::RightButton);
        right.setPos(item->mapFromScene(view->mapToScene(over(4))));
        right.setScenePos(view->mapToScene(over(4)));
        scene.sendEvent(item, &right);
    }
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(item->textCursor().position(), 1);
    EXPECT_FALSE(item->textCursor().hasSelection());
    EXPECT_FALSE(item->isDoubleClickedSelection());
    EXPECT_EQ(item->getFocusFlag(), 0);
}

// A handle dragged far above or below the text acts on the text's first or last line at the finger's x.
TEST_F(GestureTest, AHandleDraggedOutsideTheTextStaysOnItsLines) {
    XVFB_REQUIRE_DISPLAY();
    for (int dy : {-400, 400}) {
        SCOPED_TRACE(dy);
        item->changeItemToSolidLineState();
        ticks.advance(400);
        toEditMode(0);
        VXSoftKeyboardCursorSettingEvent range(1, 3, 3, 1);
        QCoreApplication::sendEvent(item, &range);
        const QPoint at = view->mapFromScene(item->mapToScene(item->handlePoint(3) + QPointF(12, 13)));
        press(at);
        move(QPoint(over(4).x(), at.y() + dy));
        release(QPoint(over(4).x(), at.y() + dy));
        EXPECT_EQ(item->textCursor().selectedText(), "itl");
        EXPECT_EQ(item->caretHandlePosition(), 4);
        ticks.advance(400);
    }
}

// While handles are shown, a tap on an end of the selection or of the text keeps one character.
TEST_F(GestureTest, ATapAtAnEndWhileHandlesAreShownKeepsOneCharacter) {
    XVFB_REQUIRE_DISPLAY();
    struct Case {
        int tapped;
        const char* kept;
    } cases[] = {{3, "l"}, {2, "i"}, {5, "e"}, {0, "T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        item->changeItemToSolidLineState();
        ticks.advance(400);
        toEditMode(2);
        press(over(2));
        ticks.advance(1000);
        release(over(2));
        ASSERT_EQ(item->textCursor().selectedText(), "t");
        ticks.advance(400);
        tap(over(c.tapped));
        EXPECT_EQ(item->textCursor().selectedText(), c.kept);
        EXPECT_TRUE(item->isHandleCaret());
    }
}

// While a handle is dragged the document holds only the caret and the item paints the selection in
// dark blue, from the fixed handle to the finger; after the lift the document holds the selection.
TEST_F(GestureTest, TheDraggedSelectionIsPaintedInDarkBlue) {
    XVFB_REQUIRE_DISPLAY();
    toEditMode(0);
    // The handle at 0 is the pressed one; the one at 1 stays fixed.
    VXSoftKeyboardCursorSettingEvent range(0, 1, 1, 1);
    QCoreApplication::sendEvent(item, &range);
    const QPoint at = view->mapFromScene(item->mapToScene(item->handlePoint(0) + QPointF(12, 13)));
    press(at);
    move(QPoint(over(4).x(), at.y()));
    EXPECT_FALSE(item->textCursor().hasSelection());
    EXPECT_EQ(item->textCursor().position(), 4);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        shot.save(qEnvironmentVariable("TITLER_SHOT") + "-drag.png");
    const int left = over(1).x() - 2, right = over(4).x() - 2;
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(0, 0, 128))
                ++((x >= left - 1 && x <= right + 1) ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    release(QPoint(over(4).x(), at.y()));
    EXPECT_EQ(item->textCursor().selectedText(), "itl");
    const QImage after = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int blue = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            blue += after.pixel(x, y) == qRgb(0, 0, 128);
    EXPECT_EQ(blue, 0);
}

// Invalidating an object that reaches far beyond the canvas marks only the part within a hundred pixels.
TEST_F(GestureTest, UpdateMarksOnlyTheClippedRectangle) {
    XVFB_REQUIRE_DISPLAY();
    QApplication::processEvents();
    parent->setPos(-600, 100);
    QApplication::processEvents();
    ASSERT_LT(item->sceneBoundingRect().left(), -100);
    QList<QRectF> marked;
    QObject::connect(&scene, &QGraphicsScene::changed, [&](const QList<QRectF>& rects) { marked += rects; });
    item->update(QRectF(-1000, -1000, 10, 10));
    QTRY_VERIFY(!marked.isEmpty());
    QRectF all;
    for (const QRectF& r : marked)
        all |= r;
    EXPECT_GE(all.left(), -101);
    EXPECT_GT(all.width(), 0);
}

// The cursor's handle is drawn pressed while the finger that made the selection is down, and unpressed
// once it is lifted; the fixed handle is always drawn unpressed.
TEST_F(GestureTest, TheCursorHandleIsDrawnPressedWhileTheFingerIsDown) {
    XVFB_REQUIRE_DISPLAY();
    const QImage unpressed =
        QPixmap(":/Caret/Select_Handle_Single").toImage().convertToFormat(QImage::Format_RGB32);
    const QImage pressed =
        QPixmap(":/Caret/Select_Handle_Single_Pressed").toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(unpressed.isNull());
    ASSERT_FALSE(pressed.isNull());
    const QPoint middle(unpressed.width() / 2, unpressed.height() / 2);
    ASSERT_NE(unpressed.pixel(middle), pressed.pixel(middle));
    auto handleColour = [&](int position) {
        view->viewport()->repaint();
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = view->mapFromScene(
            item->mapToScene(item->handlePoint(position) + QPointF(middle.x(), middle.y())));
        return shot.pixel(at);
    };
    toEditMode(2);
    press(over(2));
    ticks.advance(1000);
    ASSERT_EQ(item->textCursor().selectedText(), "t");
    EXPECT_EQ(handleColour(3), pressed.pixel(middle)) << "long press, finger down";
    EXPECT_EQ(handleColour(2), unpressed.pixel(middle));
    release(over(2));
    EXPECT_EQ(handleColour(3), unpressed.pixel(middle)) << "lifted";
    EXPECT_EQ(handleColour(2), unpressed.pixel(middle));
}

// While handles are shown, a press just below a line (where the finger covers the handles) acts on that
// line, not on the one below it.
TEST_F(GestureTest, APressBelowALineWhileHandlesAreShownActsOnThatLine) {
    XVFB_REQUIRE_DISPLAY();
    delete item;
    item = make("Ti\ntle");
    toEditMode(0);
    ASSERT_EQ(item->document()->blockCount(), 2);
    VXSoftKeyboardCursorSettingEvent range(1, 2, 2, 1);
    QCoreApplication::sendEvent(item, &range);
    ASSERT_EQ(item->textCursor().selectedText(), "i");
    ticks.advance(400);
    QTextBlock first = item->document()->firstBlock();
    const QRectF line = item->document()->documentLayout()->blockBoundingRect(first);
    const QPointF inSecond(item->handlePoint(0).x() + 2, line.bottom() + 10);
    ASSERT_GE(item->document()->documentLayout()->hitTest(inSecond, Qt::FuzzyHit), 3);
    ASSERT_LT(inSecond.x() + 8, item->handlePoint(1).x() - 8) << "the press must miss the handles";
    tap(view->mapFromScene(item->mapToScene(inSecond)));
    EXPECT_EQ(item->textCursor().selectedText(), "T")
        << "a tap at the first line's start keeps its first character";
}

// Every press with a selection hides the handles while the finger is down (a press away from them and a
// press on one alike); the release shows them again for the selection it leaves.
TEST_F(GestureTest, EveryPressWithASelectionHidesTheHandlesUntilTheRelease) {
    XVFB_REQUIRE_DISPLAY();
    const QImage unpressed =
        QPixmap(":/Caret/Select_Handle_Single").toImage().convertToFormat(QImage::Format_RGB32);
    const QImage pressedPicture =
        QPixmap(":/Caret/Select_Handle_Single_Pressed").toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint middle(unpressed.width() / 2, unpressed.height() / 2);
    auto handleColour = [&](int position) {
        view->viewport()->repaint();
        const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.pixel(view->mapFromScene(
            item->mapToScene(item->handlePoint(position) + QPointF(middle.x(), middle.y()))));
    };
    auto handlePictures = {unpressed.pixel(middle), pressedPicture.pixel(middle)};
    auto isHandle = [&](QRgb c) {
        return std::find(handlePictures.begin(), handlePictures.end(), c) != handlePictures.end();
    };

    toEditMode(0);
    VXSoftKeyboardCursorSettingEvent range(1, 4, 4, 1);
    QCoreApplication::sendEvent(item, &range);
    ASSERT_TRUE(item->isHandleCaret());
    ticks.advance(400);
    ASSERT_TRUE(isHandle(handleColour(4)));

    // Away from the handles, at the selection's end: hidden while down, one character kept at the release.
    press(over(4));
    EXPECT_FALSE(item->isHandleCaret());
    EXPECT_FALSE(isHandle(handleColour(4)));
    EXPECT_FALSE(isHandle(handleColour(1)));
    release(over(4));
    EXPECT_TRUE(item->isHandleCaret());
    ASSERT_EQ(item->textCursor().selectedText(), "e");
    ticks.advance(400);

    // On the anchor handle (inside the line, so the press leaves it where it is): the flag is clear
    // while it is dragged, set again by the release.
    const int caret = item->anchorHandlePosition();
    const QPoint on = view->mapFromScene(item->mapToScene(item->handlePoint(caret) + QPointF(12, 13)));
    press(on);
    EXPECT_FALSE(item->isHandleCaret());
    release(on);
    EXPECT_TRUE(item->isHandleCaret());
    EXPECT_TRUE(item->textCursor().hasSelection());
}

// A press on a handle acts on the line 27 pixels above the finger; when the pressed handle sits at its
// line's start the point moves 24 pixels right, at its line's end 24 pixels left. The dragged end lands
// on the character boundary nearest that point (measured here from the line's own cursor positions).
TEST_F(GestureTest, APressOnAHandleAtALineEndActsTwentyFourPixelsIntoTheLine) {
    XVFB_REQUIRE_DISPLAY();
    delete item;
    item = make("Title\nTitle");
    struct Case {
        int anchor, caret; // the selection made on the soft keyboard
        int pressed;       // the handle pressed
        int shift;         // the expected horizontal move of the pressed point
    } cases[] = {
        {1, 5, 5, -24},  // caret handle at the first line's end
        {3, 0, 0, 24},   // caret handle at the text's start
        {4, 0, 4, 0},    // anchor handle inside the line: no move
        {8, 6, 6, 24},   // caret handle at the second line's start
        {1, 11, 11, -24} // caret handle at the text's end
    };
    auto nearest = [&](int position, double x) {
        const QTextBlock block = item->document()->findBlock(position);
        const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
        int best = block.position();
        for (int k = 0; k <= block.length() - 1; ++k)
            if (std::abs(line.cursorToX(k) - x) < std::abs(line.cursorToX(best - block.position()) - x))
                best = block.position() + k;
        return best;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        item->changeItemToSolidLineState();
        ticks.advance(400);
        toEditMode(0);
        VXSoftKeyboardCursorSettingEvent range(c.anchor, c.caret, c.caret, 1);
        QCoreApplication::sendEvent(item, &range);
        ASSERT_TRUE(item->isHandleCaret());
        ticks.advance(400);
        const int fixed = c.pressed == c.caret ? c.anchor : c.caret;
        const QPointF centre = item->handlePoint(c.pressed) + QPointF(12, 13);
        const QPoint at = view->mapFromScene(item->mapToScene(centre));
        // The handle's centre is the caret line's x; in line coordinates that is cursorToX + margin + 1.
        const double lineX = centre.x() - item->document()->documentMargin() - 1;
        const int expected = nearest(c.pressed, lineX + c.shift);
        if (c.shift != 0) {
            ASSERT_NE(expected, c.pressed) << "24 pixels must be more than half a character here";
        }
        press(at);
        EXPECT_EQ(item->caretHandlePosition(), expected);
        EXPECT_EQ(item->anchorHandlePosition(), fixed);
        release(at);
        EXPECT_EQ(item->textCursor().position(), expected);
        EXPECT_EQ(item->textCursor().anchor(), fixed);
        ticks.advance(400);
    }
}
