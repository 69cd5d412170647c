#include <softkeyboard/KeyboardSkins.h>
#include <softkeyboard/PageButton.h>

namespace {
SoftKeyBoardButton* arrow(QWidget* parent, const char* icon) {
    auto* b = new SoftKeyBoardButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(94, 48);
    b->setBackgroudImage(QString::fromLatin1(skbskin::kButton48));
    b->setImage(QString::fromLatin1(icon));
    return b;
}
} // namespace

PageButton::PageButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(94, 184);
    m_up = arrow(this, ":/SoftKeyBoard_Buttons/Up_Black");
    m_down = arrow(this, ":/SoftKeyBoard_Buttons/Down_Black");
    m_label = new QLabel(this);
    m_label->setFixedSize(94, 48);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(20);
    m_layout->addWidget(m_up);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_down);
    connect(m_up, &QAbstractButton::pressed, this, &PageButton::slotUpPressed);
    connect(m_up, &QAbstractButton::released, this, &PageButton::slotUpReleased);
    connect(m_up, &QAbstractButton::clicked, this, &PageButton::slotUpClicked);
    connect(m_down, &QAbstractButton::pressed, this, &PageButton::slotDownPressed);
    connect(m_down, &QAbstractButton::released, this, &PageButton::slotDownReleased);
    connect(m_down, &QAbstractButton::clicked, this, &PageButton::slotDownClicked);
}

void PageButton::setLabelText(const QString& text) {
    m_font = QFont(m_fontFamily);
    m_font.setPixelSize(32);
    m_label->setFont(m_font);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color:white"));
    m_label->setText(text);
}

void PageButton::setUpButtonState(_enumButtonState state) {
    m_up->changeButtonState(state);
}

void PageButton::setDownButtonState(_enumButtonState state) {
    m_down->changeButtonState(state);
}
