/*
 * Provides the scroll lists of the option panes; three of the four lie on a framed panel put
 * together from nine image pieces. A constructor sets the effective area and, for those three,
 * builds the panel pixmap. Resizes and paints then compare the pixmap's size with the widget's and
 * rebuild it on a mismatch, and a paint ends with drawPanel putting it on the viewport. Wheel
 * handlers emit signalWheelStart ahead of the base class's scrolling, so listeners can act while
 * the rows still stand where they were.
 */
#include <mainpaneloptions/OptionListViews.h>

#include <mainpaneloptions/OptionNames.h>

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {

// Order counts, since the initialiser is positional: nine grid pieces row by row from the top,
// then the two left corners again, outside the grid.
PanelPainting::Pieces auxPieces() {
    using namespace AUXDef;
    return {{SCROLL_TOP_LEFT, SCROLL_TOP_CENTER, SCROLL_TOP_RIGHT, SCROLL_MIDDLE_LEFT, SCROLL_MIDDLE_CENTER,
             SCROLL_MIDDLE_RIGHT, SCROLL_BOTTOM_LEFT, SCROLL_BOTTOM_CENTER, SCROLL_BOTTOM_RIGHT},
            SCROLL_TOP_LEFT,
            SCROLL_BOTTOM_LEFT};
}

// The option list's pieces are family 1 with the band bounded by the family 2 references (the two
// families have the same sizes).
PanelPainting::Pieces optionPieces() {
    PanelPainting::Pieces p = PanelPainting::family1();
    p.upperReference = OptionDef::TOP_LEFT_IMA;
    p.lowerReference = OptionDef::BOTTOM_LEFT_IMA;
    return p;
}

// The panel is drawn on the viewport, which covers the list (the list has no frame), behind the rows.
void drawPanel(QWidget* viewport, QWidget* list, const QPixmap* pixmap) {
    if (!pixmap)
        return;
    QPainter painter(viewport);
    // The panel's origin is the list's corner, not the viewport's. With the viewport at (2, 3)
    // inside the list, mapFrom gives (-2, -3), and the pixmap still lines up with the list's top
    // left.
    painter.drawPixmap(viewport->mapFrom(list, QPoint(0, 0)), *pixmap);
}

} // namespace

VXOptionViewWidget::VXOptionViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(optionPieces()) {
    // Appended to the sheet already set, which a plain setStyleSheet would replace.
    setStyleSheet(styleSheet() + OptionDef::OPTION_SCROLL_STYLE);
    setHEffectiveArea(0, 511);
    paintPanel();
}

VXOptionViewWidget::~VXOptionViewWidget() = default;

void VXOptionViewWidget::wheelEvent(QWheelEvent* e) {
    // Accepting the event keeps Qt from passing it on to the parent; returning before the signal
    // means a disabled list neither scrolls nor announces a wheel turn.
    if (disableOperation) {
        e->accept();
        return;
    }
    emit signalWheelStart();
    VXScrollViewerWidget::wheelEvent(e);
}

void VXOptionViewWidget::paintEvent(QPaintEvent*) {
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
    drawPanel(viewport(), this, getPanelPixmap());
}

// The Parts kept the construction size's panel under a list made larger; the frame follows the size.
void VXOptionViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
}

VXAuxOptionViewWidget::VXAuxOptionViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(auxPieces()) {
    setHEffectiveArea(0, 505);
    paintPanel();
}

VXAuxOptionViewWidget::~VXAuxOptionViewWidget() = default;

void VXAuxOptionViewWidget::wheelEvent(QWheelEvent* e) {
    if (disableOperation) {
        e->accept();
        return;
    }
    emit signalWheelStart();
    VXScrollViewerWidget::wheelEvent(e);
}

void VXAuxOptionViewWidget::paintEvent(QPaintEvent* e) {
    VXScrollViewerWidget::paintEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
    drawPanel(viewport(), this, getPanelPixmap());
}

void VXAuxOptionViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
}

// No PanelPainting base here, hence no paint or resize override.
CameraScrollViewWidget::CameraScrollViewWidget(QWidget* parent) : VXScrollViewerWidget(parent) {
    setVScrollBarAlignment(Qt::AlignRight);
    setHEffectiveArea(0, 505);
}

void CameraScrollViewWidget::wheelEvent(QWheelEvent* e) {
    emit signalWheelStart();
    VXScrollViewerWidget::wheelEvent(e);
}

EffectScrollViewWidget::EffectScrollViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(PanelPainting::family2()) {
    setVScrollBarAlignment(Qt::AlignRight);
    setHEffectiveArea(0, 505);
    paintPanel();
}

EffectScrollViewWidget::~EffectScrollViewWidget() = default;

void EffectScrollViewWidget::paintEvent(QPaintEvent* e) {
    VXScrollViewerWidget::paintEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
    drawPanel(viewport(), this, getPanelPixmap());
}

void EffectScrollViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
}
