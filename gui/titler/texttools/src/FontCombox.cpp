/*
 * Shows a filtered list of font families in a combo box that paints its own closed face, pop-up
 * frame and rows. Fonts of the import folder are loaded into Qt's font database and their families
 * collected in m_importList; refreshFontListView then filters the names into m_pModel, which feeds
 * the box and the pop-up. The model holds real family names, and changeFamilyName swaps in the
 * display name only at painting time. An event filter on the application sees touches and keys
 * meant for the pop-up or for other widgets, and touches are replayed as mouse events so that the
 * mouse handlers serve both.
 */
#include <titler/FontCombox.h>

#include "PopupTouch.h"

#include <titler/ComboxListView.h>
#include <titler/SettingManager.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyleFactory>
#include <QTouchEvent>

// The closed box draws its text in this fixed rectangle, x 10 to 184, whatever the widget's size;
// a longer name is cut off at its edge.
const QRect FontCombox::TEXT_RECT(10, 0, 175, 50);

// Entries come in pairs: the real family name, then the name shown for it. FAMILY_COUNT sets both
// the array size and the loop in changeFamilyName, so it has to match the number of pairs.
const char* const FontCombox::REPLACE_FAMILY_LIST[FAMILY_COUNT * 2] = {"KDT",
                                                                       "KDT Medium",
                                                                       "KDT Japanese Pro",
                                                                       "KDT Japanese Pro Regular",
                                                                       "URW Gothic L",
                                                                       "URW Gothic L Book",
                                                                       "URW Chancery L",
                                                                       "URW Chancery L Medium Italic",
                                                                       "URW Palladio L",
                                                                       "URW Palladio L Medium",
                                                                       "IPAPGothic",
                                                                       "IPA Pゴシック",
                                                                       "IPAPMincho",
                                                                       "IPA P明朝",
                                                                       "IPAGothic",
                                                                       "IPA ゴシック",
                                                                       "IPAMincho",
                                                                       "IPA 明朝"};

// Families that may appear in the full list without having been imported. They are compared whole
// and case-sensitively with the names from the font database, so these must be the real names, not
// the display names.
const char* const FontCombox::ALLOWED_FAMILY_LIST[18] = {"KDT",
                                                         "KDT Japanese Pro",
                                                         "KDT Japanese Pro Regular",
                                                         "DFHeiW5-A",
                                                         "YDGothic 100 Pro",
                                                         "Nimbus Sans L",
                                                         "Nimbus Roman No9 L",
                                                         "Nimbus Mono L",
                                                         "DejaVu Sans",
                                                         "DejaVu Serif",
                                                         "URW Bookman L",
                                                         "URW Gothic L",
                                                         "URW Chancery L",
                                                         "URW Palladio L",
                                                         "IPAGothic",
                                                         "IPAMincho",
                                                         "IPAPGothic",
                                                         "IPAPMincho"};

namespace {
const char* const kSpecialDefaultFont = "DFHeiW5-A";

// Replays the first touch point as a left-button mouse event and returns what its delivery
// returned; a touch without points counts as handled. With roundPos the position is rounded,
// without it the fraction is dropped: (10.7, 5.2) becomes (11, 5) or (10, 5). The event can live
// on the stack because sendEvent delivers it before returning.
bool touchToMouse(QWidget* to, QTouchEvent* t, QEvent::Type type, bool roundPos) {
    if (t->touchPoints().isEmpty())
        return true;
    const QTouchEvent::TouchPoint& p = t->touchPoints().first();
    const QPoint pos = roundPos ? p.pos().toPoint() : QPoint(int(p.pos().x()), int(p.pos().y()));
    const QPoint global = roundPos ? p.screenPos().toPoint() : to->mapToGlobal(pos);
    QMouseEvent m(type, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return QApplication::sendEvent(to, &m);
}
} // namespace

FontCombox::FontCombox(QWidget* parent) : QFontComboBox(parent) {
    // The font combo box refills its model from the font database whenever fonts are added; this
    // list is filtered and rebuilt here only.
    disconnect(qApp, SIGNAL(fontDatabaseChanged()), this, nullptr);
    m_importList.clear();
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (QStyle* s = QStyleFactory::create(QStringLiteral("windows"))) {
        // setStyle does not take ownership, so the style is made a child of the box to be deleted
        // with it.
        s->setParent(this);
        setStyle(s);
    }
    // The same 14 is used in adjustPopupListSize to limit the height of the pop-up; change them
    // together.
    setMaxVisibleItems(14);
    initComboxImageList();
    initializePopup();
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
    // Connected after initializePopup, so the setCurrentFamily signals emitted while the list is
    // first filled select nothing.
    connect(this, SIGNAL(setCurrentFamily(int)), this, SLOT(setCurrentIndex(int)));
}

// The application object may already be gone, hence the test. The delegate was created without a
// parent and views do not own their delegates, so it is detached from the view and then deleted by
// hand.
FontCombox::~FontCombox() {
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_pListView)
        m_pListView->setItemDelegate(nullptr);
    delete m_pDelegate;
}

void FontCombox::initComboxImageList() {
    // Three images per skin state, in the order left, centre, right; the states are 0 rest, 1
    // pressed and 2 disabled. drawCombox relies on this order: state 2 uses entries 6, 7 and 8.
    m_skinImages = QStringList{
        QStringLiteral(":/ComboBox/Combo_Rest_Left"),      QStringLiteral(":/ComboBox/Combo_Rest_Center"),
        QStringLiteral(":/ComboBox/Combo_Rest_Right"),     QStringLiteral(":/ComboBox/Combo_Pressed_Left"),
        QStringLiteral(":/ComboBox/Combo_Pressed_Center"), QStringLiteral(":/ComboBox/Combo_Pressed_Right"),
        QStringLiteral(":/ComboBox/Combo_Disabled_Left"),  QStringLiteral(":/ComboBox/Combo_Disabled_Center"),
        QStringLiteral(":/ComboBox/Combo_Disabled_Right")};
}

void FontCombox::initializePopup() {
    // The model has to exist before the fonts are loaded, because addImportFontsToApplication ends
    // in refreshFontListView, which writes to it.
    m_pModel = new QStringListModel(this);
    addImportFontsToApplication(true, true, QString());
    refreshFontListView(true);
    setModel(m_pModel);

    m_pListView = new ComboxListView(this, nullptr);
    m_pListView->setAttribute(Qt::WA_AcceptTouchEvents);
    m_pListView->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_pDelegate = new FontFamilyDelegate(m_pListView, nullptr);
    // setView places the list view inside the combo box's pop-up container, and from here on
    // container() finds that widget as the view's parent.
    setView(m_pListView);
    m_pListView->setItemDelegate(m_pDelegate);
    m_pListView->viewport()->setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51)"));
    // The viewport, the view and the container are watched through the application-wide filter
    // (a filter on each as well would handle their events twice).
    if (QWidget* c = container()) {
        c->setAttribute(Qt::WA_AcceptTouchEvents);
        c->setAttribute(Qt::WA_TranslucentBackground);
        c->setObjectName(QStringLiteral("comboBoxFrame"));
        c->setStyleSheet(
            tr("QFrame#comboBoxFrame {border: %1px solid black; background-color: rgb(51, 51, 51)}").arg(15));
    }
}

QWidget* FontCombox::container() const {
    return m_pListView ? m_pListView->parentWidget() : nullptr;
}

bool FontCombox::isListVisible() const {
    QWidget* c = container();
    return c && c->isVisible();
}

QStringList FontCombox::families() const {
    return m_pModel ? m_pModel->stringList() : QStringList();
}

// True from a TouchBegin on the closed box until its TouchEnd. The event filter does not close the
// list during that time.
bool FontCombox::isVidodBegin() {
    return m_bVidodBegin;
}

// ---- the list ---------------------------------------------------------------------------------

void FontCombox::refreshFontListView(bool isAllItems) {
    // Kept so that addImportFontsToApplication can rebuild the list in the same mode later.
    m_listMode = isAllItems;
    QStringList list;
    if (isAllItems) {
        list = filterAvailableForZJ(QFontDatabase().families());
    } else {
        std::sort(m_importList.begin(), m_importList.end());
        list = m_importList;
    }
    // Both modes pass through this filter, so an imported name that the system cannot resolve to
    // itself is left out as well.
    m_pModel->setStringList(filterAvailableFamily(list));
    // Replacing the strings resets the model and loses the current row, so the remembered family
    // is looked up again. If it is not in the new list, findText gives -1 and no row is selected.
    if (!m_previousFamily.isEmpty())
        emit setCurrentFamily(findText(m_previousFamily, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        emit setCurrentFamily(-1);
}

// Keeps a family if it was imported or is in ALLOWED_FAMILY_LIST, and preserves the incoming
// order.
QStringList FontCombox::filterAvailableForZJ(QStringList families) {
    QStringList out;
    for (const QString& f : families) {
        bool allowed = m_importList.contains(f);
        for (const char* a : ALLOWED_FAMILY_LIST)
            allowed = allowed || f == QString::fromUtf8(a);
        if (allowed)
            out << f;
    }
    return out;
}

QStringList FontCombox::filterAvailableFamily(QStringList families) {
    QStringList out;
    // QFontInfo reports the font that would really be used. For a family that is not installed it
    // names the substitute, which differs from the requested name, so the family is dropped.
    for (const QString& f : families)
        if (QFontInfo(QFont(f)).family() == f)
            out << f;
    return out;
}

// Lists this family without needing a file for it in the import folder. refreshFontListView still
// drops it if the font is not installed.
void FontCombox::addSpecialDefaultFont() {
    const QString special = QString::fromLatin1(kSpecialDefaultFont);
    if (!m_importList.contains(special))
        m_importList << special;
}

// With reloadAll the import folder's fonts are unloaded and the whole folder is read again;
// otherwise just fileName is added to what is loaded. Both ways end in a rebuild of the list, even
// if no font could be loaded. With load false nothing happens, not even the rebuild.
void FontCombox::addImportFontsToApplication(bool load, bool reloadAll, QString fileName) {
    if (!load)
        return;
    const QString folder = QString::fromStdWString(SettingManager().getImportFontsPath());
    if (reloadAll) {
        m_importList.clear();
        // Added before the folder is read, so the duplicate check below also covers an imported
        // file of the same family.
        addSpecialDefaultFont();
        // Only the fonts of the import folder go: the panel's own fonts are application fonts too.
        for (int id : m_importFontIds)
            QFontDatabase::removeApplicationFont(id);
        m_importFontIds.clear();
        const QStringList names =
            folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files, QDir::NoSort);
        for (const QString& name : names) {
            const int id = QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + name);
            // -1 means that Qt could not load the file as a font. Such a file leaves no id behind,
            // so the next reload has nothing to remove for it.
            if (id == -1)
                continue;
            m_importFontIds << id;
            const QStringList fams = QFontDatabase::applicationFontFamilies(id);
            if (!fams.isEmpty() && !m_importList.contains(fams.first()))
                m_importList << fams.first();
        }
    } else if (!folder.isEmpty() && !fileName.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + fileName);
        if (id != -1) {
            // The id is needed by the next full reload, which unloads exactly the fonts recorded
            // here.
            m_importFontIds << id;
            for (const QString& f : QFontDatabase::applicationFontFamilies(id))
                if (!m_importList.contains(f))
                    m_importList << f;
        }
    }
    refreshFontListView(m_listMode);
}

void FontCombox::changeFontState(int state) {
    // The state selects the images in drawCombox: 0 rest, 1 pressed, 2 disabled. While the box is
    // disabled, painting puts it back to 2.
    m_skinState = state;
    update();
}

// Replaces a real family name by its display name in place and leaves unlisted names as they are.
// The loop goes on after a hit, so a display name must not equal a real name further down, or it
// would be replaced again.
void FontCombox::changeFamilyName(QString& family) {
    for (int i = 0; i < FAMILY_COUNT; ++i)
        if (family == QString::fromUtf8(REPLACE_FAMILY_LIST[2 * i]))
            family = QString::fromUtf8(REPLACE_FAMILY_LIST[2 * i + 1]);
}

// ---- the pop-up -------------------------------------------------------------------------------

void FontCombox::adjustPopupListSize() {
    // The longest name is chosen by its number of characters and then measured in pixels at font
    // size 24.
    QString longest;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).length() > longest.length())
            longest = itemText(i);
    QFont f = QApplication::font();
    f.setPixelSize(24);
    const int w = QFontMetrics(f).boundingRect(longest).width();
    const int n = count();
    const int rows = qMin(n, 14);
    // Each row counts 58 pixels, as in FontFamilyDelegate::sizeHint, plus 26 for the surroundings.
    // Five families give a height of 316; twenty are capped at 14 rows, which gives 838, and the
    // pop-up becomes 32 pixels wider because the list then scrolls.
    const QSize size(n <= 14 ? w + 204 : w + 236, rows * 58 + 26);
    QWidget* c = container();
    if (c->minimumSize() != size || c->maximumSize() != size)
        c->setFixedSize(size);
}

// Opens the list upwards, its lower edge 12 pixels below the top of the box. With the box at (100,
// 500) and a pop-up 316 high, it goes to (88, 196). The height must be final by now, so
// adjustPopupListSize has to run first.
void FontCombox::adjustPopupListPostion() {
    QWidget* c = container();
    const QPoint g = mapToGlobal(QPoint(0, 0));
    QWidget* native = nativeParentWidget() ? nativeParentWidget() : window();
    const QRect W = native->geometry();
    int x = g.x() - 12;
    int y = g.y() + 12 - c->height();
    // A pop-up that would pass the right edge of the window is moved to end 10 pixels before it:
    // with the edge at 400 and a width of 350, x changes from 88 to 40.
    if (x + c->width() > W.right())
        x = W.right() - 10 - c->width();
    if (g.y() + 12 > W.bottom())
        y = W.bottom() - 10 - c->height();
    c->move(x, y);
}

// Replaces the base class's showPopup completely, so sizing, placing, selecting the current row
// and showing are all done here. An empty list neither opens nor sends the signal.
void FontCombox::showPopup() {
    if (count() == 0)
        return;
    adjustPopupListSize();
    adjustPopupListPostion();
    QWidget* c = container();
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    m_pListView->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    const bool updates = c->updatesEnabled();
    // Updates stay off until the list has been scrolled to the current row, so that it does not
    // first appear at another position.
    c->setUpdatesEnabled(false);
    c->raise();
    c->show();
    m_pListView->setFocus(Qt::OtherFocusReason);
    m_pListView->scrollTo(current, QAbstractItemView::EnsureVisible);
    c->setUpdatesEnabled(updates);
    c->update();
    emit signalShowComboxList(true);
}

void FontCombox::hidePopup() {
    m_skinState = 0;
    // Sent only if the list is really open, as hidePopup can also be called when it is closed. The
    // test has to come before the base class hides the container.
    if (isListVisible())
        emit signalShowComboxList(false);
    QComboBox::hidePopup();
}

// Draws a frame of eight images around the list view. It may run only during the container's paint
// event, because it opens a painter on that widget.
void FontCombox::drawPopListTranslucentBackground() {
    QWidget* c = container();
    const QRect g = m_pListView->geometry();
    const int L = g.left(), T = g.top(), R = g.right(), B = g.bottom();
    auto img = [](const char* n) { return QImage(QStringLiteral(":/Dialog/") + QLatin1String(n)); };
    const QImage ul = img("dialog_base_Upper_Left"), uc = img("dialog_base_Upper_Center"),
                 ur = img("dialog_base_Upper_Right"), ml = img("dialog_base_Middle_Left"),
                 mr = img("dialog_base_Middle_Right"), bl = img("dialog_base_bottom_Left"),
                 bc = img("dialog_base_bottom_Center"), br = img("dialog_base_bottom_Right");
    QPainter p(c);
    p.drawImage(QRect(L + 4 - ul.width(), T + 7 - ul.height(), ul.width(), ul.height()), ul);
    // The centre piece is stretched to end where the right corner begins: for a list from x 15 to
    // 314 it is 292 wide and covers 19 to 310, and the corner starts at 311.
    p.drawImage(QRect(L + 4, T + 7 - ul.height(), R - L - 7, ul.height()), uc);
    p.drawImage(QRect(R - 3, T + 7 - ul.height(), ur.width(), ul.height()), ur);
    p.drawImage(QRect(L + 4 - ml.width(), T + 7, ml.width(), B - T - 9), ml);
    p.drawImage(QRect(R - 3, T + 7, ml.width(), B - T - 9), mr);
    p.drawImage(QRect(L + 4 - bl.width(), B - 2, bl.width(), bl.height()), bl);
    p.drawImage(QRect(L + 4, B - 2, R - L - 7, bl.height()), bc);
    p.drawImage(QRect(R - 3, B - 2, br.width(), br.height()), br);
    p.setPen(Qt::NoPen);
    // Painted last, so the black area, 3 pixels larger than the list on each side, covers the
    // inner parts of the frame images.
    p.fillRect(QRect(QPoint(L - 3, T - 3), QPoint(R + 3, B + 3)), Qt::black);
}

// ---- the closed box ---------------------------------------------------------------------------

void FontCombox::paintEvent(QPaintEvent*) {
    // The base class's painting is left out. Each of the two calls opens and closes its own
    // painter, and the text has to come second to lie above the images.
    drawCombox();
    drawText(currentText());
}

void FontCombox::drawCombox() {
    if (!isEnabled())
        m_skinState = 2;
    const int s = m_skinState;
    const QImage left(m_skinImages.value(3 * s));
    const QImage centre(m_skinImages.value(3 * s + 1));
    const QImage right(m_skinImages.value(3 * s + 2));
    QPainter p(this);
    p.drawImage(0, 0, left);
    // Without this test a missing centre image, with width 0, would make the loop endless. The
    // last tile may reach under the right-hand piece, which is therefore drawn afterwards.
    if (centre.width() > 0)
        for (int x = left.width(); x <= width() - right.width(); x += centre.width())
            p.drawImage(x, 0, centre);
    p.drawImage(width() - right.width(), 0, right);
}

void FontCombox::drawText(const QString& text) {
    QString shown = text;
    changeFamilyName(shown);
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(TEXT_RECT, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Turns a touch on the closed box into press, move and release, handled by the mouse methods
// below. A second TouchBegin before the TouchEnd becomes a move, so it cannot press the box again.
bool FontCombox::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
        if (!m_bVidodBegin) {
            m_bVidodBegin = true;
            return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseButtonPress, false);
        }
        return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseMove, false);
    case QEvent::TouchUpdate:
        return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseMove, false);
    case QEvent::TouchEnd:
        m_bVidodBegin = false;
        return touchToMouse(this, static_cast<QTouchEvent*>(e), QEvent::MouseButtonRelease, false);
    default:
        return QFontComboBox::event(e);
    }
}

void FontCombox::mousePressEvent(QMouseEvent* e) {
    m_skinState = 1;
    // repaint draws at once, so the pressed look is visible before the base class's handler opens
    // the list.
    repaint();
    // A press while the list is open closes it instead of opening it again.
    if (m_pListView && m_pListView->isVisible())
        hidePopup();
    else
        QFontComboBox::mousePressEvent(e);
}

void FontCombox::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled()) {
        m_skinState = 0;
        repaint();
    }
    QFontComboBox::mouseReleaseEvent(e);
}

void FontCombox::wheelEvent(QWheelEvent* e) {
    // Ignoring the event passes it on to the parent widget, and turning the wheel over the box
    // does not change the font.
    e->ignore();
}

// ---- the process's events ---------------------------------------------------------------------

bool FontCombox::eventFilter(QObject* obj, QEvent* e) {
    if (!m_pListView)
        return true;
    // The callback closes the list only if neither this box nor the list view has its touch flag
    // set. A true result from route ends the handling of the event here.
    if (popuptouch::route(obj, e, this, m_pListView, m_pTouchTarget, [this] {
            if (!m_bVidodBegin && !m_pListView->isVidodBegin())
                hidePopup();
        }))
        return true;
    QWidget* c = container();
    // A touch reaches its window object before the widget under it; only the widget tells where it
    // lands, so the window's copy is left alone.
    if (e->type() == QEvent::TouchBegin && obj->isWidgetType() && m_pListView->isVisible() && obj != this &&
        obj != m_pListView && obj != c && obj != m_pListView->verticalScrollBar() &&
        obj != m_pListView->viewport()) {
        // The touch is consumed even if a running touch keeps the list open, so the widget it
        // landed on does not react to it.
        if (!m_bVidodBegin && !m_pListView->isVidodBegin())
            hidePopup();
        return true;
    }
    // The rows follow the finger only: a mouse moved over them changes neither the scroll nor the
    // current row (the pop-up container would make the row under it current).
    if (e->type() == QEvent::MouseMove && obj == m_pListView->viewport())
        return true;
    if (KeyEventFilter(obj, e))
        return true;
    if (obj == c && c)
        return handlePopupWidgetEvent(e);
    return false;
}

// Passes keys that reach the pop-up on to the box and consumes the original. Escape is left to the
// pop-up's own handling.
bool FontCombox::KeyEventFilter(QObject* obj, QEvent* e) {
    if (obj != container() && obj != m_pListView)
        return false;
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease &&
        e->type() != QEvent::ShortcutOverride)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape)
        return false;
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
    // The copy runs through the application filter again, but now with the box as its object, so
    // the first test above lets it pass and there is no recursion.
    QApplication::sendEvent(this, &copy);
    return true;
}

bool FontCombox::handlePopupWidgetEvent(QEvent* e) {
    QWidget* c = container();
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
        m_skinState = 0;
        update();
        return false;
    case QEvent::Paint:
        drawPopListTranslucentBackground();
        // Consuming the event keeps the container from painting its own frame over the one just
        // drawn.
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        // A touch that began on the closed box belongs to FontCombox::event, so the container
        // swallows it and does not start a second press.
        if (m_bVidodBegin)
            return true;
        const QEvent::Type type = e->type() == QEvent::TouchBegin    ? QEvent::MouseButtonPress
                                  : e->type() == QEvent::TouchUpdate ? QEvent::MouseMove
                                                                     : QEvent::MouseButtonRelease;
        return touchToMouse(c, static_cast<QTouchEvent*>(e), type, true);
    }
    default:
        return false;
    }
}

// ---- rows -------------------------------------------------------------------------------------

FontFamilyDelegate::FontFamilyDelegate(ComboxListView* view, QObject* parent)
    : QAbstractItemDelegate(parent), m_pView(view) {}

namespace {
bool hasRowBelow(const QModelIndex& index) {
    return index.sibling(index.row() + 1, index.column()).isValid();
}
} // namespace

QSize FontFamilyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A row is 54 pixels plus 4 for the separator, which the last row does without. Three rows
    // take 58 + 58 + 54 = 170 pixels.
    return QSize(option.rect.width(), hasRowBelow(index) ? 58 : 54);
}

void FontFamilyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QRect r = option.rect;
    const bool below = hasRowBelow(index);
    if (option.state & QStyle::State_Selected)
        painter->drawImage(below ? r.adjusted(0, 0, 0, -4) : r,
                           QImage(QStringLiteral(":/ComboBox/Combo_List_Cursor")));
    painter->drawImage(QRect(r.x(), r.y() + 54, r.width(), 4),
                       QImage(QStringLiteral(":/ComboBox/Separator_H")));

    QString name = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    // QFontInfo gives a point size even if the font was set in pixels, where QFont itself would
    // return -1. The division is between integers, so 9 becomes 13.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    QFont familyFont = font;
    familyFont.setFamily(name);
    // A font without Latin letters may be unable to draw its own name, so such a row uses the
    // enlarged list font.
    const bool latin = QFontDatabase().writingSystems(familyFont.family()).contains(QFontDatabase::Latin);
    QRect textRect = r;
    if (option.direction == Qt::RightToLeft)
        textRect.setRight(textRect.right() - 4);
    else
        textRect.setLeft(textRect.left() + 14);
    const QFont old = painter->font();
    painter->setFont(latin ? familyFont : font);
    painter->setPen(Qt::white);
    // Renamed only now, because the font lookup above needs the real family name.
    FontCombox::changeFamilyName(name);
    painter->drawText(textRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->setFont(old);
}
