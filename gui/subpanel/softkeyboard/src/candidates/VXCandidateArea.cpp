#include <softkeyboard/VXCandidateArea.h>

namespace {
// Connects the list's signal to the window's slot of that name when the window has it.
void connectToWindow(QObject* list, const char* signal, QWidget* window, const char* slot) {
    if (!window)
        return;
    const QByteArray normalized = QMetaObject::normalizedSignature(slot + 1);
    if (window->metaObject()->indexOfSlot(normalized.constData()) >= 0)
        QObject::connect(list, signal, window, slot);
}
} // namespace

VXCandidateArea::VXCandidateArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(1254, 116);
    setFocusPolicy(Qt::NoFocus);
    m_frame = new SoftKeyBoardButton(this);
    m_frame->setFocusPolicy(Qt::NoFocus);
    m_frame->setFixedSize(1254, 116);
    m_list = new VXScrollAreaCtrl(m_frame);
    m_list->InitializeScrollArea(QRect(14, 17, VXScrollAreaCtrl::kViewWidth, VXScrollAreaCtrl::kRowHeight),
                                 SCROLL_HORIZONTAL);
    connectToWindow(m_list, SIGNAL(SignalTargetSelected(ssize_t)), parent, SLOT(selectIndexHandler(ssize_t)));
    connectToWindow(m_list, SIGNAL(SignalHighlightTargetText(QString)), parent,
                    SLOT(onSelectedCandidateChange(QString)));
    connectToWindow(m_list, SIGNAL(SignalNoTarget()), parent, SLOT(slotTargetPinYin()));
    connect(m_list, &VXScrollAreaCtrl::SignalSoftKeyBoardVisible, this,
            &VXCandidateArea::SetSoftKeyBoardVisible);
    connect(this, &VXCandidateArea::SignalSelectNextTarget, m_list, &VXScrollAreaCtrl::SetTargetHighlight);
    connect(this, &VXCandidateArea::SignalEnterTarget, m_list, &VXScrollAreaCtrl::EnterTarget);
}

VXCandidateArea::~VXCandidateArea() = default;

void VXCandidateArea::GetCandidate(std::vector<std::wstring>* candidates) {
    m_list->UpdateViewElement(candidates);
}

void VXCandidateArea::resetHighLight() {
    m_list->ResetHighlight();
}

void VXCandidateArea::SelectNextTarget() {
    emit SignalSelectNextTarget();
}

void VXCandidateArea::EnterTarget() {
    emit SignalEnterTarget();
}

// The open page is taller than the strip: the area grows with its frame.
void VXCandidateArea::SetSoftKeyBoardVisible(bool visible) {
    setFixedHeight(visible ? 116 : 526);
    emit SignalSetSoftKeyBoardVisible(visible);
}
