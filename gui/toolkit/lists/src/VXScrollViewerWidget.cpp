/*
 * Shows a vertical column of row widgets that scrolls by touch, mouse, wheel or program, and lets
 * a row be dragged to a new place. The item list sets the order; adjustLayout turns it into a
 * board height and a scroll range, and slotSetScrollBarValue applies scroll positions. Touches
 * enter through eventFilter, which feeds the flick code, where a timer lets flickStart chase
 * flickEnd, and a translation into press, move and release that shares pressAt with the mouse
 * handlers. During a drag the row is out of the item list until dropItem puts it back, so a
 * startDrag needs its dropItem.
 */
#include <vxtoolkit/VXScrollViewerWidget.h>

#include <vxtoolkit/VXLog.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

// Shared by all lists: startDrag floats the dragged copy in this window. While it is null the row
// itself floats over its own list.
QWidget* VXScrollViewerWidget::s_mainWnd = nullptr;
const char* const VXScrollViewerWidget::s_scrollBarStyle =
    "QScrollArea { background-color: rgb(51, 51, 51); border: 0px; }";

namespace {
const char* const kScrollBarSheet =
    "QScrollBar:vertical { margin: 0px 0px 0px 0px;  border: 0px; width: 32px; background-color: rgb(51, 51, "
    "51)}"
    "QScrollBar::up-arrow:vertical {height: 0px}QScrollBar::down-arrow:vertical{height: 0px}"
    "QScrollBar::add-line:vertical {height: 0px}QScrollBar::sub-line:vertical {height: 0px}"
    "QScrollBar::handle:vertical {min-height: 42px}";
// Has to match the width in kScrollBarSheet, because the board's offset and width are computed
// from it.
constexpr int kBarWidth = 32;
constexpr int kHoldMs = 700;
// Milliseconds between two calls of flickStep, so it sets the speed of a flick as well as its
// smoothness.
constexpr int kFlickStepMs = 33;
// Wait before a touch on a row's drag area lifts the row; a release within it cancels the drag.
// The mouse lifts the row at once.
constexpr int kDragDelayMs = 50;
constexpr int kAutoScrollMs = 40;

int manhattan(const QPoint& a, const QPoint& b) {
    return (a - b).manhattanLength();
}
} // namespace

// The boards and the bar are members held by value, yet have Qt parents. They are destroyed before
// the QScrollArea base and leave their parents then, so Qt does not delete them a second time.
// layoutBoard takes panelBoard as its parent, so panelBoard has to be constructed first, which
// depends on the order of declaration in the class.
VXScrollViewerWidget::VXScrollViewerWidget(QWidget* parent)
    : QScrollArea(parent), items(new QList<VXBaseItemWidget*>), layoutBoard(&panelBoard), scrollBar(nullptr) {
    stretchTimer = new VXTickTimer;
    popupTimer = new VXTickTimer;
    moveTimer = new VXTickTimer;
    dropPlaceholder = new QLabel(this);
    setFrameShape(QFrame::NoFrame);

    setWidget(&panelBoard);
    // The built-in bar is hidden but still holds the real scroll position; the user sees and drags
    // the separate scrollBar member, which is kept equal to it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QString::fromLatin1(s_scrollBarStyle));
    panelBoard.setObjectName(QStringLiteral("panelBoard"));
    panelBoard.setStyleSheet(QStringLiteral("QWidget#panelBoard { background-color: rgb(51, 51, 51)}"));
    panelBoard.setAttribute(Qt::WA_TranslucentBackground);

    itemLayout = new QVBoxLayout(&layoutBoard);
    layoutBoard.move(spacingBetweenItemAndScrollbar + kBarWidth, 0);
    layoutBoard.setObjectName(QStringLiteral("layoutBoard"));
    layoutBoard.setStyleSheet(QStringLiteral("QWidget#layoutBoard { background-color: rgb(51, 51, 51) }"));
    layoutBoard.setAttribute(Qt::WA_TranslucentBackground);
    layoutBoard.installEventFilter(this);
    // Touches in the gaps between rows land on the board itself; it takes them, so that the list
    // sees them through its filter.
    layoutBoard.setAttribute(Qt::WA_AcceptTouchEvents);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    itemLayout->setSpacing(4);

    dropPlaceholder->setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51)"));
    dropPlaceholder->setAttribute(Qt::WA_TranslucentBackground);
    dropPlaceholder->show();
    scrollBar.setRange(0, 0);
    scrollBar.setParent(viewport());
    scrollBar.move(3, 0);
    scrollBar.setFixedHeight(height());
    scrollBar.installEventFilter(this);
    scrollBar.setStyleSheet(QString::fromLatin1(kScrollBarSheet));
    setSize(543, 998);

    tapAndHoldTimer.setSingleShot(true);
    popupTimer->setSingleShot(true);
    connect(popupTimer, &VXTickTimer::timeout, this, &VXScrollViewerWidget::slotShowPopupItem);
    // These two connections tie both bars together in a ring. It comes to rest because a slider
    // emits valueChanged only when its value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, &scrollBar, &QScrollBar::setValue);
    connect(&scrollBar, &QScrollBar::valueChanged, this, &VXScrollViewerWidget::slotSetScrollBarValue);
    connect(&scrollBar, &QScrollBar::rangeChanged, this, &VXScrollViewerWidget::slotScrollBarShowOrHide);
    connect(stretchTimer, &VXTickTimer::timeout, this, &VXScrollViewerWidget::slotHandleStretchTimer);
    connect(&tapAndHoldTimer, &VXTickTimer::timeout, this, &VXScrollViewerWidget::slotHandleMenuTimer);
    connect(moveTimer, &VXTickTimer::timeout, this, &VXScrollViewerWidget::slotHandleMoveTimer);
    connect(&scrollBar, &QScrollBar::sliderPressed, this, &VXScrollViewerWidget::slotScrollBarSliderPressed);
    connect(&flickTimer, &VXTickTimer::timeout, this, &VXScrollViewerWidget::flickStep);

    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // The list filters its own events too, so a touch on the list, its viewport or a row arrives
    // at the same eventFilter.
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

VXScrollViewerWidget::~VXScrollViewerWidget() {
    // The row filters come off before the item list is deleted, since eventFilter looks rows up in
    // that list.
    selectedItem = nullptr;
    // Rows belong to their list view: whatever is still a child of the board is handed back unparented
    // only when the caller removed it; the rest goes with the widget tree as Qt children do.
    for (VXBaseItemWidget* item : *items)
        item->removeEventFilter(this);
    delete items;
    delete stretchTimer;
    delete popupTimer;
    delete moveTimer;
    delete dropPlaceholder;
    delete oldMoveItem.data();
}

// ---- geometry -----------------------------------------------------------------------------------

void VXScrollViewerWidget::setSize(int w, int h) {
    // Fixes the outer size and derives the inner ones: the board gets what is left beside the bar
    // and its gap. resizeEvent calls this again with the current size, which changes nothing on
    // the outside and so does not start another resize.
    setFixedSize(w, h);
    panelBoard.setFixedWidth(w);
    layoutBoard.setFixedWidth(w - spacingBetweenItemAndScrollbar - kBarWidth);
    scrollBar.setFixedSize(kBarWidth, viewport()->height());
    dropPlaceholder->setFixedSize(0, 0);
}

int VXScrollViewerWidget::getSpacingBetweenItemAndScrollbar() {
    return spacingBetweenItemAndScrollbar;
}

// Places bar and board for the chosen side. On the right, a list 543 wide has its bar at x = 511
// and the board at 0; otherwise the bar is at 0 and the board starts after the bar and the gap.
void VXScrollViewerWidget::applyScrollBarSide() {
    if (vScrollBarAlignment == Qt::AlignRight) {
        scrollBar.move(width() - kBarWidth, 0);
        layoutBoard.move(0, 0);
    } else {
        scrollBar.move(0, 0);
        layoutBoard.move(spacingBetweenItemAndScrollbar + kBarWidth, 0);
    }
    // The bar and the panel are siblings in the viewport, so the bar has to be raised to stay on
    // top.
    scrollBar.raise();
}

void VXScrollViewerWidget::setVScrollBarAlignment(Qt::Alignment alignment) {
    if (alignment != Qt::AlignLeft && alignment != Qt::AlignRight)
        return;
    vScrollBarAlignment = alignment;
    applyScrollBarSide();
    adjustLayout();
}

void VXScrollViewerWidget::setSpacingBetweenItemAndScrollbar(int spacing) {
    spacingBetweenItemAndScrollbar = spacing;
    applyScrollBarSide();
    layoutBoard.setFixedWidth(width() - kBarWidth - spacing);
    panelBoard.setFixedWidth(width() - kBarWidth - spacing);
}

void VXScrollViewerWidget::setMargins(int left, int top, int right, int bottom) {
    itemLayout->setContentsMargins(left, top, right, bottom);
    adjustLayout();
}

void VXScrollViewerWidget::setMargins(QMargins m) {
    setMargins(m.left(), m.top(), m.right(), m.bottom());
}

void VXScrollViewerWidget::setSpacingBetweenItems(int spacing) {
    itemLayout->setSpacing(spacing);
    adjustLayout();
}

// Gives the new default side to rows that have none. A row that already has a side keeps it,
// including one it got earlier from this list.
void VXScrollViewerWidget::setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagAlignment alignment) {
    if (alignment == itemsDragFlagAlignment)
        return;
    itemsDragFlagAlignment = alignment;
    for (VXBaseItemWidget* item : *items)
        if (item->getDragFlagAlignment() == VXBaseItemWidget::DragFlagNone)
            item->setDragFlagAlignment(alignment);
}

void VXScrollViewerWidget::setScrollBarAutoShow(bool on) {
    scrollBarAutoShow = on;
}

void VXScrollViewerWidget::setHasSeparator(bool on) {
    hasSeparator = on;
    layoutBoard.update();
}

// Limits where a press counts, in list coordinates with both ends included; pressAt drops presses
// outside it.
void VXScrollViewerWidget::setHEffectiveArea(int start, int width) {
    hEffectiveStart = start;
    hEffectiveWidth = width;
}

// ---- items --------------------------------------------------------------------------------------

void VXScrollViewerWidget::prepareItem(VXBaseItemWidget* item) {
    // Makes a row ready for the board but neither lays it out nor shows it; placeAndShow does that
    // afterwards.
    if (item->getDragFlagAlignment() == VXBaseItemWidget::DragFlagNone)
        item->setDragFlagAlignment(itemsDragFlagAlignment);
    // A row made on the board already (its native windows made in place) is not reparented: a
    // native window given its parent again is unmapped and remapped, its children with it.
    if (item->parentWidget() != &layoutBoard)
        item->setParent(&layoutBoard);
    item->setAttribute(Qt::WA_AcceptTouchEvents);
    item->installEventFilter(this);
    // The unique connection keeps a row that is prepared twice from running adjustLayout twice for
    // each resize.
    connect(item, &VXBaseItemWidget::signalResize, this, &VXScrollViewerWidget::slotHandleItemSizeChange,
            Qt::UniqueConnection);
    // A row added while the list is in move mode must show its drag flag like the others, since
    // slotItemsCanDrag has already gone through the rows.
    if (isMoving)
        item->setDragFlag(true);
}

// Items new to the board are shown once the layout has placed them. On a shown board an item shown
// first would come up where it was made and then be moved, and the X windows of an item holding a
// native one (a GL view's, its holders') made there and then moved: a round trip to the X server on
// the GUI thread for each move, and a configure notice whose answer walks the window's ancestors. A
// new item is hidden there until shown, and the layout counts it meanwhile.
void VXScrollViewerWidget::placeAndShow(const QList<VXBaseItemWidget*>& added) {
    // Holds the original size policies, index for index with the added rows, so that they can be
    // put back once the rows are visible.
    QList<QSizePolicy> policies;
    for (VXBaseItemWidget* item : added) {
        QSizePolicy held = item->sizePolicy();
        policies << held;
        // A box layout skips hidden widgets unless their policy retains the size, so the flag is
        // lent to the row for the one adjustLayout call below.
        if (item->isHidden() && !held.retainSizeWhenHidden()) {
            held.setRetainSizeWhenHidden(true);
            item->setSizePolicy(held);
        }
    }
    adjustLayout();
    for (int i = 0; i < added.size(); ++i) {
        added[i]->show();
        added[i]->setSizePolicy(policies[i]);
    }
}

// Takes a row out of the list and hands it back: without a parent it is hidden, and the caller
// must delete or reuse it. The layout is left alone so that a caller removing several rows adjusts
// once at the end.
void VXScrollViewerWidget::releaseItem(VXBaseItemWidget* item) {
    item->setParent(nullptr);
    item->removeEventFilter(this);
    items->removeAll(item);
    disconnect(item, &VXBaseItemWidget::signalResize, this, &VXScrollViewerWidget::slotHandleItemSizeChange);
    // A press in progress must not go on to a row that has left the list.
    if (selectedItem == item)
        selectedItem = nullptr;
}

// A pos of -1 or past the end appends. A null row, a pos below -1 or a row already in the list is
// ignored.
void VXScrollViewerWidget::addWidgetItem(VXBaseItemWidget* item, int pos) {
    if (!item || pos < -1 || items->contains(item))
        return;
    if (pos == -1 || pos >= items->size())
        items->append(item);
    else
        items->insert(pos, item);
    prepareItem(item);
    placeAndShow({item});
}

void VXScrollViewerWidget::addWidgetItems(QList<VXBaseItemWidget*>* list, int pos) {
    if (!list || pos < -1)
        return;
    // The insert position advances only for rows that are taken. Adding A, a row already present
    // and B at 2 puts A at 2 and B at 3, with no gap.
    int at = (pos == -1 || pos > items->size()) ? items->size() : pos;
    QList<VXBaseItemWidget*> added;
    for (VXBaseItemWidget* item : *list) {
        if (!item || items->contains(item))
            continue;
        items->insert(at++, item);
        prepareItem(item);
        added << item;
    }
    placeAndShow(added);
}

void VXScrollViewerWidget::removeWidgetItem(VXBaseItemWidget* item) {
    if (!item || !items->contains(item))
        return;
    releaseItem(item);
    adjustLayout();
}

void VXScrollViewerWidget::removeWidgetItem(int index) {
    if (index < 0 || index >= items->size())
        return;
    removeWidgetItem(items->at(index));
}

void VXScrollViewerWidget::removeWidgetItems(int from, int n) {
    // The whole range has to fit, otherwise nothing is removed. Subtracting from the size instead
    // of adding n to from keeps a huge n from overflowing.
    if (from < 0 || from >= items->size() || n < 0 || items->size() - from < n)
        return;
    // Runs backwards because releaseItem shortens the list: for from = 2 and n = 3 it takes 4, 3,
    // 2, and the indices still to come stay valid.
    for (int i = from + n - 1; i >= from; --i)
        releaseItem(items->at(i));
    adjustLayout();
}

void VXScrollViewerWidget::removeWidgetItems(VXBaseItemWidget* item, int n) {
    const int index = getIndexOfWidgetItem(item);
    if (index >= 0)
        removeWidgetItems(index, n);
}

void VXScrollViewerWidget::removeAll() {
    for (VXBaseItemWidget* item : *items)
        disconnect(item, &VXBaseItemWidget::signalResize, this,
                   &VXScrollViewerWidget::slotHandleItemSizeChange);
    items->clear();
    selectedItem = nullptr;
    adjustLayout();
}

void VXScrollViewerWidget::swap(int a, int b) {
    if (a < 0 || b < 0 || a >= items->size() || b >= items->size())
        return;
    items->swapItemsAt(a, b);
    adjustLayout();
}

void VXScrollViewerWidget::swap(VXBaseItemWidget* a, VXBaseItemWidget* b) {
    const int ia = getIndexOfWidgetItem(a);
    const int ib = getIndexOfWidgetItem(b);
    if (ia >= 0 && ib >= 0)
        swap(ia, ib);
}

int VXScrollViewerWidget::count() {
    return items->size();
}
bool VXScrollViewerWidget::isEmpty() {
    return items->isEmpty();
}

VXBaseItemWidget* VXScrollViewerWidget::getWidgetItem(int index) {
    return (index >= 0 && index < items->size()) ? items->at(index) : nullptr;
}

int VXScrollViewerWidget::getIndexOfWidgetItem(VXBaseItemWidget* item) {
    return item ? items->indexOf(item) : -1;
}

QList<VXBaseItemWidget*> VXScrollViewerWidget::getWidgetItems(int from, int n) {
    if (from < 0 || from >= items->size())
        return {};
    // mid cuts a too large n at the end of the list, and an n of -1 returns everything from the
    // start index on.
    return items->mid(from, n);
}

QList<VXBaseItemWidget*> VXScrollViewerWidget::getWidgetItems(QRect rect) {
    QList<VXBaseItemWidget*> result;
    if (items->isEmpty())
        return result;
    // The rectangle comes in viewport coordinates; moving its corner into the board's keeps the
    // size and lets it be compared with row geometry.
    rect.moveTopLeft(layoutBoard.mapFrom(viewport(), rect.topLeft()));
    const QRect span(items->first()->geometry().topLeft(), items->last()->geometry().bottomRight());
    if (!rect.intersects(span))
        return result;
    for (int i : visibleIndices(rect))
        result.append(items->at(i));
    return result;
}

VXBaseItemWidget* VXScrollViewerWidget::getMoveItem() {
    return moveItem;
}

// ---- layout and range ---------------------------------------------------------------------------

void VXScrollViewerWidget::adjustLayout() {
    // Rebuilds layout order, board height and scroll range from the item list, so any change to
    // the list or to a row's height has to end here. An empty list returns early; the spacing term
    // further down, which counts size - 1 gaps, would otherwise turn negative.
    if (items->isEmpty()) {
        panelBoard.setFixedHeight(0);
        setScrollBarInfo(0, viewport()->height() + 4);
        return;
    }
    // The drag placeholder leaves the layout first, so that layout positions match the indices of
    // the item list again.
    itemLayout->removeWidget(dropPlaceholder);
    dropPlaceholder->setFixedSize(0, 0);
    dropPlaceholder->hide();
    int sum = 0;
    for (int i = 0; i < items->size(); ++i) {
        VXBaseItemWidget* item = items->at(i);
        itemLayout->removeWidget(item);
        // The third argument is the stretch factor; the position is the first.
        itemLayout->insertWidget(i, item, i);
        sum += item->height();
    }
    const QMargins m = itemLayout->contentsMargins();
    // Three rows of 100 with spacing 4 and no margins give 308. In a viewport 200 high the scroll
    // range then ends at 108.
    layoutBoard.setFixedHeight(sum + m.top() + m.bottom() + itemLayout->spacing() * (items->size() - 1));
    panelBoard.setFixedHeight(layoutBoard.height());
    setScrollBarInfo(panelBoard.height() - viewport()->height(), viewport()->height() + 4);
    // Lays the rows out now instead of at the next event loop pass, because callers read row
    // positions right after this returns.
    itemLayout->activate();
}

// Sets the range on both bars without losing the wanted position. Shrinking a range clamps the
// value, and the signal from that overwrites savedScrollValue through slotSetScrollBarValue, so it
// is saved first and restored after. With 500 saved and a new maximum of 200, the bars stand at
// 200 while 500 stays remembered, and a later call with a larger maximum can go back to it.
void VXScrollViewerWidget::setScrollBarInfo(int max, int pageStep) {
    const int saved = savedScrollValue;
    if (max < 0)
        max = 0;
    scrollBar.setRange(0, max);
    scrollBar.setPageStep(pageStep);
    verticalScrollBar()->setRange(0, max);
    verticalScrollBar()->setPageStep(pageStep);
    savedScrollValue = saved;
    scrollBar.setValue(savedScrollValue);
}

void VXScrollViewerWidget::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    setSize(width(), height());
    setScrollBarInfo(panelBoard.height() - scrollBar.height(), scrollBar.height() + 4);
    applyScrollBarSide();
    adjustLayout();
}

void VXScrollViewerWidget::showEvent(QShowEvent* e) {
    QScrollArea::showEvent(e);
    if (scrollBarAutoShow)
        scrollBar.setVisible(scrollBar.minimum() != scrollBar.maximum());
    // Applies a position that was remembered earlier, such as one requested before the list was on
    // screen.
    if (savedScrollValue != 0)
        slotSetScrollBarValue(savedScrollValue);
}

void VXScrollViewerWidget::slotScrollBarShowOrHide(int min, int max) {
    if (scrollBarAutoShow)
        scrollBar.setVisible(min != max);
}

void VXScrollViewerWidget::slotHandleItemSizeChange() {
    adjustLayout();
}

void VXScrollViewerWidget::slotScrollBarSliderPressed() {
    update();
}

// ---- visible items ------------------------------------------------------------------------------

QList<int> VXScrollViewerWidget::visibleIndices(const QRect& boardRect) const {
    // Finds rows that overlap the rectangle by at least 2 pixels in height, in ascending order, so
    // a row with a single line showing does not count as visible. Callers rely on the order when
    // they take the first and last entry.
    QList<int> result;
    for (int i = 0; i < items->size(); ++i)
        if (items->at(i)->geometry().intersected(boardRect).height() >= 2)
            result.append(i);
    return result;
}

QRect VXScrollViewerWidget::listRectInBoard() const {
    return QRect(layoutBoard.mapFrom(this, QPoint(0, 0)), size());
}

// Records the first and last visible row, with -1 for none. Press and wheel handlers pass false to
// set the starting point silently; scrolling passes true and signals only when one of the two ends
// differs from it.
void VXScrollViewerWidget::updateVisibleIndices(bool report) {
    const QRect r(layoutBoard.mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
    const QList<int> v = visibleIndices(r);
    const int first = v.isEmpty() ? -1 : v.first();
    const int last = v.isEmpty() ? -1 : v.last();
    const bool changed = first != firstVisibleIndex || last != lastVisibleIndex;
    if (report && changed)
        emit signalVisibleItemsChange();
    firstVisibleIndex = first;
    lastVisibleIndex = last;
}

QPoint VXScrollViewerWidget::toBoard(const QPoint& p) const {
    return layoutBoard.mapFrom(this, p);
}

// Goes through global coordinates, which also works for a row that is not a child of the list at
// that moment.
QPoint VXScrollViewerWidget::toItem(VXBaseItemWidget* item, const QPoint& p) const {
    return item->mapFromGlobal(mapToGlobal(p));
}

// Uses the screen position of the first touch point, so the result is in list coordinates
// whichever widget received the touch.
QPoint VXScrollViewerWidget::eventPoint(QVidodEvent* e) const {
    if (e->touchPoints().isEmpty())
        return QPoint();
    const QPointF s = e->touchPoints().first().screenPos();
    return mapFromGlobal(QPoint(qRound(s.x()), qRound(s.y())));
}

// Finds the row for a press, counting the gap below a row as part of it. With rows 100 high and
// spacing 4, y = 102 still belongs to row 0 and y = 104 to row 1. A point above the first visible
// row gives that row; a point below the end of the last row in the list gives null, which pressAt
// treats as a press on the empty area.
VXBaseItemWidget* VXScrollViewerWidget::itemAroundThePos(const QPoint& pt) {
    const QList<int> v = visibleIndices(listRectInBoard());
    if (v.isEmpty())
        return nullptr;
    const int spacing = itemLayout->spacing();
    for (int k = 0; k < v.size(); ++k) {
        const int i = v[k];
        const QRect g = items->at(i)->geometry();
        const int end = g.top() + g.height() + (i == items->size() - 1 ? 0 : spacing);
        const bool above = k == 0 && pt.y() < g.top();
        if (above || (pt.y() >= g.top() && pt.y() < end))
            return items->at(i);
    }
    return v.last() == items->size() - 1 ? nullptr : items->at(v.last());
}

// Stricter than itemAroundThePos: a point in a gap between rows gives null.
VXBaseItemWidget* VXScrollViewerWidget::itemInThePos(const QPoint& pt) {
    for (VXBaseItemWidget* item : *items)
        if (pt.y() >= item->geometry().top() && pt.y() <= item->geometry().bottom())
            return item;
    return nullptr;
}

// ---- scrolling by program -----------------------------------------------------------------------

void VXScrollViewerWidget::slotSetScrollBarValue(int v) {
    // The built-in bar clamps v. scrollBaseValue takes the clamped result, because later steps are
    // counted from it, while savedScrollValue keeps v as asked, so that a position beyond the
    // current range can be applied once the range allows it.
    verticalScrollBar()->setValue(v);
    scrollBaseValue = verticalScrollBar()->value();
    savedScrollValue = v;
    if (!items->isEmpty())
        updateVisibleIndices(true);
    // The rows slide under the floating one here, so the drop position can change without the
    // finger moving.
    if (isGrabbing)
        updateIndicator();
}

// A positive delta moves towards the top, as the content follows a finger going down. The step is
// cut at the ends: at 480 with a maximum of 500, a delta of -50 becomes -20 and the list stops at
// 500.
void VXScrollViewerWidget::changeScrollBarValue(int delta) {
    const int min = scrollBar.minimum();
    const int max = scrollBar.maximum();
    if (delta > 0) {
        if (delta > scrollBaseValue - min)
            delta = scrollBaseValue - min;
    } else if (-delta > max - scrollBaseValue) {
        delta = scrollBaseValue - max;
    }
    slotSetScrollBarValue(scrollBaseValue - delta);
    scrollBaseValue = verticalScrollBar()->value();
    if (!items->isEmpty())
        updateVisibleIndices(true);
}

void VXScrollViewerWidget::moveToWidgetItem(int index) {
    if (index < 0 || index >= items->size())
        return;
    // The first row scrolls to 0 and not to its own y, so that a top margin comes into view with
    // it.
    int v = index == 0 ? 0 : items->at(index)->y();
    v = qBound(scrollBar.minimum(), v, scrollBar.maximum());
    slotSetScrollBarValue(v);
}

void VXScrollViewerWidget::moveToWidgetItem(VXBaseItemWidget* item) {
    const int index = getIndexOfWidgetItem(item);
    if (index >= 0)
        moveToWidgetItem(index);
}

// Scrolls so that the row's lower edge meets the lower edge of the list. A row near the top would
// give a negative value and is held at the minimum; the bar itself limits the upper end.
void VXScrollViewerWidget::setLastVisibleItem(int index) {
    if (index < 0 || index >= items->size())
        return;
    const VXBaseItemWidget* item = items->at(index);
    slotSetScrollBarValue(qMax(scrollBar.minimum(), item->y() + item->height() - height()));
}

void VXScrollViewerWidget::setLastVisibleItem(VXBaseItemWidget* item) {
    const int index = getIndexOfWidgetItem(item);
    if (index >= 0)
        setLastVisibleItem(index);
}

// Snaps the row under the top edge to that edge. At the end of the range it leaves the list alone,
// as snapping back would move the last rows out of view.
void VXScrollViewerWidget::slotHandleStretchTimer() {
    const QPoint pt = layoutBoard.mapFrom(this, QPoint(width() / 2, 0));
    VXBaseItemWidget* item = itemInThePos(pt);
    if (item && scrollBar.value() != scrollBar.maximum())
        slotSetScrollBarValue(item->y());
    emit minitrimStop();
}

void VXScrollViewerWidget::wheelEvent(QWheelEvent* e) {
    // A flick still running would overwrite the new position at its next tick.
    stopFlick();
    stretchTimer->stop();
    updateVisibleIndices(false);
    const QList<int> v = visibleIndices(listRectInBoard());
    if (v.isEmpty())
        return;
    const int g = v.first();
    firstVisibleIndex = g;
    const int delta = e->angleDelta().y();
    const int value = scrollBar.value();
    if (delta < 0 && value != scrollBar.maximum()) {
        moveToWidgetItem(g + 1);
        emit signalVisibleItemsChange();
    } else if (delta > 0 && value != scrollBar.minimum()) {
        int target = g - 1;
        // At the end of the list the first visible row is usually cut off at the top. The first
        // step upwards then shows that row whole instead of jumping over it to the one before.
        if (value == scrollBar.maximum() && !rect().contains(layoutBoard.mapTo(this, items->at(g)->pos())))
            target = g;
        if (value > 1) {
            moveToWidgetItem(target);
            emit signalVisibleItemsChange();
        }
    } else {
        emit signalVisibleItemsChange();
    }
    e->accept();
}

void VXScrollViewerWidget::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    // Taken here so that the scroll area does not scroll by keyboard.
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        e->accept();
        return;
    default:
        QScrollArea::keyPressEvent(e);
    }
}

// Reports the focus change as done without moving it, so Tab does not walk through the rows.
bool VXScrollViewerWidget::focusNextPrevChild(bool) {
    return true;
}

void VXScrollViewerWidget::paintSeparators() {
    if (items->isEmpty() || !hasSeparator)
        return;
    // Painting on the board is possible only during its own paint event, which is why eventFilter
    // calls this from there.
    QPainter painter(&layoutBoard);
    const QPixmap sep(QStringLiteral(":/Pane_Tab/Separator_H"));
    const VXBaseItemWidget* first = items->first();
    for (int i = 0; i + 1 < items->size(); ++i) {
        const QRect g = items->at(i)->geometry();
        // The bottom of a QRect is its last line, so a row at 0 with height 100 ends at 99 and its
        // separator covers 100 to 103. The loop stops before the last row, which gets none.
        painter.drawPixmap(QRect(first->x(), g.bottom() + 1, first->width(), 4), sep);
    }
}

// ---- kinetic scrolling --------------------------------------------------------------------------

void VXScrollViewerWidget::setStartPoint(const QPointF& p) {
    flickStart = p;
    flickedFlag = false;
    pressedItemAtEdge = false;
}

// Moves the target of the flick. The timer starts once the target is more than 5 pixels from
// flickStart; while it runs, a new point simply becomes the next target.
void VXScrollViewerWidget::setEndPoint(const QPointF& p) {
    if (!flickAbility())
        return;
    flickEnd = p;
    if (!isFlickEnd() && !flickTimer.isActive()) {
        scrollBaseValue = verticalScrollBar()->value();
        flickTimer.start(kFlickStepMs);
        flickedFlag = true;
    }
}

bool VXScrollViewerWidget::isFlickEnd() {
    const double d = flickStart.y() - flickEnd.y();
    return d >= -5 && d <= 5;
}

// Cuts a step so that the pressed row stays inside the list. With a list 998 high scrolled to
// 1000, a row at y 1800 and 100 high shows its lower edge at 900, so a step of 150 becomes 98.
// With setEdge the cut is noted in pressedItemAtEdge, and the release then does not coast on.
int VXScrollViewerWidget::limitStepForPressedItem(int dy, bool setEdge) {
    if (!selectedItem)
        return dy;
    const int top = selectedItem->y();
    const int h = selectedItem->height();
    if (setEdge)
        pressedItemAtEdge = false;
    if (dy >= 0) {
        if (layoutBoard.mapTo(this, QPoint(0, top + dy + h)).y() > height() - 1) {
            dy = layoutBoard.mapFrom(this, QPoint(0, height())).y() - h - top;
            if (setEdge)
                pressedItemAtEdge = true;
        }
    } else if (layoutBoard.mapTo(this, QPoint(0, top + dy)).y() <= 0) {
        dy = layoutBoard.mapFrom(this, QPoint(0, 0)).y() - top;
        if (setEdge)
            pressedItemAtEdge = true;
    }
    return dy;
}

QPointF VXScrollViewerWidget::getDistance() {
    const double dx = flickEnd.x() - flickStart.x();
    const double dy = flickEnd.y() - flickStart.y();
    // Coasting after the release: each tick scrolls by half the gap but closes only a thirtieth of
    // it, so the list runs on and slows down gradually. A gap of 90 scrolls 45 and shrinks by 3 to
    // 87.
    if (isAutoFilck()) {
        const QPointF step(dx / 2, dy / 2);
        int my = qRound(dy / 30);
        // At least one pixel is closed per tick, otherwise a small gap would never shrink and the
        // coasting would not end.
        if (my >= -1 && my <= 1)
            my = dy < 0 ? -1 : 1;
        flickStart.setY(flickStart.y() + my);
        flickStart.setX(flickStart.x() + qRound(dx / 30));
        return step;
    }
    const int idy = limitStepForPressedItem(static_cast<int>(dy), true);
    const QPointF step(dx / 2, idy / 2.0);
    // With the finger down, flickStart moves by the half that is scrolled. A gap of 100 scrolls
    // 50, then 25 and so on, so the list catches up with the finger smoothly.
    flickStart.setY(flickStart.y() + qRound(idy * 0.5));
    flickStart.setX(flickStart.x() + qRound(static_cast<double>(qRound(dx / 2))));
    return step;
}

void VXScrollViewerWidget::flickStep() {
    if (!isFlickEnd()) {
        const QPointF d = getDistance();
        changeScrollBarValue(static_cast<int>(d.y()));
    } else {
        stopFlick();
    }
    const int v = verticalScrollBar()->value();
    // At either end of the range further ticks could not move the list, so the timer is stopped.
    if (v == scrollBar.minimum() || v == scrollBar.maximum())
        stopFlick();
}

void VXScrollViewerWidget::timerEvent(QTimerEvent* e) {
    QScrollArea::timerEvent(e);
}

// Clears the coasting flag together with the timer; left set, it would make eventFilter treat the
// next touch as one that stops a running list.
void VXScrollViewerWidget::stopFlick() {
    flickTimer.stop();
    setAutoFlick(false);
}

void VXScrollViewerWidget::setAutoFlick(bool on) {
    autoFlick = on;
}
bool VXScrollViewerWidget::isAutoFilck() {
    return autoFlick;
}

void VXScrollViewerWidget::setFlickAbility(bool on) {
    flickAbilityOn = on;
    if (!on)
        stopFlick();
}

bool VXScrollViewerWidget::flickAbility() {
    return flickAbilityOn;
}
bool VXScrollViewerWidget::hasFlicked() {
    return flickedFlag;
}

bool VXScrollViewerWidget::isMove() {
    const QPointF d = vidodStartPos - vidodCurrentPos;
    // Compares squares to avoid a root: 400 is a distance of 20 pixels, so an offset of 12 by 16
    // does not count as a move yet.
    return d.x() * d.x() + d.y() * d.y() > 400;
}

bool VXScrollViewerWidget::onVidodEvent(QObject* obj, QVidodEvent* e) {
    if (e->touchPoints().isEmpty())
        return false;
    const QPoint p = eventPoint(e);
    const int id = e->touchPoints().first().id();
    switch (e->type()) {
    case QEvent::TouchBegin:
        if (isTake)
            return false;
        flickVidodId = id;
        stopFlick();
        setFlickAbility(true);
        vidodStartPos = p;
        setStartPoint(p);
        setEndPoint(p);
        flickStartPending = true;
        return true;
    case QEvent::TouchUpdate:
        if (id == flickVidodId) {
            // The first update sets the start point again, so the distance the finger covered
            // before updates began does not make the list jump.
            if (flickStartPending) {
                setStartPoint(p);
                flickStartPending = false;
            }
            vidodCurrentPos = p;
            setEndPoint(p);
            vidodSource = obj;
        }
        return true;
    case QEvent::TouchEnd:
        if (id == flickVidodId) {
            flickVidodId = -1;
            setEndPoint(p);
            // A gap left at the release means the list was still catching up, and it coasts on. If
            // the finger rested long enough for the steps to close the gap to 5 pixels, the list
            // stays where it is.
            if (isFlickEnd() || pressedItemAtEdge)
                stopFlick();
            else
                setAutoFlick(true);
        }
        return true;
    default:
        return false;
    }
}

// ---- routing ------------------------------------------------------------------------------------

bool VXScrollViewerWidget::eventFilter(QObject* obj, QEvent* e) {
    // Events of the bar are handled apart: a press ends a running flick and notes the visible rows
    // but still reaches the bar, while its wheel events scroll the list by rows.
    if (obj == &scrollBar) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            stopFlick();
            updateVisibleIndices(false);
            return false;
        case QEvent::ContextMenu:
            return true;
        case QEvent::Wheel:
            wheelEvent(static_cast<QWheelEvent*>(e));
            return true;
        default:
            return false;
        }
    }
    if (obj == &layoutBoard && e->type() == QEvent::Paint) {
        // The board's own paint is replaced by the separators; returning true keeps the board from
        // handling the event.
        paintSeparators();
        return true;
    }
    const bool listSelf = obj == this || obj == viewport();
    if (listSelf && e->type() == QEvent::Gesture)
        return true;
    if (!vxcompat::isVidod(e))
        return QScrollArea::eventFilter(obj, e);
    auto* v = static_cast<QVidodEvent*>(e);
    // A touch the list takes is accepted, so that Qt gives the rest of it to the same object instead
    // of offering the begin to the parents as well.
    e->accept();
    auto* asItem = qobject_cast<VXBaseItemWidget*>(obj);
    const bool inItems = asItem && items->contains(asItem);
    // While a row is being dragged, touches from the list or from other rows are swallowed, so
    // that a second finger cannot disturb the drag.
    if (isGrabbing && (listSelf || (asItem && asItem != selectedItem)))
        return true;
    // Reached for the board and for the dragged row, which startDrag has taken out of the item
    // list. Its touches therefore move the floating row without feeding the flick code.
    if (!inItems && !listSelf) {
        onTranslateVidodEventToMouse(obj, v);
        return true;
    }
    // A touch on a coasting list just stops it. With vidodId at -1 and no selected row, the later
    // update and release of the same touch can scroll the list but do not click a row.
    if (autoFlick) {
        const bool r = onVidodEvent(obj, v);
        vidodId = -1;
        vidodSource = obj;
        pressPoint = lastPoint = eventPoint(v);
        scrollBaseValue = verticalScrollBar()->value();
        tapAndHoldTimer.stop();
        selectedItem = nullptr;
        pressedIndex = -1;
        return r;
    }
    const bool r = onVidodEvent(obj, v);
    onTranslateVidodEventToMouse(obj, v);
    return r;
}

void VXScrollViewerWidget::onTranslateVidodEventToMouse(QObject* obj, QVidodEvent* e) {
    if (e->touchPoints().isEmpty())
        return;
    QPoint p = eventPoint(e);
    if (e->type() == QEvent::TouchBegin)
        onTranslateVidodBeginEventToMouse(obj, e, p);
    else if (e->type() == QEvent::TouchUpdate)
        onTranslateVidodUpdateEventToMouse(obj, e, p);
    else if (e->type() == QEvent::TouchEnd)
        onTranslateVidodEndEventToMouse(obj, e, p);
}

// Common start of a touch and a mouse press, with p in list coordinates. It notes scroll position
// and row, then decides between ignoring the press, pressing the empty area, lifting the row and
// an ordinary row press.
void VXScrollViewerWidget::pressAt(const QPoint& p, Qt::MouseButton button, bool byMouse) {
    pressPoint = lastPoint = p;
    scrollBaseValue = scrollValueAtPress = verticalScrollBar()->value();
    hasMoved = false;
    tapAndHoldTimer.stop();
    selectedItem = itemAroundThePos(toBoard(p));
    pressedIndex = getIndexOfWidgetItem(selectedItem);
    if (p.x() < hEffectiveStart || p.x() > hEffectiveStart + hEffectiveWidth) {
        selectedItem = nullptr;
        pressedIndex = -1;
        return;
    }
    if (pressedIndex == -1) {
        areaPress(p, button);
        return;
    }
    pressPosInItem = toItem(selectedItem, p);
    const QRect area = selectedItem->getDragArea();
    // Rows are lifted only in move mode and only by their drag area. This path returns before
    // itemPress, so no hold timer runs during a drag.
    if (isMoving && area.isValid() && area.contains(pressPosInItem)) {
        dragItemSize = selectedItem->size();
        if (byMouse) {
            startDrag();
        } else {
            popupTimer->start(kDragDelayMs);
            // Keeps judgeHaveMoveNow from dropping the touch when the finger leaves the row during
            // the short wait.
            dragPending = true;
        }
        return;
    }
    itemPress(button);
    if (byMouse)
        computeMouseBand();
}

void VXScrollViewerWidget::itemPress(Qt::MouseButton button) {
    pressPosInItem = selectedItem->mapFromGlobal(mapToGlobal(pressPoint));
    // A right press reports itself and returns, so it starts no hold timer.
    if (button == Qt::RightButton) {
        emit widgetItemRightPressed(selectedItem, pressPosInItem, this);
        return;
    }
    tapAndHoldTimer.setSingleShot(true);
    tapAndHoldTimer.start(kHoldMs);
    vxlog::userOperate("handleItemPressedEvent", 200, QStringLiteral("Timer started"));
    emit widgetItemPressed(selectedItem, pressPosInItem, this);
}

void VXScrollViewerWidget::areaPress(const QPoint& p, Qt::MouseButton button) {
    selectedItem = nullptr;
    pressPosInItem = QPoint(-1, -1);
    if (button == Qt::RightButton) {
        emit widgetItemRightPressed(nullptr, p, this);
        return;
    }
    tapAndHoldTimer.setSingleShot(true);
    tapAndHoldTimer.start(kHoldMs);
    vxlog::userOperate("handleAreaPressedEvent", 200, QStringLiteral("Timer started"));
    // Without a row the position is given in list coordinates; with one, itemPress gives it
    // relative to the row.
    emit widgetItemPressed(nullptr, p, this);
}

void VXScrollViewerWidget::onTranslateVidodBeginEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p) {
    vidodId = e->touchPoints().first().id();
    vidodSource = obj;
    pressAt(p, Qt::LeftButton, false);
    pressStamp = e->timestamp();
}

void VXScrollViewerWidget::holdIfHeldLong(ulong releaseStamp) {
    // A finger held past the hold time by the window system's clock is a hold, even when this thread
    // was busy and its timer has not fired yet: the release must not turn it into a tap.
    if (tapAndHoldTimer.isActive() && pressStamp != 0 && releaseStamp >= pressStamp &&
        releaseStamp - pressStamp >= static_cast<ulong>(kHoldMs)) {
        // Stopped before the slot is called, so the same hold is not reported again by the timer.
        tapAndHoldTimer.stop();
        slotHandleMenuTimer();
    }
}

void VXScrollViewerWidget::onTranslateVidodUpdateEventToMouse(QObject*, QVidodEvent* e, QPoint& p) {
    // Sent before the check of vidodId, so the pressed row still hears of moves after the touch
    // has been given up.
    if (selectedItem)
        emit widgetItemMouseMove(selectedItem, toItem(selectedItem, p), this);
    if (vidodId == -1)
        return;
    // The tracked finger can lift while others stay down; that arrives as an update, not as the
    // end of the touch, and is treated here as the release.
    for (const QTouchEvent::TouchPoint& tp : e->touchPoints()) {
        if (tp.id() == vidodId && tp.state() == Qt::TouchPointReleased) {
            const QPointF s = tp.screenPos();
            QPoint q = mapFromGlobal(QPoint(qRound(s.x()), qRound(s.y())));
            onTranslateVidodEndEventToMouse(nullptr, e, q);
            return;
        }
    }
    if (isGrabbing) {
        moveDragItem(p);
    } else if (manhattan(p, pressPoint) > 20) {
        tapAndHoldTimer.stop();
        if (selectedItem) {
            emit signalFlick(selectedItem, pressPosInItem, this, willFlick);
            if (willFlick)
                judgeHaveMoveNow(p);
        }
    }
}

void VXScrollViewerWidget::judgeHaveMoveNow(const QPoint& p) {
    // A finger that leaves the pressed row gives the press up: with vidodId at -1 the release
    // returns early, without release or click signals.
    if (selectedItem && !selectedItem->geometry().contains(toBoard(p)) && !dragPending) {
        vidodId = -1;
        willFlick = false;
    }
    // Set when the list has scrolled since the press, not merely when the finger has moved.
    hasMoved = scrollValueAtPress != scrollBaseValue;
}

// Reports a release with the row and a position in it, or with null and list coordinates if no row
// was pressed. A release outside the pressed row reports nothing.
void VXScrollViewerWidget::emitRelease(bool changeColor, const QPoint& q) {
    VXBaseItemWidget* item = nullptr;
    QPoint pos = q;
    if (selectedItem) {
        if (!selectedItem->geometry().contains(toBoard(q)))
            return;
        item = selectedItem;
        pos = toItem(selectedItem, q);
    }
    if (changeColor)
        emit widgetItemChangeColor(item, pos, this);
    else
        emit widgetItemReleased(item, pos, this);
}

void VXScrollViewerWidget::onTranslateVidodEndEventToMouse(QObject*, QVidodEvent* e, QPoint& p) {
    // These two run before the check of vidodId, because a touch given up earlier must also cancel
    // a waiting drag and let the mouse handlers work again.
    popupTimer->stop();
    vidodSource = nullptr;
    if (vidodId == -1)
        return;
    vidodId = -1;
    // Has to come before the hold timer is stopped, since it acts only while that timer is active.
    if (e)
        holdIfHeldLong(e->timestamp());
    tapAndHoldTimer.stop();
    moveTimer->stop();
    viewport()->releaseMouse();
    if (hasMoved) {
        emitRelease(true, p);
    } else {
        emitRelease(false, p);
        willFlick = false;
    }
    if (isGrabbing || hasMoved) {
        if (isGrabbing)
            releaseDrop();
        isGrabbing = false;
        dragPending = false;
        hasMoved = false;
        willFlick = false;
    } else {
        dragPending = false;
        if (selectedItem && selectedItem->geometry().contains(toBoard(p)))
            emit widgetItemClicked(selectedItem, pressPosInItem, this);
    }
}

void VXScrollViewerWidget::slotHandleMenuTimer() {
    if (willFlick)
        return;
    if (selectedItem)
        emit widgetItemLongHold(selectedItem, pressPosInItem, this);
    else
        emit widgetItemLongHold(nullptr, pressPoint, this);
}

// Starts the timers that are already running over again and leaves idle ones idle.
void VXScrollViewerWidget::allTimersReset() {
    for (VXTickTimer* t : {stretchTimer, &tapAndHoldTimer, moveTimer})
        if (t->isActive())
            t->start();
}

void VXScrollViewerWidget::stopTapAndHoldTimer() {
    tapAndHoldTimer.stop();
}

// ---- mouse --------------------------------------------------------------------------------------

void VXScrollViewerWidget::computeMouseBand() {
    // Computes the band of pointer heights in which the pressed row can follow the mouse before
    // the scroll range or the list's edge stops it. With a list 998 high, a board of 1500 and a
    // 100 high row at 1200 pressed at 40, the band runs from 998 - 1500 + 1200 + 40 = 738 to 998 -
    // 100 + 40 = 938.
    if (!selectedItem)
        return;
    const int top = selectedItem->y();
    const int h = selectedItem->height();
    const int bh = layoutBoard.height();
    const int lh = height();
    upBound = (bh - top > lh - 1) ? pressPosInItem.y() : lh - bh + top + pressPosInItem.y();
    downBound = (top + h > lh - 1) ? lh - h + pressPosInItem.y() : top + pressPosInItem.y();
    outOfBound = false;
}

void VXScrollViewerWidget::handleMovement(const QPoint& q) {
    const int dy = limitStepForPressedItem(q.y() - lastPoint.y(), false);
    changeScrollBarValue(dy);
}

// Outside the band the list stands still, but lastPoint goes on following the pointer. Travel out
// there is therefore not made up in one jump when the pointer comes back.
void VXScrollViewerWidget::moveAll(const QPoint& q) {
    if (!outOfBound) {
        handleMovement(q);
        outOfBound = q.y() < upBound || q.y() > downBound;
    } else if (q.y() >= upBound && q.y() <= downBound) {
        outOfBound = false;
        handleMovement(q);
        outOfBound = q.y() < upBound || q.y() > downBound;
    }
    lastPoint = q;
}

void VXScrollViewerWidget::mousePressEvent(QMouseEvent* e) {
    // While a touch is active its source is set, and mouse events are ignored so that one gesture
    // is not handled twice.
    if (isGrabbing || vidodSource)
        return;
    stretchTimer->stop();
    updateVisibleIndices(false);
    pressAt(viewport()->mapTo(this, e->pos()), e->button(), true);
    pressStamp = e->timestamp();
}

void VXScrollViewerWidget::mouseMoveEvent(QMouseEvent* e) {
    if (vidodSource)
        return;
    const QPoint p = viewport()->mapTo(this, e->pos());
    if (selectedItem)
        emit widgetItemMouseMove(selectedItem, toItem(selectedItem, p), this);
    if (manhattan(p, pressPoint) <= 5)
        return;
    if (isGrabbing) {
        moveDragItem(p);
        return;
    }
    tapAndHoldTimer.stop();
    if (!selectedItem)
        return;
    emit signalFlick(selectedItem, pressPosInItem, this, willFlick);
    if (willFlick) {
        judgeHaveMoveNow(p);
        if (p.y() != lastPoint.y()) {
            stretchTimer->stop();
            moveAll(p);
        }
    }
}

void VXScrollViewerWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (vidodSource)
        return;
    const QPoint p = viewport()->mapTo(this, e->pos());
    // After a scroll the mouse path sends the colour signal and, further down, the release signal
    // as well; the touch path sends one of the two.
    if (hasMoved) {
        hasMoved = false;
        willFlick = false;
        emitRelease(true, p);
    }
    holdIfHeldLong(e->timestamp());
    // A press that moved on a row without scrolling the list (one that fits, or a drift along the row)
    // ends its flick here as well, as a touch's release does: left set, the flag kept every later hold
    // on the list from opening its menu.
    willFlick = false;
    tapAndHoldTimer.stop();
    moveTimer->stop();
    viewport()->releaseMouse();
    emitRelease(false, p);
    if (isGrabbing) {
        releaseDrop();
        isGrabbing = false;
        dragPending = false;
    } else if (selectedItem && selectedItem->geometry().contains(toBoard(p))) {
        emit widgetItemClicked(selectedItem, pressPosInItem, this);
    }
    QScrollArea::mouseReleaseEvent(e);
}

// ---- moving rows --------------------------------------------------------------------------------

void VXScrollViewerWidget::slotItemsCanDrag(bool canDrag) {
    if (canDrag == isMoving)
        return;
    isMoving = canDrag;
    for (VXBaseItemWidget* item : *items)
        item->setDragFlag(canDrag);
    // Leaving move mode in the middle of a drag drops the row at its current place. The dragged
    // row is not in the item list, so the loop above misses it; dropItem clears its flag because
    // isMoving is already false.
    if (isGrabbing && !canDrag) {
        moveTimer->stop();
        dropItem();
        isGrabbing = false;
    }
}

void VXScrollViewerWidget::slotShowPopupItem() {
    startDrag();
}

void VXScrollViewerWidget::slotStartDrag(VXBaseItemWidget* item) {
    selectedItem = item;
    willFlick = false;
    if (item) {
        dragItemSize = item->size();
        item->setPopup(true);
    }
}

// Lifts the selected row: it leaves the item list and is hidden, a copy or the row itself floats,
// and a placeholder of its size holds the gap. dragItemSize must have been set before the call, as
// pressAt does.
void VXScrollViewerWidget::startDrag() {
    if (isGrabbing || !selectedItem || !items->contains(selectedItem))
        return;
    // Sent while the row is still in the list, so the index is valid for the slots.
    emit signalDragOneItem(selectedItem, pressedIndex, this);
    selectedItem->setPopup(true);
    pressedIndex = dropIndicatorId = items->indexOf(selectedItem);
    items->removeAt(pressedIndex);
    selectedItem->hide();
    // The floating copy of the previous drag is kept hidden after its drop and is deleted here or
    // at the next drop.
    delete oldMoveItem.data();
    oldMoveItem = nullptr;
    QWidget* host = s_mainWnd;
    if (!host)
        vxlog::userOperate("VXScrollViewerWidget", 200,
                           QStringLiteral("No main window: the row is moved in place"));
    VXBaseItemWidget* copy = host ? selectedItem->clone() : nullptr;
    // Without a copy the row itself floats; dropItem later recognises this by comparing the two
    // pointers.
    moveItem = copy ? copy : selectedItem;
    moveItem->setPopup(true);
    const VXBaseItemWidget::DragFlagAlignment side =
        selectedItem->getDragFlagAlignment() != VXBaseItemWidget::DragFlagNone
            ? selectedItem->getDragFlagAlignment()
            : itemsDragFlagAlignment;
    moveItem->setDragFlagAlignment(side);
    moveItem->setDragFlag(true);
    // Without a main window the row floats over its own list.
    if (!host)
        host = this;
    const QPoint offset(side == VXBaseItemWidget::DragFlagLeft ? -20 : 20, 20);
    // Keeps the pressed spot under the finger apart from the offset. A press at (300, 400) in the
    // host, at (50, 30) in the row and with the flag on the left, puts the row at (230, 390).
    const QPoint at = host->mapFromGlobal(mapToGlobal(pressPoint)) - pressPosInItem + offset;
    moveItem->setParent(host);
    moveItem->move(at);
    // Changing the parent hides a widget, so it has to be shown again, after the move so that it
    // appears in the right place.
    moveItem->show();
    moveItem->raise();
    dropPlaceholder->setFixedSize(dragItemSize);
    itemLayout->insertWidget(pressedIndex, dropPlaceholder);
    dropPlaceholder->show();
    itemLayout->activate();
    isGrabbing = true;
    if (viewport()->isVisible())
        viewport()->grabMouse();
    emit signalVisibleItemsChange();
}

int VXScrollViewerWidget::floatingTopInList() const {
    return moveItem ? mapFromGlobal(moveItem->mapToGlobal(QPoint(0, 0))).y() : 0;
}

void VXScrollViewerWidget::moveDragItem(const QPoint& p) {
    if (!moveItem)
        return;
    // The floating row follows the pointer vertically and keeps its x.
    moveItem->move(moveItem->x(), moveItem->y() + p.y() - lastPoint.y());
    lastPoint = p;
    const int t = floatingTopInList();
    // Scrolling by timer starts once the row sticks out by at least 10 pixels above or below, and
    // ends when it is back inside that limit.
    if (t < -9 || t + moveItem->height() > height() + 9)
        moveTimer->start(kAutoScrollMs);
    else
        moveTimer->stop();
    updateIndicator();
}

void VXScrollViewerWidget::slotHandleMoveTimer() {
    if (!moveItem)
        return;
    const int t = floatingTopInList();
    // The step depends on how far the row sticks out: 10 pixels per tick up to 30, and 30 beyond
    // that. A 100 high row at 940 in a list 998 high sticks out by 42 below, so the list scrolls
    // by -30, towards its end.
    if (t >= -30 && t <= -10) {
        changeScrollBarValue(10);
    } else if (t < -30) {
        changeScrollBarValue(30);
    } else {
        const int b = t + moveItem->height() - height();
        changeScrollBarValue(b > 30 ? -30 : -10);
    }
    updateIndicator();
}

// Gives the index in the item list, which lacks the dragged row, before which it would be dropped;
// the list size means the end. It needs a floating row, which updateIndicator checks. With row
// tops at 0, 104 and 208 and the floating top at 110, the answer is 2.
int VXScrollViewerWidget::getDropIndicatorID() {
    if (items->isEmpty())
        return 0;
    const int f = layoutBoard.mapFromGlobal(moveItem->mapToGlobal(QPoint(0, 0))).y();
    QList<int> range;
    // When the board is taller than the list, just the rows in view are candidates, so the row
    // cannot land at a place the user does not see.
    if (layoutBoard.height() > height()) {
        const int offset = verticalScrollBar()->value();
        range = visibleIndices(QRect(QPoint(0, offset), QPoint(width() - 44, offset + height() - 1)));
    } else {
        for (int i = 0; i < items->size(); ++i)
            range.append(i);
    }
    for (int i : range)
        if (items->at(i)->y() >= f)
            return i;
    if (!range.isEmpty() && range.last() == items->size() - 1)
        return items->size();
    // No row in view fits and the end of the list is not in view either, so the present place is
    // kept.
    return dropIndicatorId;
}

void VXScrollViewerWidget::updateIndicator() {
    if (!moveItem)
        return;
    const int d = getDropIndicatorID();
    if (d == dropIndicatorId)
        return;
    itemLayout->removeWidget(dropPlaceholder);
    dropPlaceholder->hide();
    if (d >= items->size())
        itemLayout->addWidget(dropPlaceholder);
    else
        itemLayout->insertWidget(itemLayout->indexOf(items->at(d)), dropPlaceholder);
    dropPlaceholder->show();
    itemLayout->activate();
    layoutBoard.update();
    dropIndicatorId = d;
}

// Ends a drag: puts the row back into the list at the indicated place, returns it to the board if
// it floated itself, and lays everything out again. With no selected row it just releases the
// mouse and clears the drag state.
void VXScrollViewerWidget::dropItem() {
    isGrabbing = false;
    dragPending = false;
    viewport()->releaseMouse();
    if (!selectedItem)
        return;
    // The list can have become shorter during the drag, so the index is brought back into 0 to
    // size before the insert.
    const int at = qBound(0, dropIndicatorId, items->size());
    items->insert(at, selectedItem);
    pressedIndex = at;
    if (selectedItem->parentWidget() != &layoutBoard)
        selectedItem->setParent(&layoutBoard);
    selectedItem->setPopup(false);
    pressedIndex = items->indexOf(selectedItem);
    if (!isMoving)
        selectedItem->setDragFlag(false);
    selectedItem->show();
    delete oldMoveItem.data();
    oldMoveItem = nullptr;
    if (moveItem && moveItem != selectedItem) {
        // The copy is hidden and kept for now; the next drag or drop, or the destructor, deletes
        // it.
        oldMoveItem = moveItem;
        oldMoveItem->hide();
    }
    moveItem = nullptr;
    adjustLayout();
    // Sent last, so the slots find the new order and the finished layout.
    emit signalItemDrop();
}

void VXScrollViewerWidget::releaseDrop() {
    dropItem();
    if (!selectedItem)
        return;
    // If the dropped row reaches below the visible part, the list scrolls until its lower edge
    // fits. At scroll position 0 in a list 998 high, a row at 950 with height 100 scrolls it to
    // 52.
    if (selectedItem->y() + selectedItem->height() > verticalScrollBar()->value() + height())
        setLastVisibleItem(selectedItem);
}
