// The colour palette and the text colour tool on the private X server: the selection as it opens and
// the cursor drawn on it (pixels of the grabbed palette against the image table), the colours and
// states a pick, OK and Cancel send, the press looks, the drag rules inside the titler window, and
// the faded swatch of a disabled colour tool.
#include "TextToolsTestSupport.h"

#include <titler/ColorPalette.h>
#include <titler/TextColorToolBox.h>

#include <vxtoolkit/VXButtons.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

namespace {
using texttoolstest::tableColour;

// Each test works on a new palette built with #FFFFFF, the colour of button 0. The palette has no
// parent, so its position is in screen coordinates, which the drag test counts on.
class ColorPaletteTest : public texttoolstest::TextToolsTest {
protected:
    void SetUp() override {
        TextToolsTest::SetUp();
        palette.reset(new ColorPalette("#FFFFFF", nullptr));
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the checks
    // after open() still run on a palette that was not exposed.
    void open(const QString& colour) {
        palette->setCurrentColor(colour);
        palette->move(100, 100);
        palette->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette.get(), 30000));
    }
    // (colour, state) of every emission so far.
    static std::vector<std::pair<QString, int>> sent(const QSignalSpy& spy) {
        std::vector<std::pair<QString, int>> out;
        // Each emission is a list of QVariant in the order of the signal's arguments: the colour
        // first, then the state.
        for (const QList<QVariant>& args : spy)
            out.push_back({args.at(0).toString(), args.at(1).toInt()});
        return out;
    }
    // The point is given in the button's own coordinates and mapped to the palette's, because the
    // grabbed image starts at the palette's top-left corner. Widget and image coordinates match at
    // a device pixel ratio of 1.
    QColor pixelOfButton(const QImage& image, int id, QPoint at) {
        const QPoint corner = palette->colorButton(id)->mapTo(palette.get(), at);
        return image.pixelColor(corner);
    }

    // Without a parent widget nothing else deletes the palette, so the fixture owns it.
    std::unique_ptr<ColorPalette> palette;
};

TEST_F(ColorPaletteTest, OpeningSelectsTheColoursButtonAndDrawsTheCursorOnIt) {
    XVFB_REQUIRE_DISPLAY();
    // Thirty colours give the button ids 0 to 29, which these tests use up to the last. A table of
    // another length would make the ids below point at other colours, so the test stops here.
    ASSERT_EQ(30, palette->colorTable().size());
    EXPECT_EQ(QSize(640, 333), palette->size());
    EXPECT_TRUE(palette->isModal());
    EXPECT_TRUE(palette->windowFlags() & Qt::FramelessWindowHint);
    open("#FF8000");
    EXPECT_EQ(11, palette->currentIndex());
    EXPECT_EQ(BUTTON_STATE_SELECTED, palette->colorButton(11)->getButtonState());
    EXPECT_TRUE(palette->colorButton(11)->isSelected());
    // Button 0 belongs to #FFFFFF, the colour the palette was built with, so this also shows that
    // opening on another colour leaves no selection behind there.
    EXPECT_EQ(BUTTON_STATE_REST, palette->colorButton(0)->getButtonState());
    EXPECT_FALSE(palette->colorButton(0)->isSelected());

    // The cursor image frames the selected button (the swatch covers its inside); the others show
    // their skin.
    const QColor cursor = tableColour("TextToolPanel_Buttons/color_palette_select_cursor");
    // An invalid colour would let the EXPECT_NE checks below pass without proving anything, so the
    // image table entry is checked first.
    ASSERT_TRUE(cursor.isValid());
    const QImage shot = palette->grab().toImage();
    EXPECT_EQ(cursor, pixelOfButton(shot, 11, {1, 1}));
    EXPECT_EQ(cursor, pixelOfButton(shot, 11, {53, 46}));
    EXPECT_EQ(QColor("#FF8000"), pixelOfButton(shot, 11, {27, 24}));
    EXPECT_NE(cursor, pixelOfButton(shot, 0, {1, 1}));
    EXPECT_NE(cursor, pixelOfButton(shot, 12, {1, 1}));
    EXPECT_EQ(QColor("#FFF700"), pixelOfButton(shot, 12, {27, 24}));

    // The signal is matched by its signature text, so int_32 must be spelt as in the declaration;
    // with another spelling the spy would be invalid and record nothing. It is made after open(),
    // so what opening may send is not counted.
    QSignalSpy spy(palette.get(), SIGNAL(sendColorValue(QString, int_32)));
    QTest::mouseClick(palette->cancelButton(), Qt::LeftButton);
    EXPECT_EQ((std::vector<std::pair<QString, int>>{{"#FF8000", 2}}), sent(spy));
    EXPECT_FALSE(palette->isVisible());
}

// The second value tells the receiver what a colour means: 0 for a pick that may still be taken
// back, 1 for OK, 2 for Cancel with the colour the palette was opened on.
TEST_F(ColorPaletteTest, ReleasedColoursArePreviewsAndOkConfirmsTheLast) {
    XVFB_REQUIRE_DISPLAY();
    open("#FF8000");
    QSignalSpy spy(palette.get(), SIGNAL(sendColorValue(QString, int_32)));
    QTest::mouseClick(palette->colorButton(4), Qt::LeftButton);
    QTest::mouseClick(palette->colorButton(29), Qt::LeftButton);
    EXPECT_EQ(29, palette->currentIndex());
    EXPECT_EQ(BUTTON_STATE_SELECTED, palette->colorButton(29)->getButtonState());
    // Neither the first pick nor the opening colour keeps the selected look once button 29 is
    // picked.
    EXPECT_EQ(BUTTON_STATE_REST, palette->colorButton(4)->getButtonState());
    EXPECT_EQ(BUTTON_STATE_REST, palette->colorButton(11)->getButtonState());
    QTest::mouseClick(palette->okButton(), Qt::LeftButton);
    // Buttons 4 and 29 each send their colour with 0 when clicked, then OK repeats the last of
    // them, #FFC4FD, with 1.
    EXPECT_EQ((std::vector<std::pair<QString, int>>{{"#000000", 0}, {"#FFC4FD", 0}, {"#FFC4FD", 1}}),
              sent(spy));
    EXPECT_FALSE(palette->isVisible());

    // Opened again after picks, Cancel returns the new opening colour.
    spy.clear();
    open("#C80000");
    QTest::mouseClick(palette->colorButton(0), Qt::LeftButton);
    QTest::mouseClick(palette->cancelButton(), Qt::LeftButton);
    // Cancel sends #C80000 from this opening, neither the white just picked nor #FF8000 from the
    // first one.
    EXPECT_EQ((std::vector<std::pair<QString, int>>{{"#FFFFFF", 0}, {"#C80000", 2}}), sent(spy));

    // A colour outside the table selects no button; Cancel still returns it.
    spy.clear();
    open("#123456");
    // Button 10 is #C80000, the colour of the previous opening. A lookup that finds no button must
    // still clear the old selection.
    EXPECT_FALSE(palette->colorButton(10)->isSelected());
    EXPECT_EQ(BUTTON_STATE_REST, palette->colorButton(10)->getButtonState());
    QTest::mouseClick(palette->cancelButton(), Qt::LeftButton);
    EXPECT_EQ((std::vector<std::pair<QString, int>>{{"#123456", 2}}), sent(spy));
}

// The look under a press depends on whether the button was selected beforehand: button 11 shows
// the selected-pressed state, while button 3 and OK show the plain pressed one.
TEST_F(ColorPaletteTest, PressingShowsSelectedPressedOnTheSelectedButtonOnly) {
    XVFB_REQUIRE_DISPLAY();
    open("#FF8000");
    QTest::mousePress(palette->colorButton(11), Qt::LeftButton);
    EXPECT_EQ(BUTTON_STATE_SELECTED_PRESSED, palette->colorButton(11)->getButtonState());
    QTest::mouseRelease(palette->colorButton(11), Qt::LeftButton);
    QTest::mousePress(palette->colorButton(3), Qt::LeftButton);
    EXPECT_EQ(BUTTON_STATE_PRESSED, palette->colorButton(3)->getButtonState());
    QTest::mouseRelease(palette->colorButton(3), Qt::LeftButton);
    QTest::mousePress(palette->okButton(), Qt::LeftButton);
    EXPECT_EQ(BUTTON_STATE_PRESSED, palette->okButton()->getButtonState());
    QTest::mouseRelease(palette->okButton(), Qt::LeftButton);
    // Releasing OK hides the palette but does not destroy it, so the button's state can still be
    // read.
    EXPECT_EQ(BUTTON_STATE_REST, palette->okButton()->getButtonState());
}

TEST_F(ColorPaletteTest, DragsKeepTheCornerInsideTheWindow) {
    XVFB_REQUIRE_DISPLAY();
    // The palette is 640 by 333 in a window of 1920 by 1080, so its corner may go up to 1920 - 640
    // = 1280 across and 1080 - 333 = 747 down. With one axis out of range that axis is clamped;
    // with both out, as at (-20, -5), the palette does not move and keeps the starting corner
    // (200, 150).
    struct Case {
        const char* name;
        QPoint proposed;
        QPoint expected;
    } cases[] = {
        {"free", {300, 200}, {300, 200}},
        {"left of the window", {-20, 100}, {0, 100}},
        {"right of the window", {1300, 100}, {1280, 100}},
        {"below the window", {100, 800}, {100, 747}},
        {"beyond the top-left corner", {-20, -5}, {200, 150}},
        {"beyond the bottom-right corner", {1400, 900}, {200, 150}},
    };
    open("#FFFFFF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the same start for each case, because the two corner cases expect exactly this
        // position.
        palette->move(200, 150);
        // Without a window rectangle nothing moves.
        palette->setTitlerWindowRect(QRect());
        // The palette is held 30 right and 12 down from its corner, and the pointer is sent to the
        // proposed corner plus this offset. For the corner (-20, 100) the pointer goes to (10,
        // 112).
        const QPoint offset(30, 12);
        auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            // A move carries no changing button, only the mask of those held, as Qt itself reports
            // it. The local point is worked out anew for each event, since the palette may have
            // moved since the last one.
            QMouseEvent e(type, palette->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            // sendEvent() delivers at once, so the position can be checked on the next line
            // without waiting for the event loop.
            QApplication::sendEvent(palette.get(), &e);
        };
        send(QEvent::MouseButtonPress, palette->pos() + offset, Qt::LeftButton);
        send(QEvent::MouseMove, c.proposed + offset, Qt::LeftButton);
        EXPECT_EQ(QPoint(200, 150), palette->pos());
        palette->setTitlerWindowRect(QRect(0, 0, 1920, 1080));
        // The same move is sent again within the same press, so the drag must outlast the move
        // that was refused for want of a window.
        send(QEvent::MouseMove, c.proposed + offset, Qt::LeftButton);
        EXPECT_EQ(c.expected, palette->pos());
        send(QEvent::MouseButtonRelease, c.proposed + offset, Qt::NoButton);
        // After the release moves do nothing.
        send(QEvent::MouseMove, QPoint(400, 400) + offset, Qt::NoButton);
        // The corner (400, 400) lies inside the window, so a drag that was still going on would
        // have taken the palette there.
        EXPECT_EQ(c.expected, palette->pos());
    }
}

using TextColorToolBoxTest = texttoolstest::TextToolsTest;

// The colour is written out in decimal with the fixed alpha 76, so #393939 becomes 57, 57, 57.
// Text that is no colour gives black at the same alpha.
TEST_F(TextColorToolBoxTest, FadedFormsOfColours) {
    const std::pair<const char*, const char*> cases[] = {
        {"#FFFFFF", "rgba(255, 255, 255, 76)"},
        {"#000000", "rgba(0, 0, 0, 76)"},
        {"#FF0000", "rgba(255, 0, 0, 76)"},
        {"#393939", "rgba(57, 57, 57, 76)"},
        {"", "rgba(0, 0, 0, 76)"},
        {"not a colour", "rgba(0, 0, 0, 76)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, TextColorToolBox::getRgbaValue(c.first).toStdString()) << c.first;
}

TEST_F(TextColorToolBoxTest, TheSwatchFadesWhenDisabledAndAPaletteColourIsReported) {
    XVFB_REQUIRE_DISPLAY();
    TextColorToolBox tool(nullptr);
    EXPECT_EQ("#FFFFFF", tool.getColor());
    tool.setColor("#C80000");
    // Disabling changes the look alone: the style sheet gets the rgba form, in which C8 is 200,
    // and enabling below writes the plain #C80000 again.
    tool.setWidgetDisabled();
    EXPECT_FALSE(tool.getColorButtonWidget()->isEnabled());
    EXPECT_EQ(BUTTON_STATE_DISABLED, tool.getColorButtonWidget()->getButtonState());
    EXPECT_EQ("background-color:rgba(200, 0, 0, 76); border-radius:1px",
              tool.swatch()->styleSheet().toStdString());
    tool.setWidgetEnabled();
    EXPECT_TRUE(tool.getColorButtonWidget()->isEnabled());
    EXPECT_EQ("background-color:#C80000; border-radius:1px", tool.swatch()->styleSheet().toStdString());

    // Drawn, the disabled swatch is the colour at alpha 76 over the disabled skin.
    tool.setWidgetDisabled();
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool, 30000));
    const QImage shot = tool.grab().toImage();
    const QColor skin = tableColour("TextToolPanel_Buttons/Button_48_Disabled_Center");
    const QColor inside = shot.pixelColor(25, 24);
    // Blending gives colour * 76 / 255 plus skin * 179 / 255; for red the swatch adds 200 * 76 /
    // 255, about 60. Its green is 0, so the next line has the skin's part alone. The tolerance of
    // 2 takes up rounding.
    EXPECT_NEAR(inside.red(), (200 * 76 + skin.red() * (255 - 76)) / 255, 2);
    EXPECT_NEAR(inside.green(), (skin.green() * (255 - 76)) / 255, 2);

    QSignalSpy spy(&tool, SIGNAL(textColorChange(QString, int_32, int_32)));
    // This slot takes a colour and a state as the palette sends them. The tool keeps the colour,
    // puts it on the swatch and reports it with its own id 4 between colour and state.
    tool.getColorValue("#FFC4FD", 2);
    ASSERT_EQ(1, spy.count());
    EXPECT_EQ("#FFC4FD", spy.at(0).at(0).toString());
    EXPECT_EQ(4, spy.at(0).at(1).toInt());
    EXPECT_EQ(2, spy.at(0).at(2).toInt());
    EXPECT_EQ("#FFC4FD", tool.getColor());
    EXPECT_EQ("background-color:#FFC4FD; border-radius:1px", tool.swatch()->styleSheet().toStdString());
}
} // namespace
