// The panel fonts under the maker's names, and a page of toolkit widgets as the screen shows them:
// the skins must tell rest, pressed, disabled and selected apart.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXStyles.h>
#include <vxtoolkit/VXWidgets.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class ToolkitGallery : public vxtest::ToolkitTest {};

TEST_F(ToolkitGallery, MakerFamiliesAreFoundByName) {
    // The folder comes from the build, so the fonts are found without being installed.
    const QStringList families = VXFonts::registerFolder(QStringLiteral(VX_FONTS_DIR));
    for (const char* name : {"KDT", "DFHeiW5-A", "KDT Japanese Pro", "YDGothic 100 Pro"}) {
        EXPECT_TRUE(families.contains(QString::fromLatin1(name))) << name;
        QFont f(QString::fromLatin1(name));
        f.setPixelSize(24);
        // QFontInfo gives the family that was really matched. QFont::family would only repeat the
        // name asked for, even when another font had stepped in.
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(name));
    }
    // Only the end is compared, so a prefix in front of the path is accepted.
    EXPECT_TRUE(VXFonts::installedFolder().endsWith("/usr/share/orvanta/fonts"));
}

TEST_F(ToolkitGallery, ButtonsCheckBoxesAndRadioButtons) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(700, 260));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    // A group name, then 18 image names in a fixed order: left, centre and right for rest, pressed
    // and disabled, first plain and then selected.
    const QString skin = QStringLiteral(
        "Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
        "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
        "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
        "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
        "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
        "Button_48selected_Disabled_Right");
    // The numbers 0 to 5 are cast to the button states, one button each. The pitch of 112 px
    // leaves 8 px between them, and the last ends at 10 + 560 + 104 = 674, inside the 700 px
    // window.
    for (int s = 0; s < 6; ++s) {
        auto* b = new VXPushbutton(skin, window.get());
        b->setGeometry(10 + s * 112, 10, 104, 48);
        b->setText(QStringLiteral("State %1").arg(s));
        b->changeButtonState(static_cast<_enumButtonState>(s));
        b->show();
    }
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    for (int i = 0; i < 3; ++i) {
        // Disabled comes first in each pair. This order fixes the indexes used at the end of the
        // test: 1 is unchecked and enabled, 2 checked and disabled, 3 checked and enabled.
        for (int enabled = 0; enabled < 2; ++enabled) {
            auto* box = new VXCheckbox(window.get());
            // Needed for the third state: a box with two states has no partly checked one.
            box->setTristate(true);
            box->setCheckState(states[i]);
            box->setEnabled(enabled == 1);
            box->setGeometry(10 + (i * 2 + enabled) * 60, 80, 36, 36);
            box->show();
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto* radio = new VXRadiobutton(window.get());
        radio->setText(i ? "On" : "Off");
        radio->setChecked(i == 1);
        // Radio buttons with the same parent exclude each other by default; turned off, each keeps
        // the state it was given.
        radio->setAutoExclusive(false);
        radio->setGeometry(400 + i * 120, 80, 110, 40);
        radio->show();
    }
    auto* bar = new VXProgressBar(window.get(), VXProgressBar::BAR_SMALL);
    bar->move(10, 150);
    bar->setValue(60);
    bar->show();
    auto* remain = new VXRemainProgressBar(window.get());
    remain->move(10, 180);
    remain->setValue(30);
    remain->show();
    // One picture serves the colour checks below, so they all see the same moment.
    const QImage screen = vxtest::screenOf(window.get());
    vxtest::keepPicture(screen, "gallery");
    // Checked and unchecked indicators, enabled: their skin colours.
    auto at = [&](QWidget* w, QPoint p) { return screen.pixel(w->mapTo(window.get(), p)) & 0xffffff; };
    // findChildren lists the boxes in the order they were made, which is what ties an index to a
    // state.
    const QList<VXCheckbox*> boxes = window->findChildren<VXCheckbox*>();
    ASSERT_EQ(boxes.size(), 6);
    // The helper cuts off the alpha byte, so plain RRGGBB values are compared. Column 12 lies
    // inside the indicator and column 6 on its edge.
    EXPECT_EQ(at(boxes[1], QPoint(12, 17)), 0x2a2a2au); // off, rest: an empty box
    EXPECT_EQ(at(boxes[1], QPoint(6, 17)), 0xd0d0d0u);  // its outline
    EXPECT_EQ(at(boxes[3], QPoint(12, 17)), 0x4faf5fu); // on, rest
    // Disabled and checked must differ from enabled and checked at the same point, or a person
    // could not tell them apart.
    EXPECT_EQ(at(boxes[2], QPoint(12, 17)), 0x2f4f35u); // on, disabled
}

} // namespace

namespace {

TEST_F(ToolkitGallery, CommonStyleHintsByName) {
    VXCommonStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents), 0);
    EXPECT_EQ(style.styleHint(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea), 1);
    // The hint's value is a type of mouse event: here a tab is chosen when the button is let go,
    // not when it is pressed.
    VXTabStyle tabs;
    EXPECT_EQ(tabs.styleHint(QStyle::SH_TabBar_SelectMouseType),
              static_cast<int>(QEvent::MouseButtonRelease));
    EXPECT_EQ(tabs.styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents), 0);
}

TEST_F(ToolkitGallery, InputFocusGoesToTheWindowAsked) {
    // The window has to be on the screen first: X refuses the input focus to a window that is not
    // viewable.
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(100, 100));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    VXInputFocusManager focus;
    const unsigned long id = window->winId();
    focus.setInputFocusWindow(id);
    // Read back after setting, so the check covers what the focus really is and not just that the
    // call returned.
    EXPECT_EQ(focus.getInputFocusWindow(), id);
    focus.setInputFocusWindow(id); // already there: nothing to do
    EXPECT_EQ(focus.getInputFocusWindow(), id);
}

} // namespace

namespace {

// Every row of the skin table is compiled in under its resource name and at its size: a flat row in its
// colour, an icon in its tint over a clear ground (the theme's shape, not a square of the colour).
TEST_F(ToolkitGallery, SkinTableIsCompiledIn) {
    // The table is read at run time from a path set by the build, and each row is compared with
    // what is in the program's resources.
    QFile table(QStringLiteral(VX_SKIN_TABLE));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    for (const QByteArray& raw : table.readAll().split('\n')) {
        // Anything after a semicolon is a remark and is dropped; a line left empty by that is
        // skipped and not counted as a row.
        const QString line = QString::fromUtf8(raw).section(';', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        // The fields are name, width, height and a colour in hex, then a kind that counts as flat
        // when absent. An icon may add "on" and a fill colour, as in "Name 36 36 4faf5f icon on
        // 2a2a2a".
        const QStringList f = line.split(QRegularExpression("\\s+"));
        ASSERT_GE(f.size(), 4) << line.toStdString();
        const std::string name = f[0].toStdString();
        // Brought to ARGB32 so that each pixel has plain, not premultiplied, colour and a full
        // alpha byte, whatever form the image was stored in.
        const QImage image = QImage(":/" + f[0]).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(f[1].toInt(), f[2].toInt())) << name;
        const QRgb colour = f[3].toUInt(nullptr, 16);
        const QString kind = f.value(4, QStringLiteral("flat"));
        if (kind == QLatin1String("flat")) {
            // The table's colour has no alpha, so full opacity is added before comparing; the
            // corner pixel stands for the whole image.
            EXPECT_EQ(image.pixel(0, 0), 0xff000000u | colour) << name;
        } else if (kind == QLatin1String("icon")) {
            // The ground: clear, or the fill the row puts under the icon.
            const int on = f.indexOf(QStringLiteral("on"));
            // indexOf gives -1 without the word "on", and the ground is then fully transparent.
            // With it, the next field is the opaque fill.
            const QRgb ground = on > 0 ? 0xff000000u | f.value(on + 1).toUInt(nullptr, 16) : 0u;
            int clear = 0, tinted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Adds 1 or 0 per pixel. Without a fill, faint edge pixels with an alpha from
                    // 1 to 95 count neither as clear nor as tinted.
                    clear += on > 0 ? p == ground : qAlpha(p) == 0;
                    // Diagonal strokes are never wholly opaque; their colour is the tint all the same (on a
                    // fill they blend with it).
                    tinted += on > 0 ? p != ground
                                     : qAlpha(p) >= 96 && std::abs(qRed(p) - qRed(colour)) <= 2 &&
                                           std::abs(qGreen(p) - qGreen(colour)) <= 2 &&
                                           std::abs(qBlue(p) - qBlue(colour)) <= 2;
                }
            // Both counts are needed: a solid square has no clear pixel, and an empty picture has
            // no tinted one.
            EXPECT_GT(clear, 0) << name;
            EXPECT_GT(tinted, 0) << name;
        }
        ++rows;
    }
    // Without this a table with nothing but remarks would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(rows, 0);
    // These two sheets are opened by name, apart from the rows of the table.
    QFile sheet(":/CheckBox/VXCheckBox");
    EXPECT_TRUE(sheet.open(QIODevice::ReadOnly));
    QFile radio(":/VXRadioButton");
    EXPECT_TRUE(radio.open(QIODevice::ReadOnly));
}

} // namespace
