/*
 * Implements the filter, input trim and pan pages, plus the two functions that turn slider
 * positions into text. A user's change arrives as a Qt signal, goes to the controller and is also
 * signalled to the frame, which updates its button. Loading takes the other way: the initialize
 * methods read the controller's current access channel, set the widgets with their signals
 * blocked, then signal the frame themselves. They do nothing until a controller is set. Trim and
 * pan both use positions 0 to 30 with 15 as the middle, and the controller is given these raw
 * positions.
 */
#include <subpanelaudio/AudioAccessPages.h>

#include <subpanelaudio/SubUIAudioAccessController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXLockObject.h>
#include <vxtoolkit/VXSlider.h>

#include <cmnfw/ILogManager.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>

namespace {
const QString kSliderSkin = QStringLiteral("Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:"
                                           "Slider_H_S_Handle_Disabled:Slider_H_S_Left:Slider_H_S_Center:"
                                           "Slider_H_S_Right");
// The empty entries between the colons keep the places of images that are not given. Removing a
// colon would shift the three read-only pieces.
const QString kValueBoxSkin = QStringLiteral(
    "TextField::::Textbox_Readonly_40_Left:Textbox_Readonly_40_Center:Textbox_Readonly_40_Right");

// The font belongs to the caller and is shared by pointer, so another widget may have left it at
// any size. The pages set 24 again before each round of setFont calls.
void setPixels(QFont* font, int pixels) {
    if (font)
        font->setPixelSize(pixels);
}

// Makes a label owned by its parent, so no caller has to delete it. A null font leaves the default
// one.
QLabel* caption(QWidget* parent, QFont* font, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    if (font)
        l->setFont(*font);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignBottom);
    // The indent lifts the text 2 pixels off the bottom but also moves it right, since text
    // without a horizontal flag is left aligned. The left margin of -2 takes that sideways shift
    // back.
    l->setIndent(2);
    l->setContentsMargins(-2, 0, 0, 0);
    l->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    return l;
}

// While a list is open the page holds the panel-wide touch lock for it.
void holdListLock(VXCombobox* box, bool shown) {
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
    if (!lock)
        return;
    // The same box is passed for taking and for giving back the lock, so an opening must be
    // followed by a closing call with that box.
    if (shown)
        lock->tryLock(box, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(box, LOCKMETHOD_OTHER);
}

// Sets a widget without its change handlers: loading is not a gesture.
template <class W, class V> void setQuietly(W* widget, V value, void (W::*setter)(V)) {
    // Keeps the earlier block state and puts it back, so a widget that was already blocked by a
    // caller stays blocked afterwards.
    const bool was = widget->blockSignals(true);
    (widget->*setter)(value);
    widget->blockSignals(was);
}
} // namespace

// Position 0 gives "-15", 15 gives "0" and 30 gives "+15". The minus sign comes from the number
// itself; the plus has to be added.
QString trimValueText(int position) {
    const int db = position - 15;
    return db > 0 ? QStringLiteral("+") + QString::number(db) : QString::number(db);
}

// The letter stands on the side it names: 0 gives "15L", 14 gives "1L", 16 gives "R1" and 30 gives
// "R15".
QString panValueText(int position) {
    if (position < 15)
        return QString::number(15 - position) + QStringLiteral("L");
    if (position == 15)
        return QStringLiteral("CNT");
    return QStringLiteral("R") + QString::number(position - 15);
}

// ---- filter page ------------------------------------------------------------------------------

AudioAccessFilterMain::AudioAccessFilterMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    setFixedSize(741, 691);
    setPixels(mFont, 24);
    mHighCaption = caption(this, mFont, tr("High Cut (8kHz)"), QRect(19, 27, 200, 30));
    mHighCut = new VXCombobox(this);
    mLowCaption = caption(this, mFont, tr("Low Cut (100Hz)"), QRect(19, 100, 200, 30));
    mLowCut = new VXCombobox(this);
    mHighCut->setGeometry(303, 16, 233, 50);
    mLowCut->setGeometry(303, 89, 233, 50);
    for (VXCombobox* box : {mHighCut, mLowCut}) {
        if (mFont) {
            box->setFont(*mFont);
            // The drop-down list is a separate view with its own font, so it is set along with the
            // box.
            if (box->view())
                box->view()->setFont(*mFont);
        }
        box->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
        // The order of the items is a contract: index 0 means on and 1 means off in the setters
        // and in initializeFilterWidgetDate.
        box->addItem(tr("On"));
        box->addItem(tr("Off"));
        // Set before the connections below are made, so the default Off reaches neither the
        // controller nor the log.
        box->setCurrentIndex(1);
    }
    connect(mHighCut, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessFilterMain::setHighCutComboBoxValue);
    connect(mLowCut, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AudioAccessFilterMain::setLowCutComboBoxValue);
    // Slots run in the order they were connected, so the controller hears of the switch before the
    // frame does.
    for (VXCombobox* box : {mHighCut, mLowCut})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, box](int) { slotCurrentIndexChanged(box->currentText()); });
    connect(mHighCut, &VXCombobox::signalShowComboxList, this,
            &AudioAccessFilterMain::dealShowForhighCutComboBox);
    connect(mLowCut, &VXCombobox::signalShowComboxList, this,
            &AudioAccessFilterMain::dealShowForhighlowCutComboBox);
}

// The pixmap is not a QObject and has no parent to delete it. It is still null if the page was
// never painted.
AudioAccessFilterMain::~AudioAccessFilterMain() {
    delete mBackground;
}

// Takes the first non-null controller and ignores later calls.
void AudioAccessFilterMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (controller && !mController)
        mController = controller;
}

void AudioAccessFilterMain::setHighCutComboBoxValue(int index) {
    // A combo box reports -1 when nothing is selected; such an index is neither sent nor logged.
    if (index != 0 && index != 1)
        return;
    if (mController)
        mController->dealFilterHighCut(index == 0);
    // Written even when there is no controller. It uses the shown text, so the logged word follows
    // the current language.
    LOG_USER_OPERATE(L"Audio Access-Filter", 200,
                     L"Change High Cut To " + mHighCut->currentText().toStdWString());
}

void AudioAccessFilterMain::setLowCutComboBoxValue(int index) {
    if (index != 0 && index != 1)
        return;
    if (mController)
        mController->dealFilterLowCut(index == 0);
    LOG_USER_OPERATE(L"Audio Access-Filter", 200,
                     L"Change Low Cut To " + mLowCut->currentText().toStdWString());
}

// Both texts are sent whichever box changed, because the frame merges the two switches into one
// state such as "Low/High".
void AudioAccessFilterMain::slotCurrentIndexChanged(QString) {
    emit signalCurrentIndexChanged(mHighCut->currentText(), mLowCut->currentText());
}

void AudioAccessFilterMain::dealShowForhighCutComboBox(bool isShow) {
    holdListLock(mHighCut, isShow);
}

void AudioAccessFilterMain::dealShowForhighlowCutComboBox(bool isShow) {
    holdListLock(mLowCut, isShow);
}

// The stored switches are shown, not re-sent: opening a channel writes no operator line ("Change
// High Cut To On") and sends nothing; the frame learns the state once.
void AudioAccessFilterMain::initializeFilterWidgetDate() {
    if (!mController)
        return;
    mChannel = mController->getAccessChannel();
    // The template arguments are spelled out because the pointer is a VXCombobox while the setter
    // belongs to QComboBox; deduction would find two different types for W and fail.
    setQuietly<QComboBox, int>(mHighCut, mController->getHighCut(mChannel) ? 0 : 1,
                               &QComboBox::setCurrentIndex);
    setQuietly<QComboBox, int>(mLowCut, mController->getLowCut(mChannel) ? 0 : 1,
                               &QComboBox::setCurrentIndex);
    emit signalCurrentIndexChanged(mHighCut->currentText(), mLowCut->currentText());
}

void AudioAccessFilterMain::changeSystemLanguage() {
    setPixels(mFont, 24);
    if (mFont) {
        for (QLabel* l : {mHighCaption, mLowCaption})
            l->setFont(*mFont);
        for (VXCombobox* box : {mHighCut, mLowCut}) {
            box->setFont(*mFont);
            if (box->view())
                box->view()->setFont(*mFont);
        }
    }
    mHighCaption->setText(tr("High Cut (8kHz)"));
    mLowCaption->setText(tr("Low Cut (100Hz)"));
    for (VXCombobox* box : {mHighCut, mLowCut}) {
        // Renaming the items in place keeps the current index, so currentIndexChanged does not
        // fire. Clearing and refilling the boxes would send switch changes to the controller.
        box->setItemText(0, tr("On"));
        box->setItemText(1, tr("Off"));
    }
}

void AudioAccessFilterMain::paintEvent(QPaintEvent* event) {
    VXCommonWidget::paintEvent(event);
    // The separator is drawn once into a pixmap at the first paint and reused. That holds because
    // the constructor fixes the page size; a page that could be resized would need it rebuilt.
    if (!mBackground) {
        mBackground = new QPixmap(size());
        mBackground->fill(Qt::transparent);
        QPainter p(mBackground);
        // Source mode copies the image's pixels with their alpha instead of blending them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage separator(QStringLiteral(":/Pane_Tab/Separator_V"));
        if (!separator.isNull())
            for (int y = 0; y <= 690; y += std::max(1, separator.height()))
                p.drawImage(0, y, separator);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, *mBackground);
}

// ---- input trim page --------------------------------------------------------------------------

AudioAccessInputMain::AudioAccessInputMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    setPixels(mFont, 24);
    mUnit = caption(this, mFont, tr("dB"), QRect(686, 38, 40, 30));
    mValueBox = new VXLineEdit(kValueBoxSkin, this);
    mValueBox->setGeometry(588, 29, 90, 40);
    // The box is a display for the slider: it cannot be typed in or take the focus.
    mValueBox->setReadOnly(true);
    mValueBox->setFocusPolicy(Qt::NoFocus);
    mValueBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mValueBox->setTextMargins(2, 0, -2, 0);
    mValueBox->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200)"));
    if (mFont)
        mValueBox->setFont(*mFont);
    mValueBox->setName(tr("Trim"), false);
    mValueBox->setText(tr("0"));
    mSlider = new VXSLider(kSliderSkin, this);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setGeometry(203, 21, 392, 56);
    mSlider->setRange(0, 30);
    // The middle position matches the "0" put in the box above. The slider is not connected yet,
    // so building the page sends no trim.
    mSlider->setValue(15);
    mSlider->setLongText(QStringLiteral("+15dB"));
    mCaption = caption(this, mFont, tr("Trim"), QRect(20, 33, 120, 30));
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessInputMain::setTrimDate);
    // Connected after setTrimDate, so the controller and the value box are up to date when the
    // frame is told.
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessInputMain::signalValueChanged);
    connect(mSlider, &VXSLider::signalDrawTip, this, &AudioAccessInputMain::onDrawInputTrimTip);
    connect(mSlider, &VXSLider::signalMousePressed, this, &AudioAccessInputMain::slotTrimPressed);
    connect(mSlider, &VXSLider::signalMouseRelease, this, &AudioAccessInputMain::slotTrimRelease);
}

void AudioAccessInputMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (controller && !mController)
        mController = controller;
}

// The controller receives the raw position and the box the decibel text: at 20 these are 20.0 and
// "+5".
void AudioAccessInputMain::setTrimDate(int TrimValue) {
    if (mController)
        mController->dealInputTrimValue(static_cast<float>(TrimValue));
    mValueBox->setText(trimValueText(TrimValue));
}

void AudioAccessInputMain::onDrawInputTrimTip(VXSLider* pSlider) {
    // Reuses the text setTrimDate put in the box, so at position 20 the tip reads "+5dB".
    if (pSlider)
        pSlider->DrawTipText(mValueBox->text() + mUnit->text());
}

// Together with slotTrimRelease this logs one drag as a start and an end value. The steps between
// go to the controller but are not logged.
void AudioAccessInputMain::slotTrimPressed() {
    LOG_USER_OPERATE(L"Audio Access-Input Trim", 200,
                     L"Adjust Trim from " + mValueBox->text().toStdWString() + L"dB");
}

void AudioAccessInputMain::slotTrimRelease() {
    LOG_USER_OPERATE(L"Audio Access-Input Trim", 200,
                     L"Adjust Trim to " + mValueBox->text().toStdWString() + L"dB");
}

// The stored trim is shown, not re-sent through a detour position (which stepped the channel through
// 14 or 15, audibly); the frame's trim button still learns the value.
void AudioAccessInputMain::initializeInputTrimWidgetDate() {
    if (!mController)
        return;
    mChannel = mController->getAccessChannel();
    // The cast drops any fraction, so 14.9 becomes 14.
    const int p = static_cast<int>(mController->getTrimValue(mChannel));
    setQuietly<QSlider, int>(mSlider, p, &QSlider::setValue);
    // Reads the value back from the slider, which clamps to 0 to 30. A stored 40 is thus shown and
    // signalled as 30, "+15".
    mValueBox->setText(trimValueText(mSlider->value()));
    // This signal goes to the frame alone; setTrimDate listens to the slider, so nothing returns
    // to the controller.
    emit signalValueChanged(mSlider->value());
}

void AudioAccessInputMain::changeSystemLanguage() {
    setPixels(mFont, 24);
    if (mFont)
        for (QWidget* w : {static_cast<QWidget*>(mValueBox), static_cast<QWidget*>(mUnit),
                           static_cast<QWidget*>(mCaption)})
            w->setFont(*mFont);
    // The number in the box is the same in every language, so it needs a new font but no new text.
    mCaption->setText(tr("Trim"));
}

// ---- pan page ---------------------------------------------------------------------------------

AudioAccessPanMain::AudioAccessPanMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setPixels(mFont, 24);
    mTitle = caption(this, mFont, tr("Pan"), QRect(19, 52, 150, 30));
    mSlider = new VXSLider(kSliderSkin, this);
    mSlider->setLongText(QStringLiteral("CNT"));
    mSlider->setGeometry(172, 32, 391, 70);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setTickPosition(QSlider::TicksAbove);
    mSlider->setRange(0, 30);
    mSlider->setValue(15);
    mSlider->setTickoffset(14);
    // Marks hard left, centre and hard right, the positions the three labels below stand over.
    for (int p : {0, 15, 30})
        mSlider->setTick(p, 2, 4);
    // The labels are placed by hand to sit over the ticks: their middles are at 176 + 15 = 191,
    // 326 + 40 = 366 and 525 + 15 = 540, nearly equal steps. Moving or resizing the slider means
    // new x values.
    auto label = [this](const QString& text, int width, int x) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
        if (mFont)
            l->setFont(*mFont);
        l->setFixedWidth(width);
        l->move(x, 10);
        return l;
    };
    mLeft = label(QStringLiteral("L"), 30, 176);
    mRight = label(QStringLiteral("R"), 30, 525);
    mCentre = label(tr("Center"), 80, 326);
    // Connected before setPanDate, so here the frame's button changes first and the controller is
    // told second, the reverse of the trim page.
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessPanMain::signalValueChanged);
    connect(mSlider, &QSlider::valueChanged, this, &AudioAccessPanMain::setPanDate);
    connect(mSlider, &VXSLider::signalDrawTip, this, &AudioAccessPanMain::onDrawPanTip);
    connect(mSlider, &VXSLider::signalMousePressed, this, &AudioAccessPanMain::slotPanPressed);
    connect(mSlider, &VXSLider::signalMouseRelease, this, &AudioAccessPanMain::slotPanReleased);
}

void AudioAccessPanMain::setAudioAccessController(ISubUIAudioAccessController* controller) {
    if (controller && !mController)
        mController = controller;
}

// Sends the raw position as a float, so the centre arrives as 15.0 and hard left as 0.0.
void AudioAccessPanMain::setPanDate(int panValue) {
    if (mController)
        mController->dealPanValue(static_cast<float>(panValue));
}

void AudioAccessPanMain::onDrawPanTip(VXSLider* panSlider) {
    if (panSlider)
        panSlider->DrawTipText(panValueText(panSlider->value()));
}

// This page has no value box, so the log text is worked out from the slider's position at the
// moment of the press; slotPanReleased does the same at the end of the drag.
void AudioAccessPanMain::slotPanPressed() {
    LOG_USER_OPERATE(L"Audio Access-Pan", 200,
                     L"Adjust Pan from " + panValueText(mSlider->value()).toStdWString());
}

void AudioAccessPanMain::slotPanReleased() {
    LOG_USER_OPERATE(L"Audio Access-Pan", 200,
                     L"Adjust Pan to " + panValueText(mSlider->value()).toStdWString());
}

// As the trim page: the stored position is shown without the detour through 14 or 15.
void AudioAccessPanMain::initializePanWidgetDate() {
    if (!mController)
        return;
    mChannel = mController->getAccessChannel();
    // Fractions are dropped, and setValue then clamps to 0 to 30.
    const int p = static_cast<int>(mController->getPanValue(mChannel));
    setQuietly<QSlider, int>(mSlider, p, &QSlider::setValue);
    // The blocked slider did not report the change, so the frame is told here, with the clamped
    // position read back from the slider.
    emit signalValueChanged(mSlider->value());
}

// The letters L and R are fixed and get a new font only; the title and the centre label are
// translated too. The slider is not touched, so no pan value is sent.
void AudioAccessPanMain::changeSystemLanguage() {
    setPixels(mFont, 24);
    if (mFont)
        for (QLabel* l : {mTitle, mCentre, mLeft, mRight})
            l->setFont(*mFont);
    mTitle->setText(tr("Pan"));
    mCentre->setText(tr("Center"));
}
