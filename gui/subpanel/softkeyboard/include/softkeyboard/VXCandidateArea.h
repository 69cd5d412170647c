// The candidate strip under the keyboard's text box: the frame and the candidate list, whose signals
// go straight to the keyboard window (its parent) when the window has the matching slots.
#pragma once

#include <softkeyboard/VXScrollAreaCtrl.h>

#include <QWidget>

#include <string>
#include <vector>

class VXCandidateArea : public QWidget {
    Q_OBJECT
public:
    explicit VXCandidateArea(QWidget* parent = nullptr);
    ~VXCandidateArea() override;

    void GetCandidate(std::vector<std::wstring>* candidates);
    void resetHighLight();
    void SelectNextTarget();
    void EnterTarget();
    VXScrollAreaCtrl* list() const { return m_list; }
    SoftKeyBoardButton* frame() const { return m_frame; }

public slots:
    void SetSoftKeyBoardVisible(bool visible);

signals:
    void SignalEnterTarget();
    void SignalSelectNextTarget();
    void SignalSetSoftKeyBoardVisible(bool bIsVisible);

private:
    SoftKeyBoardButton* m_frame = nullptr;
    VXScrollAreaCtrl* m_list = nullptr;
};
