/*
 * Shows a frameless dialog with a row of number wheels and hands the chosen numbers back through a
 * signal. The constructor picks a row of a fixed layout table by type, creates the wheels,
 * separators and buttons, and draws the frame once into a pixmap that paintEvent copies. Callers
 * pass limits and values as arrays with one entry per wheel. Buttons act on release: Set first
 * stops gliding wheels, then reads them into m_pValues and emits a pointer to that array.
 */
#include <vxtoolkit/VXPicker.h>

#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>

namespace {

const char* const kButtonSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";

struct Separator {
    int x, y, width;
    const char* text;
    bool hidden;
};

// Both arrays are sized for the longest type. Shorter rows leave their tail zeroed, with a null
// text, so read no more entries than layoutCount gives.
struct Layout {
    int width;
    int wheels[6];
    Separator separators[6];
    int setX, cancelX;
};

// Per picker type: dialog width, wheel x, separators, Set and Cancel x (y 68 for wheels, 304 for buttons).
const Layout kLayouts[4] = {
    {693,
     {22, 130, 238, 376, 484, 592},
     {{100, 164, 28, ":", false},
      {208, 164, 28, ":", false},
      {0, 164, 28, ":", true},
      {456, 164, 28, ":", false},
      {564, 164, 28, ":", false},
      {0, 164, 28, ":", true}},
     405,
     543},
    {450,
     {70, 188, 306},
     {{154, 164, 38, " :", false}, {272, 164, 38, " :", false}, {386, 153, 38, "", false}},
     162,
     300},
    {359,
     {22, 140, 258},
     {{106, 164, 38, " :", false}, {224, 164, 38, " :", false}, {338, 153, 38, "", false}},
     71,
     209},
    {311, {62, 170}, {{142, 164, 28, " .", false}, {250, 164, 58, "sec", false}}, 23, 161},
};

// Number of filled entries in the type's row. The type itself is the index into kLayouts, so
// PICKERTYPE values must stay within 0 to 3 and in row order; a row that gains a wheel needs its
// count changed here too.
int layoutCount(PICKERTYPE t) {
    return t == PICKERTYPE_DATETIME ? 6 : t == PICKERTYPE_RATE ? 2 : 3;
}

} // namespace

// The wheel count need not equal the places in the layout. With 4 wheels for a three-place type,
// the fourth gets a ":" label but is not moved into a place; with 2, the last place stays empty. A
// negative count becomes 0, which gives empty arrays and loops that do nothing.
VXTimeDialog::VXTimeDialog(PICKERTYPE type, QFont* font, QString title, int count, QWidget* parent)
    : VXDialog(parent, true, false), m_ePickerType(type), m_pFont(font),
      m_nPickerCount(count < 0 ? 0 : count) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // This changes the caller's own font object, which the dialog keeps by pointer and doesn't
    // own, so it must outlive the dialog. The widgets below get copies.
    if (m_pFont)
        m_pFont->setPixelSize(24);
    const QFont dialogFont = m_pFont ? *m_pFont : QFont();

    setText(title);

    const Layout& layout = kLayouts[type];
    const int placed = layoutCount(type);
    m_pPickers = new VXPickerWidget*[m_nPickerCount];
    m_pSeparators = new QLabel*[m_nPickerCount];
    m_pValues = new int[m_nPickerCount]();
    QFont separatorFont(QStringLiteral("KDT"));
    separatorFont.setPixelSize(24);
    for (int i = 0; i < m_nPickerCount; ++i) {
        m_pPickers[i] = new VXPickerWidget(this);
        m_pPickers[i]->setFont(dialogFont);
        auto* s = new QLabel(tr(i < placed ? layout.separators[i].text : ":"), this);
        s->setContentsMargins(5, -5, 0, 0);
        s->setFixedSize(38, 26);
        s->setStyleSheet(QStringLiteral("color: rgb(220,220,220);"));
        s->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        s->setFont(separatorFont);
        m_pSeparators[i] = s;
        if (i < placed) {
            m_pPickers[i]->move(layout.wheels[i], 68);
            const Separator& sep = layout.separators[i];
            s->setFixedWidth(sep.width);
            s->move(sep.x, sep.y);
            if (sep.hidden)
                s->hide();
        }
    }
    if (type == PICKERTYPE_RATE) {
        for (int i = 0; i < m_nPickerCount; ++i)
            m_pPickers[i]->setFill(0);
        if (m_nPickerCount > 1)
            m_pSeparators[1]->setFont(dialogFont);
    }
    setFixedSize(layout.width, 384);

    const QString skin = QString::fromLatin1(kButtonSkin);
    m_pResetButton = new VXPushbutton(skin, this);
    m_pSetButton = new VXPushbutton(skin, this);
    m_pCancelButton = new VXPushbutton(skin, this);
    const struct {
        VXPushbutton* b;
        const char* text;
    } buttons[] = {{m_pResetButton, "Reset"}, {m_pSetButton, "Set"}, {m_pCancelButton, "Cancel"}};
    for (const auto& b : buttons) {
        b.b->setText(tr(b.text));
        b.b->setFont(dialogFont);
        b.b->setStyleSheet(QStringLiteral("color: rgb(0,0,0)"));
        b.b->setFixedSize(128, 48);
    }
    m_pSetButton->move(layout.setX, 304);
    m_pCancelButton->move(layout.cancelX, 304);
    m_pResetButton->move(23, 304);
    // Reset is created for every type, so the slots and changeSystemLanguage can use it without a
    // null check. It stays hidden elsewhere, also where Set takes the same place at x 23.
    m_pResetButton->setVisible(type == PICKERTYPE_TIME_RESET);

    setDate(false);
    // A press merely changes the look. The action waits for signalReleased, whose bool says
    // whether the release was outside, so sliding off before letting go cancels it.
    connect(m_pSetButton, &QPushButton::pressed, this, &VXTimeDialog::slotSetpressed);
    connect(m_pCancelButton, &QPushButton::pressed, this, &VXTimeDialog::slotCancelpressed);
    connect(m_pResetButton, &QPushButton::pressed, this, &VXTimeDialog::slotResetpressed);
    connect(m_pSetButton, qOverload<bool>(&VidodEventButton::signalReleased), this,
            &VXTimeDialog::slotSetreleased);
    connect(m_pCancelButton, qOverload<bool>(&VidodEventButton::signalReleased), this,
            &VXTimeDialog::slotCancelreleased);
    connect(m_pResetButton, qOverload<bool>(&VidodEventButton::signalReleased), this,
            &VXTimeDialog::slotResetreleased);
    paintPanel();
}

// Wheels, labels and buttons are children of the dialog and go with it through Qt. Just the arrays
// pointing to them and the background pixmap are freed here.
VXTimeDialog::~VXTimeDialog() {
    delete[] m_pPickers;
    delete[] m_pSeparators;
    delete[] m_pValues;
    delete m_pBackground;
}

void VXTimeDialog::setText(QString title) {
    if (!m_pTitleLabel)
        m_pTitleLabel = new VXLabel(this);
    m_pTitleLabel->setText(title);
    if (m_pFont)
        m_pTitleLabel->setFont(*m_pFont);
    m_pTitleLabel->setFixedSize(336, 30);
    m_pTitleLabel->move(22, 25);
    m_pTitleLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pTitleLabel->setIndent(2);
    m_pTitleLabel->setContentsMargins(-2, 0, 0, 0);
    m_pTitleLabel->setStyleSheet(QStringLiteral("color: rgb(200,200,200);text-align:left;"));
}

// ---- values -------------------------------------------------------------------------------

bool VXTimeDialog::setPickersMaxValue(int* values, int count) {
    // The length must equal the wheel count exactly. A null array or another length is refused
    // before any wheel is touched, so false means nothing changed; the other array setters keep
    // the same rule.
    if (!values || count != m_nPickerCount)
        return false;
    for (int i = 0; i < count; ++i)
        m_pPickers[i]->setMaxValue(values[i]);
    return true;
}

bool VXTimeDialog::setPickersMinValue(int* values, int count) {
    if (!values || count != m_nPickerCount)
        return false;
    for (int i = 0; i < count; ++i)
        m_pPickers[i]->setMinValue(values[i]);
    return true;
}

bool VXTimeDialog::setPickersRange(int* maxValues, int* minValues, int count) {
    if (!maxValues || !minValues || count != m_nPickerCount)
        return false;
    for (int i = 0; i < count; ++i)
        m_pPickers[i]->setMaxValue(maxValues[i]);
    for (int i = 0; i < count; ++i)
        m_pPickers[i]->setMinValue(minValues[i]);
    return true;
}

bool VXTimeDialog::setPickersCurrentValue(int* values, int count) {
    if (!values || count != m_nPickerCount)
        return false;
    for (int i = 0; i < count; ++i) {
        m_pPickers[i]->setCurrentValue(values[i]);
        m_pValues[i] = values[i];
        m_pPickers[i]->update();
    }
    return true;
}

// The result points to the dialog's own array of m_nPickerCount numbers. Don't free it, and copy
// what must last: the next call overwrites it and the destructor frees it.
int* VXTimeDialog::GetPickersValue() {
    for (int i = 0; i < m_nPickerCount; ++i)
        m_pValues[i] = m_pPickers[i]->getCurrentValue();
    return m_pValues;
}

// Comes before reading or setting values, because a wheel that still glides could move on from
// what was read or set.
void VXTimeDialog::StopFlick() {
    for (int i = 0; i < m_nPickerCount; ++i)
        if (m_pPickers[i]->isAutoFilck())
            m_pPickers[i]->stopAutoFlick();
}

// Date mode takes wheel 0 as the year, 1 as the month and 2 as the day, with the time after them.
// It touches separator 4, so with fewer than five wheels just the flag is set. The unique
// connections let it be called with true repeatedly without a slot running twice per change.
void VXTimeDialog::setDate(bool on) {
    m_bDate = on;
    if (!on || m_nPickerCount < 5)
        return;
    connect(m_pPickers[0], &VXPickerWidget::signalValueChanged, this, &VXTimeDialog::slotYearChange,
            Qt::UniqueConnection);
    connect(m_pPickers[1], &VXPickerWidget::signalValueChanged, this, &VXTimeDialog::slotMonthChange,
            Qt::UniqueConnection);
    m_pSeparators[0]->setText(tr(" -"));
    m_pSeparators[1]->setText(tr(" -"));
    m_pSeparators[2]->setFixedWidth(0);
    m_pSeparators[3]->setText(tr(" :"));
    m_pSeparators[4]->setText(tr(" :"));
}

// The day wheel's top follows the month's length: 2024 and 2 give 29, 2023 and 2 give 28. Month
// numbers outside 1 to 12 are dropped, because an invalid QDate reports 0 days and that would
// become the maximum.
void VXTimeDialog::setDateMax(int year, int month) {
    if (m_nPickerCount < 3 || month < 1 || month > 12)
        return;
    m_pPickers[2]->setMaxValue(QDate(year, month, 1).daysInMonth());
}

void VXTimeDialog::slotYearChange(int year) {
    setDateMax(year, m_pPickers[1]->getCurrentValue());
}

void VXTimeDialog::slotMonthChange(int month) {
    setDateMax(m_pPickers[0]->getCurrentValue(), month);
}

// Sets the 24 pixels again on the shared font, then fetches the texts anew through tr. The title
// came ready from the caller, who passes a new one through setText.
void VXTimeDialog::changeSystemLanguage() {
    if (m_pFont)
        m_pFont->setPixelSize(24);
    const QFont f = m_pFont ? *m_pFont : QFont();
    m_pResetButton->setFont(f);
    m_pSetButton->setFont(f);
    m_pCancelButton->setFont(f);
    for (int i = 0; i < m_nPickerCount; ++i)
        m_pPickers[i]->setFont(f);
    if (m_ePickerType == PICKERTYPE_RATE && m_nPickerCount > 1) {
        m_pSeparators[1]->setFont(f);
        m_pSeparators[1]->setText(tr("sec"));
    }
    m_pResetButton->setText(tr("Reset"));
    m_pSetButton->setText(tr("Set"));
    m_pCancelButton->setText(tr("Cancel"));
}

// ---- buttons ------------------------------------------------------------------------------

void VXTimeDialog::slotSetpressed() {
    m_pSetButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void VXTimeDialog::slotCancelpressed() {
    m_pCancelButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void VXTimeDialog::slotResetpressed() {
    m_pResetButton->changeButtonState(BUTTON_STATE_PRESSED);
}

// Stopping comes first, or a gliding wheel could leave the 0 it is given here. Nothing is emitted
// and the dialog stays open, so the zeros reach the receiver when Set is released.
void VXTimeDialog::slotResetreleased(bool outside) {
    m_pResetButton->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    StopFlick();
    for (int i = 0; i < m_nPickerCount; ++i) {
        m_pPickers[i]->setCurrentValue(0);
        m_pValues[i] = 0;
        m_pPickers[i]->update();
    }
}

void VXTimeDialog::slotCancelreleased(bool outside) {
    m_pCancelButton->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    StopFlick();
    sendClosingNotice();
    close();
}

void VXTimeDialog::slotSetreleased(bool outside) {
    m_pSetButton->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    // A wheel still gliding is stopped and snapped first; its snapped value is what the operator set,
    // so it is delivered like any other (dropping it would leave the time silently unset).
    StopFlick();
    // This type keeps the dialog open and sends no notice, so closing it is up to the receiver.
    if (m_ePickerType == PICKERTYPE_DATETIME) {
        emit signalSetTime(GetPickersValue(), m_nPickerCount);
        return;
    }
    emit signalvalChange(GetPickersValue(), m_nPickerCount);
    sendClosingNotice();
    close();
}

// Tells the parent through a made-up release of F35. sendEvent delivers it before returning, so
// the event may live on the stack, and the parent has handled it by the time close() runs.
void VXTimeDialog::sendClosingNotice() {
    if (QWidget* parent = parentWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F35, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(parent, &release);
    }
}

// ---- frame --------------------------------------------------------------------------------

void VXTimeDialog::paintPanel() {
    const int W = width();
    const int H = height();
    delete m_pBackground;
    m_pBackground = new QPixmap(W, H);
    m_pBackground->fill(Qt::transparent);
    QPainter p(m_pBackground);
    // Source mode replaces pixels together with their alpha instead of blending, so where tiles
    // overlap, the one drawn last wins.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    auto img = [](const char* name) {
        return QImage(QStringLiteral(":/base_dialog/") + QLatin1String(name));
    };
    const QImage ul = img("dialog_base_Upper_Left"), uc = img("dialog_base_Upper_Center"),
                 ur = img("dialog_base_Upper_Right"), ml = img("dialog_base_Middle_Left"),
                 mc = img("dialog_base_Middle_Center"), mr = img("dialog_base_Middle_Right"),
                 bl = img("dialog_base_bottom_Left"), bc = img("dialog_base_bottom_Center"),
                 br = img("dialog_base_bottom_Right");
    // Three of these also set the loop steps. A null image has width and height 0, and a step of 0
    // would never end; returning here leaves the pixmap transparent.
    if (ul.isNull() || uc.isNull() || mc.isNull() || bc.isNull())
        return;
    p.drawImage(0, 0, ul);
    for (int x = ul.width(); x <= W - ur.width(); x += uc.width())
        p.drawImage(x, 0, uc);
    p.drawImage(W - ur.width(), 0, ur);
    // Side pieces advance by the middle tile's height, so their heights must match it to meet
    // without gaps. The last row may reach into the bottom edge, which is drawn later and covers
    // it.
    for (int y = ul.height(); y <= H - bl.height(); y += mc.height()) {
        p.drawImage(0, y, ml);
        p.drawImage(W - mr.width(), y, mr);
    }
    for (int x = ml.width(); x <= W - mr.width(); x += mc.width())
        for (int y = ul.height(); y <= H - bl.height(); y += mc.height())
            p.drawImage(x, y, mc);
    const int by = H - bl.height();
    p.drawImage(0, by, bl);
    p.drawImage(W - br.width(), by, br);
    for (int x = bl.width(); x <= W - br.width(); x += bc.width())
        p.drawImage(x, by, bc);
    // The line at y 60 falls between the title, which ends at 55, and the wheels, which begin at
    // 68.
    const QImage line(QStringLiteral(":/Pane_Tab/Separator_H"));
    if (!line.isNull())
        for (int x = 13; x < W - 12; x += line.width())
            p.drawImage(x, 60, line);
}

void VXTimeDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_pBackground)
        p.drawPixmap(0, 0, *m_pBackground);
}
