#include <vxtoolkit/VXPicker.h>

#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kRow = 38;
const QRect kBoardRect(0, 0, 76, 114);

// Nearest integer, halves upward.
int roundUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

int centreOf(const QLabel* l) {
    const int top = l->y();
    return (top + top + kRow - 1) / 2;
}

} // namespace

VXPickerWidget::VXPickerWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(80, 212);

    m_pUpButton = new VidodEventButton(this);
    m_pUpButton->setGeometry(24, 5, 32, 32);
    m_pUpButton->setFixedSize(32, 32);
    m_pUpButton->setFocusPolicy(Qt::NoFocus);
    m_pUpButton->setAutoRepeat(true);
    m_pUpButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-image: url(:/Picker/Allow_plus_Rest); border: 0px;}QPushButton:pressed{"
        "background-image: url(:/Picker/Allow_plus_Press); border: 0px;}"));
    m_pUpArea = new VXVidodWidget(this);
    m_pUpArea->setGeometry(0, 0, 80, 42);
    m_pUpArea->setFixedSize(80, 42);
    m_pUpArea->setStyleSheet(QStringLiteral("background:transparent"));

    m_pDownButton = new VidodEventButton(this);
    m_pDownButton->setGeometry(24, 175, 32, 32);
    m_pDownButton->setFixedSize(32, 32);
    m_pDownButton->setFocusPolicy(Qt::NoFocus);
    m_pDownButton->setAutoRepeat(true);
    m_pDownButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-image: url(:/Picker/Allow_mminus_Rest); border: 0px;}QPushButton:pressed{"
        "background-image: url(:/Picker/Allow_mminus_Press); border: 0px;}"));
    m_pDownArea = new VXVidodWidget(this);
    m_pDownArea->setGeometry(0, 170, 80, 42);
    m_pDownArea->setFixedSize(80, 42);
    m_pDownArea->setStyleSheet(QStringLiteral("background:transparent"));

    // The frame and the highlight band, composed once.
    m_pWindowImage = new QPixmap(80, 120);
    m_pWindowImage->fill(Qt::transparent);
    {
        QPainter p(m_pWindowImage);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), QImage(QStringLiteral(":/Picker/Picker_Window")));
        const QImage cursor(QStringLiteral(":/Picker/Picker_Cursor"));
        for (int x = 2; x <= 77; ++x)
            p.drawImage(QRect(x, 40, 1, 40), cursor);
    }

    m_pBoard = new QWidget(this);
    m_pBoard->setGeometry(2, 49, 76, 114);
    m_pBoard->setFixedSize(76, 114);
    m_pBoard->setAttribute(vxcompat::WA_AcceptVidodEvents);
    m_pBoard->installEventFilter(this);

    QFont font = QApplication::font();
    font.setPixelSize(25);
    for (int i = 0; i < 4; ++i) {
        m_pLabel[i] = new QLabel(m_pBoard);
        m_pLabel[i]->setGeometry(0, i * kRow, 76, kRow);
        m_pLabel[i]->setFixedSize(76, kRow);
        m_pLabel[i]->setAlignment(Qt::AlignCenter);
        m_pLabel[i]->setStyleSheet(QStringLiteral("QLabel{color: rgb(220,220,220);}"));
        m_pLabel[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pLabel[i]->setFont(font);
    }
    setCurrentValue(m_min);

    connect(m_pUpArea, &VXVidodWidget::signalMousePress, this, &VXPickerWidget::slotUpperButtonPress);
    connect(m_pUpArea, &VXVidodWidget::signalReleased, this, &VXPickerWidget::slotUpperButtonRelease);
    connect(m_pUpButton, &QPushButton::pressed, this, &VXPickerWidget::slotUpperPress);
    connect(m_pDownArea, &VXVidodWidget::signalMousePress, this, &VXPickerWidget::slotUnderButtonPress);
    connect(m_pDownArea, &VXVidodWidget::signalReleased, this, &VXPickerWidget::slotUnderButtonRelease);
    connect(m_pDownButton, &QPushButton::pressed, this, &VXPickerWidget::slotUnderPress);
}

VXPickerWidget::~VXPickerWidget() {
    delete m_pWindowImage;
}

void VXPickerWidget::setFont(const QFont& font) {
    for (QLabel* l : m_pLabel)
        l->setFont(font);
    QWidget::setFont(font);
}

// ---- values ------------------------------------------------------------------------------------

int VXPickerWidget::getValue(int value, int step) const {
    const int range = m_max + 1 - m_min;
    if (range <= 0)
        return value;
    step = step % range;
    const int r = value + step;
    if (r < m_min)
        return r + range;
    if (r > m_max)
        return r - range;
    return r;
}

QString VXPickerWidget::textOf(int value) const {
    if (value >= 0 && value <= 9) {
        QString s;
        for (int i = 0; i < m_fill; ++i)
            s += tr("0");
        return s + QString::number(value);
    }
    return QString::number(value);
}

void VXPickerWidget::setText(int row) {
    m_pLabel[row]->setText(textOf(m_value[row]));
}

void VXPickerWidget::setTexts() {
    for (int i = 0; i < 4; ++i)
        setText(i);
}

void VXPickerWidget::setCurrentValue(int v) {
    const int max = m_max;
    const int min = m_min;
    if (max == min) {
        m_value[0] = m_value[1] = m_value[2] = max;
    } else if (v <= min) {
        m_value[0] = max;
        m_value[1] = min;
        m_value[2] = min + 1;
    } else if (v >= max) {
        m_value[0] = max - 1;
        m_value[1] = max;
        m_value[2] = min;
    } else {
        m_value[0] = v - 1;
        m_value[1] = v;
        m_value[2] = v + 1;
    }
    m_value[3] = getValue(m_value[2], 1);
    setTexts();
}

void VXPickerWidget::setMinValue(int min) {
    m_min = min;
    if (min > m_max)
        m_max = min;
    setCurrentValue(m_value[1]);
    emit signalValueChanged(m_value[1]);
}

void VXPickerWidget::setMaxValue(int max) {
    m_max = max;
    if (max < m_min)
        m_min = max;
    setCurrentValue(m_value[1]);
}

void VXPickerWidget::setRange(int min, int max) {
    if (max < min)
        return;
    m_min = min;
    m_max = max;
    setCurrentValue(m_value[1]);
}

void VXPickerWidget::slotScrollUpByOne() {
    setCurrentValue(m_value[1] == m_max ? m_min : m_value[1] + 1);
    emit signalValueChanged(m_value[1]);
}

void VXPickerWidget::slotScrollDownByOne() {
    setCurrentValue(m_value[1] == m_min ? m_max : m_value[1] - 1);
    emit signalValueChanged(m_value[1]);
}

// ---- rows moved by pixels, and the snap -------------------------------------------------------

void VXPickerWidget::scrollByChangedValue(int d) {
    if (d == 0)
        return;
    const int before = m_value[1];
    if (d > 0) {
        for (int& v : m_value)
            v = getValue(v, -(d / kRow));
        setTexts();
        for (QLabel* l : m_pLabel)
            l->move(0, l->y() + d % kRow);
        if (!m_pLabel[3]->geometry().intersects(kBoardRect)) {
            m_pLabel[3]->move(0, m_pLabel[0]->y() - kRow);
            m_value[3] = getValue(m_value[0], -1);
            setText(3);
        }
        if (m_pLabel[2]->y() > kBoardRect.height()) {
            QLabel* old[4] = {m_pLabel[0], m_pLabel[1], m_pLabel[2], m_pLabel[3]};
            const int v0 = m_value[0], v1 = m_value[1];
            m_pLabel[0] = old[3];
            m_pLabel[1] = old[0];
            m_pLabel[2] = old[1];
            m_pLabel[3] = old[2];
            m_pLabel[3]->move(0, m_pLabel[0]->y() - kRow);
            m_value[2] = v1;
            m_value[1] = v0;
            m_value[0] = getValue(v0, -1);
            m_value[3] = getValue(m_value[0], -1);
            setText(0);
            setText(3);
        }
    } else {
        const int up = -d;
        for (int& v : m_value)
            v = getValue(v, up / kRow);
        setTexts();
        for (QLabel* l : m_pLabel)
            l->move(0, l->y() - up % kRow);
        if (!m_pLabel[3]->geometry().intersects(kBoardRect)) {
            m_pLabel[3]->move(0, m_pLabel[2]->y() + kRow);
            m_value[3] = getValue(m_value[2], 1);
            setText(3);
        }
        if (m_pLabel[0]->geometry().bottom() < 0) {
            QLabel* old[4] = {m_pLabel[0], m_pLabel[1], m_pLabel[2], m_pLabel[3]};
            const int v1 = m_value[1], v2 = m_value[2];
            m_pLabel[0] = old[1];
            m_pLabel[1] = old[2];
            m_pLabel[2] = old[3];
            m_pLabel[3] = old[0];
            m_pLabel[3]->move(0, m_pLabel[2]->y() + kRow);
            m_value[0] = v1;
            m_value[1] = v2;
            m_value[2] = getValue(v2, 1);
            m_value[3] = getValue(m_value[2], 1);
            setText(2);
            setText(3);
        }
    }
    if (m_value[1] != before)
        emit signalValueChanged(m_value[1]);
}

void VXPickerWidget::revertToDefaultPostion() {
    const int before = m_value[1];
    QLabel* old[4] = {m_pLabel[0], m_pLabel[1], m_pLabel[2], m_pLabel[3]};
    const int v[4] = {m_value[0], m_value[1], m_value[2], m_value[3]};
    if (old[3]->y() < old[0]->y() && centreOf(old[3]) > 0) {
        m_pLabel[0] = old[3];
        m_pLabel[1] = old[0];
        m_pLabel[2] = old[1];
        m_pLabel[3] = old[2];
        m_value[0] = v[3];
        m_value[1] = v[0];
        m_value[2] = v[1];
    } else if (centreOf(old[0]) < 0) {
        m_pLabel[0] = old[1];
        m_pLabel[1] = old[2];
        m_pLabel[2] = old[3];
        m_pLabel[3] = old[0];
        m_value[0] = v[1];
        m_value[1] = v[2];
        m_value[2] = v[3];
    }
    for (int i = 0; i < 3; ++i)
        m_pLabel[i]->move(0, i * kRow);
    m_pLabel[3]->move(0, m_pLabel[2]->geometry().bottom() + 1);
    m_value[3] = getValue(m_value[2], 1);
    if (m_value[1] != before)
        emit signalValueChanged(m_value[1]);
}

// ---- flick ---------------------------------------------------------------------------------

void VXPickerWidget::setEndPoint(const QPoint& p) {
    m_endPoint = p;
    if (!isFlickEnd() && m_timerId == 0)
        m_timerId = startTimer(50);
}

bool VXPickerWidget::isFlickEnd() {
    const int gap = m_startPoint.y() - m_endPoint.y();
    return gap >= -2 && gap <= 2;
}

void VXPickerWidget::stopFlick() {
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    setAutoFlick(false);
}

void VXPickerWidget::stopAutoFlick() {
    stopFlick();
    revertToDefaultPostion();
}

QPoint VXPickerWidget::getDistance() {
    const QPoint d = m_endPoint - m_startPoint;
    double q = d.y() / 5.0;
    if (!m_bAutoFlick) {
        if (q > -1 && q < 1)
            q = q < 0 ? -1 : 1;
        const int s = roundUp(q);
        m_startPoint.ry() += s;
        return QPoint(0, s);
    }
    if (std::fabs(q) < 8) {
        m_startPoint.ry() += roundUp(q);
        return QPoint(0, q < 0 ? -2 : 2);
    }
    m_startPoint.ry() += roundUp(q / 2);
    return QPoint(0, roundUp(q));
}

void VXPickerWidget::flickTick() {
    if (isFlickEnd()) {
        if (m_bAutoFlick) {
            stopFlick();
            revertToDefaultPostion();
        }
        return;
    }
    scrollByChangedValue(getDistance().y());
}

void VXPickerWidget::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timerId && m_timerId != 0)
        flickTick();
    else
        QWidget::timerEvent(e);
}

bool VXPickerWidget::eventFilter(QObject* obj, QEvent* e) {
    if (obj != m_pBoard)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        stopFlick();
        revertToDefaultPostion();
        m_lastMousePos = static_cast<QMouseEvent*>(e)->pos();
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(e)->pos();
        scrollByChangedValue(pos.y() - m_lastMousePos.y());
        m_lastMousePos = pos;
        return true;
    }
    case QEvent::MouseButtonRelease:
        revertToDefaultPostion();
        return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->touchPoints().isEmpty())
            return true;
        const QPointF f = t->touchPoints().first().pos();
        const QPoint p(roundUp(f.x()), roundUp(f.y()));
        if (e->type() == QEvent::TouchBegin) {
            setAutoFlick(false);
            setStartPoint(p);
            setEndPoint(p);
            m_bVidodBegun = true;
        } else if (e->type() == QEvent::TouchUpdate) {
            if (m_bVidodBegun) {
                setStartPoint(p);
                m_bVidodBegun = false;
            }
            setEndPoint(p);
        } else {
            setEndPoint(p);
            if (isFlickEnd()) {
                revertToDefaultPostion();
                stopFlick();
            } else {
                setAutoFlick(true);
            }
        }
        e->accept();
        return true;
    }
    default:
        return false;
    }
}

void VXPickerWidget::wheelEvent(QWheelEvent* e) {
    stopFlick();
    revertToDefaultPostion();
    const int delta = e->angleDelta().y();
    if (delta > 0)
        slotScrollDownByOne();
    else if (delta < 0)
        slotScrollUpByOne();
}

void VXPickerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 46, *m_pWindowImage);
}

// ---- arrows -------------------------------------------------------------------------------

void VXPickerWidget::sendMouse(QWidget* to, QEvent::Type type) {
    const QPoint at(15, 15);
    QMouseEvent m = vxcompat::leftMouse(type, at, to->mapToGlobal(at));
    QApplication::sendEvent(to, &m);
}

void VXPickerWidget::slotUpperButtonPress() {
    sendMouse(m_pUpButton, QEvent::MouseButtonPress);
}

void VXPickerWidget::slotUpperButtonRelease(bool) {
    sendMouse(m_pUpButton, QEvent::MouseButtonRelease);
}

void VXPickerWidget::slotUnderButtonPress() {
    sendMouse(m_pDownButton, QEvent::MouseButtonPress);
}

void VXPickerWidget::slotUnderButtonRelease(bool) {
    sendMouse(m_pDownButton, QEvent::MouseButtonRelease);
}

void VXPickerWidget::slotUpperPress() {
    stopFlick();
    revertToDefaultPostion();
    slotScrollUpByOne();
}

void VXPickerWidget::slotUnderPress() {
    stopFlick();
    revertToDefaultPostion();
    slotScrollDownByOne();
}
