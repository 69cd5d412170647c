// The framed panel of the option panes and their lists, drawn once into a pixmap from nine small
// pictures (a top row, a middle band and a bottom row, each of a left piece, a tiled centre piece and
// a right piece), with the panes' outline and header strip. One implementation for every owner; an
// owner rebuilds the pixmap at its new size when it is resized, so the frame follows the widget.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

class PanelPainting {
public:
    // The nine pieces (top, middle, bottom rows; left, centre, right) and the two pictures whose
    // heights bound the middle band.
    struct Pieces {
        QString names[9];
        QString upperReference;
        QString lowerReference;
    };
    // Family 1 frames whole panes, family 2 scroll lists.
    static Pieces family1();
    static Pieces family2();

    // A pane (paneExtras) adds the outline of outlineWidth pixels and the header strip.
    explicit PanelPainting(Pieces pieces, bool paneExtras = false, int outlineWidth = 4);
    virtual ~PanelPainting();

    // Builds the pixmap at size (W x H): the three bands, then (panes) the outline and header strip.
    // Owners of the same frame at the same size share one pixmap, painted by the first of them.
    void paintPanelAt(const QSize& size);
    const QPixmap* getPanelPixmap() const { return panelPixmap.get(); }

    void drawTopImage(QPainter& painter, QImage& left, QImage& centre, QImage& right);
    void drawMiddleImage(QPainter& painter, QImage& left, QImage& centre, QImage& right);
    void drawBottomImage(QPainter& painter, QImage& left, QImage& centre, QImage& right);
    // The pane outline: a 4-pixel rgb(103, 103, 103) rectangle from (0, 0) to (W - 1, H - 1).
    static void drawOutline(QPainter& painter, const QSize& size, int width = 4);
    // The header strip from x 2 to 556 whatever the width: header rows 2..43, separator rows 44..47.
    static void drawHeaderSeparator(QPainter& painter, const QString& header, const QString& separator);

    // The stretched family 2 frame around a pane's list at (10, 60), 543 x 997, drawn on the widget.
    static void drawListFrame(QPainter& painter);

private:
    void paintFrame(const QSize& size);

    Pieces pieces;
    bool paneExtras;
    int outlineWidth;
    std::unique_ptr<QPixmap> panelPixmap;
    int W = 0;
    int H = 0;
};
