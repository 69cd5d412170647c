#include <subpanelsetup/SysTransRatePickerDialog.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXPicker.h>

#include <QFont>
#include <QLabel>

namespace {
QString skin38() {
    QStringList names{QStringLiteral("SubButtons")};
    for (const char* selected : {"", "selected"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                names << QStringLiteral("Button_38%1_%2_%3")
                             .arg(QLatin1String(selected), QLatin1String(look), QLatin1String(side));
    return names.join(QLatin1Char(':'));
}
} // namespace

SysTransRatePickerDialog::SysTransRatePickerDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("SysTransRatePickerDialog{background:rgb(61,61,61);}"));
    setFixedSize(300, 300);

    mLabelFont = new QFont(QStringLiteral("Khmer OS"));
    mLabelFont->setPixelSize(15);
    mButtonFont = new QFont(QStringLiteral("Khmer OS"));
    mButtonFont->setPixelSize(17);

    mWhole = new VXPickerWidget(this);
    mWhole->setRange(0, 4);
    mWhole->setCurrentValue(0);
    mWhole->move(WHOLE_WIDGET_POSITION);
    mTenths = new VXPickerWidget(this);
    mTenths->setRange(0, 9);
    mTenths->setCurrentValue(0);
    mTenths->move(FRACTIONL_WIDGET_POSITION);

    mPoint = new QLabel(tr("."), this);
    mPoint->setFixedWidth(20);
    mPoint->move(DECIMALPOINT_POSITION);
    mSec = new QLabel(tr("sec"), this);
    mSec->setFixedWidth(60);
    mSec->move(SECLABEL_POSITION);
    for (QLabel* l : {mPoint, mSec}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color:white"));
        l->setFont(*mLabelFont);
    }

    mSet = new VXPushbutton(skin38(), this);
    mSet->setText(tr("Set"));
    mSet->setGeometry(QRect(SET_BUTTON_POSITION, QSize(120, 38)));
    mCancel = new VXPushbutton(skin38(), this);
    mCancel->setText(tr("Cancel"));
    mCancel->setGeometry(QRect(CANCEL_BUTTON_POSITION, QSize(120, 38)));
    for (VXPushbutton* b : {mSet, mCancel}) {
        b->setTextAlignment(Qt::AlignCenter);
        b->setFont(*mButtonFont);
    }
    connect(mSet, &QPushButton::pressed, this, &SysTransRatePickerDialog::slotSetButtonPressed);
    connect(mSet, &QPushButton::released, this, &SysTransRatePickerDialog::slotSetButtonReleased);
    connect(mCancel, &QPushButton::pressed, this, &SysTransRatePickerDialog::slotCancelButtonPressed);
    connect(mCancel, &QPushButton::released, this, &SysTransRatePickerDialog::slotCancelButtonReleased);
}

SysTransRatePickerDialog::~SysTransRatePickerDialog() {
    delete mLabelFont;
    delete mButtonFont;
}

void SysTransRatePickerDialog::setCurrentValue(int whole, int tenths) {
    mWhole->setCurrentValue(whole);
    mTenths->setCurrentValue(tenths);
}

void SysTransRatePickerDialog::slotSetButtonPressed() {
    mSet->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysTransRatePickerDialog::slotSetButtonReleased() {
    mSet->changeButtonState(BUTTON_STATE_REST);
    emit signalSendValue(mWhole->getCurrentValue(), mTenths->getCurrentValue());
    hide();
}

void SysTransRatePickerDialog::slotCancelButtonPressed() {
    mCancel->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysTransRatePickerDialog::slotCancelButtonReleased() {
    mCancel->changeButtonState(BUTTON_STATE_REST);
    hide();
}
