/*
 * Shows a popup menu holding one slider for the edge width and passes its value on through
 * sliderValueSignal. The menu filters the slider's events: touches become mouse events sent back
 * to the slider, and a press outside the menu closes it. mTipState follows the finger, set when a
 * touch on the slider begins and cleared when it ends or the menu is closed from outside. The
 * value is forwarded on each change, while the user log is written on release.
 */
#include <titler/EdgeSizeSlider.h>

#include <titler/DrawBoundingRectangle.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXSlider.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QVBoxLayout>

const char* const EdgeSizeSlider::THIS_STYLE = "QMenu#EdgeSlider{background:rgb(0,0,0);}";
const char* const EdgeSizeSlider::TEXT_STYLE = "color:rgb(220,220,220); font:20px;";
const char* const EdgeSizeSlider::SLIDER_SKIN = "Slider:Slider_S_Handle_Rest:Slider_S_Handle_Pressed:Slider_"
                                                "S_Handle_Rest:Slider_H_S_Left:Slider_H_S_Center:"
                                                "Slider_H_S_Right";

EdgeSizeSlider::EdgeSizeSlider(QWidget* parent) : QMenu(parent) {
    // THIS_STYLE selects the menu by this object name, so the two have to change together.
    setObjectName("EdgeSlider");
    setStyleSheet(THIS_STYLE);
    setFixedSize(389, 121);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The widgets must exist before translateText sets the title and before the connections use
    // mSlider.
    createSliderWidget();
    translateText();
    connect(mSlider, SIGNAL(valueChanged(int)), this, SLOT(getSliderValue(int)));
    connect(mSlider, SIGNAL(signalMouseRelease()), this, SLOT(slotSliderMouseRelease()));
    connect(mSlider, SIGNAL(signalDrawTip(VXSLider*)), this, SLOT(drawToolTip(VXSLider*)));
}

EdgeSizeSlider::~EdgeSizeSlider() {
    // The menu may be destroyed after the application object, in which case the filter is left
    // alone.
    if (QApplication::instance())
        if (APPEventFilter* filter = APPEventFilter::instance())
            filter->unegisterEventFilter(this);
}

void EdgeSizeSlider::createSliderWidget() {
    mTitleLabel = new QLabel(this);
    mTitleLabel->setStyleSheet(TEXT_STYLE);
    mTitleLabel->setFixedSize(EDGELABEL_WIDTH, 32);
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto makeLimit = [this](const char* text, QPoint at) {
        auto* label = new QLabel(text, this);
        label->setStyleSheet(TEXT_STYLE);
        label->setFixedSize(EDGELABEL_WIDTH, 20);
        label->setAlignment(Qt::AlignCenter);
        label->move(at);
        return label;
    };
    // These limits and the "10px" below are fixed texts: changing SLIDER_RANGE_BEGIN or
    // SLIDER_RANGE_END does not update them. The labels are placed by coordinates and stay out of
    // the layout.
    mMinimumLabel = makeLimit("1", QPoint(92, 66));
    mMaximumLabel = makeLimit("10", QPoint(307, 66));

    mSlider = new VXSLider(SLIDER_SKIN, this);
    mSlider->setLongText("10px");
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setMinimum(SLIDER_RANGE_BEGIN);
    mSlider->setMaximum(SLIDER_RANGE_END);
    mSlider->setGrooveOffset(2);
    mSlider->setTickPosition(QSlider::TicksBelow);
    mSlider->setFixedSize(EDGESLIDER_WIDTH, EDGESLIDER_HEIGHT);
    mSlider->setTickoffset(11);
    mSlider->setTick(SLIDER_RANGE_END, 4, 2);
    mSlider->setTick(SLIDER_RANGE_BEGIN, 4, 2);
    // Touches on the slider reach it (and so this filter), which turns them into mouse events.
    mSlider->setAttribute(Qt::WA_AcceptTouchEvents, true);
    mSlider->installEventFilter(this);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(36);
    row->addWidget(mTitleLabel);
    row->addWidget(mSlider);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(16);
    column->addLayout(row);
    column->addStretch();
}

void EdgeSizeSlider::translateText() {
    mTitleLabel->setText(tr("Edge"));
}

// Handles events of the slider and, through the registration with APPEventFilter, presses meant
// for other objects, hence the checks of obj. Apart from converted touches it returns false, so
// the receiver still gets the event.
bool EdgeSizeSlider::eventFilter(QObject* obj, QEvent* e) {
    if (obj == mSlider && (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate ||
                           e->type() == QEvent::TouchEnd)) {
        auto* touch = static_cast<QTouchEvent*>(e);
        if (touch->touchPoints().isEmpty())
            return false;
        QEvent::Type type = QEvent::MouseMove;
        if (e->type() == QEvent::TouchBegin) {
            mTipState = true;
            type = QEvent::MouseButtonPress;
        } else if (e->type() == QEvent::TouchEnd) {
            mTipState = false;
            type = QEvent::MouseButtonRelease;
        }
        const QTouchEvent::TouchPoint& point = touch->touchPoints().first();
        // This event passes through the same filter again. It is not marked as synthesized, so it
        // leaves mTipState alone, and its screen position lets the outside test below work on true
        // coordinates.
        QMouseEvent mouse(type, QPointF(point.pos().toPoint()), QPointF(point.screenPos().toPoint()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mSlider, &mouse);
        // Taken here: the slider would turn the same touch into a second press and release itself
        // (and a second log line per release).
        e->accept();
        return true;
    }
    // While the menu is open Qt hands its touches over as mouse events made from them: those on the
    // slider are the touch's begin and end.
    if (obj == mSlider &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(e)->source() != Qt::MouseEventNotSynthesized)
        mTipState = e->type() == QEvent::MouseButtonPress;
    if (e->type() == QEvent::MouseButtonPress && isVisible()) {
        // A menu is a top-level window, so its geometry is in screen coordinates and is compared
        // with the global position. The press is not swallowed: it closes the menu and still
        // reaches its target.
        const QPoint global = static_cast<QMouseEvent*>(e)->globalPos();
        if (!geometry().contains(global)) {
            close();
            mTipState = false;
        }
    }
    return false;
}

void EdgeSizeSlider::mouseReleaseEvent(QMouseEvent*) {
    // The menu stays open after a release.
}

void EdgeSizeSlider::resizeEvent(QResizeEvent* e) {
    // The frame is built when the size changes and kept, so that painting only has to copy a
    // pixmap.
    DrawBoundingRectangle frame;
    mBackground = frame.paintBoundingRectangle(3);
    QMenu::resizeEvent(e);
}

void EdgeSizeSlider::paintEvent(QPaintEvent* e) {
    // The menu paints first; the frame drawn afterwards would otherwise be covered by the menu's
    // background.
    QMenu::paintEvent(e);
    QPainter painter(this);
    if (!mBackground.isNull())
        painter.drawPixmap(0, 0, mBackground);
}

void EdgeSizeSlider::getSliderValue(int value) {
    emit sliderValueSignal(value);
}

void EdgeSizeSlider::drawToolTip(VXSLider* slider) {
    // A value of 4 is shown as "4px", with the unit translated.
    if (slider)
        slider->DrawTipText(QString::number(slider->value()) + tr("px"));
}

// Logging on release gives one entry per adjustment, where logging on valueChanged would give one
// for each step of a drag.
void EdgeSizeSlider::slotSliderMouseRelease() {
    LOG_USER_OPERATE(L"Text Property Area", 200,
                     L"Adjust Edge Width to " + std::to_wstring(mSlider->value()));
}
