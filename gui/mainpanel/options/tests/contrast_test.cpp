// The chosen row of each option pane (title, logo, effect, transition, AUX) in its blue: every text it
// shows stands at 4.5:1 or more on its ground, measured on the X server's picture at the places the label
// dump reports, as the screen checks measure a grab of the running panel.
#include "OptionTestSupport.h"

#include <mainpaneloptions/EffectOptionView.h>
#include <mainpaneloptions/LogoListWidgets.h>
#include <mainpaneloptions/TitleListWidgets.h>
#include <mainpaneloptions/TransOptionView.h>
#include <mainpaneloptions/VXAuxOptionItemWidget.h>

#include <vxtoolkit/VXLabelDump.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace optionstest;

// Builds single rows without their panes or controllers, so each one can be put into its chosen
// state by one call of its own.
class ChosenRows : public vxtest::ToolkitTest {
protected:
    // A picture of the row's kind in the root (a row without one says "File not found" instead of its
    // name).
    std::wstring picture() {
        const QString path = QString::fromStdString(tempRoot.sys("/row.png").string());
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(QColor(90, 120, 60));
        img.save(path);
        return path.toStdWString();
    }
    QFont font;
};

TEST_F(ChosenRows, EveryPanesChosenRowReadsAtFourAndAHalfToOne) {
    // Room for five rows of 139 pixels, one below the other.
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(505, 5 * 139));
    if (!window)
        GTEST_SKIP() << "needs the private X server";
    const std::wstring shot = picture();
    auto title = stillTitle(1, shot);
    title->wstrName = L"Title_01";
    auto logoRow = logo(2, shot);
    logoRow->wstrName = L"Grab Logo";
    auto effectRow = effect(3);
    effectRow->name = L"Pattern_01";
    auto transRow = trans(4, shot);
    transRow->name = L"Mix";
    auto auxRow = aux(5, 2, false, -1, shot, shot);
    auxRow->wstrName = L"Color Bar";
    auxRow->bSpare = true;
    struct Row {
        const char* pane;
        // A function per row hides the different constructors and ways of choosing a row. The
        // window becomes the parent and so owns the widgets.
        std::function<QWidget*()> make;
    } rows[] = {
        {"title",
         [&]() -> QWidget* {
             auto* i = new TitleBaseItemWidget(nullptr, title, &font, window.get());
             i->slotTurnTitleOn();
             return i;
         }},
        {"logo",
         [&]() -> QWidget* {
             auto* i = new LogoBaseItemWidget(logoRow.get(), &font, window.get());
             i->turnLogoOn();
             return i;
         }},
        {"effect",
         [&]() -> QWidget* {
             auto* i = new EffectBaseItemWidget(effectRow.get(), &font, window.get());
             i->drawBlueBackground();
             return i;
         }},
        {"transition",
         [&]() -> QWidget* {
             auto* i = new TransBaseItemWidget(transRow.get(), &font, window.get());
             i->drawBlueBackground();
             return i;
         }},
        {"AUX",
         [&]() -> QWidget* { return new VXAuxOptionItemWidget(nullptr, auxRow, &font, window.get()); }},
    };
    std::vector<std::pair<const char*, QWidget*>> shown;
    for (int n = 0; n < 5; ++n) {
        QWidget* item = rows[n].make();
        // Row 4 starts at 556 and ends at 695, the window's height, so no row overlaps another or
        // is cut off.
        item->move(0, 139 * n);
        item->show();
        shown.emplace_back(rows[n].pane, item);
    }
    vxtest::keepPicture(vxtest::screenOf(window.get()), "option_rows_chosen");
    // The whole screen is taken because the label dump gives its rectangles in screen coordinates.
    const QImage screen = xvfb::grabScreen().convertToFormat(QImage::Format_RGB32);
    int measured = 0;
    for (const QJsonValue& v : VXLabelDump::labels()) {
        const QJsonObject label = v.toObject();
        const QJsonArray r = label.value("textRect").toArray();
        // The four numbers are x, y, width and height.
        const QRect at(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        const char* pane = nullptr;
        // Finds the row that contains the whole text. A label that lies in none of the five leaves
        // `pane` null and is passed over.
        for (const auto& [name, item] : shown)
            if (QRect(item->mapToGlobal(QPoint()), item->size()).contains(at))
                pane = name;
        // Disabled text is not held to the ratio.
        if (!pane || !label.value("enabled").toBool())
            continue;
        ++measured;
        EXPECT_GE(vxtest::textContrast(screen, at), 4.5)
            << pane << ": '" << label.value("text").toString().toStdString() << "'";
    }
    // Guards against a test that passes because no label was found. It is a lower bound, since a
    // row may show more texts than its name.
    EXPECT_GE(measured, 5) << "a name on every row";
}

} // namespace
