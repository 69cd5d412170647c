/*
 * A drop-down box drawn from skin images, whose list scrolls by flicking a finger. The box turns
 * its own touches into mouse events and sizes, places and shows the popup itself. An
 * application-wide event filter closes the list on touches elsewhere and on certain keys, and has
 * the popup frame painted. In the list, viewport touches set a start and an end point, and a timer
 * closes the gap while scrolling, first following the finger, then gliding; a touch that did not
 * scroll selects a row. Box and list each check the other's touch-in-progress flag, so one touch
 * is not handled twice.
 */
#include <vxtoolkit/VXCombobox.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTimerEvent>

#include <cmath>

namespace {

// Order matters: the folder, then left, centre and right for rest, pressed and disabled.
// paintEvent finds a state's images from 3 * m_nButtonState + 1, that is from 1, 4 or 7.
const QStringList kStandardSkin = {
    QStringLiteral("ComboBox"),
    QStringLiteral("Combo_Rest_Left"),
    QStringLiteral("Combo_Rest_Center"),
    QStringLiteral("Combo_Rest_Right"),
    QStringLiteral("Combo_Pressed_Left"),
    QStringLiteral("Combo_Pressed_Center"),
    QStringLiteral("Combo_Pressed_Right"),
    QStringLiteral("Combo_Disabled_Left"),
    QStringLiteral("Combo_Disabled_Center"),
    QStringLiteral("Combo_Disabled_Right"),
};

// The first user event type plus one: the sub panel's "restore all" sends it to close open lists.
constexpr int kCloseListEvent = QEvent::User + 1;

// Nearest integer, halves upward.
int roundUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

QPoint roundedPos(const QTouchEvent* e) {
    const QPointF f = e->touchPoints().first().pos();
    return QPoint(roundUp(f.x()), roundUp(f.y()));
}

// A touch as the left-button mouse event of its first point, sent to w.
bool touchToMouse(QWidget* w, QTouchEvent* t, QEvent::Type type) {
    if (t->touchPoints().isEmpty())
        return true;
    const QTouchEvent::TouchPoint& p = t->touchPoints().first();
    QMouseEvent m = vxcompat::leftMouse(type, vxcompat::rounded(p.pos()), vxcompat::rounded(p.screenPos()));
    return QApplication::sendEvent(w, &m);
}

} // namespace

// Laid out like kStandardSkin, but with read-only text box images for the disabled state; used
// when the box holds a single item.
const char* const VXCombobox::kOneItemSkin =
    "ComboBox:Combo_Rest_Left:Combo_Rest_Center:Combo_Rest_Right:Combo_Pressed_Left:Combo_Pressed_Center:"
    "Combo_Pressed_Right:Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right";

VXCombobox::VXCombobox(QWidget* parent) : QComboBox(parent), m_imageList(kStandardSkin) {
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    m_pStyle = QStyleFactory::create(QStringLiteral("windows"));
    if (m_pStyle) {
        m_pStyle->setParent(this);
        setStyle(m_pStyle);
    }
    setMaxVisibleItems(4);

    m_pView = new CustomComboBoxView(this, nullptr);
    m_pDelegate = new CustomComboBoxDelegate(m_pView, nullptr);
    m_pView->setAttribute(vxcompat::WA_AcceptVidodEvents);
    m_pView->viewport()->setAttribute(vxcompat::WA_AcceptVidodEvents);
    // setView moves the list into QComboBox's popup container; before this call the list has no
    // parent and container() returns null.
    setView(m_pView);
    m_pView->setItemDelegate(m_pDelegate);
    // The list, its viewport and its container are watched through the application-wide filter below
    // (a second filter on each would handle their events twice).
    if (QWidget* c = container()) {
        c->setAttribute(vxcompat::WA_AcceptVidodEvents);
        c->setAttribute(Qt::WA_TranslucentBackground);
        c->setObjectName(QStringLiteral("comboBoxFrame"));
        c->setStyleSheet(
            tr("QFrame#comboBoxFrame {border: %1px solid black; background-color: rgb(51, 51, 51)}")
                .arg(QStringLiteral("15")));
    }
    setColorPallete(false);
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
}

VXCombobox::~VXCombobox() {
    if (qApp)
        qApp->removeEventFilter(this);
    // The list (inside its container) goes with the box's children; the delegate is the box's own.
    m_pView->setItemDelegate(nullptr);
    delete m_pDelegate;
}

QWidget* VXCombobox::container() const {
    return m_pView ? m_pView->parentWidget() : nullptr;
}

bool VXCombobox::isListVisible() const {
    QWidget* c = container();
    return c && c->isVisible();
}

void VXCombobox::setBackgroundImagesPath(QString skin) {
    m_imageList = skin.split(QLatin1Char(':'));
}

// Only the disabled text colour depends on readOnly: light grey, 200, when it is set and dark
// grey, 40, otherwise. paintEvent takes its pen from this palette.
void VXCombobox::setColorPallete(bool readOnly) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Disabled, QPalette::WindowText,
               readOnly ? QColor(200, 200, 200) : QColor(40, 40, 40));
    setPalette(p);
}

// paintEvent sets the state to 2 whenever the box is disabled but does not take it back, so
// enabling has to return it to 0.
void VXCombobox::setEnabled(bool on) {
    if (on)
        m_nButtonState = 0;
    setColorPallete(false);
    QWidget::setEnabled(on);
}

void VXCombobox::setDisabled(bool off) {
    if (!off)
        m_nButtonState = 0;
    setColorPallete(false);
    QWidget::setDisabled(off);
}

void VXCombobox::setUSBEnabled(bool on) {
    if (on)
        m_nButtonState = 0;
    setColorPallete(true);
    QWidget::setEnabled(on);
}

void VXCombobox::revertToDefaultState() {
    if (isEnabled())
        m_nButtonState = 0;
    update();
}

// ---- the closed box -------------------------------------------------------------------------

void VXCombobox::paintEvent(QPaintEvent*) {
    if (!isEnabled())
        m_nButtonState = 2;
    // The skin is picked anew at each paint. With one item, and unless m_bReadOnlyByUSB is set,
    // the box takes the read-only skin and disables itself during the paint.
    if (count() == 1) {
        setBackgroundImagesPath(QString::fromLatin1(kOneItemSkin));
        if (m_bReadOnlyByUSB) {
            m_imageList = kStandardSkin;
        } else if (isEnabled()) {
            // setDisabled resets the palette to the dark disabled text, so the light one must be
            // set after it. The pen below already uses it, while the images of this paint still
            // follow the unchanged m_nButtonState.
            setDisabled(true);
            setColorPallete(true);
        }
    } else {
        m_imageList = kStandardSkin;
    }
    const int W = width();
    const int H = height();
    const QString folder = QStringLiteral(":/%1/").arg(m_imageList.value(0));
    const int first = 3 * m_nButtonState + 1;
    const QImage left(folder + m_imageList.value(first));
    const QImage centre(folder + m_imageList.value(first + 1));
    const QImage right(folder + m_imageList.value(first + 2));
    QPainter p(this);
    p.drawImage(QRect(0, 0, left.width(), H), left);
    p.drawImage(QRect(left.width(), 0, W - left.width() - right.width(), H), centre);
    p.drawImage(QRect(W - right.width(), 0, right.width(), H), right);
    p.setPen(palette().color(QPalette::WindowText));
    // A name longer than the box (a stick's label, a file name) ends in an ellipsis, not cut mid-letter.
    const QRect text(QPoint(11, 0), QPoint(W - 44, H - 1));
    // QRect corners are inclusive: a 200-pixel box gives x 11 to 156, a width of 146, and keeps 43
    // pixels free on the right.
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
}

void VXCombobox::mousePressEvent(QMouseEvent* e) {
    emit signalPressed();
    m_nButtonState = 1;
    update();
    // A press while the list is open closes it; passing it on to QComboBox would open the list
    // again.
    if (isListVisible())
        hidePopup();
    else
        QComboBox::mousePressEvent(e);
}

void VXCombobox::mouseReleaseEvent(QMouseEvent* e) {
    m_nButtonState = 0;
    update();
    QComboBox::mouseReleaseEvent(e);
}

bool VXCombobox::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin: {
        auto* t = static_cast<QTouchEvent*>(e);
        // The first begin is the press; a further begin before the end counts as a move, so one
        // touch does not toggle the list twice.
        if (!m_bVidodBegin) {
            m_bVidodBegin = true;
            return touchToMouse(this, t, QEvent::MouseButtonPress);
        }
        return touchToMouse(this, t, QEvent::MouseMove);
    }
    case QEvent::TouchUpdate:
        return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseMove);
    case QEvent::TouchEnd:
        m_bVidodBegin = false;
        return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseButtonRelease);
    default:
        break;
    }
    if (e->type() == kCloseListEvent)
        hidePopup();
    return QComboBox::event(e);
}

// ---- the list -------------------------------------------------------------------------------

void VXCombobox::showPopup() {
    // Emitted before the count check, so a directly connected slot can still fill the box for this
    // opening.
    emit signalPopupShow();
    if (count() == 0 || !m_bPopupEnable)
        return;
    emit signalShowComboxList(true);
    // Size comes before position, because placing the list reads the container's width and height.
    adjustPopupListSize();
    adjustPopupListPostion();
    QWidget* c = container();
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    m_pView->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    // Updates stay off until the list is scrolled to the current row, so it does not flash at its
    // old position.
    c->setUpdatesEnabled(false);
    c->raise();
    c->show();
    m_pView->setFocus();
    m_pView->scrollTo(current, style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, this)
                                   ? QAbstractItemView::PositionAtCenter
                                   : QAbstractItemView::EnsureVisible);
    c->setUpdatesEnabled(true);
    c->update();
}

void VXCombobox::hidePopup() {
    m_nButtonState = 0;
    if (isListVisible())
        emit signalShowComboxList(false);
    QComboBox::hidePopup();
}

void VXCombobox::adjustPopupListSize() {
    QString longest;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).length() > longest.length())
            longest = itemText(i);
    const int w = QFontMetrics(m_pView->font()).boundingRect(longest).width();
    int L = width();
    const int n = qMin(count(), maxVisibleItems());
    // Each visible row takes 58 pixels and 26 are added around them: three items give 200, and
    // with the limit of 4 ten items give 258.
    const int height = n * 58 + 26;
    // A 200-pixel box with 180-pixel text passes the test at 223 and gets 224, or 256 when there
    // are more items than visible rows; the container adds 24 to that.
    if (m_bListWidthByText && w + 43 >= L)
        L = count() > maxVisibleItems() ? w + 76 : w + 44;
    QWidget* c = container();
    const QSize size(L + 24, height);
    if (c->size() != size || c->minimumSize() != size || c->maximumSize() != size)
        c->setFixedSize(size);
}

void VXCombobox::adjustPopupListPostion() {
    QWidget* c = container();
    QPoint at;
    if (m_bPopupUpper) {
        const QPoint top = mapToGlobal(QPoint(0, 0));
        at = QPoint(top.x() - 12, top.y() - c->height() + 7);
    } else {
        at = mapToGlobal(QPoint(0, height() - 1)) + QPoint(-12, -12);
    }
    QWidget* w = window();
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    const int right = origin.x() + w->width();
    const int bottom = origin.y() + w->height();
    // The popup is pulled back inside the window with a 10-pixel gap: 248 pixels wide at x 600,
    // with the window's edge at 800, it would end at 848, so it moves to 542.
    if (at.x() + c->width() > right)
        at.setX(right - 10 - c->width());
    if (at.y() + c->height() > bottom)
        at.setY(bottom - 10 - c->height());
    c->move(at);
}

bool VXCombobox::eventFilter(QObject* obj, QEvent* e) {
    QWidget* c = container();
    // The box, the list, its container, scroll bar and viewport deal with touches themselves and
    // are let through.
    if (e->type() == QEvent::TouchBegin && isListVisible() && obj != this && obj != m_pView && obj != c &&
        obj != m_pView->verticalScrollBar() && obj != m_pView->viewport()) {
        // A touch elsewhere closes the list; the touched widget never sees it.
        if (!m_bVidodBegin && !m_pView->isVidodBegin())
            hidePopup();
        m_bVidodBegin = false;
        return true;
    }
    if (KeyEventFilter(e))
        return true;
    if (obj == c && c)
        return handlePopupWidgetEvent(e);
    return false;
}

bool VXCombobox::KeyEventFilter(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4)
        return true;
    if (e->type() != QEvent::KeyRelease || !isListVisible())
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // These keys close an open list and go no further; others, such as the arrows and Enter, pass
    // through.
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
        hidePopup();
        return true;
    default:
        return false;
    }
}

bool VXCombobox::handlePopupWidgetEvent(QEvent* e) {
    QWidget* c = container();
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        m_nButtonState = 0;
        update();
        return false;
    // paintFrame replaces the container's own painting, so the event ends here.
    case QEvent::Paint:
        paintFrame();
        return true;
    case QEvent::TouchBegin:
        // While a touch that began on the box is still going on, the container swallows touches.
        if (m_bVidodBegin)
            return true;
        touchToMouse(c, static_cast<QTouchEvent*>(e), QEvent::MouseButtonPress);
        return true;
    case QEvent::TouchUpdate:
        if (m_bVidodBegin)
            return true;
        touchToMouse(c, static_cast<QTouchEvent*>(e), QEvent::MouseMove);
        return true;
    case QEvent::TouchEnd:
        if (m_bVidodBegin)
            return true;
        touchToMouse(c, static_cast<QTouchEvent*>(e), QEvent::MouseButtonRelease);
        return true;
    default:
        return false;
    }
}

// Must run while the container's paint event is being delivered, since it opens a painter on that
// widget.
void VXCombobox::paintFrame() {
    QWidget* c = container();
    const QRect R = m_pView->geometry();
    // The frame images are laid outward from this inner rectangle, so they reach a few pixels
    // under the list. With the list at x 15 it starts at 18, and a left image 10 wide covers 8 to
    // 17.
    const QRect I = R.adjusted(3, 4, -2, -3);
    auto img = [](const char* n) { return QImage(QStringLiteral(":/Dialog/") + QLatin1String(n)); };
    const QImage ul = img("Dialog_base_Upper_Left"), uc = img("Dialog_base_Upper_Center"),
                 ur = img("Dialog_base_Upper_Right"), ml = img("Dialog_base_Middle_Left"),
                 mr = img("Dialog_base_Middle_Right"), bl = img("Dialog_base_Bottom_Left"),
                 bc = img("Dialog_base_Bottom_Center"), br = img("Dialog_base_Bottom_Right");
    QPainter p(c);
    p.drawImage(QPoint(I.left() - ul.width(), I.top() - ul.height()), ul);
    p.drawImage(QPoint(I.right() + 1, I.top() - ur.height()), ur);
    p.drawImage(QPoint(I.left() - bl.width(), I.bottom() + 1), bl);
    p.drawImage(QPoint(I.right() + 1, I.bottom() + 1), br);
    p.drawImage(QRect(I.left(), I.top() - uc.height(), I.width(), uc.height()), uc);
    p.drawImage(QRect(I.left(), I.bottom() + 1, I.width(), bc.height()), bc);
    p.drawImage(QRect(I.left() - ml.width(), I.top(), ml.width(), I.height()), ml);
    p.drawImage(QRect(I.right() + 1, I.top(), ml.width(), I.height()), mr);
}

// ---- CustomComboBoxView -------------------------------------------------------------------

CustomComboBoxView::CustomComboBoxView(VXCombobox* combo, QWidget* parent)
    : QListView(parent), m_pCombobox(combo), m_pScrollBar(new VXScrollBar(nullptr)) {
    setVerticalScrollBar(m_pScrollBar);
    // The flick code computes in pixels, so the bar must count pixels rather than rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, &CustomComboBoxView::slotVerticalBarValueChanged);
    connect(m_pScrollBar, &QScrollBar::sliderPressed, this, &CustomComboBoxView::flikStopForScrollBar);
}

void CustomComboBoxView::slotVerticalBarValueChanged(int) {
    viewport()->update();
}

void CustomComboBoxView::flikStopForScrollBar() {
    if (!isFlickEnd())
        stopFlick();
}

// Starts the 33 ms timer once the finger is more than 5 pixels from the start point. While the
// timer runs, only the end point changes and the next tick uses it.
void CustomComboBoxView::setEndPoint(QPoint p) {
    m_endPoint = p;
    if (isFlickEnd() || m_timerId != 0)
        return;
    m_nScrollValue = m_pScrollBar->value();
    m_timerId = startTimer(33);
    m_bHasFlicked = true;
}

// Serves both as tap tolerance and as the end of a glide. Start 100 and end 95 count as finished,
// 100 and 94 do not.
bool CustomComboBoxView::isFlickEnd() {
    const int gap = m_startPoint.y() - m_endPoint.y();
    return gap >= -5 && gap <= 5;
}

void CustomComboBoxView::stopFlick() {
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    setAutoFlick(false);
}

// A positive d means the finger moved down, so the value falls. d is cut to the room left: at 30
// with minimum 0, 50 becomes 30; at 90 with maximum 100, -25 becomes -10.
void CustomComboBoxView::changeScrollBarValue(int d) {
    if (d > 0)
        d = qMin(d, m_nScrollValue - m_pScrollBar->minimum());
    else if (d < 0)
        d = qMax(d, m_nScrollValue - m_pScrollBar->maximum());
    m_pScrollBar->setValue(m_nScrollValue - d);
    m_nScrollValue = m_pScrollBar->value();
}

// Call it once per tick, because it moves m_startPoint. m_bLastStepFree remembers for
// onVidodEndEvent whether that step was a glide.
QPoint CustomComboBoxView::getDistance() {
    m_bLastStepFree = m_bAutoFlick;
    return m_bAutoFlick ? getFlickDistance() : getDragDistance();
}

QPoint CustomComboBoxView::getDragDistance() {
    int D = m_endPoint.y() - m_startPoint.y();
    // The drag is limited so that the pressed row stays roughly within the list: a row bottom of
    // 200 in a list 232 high turns 50 into 32, and a row top of 40 turns -60 into -41.
    if (m_pressedIndex.isValid()) {
        const QRect r = visualRect(m_pressedIndex);
        const int listHeight = viewport()->height();
        if (D < 0) {
            if (!(r.top() + D > 0))
                D = -(r.top() + 1);
        } else if (!(r.bottom() + D < listHeight)) {
            D = listHeight - r.bottom();
        }
    }
    // Half of -1 would round to 0, so a single pixel is doubled first and still gives a step.
    if (D == 1 || D == -1)
        D *= 2;
    // Half the gap is covered per tick: 40 gives steps of 20, 10 and 5, after which isFlickEnd
    // holds.
    const int s = roundUp(D / 2.0);
    m_startPoint.ry() += s;
    return QPoint(0, s);
}

QPoint CustomComboBoxView::getFlickDistance() {
    const int D = m_endPoint.y() - m_startPoint.y();
    // The gap shrinks by a thirtieth, at least 1 so that the glide ends, while the list moves by
    // half of it. A gap of 300 scrolls 150 and leaves 290, which then scrolls 145, so the list
    // slows down gradually.
    int q = roundUp(D / 30.0);
    if (q >= -1 && q <= 1)
        q = D < 0 ? -1 : 1;
    m_startPoint.ry() += q;
    return QPoint(0, roundUp(D / 2.0));
}

void CustomComboBoxView::flickTick() {
    if (!isFlickEnd()) {
        changeScrollBarValue(getDistance().y());
        return;
    }
    // The gap is closed. At either end of the range, or after a glide, the timer stops. Otherwise
    // the finger is still down in mid-list: the timer keeps running and the touch stays marked as
    // a flick, so its release selects nothing.
    if (m_pScrollBar->value() == m_pScrollBar->maximum()) {
        stopFlick();
        scrollToBottom();
    } else if (m_pScrollBar->value() == m_pScrollBar->minimum()) {
        stopFlick();
        scrollToTop();
    } else if (m_bAutoFlick) {
        stopFlick();
    } else {
        m_bHasFlicked = true;
    }
}

void CustomComboBoxView::timerEvent(QTimerEvent* e) {
    // Zero means no flick timer is running; other timer ids belong to the base class and must
    // reach it.
    if (e->timerId() == m_timerId && m_timerId != 0)
        flickTick();
    else
        QListView::timerEvent(e);
}

bool CustomComboBoxView::onVidodEvent(QTouchEvent* e) {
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

bool CustomComboBoxView::onVidodBeginEvent(QTouchEvent* e) {
    if (e->touchPoints().isEmpty())
        return true;
    const QPoint p = roundedPos(e);
    setAutoFlick(false);
    setStartPoint(p);
    setEndPoint(p);
    m_bVidodBegin = true;
    // Touching a gliding list only stops it.
    m_bHasFlicked = m_timerId != 0;
    m_pressedIndex = indexAt(p);
    e->accept();
    return true;
}

bool CustomComboBoxView::onVidodUpdateEvent(QTouchEvent* e) {
    if (m_bVidodBegin && !e->touchPoints().isEmpty())
        setEndPoint(roundedPos(e));
    return true;
}

bool CustomComboBoxView::onVidodEndEvent(QTouchEvent* e) {
    if (!m_bVidodBegin || e->touchPoints().isEmpty())
        return true;
    m_bVidodBegin = false;
    // Set first, because a quick flick may have sent no update yet, and this call then starts the
    // timer.
    setEndPoint(roundedPos(e));
    if (isFlickEnd()) {
        const int v = m_pScrollBar->value();
        // When the last step was a glide and the bar stands at an end of its range, the touch does
        // not count as scrolling and can still select a row.
        if (m_bLastStepFree && (v == m_pScrollBar->maximum() || v == m_pScrollBar->minimum()))
            m_bHasFlicked = false;
        stopFlick();
    } else {
        setAutoFlick(true);
    }
    onTranslateVidodEndEventToMouse(e);
    return true;
}

void CustomComboBoxView::onTranslateVidodEndEventToMouse(QTouchEvent* e) {
    const QPoint p = roundedPos(e);
    if (m_bHasFlicked) {
        // A flick released outside the list does not glide.
        if (p.y() < 0 || p.y() > viewport()->height())
            stopFlick();
        return;
    }
    // QComboBox takes the list's current row when its popup sees the release on the viewport, so
    // the row is set before the release is sent.
    setCurrentIndex(indexAt(p));
    QMouseEvent release = vxcompat::leftMouse(QEvent::MouseButtonRelease, p, viewport()->mapToGlobal(p));
    QApplication::sendEvent(viewport(), &release);
}

bool CustomComboBoxView::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        if (e->type() == QEvent::TouchBegin)
            m_bVidodBegin = true;
        else if (e->type() == QEvent::TouchEnd)
            m_bVidodBegin = false;
        if (m_pCombobox->isVidodBegin())
            return true;
        const QEvent::Type type = e->type() == QEvent::TouchBegin    ? QEvent::MouseButtonPress
                                  : e->type() == QEvent::TouchUpdate ? QEvent::MouseMove
                                                                     : QEvent::MouseButtonRelease;
        return touchToMouse(this, static_cast<QTouchEvent*>(e), type);
    }
    default:
        return QListView::event(e);
    }
}

bool CustomComboBoxView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Viewport touches feed the flick code instead of becoming mouse events, so dragging
        // scrolls and does not select.
        return onVidodEvent(static_cast<QTouchEvent*>(e));
    case QEvent::Gesture:
        return true;
    default:
        return QListView::viewportEvent(e);
    }
}

void CustomComboBoxView::hideEvent(QHideEvent* e) {
    stopFlick();
    QListView::hideEvent(e);
}

void CustomComboBoxView::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before the base class opens its own on the viewport;
        // Qt allows one at a time per device.
        QPainter p(viewport());
        p.setPen(Qt::NoPen);
        p.fillRect(viewport()->rect(), QColor(51, 51, 51));
    }
    QListView::paintEvent(e);
}

// ---- CustomComboBoxDelegate -----------------------------------------------------------------

CustomComboBoxDelegate::CustomComboBoxDelegate(CustomComboBoxView* view, QObject* parent)
    : QAbstractItemDelegate(parent), m_pView(view) {}

namespace {
bool hasNextRow(const QModelIndex& index) {
    return index.sibling(index.row() + 1, index.column()).isValid();
}
} // namespace

QSize CustomComboBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A row is 54 pixels plus 4 for the separator, which the last one does without; four items
    // come to 3 * 58 + 54 = 228.
    return QSize(option.rect.width(), hasNextRow(index) ? 58 : 54);
}

void CustomComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const QRect r = option.rect;
    const bool last = !hasNextRow(index);
    if (option.state & QStyle::State_Selected) {
        const QImage cursor(QStringLiteral(":/ComboBox/Combo_List_Cursor"));
        painter->drawImage(last ? r : r.adjusted(0, 0, 0, -4), cursor);
    }
    const QImage separator(QStringLiteral(":/ComboBox/Separator_H"));
    painter->drawImage(QRect(r.x(), r.y() + 54, r.width(), 4), separator);
    // The view hands the same painter to each row, so pen and font are put back afterwards.
    painter->save();
    painter->setPen(QColor(220, 220, 220));
    painter->setFont(m_pView->font());
    const QRect text = r.adjusted(6, 0, -6, -4);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, text.width()));
    painter->restore();
}
