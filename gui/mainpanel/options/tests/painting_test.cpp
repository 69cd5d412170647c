// The framed panels: a list's family 2 frame and the pane's family 1 frame with its outline and header
// strip, read pixel by pixel from the composed picture and from the X screen, and the frame following
// the widget's new size after a resize.
#include "OptionTestSupport.h"

#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/OptionNames.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using optionstest::PaneTest;

const QColor kBlack(0, 0, 0);
const QColor kGrey51(51, 51, 51);

// Family 2 rules: rows 0..1 and h-2..h-1, columns 0..1 and w-2..w-1 black; the inner line and the
// inside rgb(51, 51, 51).
void expectFamily2(const QImage& img, int w, int h) {
    ASSERT_EQ(img.size(), QSize(w, h));
    for (int x : {0, 1, w / 2, w - 2, w - 1})
        for (int y : {0, 1, h - 2, h - 1})
            EXPECT_EQ(img.pixelColor(x, y), kBlack) << x << "," << y;
    for (int y : {2, h / 2, h - 3}) {
        EXPECT_EQ(img.pixelColor(0, y), kBlack) << y;
        EXPECT_EQ(img.pixelColor(1, y), kBlack) << y;
        EXPECT_EQ(img.pixelColor(2, y), kGrey51) << y;
        EXPECT_EQ(img.pixelColor(w - 1, y), kBlack) << y;
        EXPECT_EQ(img.pixelColor(w - 3, y), kGrey51) << y;
        EXPECT_EQ(img.pixelColor(w / 2, y), kGrey51) << y;
    }
    EXPECT_EQ(img.pixelColor(w - 2, h / 2), kBlack);
}

class ListPanel : public vxtest::ToolkitTest {};

TEST_F(ListPanel, AFamily2ListOf543By998IsFramedByItsBorderRowsAndColumns) {
    EffectScrollViewWidget list;
    ASSERT_EQ(list.size(), QSize(543, 998));
    ASSERT_NE(list.getPanelPixmap(), nullptr);
    expectFamily2(list.getPanelPixmap()->toImage(), 543, 998);
    // On the X screen: the frame's left and right border columns around the rows' background.
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(543, 998));
    auto* shown = new EffectScrollViewWidget(window.get());
    shown->show();
    QApplication::processEvents();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "effect_list_empty");
    EXPECT_EQ(shot.pixelColor(0, 500), kBlack);
    EXPECT_EQ(shot.pixelColor(542, 500), kBlack);
    EXPECT_EQ(shot.pixelColor(300, 997), kBlack);
}

TEST_F(ListPanel, AfterAResizeTheFrameFollowsTheNewSize) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(600, 1100));
    auto* shown = new VXAuxOptionViewWidget(window.get());
    VXAuxOptionViewWidget& list = *shown;
    list.show();
    QApplication::processEvents();
    list.setSize(549, 1006);
    QApplication::processEvents();
    ASSERT_NE(list.getPanelPixmap(), nullptr);
    expectFamily2(list.getPanelPixmap()->toImage(), 549, 1006);
    list.setSize(543, 997);
    QApplication::processEvents();
    expectFamily2(list.getPanelPixmap()->toImage(), 543, 997);
}

TEST_F(ListPanel, TheOptionListIsFramedWithFamily1AtItsPaneSize) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(600, 1100));
    auto* shown = new VXOptionViewWidget(window.get());
    VXOptionViewWidget& list = *shown;
    list.show();
    list.setSize(549, 1006);
    QApplication::processEvents();
    const QImage img = list.getPanelPixmap()->toImage();
    ASSERT_EQ(img.size(), QSize(549, 1006));
    EXPECT_EQ(img.pixelColor(0, 500), QColor(102, 102, 102));
    EXPECT_EQ(img.pixelColor(2, 500), QColor(26, 26, 26));
    EXPECT_EQ(img.pixelColor(548, 1005), QColor(102, 102, 102));
    EXPECT_EQ(img.pixelColor(300, 500), QColor(38, 38, 38));
}

// Before the outline: the last centre column (x = W - 3) is drawn after the right edge pieces and
// shows the centre colour, while the left inner line at x = 2 stays; a tile starting exactly at
// W - R.width() is drawn.
TEST_F(ListPanel, TheFamily1NineSliceDrawsItsLastCentreColumnOverTheRightEdge) {
    PanelPainting plain(PanelPainting::family1());
    plain.paintPanelAt(QSize(559, 1068));
    const QImage img = plain.getPanelPixmap()->toImage();
    for (int y : {3, 500, 1064}) {
        EXPECT_EQ(img.pixelColor(556, y), QColor(38, 38, 38)) << y;
        EXPECT_EQ(img.pixelColor(2, y), QColor(26, 26, 26)) << y;
        EXPECT_EQ(img.pixelColor(557, y), QColor(102, 102, 102)) << y;
    }
    // The top band keeps the right corner whole (drawn last): its inner pixel at (556, 2).
    EXPECT_EQ(img.pixelColor(556, 2), QColor(26, 26, 26));
    EXPECT_EQ(img.pixelColor(556, 0), QColor(102, 102, 102));
    EXPECT_EQ(img.pixelColor(300, 1067), QColor(102, 102, 102));
    EXPECT_EQ(img.pixelColor(300, 1065), QColor(26, 26, 26));
}

// The frame painted piece by piece, one draw per tile, as it was always drawn: the pixmap must equal
// it pixel for pixel (the last centre column over the right pieces included, and the header strip of
// a pane), for the skins' one-pixel pieces and for a centre of two pixels whose tiles do not divide
// the band.
QImage paintedTileByTile(const PanelPainting::Pieces& pieces, const QSize& size, bool extras) {
    const int W = size.width(), H = size.height();
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QImage img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QImage(pieces.names[i]);
    painter.drawImage(0, 0, img[0]);
    for (int x = img[0].width(); x <= W - img[2].width(); x += img[1].width())
        painter.drawImage(x, 0, img[1]);
    painter.drawImage(W - img[2].width(), 0, img[2]);
    const int top = QImage(pieces.upperReference).height();
    const int bottom = H - QImage(pieces.lowerReference).height();
    const int xr = W - img[5].width();
    for (int y = top; y <= bottom; y += img[4].height()) {
        painter.drawImage(0, y, img[3]);
        painter.drawImage(xr, y, img[5]);
    }
    for (int x = img[3].width(); x <= xr; x += img[4].width())
        for (int y = top; y <= bottom; y += img[4].height())
            painter.drawImage(x, y, img[4]);
    const int y = H - img[6].height();
    painter.drawImage(0, y, img[6]);
    painter.drawImage(W - img[8].width(), y, img[8]);
    for (int x = img[6].width(); x <= W - img[8].width(); x += img[7].width())
        painter.drawImage(x, y, img[7]);
    if (extras) {
        PanelPainting::drawOutline(painter, size, 4);
        const QImage head(OptionDef::HEADER_IMAGE), sep(OptionDef::SEPARATOR_IMAGE);
        for (int x = 2; x < 557; x += head.width()) {
            painter.drawImage(x, 2, head);
            painter.drawImage(x, 44, sep);
        }
    }
    painter.end();
    return pixmap.toImage();
}

TEST_F(ListPanel, TheFrameEqualsTheFramePaintedTileByTile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A centre of two pixels (one row, as the edge pieces are, so that every pixel is painted): at
    // odd widths its last tile reaches over the right piece.
    PanelPainting::Pieces wide = PanelPainting::family1();
    QImage centre(2, 1, QImage::Format_RGB32);
    centre.setPixelColor(0, 0, QColor(200, 40, 90));
    centre.setPixelColor(1, 0, QColor(10, 220, 30));
    wide.names[4] = dir.filePath("centre.png");
    ASSERT_TRUE(centre.save(wide.names[4]));
    // A centre of one colour wider than a pixel (3 x 1, filled rather than tiled; one row, as the edge
    // pieces are): at these widths its last tiles reach over the right piece.
    PanelPainting::Pieces flat = PanelPainting::family2();
    QImage block(3, 1, QImage::Format_RGB32);
    block.fill(QColor(120, 30, 200));
    flat.names[4] = dir.filePath("block.png");
    ASSERT_TRUE(block.save(flat.names[4]));
    // Pieces stored with an alpha channel that are opaque throughout, as the toolkit's list pieces are.
    PanelPainting::Pieces withAlpha = PanelPainting::family2();
    for (int i = 0; i < 9; ++i) {
        QImage piece = QImage(withAlpha.names[i]).convertToFormat(QImage::Format_ARGB32);
        withAlpha.names[i] = dir.filePath(QStringLiteral("alpha%1.png").arg(i));
        ASSERT_TRUE(piece.save(withAlpha.names[i]));
    }
    const struct {
        PanelPainting::Pieces pieces;
        QSize size;
        bool extras;
    } cases[] = {{PanelPainting::family1(), QSize(559, 1068), false},
                 {PanelPainting::family1(), QSize(559, 1068), true},
                 {PanelPainting::family2(), QSize(543, 998), false},
                 {PanelPainting::family1(), QSize(7, 7), false},
                 {wide, QSize(200, 101), false},
                 {wide, QSize(201, 100), true},
                 {flat, QSize(100, 51), false},
                 {flat, QSize(102, 50), true},
                 {withAlpha, QSize(543, 998), false}};
    for (const auto& c : cases) {
        PanelPainting p(c.pieces, c.extras, 4);
        p.paintPanelAt(c.size);
        ASSERT_NE(p.getPanelPixmap(), nullptr);
        const QImage want = paintedTileByTile(c.pieces, c.size, c.extras);
        const QImage got = p.getPanelPixmap()->toImage();
        ASSERT_EQ(got.size(), want.size());
        int differing = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differing += got.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.pieces.names[4].toStdString() << " " << c.size.width() << "x"
                                << c.size.height();
    }
}

// The panes of one frame and size share its pixmap, painted once; another size or family is a frame
// of its own, and a frame taken from the ones painted is the frame itself.
TEST_F(ListPanel, OwnersOfOneFrameShareItsPixmap) {
    PanelPainting first(PanelPainting::family1(), true, 4), second(PanelPainting::family1(), true, 4);
    PanelPainting list(PanelPainting::family2()), smaller(PanelPainting::family1(), true, 4);
    first.paintPanelAt(QSize(559, 1068));
    second.paintPanelAt(QSize(559, 1068));
    list.paintPanelAt(QSize(559, 1068));
    smaller.paintPanelAt(QSize(559, 1000));
    EXPECT_EQ(second.getPanelPixmap()->cacheKey(), first.getPanelPixmap()->cacheKey());
    EXPECT_NE(list.getPanelPixmap()->cacheKey(), first.getPanelPixmap()->cacheKey());
    EXPECT_NE(smaller.getPanelPixmap()->cacheKey(), first.getPanelPixmap()->cacheKey());
    EXPECT_EQ(smaller.getPanelPixmap()->size(), QSize(559, 1000));
    EXPECT_EQ(second.getPanelPixmap()->toImage(),
              paintedTileByTile(PanelPainting::family1(), QSize(559, 1068), true).convertToFormat(
                  second.getPanelPixmap()->toImage().format()));
}

// The pane's family 1 frame with the outline over it and the header strip ending at x 556.
void expectPane(const QImage& img) {
    ASSERT_EQ(img.size(), QSize(559, 1068));
    const QColor outline(103, 103, 103);
    for (int y : {100, 600, 1060}) {
        EXPECT_EQ(img.pixelColor(0, y), outline) << y;
        EXPECT_EQ(img.pixelColor(1, y), outline) << y;
        EXPECT_EQ(img.pixelColor(558, y), outline) << y;
        // The centre column under the right edge: drawn after the right pieces, the centre colour.
        EXPECT_EQ(img.pixelColor(556, y), QColor(38, 38, 38)) << y;
        EXPECT_EQ(img.pixelColor(300, y), QColor(38, 38, 38)) << y;
    }
    EXPECT_EQ(img.pixelColor(300, 1067), outline);
    // Header: a grey ramp of 42 rows from 51 at y 2 to 1 at y 43, then the two separator stripes.
    EXPECT_EQ(img.pixelColor(300, 2), QColor(51, 51, 51));
    EXPECT_EQ(img.pixelColor(300, 43), QColor(1, 1, 1));
    EXPECT_EQ(img.pixelColor(556, 20), img.pixelColor(300, 20)) << "the strip's last column is 556";
    EXPECT_NE(img.pixelColor(557, 20), img.pixelColor(300, 20));
    EXPECT_EQ(img.pixelColor(300, 44), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(300, 46), QColor(89, 89, 89));
    EXPECT_EQ(img.pixelColor(556, 47), QColor(89, 89, 89));
}

class PanePanel : public PaneTest {};

TEST_F(PanePanel, ThePaneFrameHasTheOutlineAndTheHeaderStripOnScreenToo) {
    ASSERT_NE(pane->getPanelPixmap(), nullptr);
    expectPane(pane->getPanelPixmap()->toImage());
    // On the X screen, the strip and the frame outside the list: header at y 20, the right border.
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "option_pane_empty");
    EXPECT_EQ(shot.pixelColor(556, 20), pane->getPanelPixmap()->toImage().pixelColor(556, 20));
    EXPECT_EQ(shot.pixelColor(558, 500), QColor(103, 103, 103));
    EXPECT_EQ(shot.pixelColor(300, 46), QColor(89, 89, 89));
}

} // namespace
