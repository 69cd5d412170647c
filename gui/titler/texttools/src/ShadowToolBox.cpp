/*
 * Builds a row of four joined buttons, one for no shadow and three for shadow directions, of which
 * one is shown as chosen. Throughout, index 0 is off, 1 right-down, 2 center-down and 3 left-down;
 * button() and the set slots share this numbering. A click goes through choose, which emits
 * shadowChange with the index. The full look is drawn by showChoice, which setWidgetEnabled calls
 * with the button for m_shadowIndex. setWidgetDisabled greys the row but still marks the selected
 * button, and resetInitializeStyle clears the selection.
 */
#include <titler/ShadowToolBox.h>

#include "StyleToolSkins.h"

#include <vxtoolkit/VXButtons.h>

#include <QHBoxLayout>
#include <QLabel>

// The text styles matter for the Off button alone, as the other three show icons. The selected
// ones go with a pressed-in background, the rest ones with a plain one, each in an enabled and a
// disabled color.
const char* const ShadowToolBox::SELECTED_ENABLED_TEXT_STYLE = "color:rgb(220, 220, 220); font:20px;";
const char* const ShadowToolBox::REST_ENABLED_TEXT_STYLE = "color:rgb(0, 0, 0); font:20px;";
const char* const ShadowToolBox::SELECTED_DISABLED_TEXT_STYLE = "color:rgb(101, 107, 128); font:20px;";
const char* const ShadowToolBox::REST_DISABLED_TEXT_STYLE = "color:rgb(40, 40, 40); font:20px;";
const char* const ShadowToolBox::LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const ShadowToolBox::LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const ShadowToolBox::SWITCHSEPARATOR_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_switch_separator)";
const char* const ShadowToolBox::SWITCHSEPARATOR_DISABLED_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_Disabled_switch_separator)";
const char* const ShadowToolBox::SHADOW_RIGHTDOWN_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Shadow_RightDown";
const char* const ShadowToolBox::SHADOW_RIGHTDOWN_DISABLED_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_Shadow_RightDown_Disabled";
const char* const ShadowToolBox::SHADOW_CENTERDOWN_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_Shadow_CenterDown";
const char* const ShadowToolBox::SHADOW_CENTERDOWN_DISABLED_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_Shadow_CenterDown_Disabled";
const char* const ShadowToolBox::SHADOW_LEFTDOWN_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Shadow_LeftDown";
const char* const ShadowToolBox::SHADOW_LEFTDOWN_DISABLED_ICON_PATH =
    ":/TextToolPanel_Buttons/Icon_Shadow_LeftDown_Disabled";

using styletoolskins::skin;

// Widgets first, then look and texts, then connections: resetInitializeStyle and translateText use
// the pointers without testing them.
ShadowToolBox::ShadowToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(SHADOWBOX_LAYOUT_SPACING);
    m_pLayout->setContentsMargins(SHADOWBOX_LAYOUT_MARGIN, SHADOWBOX_LAYOUT_MARGIN, SHADOWBOX_LAYOUT_MARGIN,
                                  SHADOWBOX_LAYOUT_MARGIN);
    m_pLabel = new QLabel(this);
    m_pLabel->setFixedSize(SHADOWLABEL_WIDTH, 40);
    m_pLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    // Inside this constructor the lambda's name hides the member button(int), and the next one
    // hides separator(int). The members can be reached here only through this->.
    auto button = [this](styletoolskins::Shape shape, int width) {
        auto* b = new VXPushbutton(skin(shape), this);
        b->setFixedSize(width, WIDGET_HEIGHT);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto separator = [this] {
        auto* s = new QLabel(this);
        s->setFixedSize(SWITCHSEPARATOR_WIDTH, WIDGET_HEIGHT);
        s->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
        return s;
    };
    // The skins follow the place in the row: rounded or cut ends belong to the first and last
    // button, and Middle to those between. Changing the order below means changing the shapes as
    // well.
    m_pOffBtn = button(styletoolskins::LeftEnd, OFFBUTTON_WIDTH);
    m_pSeparators[0] = separator();
    m_pRightDownBtn = button(styletoolskins::Middle, RIGHTBUTTON_WIDTH);
    m_pSeparators[1] = separator();
    m_pCenterDownBtn = button(styletoolskins::Middle, CENTERBUTTON_WIDTH);
    m_pSeparators[2] = separator();
    m_pLeftDownBtn = button(styletoolskins::RightEnd, LEFTBUTTON_WIDTH);
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addSpacing(SPACING_BETWEEN_SHADOWLABEL_AND_OFFBUTTON);
    m_pLayout->addWidget(m_pOffBtn);
    m_pLayout->addWidget(m_pSeparators[0]);
    m_pLayout->addWidget(m_pRightDownBtn);
    m_pLayout->addWidget(m_pSeparators[1]);
    m_pLayout->addWidget(m_pCenterDownBtn);
    m_pLayout->addWidget(m_pSeparators[2]);
    m_pLayout->addWidget(m_pLeftDownBtn);
    m_pLayout->addStretch();

    resetInitializeStyle();
    translateText();

    // Qt emits released before clicked, so on a tap the button first goes back to REST and then
    // choose sets it to SELECTED. The other way round the chosen look would be lost at once.
    connect(m_pOffBtn, &QPushButton::clicked, this, &ShadowToolBox::setNoneShadow);
    connect(m_pOffBtn, &QPushButton::pressed, this, &ShadowToolBox::offBtnPressed);
    connect(m_pOffBtn, &QPushButton::released, this, &ShadowToolBox::offBtnReleased);
    connect(m_pRightDownBtn, &QPushButton::clicked, this, &ShadowToolBox::setRightDownShadow);
    connect(m_pRightDownBtn, &QPushButton::pressed, this, &ShadowToolBox::rightBtnPressed);
    connect(m_pRightDownBtn, &QPushButton::released, this, &ShadowToolBox::rightBtnReleased);
    connect(m_pCenterDownBtn, &QPushButton::clicked, this, &ShadowToolBox::setCenterDownShadow);
    connect(m_pCenterDownBtn, &QPushButton::pressed, this, &ShadowToolBox::centerBtnPressed);
    connect(m_pCenterDownBtn, &QPushButton::released, this, &ShadowToolBox::centerBtnReleased);
    connect(m_pLeftDownBtn, &QPushButton::clicked, this, &ShadowToolBox::setLeftDownShadow);
    connect(m_pLeftDownBtn, &QPushButton::pressed, this, &ShadowToolBox::leftBtnPressed);
    connect(m_pLeftDownBtn, &QPushButton::released, this, &ShadowToolBox::leftBtnReleased);
}

ShadowToolBox::~ShadowToolBox() = default;

// Maps an index to its button and gives null outside 0 to 3. The loops in this class run over
// exactly 0 to 3 and so use the result untested; a fifth button would need a case here and longer
// loops.
VXPushbutton* ShadowToolBox::button(int index) const {
    switch (index) {
    case 0:
        return m_pOffBtn;
    case 1:
        return m_pRightDownBtn;
    case 2:
        return m_pCenterDownBtn;
    case 3:
        return m_pLeftDownBtn;
    default:
        return nullptr;
    }
}

QLabel* ShadowToolBox::separator(int i) const {
    // Three separators stand between four buttons, so valid positions are 0 to 2 and others give
    // null.
    return i >= 0 && i < 3 ? m_pSeparators[i] : nullptr;
}

void ShadowToolBox::translateText() {
    m_pLabel->setText(tr("Shadow"));
    m_pOffBtn->setText(tr("Off"));
}

// Reads the answer from the selected flags, not from m_shadowIndex. The result is 0 both when Off
// is selected and when no button is, as after a reset.
int ShadowToolBox::getShadow() {
    for (int i = 0; i < 4; ++i)
        if (button(i)->isSelected())
            return i;
    return 0;
}

// Marks just the clicked button and reports the choice. It neither clears the button chosen before
// nor writes m_shadowIndex; the whole row is brought into line by showChoice. The focus signal
// goes out first, so a directly connected slot runs before shadowChange.
void ShadowToolBox::choose(VXPushbutton* b, int index) {
    b->changeButtonState(BUTTON_STATE_SELECTED);
    emit signalClearSizeBoxLineEditFocus(true);
    emit shadowChange(index, 8);
}

void ShadowToolBox::setNoneShadow() {
    choose(m_pOffBtn, 0);
}
void ShadowToolBox::setRightDownShadow() {
    choose(m_pRightDownBtn, 1);
}
void ShadowToolBox::setCenterDownShadow() {
    choose(m_pCenterDownBtn, 2);
}
void ShadowToolBox::setLeftDownShadow() {
    choose(m_pLeftDownBtn, 3);
}
// The release slots put back REST whether or not a click follows. When the finger slides off the
// button there is no click, and this is what ends the pressed look.
void ShadowToolBox::offBtnReleased() {
    m_pOffBtn->changeButtonState(BUTTON_STATE_REST);
}
void ShadowToolBox::leftBtnReleased() {
    m_pLeftDownBtn->changeButtonState(BUTTON_STATE_REST);
}
void ShadowToolBox::centerBtnReleased() {
    m_pCenterDownBtn->changeButtonState(BUTTON_STATE_REST);
}
void ShadowToolBox::rightBtnReleased() {
    m_pRightDownBtn->changeButtonState(BUTTON_STATE_REST);
}
void ShadowToolBox::offBtnPressed() {
    m_pOffBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void ShadowToolBox::leftBtnPressed() {
    m_pLeftDownBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void ShadowToolBox::centerBtnPressed() {
    m_pCenterDownBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void ShadowToolBox::rightBtnPressed() {
    m_pRightDownBtn->changeButtonState(BUTTON_STATE_PRESSED);
}

// Draws the enabled row around one chosen button. All four get their state, flag and enabled
// setting in the same pass, so the earlier choice is released as the new one is marked. With
// m_pCenterDownBtn, for example, index 2 becomes selected and cannot be clicked, while 0, 1 and 3
// are at rest and can.
void ShadowToolBox::showChoice(VXPushbutton* chosen) {
    for (int i = 0; i < 4; ++i) {
        VXPushbutton* b = button(i);
        const bool on = b == chosen;
        b->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        b->setSelected(on);
        // The chosen look cannot be clicked again.
        b->setEnabled(!on);
    }
    // The icons are set on each call because setWidgetDisabled and resetInitializeStyle swap in
    // the disabled ones.
    m_pRightDownBtn->setImage(QString::fromLatin1(SHADOW_RIGHTDOWN_ICON_PATH));
    m_pCenterDownBtn->setImage(QString::fromLatin1(SHADOW_CENTERDOWN_ICON_PATH));
    m_pLeftDownBtn->setImage(QString::fromLatin1(SHADOW_LEFTDOWN_ICON_PATH));
    m_pOffBtn->setStyleSheet(
        QString::fromLatin1(chosen == m_pOffBtn ? SELECTED_ENABLED_TEXT_STYLE : REST_ENABLED_TEXT_STYLE));
}

void ShadowToolBox::setWidgetEnabled() {
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_REST_STYLE));
    m_pLabel->setEnabled(true);
    for (QLabel* s : m_pSeparators)
        s->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_STYLE));
    // An index outside 1 to 3 falls back to Off, so one button is always shown as chosen.
    switch (m_shadowIndex) {
    case 1:
        showChoice(m_pRightDownBtn);
        break;
    case 2:
        showChoice(m_pCenterDownBtn);
        break;
    case 3:
        showChoice(m_pLeftDownBtn);
        break;
    default:
        showChoice(m_pOffBtn);
        break;
    }
}

void ShadowToolBox::setWidgetDisabled() {
    VXPushbutton* order[] = {m_pOffBtn, m_pLeftDownBtn, m_pCenterDownBtn, m_pRightDownBtn};
    // The selected button is found before any state is changed, and the first match wins. If none
    // is selected the pointer stays null, no button equals it, and all four get the plain disabled
    // look.
    VXPushbutton* selected = nullptr;
    for (VXPushbutton* b : order)
        if (b->isSelected()) {
            selected = b;
            break;
        }
    for (VXPushbutton* b : order) {
        // The chosen button keeps a look of its own while disabled, so the setting can still be
        // read. The selected flags are not cleared by hand here, unlike in resetInitializeStyle.
        b->changeButtonState(b == selected ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
        b->setEnabled(false);
    }
    m_pOffBtn->setStyleSheet(QString::fromLatin1(m_pOffBtn->isSelected() ? SELECTED_DISABLED_TEXT_STYLE
                                                                         : REST_DISABLED_TEXT_STYLE));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
    for (QLabel* s : m_pSeparators)
        s->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    m_pRightDownBtn->setImage(QString::fromLatin1(SHADOW_RIGHTDOWN_DISABLED_ICON_PATH));
    m_pCenterDownBtn->setImage(QString::fromLatin1(SHADOW_CENTERDOWN_DISABLED_ICON_PATH));
    m_pLeftDownBtn->setImage(QString::fromLatin1(SHADOW_LEFTDOWN_DISABLED_ICON_PATH));
}

// Unlike setWidgetDisabled this forgets the choice as shown: the selected flags are cleared, so
// getShadow has no button to find. m_shadowIndex stays as it is, and setWidgetEnabled goes by it
// the next time.
void ShadowToolBox::resetInitializeStyle() {
    for (int i = 0; i < 4; ++i) {
        button(i)->setSelected(false);
        button(i)->changeButtonState(BUTTON_STATE_DISABLED);
    }
    m_pRightDownBtn->setImage(QString::fromLatin1(SHADOW_RIGHTDOWN_DISABLED_ICON_PATH));
    m_pCenterDownBtn->setImage(QString::fromLatin1(SHADOW_CENTERDOWN_DISABLED_ICON_PATH));
    m_pLeftDownBtn->setImage(QString::fromLatin1(SHADOW_LEFTDOWN_DISABLED_ICON_PATH));
    m_pLabel->setStyleSheet(QString::fromLatin1(LABEL_DISABLED_STYLE));
    m_pLabel->setEnabled(false);
}
