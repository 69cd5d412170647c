/*
 * Lays out three alignment buttons in a row with separators between them; the flags are -1 for
 * left, 0 for centre and 1 for right. A click goes through choose, which gives the button its
 * selected look and emits the flag but does not write m_align. The lasting look is drawn by
 * setWidgetEnabled from m_align, so m_align must hold the wanted flag before that call. getAlign,
 * by contrast, reads the selected flags of the buttons. setWidgetDisabled and resetInitializeStyle
 * both grey the row, but only the reset clears the selected flags.
 */
#include <titler/AlignToolBox.h>

#include "StyleToolSkins.h"

#include <vxtoolkit/VXButtons.h>

#include <QHBoxLayout>
#include <QLabel>

// The two separator constants are whole style-sheet declarations for setStyleSheet, while the icon
// constants below are plain resource paths for setImage; the two kinds are not interchangeable.
const char* const AlignToolBox::SEPARATOR_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_switch_separator)";
const char* const AlignToolBox::SEPARATOR_DISABLED_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_Disabled_switch_separator)";
const char* const AlignToolBox::ALIGNLEFT_ICON_PATH = ":/TextToolPanel_Buttons/Icon_AlignLeft";
const char* const AlignToolBox::ALIGNLEFT_ICON_SELECTED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignLeft_Selected";
const char* const AlignToolBox::ALIGNLEFT_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignLeft_Disabled";
const char* const AlignToolBox::ALIGNCENTER_ICON_PATH = ":/TextToolPanel_Buttons/Icon_AlignCenter";
const char* const AlignToolBox::ALIGNCENTER_ICON_SELECTED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignCenter_Selected";
const char* const AlignToolBox::ALIGNCENTER_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignCenter_Disabled";
const char* const AlignToolBox::ALIGNRIGHT_ICON_PATH = ":/TextToolPanel_Buttons/Icon_AlignRight";
const char* const AlignToolBox::ALIGNRIGHT_ICON_SELECTED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignRight_Selected";
const char* const AlignToolBox::ALIGNRIGHT_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_AlignRight_Disabled";

using styletoolskins::skin;

AlignToolBox::AlignToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(LAYOUT_SPACING);
    m_pLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    auto button = [this](styletoolskins::Shape shape, int width) {
        auto* b = new VXPushbutton(skin(shape), this);
        b->setFixedSize(width, BUTTON_HEIGHT);
        // Without a focus policy a click leaves the keyboard focus where it is, so a size field
        // being edited keeps it until choose asks for it to be cleared.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto separator = [this] {
        auto* s = new QLabel(this);
        s->setFixedSize(SWITCHSEPARATOR_WIDTH, BUTTON_HEIGHT);
        s->setStyleSheet(QString::fromLatin1(SEPARATOR_DISABLED_STYLE));
        return s;
    };
    m_pLeftBtn = button(styletoolskins::LeftEnd, LEFTBUTTON_WIDTH);
    m_pSeparator1 = separator();
    m_pCenterBtn = button(styletoolskins::Middle, CENTERBUTTON_WIDTH);
    m_pSeparator2 = separator();
    m_pRightBtn = button(styletoolskins::RightEnd, RIGHTBUTTON_WIDTH);
    m_pLayout->addWidget(m_pLeftBtn);
    m_pLayout->addWidget(m_pSeparator1);
    m_pLayout->addWidget(m_pCenterBtn);
    m_pLayout->addWidget(m_pSeparator2);
    m_pLayout->addWidget(m_pRightBtn);

    resetInitializeStyle();

    // For a completed click Qt emits pressed, released and then clicked, so the button goes from
    // pressed to rest and choose has the last word with the selected state. If the pointer slides
    // off before the release, clicked does not come and the button stays at rest.
    connect(m_pLeftBtn, &QPushButton::clicked, this, &AlignToolBox::leftBtnClicked);
    connect(m_pLeftBtn, &QPushButton::pressed, this, &AlignToolBox::leftBtnPressed);
    connect(m_pLeftBtn, &QPushButton::released, this, &AlignToolBox::leftBtnReleased);
    connect(m_pCenterBtn, &QPushButton::clicked, this, &AlignToolBox::centerBtnClicked);
    connect(m_pCenterBtn, &QPushButton::pressed, this, &AlignToolBox::centerBtnPressed);
    connect(m_pCenterBtn, &QPushButton::released, this, &AlignToolBox::centerBtnReleased);
    connect(m_pRightBtn, &QPushButton::clicked, this, &AlignToolBox::rightBtnClicked);
    connect(m_pRightBtn, &QPushButton::pressed, this, &AlignToolBox::rightBtnPressed);
    connect(m_pRightBtn, &QPushButton::released, this, &AlignToolBox::rightBtnReleased);
}

AlignToolBox::~AlignToolBox() = default;

// Maps a flag to its button; a value other than -1, 0 or 1 gives null, which setWidgetEnabled
// checks for.
VXPushbutton* AlignToolBox::button(int alignFlag) const {
    return alignFlag == -1  ? m_pLeftBtn
           : alignFlag == 0 ? m_pCenterBtn
           : alignFlag == 1 ? m_pRightBtn
                            : nullptr;
}

// Asks the buttons, not m_align. With no button selected, as after a reset, the answer is -1, the
// same as for left.
int AlignToolBox::getAlign() {
    if (m_pCenterBtn->isSelected())
        return 0;
    if (m_pLeftBtn->isSelected())
        return -1;
    if (m_pRightBtn->isSelected())
        return 1;
    return -1;
}

// The request to clear the size field's focus goes out before the alignment, so directly connected
// receivers handle it first. The 9 is the property id that travels with an alignment change; bold,
// for instance, sends 2.
void AlignToolBox::choose(VXPushbutton* b, int alignFlag) {
    b->changeButtonState(BUTTON_STATE_SELECTED);
    emit signalClearSizeBoxLineEditFocus(true);
    emit alignChange(alignFlag, 9);
}

void AlignToolBox::leftBtnClicked() {
    choose(m_pLeftBtn, -1);
}
void AlignToolBox::centerBtnClicked() {
    choose(m_pCenterBtn, 0);
}
void AlignToolBox::rightBtnClicked() {
    choose(m_pRightBtn, 1);
}
void AlignToolBox::leftBtnReleased() {
    m_pLeftBtn->changeButtonState(BUTTON_STATE_REST);
}
void AlignToolBox::centerBtnReleased() {
    m_pCenterBtn->changeButtonState(BUTTON_STATE_REST);
}
void AlignToolBox::rightBtnReleased() {
    m_pRightBtn->changeButtonState(BUTTON_STATE_REST);
}
void AlignToolBox::leftBtnPressed() {
    m_pLeftBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void AlignToolBox::centerBtnPressed() {
    m_pCenterBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void AlignToolBox::rightBtnPressed() {
    m_pRightBtn->changeButtonState(BUTTON_STATE_PRESSED);
}

void AlignToolBox::setIcons(bool disabled) {
    m_pLeftBtn->setImage(QString::fromLatin1(disabled ? ALIGNLEFT_ICON_DISABLED_PATH : ALIGNLEFT_ICON_PATH));
    m_pCenterBtn->setImage(
        QString::fromLatin1(disabled ? ALIGNCENTER_ICON_DISABLED_PATH : ALIGNCENTER_ICON_PATH));
    m_pRightBtn->setImage(
        QString::fromLatin1(disabled ? ALIGNRIGHT_ICON_DISABLED_PATH : ALIGNRIGHT_ICON_PATH));
}

// Draws the row as a one-of-three choice from m_align. With m_align 0 the centre button gets the
// selected state, icon and flag, and left and right go back to rest with their normal icons.
void AlignToolBox::setWidgetEnabled() {
    m_pSeparator1->setStyleSheet(QString::fromLatin1(SEPARATOR_STYLE));
    m_pSeparator2->setStyleSheet(QString::fromLatin1(SEPARATOR_STYLE));
    VXPushbutton* chosen = button(m_align);
    // For a flag without a button only the separators have changed by now; the buttons keep the
    // look they had.
    if (!chosen)
        return;
    struct Look {
        VXPushbutton* b;
        const char* normal;
        const char* selected;
    };
    const Look looks[] = {{m_pLeftBtn, ALIGNLEFT_ICON_PATH, ALIGNLEFT_ICON_SELECTED_PATH},
                          {m_pCenterBtn, ALIGNCENTER_ICON_PATH, ALIGNCENTER_ICON_SELECTED_PATH},
                          {m_pRightBtn, ALIGNRIGHT_ICON_PATH, ALIGNRIGHT_ICON_SELECTED_PATH}};
    for (const Look& l : looks) {
        const bool on = l.b == chosen;
        l.b->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        l.b->setImage(QString::fromLatin1(on ? l.selected : l.normal));
        l.b->setSelected(on);
        // The chosen button is disabled so that the current alignment cannot be clicked again; the
        // other two are enabled, which also undoes an earlier setWidgetDisabled.
        l.b->setEnabled(!on);
    }
}

void AlignToolBox::setWidgetDisabled() {
    VXPushbutton* order[] = {m_pLeftBtn, m_pCenterBtn, m_pRightBtn};
    VXPushbutton* selected = nullptr;
    // The selected button is looked up before the next loop changes the states, so that it can get
    // the selected variant of the disabled look.
    for (VXPushbutton* b : order)
        if (b->isSelected()) {
            selected = b;
            break;
        }
    for (VXPushbutton* b : order) {
        b->changeButtonState(b == selected ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
        b->setEnabled(false);
    }
    // All three get the grey icon, the selected one included, so only its button state still sets
    // it apart.
    setIcons(true);
    m_pSeparator1->setStyleSheet(QString::fromLatin1(SEPARATOR_DISABLED_STYLE));
    m_pSeparator2->setStyleSheet(QString::fromLatin1(SEPARATOR_DISABLED_STYLE));
}

// Unlike setWidgetDisabled, this also drops the selection from the buttons. m_align is left as it
// is, so the next setWidgetEnabled shows that alignment again.
void AlignToolBox::resetInitializeStyle() {
    setIcons(true);
    m_pSeparator1->setStyleSheet(QString::fromLatin1(SEPARATOR_DISABLED_STYLE));
    m_pSeparator2->setStyleSheet(QString::fromLatin1(SEPARATOR_DISABLED_STYLE));
    for (VXPushbutton* b : {m_pLeftBtn, m_pCenterBtn, m_pRightBtn}) {
        b->setSelected(false);
        b->changeButtonState(BUTTON_STATE_DISABLED);
    }
}
