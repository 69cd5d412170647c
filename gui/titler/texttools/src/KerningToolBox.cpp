/*
 * Builds a row with a label and two joined buttons that move a spacing step, m_kerning, up or down
 * between 0 and 4. A click updates m_kerning, then matchToKerningIndex turns off the button that
 * has reached its end and emits kerningChange. The press and release slots change just the look.
 * The row starts in the disabled look; setWidgetEnabled and setWidgetDisabled switch it as a
 * whole, and setWidgetEnabled works out both buttons again from m_kerning.
 */
#include <titler/KerningToolBox.h>

#include "StyleToolSkins.h"

#include <vxtoolkit/VXButtons.h>

#include <QHBoxLayout>
#include <QLabel>

const char* const KerningToolBox::LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const KerningToolBox::LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const KerningToolBox::SWITCHSEPARATOR_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_switch_separator)";
const char* const KerningToolBox::SWITCHSEPARATOR_DISABLED_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_Disabled_switch_separator)";
const char* const KerningToolBox::KERNING_SMALLER_ICON_PATH = ":/TextToolPanel_Buttons/Icon_FontSpaceSmaller";
const char* const KerningToolBox::KERNING_SMALLER_DISABLED_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_FontSpaceSmaller_Disabled";
const char* const KerningToolBox::KERNING_BIGGER_ICON_PATH = ":/TextToolPanel_Buttons/Icon_FontSpaceBigger";
const char* const KerningToolBox::KERNING_BIGGER_DISABLED_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_FontSpaceBigger_Disabled";

// The children are made before resetInitializeStyle and translateText run, since both use the
// pointers without a null test. They have this widget as parent, so Qt deletes them with it and
// the destructor has nothing to free.
KerningToolBox::KerningToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(LAYOUT_SPACING);
    m_pLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pLabel = new QLabel(this);
    m_pLabel->setFixedSize(92, 39);
    m_pLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    m_pSmallerBtn = new VXPushbutton(styletoolskins::skin(styletoolskins::LeftEnd), this);
    m_pSmallerBtn->setFixedSize(SMALLERBUTTON_WIDTH, WIDGET_HEIGHT);
    // With no focus policy a tap on the button does not take the keyboard focus from another
    // widget.
    m_pSmallerBtn->setFocusPolicy(Qt::NoFocus);
    m_pSeparator = new QLabel(this);
    m_pSeparator->setFixedSize(SWITCHSEPARATOR_WIDTH, WIDGET_HEIGHT);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    m_pLargerBtn = new VXPushbutton(styletoolskins::skin(styletoolskins::RightEnd), this);
    m_pLargerBtn->setFixedSize(LARGERBUTTON_WIDTH, WIDGET_HEIGHT);
    m_pLargerBtn->setFocusPolicy(Qt::NoFocus);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addSpacing(SPACING_BEWTEEN_ALIGNLABEL_AND_SMALLERBUTTON);
    m_pLayout->addWidget(m_pSmallerBtn);
    m_pLayout->addWidget(m_pSeparator);
    m_pLayout->addWidget(m_pLargerBtn);
    m_pLayout->addSpacing(SPACING_BEWTEEN_LARGERBUTTON_AND_ALIGNBUTTON);

    resetInitializeStyle();
    translateText();

    // Qt emits released before clicked, so the REST look from the release slot comes first and
    // matchToKerningIndex has the last word: a tap that reaches the end leaves the button
    // DISABLED, not REST.
    connect(m_pLargerBtn, &QPushButton::clicked, this, &KerningToolBox::setFontSpaceLarger);
    connect(m_pSmallerBtn, &QPushButton::clicked, this, &KerningToolBox::setFontSpaceSmaller);
    connect(m_pSmallerBtn, &QPushButton::pressed, this, &KerningToolBox::spaceSmallerBtnPressed);
    connect(m_pSmallerBtn, &QPushButton::released, this, &KerningToolBox::spaceSmallerBtnReleased);
    connect(m_pLargerBtn, &QPushButton::pressed, this, &KerningToolBox::spaceLargerBtnPressed);
    connect(m_pLargerBtn, &QPushButton::released, this, &KerningToolBox::spaceLargerBtnReleased);
}

KerningToolBox::~KerningToolBox() = default;

void KerningToolBox::translateText() {
    m_pLabel->setText(tr("Align"));
}

void KerningToolBox::setFontSpaceLarger() {
    // Stops at 4: a step of 3 becomes 4, and 4 stays 4.
    m_kerning = m_kerning > 3 ? 4 : m_kerning + 1;
    emit signalClearSizeBoxLineEditFocus(false);
    matchToKerningIndex(m_kerning);
}

void KerningToolBox::setFontSpaceSmaller() {
    // The mirror of the step up, stopping at 0: 1 becomes 0, and 0 stays 0.
    m_kerning = m_kerning < 1 ? 0 : m_kerning - 1;
    emit signalClearSizeBoxLineEditFocus(false);
    matchToKerningIndex(m_kerning);
}

void KerningToolBox::matchToKerningIndex(int index) {
    // An index out of range is dropped whole: no look changes and no signal goes out. The index is
    // not stored here, so the step slots set m_kerning before they call.
    if (index < DOUBLESMALL || index > DOUBLEBIGGER)
        return;
    // A button is live unless the index stands at that button's own end. Both are set on each
    // call, so stepping away from an end turns the idle button on again.
    const bool smaller = index != DOUBLESMALL;
    const bool larger = index != DOUBLEBIGGER;
    m_pSmallerBtn->changeButtonState(smaller ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pSmallerBtn->setEnabled(smaller);
    m_pLargerBtn->changeButtonState(larger ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pLargerBtn->setEnabled(larger);
    emit kerningChange(index, 10);
}

void KerningToolBox::spaceSmallerBtnReleased() {
    m_pSmallerBtn->changeButtonState(BUTTON_STATE_REST);
}
void KerningToolBox::spaceLargerBtnReleased() {
    m_pLargerBtn->changeButtonState(BUTTON_STATE_REST);
}
void KerningToolBox::spaceSmallerBtnPressed() {
    m_pSmallerBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void KerningToolBox::spaceLargerBtnPressed() {
    m_pLargerBtn->changeButtonState(BUTTON_STATE_PRESSED);
}

void KerningToolBox::setWidgetEnabled() {
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_STYLE));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_REST_STYLE));
    m_pLabel->setEnabled(true);
    // Icon, state and enabled flag of a button all follow the same test, so they cannot disagree
    // when the row comes back with m_kerning at an end.
    const bool smaller = m_kerning != DOUBLESMALL;
    const bool larger = m_kerning != DOUBLEBIGGER;
    m_pSmallerBtn->setImage(
        QString::fromLatin1(smaller ? KERNING_SMALLER_ICON_PATH : KERNING_SMALLER_DISABLED_ICON_PATH));
    m_pSmallerBtn->changeButtonState(smaller ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pSmallerBtn->setEnabled(smaller);
    m_pLargerBtn->setImage(
        QString::fromLatin1(larger ? KERNING_BIGGER_ICON_PATH : KERNING_BIGGER_DISABLED_ICON_PATH));
    m_pLargerBtn->changeButtonState(larger ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    m_pLargerBtn->setEnabled(larger);
}

// m_kerning is left alone, so a later setWidgetEnabled shows the same step again.
void KerningToolBox::setWidgetDisabled() {
    m_pSmallerBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pLargerBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    m_pSmallerBtn->setImage(QString::fromLatin1(KERNING_SMALLER_DISABLED_ICON_PATH));
    m_pLargerBtn->setImage(QString::fromLatin1(KERNING_BIGGER_DISABLED_ICON_PATH));
    m_pSmallerBtn->setEnabled(false);
    m_pLargerBtn->setEnabled(false);
}

// Restores the starting look and clears the selected flags; m_kerning keeps its value.
void KerningToolBox::resetInitializeStyle() {
    m_pSmallerBtn->setImage(QString::fromLatin1(KERNING_SMALLER_DISABLED_ICON_PATH));
    m_pLargerBtn->setImage(QString::fromLatin1(KERNING_BIGGER_DISABLED_ICON_PATH));
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    m_pSmallerBtn->setSelected(false);
    m_pLargerBtn->setSelected(false);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    m_pSmallerBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pLargerBtn->changeButtonState(BUTTON_STATE_DISABLED);
}
