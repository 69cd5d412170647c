/*
 * Builds the title tab with vertical Clip, Gain and Density sliders and a reset button. Slider
 * positions are hundredths of the real value, so 5000 means 50.00. A user's move goes through
 * valueChanged to a slot that divides by 100 and informs the controller; initializeTitleWidgetData
 * loads the controller's values the other way with those connections cut. Press and release of a
 * slider call the controller's set...Pressed method and log the value.
 */
#include <subpanelfx/TitleUI.h>

#include <subpanelwidgets/PButtons.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>

#include <QFont>
#include <QLabel>
#include <QPainter>

namespace {
const char kModule[] = "sub Title tab";
const char kSliderSkin[] =
    "Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:Slider_V_L_Handle_Disabled:"
    "Slider_V_L_Upper:Slider_V_L_Center:Slider_V_L_Bottom";

void log(const QString& text) {
    LOG_USER_OPERATE(QString::fromLatin1(kModule).toStdWString(), 200, text.toStdWString());
}
} // namespace

TitleUI::TitleUI(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(1264, 734);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(".TitleUI {background-color:rgb(51,51,51)}");
    initialize();
}

// The tick argument is a slider position, not a value: 5000 marks the middle of 0 to 10000, and 0
// the middle of the gain range.
VXSLider* TitleUI::makeSlider(int x, int min, int max, const char* longText, int tick) {
    auto* s = new VXSLider(QString::fromLatin1(kSliderSkin), this);
    s->setOrientation(Qt::Vertical);
    // The range first: a tick mark is placed by its value within it.
    s->setRange(min, max);
    s->setGeometry(x, 70, 124, 468);
    s->setLongText(QString::fromLatin1(longText));
    s->setTickoffset(31);
    s->setTickPosition(QSlider::TicksAbove);
    s->setTick(tick, 8, 4);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTick(tick, 8, 4);
    connect(s, &VXSLider::signalDrawTip, this, &TitleUI::slotDrawTip);
    return s;
}

void TitleUI::initialize() {
    const int xs[3] = {63, 227, 390};
    mClip = makeSlider(xs[0], 0, 10000, "100.00", 5000);
    mGain = makeSlider(xs[1], -10000, 10000, "200.00", 0);
    mDensity = makeSlider(xs[2], 0, 10000, "100.00", 5000);
    for (int i = 0; i < 3; ++i) {
        mPlus[i] = new QLabel(this);
        mPlus[i]->setGeometry(xs[i] + 52, 56, 20, 20);
        mPlus[i]->setStyleSheet(".QLabel { border-image : url(:/SubButtons/PlusIcon)}");
        mMinus[i] = new QLabel(this);
        mMinus[i]->setGeometry(xs[i] + 52, 532, 20, 20);
        mMinus[i]->setStyleSheet(".QLabel { border-image : url(:/SubButtons/MinusIcon)}");
    }
    auto caption = [this](int x, int w, const QString& text) {
        auto* l = new QLabel(this);
        l->setGeometry(x, 570, w, 35);
        l->setFont(*mFont);
        l->setStyleSheet("color: rgb(178, 178, 178)");
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);
        l->setText(text);
        return l;
    };
    mClipCaption = caption(85, 80, tr("Clip"));
    mGainCaption = caption(249, 80, tr("Gain"));
    mDensityCaption = caption(413, 85, tr("Density"));
    mReset = new VXPushbutton(subpanelwidgets::executeSkin(), this);
    mReset->setGeometry(632, 57, 160, 48);
    mReset->setText(tr("Reset"));
    mReset->setFont(*mFont);
    mReset->setFocusPolicy(Qt::NoFocus);
    mReset->setStyleSheet(".QPushbutton { color:rgb(0, 0, 0)}");
    mReset->changeButtonState(BUTTON_STATE_REST);

    // These connections are made by name and checked only at run time; renaming a slot would still
    // compile, but the button would stop working.
    connect(mReset, SIGNAL(pressed()), this, SLOT(slotResetPressed()));
    connect(mReset, SIGNAL(signalReleased(bool)), this, SLOT(slotResetReleased(bool)));
    connect(mClip, &VXSLider::signalMousePressed, this, &TitleUI::slotClipPressed);
    connect(mGain, &VXSLider::signalMousePressed, this, &TitleUI::slotGainPressed);
    connect(mDensity, &VXSLider::signalMousePressed, this, &TitleUI::slotDensityPressed);
    connect(mClip, &VXSLider::signalMouseRelease, this, &TitleUI::slotClipReleased);
    connect(mGain, &VXSLider::signalMouseRelease, this, &TitleUI::slotGainReleased);
    connect(mDensity, &VXSLider::signalMouseRelease, this, &TitleUI::slotDensityReleased);
    // Connected last, so that setting ranges during construction cannot reach the position slots.
    connectPositions();
}

// Must alternate with disconnectPositions. Connecting twice would make every slider change reach
// the controller twice.
void TitleUI::connectPositions() {
    connect(mClip, &QSlider::valueChanged, this, &TitleUI::slotSetClipPosition);
    connect(mGain, &QSlider::valueChanged, this, &TitleUI::slotSetGainPosition);
    connect(mDensity, &QSlider::valueChanged, this, &TitleUI::slotSetDensityPosition);
}

void TitleUI::disconnectPositions() {
    disconnect(mClip, &QSlider::valueChanged, this, &TitleUI::slotSetClipPosition);
    disconnect(mGain, &QSlider::valueChanged, this, &TitleUI::slotSetGainPosition);
    disconnect(mDensity, &QSlider::valueChanged, this, &TitleUI::slotSetDensityPosition);
}

// The first controller that is not null is kept; later calls have no effect.
void TitleUI::setISubTitleController(ISubTitleController* controller) {
    if (controller && !mController)
        mController = controller;
}

void TitleUI::setTabButton(VXPushbutton* button) {
    if (!mTabButton)
        mTabButton = button;
}

// Rounds a value to the nearest hundredth, halves away from zero, by comparing its thousandths
// with the truncated hundredths. 0.125 gives n = 12, and 125 >= 125 makes it 13; -0.125 gives -13
// in the same way.
int TitleUI::positionOf(float value) {
    float hundreds = value * 100.0f;
    int n = static_cast<int>(hundreds);
    float thousands = value * 1000.0f;
    if (value >= 0)
        return thousands >= 10.0f * n + 5 ? n + 1 : n;
    return thousands <= 10.0f * n - 5 ? n - 1 : n;
}

// Two decimals, with a plus sign for positive gain only: 1250 reads "+12.50" for gain and "12.50"
// otherwise, and zero has no sign.
QString TitleUI::tipText(int position, bool gain) {
    float v = position / 100.0f;
    QString text;
    text.setNum(v, 'f', 2);
    return gain && v > 0 ? "+" + text : text;
}

void TitleUI::initializeTitleWidgetData() {
    // While the sliders are loaded, their changes must not go back to the controller: that would
    // send values nobody moved and replace a stored 0.125 by the rounded 0.13.
    disconnectPositions();
    if (mController) {
        mClip->setValue(positionOf(mController->getClipData()));
        mGain->setValue(positionOf(mController->getGainData()));
        mDensity->setValue(positionOf(mController->getDensityData()));
    }
    connectPositions();
}

void TitleUI::changeSystemLanguage() {
    mFont->setPixelSize(24);
    mReset->setFont(*mFont);
    mClipCaption->setFont(*mFont);
    mGainCaption->setFont(*mFont);
    mDensityCaption->setFont(*mFont);
    mReset->setText(tr("Reset"));
    mClipCaption->setText(tr("Clip"));
    mGainCaption->setText(tr("Gain"));
    mDensityCaption->setText(tr("Density"));
}

void TitleUI::slotSetClipPosition(int clipValue) {
    if (mController)
        mController->setClipData(clipValue / 100.0f);
}

void TitleUI::slotSetGainPosition(int gainValue) {
    if (mController)
        mController->setGainData(gainValue / 100.0f);
}

void TitleUI::slotSetDensityPosition(int densityValue) {
    if (mController)
        mController->setDensityData(densityValue / 100.0f);
}

// The slider is recognised by its pointer, as all three share this slot and only gain shows a plus
// sign.
void TitleUI::slotDrawTip(VXSLider* pSlider) {
    if (pSlider)
        pSlider->DrawTipText(tipText(pSlider->value(), pSlider == mGain));
}

void TitleUI::logAdjust(const char* what, bool press, float value) {
    log(QString("Adjust %1 %2 %3").arg(what, press ? "from" : "to", QString::number(value, 'g', 6)));
}

// Runs before a drag changes anything, so the value logged with "from" is the starting one.
void TitleUI::slotClipPressed() {
    if (!mController)
        return;
    mController->setClipPressed();
    logAdjust("Clip", true, mController->getClipData());
}

void TitleUI::slotGainPressed() {
    if (!mController)
        return;
    mController->setGainPressed();
    logAdjust("Gain", true, mController->getGainData());
}

void TitleUI::slotDensityPressed() {
    if (!mController)
        return;
    mController->setDensityPressed();
    logAdjust("Density", true, mController->getDensityData());
}

// Calls the same controller method as the press, but by now valueChanged has stored the dragged
// value, so the end position is sent as finished and logged with "to".
void TitleUI::slotClipReleased() {
    if (!mController)
        return;
    mController->setClipPressed();
    logAdjust("Clip", false, mController->getClipData());
}

void TitleUI::slotGainReleased() {
    if (!mController)
        return;
    mController->setGainPressed();
    logAdjust("Gain", false, mController->getGainData());
}

void TitleUI::slotDensityReleased() {
    if (!mController)
        return;
    mController->setDensityPressed();
    logAdjust("Density", false, mController->getDensityData());
}

void TitleUI::slotResetPressed() {
    mReset->changeButtonState(BUTTON_STATE_PRESSED);
}

void TitleUI::slotResetReleased(bool isReleaseOutside) {
    // Letting go outside the button cancels the reset and only restores its look.
    if (isReleaseOutside) {
        mReset->changeButtonState(BUTTON_STATE_REST);
        return;
    }
    // The connections are cut so that the three setValue calls send nothing themselves; reset()
    // below sends the values. The positions must agree with SubTitleController::reset, where
    // density 100 corresponds to position 10000.
    disconnectPositions();
    mClip->setValue(0);
    mDensity->setValue(10000);
    mGain->setValue(0);
    connectPositions();
    mReset->changeButtonState(BUTTON_STATE_REST);
    // Without a controller the sliders still move to their reset positions, but nothing is sent or
    // logged.
    if (!mController)
        return;
    mController->reset();
    log(QStringLiteral("Tap Reset Button"));
}

void TitleUI::paintEvent(QPaintEvent* e) {
    VXCommonWidget::paintEvent(e);
    QPainter p(this);
    const int w = width(), h = height();
    // The frame is made of 3-pixel corners at their own size, with the edge images stretched
    // between them. At a width of 1264 the right corners start at 1261 and the top and bottom
    // edges cover the 1258 pixels between.
    p.drawImage(0, 0, QImage(":/Pane_Tab/Pane_1_Upper_Left"));
    p.drawImage(w - 3, 0, QImage(":/Pane_Tab/Pane_1_Upper_Right"));
    p.drawImage(0, h - 3, QImage(":/Pane_Tab/Pane_1_Bottom_Left"));
    p.drawImage(w - 3, h - 3, QImage(":/Pane_Tab/Pane_1_Bottom_Right"));
    p.drawImage(QRect(0, 3, 3, h - 6), QImage(":/Pane_Tab/Pane_1_Middle_Left"));
    p.drawImage(QRect(w - 3, 3, 3, h - 6), QImage(":/Pane_Tab/Pane_1_Middle_Right"));
    p.drawImage(QRect(3, 0, w - 6, 3), QImage(":/Pane_Tab/Pane_1_Upper_Center"));
    p.drawImage(QRect(3, h - 3, w - 6, 3), QImage(":/Pane_Tab/Pane_1_Bottom_Center"));
}
