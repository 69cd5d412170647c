#include <softkeyboard/KeyboardSkins.h>
#include <softkeyboard/VXSoftKeyBoardTitler.h>

#include <cmnfw/ILogManager.h>

namespace {
const char* const LABEL_STYLE = "font:28px; color: rgb(220,220,220)";
const char* const IMAGE_PATH = ":/SoftKeyBoard_Parts/Parts_040_B";
} // namespace

VXSoftKeyBoardTitler::VXSoftKeyBoardTitler(QWidget* parent) : QWidget(parent) {
    setFixedSize(TITLER_WIDTH, TITLER_HEIGHT);
    setFocusPolicy(Qt::NoFocus);
    m_label = new QLabel(this);
    m_label->setFixedSize(TITLER_LABEL_WIDTH, TITLER_LABEL_HEIGHT);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setStyleSheet(QString::fromLatin1(LABEL_STYLE));
    m_close = new VXPushbutton(QString::fromLatin1(skbskin::kButton48), this);
    m_close->setFixedSize(CLOSEBTN_WIDTH, CLOSEBTN_HEIGHT);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setImage(QString::fromLatin1(IMAGE_PATH));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addSpacing(FIRST_SPACE);
    m_layout->addWidget(m_label, 32);
    m_layout->addSpacing(BETWEEN_SPACE);
    m_layout->addWidget(m_close, 32);
    m_layout->addSpacing(2);
    connect(m_close, &QAbstractButton::clicked, this, &VXSoftKeyBoardTitler::onCloseClicked);
}

void VXSoftKeyBoardTitler::SetTitlerName(const QString& name) {
    m_label->setText(name);
}

void VXSoftKeyBoardTitler::onCloseClicked() {
    LOG_USER_OPERATE("Keyboard Title", 210, "%s", "Tap Close Button");
    if (QWidget* p = parentWidget())
        if (p->metaObject()->indexOfSlot("slotCloseWindowHandlerByCloseBtn()") >= 0)
            QMetaObject::invokeMethod(p, "slotCloseWindowHandlerByCloseBtn");
}
