/*
 * Shows a "Style" label and a bold button that switches on and off. The value lives in m_bold,
 * while the looks and the switching are left to the styletoggle helpers, which work on the button
 * with the icons in kIcons. A value from outside enters through setFontBold; a click runs through
 * fontBoldChanged, which stores the new value and emits it with property id 2.
 */
#include <titler/BoldToolBox.h>

#include "StyleToggle.h"
#include "StyleToolSkins.h"

#include <QHBoxLayout>
#include <QLabel>

const char* const BoldToolBox::LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const BoldToolBox::LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const BoldToolBox::BOLD_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Bold";
const char* const BoldToolBox::BOLD_SELECTED_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Selected_Bold";
const char* const BoldToolBox::BOLD_DISABLED_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Disabled_Bold";

namespace {
// Brace initialisation goes by position, so the paths must stay in this order: normal, selected,
// disabled.
const styletoggle::Icons kIcons{BoldToolBox::BOLD_ICON_PATH, BoldToolBox::BOLD_SELECTED_ICON_PATH,
                                BoldToolBox::BOLD_DISABLED_ICON_PATH};
}

BoldToolBox::BoldToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(LAYOUT_SPACING);
    m_pLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pLabel = new QLabel(this);
    m_pLabel->setFixedSize(LABEL_WIDTH, 40);
    m_pLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    m_pBoldBtn = new VXPushbutton(styletoolskins::skin(styletoolskins::Whole), this);
    m_pBoldBtn->setFixedSize(BUTTON_WIDTH, WIDGET_HEIGHT);
    m_pBoldBtn->setFocusPolicy(Qt::NoFocus);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addSpacing(SPACING_BETWEEN_LABEL_AND_BOLDBTN);
    m_pLayout->addWidget(m_pBoldBtn);
    // This gap lies behind the button but inside the widget, so it keeps the distance to whatever
    // is placed to the right of this box.
    m_pLayout->addSpacing(SPACING_BETWEEN_BOLDBTN_AND_ITALICBTN);

    resetInitializeStyle();
    translateText();

    connect(m_pBoldBtn, &QPushButton::clicked, this, &BoldToolBox::fontBoldChanged);
    connect(m_pBoldBtn, &QPushButton::pressed, this, &BoldToolBox::boldBtnPressed);
    connect(m_pBoldBtn, &QPushButton::released, this, &BoldToolBox::boldBtnReleased);
}

BoldToolBox::~BoldToolBox() = default;

// tr looks the text up at the time of the call, so this has to run again after a language change.
void BoldToolBox::translateText() {
    m_pLabel->setText(tr("Style"));
}

// Any value other than 0 counts as selected, while m_bold keeps the number itself: 2 selects the
// button and stays 2. No icon or button state is set here.
void BoldToolBox::setFontBold(int boldValue) {
    m_bold = boldValue;
    m_pBoldBtn->setSelected(boldValue != 0);
}

// The helper gets the old value and returns the new one, which is stored before the signals so
// that m_bold is already current when their receivers run. The request to clear the size field's
// focus comes first, here with false where the alignment buttons send true.
void BoldToolBox::fontBoldChanged() {
    m_bold = styletoggle::click(m_pBoldBtn, m_bold, kIcons);
    emit signalClearSizeBoxLineEditFocus(false);
    emit boldChange(m_bold, 2);
}

void BoldToolBox::boldBtnPressed() {
    styletoggle::pressed(m_pBoldBtn);
}

void BoldToolBox::boldBtnReleased() {
    styletoggle::released(m_pBoldBtn, kIcons);
}

void BoldToolBox::setWidgetEnabled() {
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_REST_STYLE));
    m_pLabel->setEnabled(true);
    styletoggle::enabled(m_pBoldBtn, kIcons);
}

void BoldToolBox::setWidgetDisabled() {
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    styletoggle::disabled(m_pBoldBtn, kIcons);
}

// The helper gets only the button and the icons, so m_bold survives the reset.
void BoldToolBox::resetInitializeStyle() {
    styletoggle::initial(m_pBoldBtn, kIcons);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
}
