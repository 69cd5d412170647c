#include <softkeyboard/VXInputArea.h>

#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>
#include <ptc/DropLog.h>

#include <QPainter>

namespace {
void trace(const char* text) {
    LOG_EVENT(6, "SoftKeyboard", 200, "%s", text);
}

// The area paints at every blink of the edit's cursor and every key, for as long as the keyboard is up:
// its paint lines are written once a second at most, each with the count of those left out.
void paintTrace(const char* text) {
    static PTC::DropLog* paints = new PTC::DropLog; // never destroyed: a paint may come as the process ends
    paints->logAs("SoftKeyboard", text, -1, 6, 200, "%s", text);
}
} // namespace

VXInputArea::VXInputArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(INPUTAREA_WIDTH, INPUTAREA_HEIGHT);
    setFocusPolicy(Qt::NoFocus);
    m_background = QPixmap(INPUTAREA_WIDTH, INPUTAREA_HEIGHT);
    m_background.fill(Qt::transparent);
    m_tipTimer = new VXTickTimer(this);
    // Repeating, so it is still running when its timeout asks closeTip to close the tip.
    m_tipTimer->setSingleShot(false);
    connect(m_tipTimer, &VXTickTimer::timeout, this, &VXInputArea::closeTip);
}

VXInputArea::~VXInputArea() = default;

void VXInputArea::resizeEvent(QResizeEvent* e) {
    trace("VXInputArea_resizeEvent(QResizeEvent *e)_Enter");
    m_background.fill(Qt::transparent);
    QPainter p(&m_background);
    const QPixmap left(QStringLiteral(":/SoftKeyBoard_Parts/Textbox_Edittable_136_Left"));
    const QPixmap centre(QStringLiteral(":/SoftKeyBoard_Parts/Textbox_Edittable_136_Center"));
    const QPixmap right(QStringLiteral(":/SoftKeyBoard_Parts/Textbox_Edittable_136_Right"));
    p.drawPixmap(0, 0, left);
    p.drawPixmap(QRect(DRAWIMAGE_STARTPOINT_X, 0, INPUTAREA_WIDTH - DRAWIMAGE_STARTPOINT_X, INPUTAREA_HEIGHT),
                 centre);
    p.drawPixmap(INPUTAREA_WIDTH - DRAWIMAGE_STARTPOINT_X, 0, right);
    QWidget::resizeEvent(e);
    trace("VXInputArea_resizeEvent(QResizeEvent *e)_Exit");
}

void VXInputArea::paintEvent(QPaintEvent*) {
    paintTrace("VXInputArea_paintEvent(QPaintEvent *e)_Enter");
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
    paintTrace("VXInputArea_paintEvent(QPaintEvent *e)_Exit");
}

void VXInputArea::showTip(QString strTip) {
    closeTip();
    m_tipTimer->start(TIME_LIMIT);
    m_tipGeometry = geometry();
    m_tipText = strTip;
    Balloon::tagBalloon_t request;
    request.anchor = m_tipGeometry;
    request.text = m_tipText;
    request.arrowType = 0;
    m_shown = m_balloon.showPromptText(request, m_balloonFont, m_balloonFlag, parentWidget());
}

void VXInputArea::closeTip() {
    if (!m_shown || !m_tipTimer->isActive())
        return;
    m_tipTimer->stop();
    m_shown->hide();
}
