// The candidate list of the soft keyboard: a scroll area over a pool of candidate buttons made once
// and only re-texted, moved, shown and hidden afterwards. It lays the buttons out lazily (26 in one row,
// 130 on the open page) as the view comes near the last one, turns touches into drags and taps, and
// steps a highlight through the candidates for the space key. A chosen candidate is logged as
// "Tap Candidate Word": the candidate itself never reaches a log.
#pragma once

#include <softkeyboard/SoftKeyBoardButton.h>

#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QScrollBar>

#include <string>
#include <sys/types.h>
#include <vector>

class VXScrollBar;

enum tagScrollEnum { SCROLL_HORIZONTAL = 0, SCROLL_VERTICAL = 1 };

class VXScrollAreaCtrl : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kPoolSize = 2700;
    static constexpr int kViewWidth = 1176;
    static constexpr int kRowHeight = 82;
    static constexpr int kOpenHeight = 492;

    // The frame is the skinned button around the list; the list sits on it.
    explicit VXScrollAreaCtrl(SoftKeyBoardButton* frame);
    ~VXScrollAreaCtrl() override;

    void InitializeScrollArea(const QRect& rect, tagScrollEnum mode);
    void UpdateViewElement(const std::vector<std::wstring>* candidates);
    void ChangeViewMode();

    // What the window and the tests look at.
    tagScrollEnum mode() const { return m_mode; }
    long laidOutCount() const { return m_laidOut; }
    long candidateCount() const { return m_count; }
    bool highlightOn() const { return m_highlight; }
    long highlightIndex() const { return m_highlightIndex; }
    const std::vector<SoftKeyBoardButton*>& buttons() const { return m_buttons; }
    QWidget* content() const { return m_content; }
    SoftKeyBoardButton* dropDownButton() const { return m_dropDown; }
    QScrollBar* activeBar() const { return m_activeBar; }

public slots:
    void SetTargetHighlight();
    void EnterTarget();
    void ResetHighlight();

signals:
    void SignalTargetSelected(ssize_t index);
    void SignalHighlightTargetText(QString text);
    void SignalNoTarget();
    void SignalSoftKeyBoardVisible(bool bIsVisible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    SoftKeyBoardButton* makeButton();
    void clearView();
    void SetScrollMode();
    void AddBtnVisibleSize(bool append);
    void AdjustBtnVisibleSize();
    void layOutRow(long from);
    void layOutPage(long from);
    void syncVisibleBar();
    bool handleMouse(QObject* watched, QMouseEvent* e);
    int buttonWidth(long index) const;

    bool m_pressed = false;
    bool m_dragged = false;
    bool m_highlight = false;
    long m_highlightIndex = 0;
    long m_count = 0;
    long m_laidOut = 0;
    QScrollBar* m_activeBar = nullptr;
    QWidget* m_content = nullptr;
    SoftKeyBoardButton* m_frame = nullptr;
    SoftKeyBoardButton* m_dropDown = nullptr;
    QLabel* m_dropDownCover = nullptr;
    VXScrollBar* m_visibleBar = nullptr;
    QPoint m_lastPoint;
    tagScrollEnum m_mode = SCROLL_HORIZONTAL;
    std::vector<SoftKeyBoardButton*> m_buttons;
    unsigned long m_rowCount = 0;
    unsigned long m_rowTop = 0;
    unsigned long m_nextX = 6;
    QList<QTouchEvent::TouchPoint> m_touchPoints;
};
