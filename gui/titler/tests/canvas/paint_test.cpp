// The text item's drawing and geometry: shadow sizes from the smallest run, outline pens, the limits
// that keep an object on the canvas, and pixels of items rendered into pictures on black.
#include <titler/GraphicsText.h>

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTextCursor>

#include <memory>

namespace {
// Registers each .ttf and .otf file of VX_FONTS_DIR with the application's font database. The
// static flag makes this happen once per process, so each test that measures or draws text can
// call it first without adding the fonts again.
void addPanelFonts() {
    static bool done = false;
    if (!done) {
        done = true;
        for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
            QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
    }
}

// Makes one run per entry of sizes, each with the same text. The shadow direction is a sign per
// axis here: the default (1, -1) points right and up, which is why the expected offsets below have
// a positive x and a negative y.
TText record(std::vector<int> sizes, const std::string& text = "T", int dx = 1, int dy = -1) {
    TText t;
    std::vector<TextStyle*> runs;
    for (size_t k = 0; k < sizes.size(); ++k) {
        auto* r = new TextStyle();
        r->setFontSize(sizes[k]);
        r->setText(text);
        runs.push_back(r);
    }
    t.setTextItems(runs);
    TShadow s;
    s.setShadowDirectionX(dx);
    s.setShadowDirectionY(dy);
    t.setTextShadow(s);
    return t;
}

// Source and target rectangle are the same, so one scene unit becomes one pixel and a scene
// position can be used directly as a pixel position. What no item paints stays black.
QImage render(QGraphicsScene& scene, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}
} // namespace

TEST(GraphicsTextShadow, LengthAndBlurFromTheSmallestSize) {
    addPanelFonts();
    // r is the step found from the smallest run. Where it is above 0 the shadow length is 4 times
    // r and the blur 16 times r: size 96 gives 3, thus 12 and 48. Step 0 turns the effect off,
    // with length 0 and a blur of 1. In {96, 120} the 96 decides.
    struct Case {
        const char* name;
        std::vector<int> sizes;
        int r, dx, dy;
        double blur;
        bool effect;
    } cases[] = {
        {"17 and less: no shadow", {40, 17}, 0, 0, 0, 1, false},
        {"the default 96", {96, 120}, 3, 12, -12, 48, true},
        {"52 rounds up", {52}, 2, 8, -8, 32, true},
        {"51 rounds down", {51}, 1, 4, -4, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TText t = record(c.sizes);
        EXPECT_EQ(GraphicsText::getRadioValueofStandardSize(GraphicsText::getMinmumSize(&t)), c.r);
        QGraphicsScene scene;
        GraphicsText item(&t, 0, nullptr, &scene);
        item.initShowText();
        // The record went in with bare directions of 1 and -1. After initShowText the same fields
        // of the item's record hold the signed length in title pixels.
        const TShadow* s = item.getItemTText()->getTextShadow();
        EXPECT_EQ(s->getShadowDirectionX(), c.dx);
        EXPECT_EQ(s->getShadowDirectionY(), c.dy);
        EXPECT_DOUBLE_EQ(s->getShadowBlurRadius(), c.blur);
        // The effect object exists even where the shadow is off; only its enabled state differs.
        // The assertion stops the test before the null pointer would be used.
        ASSERT_NE(item.dropShadow(), nullptr);
        EXPECT_EQ(item.dropShadow()->isEnabled(), c.effect);
        if (c.effect) {
            // Title pixels scaled to the canvas: 12 becomes 8.
            EXPECT_DOUBLE_EQ(item.dropShadow()->offset().x(), c.dx * 2.0 / 3.0);
            EXPECT_EQ(item.dropShadow()->color(), QColor(0, 0, 0, 190));
        }
    }
    // Without a record the smallest size falls back to 20 instead of failing.
    EXPECT_EQ(GraphicsText::getMinmumSize(nullptr), 20);
}

TEST(GraphicsTextGeometry, OutlinePensScaleWithTheRatio) {
    QGraphicsScene scene;
    TText t;
    GraphicsText item(&t, 0, nullptr, &scene);
    // Until setRadio is called a width is returned as it is; with a ratio of 1 it doubles, 2 to 4
    // and 8 to 16.
    EXPECT_EQ(item.edgePenWidth(2), 2);
    item.setRadio(1, true);
    EXPECT_EQ(item.edgePenWidth(2), 4);
    EXPECT_EQ(item.edgePenWidth(8), 16);
}

TEST(GraphicsTextGeometry, ObjectsArePinnedWhereOneHundredPixelsRemain) {
    addPanelFonts();
    QGraphicsScene scene;
    GraphicsText parent(true, nullptr, &scene);
    TText t = record({96}, "W");
    auto* item = new GraphicsText(&t, 0, &parent);
    item->initShowText();
    parent.setPos(200, 300);
    // The qualified call goes past GraphicsText's own boundingRect, which can be clipped, and
    // takes the full text rectangle that the limits are measured from.
    const QRectF r = item->QGraphicsTextItem::boundingRect();
    // The result names the side that was crossed: 0 none, 1 left, 2 right, 3 top, 4 bottom. On a
    // 1280 x 720 canvas the last allowed x is 1280 - 100 = 1180 and the last y is 620. To the left
    // it depends on the width: an object 300 wide may go to -200, and -201 gives 1.
    EXPECT_EQ(item->itemIsOutOfRange({1180, 300}), 0);
    EXPECT_EQ(item->itemIsOutOfRange({1181, 300}), 2);
    EXPECT_EQ(item->itemIsOutOfRange({1181, 621}), 4) << "a vertical side wins";
    EXPECT_EQ(item->itemIsOutOfRange({-(r.width() - 100) - 1, 300}), 1);
    EXPECT_EQ(item->itemIsOutOfRange({200, -(r.height() - 100) - 1}), 3);
    // The correction moves the parent, which carries the position on the canvas; the text item
    // must stay at (0, 0) inside it.
    item->adjustItemPos(2);
    EXPECT_EQ(parent.x(), 1180);
    EXPECT_EQ(item->pos(), QPointF(0, 0));

    // The move control to (2000, 300): x pinned at 1180, y kept, that position reported.
    parent.setPos(200, 250);
    QPointF reported;
    QObject::connect(item, &GraphicsText::signalObjectPositionChanged,
                     [&](int, QPointF, QPointF now) { reported = now; });
    item->changeTextItemPosition(2000, 300);
    EXPECT_EQ(parent.pos(), QPointF(1180, 250));
    EXPECT_EQ(reported, QPointF(1180, 250));
    EXPECT_EQ(item->getItemTText()->getXValue(), 1180);
    item->changeTextItemPosition(400, 500);
    EXPECT_EQ(parent.pos(), QPointF(400, 500));
}

TEST(GraphicsTextGeometry, TheClippedRectangleStaysWithinTheCanvasAndAHundred) {
    addPanelFonts();
    QGraphicsScene scene;
    TText t = record({96}, "WWWWWWWW");
    GraphicsText item(&t, 0, nullptr, &scene);
    item.initShowText();
    item.setPos(1200, 700);
    const QRectF plain = item.boundingRect();
    item.setBoundingRectFlag(true);
    const QRectF clipped = item.boundingRect();
    item.setBoundingRectFlag(false);
    // The clipped rectangle is in item coordinates, so the item's position is added first. Its
    // right side ends at 1280 + 100 and its bottom at 720 + 100, which from (1200, 700) leaves 180
    // and 120.
    EXPECT_DOUBLE_EQ(1200 + clipped.right(), 1380);
    EXPECT_DOUBLE_EQ(700 + clipped.bottom(), 820);
    EXPECT_GT(plain.right(), clipped.right());
}

TEST(GraphicsTextPixels, OutlineFillAndFrameColours) {
    addPanelFonts();
    QGraphicsScene scene;
    scene.setSceneRect(0, 0, 1920, 1080);
    GraphicsText parent(true, nullptr, &scene);
    TText t = record({200}, "I", 0, 0);
    TextStyle* run = t.getTextItems()[0];
    run->setFontColor("#FFFFFF");
    run->setFontFamily("KDT");
    run->setIsTextEdge(1);
    TEdge edge;
    edge.setEdgeColor("#C80000");
    edge.setEdgeWidth(8);
    run->setTextEdge(edge);
    auto* item = new GraphicsText(&t, 0, &parent);
    item->setRadio(1, true);
    parent.setRadio(1, true);
    item->initShowText();
    parent.setPos(100, 100);
    QImage shot = render(scene, QSize(700, 500));
    // Across the stem at the height of the middle of the glyph.
    const QRectF box = item->QGraphicsTextItem::boundingRect();
    // The parent sits at y 100 and the picture is drawn one to one, so adding 100 turns the item's
    // middle into a pixel row.
    const int y = 100 + int(box.center().y());
    int left = -1, right = -1;
    for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixel(x, y) == qRgb(255, 255, 255)) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    ASSERT_GT(left, 0) << "no white stem at y " << y;
    EXPECT_EQ(shot.pixel((left + right) / 2, y), qRgb(255, 255, 255));
    // Ratio 1 turns the edge width of 8 into a pen of 16. Centred on the glyph's contour it
    // reaches 8 pixels outwards, so 4 pixels beside the white is still outline and 12 pixels is
    // background.
    EXPECT_EQ(shot.pixel(left - 4, y), qRgb(0xC8, 0, 0));
    EXPECT_EQ(shot.pixel(right + 4, y), qRgb(0xC8, 0, 0));
    EXPECT_EQ(shot.pixel(left - 12, y), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(right + 12, y), qRgb(0, 0, 0));
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        shot.save(qEnvironmentVariable("TITLER_SHOT") + "-outline.png");

    // Edit mode: the caret column in green; selection mode: the solid blue frame.
    item->setFocusFlag(0);
    parent.setFocusFlag(0);
    // textCursor() returns a copy; moving it has no effect on the item until setTextCursor gives
    // it back.
    QTextCursor caret = item->textCursor();
    caret.setPosition(1);
    item->setTextCursor(caret);
    shot = render(scene, QSize(700, 500));
    int green = 0;
    for (int x = 0; x < shot.width(); ++x)
        for (int yy = 100; yy < 100 + int(box.bottom()); ++yy)
            if (shot.pixel(x, yy) == qRgb(0, 232, 0))
                ++green;
    EXPECT_GT(green, 50) << "a caret line of some 2 x 200 pixels";
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        shot.save(qEnvironmentVariable("TITLER_SHOT") + "-edit.png");
    item->setFocusFlag(1);
    parent.setFocusFlag(1);
    shot = render(scene, QSize(700, 500));
    EXPECT_EQ(shot.pixel(100 + int(box.center().x()), 100 + int(box.top())), qRgb(0, 0x99, 0xFF));
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        shot.save(qEnvironmentVariable("TITLER_SHOT") + "-selection.png");
}
