/*
 * Shows text balloons as separate top-level labels and paints them from image pieces. Each request
 * makes a new QLabel, measures the text, wrapped if asked, then sizes and places the label; a
 * VXToolTip installed as its event filter paints in the label's stead. The kind of balloon travels
 * in the "tooltype" property, while m_textRect and m_arrowPoint hold the latest measurements, so
 * measuring must come before sizing and painting. A slider balloon is returned hidden and takes
 * its painter with it.
 */
#include <vxtoolkit/VXToolTip.h>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariant>

VXToolTip* VXToolTip::s_VxToolTip = nullptr;
QWidget* VXToolTip::s_mainWindow = nullptr;
// Holds global coordinates from setArrowPos until adjustToolTipPostion turns them into the label's
// own, so the point has to be set anew before each balloon that uses it.
QPoint VXToolTip::m_arrowPoint;
QImage* VXToolTip::Slider_Horizontal_Center = nullptr;
QImage* VXToolTip::Slider_Horizontal_Center_Allow = nullptr;
QImage* VXToolTip::Slider_Horizontal_Left = nullptr;
QImage* VXToolTip::Slider_Horizontal_Right = nullptr;

namespace {
int typeOf(const QObject* label) {
    return label->property("tooltype").toInt();
}
// A missing property also reads as 0 in typeOf; this tells a label of type 0 from one that was
// given no type.
bool hasType(const QObject* label) {
    return label->property("tooltype").isValid();
}
} // namespace

void VXToolTip::loadSliderImages() {
    // Kept for the life of the process.
    if (Slider_Horizontal_Center)
        return;
    Slider_Horizontal_Center = new QImage(QStringLiteral(":/ToolTip/Balloon_Horizontal_Center"));
    Slider_Horizontal_Center_Allow = new QImage(QStringLiteral(":/ToolTip/Balloon_Horizontal_Center_allow"));
    Slider_Horizontal_Left = new QImage(QStringLiteral(":/ToolTip/Balloon_Horizontal_Left"));
    Slider_Horizontal_Right = new QImage(QStringLiteral(":/ToolTip/Balloon_Horizontal_Right"));
}

VXToolTip::VXToolTip() : QObject(nullptr) {
    loadSliderImages();
    auto load = [](const char* name) { return new QImage(QStringLiteral(":/ToolTip/%1").arg(QLatin1String(name))); };
    m_textRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    m_pUpperLeft = load("Balloon_Common_Upper_Left");
    m_pUpperCenter = load("Balloon_Common_Upper_Center");
    m_pUpperRight = load("Balloon_Common_Upper_Right");
    m_pArrowDown = load("Balloon_Common_Bottom_Center_Allow");
    m_pBottomLeft = load("Balloon_Common_Bottom_Left");
    m_pBottomCenter = load("Balloon_Common_Bottom_Center");
    m_pBottomRight = load("Balloon_Common_Bottom_Right");
    m_pMiddleLeft = load("Balloon_Common_Middle_Left");
    m_pMiddleCenter = load("Balloon_Common_Middle_Center");
    m_pMiddleRight = load("Balloon_Common_Middle_Right");
    m_pArrowUp = load("Balloon_Common_Upper_Center_Allow-02");
}

// The slider images are shared and stay. Clearing the static pointer makes the next show build a
// new painter instead of using a deleted one.
VXToolTip::~VXToolTip() {
    for (QImage* i : {m_pUpperLeft, m_pUpperCenter, m_pUpperRight, m_pArrowDown, m_pBottomLeft, m_pBottomCenter,
                      m_pBottomRight, m_pMiddleLeft, m_pMiddleCenter, m_pMiddleRight, m_pArrowUp})
        delete i;
    if (s_VxToolTip == this)
        s_VxToolTip = nullptr;
}

QFont VXToolTip::measureFont(int pixels) const {
    QFont f = s_mainWindow ? s_mainWindow->font() : QFont();
    f.setPixelSize(pixels);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return f;
}

void VXToolTip::setArrowPos(QPoint globalPos) {
    m_arrowPoint = globalPos;
}

QLabel* VXToolTip::showText(const QRect& rect, const QString& text, QWidget* widget, int type) {
    return show(rect, text, widget, type, Show::Wrapped);
}

QLabel* VXToolTip::showTextForTreeView(const QRect& rect, const QString& text, QWidget* widget, int type) {
    return show(rect, text, widget, type, Show::Plain);
}

QLabel* VXToolTip::showTextForSlider(const QRect& rect, const QString& text, QWidget* widget, int type) {
    return show(rect, text, widget, type, Show::Slider);
}

// The steps depend on one another: the property must be set before calculateTextRect, which skips
// a label without it, and that call must precede designToolTip, which sizes the label from
// m_textRect. The label has no parent and nothing here deletes it, so that falls to the caller.
QLabel* VXToolTip::show(const QRect& rect, const QString& text, QWidget* widget, int type, Show how) {
    if (!s_VxToolTip)
        s_VxToolTip = new VXToolTip();
    VXToolTip* tip = s_VxToolTip;
    auto* label = new QLabel(nullptr);
    label->setProperty("tooltype", type);
    label->setWindowFlags(Qt::ToolTip);
    label->setAttribute(Qt::WA_TranslucentBackground);
    const QString shown = how == Show::Wrapped ? tip->changeTextLength(text, rect.width(), type) : text;
    tip->calculateTextRect(shown, label);
    label->installEventFilter(tip);
    label->setText(shown);
    label->setStyleSheet(QStringLiteral("QWidget{border:0px;margin:0px;outline:none; }"));
    label->setFocusPolicy(Qt::NoFocus);
    tip->designToolTip(label);
    if (how == Show::Slider || (type & TIP_ARROW_BOTTOM)) {
        // Centres the label over rect, with its lower edge at the top of rect. For a rect from x
        // 200, 100 wide, right() is 299, and a label 120 wide lands at 299 - 50 - 60 = 189. With a
        // widget, rect is in that widget's coordinates, otherwise in global ones.
        const QPoint local(rect.right() - rect.width() / 2 - label->width() / 2, rect.top() - label->height());
        label->move(widget ? widget->mapToGlobal(local) : local);
    }
    tip->adjustToolTipPostion(label, rect, widget);
    if (how == Show::Slider) {
        label->hide();
        // The balloon keeps this painter for its whole life and takes it along when it goes.
        tip->setParent(label);
        // A later balloon gets a fresh painter with its own m_textRect, so it can't disturb the
        // measurements this slider label is painted with.
        s_VxToolTip = nullptr;
    } else {
        label->show();
    }
    return label;
}

// Breaks by pixel width, at any character rather than at spaces, and ignores the width passed in.
// If "abcdefgh" is elided to "abcde" plus the ellipsis, 6 characters, then 5 are taken and "fgh"
// goes round again.
QString VXToolTip::changeTextLength(const QString& text, int, int type) {
    const QFontMetrics fm(measureFont(type & TIP_SMALL_FONT ? 28 : 36));
    const int limit = 720 - m_pUpperLeft->width() - m_pUpperRight->width();
    QString result;
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString elided = fm.elidedText(rest, Qt::ElideRight, limit);
        if (elided == rest) {
            result += rest;
            break;
        }
        // The elided form ends in the ellipsis; what precedes it fits on the line.
        int taken = elided.size() - 1;
        // At least one character goes per round, or a limit too narrow for any would loop for
        // ever.
        if (taken <= 0)
            taken = 1;
        result += rest.left(taken) + QLatin1Char('\n');
        rest = rest.mid(taken);
    }
    return result;
}

// Compares pixel widths, not character counts; on a tie the later line wins.
QString VXToolTip::getLongestLineText(const QString& text, QWidget* label) {
    if (!label || !hasType(label) || text.isEmpty())
        return QString();
    const QFontMetrics fm(measureFont(typeOf(label) & TIP_SMALL_FONT ? 28 : 36));
    QString longest;
    int widest = -1;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int w = fm.horizontalAdvance(line);
        if (w >= widest) {
            widest = w;
            longest = line;
        }
    }
    return longest;
}

// Sets the label's font and stores the result in m_textRect, so show can ignore the return value.
// The height is the line count times 1.2 of the height measured for one line: 40 pixels and 3
// lines give 3 * 48 = 144. The -1 is there because QRect includes its bottom corner.
QRect VXToolTip::calculateTextRect(QString text, QWidget* label) {
    if (!label || !hasType(label))
        return QRect(QPoint(0, 0), QPoint(-1, -1));
    const int type = typeOf(label);
    const QFont font = measureFont(36);
    label->setFont(font);
    const QFontMetrics fm(font);
    const QRect b = fm.boundingRect(text);
    const double h = 1.2 * b.height();
    const QString longest = getLongestLineText(text, label);
    const int k = text.count(QLatin1Char('\n')) + 1;
    int right;
    if (type & TIP_SMALL_FONT) {
        right = b.left() + QFontMetrics(measureFont(28)).horizontalAdvance(longest) + 16;
    } else {
        const int pad = font.family() == QLatin1String("DFHeiW5-A") ? 21 : 23;
        right = b.left() + fm.horizontalAdvance(longest) + pad;
    }
    int bottom = b.top() + static_cast<int>(k * h) - 1;
    // A slider balloon is a single line in the 32 pixels that paintSlider uses, and as high as its
    // arrow piece, so both earlier results are replaced.
    if (type & TIP_SLIDER) {
        right = b.left() + QFontMetrics(measureFont(32)).horizontalAdvance(text) + 15;
        bottom = b.top() + Slider_Horizontal_Center_Allow->height() - 1;
    }
    m_textRect = QRect(QPoint(b.left(), b.top()), QPoint(right, bottom));
    return m_textRect;
}

void VXToolTip::setSize(QWidget* label) {
    const int type = typeOf(label);
    const int tw = m_textRect.width();
    const int th = m_textRect.height();
    // Tested first, because a slider type can carry TIP_ARROW_BOTTOM as well; without that flag it
    // gets no size here and paintSlider draws nothing.
    if (type & TIP_SLIDER) {
        if (type & TIP_ARROW_BOTTOM)
            label->setFixedSize(tw + Slider_Horizontal_Left->width() + Slider_Horizontal_Right->width(),
                                Slider_Horizontal_Center_Allow->height());
    } else if (type & TIP_ARROW_BOTTOM) {
        label->setFixedSize(tw + m_pUpperLeft->width() + m_pUpperRight->width(), th + m_pArrowDown->height());
    } else if (type & TIP_ARROW_TOP) {
        label->setFixedSize(tw + m_pUpperLeft->width() + m_pUpperRight->width(), th + m_pArrowUp->height() + 11);
    }
}

// Extra lines push the label up: 3 lines measured at 40 raise it by 80. If that takes it above -5,
// it drops by its own height plus 26. For slider and bottom-arrow balloons show sets the position
// afterwards, so just the size from its call lasts.
void VXToolTip::designToolTip(QWidget* label) {
    setSize(label);
    auto* l = qobject_cast<QLabel*>(label);
    const QString text = l ? l->text() : QString();
    const int n = text.count(QLatin1Char('\n'));
    const int lh = QFontMetrics(label->font()).boundingRect(text).height();
    if (n > 0)
        label->move(label->x(), label->y() - n * lh);
    if (label->y() < -5)
        label->move(label->x(), label->y() + label->height() + 26);
    const int mainWidth = s_mainWindow ? s_mainWindow->width() : 0;
    if (label->x() + label->width() >= mainWidth - 9)
        label->move(label->x() - (label->width() - 4), label->y());
}

// Keeps the balloon within the main window. One that starts above the top is moved 11 pixels below
// rect and becomes an arrow-up balloon; x is saved because designToolTip may shift it. The left
// edge is corrected last, so it wins when the label is wider than the window.
void VXToolTip::adjustToolTipPostion(QWidget* label, QRect rect, QWidget* widget) {
    if (!s_mainWindow)
        return;
    const QRect M = s_mainWindow->geometry();
    const int rightBefore = label->geometry().right();
    if (label->y() < M.top()) {
        const int x = label->x();
        const QPoint g = widget ? widget->mapToGlobal(rect.bottomRight()) : rect.bottomRight();
        designToolTip(label);
        label->move(x, g.y() + 11);
        label->setProperty("tooltype", TIP_ARROW_FOLLOWS_POINT | TIP_ARROW_TOP);
    }
    if (rightBefore > M.right())
        label->move(label->x() - (rightBefore - M.right()), label->y());
    if (label->x() < M.left())
        label->move(M.left(), label->y());
    // Comes after the last move, because the conversion depends on where the label finally stands.
    m_arrowPoint = label->mapFromGlobal(m_arrowPoint);
}

// Returning true for a paint event keeps QLabel from drawing its own text over the balloon; other
// events pass through. The type is read at each paint, so a change made by adjustToolTipPostion
// takes effect.
bool VXToolTip::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::Paint)
        return false;
    auto* label = qobject_cast<QLabel*>(obj);
    if (!label)
        return false;
    if (!hasType(label))
        return true;
    const int type = typeOf(label);
    if (type & TIP_SLIDER)
        paintSlider(label, type);
    else if (type & TIP_ARROW_BOTTOM)
        paintArrowBottom(label, type);
    else if (type & TIP_ARROW_TOP)
        paintArrowTop(label, type);
    return true;
}

namespace {
// The last tile may overshoot the end: 10 to 55 with tiles 20 wide draws at 10, 30 and 50,
// reaching 69. Callers therefore draw the right-hand piece afterwards.
void tileRow(QPainter& p, const QImage& image, int from, int to, int y) {
    if (image.isNull() || image.width() <= 0)
        return;
    for (int x = from; x < to; x += image.width())
        p.drawImage(x, y, image);
}
} // namespace

void VXToolTip::paintArrowBottom(QLabel* label, int type) {
    QPainter p(label);
    const int W = label->width();
    const int tw = m_textRect.width();
    const int th = m_textRect.height();
    const int ulw = m_pUpperLeft->width();
    const int urw = m_pUpperRight->width();
    tileRow(p, *m_pUpperCenter, ulw, W - urw, 0);
    p.drawImage(0, 0, *m_pUpperLeft);
    p.drawImage(W - urw, 0, *m_pUpperRight);
    tileRow(p, *m_pBottomCenter, ulw, W - urw, th);
    p.drawImage(0, th, *m_pBottomLeft);
    p.drawImage(W - urw, th, *m_pBottomRight);
    const int step = m_pMiddleLeft->height();
    if (th - 1 >= m_pUpperLeft->height() && step > 0) {
        for (int y = m_pUpperLeft->height(); y <= th - 1; y += step) {
            tileRow(p, *m_pMiddleCenter, m_pMiddleLeft->width(), W - m_pMiddleRight->width(), y);
            p.drawImage(0, y, *m_pMiddleLeft);
            p.drawImage(W - m_pMiddleRight->width(), y, *m_pMiddleRight);
        }
    }
    const int aw = m_pArrowDown->width();
    int a = tw / 2;
    // The arrow centres on the point but stays between the corner pieces. With W 300, corners 20
    // wide and an arrow of 30, a point at 290 asks for 275 and gets 250; a point at 5 asks for -10
    // and gets 20.
    if (type & TIP_ARROW_FOLLOWS_POINT)
        a = qMax(m_pBottomLeft->width(), qMin(m_arrowPoint.x() - aw / 2, W - m_pBottomRight->width() - aw));
    p.drawImage(a, th, *m_pArrowDown);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawText(QRect(W / 2 - tw / 2, 3, tw, th), Qt::AlignCenter, label->text());
}

void VXToolTip::paintArrowTop(QLabel* label, int type) {
    QPainter p(label);
    const int W = label->width();
    const int H = label->height();
    const int tw = m_textRect.width();
    const int th = m_textRect.height();
    const int ulw = m_pUpperLeft->width();
    const int urw = m_pUpperRight->width();
    tileRow(p, *m_pUpperCenter, ulw, W - urw, 12);
    p.drawImage(0, 12, *m_pUpperLeft);
    p.drawImage(W - urw, 12, *m_pUpperRight);
    const int step = m_pMiddleLeft->height();
    if (step > 0) {
        // The arrow pushes the body down by 12, which r leaves out until drawing. With H 120 and
        // pieces 20 high, a step of 10 takes r from 20 to 80, drawn at 32 to 92; the bottom row at
        // 100 follows and covers the overlap.
        for (int r = m_pUpperLeft->height(); r < H - m_pBottomCenter->height() - 12; r += step) {
            tileRow(p, *m_pMiddleCenter, m_pMiddleLeft->width(), W - m_pMiddleRight->width(), r + 12);
            p.drawImage(0, r + 12, *m_pMiddleLeft);
            p.drawImage(W - m_pMiddleRight->width(), r + 12, *m_pMiddleRight);
        }
    }
    tileRow(p, *m_pBottomCenter, ulw, W - urw, H - m_pBottomCenter->height());
    p.drawImage(0, H - m_pBottomLeft->height(), *m_pBottomLeft);
    p.drawImage(W - urw, H - m_pBottomRight->height(), *m_pBottomRight);
    const int aw = m_pArrowUp->width();
    int a = tw / 2;
    if (type & TIP_ARROW_FOLLOWS_POINT)
        a = qMax(ulw, qMin(m_arrowPoint.x() - aw / 2, W - urw - aw));
    p.drawImage(a, 0, *m_pArrowUp);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawText(QRect(W / 2 - tw / 2, 15, tw, th), Qt::AlignCenter, label->text());
}

void VXToolTip::paintSlider(QLabel* label, int type) {
    if (!(type & TIP_ARROW_BOTTOM))
        return;
    // Set before the painter opens, because a painter takes over the widget's font at that moment.
    // The size must match the one the width was measured with.
    label->setFont(measureFont(32));
    QPainter p(label);
    const int W = label->width();
    const int tw = m_textRect.width();
    tileRow(p, *Slider_Horizontal_Center, Slider_Horizontal_Left->width(), W - Slider_Horizontal_Right->width(), 0);
    p.drawImage(0, 0, *Slider_Horizontal_Left);
    p.drawImage(W - Slider_Horizontal_Right->width(), 0, *Slider_Horizontal_Right);
    p.drawImage(W / 2 - Slider_Horizontal_Center_Allow->width() / 2, 0, *Slider_Horizontal_Center_Allow);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    const int top = label->font().family() == QLatin1String("DFHeiW5-A") ? -9 : -12;
    p.drawText(QRect(W / 2 - tw / 2, top, tw, Slider_Horizontal_Center->height()), Qt::AlignCenter, label->text());
}
