// The name-and-description label: names fitted to 252 pixels, title rows from line feeds, the long
// single-row title spread over four rows, descriptions fitted to 250, adjustName and renaming. The
// texts are built from the test font's own metrics, so no glyph width is assumed.
#include "ListsTestSupport.h"

#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The ellipsis is one character, so a test can drop it from a shown text by cutting the last
// character.
const QChar kEllipsis(0x2026);

// A text of exactly the given width in the font: wide letters and then up to three others; empty
// when none fits.
QString ofWidth(const QFont& font, int width) {
    const QFontMetrics fm(font);
    const QString pool =
        QStringLiteral("ilj.,:;!|'ftrIJ1aeoscnuvxzkhbdgpqyABCDEFGHKLMNOPQRSTUVWXYZ0123456789");
    // The loop adds wide letters until they alone exceed the width, trying at each count to close
    // the gap with a tail of one or two pool letters. If an m were 10 pixels wide, 252 could be
    // reached as 25 of them plus a tail adding 2, or as 24 plus a tail adding 12.
    for (int wide = 0; fm.horizontalAdvance(QString(wide, QLatin1Char('m'))) <= width; ++wide) {
        const QString base(wide, QLatin1Char('m'));
        if (fm.horizontalAdvance(base) == width)
            return base;
        for (QChar a : pool) {
            for (QChar b : pool) {
                // The whole string is measured, not the sum of its parts, because kerning can
                // change the width where letters meet.
                for (const QString& tail : {QString(a), QString(a) + b}) {
                    if (fm.horizontalAdvance(base + tail) == width)
                        return base + tail;
                }
            }
        }
    }
    // An empty result means this font cannot make the width; callers assert on it, or they would
    // go on to test an empty name.
    return QString();
}

class Label : public vxtest::ToolkitTest {};

TEST_F(Label, OneLineNamesFitIn252) {
    // The probe only lends its name label's font, so that the texts are measured in the font they
    // are shown in.
    VXTextLabelWidget probe(QStringLiteral("x"));
    const QFont f = probe.getNameLabel()->font();
    struct Case {
        int width;
        bool whole;
    } cases[] = {{252, true}, {253, false}, {100, true}};
    for (const Case& c : cases) {
        const QString name = ofWidth(f, c.width);
        ASSERT_FALSE(name.isEmpty()) << c.width;
        VXTextLabelWidget label(name);
        // Fitting touches the shown text only: the 253 pixel name is still returned in full.
        EXPECT_EQ(label.getName(), name);
        const QString shown = label.getNameLabel()->text();
        EXPECT_EQ(shown == name, c.whole) << c.width;
        if (!c.whole) {
            EXPECT_TRUE(shown.endsWith(kEllipsis));
            EXPECT_LE(QFontMetrics(f).horizontalAdvance(shown), 252);
        }
        // A name without a line feed makes no title rows.
        EXPECT_EQ(label.titleLine(1), nullptr);
        EXPECT_EQ(label.getNameLabel()->height(), 37);
    }
}

// With two or more line feeds, a row is the text before a line feed: "A\nB\nC" shows A and B,
// while C is stored but not shown. A single line feed inside the name becomes a space, giving one
// row. The rows collapse spaces and stop at four, while the stored name keeps both the spaces and
// the fifth row.
TEST_F(Label, TitleRowsFromLineFeeds) {
    struct Case {
        QString name;
        QString stored;
        QStringList lines;
    } cases[] = {
        {"Two\nWords", "Two Words", {"Two Words", "", "", ""}},
        {"Row one\nRow two\n", "Row one\nRow two\n", {"Row one", "Row two", "", ""}},
        {"A\nB\nC", "A\nB\nC", {"A", "B", "", ""}},
        {"  a   b \nc\nd\ne\nf\n", "  a   b \nc\nd\ne\nf\n", {"a b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        VXTextLabelWidget label(c.name);
        EXPECT_EQ(label.getName(), c.stored);
        EXPECT_TRUE(label.getNameLabel()->text().isEmpty());
        QStringList lines;
        for (int i = 1; i <= 4; ++i) {
            ASSERT_NE(label.titleLine(i), nullptr);
            lines << label.titleLine(i)->text();
            EXPECT_EQ(label.titleLine(i)->size(), QSize(252, 33));
            EXPECT_EQ(label.titleLine(i)->pos(), QPoint(0, 2 + 32 * (i - 1)));
        }
        EXPECT_EQ(lines, c.lines) << c.name.toStdString();
    }
    // Back to a plain name: the title lines go.
    VXTextLabelWidget label(QStringLiteral("A\nB\n"));
    label.setName(QStringLiteral("Plain"));
    EXPECT_EQ(label.titleLine(1), nullptr);
    EXPECT_EQ(label.getNameLabel()->text(), "Plain");
}

// The text is built to about five rows' width, 1260 pixels, so four rows of 252 (1008) cannot hold
// it and the last one must be elided. The line feed at the end makes it a title, and the stored
// name comes back without it.
TEST_F(Label, LongSingleRowTitleSpreadsOverFourRows) {
    VXTextLabelWidget probe(QStringLiteral("x"));
    const QFont f = probe.getNameLabel()->font();
    const QFontMetrics fm(f);
    QString words;
    while (fm.horizontalAdvance(words) < 252 * 5)
        words += QStringLiteral("Camera input ");
    words = words.trimmed();
    VXTextLabelWidget label(words + QStringLiteral("\n"));
    EXPECT_EQ(label.getName(), words);
    QString joined;
    for (int i = 1; i <= 3; ++i) {
        const QString row = label.titleLine(i)->text();
        EXPECT_FALSE(row.isEmpty()) << i;
        EXPECT_FALSE(row.contains(kEllipsis)) << i;
        // The rows are joined with nothing between them, so a character lost or added at a row
        // break would show in the comparison below.
        joined += row;
    }
    const QString fourth = label.titleLine(4)->text();
    EXPECT_TRUE(fourth.endsWith(kEllipsis));
    EXPECT_LE(fm.horizontalAdvance(fourth), 252);
    // The rows are the name's characters in order.
    EXPECT_TRUE(words.startsWith(joined + fourth.left(fourth.size() - 1)));
}

TEST_F(Label, DescriptionsFitIn250) {
    QVector<QString> two = {QStringLiteral("1080i 59.94"), QString()};
    VXTextLabelWidget label(QStringLiteral("Input 1"), two);
    // Each entry is followed by a line feed, even an empty one, so two entries give two line feeds
    // and splitting the text gives three parts, the last empty.
    EXPECT_EQ(label.getDescriptionLabel()->text(), "1080i 59.94\n\n");
    EXPECT_EQ(label.getDescription(), two);
    const QFont f = label.getDescriptionLabel()->font();
    const QString w250 = ofWidth(f, 250);
    const QString w251 = ofWidth(f, 251);
    ASSERT_FALSE(w250.isEmpty());
    ASSERT_FALSE(w251.isEmpty());
    QVector<QString> lines = {w250, w251};
    label.setDescription(lines);
    const QStringList shown = label.getDescriptionLabel()->text().split('\n');
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], w250);
    EXPECT_TRUE(shown[1].endsWith(kEllipsis));
    EXPECT_EQ(shown[2], "");
    // One text at 252: the wider limit of the single text.
    label.setDescriptionLabelText(w251);
    EXPECT_EQ(label.getDescriptionLabel()->text(), w251);
    // Setting the label's text directly leaves the stored descriptions as they were.
    EXPECT_EQ(label.getDescription(), lines);
}

TEST_F(Label, AdjustNameElidesFromItsWidth) {
    VXTextLabelWidget probe(QStringLiteral("x"));
    const QFont f = probe.font();
    struct Case {
        int width;
        bool whole;
        // At exactly 100 the name is elided to 100 pixels, which it already fits: it shows whole.
    } cases[] = {{150, false}, {99, true}, {100, true}};
    for (const Case& c : cases) {
        const QString name = ofWidth(f, c.width);
        ASSERT_FALSE(name.isEmpty());
        VXTextLabelWidget label(name);
        label.adjustName(100);
        const QString shown = label.getNameLabel()->text();
        EXPECT_EQ(shown == name, c.whole) << c.width;
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(shown), 100) << c.width;
    }
}

TEST_F(Label, RenameConfirmedStoresTheEditorsText) {
    VXTextLabelWidget label(QStringLiteral("Scene 1"));
    // The spy has to be connected before the rename starts, as it counts only signals sent after
    // it was made.
    QSignalSpy done(&label, &VXTextLabelWidget::renameNameFinish);
    label.renameName(QStringLiteral("sceneRename"));
    VXLineEdit* editor = label.getNameLabel()->getTextEdit();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Scene 1");
    EXPECT_TRUE(editor->objectName().contains("sceneRename"));
    editor->setText(QStringLiteral("Opening"));
    // The soft keyboard's completion ends the input.
    QEvent closed(VXInputContextFace::keyBoardClosedType());
    // sendEvent delivers the event before it returns, so the signal and the new name can be
    // checked at once without running the event loop.
    QApplication::sendEvent(editor, &closed);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(label.getName(), "Opening");
}

} // namespace
