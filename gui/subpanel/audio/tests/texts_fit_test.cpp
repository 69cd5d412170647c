// The audio pages' texts whole in their boxes in the panel's own font ("KDT", as the sub panel
// registers it): every label of the ACCESS page and the Input tab page takes its text's width, the
// fader scales ("+10" in 34 pixels) included, in English as built and after a language change.
#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioInputListMain.h>

#include <vxtoolkit/VXFonts.h>

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Page {
    const char* name;
    std::function<QWidget*(QFont*)> make;
    std::function<void(QWidget*)> changeLanguage;
};

void expectWhole(QWidget* page, const char* name, const char* when) {
    int checked = 0;
    for (QLabel* l : page->findChildren<QLabel*>()) {
        const QString text = l->text();
        if (text.isEmpty() || text.contains(QLatin1Char('\n')) || l->wordWrap())
            continue;
        ++checked;
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(text), l->contentsRect().width())
            << name << " " << when << ": \"" << text.toStdString() << "\" at " << l->font().pixelSize()
            << " px";
    }
    EXPECT_GT(checked, 0) << name;
}

TEST(AudioPageTexts, EveryLabelTakesItsTextsWidthInThePanelFont) {
    ASSERT_TRUE(VXFonts::registerFolder(QStringLiteral(VX_FONTS_DIR)).contains(QStringLiteral("KDT")));
    const Page pages[] = {
        {"ACCESS", [](QFont* f) -> QWidget* { return new AudioAccessMain(f, nullptr); },
         [](QWidget* w) { static_cast<AudioAccessMain*>(w)->changeSystemLanguage(); }},
        {"Input tab", [](QFont* f) -> QWidget* { return new AudioInputListMain(f, nullptr); },
         [](QWidget* w) { static_cast<AudioInputListMain*>(w)->changeSystemLanguage(); }},
    };
    for (const Page& p : pages) {
        QFont font(QStringLiteral("KDT"));
        font.setPixelSize(24);
        ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("KDT"));
        std::unique_ptr<QWidget> page(p.make(&font));
        page->ensurePolished();
        expectWhole(page.get(), p.name, "as built");
        p.changeLanguage(page.get());
        expectWhole(page.get(), p.name, "after a language change");
    }
}

} // namespace
