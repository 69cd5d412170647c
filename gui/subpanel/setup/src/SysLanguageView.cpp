/*
 * Lets the operator pick the system language and the input language from two drop-down lists and
 * leave the page with a return button. A choice goes from the list index to the controller as
 * index plus one; stored settings come back through signalUpdateLanguageData and take the reverse
 * path. The box connections are taken down during that fill and put back afterwards. The
 * constructor builds the widgets first and connects them last, because its own initial selections
 * must not reach the slots.
 */
#include <subpanelsetup/SysLanguageView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysBasicControllers.h>

using namespace setuppage;

// The order is part of the contract with the controller: position plus one is sent as the language
// value, so 简体中文 at index 1 goes out as 2. Reordering or inserting an entry changes what the
// stored values mean.
QStringList SysLanguageView::systemLanguages() {
    return QString::fromUtf8("English / 简体中文").split(QStringLiteral(" / "));
}

QStringList SysLanguageView::inputLanguages() {
    return QString::fromUtf8(
               "Deutsch English Español Français Italiano Português 日本語 Korean 简体中文 繁體中文")
        .split(QLatin1Char(' '));
}

SysLanguageView::SysLanguageView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    if (!mFont)
        mFont = new QFont();
    setFixedSize(1264, 702);
    mReturnArea = new VXVidodWidget(this);
    mReturnArea->setGeometry(8, 8, 296, 48);
    mReturn = new VXPushbutton(buttonSkin("38"), mReturnArea);
    mReturn->setGeometry(5, 5, 38, 38);
    // Mouse events pass through the button, its icon and the title to mReturnArea, so the whole
    // strip acts as one return control and the area's signals drive the button's look.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mReturnArea);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color:rgb(220,220,220);}"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    mSystemLabel = rowLabel(this, QRect(40, 100, 290, 35));
    mSystemLabel->setStyleSheet(
        QStringLiteral("VXLabel{color:rgb(220,220,220);} QLabel{color:rgb(220,220,220);}"));
    mSystem = new VXCombobox(this);
    mSystem->setGeometry(340, 90, 284, 50);
    mSystem->setListWidthByText(true);
    mInputLabel = rowLabel(this, QRect(40, 180, 290, 35));
    mInputLabel->setStyleSheet(
        QStringLiteral("VXLabel{color:rgb(220,220,220);} QLabel{color:rgb(220,220,220);}"));
    mInput = new VXCombobox(this);
    mInput->setGeometry(340, 170, 284, 50);
    mInput->setMaxVisibleItems(8);
    mSystem->addItems(systemLanguages());
    mInput->addItems(inputLanguages());
    mSystem->setCurrentIndex(0);
    mInput->setCurrentIndex(0);
    changeSystemLanguage();
    // Needs the fixed size set above; the pixmap is built once here and paintEvent just draws it.
    mBackground = pageBackground(size());

    connect(mReturnArea, &VXVidodWidget::signalMousePress, this, &SysLanguageView::pressReturnButton);
    connect(mReturnArea, &VXVidodWidget::signalReleased, this, &SysLanguageView::releaseReturnButton);
    // Connected after the lists are filled and index 0 is selected; earlier, those steps would log
    // selections nobody made.
    connectBoxes(true);
    connect(mSystem, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mSystem, shown); });
    connect(mInput, &VXCombobox::signalShowComboxList, this,
            [this](bool shown) { lockForList(mInput, shown); });
}

// Unique connections leave a repeated call with true without effect: a selection still runs its
// slot once.
void SysLanguageView::connectBoxes(bool on) {
    if (on) {
        connect(mSystem, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SysLanguageView::slotSystemLanguageComChanged, Qt::UniqueConnection);
        connect(mInput, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &SysLanguageView::slotInputLanguageComChanged, Qt::UniqueConnection);
    } else {
        disconnect(mSystem, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &SysLanguageView::slotSystemLanguageComChanged);
        disconnect(mInput, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &SysLanguageView::slotInputLanguageComChanged);
    }
}

void SysLanguageView::setLanguageController(ISysLanguageController* controller) {
    // The same pointer is ignored as well as null, since a second connect would make one update
    // fill the boxes twice.
    if (!controller || controller == mController)
        return;
    mController = controller;
    connect(controller, &ISysLanguageController::signalUpdateLanguageData, this,
            &SysLanguageView::slotUpdateLanguageData);
}

// The stored settings are shown, not sent back.
void SysLanguageView::slotUpdateLanguageData() {
    if (!mController)
        return;
    connectBoxes(false);
    auto select = [](VXCombobox* box, int value) {
        // Stored values count from 1. With ten input languages, 3 selects index 2 (Español), while
        // 0 or 11 gives -1 and leaves the box without a selection.
        box->setCurrentIndex(value >= 1 && value <= box->count() ? value - 1 : -1);
    };
    select(mSystem, mController->getSystemLanguage());
    select(mInput, mController->getInputLanguage());
    connectBoxes(true);
}

void SysLanguageView::slotSystemLanguageComChanged(int index) {
    // Index -1 means no selection and has no language value to send.
    if (index < 0)
        return;
    if (mController)
        mController->setSystemLanguage(static_cast<SystemSetupDef::emSystemLanguageType>(index + 1));
    logOperation(L"Language", QStringLiteral("Select System Language ") + mSystem->itemText(index));
}

void SysLanguageView::slotInputLanguageComChanged(int index) {
    if (index < 0)
        return;
    if (mController)
        mController->setInputLanguage(static_cast<SystemSetupDef::emInputLanguageType>(index + 1));
    logOperation(L"Language", QStringLiteral("Select Input Language ") + mInput->itemText(index));
}

void SysLanguageView::pressReturnButton() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysLanguageView::releaseReturnButton(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    emit signalLanguageReturn();
    hide();
}

void SysLanguageView::changeSystemLanguage() {
    // Widgets keep their own copy of the font, so one mFont can serve two sizes in turn.
    mFont->setPixelSize(28);
    for (QLabel* l : {mTitle, mSystemLabel, mInputLabel})
        l->setFont(*mFont);
    mFont->setPixelSize(24);
    for (VXCombobox* b : {mSystem, mInput}) {
        b->setFont(*mFont);
        if (b->view())
            b->view()->setFont(*mFont);
    }
    mTitle->setText(tr("Language"));
    mSystemLabel->setText(tr("System Language"));
    mInputLabel->setText(tr("Input Language"));
}

void SysLanguageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
}
