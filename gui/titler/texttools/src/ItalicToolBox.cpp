/*
 * Wraps one italic button as a toggle: the value is kept in m_italic, and the button's look is
 * left to the styletoggle functions, which get the same icon set nearly everywhere. A click
 * computes the new value and announces it through italicChange, while setFontItalic takes a value
 * from outside without emitting that signal.
 */
#include <titler/ItalicToolBox.h>

#include "StyleToggle.h"
#include "StyleToolSkins.h"

#include <QHBoxLayout>

const char* const ItalicToolBox::ITALIC_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Italic";
const char* const ItalicToolBox::ITALIC_SELECTED_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Selected_Italic";
const char* const ItalicToolBox::ITALIC_DISABLED_ICON_PATH = ":/TextToolPanel_Buttons/Icon_Disabled_Italic";

namespace {
const styletoggle::Icons kIcons{ItalicToolBox::ITALIC_ICON_PATH, ItalicToolBox::ITALIC_SELECTED_ICON_PATH,
                                ItalicToolBox::ITALIC_DISABLED_ICON_PATH};
}

ItalicToolBox::ItalicToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pItalicBtn = new VXPushbutton(styletoolskins::skin(styletoolskins::Whole), this);
    m_pItalicBtn->setFixedSize(ITALICBUTTON_WIDTH, ITALICBUTTON_HEIGHT);
    // Without a focus policy a click does not take the keyboard focus from the widget that has it.
    m_pItalicBtn->setFocusPolicy(Qt::NoFocus);
    m_pLayout->addWidget(m_pItalicBtn, 1);

    resetInitializeStyle();

    connect(m_pItalicBtn, &QPushButton::clicked, this, &ItalicToolBox::fontItalicChanged);
    connect(m_pItalicBtn, &QPushButton::pressed, this, &ItalicToolBox::italicBtnPressed);
    connect(m_pItalicBtn, &QPushButton::released, this, &ItalicToolBox::italicBtnReleased);
}

ItalicToolBox::~ItalicToolBox() = default;

void ItalicToolBox::setFontItalic(int italicValue) {
    m_italic = italicValue;
    // Any value other than 0 shows the button as selected, while m_italic keeps the number itself.
    m_pItalicBtn->setSelected(italicValue != 0);
}

void ItalicToolBox::fontItalicChanged() {
    // Qt emits released before clicked, so italicBtnReleased has already run with the old value.
    // The new one is stored before the signals go out.
    m_italic = styletoggle::click(m_pItalicBtn, m_italic, kIcons);
    emit signalClearSizeBoxLineEditFocus(false);
    emit italicChange(m_italic, 3);
}

void ItalicToolBox::italicBtnPressed() {
    styletoggle::pressed(m_pItalicBtn);
}

void ItalicToolBox::italicBtnReleased() {
    styletoggle::released(m_pItalicBtn, kIcons);
}

void ItalicToolBox::setWidgetEnabled() {
    styletoggle::enabled(m_pItalicBtn, kIcons);
}

void ItalicToolBox::setWidgetDisabled() {
    styletoggle::disabled(m_pItalicBtn, kIcons);
}

void ItalicToolBox::resetInitializeStyle() {
    styletoggle::initial(m_pItalicBtn, kIcons);
}
