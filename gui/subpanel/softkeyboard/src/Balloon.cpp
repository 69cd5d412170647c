#include <softkeyboard/Balloon.h>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVariant>

QWidget* Balloon::s_ParentWindow = nullptr;

namespace {
constexpr int kArrowHeight = 22;
constexpr int kCorner = 10;

// Negative target sizes mean the image's own.
void drawPart(QPainter& p, int x, int y, int w, int h, const QPixmap& image) {
    if (image.isNull())
        return;
    p.drawPixmap(QRect(x, y, w < 0 ? image.width() : w, h < 0 ? image.height() : h), image);
}
} // namespace

Balloon::Balloon()
    : m_upperLeft(":/ToolTip/Balloon_Common_Upper_Left"),
      m_upperCenter(":/ToolTip/Balloon_Common_Upper_Center"),
      m_upperRight(":/ToolTip/Balloon_Common_Upper_Right"),
      m_middleLeft(":/ToolTip/Balloon_Common_Middle_Left"),
      m_middleRight(":/ToolTip/Balloon_Common_Middle_Right"),
      m_bottomLeft(":/ToolTip/Balloon_Common_Bottom_Left"),
      m_bottomCenter(":/ToolTip/Balloon_Common_Bottom_Center"),
      m_bottomRight(":/ToolTip/Balloon_Common_Bottom_Right"),
      m_bottomArrow(":/ToolTip/Balloon_Common_Bottom_Center_Allow"),
      m_topArrow(":/ToolTip/Balloon_Common_Upper_Center_Allow-02") {}

Balloon::~Balloon() {
    delete m_surface.data();
}

void Balloon::ensureSurface(QWidget* parent) {
    if (m_surface)
        return;
    m_surface = new QPushButton(s_ParentWindow ? s_ParentWindow : parent);
    m_surface->setFocusPolicy(Qt::NoFocus);
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surface->installEventFilter(this);
}

// Placed in the parent's coordinates, then mapped into the surface's parent's.
void Balloon::place(QWidget* parent, QPoint topLeft) {
    QWidget* owner = m_surface->parentWidget();
    QPoint at = topLeft;
    if (parent && owner && parent != owner)
        at = parent->mapTo(parent->window(), topLeft) - owner->mapTo(owner->window(), QPoint(0, 0));
    m_surface->move(at);
}

void Balloon::setBalloonFont(QFont font, QString text, int width) {
    QString family = font.family();
    if (m_all)
        family = QStringLiteral("YDGothic 100 Pro");
    else if (m_ko || m_cn || m_tw || m_jp)
        family = QStringLiteral("KDT");
    m_textRect = QRect(0, 0, width, 71);
    QFont chosen(family);
    chosen.setPixelSize(text == QLatin1String("R") ? BIG_FONTSIZE : NORMAL_FONTSIZE);
    m_surface->setFont(chosen);
    m_surface->setStyleSheet(QStringLiteral("font-family:'") + family + QStringLiteral("';"));
}

QPushButton* Balloon::showButtonText(tagBalloon_t request, QFont font, QWidget* parent) {
    ensureSurface(parent);
    m_arrowType = request.arrowType;
    setBalloonFont(font, request.text, request.width);
    const QString family = m_surface->font().family();
    m_surface->setText(request.text);
    m_previewText = request.text;
    m_surface->setStyleSheet(QStringLiteral("QWidget{border:0px;margin:0px;outline:none; font-family:'") +
                             family + QStringLiteral("';font-size : 36px;}"));
    const int w = m_textRect.width() + 20;
    const int h = m_textRect.height() + kArrowHeight;
    m_surface->setFixedSize(w, h);
    if (m_arrowType == 16) {
        const QRect& a = request.anchor;
        place(parent, QPoint(a.right() - a.width() / 2 - w / 2, a.top() - h));
    }
    m_surface->show();
    m_surface->raise();
    return m_surface;
}

void Balloon::calculateTextRect(QString text, QFont font, QWidget*) {
    QFont f(font.family());
    f.setPixelSize(36);
    m_surface->setFont(f);
    // Family quoted and no stray brace: Qt refuses the sheet otherwise and the family never applies.
    m_surface->setStyleSheet(QStringLiteral("font-family:'") + font.family() +
                             QStringLiteral("'; font-size : 36px;"));
    const QFontMetrics metrics(m_surface->font());
    const QRect bounds = metrics.boundingRect(text);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int feeds = text.count(QLatin1Char('\n'));
    const int width = widest < 20 ? 20 : widest + ADD_LENGTH;
    m_textRect = QRect(bounds.topLeft(), QSize(width, bounds.height() * (feeds + 1)));
}

void Balloon::setTextRect(QString text, int width, QFont font, QWidget*) {
    setBalloonFont(font, text, width);
}

QPushButton* Balloon::showPromptText(tagBalloon_t request, QFont font, int promptFlag, QWidget* parent) {
    ensureSurface(parent);
    m_promptFlag = promptFlag;
    m_arrowType = request.arrowType;
    calculateTextRect(request.text, font, parent);
    m_surface->setText(request.text);
    m_previewText.clear();
    m_surface->setStyleSheet(QStringLiteral("QWidget{border:0px;margin:0px;outline:none; font-family:'") +
                             font.family() + QStringLiteral("'; font-size : 36px;}"));
    const int w = m_textRect.width() + 20;
    const int h = m_textRect.height() + kArrowHeight;
    m_surface->setFixedSize(w, h);
    if (m_arrowType == 0) {
        const QRect& a = request.anchor;
        place(parent, QPoint(a.right() - w / 2 - a.width() / 2, a.bottom()));
    }
    m_surface->show();
    m_surface->raise();
    return m_surface;
}

// Only paint events are looked at: the surface also sends events while it is being destroyed, when it
// is no longer a push button.
bool Balloon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !m_surface || watched != static_cast<QObject*>(m_surface.data()))
        return QObject::eventFilter(watched, event);
    // The surface shows only what the balloon paints.
    designballon(m_surface);
    return true;
}

void Balloon::designballon(QWidget* surface) {
    QPainter p(surface);
    const int W = m_textRect.width() + 20;
    const int H = m_textRect.height() + kArrowHeight;
    const int rw = m_textRect.width();
    const int rh = m_textRect.height();
    if (m_arrowType == 16) {
        drawPart(p, 0, 0, -1, -1, m_upperLeft);
        drawPart(p, W - kCorner, 0, -1, -1, m_upperRight);
        drawPart(p, kCorner, 0, W - 20, -1, m_upperCenter);
        drawPart(p, 0, kCorner, -1, rh - 10, m_middleLeft);
        drawPart(p, W - kCorner, kCorner, -1, rh - 10, m_middleRight);
        drawPart(p, 0, rh, -1, -1, m_bottomLeft);
        drawPart(p, W - kCorner, rh, -1, -1, m_bottomRight);
        drawPart(p, kCorner, rh, W - 20, -1, m_bottomCenter);
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(kCorner, kCorner, rw, rh - 10);
        drawPart(p, rw / 2, rh, -1, -1, m_bottomArrow);
    } else {
        drawPart(p, 0, 12, -1, -1, m_upperLeft);
        drawPart(p, W - kCorner, 12, -1, -1, m_upperRight);
        drawPart(p, kCorner, 12, W - 20, -1, m_upperCenter);
        drawPart(p, 0, 20, -1, H - 30, m_middleLeft);
        drawPart(p, W - kCorner, 20, -1, H - 30, m_middleRight);
        drawPart(p, 0, H - kCorner, -1, -1, m_bottomLeft);
        drawPart(p, W - kCorner, H - kCorner, -1, -1, m_bottomRight);
        drawPart(p, kCorner, H - kCorner, W - 20, -1, m_bottomCenter);
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(kCorner, 22, rw, rh - 10);
        drawPart(p, rw / 2, 0, -1, -1, m_topArrow);
    }
    QRect text = m_textRect.adjusted(0, 0, 20, 22);
    if (m_arrowType == 16) {
        text.translate(0, -9);
        if (m_previewText == QString(QChar(0xFF0E)))
            text.translate(12, 0);
    } else {
        text.translate(0, 30 + (m_promptFlag == 1 ? 12 : 6));
    }
    p.setFont(surface->font());
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, m_surface ? m_surface->text() : QString());
}
