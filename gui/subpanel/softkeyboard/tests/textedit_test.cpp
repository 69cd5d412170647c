// The keyboard's text box on the test's X server: stored spaces, the maximum character count and its
// warning, touches turned into taps, double taps, long presses and swipes (time stepped on the tick
// source), and the cursor's blink.
#include <softkeyboard/TextEdit.h>

#include "KeyboardTestSupport.h"

#include <vxtoolkit/VXTickSource.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTouchEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {
class TextEditTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        ticks = std::make_unique<VXTickSource>();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1280, 400);
        QPalette look = window->palette();
        look.setColor(QPalette::Window, QColor(40, 40, 40));
        window->setPalette(look);
        window->setAutoFillBackground(true);
        holder = new QWidget(window.get());
        holder->setGeometry(20, 20, 1240, 200);
        edit = new TextEdit(holder);
        edit->move(4, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        window.reset();
        ticks.reset();
        skbtest::KeyboardTest::TearDown();
    }
    void touch(QEvent::Type type, QPoint pos) {
        QTouchEvent::TouchPoint p(0);
        p.setPos(pos);
        p.setScreenPos(edit->viewport()->mapToGlobal(pos));
        p.setStartScreenPos(p.screenPos());
        p.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed
                   : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                              : Qt::TouchPointMoved);
        QTouchEvent e(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, p.state(), {p});
        QApplication::sendEvent(edit->viewport(), &e);
    }
    void tap(QPoint pos) {
        touch(QEvent::TouchBegin, pos);
        touch(QEvent::TouchEnd, pos);
    }
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        edit->keyEvent(&e);
    }
    std::unique_ptr<VXTickSource> ticks;
    std::unique_ptr<QWidget> window;
    QWidget* holder = nullptr;
    TextEdit* edit = nullptr;
};

TEST_F(TextEditTest, SpacesAreStoredAsNoBreakSpaces) {
    edit->insertPlainText("a b");
    EXPECT_EQ(edit->docText(), QString("a") + QChar(0xA0) + "b");
    edit->setDocText("x y", 3);
    EXPECT_EQ(edit->docText(), QString("x") + QChar(0xA0) + "y");
}

TEST_F(TextEditTest, MaximumCountCutsAndWarnsWithTheFieldsMaximum) {
    QSignalSpy warning(edit, &TextEdit::signalWarningBalloon);
    // 298 countable characters; the line feeds do not count.
    const QString text = QString(149, 'a') + "\n" + QString(149, 'b');
    edit->setDocText(text, text.size());
    edit->insertPlainText("wxyz");
    EXPECT_EQ(edit->docText(), text + "wx");
    ASSERT_EQ(warning.count(), 1);
    EXPECT_TRUE(warning.first().at(0).toString().contains("300"));
    EXPECT_FALSE(edit->canInsert("a"));

    edit->setDocText(QString(), 0);
    edit->setMaxCharacterCount(20);
    edit->insertPlainText(QString(25, 'c'));
    EXPECT_EQ(edit->docText(), QString(20, 'c'));
    EXPECT_TRUE(warning.last().at(0).toString().contains("20"));
    EXPECT_FALSE(warning.last().at(0).toString().contains("300"));

    // Already over a lowered maximum: nothing more goes in.
    edit->setMaxCharacterCount(10);
    edit->insertPlainText("d");
    EXPECT_EQ(edit->docText(), QString(20, 'c'));
}

TEST_F(TextEditTest, DoubleTapNeedsTimeAndPlace) {
    edit->setDocText("hello world", 11);
    QSignalSpy all(edit, &TextEdit::selectAllHappened);
    tap(QPoint(100, 40));
    ticks->advance(400);
    tap(QPoint(120, 40));
    EXPECT_EQ(all.count(), 1);
    EXPECT_EQ(edit->selectionMode(), 2);
    // Backspace with everything selected empties the document.
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->docText(), QString());

    edit->setDocText("hello world", 11);
    ticks->advance(1000);
    tap(QPoint(100, 40));
    ticks->advance(600);
    tap(QPoint(100, 40));
    ticks->advance(1000);
    tap(QPoint(100, 40));
    tap(QPoint(130, 40));
    EXPECT_EQ(all.count(), 1);

    // A first touch that moved 5 pixels is no first half.
    ticks->advance(1000);
    touch(QEvent::TouchBegin, QPoint(100, 40));
    touch(QEvent::TouchUpdate, QPoint(100, 40));
    touch(QEvent::TouchUpdate, QPoint(105, 40));
    touch(QEvent::TouchEnd, QPoint(105, 40));
    tap(QPoint(105, 40));
    EXPECT_EQ(all.count(), 1);
}

TEST_F(TextEditTest, LongPressSelectsTheCharacterWithBothHandles) {
    edit->setDocText("abcdef", 6);
    QTest::qWait(20);
    QTextCursor c(edit->document());
    c.setPosition(2);
    const QPoint over = edit->cursorRect(c).center() + QPoint(5, 0);
    touch(QEvent::TouchBegin, over);
    ticks->advance(1000);
    EXPECT_TRUE(edit->hasSlider());
    EXPECT_EQ(qAbs(edit->model().getDocSelectionEnd() - edit->model().getDocSelectionStart()), 1);
    EXPECT_TRUE(edit->leftHandle()->isVisible());
    EXPECT_TRUE(edit->rightHandle()->isVisible());
    touch(QEvent::TouchEnd, over);

    // Held after moving, it selects nothing.
    edit->setDocText("abcdef", 6);
    ticks->advance(1000);
    QMouseEvent press(QEvent::MouseButtonPress, over, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &press);
    QMouseEvent move(QEvent::MouseMove, over + QPoint(-20, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &move);
    ticks->advance(1000);
    EXPECT_FALSE(edit->hasSlider());
}

TEST_F(TextEditTest, SwipeAcrossAParagraphEndShowsTheNextOnce) {
    edit->setDocText("one\ntwo\nthree", 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(600, 40), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &press);
    for (int x = 580; x > 100; x -= 20) {
        QMouseEvent move(QEvent::MouseMove, QPoint(x, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &move);
    }
    EXPECT_EQ(edit->model().paragraphIndex(), 1);
    EXPECT_EQ(edit->model().getShowText(), "two");
}

TEST_F(TextEditTest, BlinkStopsWhileHiddenOrSelecting) {
    edit->setDocText("abc", 3);
    QWidget* bar = edit->cursorBar();
    bool was = bar->isVisible();
    ticks->advance(499);
    EXPECT_NE(bar->isVisible(), was);
    was = bar->isVisible();
    ticks->advance(499);
    EXPECT_NE(bar->isVisible(), was);

    edit->selectAll();
    was = bar->isVisible();
    ticks->advance(499 * 3);
    EXPECT_EQ(bar->isVisible(), was);

    edit->setDocText("abc", 3);
    edit->hide();
    ticks->advance(499 * 3);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(TextEditTest, CompositionShowsApostrophesAndCommitsWithout) {
    edit->updatePinYin("ni'hao", 6);
    EXPECT_TRUE(edit->hasPinYin());
    EXPECT_EQ(edit->toPlainText(), "ni'hao");
    QTextCursor c(edit->document());
    c.setPosition(3);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    edit->enterPinYin();
    EXPECT_FALSE(edit->hasPinYin());
    EXPECT_EQ(edit->docText(), "nihao");
}

TEST_F(TextEditTest, ShiftRightJumpsOverTheLeftHandle) {
    edit->setDocText("abcdef", 6);
    edit->setSelection(3, 2);
    ASSERT_TRUE(edit->hasSlider());
    QSignalSpy changed(edit, &TextEdit::textSelectionChanged);
    QKeyEvent shiftRight(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    edit->keyEvent(&shiftRight);
    EXPECT_EQ(edit->model().getDocSelectionStart(), 3);
    EXPECT_EQ(edit->model().getDocSelectionEnd(), 4);
    EXPECT_EQ(changed.count(), 1);
    // Past the document's end the move is refused.
    edit->setSelection(1, 6);
    edit->keyEvent(&shiftRight);
    EXPECT_EQ(edit->model().getDocSelectionEnd(), 6);
}

TEST_F(TextEditTest, FlickCoastsAlongALongParagraph) {
    edit->setDocShowParaBegin(QString(200, 'x'), 0);
    ASSERT_TRUE(edit->model().hasBackEllipsis());
    touch(QEvent::TouchBegin, QPoint(600, 40));
    touch(QEvent::TouchUpdate, QPoint(600, 40));
    touch(QEvent::TouchUpdate, QPoint(560, 40));
    touch(QEvent::TouchEnd, QPoint(560, 40));
    EXPECT_EQ(edit->model().leftCut(), 0);
    ticks->advance(33 * 3);
    EXPECT_GT(edit->model().leftCut(), 0);
    EXPECT_TRUE(edit->model().hasFrontEllipsis());
    // The finger lifted: no tap, no selection.
    EXPECT_FALSE(edit->hasSlider());
}

TEST_F(TextEditTest, TapAndHandleDragAreLoggedWithoutText) {
    edit->setDocText("secret words", 12);
    tap(QPoint(60, 40));
    ticks->advance(1000);
    edit->setSelection(0, 3);
    QTextCursor c(edit->document());
    c.setPosition(8);
    const QRect r = edit->cursorRect(c);
    QWidget* host = edit->rightHandle()->parentWidget();
    const QPoint at = edit->viewport()->mapTo(host, r.center());
    QSignalSpy changed(edit, &TextEdit::textSelectionChanged);
    emit edit->rightHandle()->draged(at.x(), at.y());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(edit->model().getDocSelectionEnd(), 8);
    QStringList texts;
    for (const QString& line : operationLog())
        texts << line.mid(line.indexOf("[Keyboard"));
    EXPECT_EQ(texts, (QStringList{"[Keyboard TextEdit] 205: Single Tap",
                                  "[Keyboard TextEdit] 209: Drag Bell Caret"}));
    EXPECT_FALSE(operationLog().join('\n').contains("secret"));
}

TEST_F(TextEditTest, AuxiliaryOperations) {
    // The lock-out holds the cursor reports back; the moves themselves still happen.
    edit->setDocText("abcd", 4);
    QSignalSpy cursor(edit, &TextEdit::textCursorPosChanged);
    key(Qt::Key_Left);
    ASSERT_EQ(cursor.count(), 1);
    EXPECT_EQ(cursor.at(0).at(0).toUInt(), 3u);
    edit->setCursorChangeLockOut(true);
    key(Qt::Key_Left);
    EXPECT_EQ(cursor.count(), 1);
    EXPECT_EQ(edit->model().getDocCursor(), 2);
    edit->setCursorChangeLockOut(false);
    key(Qt::Key_Right);
    ASSERT_EQ(cursor.count(), 2);
    EXPECT_EQ(cursor.at(1).at(0).toUInt(), 3u);

    // A part of the shown text selected in the widget, cut at the text's end.
    edit->selectPartText(1, 2);
    EXPECT_EQ(edit->textCursor().selectedText(), "bc");
    edit->selectPartText(2, 10);
    EXPECT_EQ(edit->textCursor().selectedText(), "cd");

    // The flick's end: start and end points closer than 3 pixels horizontally.
    edit->setStartPoint(QPoint(2, 50));
    EXPECT_TRUE(edit->isFlickEnd());
    edit->setStartPoint(QPoint(3, 50));
    EXPECT_FALSE(edit->isFlickEnd());
    edit->setAutoFlick(true);
    EXPECT_TRUE(edit->isAutoFilck());
    edit->setAutoFlick(false);
    EXPECT_FALSE(edit->isAutoFilck());
}

TEST_F(TextEditTest, LooksRightOnScreen) {
    edit->setDocText(QString("The quick brown fox jumps over the lazy dog ").repeated(3), 20);
    edit->setSelection(4, 9);
    QTest::qWait(50);
    skbtest::keepPicture(xvfb::grabScreen().copy(window->geometry()), "textedit");
    EXPECT_TRUE(edit->model().hasBackEllipsis());
}
} // namespace
