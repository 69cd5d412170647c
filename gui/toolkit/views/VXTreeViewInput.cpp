// The tree view's row geometry, its touch, flick and pointer handling, and the rename editor.
#include <vxtoolkit/VXToolTip.h>
#include <vxtoolkit/VXTreeView.h>

#include "VXSkinImage.h"
#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// Nearest integer, halves upward.
int roundUp(double v) {
    // Adding 0.5 before floor rounds negative values the same way as positive ones: 2.5 gives 3
    // and -2.5 gives -2. A plain cast would truncate towards zero and shorten small drag steps.
    return static_cast<int>(std::floor(v + 0.5));
}

// Stands for "no such area". The negative width and height make isValid() false, which is what the
// callers test.
const QRect kEmpty(0, 0, -1, -1);

} // namespace

// ---- row layout ---------------------------------------------------------------------------

int VXTreeView::levelOf(const QModelIndex& index) const {
    int level = 0;
    // The walk stops at rootIndex(), so a view rooted inside a subtree counts from that root: its
    // top rows are level 0, their children level 1.
    for (QModelIndex p = index.parent(); p.isValid() && p != rootIndex(); p = p.parent())
        ++level;
    return level;
}

// Attribute 6 may hold a font or a textual font description. Without the attribute the item uses
// the widget's own font.
QFont VXTreeView::getItemFont(const QModelIndex& index) {
    const QVariant v = attr(6, index);
    if (!v.isValid())
        return font();
    QFont f;
    if (v.canConvert<QFont>())
        return v.value<QFont>();
    f.fromString(v.toString());
    return f;
}

// The cell without its separator pixels. Four rows of pixels go for the horizontal line, at the
// top when the header is shown, otherwise at the bottom except on the last row. Two columns go at
// the right, unless this is the last column and its separator is hidden. An invalid rectangle is
// returned untouched, so items that are not laid out stay recognisable.
QRect VXTreeView::getIndexVisualRect(const QModelIndex& index) {
    QRect v = visualRect(index);
    if (!v.isValid())
        return v;
    if (!header()->isHidden())
        v.setTop(v.top() + 4);
    else if (firstColumn(index) != getLastIndex(true))
        v.setBottom(v.bottom() - 4);
    if (!(index.column() == columnCount() - 1 && !m_bLastSeparatorVisible))
        v.setRight(v.right() - 2);
    return v;
}

QRect VXTreeView::getCheckBoxRect(const QModelIndex& index) {
    if (!index.isValid() || !model() || !m_bCheckBoxVisible || index.column() != 0)
        return kEmpty;
    const int offset = header()->offset();
    const int left = getDesignAttribute(VXVIEW::DesignAttr_CheckBoxLeft);
    // Scrolled sideways past the box. With a left attribute of 10, any header offset above 46
    // leaves nothing to show or hit.
    if (offset > left + 36)
        return kEmpty;
    const QRect v = getIndexVisualRect(index);
    QRect r(left - offset, 0, 36, qMin(v.height(), 76));
    // Only the vertical centre moves; x keeps the place computed from the scroll offset.
    r.moveCenter(QPoint(r.center().x(), v.center().y()));
    // In a narrow column the box is cut at the cell's edge, so it cannot be painted or clicked
    // over the next column.
    if (r.right() > v.right())
        r.setRight(v.right());
    return r;
}

// The expand indicator is the style's disclosure rectangle for the indentation of the item's level, so
// that the base view's indicator clicks and the view's own layout agree.
QRect VXTreeView::disclosureRect(const QModelIndex& index) {
    QStyleOptionViewItem o;
    o.initFrom(this);
    o.index = index;
    const QRect v = visualRect(index);
    // One indentation step wide, placed after the steps of the item's ancestors: at level 2 with
    // an indentation of 20 it starts 40 pixels into the column.
    o.rect = QRect(columnViewportPosition(index.column()) + levelOf(index) * indentation(), v.top(),
                   indentation(), v.height());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &o, this);
}

// Only items with children have an indicator to click. getLayoutForFirstColumn() uses
// disclosureRect() directly instead, because childless rows need the same position to line up
// their text.
QRect VXTreeView::getIndicatorRect(const QModelIndex& index) {
    if (!index.isValid() || index.column() != 0 || !model() || !model()->hasChildren(index))
        return kEmpty;
    return disclosureRect(index);
}

// Splits the first column into its pieces. Painting, hit tests, elision and the rename editor all
// depend on this split, directly or through getTextArea(), so a change here moves what is drawn
// and what reacts together.
void VXTreeView::getLayoutForFirstColumn(const QModelIndex& index, QRect& indicator, QRect& checkBox,
                                         QRect& icon, QRect& text) {
    const QRect v = getIndexVisualRect(index);
    checkBox = getCheckBoxRect(index);
    indicator = disclosureRect(index);
    icon = text = v;
    if (isForder(index)) {
        icon = QRect(0, 0, 36, 36);
        icon.moveCenter(indicator.center());
        // moveCenter() above settles the vertical position; this sets the horizontal one. With an
        // indicator ending at x 59 and a space of 4, the icon covers 64 to 99 and the text starts
        // at 100 plus its offset. With zero indentation the icon takes the indicator's own left
        // edge.
        icon.moveLeft(indentation() == 0 ? indicator.left()
                                         : indicator.right() + 1 +
                                               getDesignAttribute(VXVIEW::DesignAttr_IndicatorIconSpace));
        text.setLeft(icon.right() + 1 + getItemTextOffset(0, true));
    } else {
        // Gives the icon zero width, hence an invalid rectangle, which drawForderIcon() skips. The
        // text then starts where the indicator would.
        icon.setRight(icon.left() - 1);
        text.setLeft(indicator.left());
    }
    adjustTextAreaForLastColumn(text, index);
    text.setRight(text.right() - getItemTextOffset(0, false));
}

QRect VXTreeView::getTextArea(const QModelIndex& index) {
    if (index.column() == 0) {
        QRect indicator, box, icon, text;
        getLayoutForFirstColumn(index, indicator, box, icon, text);
        return text;
    }
    QRect r = getIndexVisualRect(index);
    r.setLeft(r.left() + getItemTextOffset(index.column(), true));
    r.setRight(r.right() - getItemTextOffset(index.column(), false));
    return r;
}

void VXTreeView::adjustTextAreaForLastColumn(QRect& rect, const QModelIndex& index) {
    // When called for the first column, this takes effect only in a single-column view, where
    // column 0 is also the last.
    if (index.column() != columnCount() - 1 || !m_bLastSeparatorVisible)
        return;
    int sum = 0;
    for (int c = 0; c < columnCount(); ++c)
        sum += columnWidth(c);
    // The separator sits at the viewport's right edge only while the columns fit. With a viewport
    // of 400, a column sum of 399 still gives up the two pixels and a sum of 400 does not.
    if (viewport()->width() - 1 >= sum)
        rect.setRight(rect.right() - 2);
}

// Compares the text with its elided form at the current width. mousePressEvent() starts the
// tooltip countdown only for text that is cut off.
bool VXTreeView::isTextElide(const QModelIndex& index) {
    if (!index.isValid())
        return false;
    const QString t = getItemText(index);
    return QFontMetrics(getItemFont(index)).elidedText(t, Qt::ElideRight, getTextArea(index).width()) != t;
}

int VXTreeView::getCheckBoxImageType(const QModelIndex& index) {
    if (!model())
        return 0;
    const Qt::CheckState s = getCheckState(index);
    // The result indexes s_checkBoxImagesPath, which holds three images per state: rest, pressed,
    // disabled. An unchecked, disabled item gives 3 + 2 = 5, a pressed partial one 6 + 1 = 7.
    // Disabled wins over pressed. Keep the two orders in step.
    int type = s == Qt::Checked ? 0 : s == Qt::Unchecked ? 3 : 6;
    if (!getItemEnable(index) || !isEnabled())
        type += 2;
    else if (index.isValid() && index == m_pressedCheckBox)
        type += 1;
    return type;
}

// ---- touch and flick ----------------------------------------------------------------------

QPoint VXTreeView::touchPoint(QTouchEvent* e) const {
    // Only the first finger counts. first() needs a non-empty list, which onVidodEvent() checks
    // before it calls a handler.
    const QPointF f = e->touchPoints().first().pos();
    return QPoint(roundUp(f.x()), roundUp(f.y()));
}

// Calls the view's own mouse handlers directly instead of posting an event, so their effects are
// complete on return and the stack-allocated event is enough.
void VXTreeView::sendMouse(QEvent::Type type, QPoint at) {
    QMouseEvent m = vxcompat::leftMouse(type, at, viewport()->mapToGlobal(at));
    switch (type) {
    case QEvent::MouseButtonPress:
        mousePressEvent(&m);
        break;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(&m);
        break;
    case QEvent::MouseButtonDblClick:
        mouseDoubleClickEvent(&m);
        break;
    default:
        mouseMoveEvent(&m);
        break;
    }
}

bool VXTreeView::event(QEvent* e) {
    if (vxcompat::isVidod(e))
        return m_bThumbnailFilter ? true : onVidodEvent(static_cast<QTouchEvent*>(e));
    if (e->type() == QEvent::Gesture)
        return true;
    return QTreeView::event(e);
}

bool VXTreeView::viewportEvent(QEvent* e) {
    if (vxcompat::isVidod(e))
        return m_bThumbnailFilter ? true : onVidodEvent(static_cast<QTouchEvent*>(e));
    if (e->type() == QEvent::Gesture)
        return true;
    return QTreeView::viewportEvent(e);
}

bool VXTreeView::onVidodEvent(QTouchEvent* e) {
    // Consumed here so that the handlers below may rely on there being a first touch point.
    if (e->touchPoints().isEmpty())
        return true;
    switch (e->type()) {
    case QEvent::TouchBegin:
        return onVidodBeginEvent(e);
    case QEvent::TouchUpdate:
        return onVidodUpdateEvent(e);
    case QEvent::TouchEnd:
        return onVidodEndEvent(e);
    default:
        return false;
    }
}

bool VXTreeView::onVidodBeginEvent(QTouchEvent* e) {
    const QPoint p = touchPoint(e);
    setAutoFlick(false);
    // The start must be set before the end. setEndPoint() compares the two, and with the previous
    // gesture's start still in place it could begin scrolling at once.
    setStartPoint(p);
    setEndPoint(p);
    // Set before the simulated press, so that mousePressEvent() keeps the global position recorded
    // from the touch.
    m_bTouchActive = true;
    m_globalPressPos = e->touchPoints().first().screenPos().toPoint();
    // A finger that stops a gliding list never clicks.
    m_bHasFlicked = m_flickTimer != 0;
    QPoint m = p;
    transformVidodPointToMousePoint(m);
    // A second touch counts as a double tap if the timer from the first is still running and the
    // finger lands in the 50 by 50 square around the first point.
    if (m_doubleTapTimer.isActive() && m_doubleTapRect.contains(p)) {
        m_doubleTapTimer.stop();
        sendMouse(QEvent::MouseButtonDblClick, m);
    } else {
        m_doubleTapRect = QRect(p.x() - 25, p.y() - 25, 50, 50);
        m_doubleTapTimer.start(500);
        const QModelIndex current = currentIndex();
        sendMouse(QEvent::MouseButtonPress, m);
        // Touching a row does not yet change the current item; that waits for the finger to lift,
        // so starting a scroll on a row leaves the current item alone.
        setCurrentIndex(current);
    }
    // Qt delivers the following updates and the end only to a receiver that accepted the touch
    // begin.
    e->accept();
    return true;
}

bool VXTreeView::onVidodUpdateEvent(QTouchEvent* e) {
    if (!m_bTouchActive)
        return true;
    const QPoint p = touchPoint(e);
    // Once the finger has travelled, the next tap must not count as the second half of a double
    // tap.
    if ((m_startPoint - p).manhattanLength() > 4)
        m_doubleTapTimer.stop();
    setEndPoint(p);
    QPoint m = p;
    transformVidodPointToMousePoint(m);
    sendMouse(QEvent::MouseMove, m);
    return true;
}

bool VXTreeView::onVidodEndEvent(QTouchEvent* e) {
    if (!m_bTouchActive)
        return true;
    m_bTouchActive = false;
    // This may itself start the scroll timer, when a swipe was so quick that no update had yet
    // crossed the threshold.
    setEndPoint(touchPoint(e));
    // A finger that has nearly caught up with the list ends the scroll. Otherwise the timer keeps
    // running and the remaining gap is played out as a glide through getFlickDistance().
    if (isFlickEnd())
        stopFlick();
    else
        setAutoFlick(true);
    onTranslateVidodEndEventToMouse(e);
    return true;
}

void VXTreeView::onTranslateVidodEndEventToMouse(QTouchEvent* e) {
    // After a scroll no release is sent. The pressed and armed states are dropped instead, so
    // scrolling cannot toggle a check box, start a rename or change the current item.
    if (m_bHasFlicked) {
        m_pressedCheckBox = m_checkBoxOrigin = QModelIndex();
        m_pressedIndicator = m_indicatorOrigin = QModelIndex();
        m_bRenameArmed = false;
        m_toolTipTimer.stop();
        deleteToolTip();
        viewport()->update();
        return;
    }
    QPoint m = touchPoint(e);
    transformVidodPointToMousePoint(m);
    // Makes the item current only if the finger lifts on the one it pressed and no tooltip is up.
    if (!m_pToolTip && m_pressedIndex.isValid() && indexAt(m) == m_pressedIndex)
        setCurrentIndex(m_pressedIndex);
    sendMouse(QEvent::MouseButtonRelease, m);
}

void VXTreeView::setEndPoint(QPoint p) {
    m_endPoint = p;
    // While the timer runs, storing the new end point is enough; the next tick picks it up.
    // Vertical travel of 5 pixels or less does not start a scroll.
    if (isFlickEnd() || m_flickTimer != 0)
        return;
    // Must come before the value is read: the scroll bar counts items in per-item mode and pixels
    // in this one, and the ticks subtract pixels from the saved value.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_savedScrollValue = verticalScrollBar()->value();
    m_flickTimer = startTimer(m_flickPeriod);
    m_bHasFlicked = true;
    m_toolTipTimer.stop();
    deleteToolTip();
}

// Looks at vertical distance alone, so sideways movement does not scroll. A gap of 5 is finished,
// a gap of 6 is not.
bool VXTreeView::isFlickEnd() {
    const int gap = m_startPoint.y() - m_endPoint.y();
    return gap >= -5 && gap <= 5;
}

void VXTreeView::stopFlick() {
    if (m_flickTimer != 0) {
        killTimer(m_flickTimer);
        // Zero means "no timer". setEndPoint() relies on it to start the next scroll, and
        // onVidodBeginEvent() to tell whether the list was moving.
        m_flickTimer = 0;
    }
    m_bAutoFlick = false;
}

QPoint VXTreeView::getDistance() {
    return m_bAutoFlick ? getFlickDistance() : getDragDistance();
}

QPoint VXTreeView::getDragDistance() {
    QPoint d = m_endPoint - m_startPoint;
    if (d.y() > -2 && d.y() < 2)
        d.setY(d.y() < 0 ? -2 : 2);
    // Each tick covers half the remaining gap and moves the start point by the same amount, so the
    // list eases after the finger: a gap of 40 gives steps of 20, 10 and 5, and then counts as
    // ended.
    const QPoint step(roundUp(d.x() * 0.5), roundUp(d.y() * 0.5));
    m_startPoint += step;
    return step;
}

QPoint VXTreeView::getFlickDistance() {
    const QPoint d = m_endPoint - m_startPoint;
    // The start point closes in by one part in m_flickStep, while the returned scroll is half the
    // whole gap, so a glide travels further than the finger did. With a step of 10 and a gap of
    // 100, the first tick scrolls 50 and leaves a gap of 90, the next scrolls 45.
    QPoint q(roundUp(d.x() / static_cast<double>(m_flickStep)),
             roundUp(d.y() / static_cast<double>(m_flickStep)));
    // Forces at least one pixel of progress. With a step of 20, a gap of 8 would round to 0 and
    // the glide would not end.
    if (q.y() >= -1 && q.y() <= 1)
        q.setY(d.y() < 0 ? -1 : 1);
    m_startPoint += q;
    return QPoint(roundUp(d.x() * 0.5), roundUp(d.y() * 0.5));
}

void VXTreeView::changeScrollBarValue(int dy) {
    QScrollBar* bar = verticalScrollBar();
    const int s = m_savedScrollValue;
    // Positive dy, a finger moving down, lowers the scroll value. Both checks cut dy at the
    // range's ends: from a saved value of 30 with minimum 0, a dy of 50 becomes 30.
    if (s - dy < bar->minimum())
        dy = s - bar->minimum();
    if (s - dy > bar->maximum())
        dy = s - bar->maximum();
    bar->setValue(s - dy);
    // Later ticks start from this value rather than from the bar, so anything else that scrolls
    // during a glide has to stop the glide first.
    m_savedScrollValue = bar->value();
}

// One timer step. While a gap remains it scrolls; once the gap is closed, a list at its bottom or
// in a glide stops the timer.
void VXTreeView::flickTick() {
    if (!isFlickEnd()) {
        changeScrollBarValue(getDistance().y());
        return;
    }
    if (verticalScrollBar()->value() == verticalScrollBar()->maximum()) {
        stopFlick();
        scrollToBottom();
    } else if (m_bAutoFlick) {
        stopFlick();
    } else {
        // The finger is resting but still down. The timer stays alive for further movement, and
        // the flag keeps the eventual lift from counting as a click.
        m_bHasFlicked = true;
        m_toolTipTimer.stop();
        deleteToolTip();
    }
}

void VXTreeView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_flickTimer && m_flickTimer != 0)
        flickTick();
    else
        QTreeView::timerEvent(e);
}

QRect VXTreeView::getCheckBoxRectForVidod(const QModelIndex& index) {
    const QRect box = getCheckBoxRect(index);
    if (!box.isValid())
        return kEmpty;
    const QRect v = getIndexVisualRect(index);
    // A touch target of full row height, 8 pixels wider on the left and 5 on the right: a box of
    // 36 becomes 49 wide.
    return QRect(QPoint(box.left() - 8, v.top()), QPoint(box.right() + 5, v.bottom()));
}

QRect VXTreeView::getIndicatorRectForVidod(const QModelIndex& index) {
    const QRect ind = getIndicatorRect(index);
    if (!ind.isValid())
        return kEmpty;
    const QRect v = getIndexVisualRect(index);
    return QRect(QPoint(ind.left() - 5, v.top()), QPoint(ind.right() + 16, v.bottom()));
}

// Moves a finger position that falls in an enlarged touch area to that area's centre, because the
// mouse handlers test the smaller, drawn rectangles. A box from 10 to 45 has a touch area from 2
// to 50, so a touch at 3 becomes 26. The check box wins where the two areas overlap; other points
// stay as they are.
void VXTreeView::transformVidodPointToMousePoint(QPoint& p) {
    const QModelIndex i = QTreeView::indexAt(p);
    const QRect box = getCheckBoxRectForVidod(i);
    if (box.isValid() && box.contains(p)) {
        p = box.center();
        return;
    }
    const QRect ind = getIndicatorRectForVidod(i);
    if (ind.isValid() && ind.contains(p))
        p = ind.center();
}

// ---- mouse, keys, wheel -------------------------------------------------------------------

void VXTreeView::mousePressEvent(QMouseEvent* e) {
    if (m_bThumbnailFilter)
        return;
    if (!m_bTouchActive)
        m_globalPressPos = e->globalPos();
    m_checkBoxOrigin = m_pressedCheckBox = QModelIndex();
    m_indicatorOrigin = m_pressedIndicator = QModelIndex();
    if (e->button() != Qt::LeftButton)
        return;
    m_bMoved = false;
    m_bRenameArmed = false;
    // The base handler changes the current item on press. It is remembered here and put back at
    // the end, and mouseReleaseEvent() makes the pressed item current if the click holds.
    const QModelIndex current = currentIndex();
    m_pressPos = e->pos();
    m_pressedIndex = QTreeView::indexAt(m_pressPos);
    // Placed before the enabled check, so a disabled item with cut-off text can still show its
    // tooltip after 700 ms.
    if (m_pressedIndex.isValid() && isTextElide(m_pressedIndex)) {
        m_toolTipTimer.setSingleShot(true);
        m_toolTipTimer.start(700);
    }
    if (!getItemEnable(m_pressedIndex))
        return;
    if (getCheckBoxRect(m_pressedIndex).contains(m_pressPos) && getCheckable(m_pressedIndex) &&
        !isLoading(m_pressedIndex) && !isRecording(m_pressedIndex)) {
        m_toolTipTimer.stop();
        // Pressing only arms the box; the state changes on release. The origin stays for the whole
        // press, while the pressed index follows the pointer.
        m_checkBoxOrigin = m_pressedCheckBox = m_pressedIndex;
        viewport()->update();
    }
    if (getIndicatorRect(m_pressedIndex).contains(m_pressPos)) {
        m_indicatorOrigin = m_pressedIndicator = m_pressedIndex;
        viewport()->update();
    }
    // Must be tested before the base handler runs, since that may select the item. A rename thus
    // needs a click on an item that was already selected.
    if (getTextArea(m_pressedIndex).contains(m_pressPos) && m_editorEventType == EditorEvent_Click &&
        selectedIndexes().contains(m_pressedIndex))
        m_bRenameArmed = true;
    const QModelIndex pressed = m_pressedIndex;
    const bool wasExpanded = isExpanded(pressed);
    QTreeView::mousePressEvent(e);
    // A press that Qt's tree view uses to expand or collapse a branch does not go on to emit its
    // pressed signal, so it is emitted here. The local variable hides the signal's name, hence
    // this->.
    if (pressed.isValid() && isExpanded(pressed) != wasExpanded)
        emit this->pressed(pressed);
    setCurrentIndex(current);
}

// The base handler is not called, so dragging across rows does not extend the selection.
void VXTreeView::mouseMoveEvent(QMouseEvent* e) {
    if ((e->pos() - m_pressPos).manhattanLength() > QApplication::startDragDistance()) {
        m_toolTipTimer.stop();
        m_bMoved = true;
    }
    // Leaving the box clears the pressed look and coming back restores it. Releasing outside
    // therefore leaves the check state alone.
    m_pressedCheckBox =
        getCheckBoxRect(m_checkBoxOrigin).contains(e->pos()) ? m_checkBoxOrigin : QPersistentModelIndex();
    m_pressedIndicator =
        getIndicatorRect(m_indicatorOrigin).contains(e->pos()) ? m_indicatorOrigin : QPersistentModelIndex();
    viewport()->update();
}

void VXTreeView::mouseReleaseEvent(QMouseEvent* e) {
    if (m_bThumbnailFilter)
        return;
    m_toolTipTimer.stop();
    deleteToolTip();
    const QModelIndex idx = QTreeView::indexAt(e->pos());
    m_indicatorOrigin = m_pressedIndicator = QModelIndex();
    // Still valid only if the pointer is over the box it pressed. This runs ahead of the tooltip
    // test, so a visible tooltip does not block the toggle.
    if (m_pressedCheckBox.isValid()) {
        changeCheckState(m_pressedCheckBox);
        m_checkBoxOrigin = m_pressedCheckBox = QModelIndex();
    }
    viewport()->update();
    // If a tooltip appeared during this press, the release merely dismisses it, unless
    // m_bSignalWhileBalloon is set. deleteToolTip() above does not reset the flag, so the test
    // still sees it.
    if (!m_bToolTipShown || m_bSignalWhileBalloon) {
        m_bToolTipShown = false;
        if (getTextArea(idx).contains(e->pos()) && getItemEnable(idx) &&
            m_editorEventType == EditorEvent_Click && selectedIndexes().contains(idx) &&
            idx == m_pressedIndex) {
            if (m_bRenameArmed) {
                emit editorEvent(idx);
                m_bRenameArmed = false;
            }
            viewport()->update();
        }
        // Completes what mousePressEvent() held back: a click without a drag, on one item, makes
        // that item current.
        if (idx == m_pressedIndex && !m_bMoved && idx.isValid())
            setCurrentIndex(idx);
        QTreeView::mouseReleaseEvent(e);
    } else {
        m_bToolTipShown = false;
    }
}

void VXTreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (m_bThumbnailFilter)
        return;
    m_checkBoxOrigin = m_pressedCheckBox = QModelIndex();
    m_indicatorOrigin = m_pressedIndicator = QModelIndex();
    if (e->button() != Qt::LeftButton)
        return;
    m_pressedIndex = QTreeView::indexAt(e->pos());
    // The row from 45 pixels after its left edge, which keeps double clicks near the left from
    // starting a rename.
    const QRect zone = visualRect(m_pressedIndex).adjusted(45, 0, -1, 0);
    if (getItemEnable(m_pressedIndex)) {
        // Qt sends a double click in place of the second press, so the box has to be armed here as
        // well or the second release would not toggle it.
        if (getCheckBoxRect(m_pressedIndex).contains(e->pos()) && getCheckable(m_pressedIndex) &&
            !isLoading(m_pressedIndex) && !isRecording(m_pressedIndex))
            m_checkBoxOrigin = m_pressedCheckBox = m_pressedIndex;
        if (getIndicatorRect(m_pressedIndex).contains(e->pos()))
            m_indicatorOrigin = m_pressedIndicator = m_pressedIndex;
        if (zone.contains(e->pos()) && m_editorEventType == EditorEvent_DoubleClick) {
            emit editorEvent(m_pressedIndex);
            viewport()->update();
        }
    }
    QTreeView::mouseDoubleClickEvent(e);
}

void VXTreeView::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // These keys end here without reaching the base view, which has its own navigation, selection
    // and editing actions for several of them.
    if (k == Qt::Key_Space || k == Qt::Key_Tab || k == Qt::Key_Home || k == Qt::Key_End ||
        k == Qt::Key_PageUp || k == Qt::Key_PageDown || (k >= Qt::Key_F1 && k <= Qt::Key_F12))
        return;
    QTreeView::keyPressEvent(e);
}

void VXTreeView::wheelEvent(QWheelEvent* e) {
    // A running glide would set the bar from its own saved value on the next tick and undo the
    // wheel's movement.
    stopFlick();
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Goes straight to the scroll area's handler, past the item view classes in between.
    QAbstractScrollArea::wheelEvent(e);
}

bool VXTreeView::eventFilter(QObject* obj, QEvent* e) {
    // Grabbing the scroll bar ends a glide so that the two do not compete for its value. The event
    // itself still goes on.
    if (obj == verticalScrollBar() &&
        (e->type() == QEvent::TouchBegin || e->type() == QEvent::MouseButtonPress))
        stopFlick();
    return QTreeView::eventFilter(obj, e);
}

void VXTreeView::deleteToolTip() {
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

void VXTreeView::slotShowToolTip() {
    QString text = model() ? model()->data(m_pressedIndex, Qt::DisplayRole).toString() : QString();
    // Breaks the text into lines of 33 characters. The step is 34 because each inserted newline
    // takes a place too: breaks fall at 33, 67 and 101. Text of exactly 33 characters stays on one
    // line.
    for (int i = 33; i < text.length(); i += 34)
        text.insert(i, QLatin1Char('\n'));
    deleteToolTip();
    VXToolTip::setArrowPos(m_globalPressPos);
    m_pToolTip = VXToolTip::showTextForTreeView(visualRect(m_pressedIndex), text, viewport(), 4128);
    m_bToolTipShown = true;
}

void VXTreeView::allTimersReset() {
    // Restarts a countdown in progress from its full interval; an idle timer is not started.
    if (m_toolTipTimer.isActive())
        m_toolTipTimer.start();
}

// ---- rename -------------------------------------------------------------------------------

void VXTreeView::closeEditorState(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Gives outside callers access to closeEditor(), which is protected in Qt's item view.
    closeEditor(editor, hint);
}

QRect VXTreeView::getEditorGeometry(const QModelIndex& index) {
    QRect g = getTextArea(index);
    g.setRight(visualRect(index).right() - 2);
    if (index.column() == columnCount() - 1) {
        int sum = 0;
        for (int c = 0; c < columnCount(); ++c)
            sum += columnWidth(c);
        // When the columns fit, the editor of the last column reaches to the viewport's edge: for
        // a width of 400 its right is 398, or 400 without the last separator.
        if (viewport()->width() - 1 >= sum) {
            g.setRight(viewport()->width() - 2);
            if (!m_bLastSeparatorVisible)
                g.setRight(g.right() + 2);
        }
    }
    return g;
}

CustomTreeDelegete::CustomTreeDelegete(VXTreeView* view, QObject* parent)
    : QStyledItemDelegate(parent), m_pView(view) {
    // Relays the delegate's signal through the view, so listeners can connect to the view without
    // knowing its delegate.
    connect(this, &CustomTreeDelegete::signalLineEditInitialize, view, &VXTreeView::signalLineEditInitialize);
}

QWidget* CustomTreeDelegete::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
    VXTreeModel* m = m_pView ? m_pView->treeModel() : nullptr;
    VXModelDataFactory* f = m ? m->getFactory() : nullptr;
    if (!f)
        return nullptr;
    // The cast requires an index made by the tree model itself; one from a proxy model would carry
    // a different pointer. A null item is allowed and passes a null attribute item on.
    auto* item = static_cast<VXModelItem*>(index.internalPointer());
    return f->createControl(parent, VXModelDataFactory::ControlType_None,
                            item ? item->getAttributeItem() : nullptr, index);
}

void CustomTreeDelegete::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Leaves the filling of the editor to whoever handles the signal. The pointer is null if the
    // editor is not a QLineEdit.
    emit signalLineEditInitialize(qobject_cast<QLineEdit*>(editor), index);
}

void CustomTreeDelegete::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    // The rename is the owner's job (for files a request to the back-end): the model stays as it is.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        (void)edit->text();
}

void CustomTreeDelegete::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const {
    const QRect g = m_pView->getEditorGeometry(index);
    const int h = editor->height();
    // Keeps the editor's own height and centres it on the text: centre 50 and height 30 put its
    // top at 35.
    editor->setGeometry(g.left(), g.center().y() - h / 2, g.width(), h);
}

QSize CustomTreeDelegete::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_pView->getItemHeight(index));
}

bool CustomTreeDelegete::eventFilter(QObject* object, QEvent* event) {
    // Key presses bypass the base delegate's filter, so its commit and cancel keys do not apply
    // and the editor receives them itself. Other events, such as loss of focus, keep Qt's
    // handling.
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    if (!m_bInputIsValid && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) {
        m_bInputIsValid = true;
        return true;
    }
    return false;
}

// ---- painting -----------------------------------------------------------------------------

QStringList VXTreeView::s_checkBoxImagesPath;

void VXTreeView::initializeImagePath() {
    // The list is static and shared by all views, so only the first call fills it.
    if (!s_checkBoxImagesPath.isEmpty())
        return;
    s_checkBoxImagesPath = QStringList{QStringLiteral(":/CheckBox/Checkbox_On_Rest"),
                                       QStringLiteral(":/CheckBox/Checkbox_On_Pressed"),
                                       QStringLiteral(":/CheckBox/Checkbox_On_Disabled"),
                                       QStringLiteral(":/CheckBox/Checkbox_Off_Rest"),
                                       QStringLiteral(":/CheckBox/Checkbox_Off_Pressed"),
                                       QStringLiteral(":/CheckBox/Checkbox_Off_Disabled"),
                                       QStringLiteral(":/CheckBox/Checkbox_Partial_Rest"),
                                       QStringLiteral(":/CheckBox/Checkbox_Partial_Pressed"),
                                       QStringLiteral(":/CheckBox/Checkbox_Partial_Disabled")};
}

QColor VXTreeView::getItemTextColor(const QModelIndex& index) {
    VXTreeModel* m = treeModel();
    if (!m)
        return QColor();
    // The item's own colour comes first, then the model's default for the column. With neither,
    // the result is an invalid QColor.
    QVariant v = attr(9, index);
    if (!v.isValid())
        v = m->getDefaultAttribute(9, index.column());
    QColor c;
    if (v.canConvert<QColor>())
        c = v.value<QColor>();
    else if (v.isValid())
        c.setNamedColor(v.toString());
    return c;
}

void CustomTreeDelegete::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (!index.isValid())
        return;
    if (!m_pView) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // The style draws the cell (selection, separators, the text of the other columns); the view adds
    // the first column's pieces.
    m_pView->viewStyle()->drawControl(QStyle::CE_ItemViewItem, &o, painter, m_pView);
    if (index.column() == 0)
        m_pView->drawFirstColumn(painter, o, index);
}

void VXTreeView::drawFirstColumn(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) {
    QRect indicator, box, icon, text;
    getLayoutForFirstColumn(index, indicator, box, icon, text);
    drawCheckBox(p, box, index);
    drawIndicatorIcon(p, o, index, indicator);
    drawForderIcon(p, icon, o);
    p->setPen(getItemTextColor(index));
    drawItemText(&o, p, text);
}

void VXTreeView::drawCheckBox(QPainter* p, QRect rect, const QModelIndex& index) {
    if (!index.isValid() || index.column() != 0 || !model() || !rect.isValid())
        return;
    QString path;
    // Loading frames 1 to 8 take precedence over the recording icon, and that over the check box.
    // A missing attribute converts to 0 and falls through.
    const int frame = attr(52, index).toInt();
    if (frame >= 1 && frame <= 8)
        path = getLoadingImagePath(frame);
    else if (attr(53, index).toInt() > 0)
        path = QStringLiteral(":/Views/Recording_Icon");
    else if (getCheckable(index))
        path = s_checkBoxImagesPath.value(getCheckBoxImageType(index));
    if (path.isEmpty())
        return;
    const QImage image = vxviews::skinImage(path);
    // Unscaled, left edge on the rectangle's and centred vertically, and no larger than the box: a row
    // lower than the image shows the image's middle, not a picture spilling into its neighbours.
    const int top = image.height() / 2 - (rect.center().y() - rect.top());
    p->drawImage(rect, image, QRect(0, top, rect.width(), rect.height()));
}

void VXTreeView::drawIndicatorIcon(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index,
                                   const QRect& rect) {
    // Needed because the rectangle passed in is valid for childless items too.
    if (!(o.state & QStyle::State_Children))
        return;
    QStyleOptionViewItem copy(o);
    copy.index = index;
    m_pStyle->drawIndicator(&copy, p, rect);
}

void VXTreeView::drawForderIcon(QPainter* p, QRect rect, const QStyleOptionViewItem& o) {
    if (!rect.isValid() || o.icon.isNull())
        return;
    // Disabled outranks selected, so a selected but disabled item still looks disabled.
    const QIcon::Mode mode = !(o.state & QStyle::State_Enabled) || !getItemEnable(o.index) ? QIcon::Disabled
                             : (o.state & QStyle::State_Selected)                          ? QIcon::Selected
                                                                                           : QIcon::Normal;
    o.icon.paint(p, rect, o.decorationAlignment, mode,
                 (o.state & QStyle::State_Open) ? QIcon::On : QIcon::Off);
}

void VXTreeView::drawItemText(const QStyleOptionViewItem* o, QPainter* p, QRect rect) {
    m_pStyle->drawViewItemText(o, p, rect, this);
}

QRect VXTreeView::getEmptyArea() {
    const QRect whole(QPoint(0, 0), QPoint(viewport()->width() - 1, viewport()->height() - 1));
    if (!model() || model()->rowCount(rootIndex()) == 0)
        return whole;
    // Row by row down from the top; once past the viewport's bottom there is no empty area whatever
    // follows, so a long list is not walked to its end (each step costs a walk from the first row).
    int y = 0;
    for (QModelIndex i = QTreeView::indexAt(QPoint(0, y)); i.isValid() && y - 1 <= whole.bottom();
         i = QTreeView::indexAt(QPoint(0, y)))
        y = visualRect(i).bottom() + 2;
    if (y - 1 > whole.bottom())
        return kEmpty;
    return QRect(QPoint(0, y - 1), whole.bottomRight());
}

void VXTreeView::drawOnEmptyArea(QPainter* p) {
    const QRect area = getEmptyArea();
    if (!m_bAutoFill || !area.isValid())
        return;
    const int h = m_itemsDefaultHeight;
    // The height test also guards the loop: with a zero height y would not advance.
    for (int y = area.top(); y <= area.bottom() && h > 0; y += h)
        drawEmptyRow(p, QRect(area.left(), y, area.width(), h));
}

void VXTreeView::drawEmptyRow(QPainter* p, const QRect& rect) {
    p->save();
    p->setPen(Qt::NoPen);
    // With neither header nor rows, the line goes to the bottom of each row instead of the top.
    const bool atBottom = header()->isHidden() && model() && model()->rowCount(rootIndex()) == 0;
    p->drawImage(QRect(rect.left(), atBottom ? rect.bottom() - 3 : rect.top(), rect.width(), 4),
                 vxviews::skinImage(QStringLiteral(":/Views/Separator_H")));
    // Starting one pixel short makes x the last pixel of each section after its width is added: a
    // first section of 100 with no offset gives 99.
    int x = -header()->offset() - 1;
    const int n = header()->count();
    for (int i = 0; i < n; ++i) {
        x += header()->sectionSize(i);
        int at = x;
        if (i == n - 1) {
            if (!m_bLastSeparatorVisible)
                break;
            // The last separator is tied to the viewport's edge, not to the end of its section.
            at = viewport()->width() - 1;
        }
        if (at < 0 || at > viewport()->width())
            continue;
        p->fillRect(QRect(at - 1, rect.top(), 2, rect.height()), QColor(89, 89, 89));
        // Paints over the left of the two grey columns: for a position of 99, pixel 98 is black
        // and 99 stays grey.
        p->fillRect(QRect(at - 1, rect.top(), 1, rect.height()), Qt::black);
    }
    p->restore();
}

void VXTreeView::paintEvent(QPaintEvent* e) {
    // The base view has finished with its own painter when this returns, so a second one can be
    // opened on the viewport. It fills only the area below the rows.
    QTreeView::paintEvent(e);
    QPainter p(viewport());
    drawOnEmptyArea(&p);
}
