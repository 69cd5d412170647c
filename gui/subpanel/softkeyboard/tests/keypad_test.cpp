// The key pad on the test's X server: rebuilds inside a tap, the looks of the mode and caps-lock keys,
// the preview balloon and its 100 ms (stepped on the tick source), what a tap types and logs.
#include <softkeyboard/KeysysConvert.h>
#include <softkeyboard/VXSoftKeyBoard.h>
#include <softkeyboard/VXSoftKeyBoardTitler.h>

#include "KeyboardTestSupport.h"

#include <vxtoolkit/VXTickSource.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {
// Records what the pad types: "code:value" per press or release.
class RecordingInjector : public IKeyInjector {
public:
    explicit RecordingInjector(QStringList* out) : m_out(out) {}
    void kbdms_send_button_event(unsigned short code, int value) override {
        *m_out << QStringLiteral("%1:%2").arg(code).arg(value);
    }

private:
    // Borrowed, not owned: the list must outlive the pad that holds the injector. In the fixture
    // it does, as TearDown destroys the window, and the pad with it, while the list is still a
    // live member.
    QStringList* m_out;
};

// Gives each test a fresh window with a pad in it and an injector that records key events instead
// of sending them. A test picks a page with show(), taps keys through QTest and then checks the
// recorded events, the pad's accessors or the operation log.
class KeyPadTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1280, 500);
        QPalette look = window->palette();
        look.setColor(QPalette::Window, QColor(60, 60, 60));
        window->setPalette(look);
        window->setAutoFillBackground(true);
        Balloon::s_ParentWindow = window.get();
        // The pad is a descendant of the window, as the mapTo calls in the tests require, so Qt
        // deletes it with the window and the raw pointer needs no delete.
        pad = new VXSoftKeyBoard(nullptr, window.get(), std::make_unique<RecordingInjector>(&typed));
        pad->move(13, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        // googletest runs TearDown even when SetUp stopped early, so the window may be null here;
        // resetting an empty unique_ptr does nothing.
        window.reset();
        // The static pointer outlives the fixture, so it is cleared, or it would go on pointing at
        // the destroyed window.
        Balloon::s_ParentWindow = nullptr;
        KeysysConvert::clearInstance();
        skbtest::KeyboardTest::TearDown();
    }
    void show(uint32_t language, uint32_t mode, uint32_t page, int set = 0) {
        // The key codes are mapped before the pad is rebuilt. This call also creates the
        // KeysysConvert instance if there is none, which is why TearDown clears it.
        KeysysConvert::getInstance()->changeKeyboardMapping(set);
        KEYBOARD_STATE s;
        s.language = language;
        s.mode = mode;
        s.page = page;
        pad->readData(&s);
    }
    // Gives one "text|style sheet" entry per label, such as "ABC|color:green;". The callers
    // compare whole lists, so the order of the child labels counts as well.
    QStringList labelsOf(QWidget* key) {
        QStringList out;
        for (QLabel* l : key->findChildren<QLabel*>())
            out << l->text() + "|" + l->styleSheet();
        return out;
    }
    std::unique_ptr<QWidget> window;
    VXSoftKeyBoard* pad = nullptr;
    QStringList typed;
};

// A tap on the symbol switch rebuilds the pad while that very button is still handling its
// release, so deleting it at once would pull the object from under its own event handler. Replaced
// keys are therefore hidden and kept until the next rebuild. The QPointers show this: they turn
// null only when the button is really deleted.
TEST_F(KeyPadTest, OldButtonsGoOnlyAtTheFollowingRebuild) {
    show(0, 0, 0);
    QPointer<SoftKeyBoardButton> symbolSwitch = pad->symbolSwitchKey();
    ASSERT_TRUE(symbolSwitch);
    QPointer<SoftKeyBoardButton> letter = pad->findKey("q");
    // The window rebuilds the pad inside the tap's signal, as it does for the symbol switch.
    QObject::connect(pad, &VXSoftKeyBoard::signalSwitchNumSender, pad, [this] { show(0, 2, 0, 2); });
    // The connection is direct, since everything lives in one thread, so show() runs inside this
    // click and the pad already holds the symbol page when it returns.
    QTest::mouseClick(symbolSwitch, Qt::LeftButton);
    ASSERT_EQ(pad->currentButtons().size(), 41); // the 42 rows of "020" less the page indicator
    ASSERT_NE(pad->currentPageButton(), nullptr);
    EXPECT_EQ(pad->currentPageButton()->labelText(), "1/3");
    EXPECT_TRUE(symbolSwitch);
    EXPECT_TRUE(letter);
    EXPECT_TRUE(symbolSwitch->isHidden());
    EXPECT_TRUE(pad->retiredButtons().contains(symbolSwitch.data()));
    // The second rebuild frees the keys of the first page, while the page it replaces, this
    // indicator included, is retired in its turn.
    QPointer<PageButton> indicator = pad->currentPageButton();
    show(0, 2, 1, 3);
    EXPECT_FALSE(symbolSwitch);
    EXPECT_FALSE(letter);
    EXPECT_TRUE(indicator);
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_EQ(pad->currentPageButton()->labelText(), "2/3");
}

// Every key a pad shows does something: the places the layouts keep free (the file-name pads' left
// of the bottom row, the width key's place on a Latin symbol page) show no blank grey key.
TEST_F(KeyPadTest, NoShownKeyIsABlankDisabledOne) {
    const struct {
        uint32_t language, mode, page;
        int set;
    } pads[] = {{11, 0, 0, 5}, {11, 2, 0, 5}, {9, 2, 0, 0}, {0, 0, 0, 0}};
    for (const auto& p : pads) {
        show(p.language, p.mode, p.page, p.set);
        int placeholders = 0;
        for (SoftKeyBoardButton* key : pad->currentButtons()) {
            const std::string name = key->getKey().toStdString();
            // The comparison adds 1 for each key of type "115", the type of the layout's free
            // places. Such a key may exist as long as it is hidden.
            placeholders += key->getType() == QLatin1String("115");
            EXPECT_TRUE(!key->isVisibleTo(window.get()) || key->isEnabled())
                << p.language << p.mode << p.page << " " << name;
        }
        if (p.language == 11) {
            EXPECT_GT(placeholders, 0) << "the layout keeps its free place";
        }
    }
}

// The key comes in two forms: language 0 shows text and has no image, language 3 shows an image
// and has no text. In both, the skin name at index 1 carries the state, "Selected" when on and
// "Function" when off; the image form also swaps its picture.
TEST_F(KeyPadTest, CapsLockLooks) {
    show(0, 0, 0);
    SoftKeyBoardButton* caps = pad->capsLockKey();
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->text(), QStringLiteral("大写锁定"));
    EXPECT_EQ(caps->imageNames().value(1), "Function_Rest_Left");
    EXPECT_EQ(caps->getImage(), nullptr);
    pad->setCapsLockColor(true);
    EXPECT_EQ(caps->imageNames().value(1), "Selected_Rest_Left");
    pad->setCapsLockColor(false);
    EXPECT_EQ(caps->imageNames().value(1), "Function_Rest_Left");

    show(3, 0, 0);
    // The rebuild made new keys, so the pointer has to be fetched again; the old one belongs to a
    // retired button.
    caps = pad->capsLockKey();
    EXPECT_TRUE(caps->text().isEmpty());
    ASSERT_NE(caps->getImage(), nullptr);
    EXPECT_EQ(*caps->getImage(), QImage(":/SoftKeyBoard_Buttons/CapsLock"));
    pad->setCapsLockColor(true);
    EXPECT_EQ(*caps->getImage(), QImage(":/SoftKeyBoard_Buttons/CapsLock_g"));
    EXPECT_EQ(caps->imageNames().value(1), "Selected_Rest_Left");
}

// The same argument can light different halves: setABCColor(0) turns the second label green for
// language 0 but the first one for language 9. The text sits in child labels, because one button
// text could not carry two colours, so the key's own text stays empty.
TEST_F(KeyPadTest, ActiveHalfOfTheModeKeysIsGreen) {
    show(0, 0, 0);
    pad->setABCColor(0);
    EXPECT_EQ(labelsOf(pad->languageSwitchKey()),
              (QStringList{"ABC|color:black;", QStringLiteral("拼音|color:green;")}));
    EXPECT_TRUE(pad->languageSwitchKey()->text().isEmpty());
    show(9, 0, 0);
    pad->setABCColor(0);
    EXPECT_EQ(labelsOf(pad->languageSwitchKey()),
              (QStringList{"ABC|color:green;", QStringLiteral("á|color:black;")}));
    show(0, 3, 0);
    pad->setHalfAndFullColor(3);
    EXPECT_EQ(labelsOf(pad->fullHalfKey()),
              (QStringList{QStringLiteral("全角|color:green;"), QStringLiteral("半角|color:black;")}));
    // A page without the key: nothing happens.
    show(9, 2, 0);
    EXPECT_EQ(pad->fullHalfKey(), nullptr);
    pad->setHalfAndFullColor(2);
}

TEST_F(KeyPadTest, PreviewHidesHundredMillisecondsAfterRelease) {
    // With the tick source in place the 100 ms are stepped by hand, so the limit can be checked to
    // the millisecond: still visible after 99, hidden after 1 more.
    VXTickSource ticks;
    show(9, 0, 0);
    SoftKeyBoardButton* w = pad->findKey("w");
    QTest::mousePress(w, Qt::LeftButton);
    QWidget* preview = pad->previewSurface();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The preview stands on the key's top edge, centred over it.
    const QRect key(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    // QRect::bottom() is top + height - 1, the last row inside, so + 1 gives the row where the key
    // begins.
    EXPECT_EQ(preview->geometry().bottom() + 1, key.top());
    // Centres are whole numbers, so an odd and an even width may differ by one pixel.
    EXPECT_LE(qAbs(preview->geometry().center().x() - key.center().x()), 1);
    QTest::mouseRelease(w, Qt::LeftButton);
    EXPECT_TRUE(pad->previewTimerActive());
    ticks.advance(99);
    EXPECT_TRUE(preview->isVisible());
    ticks.advance(1);
    EXPECT_FALSE(preview->isVisible());

    // A second key within the 100 ms takes the preview at once.
    QTest::mouseClick(w, Qt::LeftButton);
    // Half of the delay has run. If the press on "e" did not stop the timer, the new preview would
    // vanish 50 ms later with the key still held.
    ticks.advance(50);
    SoftKeyBoardButton* e = pad->findKey("e");
    QTest::mousePress(e, Qt::LeftButton);
    EXPECT_FALSE(pad->previewTimerActive());
    EXPECT_EQ(static_cast<QPushButton*>(preview)->text(), "e");
    QTest::mouseRelease(e, Qt::LeftButton);
    ticks.advance(100);
    EXPECT_FALSE(preview->isVisible());

    // A function key shows nothing and starts no timer.
    QTest::mouseClick(pad->findKey(QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(pad->previewTimerActive());
}

TEST_F(KeyPadTest, TapLogsTheKeyTypeNeverTheLetter) {
    show(9, 0, 0);
    typed.clear();
    QTest::mouseClick(pad->findKey("z"), Qt::LeftButton);
    // One tap gives two entries for the same code, value 1 for the press and 0 for the release.
    EXPECT_EQ(typed, (QStringList{"44:1", "44:0"}));
    const QStringList log = operationLog();
    // Checked with ASSERT because log[0] is read next; the single line also shows that press and
    // release are logged as one tap.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith("[Keyboard Key] 200: Tap (1) Key")) << log[0].toStdString();
    EXPECT_FALSE(log[0].contains('z'));
}

// This key draws its digit with a child label over the full 94 by 82 area, so its own text is
// empty. Its tap has to type code 11 and must not raise the signal that switches the page.
TEST_F(KeyPadTest, ZeroKeyTypesItsDigitWithoutSignal) {
    show(0, 2, 0, 2);
    SoftKeyBoardButton* zero = pad->findKey("0");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getType(), "116");
    EXPECT_TRUE(zero->text().isEmpty());
    const QList<QLabel*> labels = zero->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "0");
    EXPECT_EQ(labels[0]->geometry(), QRect(0, 0, 94, 82));
    QSignalSpy spy(pad, &VXSoftKeyBoard::signalSwitchNumSender);
    typed.clear();
    QTest::mouseClick(zero, Qt::LeftButton);
    EXPECT_EQ(typed, (QStringList{"11:1", "11:0"}));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(KeyPadTest, FunctionKeysSendTheirFixedKeysOrSignals) {
    show(9, 0, 0);
    QSignalSpy shift(pad, &VXSoftKeyBoard::signalShiftSender);
    QSignalSpy caps(pad, &VXSoftKeyBoard::signalCapslockSender);
    typed.clear();
    QTest::mouseClick(pad->spaceKey(), Qt::LeftButton);
    QTest::mouseClick(pad->findKey(QStringLiteral("Delete")), Qt::LeftButton);
    // Compared before the caps-lock tap, which is checked by its signal alone.
    EXPECT_EQ(typed, (QStringList{"57:1", "57:0", "111:1", "111:0"}));
    QTest::mouseClick(pad->capsLockKey(), Qt::LeftButton);
    EXPECT_EQ(caps.count(), 1);
    EXPECT_EQ(shift.count(), 0);
}

TEST_F(KeyPadTest, SpanishPairTypesTheShiftedSecondCharacter) {
    show(6, 0, 1);
    typed.clear();
    QTest::mouseClick(pad->findKey(QStringLiteral("¿?")), Qt::LeftButton);
    // Shift, "?" on the slash key, Shift up, then cursor left between the pair.
    EXPECT_EQ(typed, (QStringList{"42:1", "53:1", "53:0", "42:0", "105:1", "105:0"}));
}

// The switch key's label depends on both the flag and the language: language 8 shows its kana with
// the flag set and "ABC" without, while language 9 shows "ABC" even with the flag set.
TEST_F(KeyPadTest, SpaceAndSymbolSwitchLabelsFollowTheWindow) {
    show(0, 0, 0);
    pad->SpaceChange(true);
    EXPECT_EQ(pad->spaceKey()->text(), QStringLiteral("后一个"));
    pad->SpaceChange(false);
    EXPECT_EQ(pad->spaceKey()->text(), QStringLiteral("空格"));
    show(8, 2, 0, 2);
    pad->setFirstButtonShow(true);
    EXPECT_EQ(pad->symbolSwitchKey()->text(), QStringLiteral("あいう"));
    EXPECT_EQ(pad->symbolSwitchKey()->font().pixelSize(), 24);
    pad->setFirstButtonShow(false);
    EXPECT_EQ(pad->symbolSwitchKey()->text(), "ABC");
    show(9, 2, 0, 2);
    pad->setFirstButtonShow(true);
    EXPECT_EQ(pad->symbolSwitchKey()->text(), "ABC");
}

TEST_F(KeyPadTest, WonSignUsesTheKoreanFamily) {
    show(2, 2, 1, 3);
    SoftKeyBoardButton* won = pad->findKey(QStringLiteral("￦"));
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->styleSheet().contains("YDGothic 100 Pro")) << won->styleSheet().toStdString();
    QTest::mousePress(won, Qt::LeftButton);
    // family() returns the name that was asked for, so this holds even where the font is not
    // installed.
    EXPECT_EQ(pad->previewSurface()->font().family(), "YDGothic 100 Pro");
    QTest::mouseRelease(won, Qt::LeftButton);
}

TEST_F(KeyPadTest, LooksRightOnScreen) {
    auto* titler = new VXSoftKeyBoardTitler(window.get());
    titler->SetTitlerName("Title");
    titler->move(8, 20);
    titler->show();
    show(0, 0, 0);
    pad->setABCColor(0);
    // The key stays pressed until the picture is taken, so that its preview is in it.
    QTest::mousePress(pad->findKey("g"), Qt::LeftButton);
    // Running the event loop lets the pending paints reach the X server before the screen is
    // grabbed.
    QTest::qWait(50);
    // The cut-out starts at the window's top left corner, so window coordinates from mapTo can be
    // used directly as pixel positions in the picture.
    QImage shot = xvfb::grabScreen().copy(window->geometry());
    skbtest::keepPicture(shot, "keypad_000");
    // Both skins are light, as the keys' labels are black (the function keys' two-coloured ones black
    // and green): a text key with its grey skin, a function key with the lighter one.
    const QPoint letter = pad->findKey("q")->mapTo(window.get(), QPoint(40, 10));
    const QPoint function = pad->findKey(QStringLiteral("删除"))->mapTo(window.get(), QPoint(10, 10));
    EXPECT_GT(qGray(shot.pixel(letter)), 180);
    // Grey runs from 0 to 255. With a letter skin at 200 the function skin must be above 230, so
    // the two checks together need a letter skin between 181 and 224.
    EXPECT_GT(qGray(shot.pixel(function)), qGray(shot.pixel(letter)) + 30);
    QTest::mouseRelease(pad->findKey("g"), Qt::LeftButton);
    show(0, 2, 0, 2);
    pad->setFirstButtonShow(true);
    pad->setHalfAndFullColor(2);
    QTest::qWait(50);
    skbtest::keepPicture(xvfb::grabScreen().copy(window->geometry()), "keypad_020");
    // A few more pages for a person to look at.
    struct Page {
        uint32_t language, mode, page;
        int set;
        const char* name;
    };
    // These pages are only saved, not checked, and nothing is written unless VX_SCREENSHOT_DIR is
    // set.
    for (const Page& p : {Page{2, 0, 1, 0, "keypad_201"}, Page{8, 3, 1, 3, "keypad_831"},
                          Page{11, 2, 0, 5, "keypad_1120"}, Page{6, 1, 1, 1, "keypad_611"}}) {
        show(p.language, p.mode, p.page, p.set);
        QTest::qWait(30);
        skbtest::keepPicture(xvfb::grabScreen().copy(window->geometry()), p.name);
    }
}

// The window's slot the title bar calls.
class ClosingWindow : public QWidget {
    Q_OBJECT
public:
    int closes = 0;
public slots:
    // The test makes no connection to this slot: the title bar reaches it through the widget it
    // was given, so the slot's name and signature must stay as they are.
    void slotCloseWindowHandlerByCloseBtn() { ++closes; }
};

TEST_F(KeyPadTest, CloseButtonLogsAndCallsTheWindow) {
    ClosingWindow owner;
    auto* titler = new VXSoftKeyBoardTitler(&owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 30000));
    EXPECT_EQ(titler->size(), QSize(1264, 51));
    EXPECT_EQ(titler->closeButton()->size(), QSize(104, 48));
    QTest::mouseClick(titler->closeButton(), Qt::LeftButton);
    EXPECT_EQ(owner.closes, 1);
    const QStringList log = operationLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith("[Keyboard Title] 210: Tap Close Button")) << log[0].toStdString();
}

// Checks sizes and positions without the fixture and without showing the parent, so the test sets
// and clears the static parent pointer itself.
TEST(BalloonTest, PreviewAndTipGeometry) {
    XVFB_REQUIRE_DISPLAY();
    QWidget parent;
    parent.resize(800, 600);
    Balloon::s_ParentWindow = &parent;
    Balloon balloon;
    Balloon::tagBalloon_t preview;
    preview.anchor = QRect(300, 300, 94, 82);
    preview.text = "a";
    preview.width = 100;
    QPushButton* s = balloon.showButtonText(preview, QFont("KDT"), &parent);
    EXPECT_EQ(s->size(), QSize(120, 93));
    EXPECT_EQ(s->geometry().bottom() + 1, 300);
    // The balloon is centred on the anchor: its right edge 393 less half its width, 47, is the
    // middle at 346, and half the balloon's 120 pixels further left gives x = 286.
    EXPECT_EQ(s->x(), 300 + 93 - 47 - 60);
    EXPECT_EQ(s->font().pixelSize(), 36);

    Balloon::tagBalloon_t tip;
    tip.anchor = QRect(20, 100, 1240, 136);
    tip.arrowType = 0;
    QFont font("KDT");
    font.setPixelSize(36);
    // A text whose widest line the font measures at w pixels gives a balloon of w + 60.
    tip.text = "Warning";
    const int w = QFontMetrics(font).horizontalAdvance(tip.text);
    s = balloon.showPromptText(tip, font, 1, &parent);
    EXPECT_EQ(s->width(), w + 60);
    // bottom() is the anchor's last row, 100 + 136 - 1 = 235, so the tip overlaps the anchor by
    // one pixel row.
    EXPECT_EQ(s->y(), tip.anchor.bottom());
    EXPECT_LE(qAbs(s->geometry().center().x() - tip.anchor.center().x()), 1);
    const int oneLine = balloon.textRect().height();
    tip.text = "one\ntwo\nthree";
    balloon.showPromptText(tip, font, 1, &parent);
    // boundingRect() for a plain string does not break at newlines, so it measures the height of a
    // single line, and three lines need three times that.
    EXPECT_EQ(balloon.textRect().height(), 3 * QFontMetrics(font).boundingRect(tip.text).height());
    EXPECT_GT(balloon.textRect().height(), oneLine);
    // Cleared while the parent still exists, as it is a local and is destroyed when the test
    // returns.
    Balloon::s_ParentWindow = nullptr;
}
} // namespace

#include "keypad_test.moc"
