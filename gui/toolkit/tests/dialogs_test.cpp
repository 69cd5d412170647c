// Dialogs on the X server: sizes as the window manager side sees them (xdotool), growth for a long
// detail text, the mask, the button row, release outside, the loading icon and the current dialog.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXDialogs.h>

#include <QFontMetrics>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test builds its dialogs as locals over a 1280 x 768 parent. They are destroyed at the end
// of the test body, before the fixture's parent, so the parent never deletes a dialog on the
// stack.
class ToolkitDialogs : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        parent.reset(vxtest::exposedWindow(1280, 768));
        if (!parent)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    }
    // Shows the dialog and gives the size xdotool reports for its window.
    QSize shownSize(QWidget* dialog) {
        dialog->show();
        // xdotool is asked only once the window is on the screen. EXPECT is used because
        // googletest's ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 30000));
        return xvfb::xdotoolWindowGeometry(dialog->winId()).size();
    }
    std::unique_ptr<QWidget> parent;
    // Handed to the dialogs by pointer, and they write the pixel size of their design into it,
    // which tests read back. It lives in the fixture so that it outlasts them.
    QFont font;
};

TEST_F(ToolkitDialogs, SizesOfTheSixDesigns) {
    using D = VXMessageDialog;
    // The progress form of each width is 32 px taller: 306 against 274.
    const struct {
        D::DesignType design;
        QSize size;
    } rows[] = {{D::DESIGN_SMALL, {463, 274}},          {D::DESIGN_MEDIUM, {720, 274}},
                {D::DESIGN_LARGE, {727, 274}},          {D::DESIGN_SMALL_PROGRESS, {463, 306}},
                {D::DESIGN_MEDIUM_PROGRESS, {720, 306}}, {D::DESIGN_LARGE_PROGRESS, {727, 306}}};
    for (const auto& r : rows) {
        std::unique_ptr<VXMessageDialog> d;
        // Odd design numbers go through the constructor that takes the design, even ones through
        // the one that takes a message, where the design is the last field.
        if (r.design % 2 == 1) {
            d.reset(new VXMessageDialog(parent.get(), r.design, false));
        } else {
            _tagMessage m{"Export", "0010", "Exporting", "file.mxf", "", r.design};
            d.reset(new VXMessageDialog(m, parent.get(), false));
        }
        EXPECT_EQ(shownSize(d.get()), r.size) << r.design;
        // Centred on the parent.
        EXPECT_EQ(d->pos(), QPoint(640 - r.size.width() / 2, 384 - r.size.height() / 2)) << r.design;
        vxtest::keepPicture(vxtest::screenOf(d.get()), QStringLiteral("dialog-design-%1").arg(r.design));
    }
}

TEST_F(ToolkitDialogs, ThreeLineDetailGrowsTheLargeDesign) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_LARGE, false);
    d.setFont(&font);
    _tagMessage m{"Error", "0031", "The file cannot be read.", "first line\nsecond line\nthird line", "", 5};
    d.setText(m, false);
    d.addButton("OK");
    // The third line adds 28 px to the usual 274.
    EXPECT_EQ(shownSize(&d), QSize(727, 302));
    EXPECT_EQ(d.lineCount(), 3);
    // The button moves down with the lower edge: 228 + 48 = 276 is 26 px above 302, and 576 + 128
    // = 704 is 23 px from the right edge of 727.
    EXPECT_EQ(d.buttons()[0]->geometry(), QRect(576, 228, 128, 48));
    vxtest::keepPicture(vxtest::screenOf(&d), "dialog-three-lines");
}

TEST_F(ToolkitDialogs, TwoLinesKeepTheSize) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_SMALL, false);
    d.setFont(&font);
    _tagMessage m{"Note", "", "Saved.", "one\ntwo", "", 1};
    d.setText(m, false);
    // Two lines still fit the usual height, so growth starts with the third.
    EXPECT_EQ(shownSize(&d), QSize(463, 274));
    EXPECT_EQ(d.lineCount(), 2);
}

TEST_F(ToolkitDialogs, MaskKeepsItsFirstSize) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_SMALL, false);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, 30000));
    // Taken before the mask exists, at a point that the mask will cover, as the value to compare
    // the darkened pixel with.
    const QColor before = vxtest::screenOf(&d).pixelColor(300, 100);
    d.ShowORHideMask(true);
    ASSERT_NE(d.mask(), nullptr);
    // The mask leaves a rim of the 463 x 274 dialog free: 9 px left, 6 above, 8 right and 9 below.
    EXPECT_EQ(d.mask()->geometry(), QRect(9, 6, 446, 259));
    // Polled, because the new drawing reaches the screen some time after the call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return vxtest::screenOf(&d).pixelColor(300, 100).red() < before.red(); }))
        << "the mask darkens the dialog";
    vxtest::keepPicture(vxtest::screenOf(&d), "dialog-masked");
    // The mask is hidden and shown again after the resize, so it has every chance to adapt to 600
    // x 400, and still keeps the old rectangle.
    d.setFixedSize(600, 400);
    d.ShowORHideMask(false);
    d.ShowORHideMask(true);
    EXPECT_EQ(d.mask()->geometry(), QRect(9, 6, 446, 259));
}

TEST_F(ToolkitDialogs, ButtonRowFillsFromTheRightAndCloses) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_LARGE, false);
    d.setFont(&font);
    // The dialog has set the caller's font to the size of the large design; the small design gives
    // 20 in a later test.
    EXPECT_EQ(font.pixelSize(), 24);
    d.addButton("Cancel");
    d.addButton("OK");
    // Five buttons exist whatever number is added; addButton fills the next one, and the list
    // keeps the order of adding.
    ASSERT_EQ(d.buttons().size(), 5);
    EXPECT_EQ(d.buttons()[0]->x(), 576);
    EXPECT_EQ(d.buttons()[0]->text(), "Cancel");
    // The second button stands 138 px further left: its width of 128 and a gap of 10.
    EXPECT_EQ(d.buttons()[1]->x(), 438);
    EXPECT_EQ(d.buttons()[1]->text(), "OK");
    // isHidden is asked rather than isVisible, because before the dialog is shown none of its
    // children is visible, the two in use included.
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(d.buttons()[i]->isHidden());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, 30000));
    VXPushbutton* ok = d.buttons()[1];
    // Released outside: stays open, nothing chosen.
    QTest::touchEvent(&d, xvfb::QtEnvironment::touchDevice()).press(0, QPoint(60, 24), ok);
    // The point is in the button's own coordinates, near the middle of its 128 x 48 px. Each
    // touchEvent statement sends its event when its temporary ends, so the state can be read right
    // after.
    EXPECT_EQ(ok->getButtonState(), BUTTON_STATE_PRESSED);
    // A point 100 px above the button, under the same touch id, so it continues the press instead
    // of starting a new one.
    QTest::touchEvent(&d, xvfb::QtEnvironment::touchDevice()).move(0, QPoint(60, -100), ok);
    QTest::touchEvent(&d, xvfb::QtEnvironment::touchDevice()).release(0, QPoint(60, -100), ok);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.getButtonInfo(), "");
    // Leaving the button also takes back the pressed look, so the next press starts from rest.
    EXPECT_EQ(ok->getButtonState(), BUTTON_STATE_REST);
    // Released on it: closes with its text.
    QTest::touchEvent(&d, xvfb::QtEnvironment::touchDevice()).press(0, QPoint(60, 24), ok);
    QTest::touchEvent(&d, xvfb::QtEnvironment::touchDevice()).release(0, QPoint(60, 24), ok);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.getButtonInfo(), "OK");
}

TEST_F(ToolkitDialogs, CheckBoxAndCancelButtonPlaces) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_SMALL, false);
    d.setFont(&font);
    auto* box = new VXCheckbox(nullptr);
    auto* label = new QLabel("Do not show again");
    // The last argument is the text of the button that comes with the check box, which lands in
    // the first place of the row.
    d.setCheckBox(box, label, "OK");
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_EQ(box->geometry(), QRect(25, 206, 36, 36));
    // The box ends at 25 + 36 = 61, so the label follows after 8 px.
    EXPECT_EQ(label->pos(), QPoint(69, 209));
    EXPECT_EQ(d.buttons()[0]->text(), "OK");
    EXPECT_FALSE(d.isCheckedCheckBox());
    box->setChecked(true);
    // The answer follows the box's present state, not the one it had when it was handed over.
    EXPECT_TRUE(d.isCheckedCheckBox());

    _tagMessage m{"Export", "", "Exporting", "a.mxf", "", 4};
    VXMessageDialog progress(m, parent.get(), false);
    auto* cancel = new VXPushbutton(nullptr);
    progress.setCancelButton(cancel);
    // Same distances as in the button row of the large design: 569 + 128 = 697 is 23 px from the
    // right edge of 720, and 232 + 48 = 280 is 26 px above 306.
    EXPECT_EQ(cancel->geometry(), QRect(569, 232, 128, 48));
    EXPECT_EQ(progress.progressBar()->barType(), VXProgressBar::BAR_MIDDLE);
    EXPECT_EQ(progress.progressBar()->pos(), QPoint(33, 199));
    progress.setValue(40);
    EXPECT_EQ(progress.progressBar()->value(), 40);
}

TEST_F(ToolkitDialogs, LoadingIconFollowsTheFirstLineAndCycles) {
    VXMessageDialog d(parent.get(), VXMessageDialog::DESIGN_LARGE, false);
    d.setFont(&font);
    _tagMessage m{"Import", "", "Importing", "Reading clip<p>second", "", 5};
    // With true the loading icon is made; the other tests pass false.
    d.setText(m, true);
    QFont measured = font;
    // Measured with a copy at 20 px, the size of the detail text, not the 24 px that the large
    // design writes into the font.
    measured.setPixelSize(20);
    const int w = QFontMetrics(measured).horizontalAdvance("Reading clip");
    ASSERT_NE(d.loadingIcon(), nullptr);
    // Only the text before <p> counts for the place: the icon stands 97 px plus the width of that
    // first line from the left.
    EXPECT_EQ(d.loadingIcon()->geometry(), QRect(w + 97, 124, 36, 36));
    EXPECT_TRUE(d.loadingIcon()->styleSheet().contains(":/Views/Loading_Icon-01"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, 30000));
    EXPECT_TRUE(d.loadingTimer()->isActive());
    // With eight pictures, one round takes 1.6 seconds.
    EXPECT_EQ(d.loadingTimer()->interval(), 200);
    // Starts at 02 because 01 is already on show, and goes past 08 to prove the return to 01 and
    // on to 02.
    const char* expected[] = {"02", "03", "04", "05", "06", "07", "08", "01", "02"};
    for (const char* frame : expected) {
        d.slotUpdateLoadingIcon(); // the timer's slot, fired directly
        // The closing bracket belongs to the search text, so the picture's name has to end right
        // after the number.
        EXPECT_TRUE(d.loadingIcon()->styleSheet().contains(QStringLiteral(":/Views/Loading_Icon-%1)").arg(frame)))
            << frame << " " << d.loadingIcon()->styleSheet().toStdString();
    }
    vxtest::keepPicture(vxtest::screenOf(&d), "dialog-loading");
}

TEST_F(ToolkitDialogs, LastShownIsCurrentAndEitherHideClearsIt) {
    VXDialog x(parent.get(), false, false);
    VXDialog y(parent.get(), false, false);
    // Differs from the other two only in its last argument, which keeps it from becoming the
    // current dialog.
    VXDialog quiet(parent.get(), false, true);
    x.resize(100, 100);
    y.resize(100, 100);
    x.show();
    EXPECT_EQ(VXDialog::getCurrentDialog(nullptr), &x);
    y.show();
    VXDialog* out = nullptr;
    // The current dialog is given both as the result and through the pointer, which may be null.
    EXPECT_EQ(VXDialog::getCurrentDialog(&out), &y);
    EXPECT_EQ(out, &y);
    quiet.show();
    quiet.hide();
    // Neither showing nor hiding the quiet dialog disturbs the record of y.
    EXPECT_EQ(VXDialog::getCurrentDialog(nullptr), &y);
    x.hide();
    // y is still on the screen, but hiding x clears the record all the same; it does not fall back
    // to a visible dialog.
    EXPECT_EQ(VXDialog::getCurrentDialog(nullptr), nullptr);

    // Static, so it holds for the class and not for one dialog. The next dialog asks for centring
    // with its second argument: 640 - 100 = 540 and 384 - 50 = 334.
    VXDialog::SetCenterPoint(640, 384);
    VXDialog centred(parent.get(), true, true);
    centred.setFixedSize(200, 100);
    centred.show();
    EXPECT_EQ(centred.pos(), QPoint(540, 334));
}

} // namespace
