// The touch combo box: a skinned closed box in three looks, and a pop-up list of 58-pixel rows in a
// framed container, scrolled by dragging and flicking (33 ms steps), closed by a tap on a row, a touch
// anywhere else in the process or certain key releases. A box with one item becomes a read-only field.
#pragma once

#include <vxtoolkit/VXScrollBar.h>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QListView>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>
#include <QTouchEvent>

// Splits a touch combo box into the closed box, its list and the painter of the list's rows. Links
// run both ways: the box holds the view and the delegate, the view is given its box and the
// delegate its view, so they are built in that order. A touch on the list goes through the begin,
// update and end handlers of the view, which keeps the start and end points and the flick timer's
// id between events. Box and view each keep their own touch flag.
class CustomComboBoxView;
class CustomComboBoxDelegate;

class VXCombobox : public QComboBox {
    Q_OBJECT
public:
    explicit VXCombobox(QWidget* parent);
    ~VXCombobox() override;

    virtual void setPopupEnable(bool on) { m_bPopupEnable = on; }
    virtual void setListWidthByText(bool on) { m_bListWidthByText = on; }
    virtual void setPopupUpper(bool on) { m_bPopupUpper = on; }
    virtual void setBackgroundImagesPath(QString skin);
    virtual void setReadOnlyStatusByUSB(bool on) { m_bReadOnlyByUSB = on; }
    // Reads back what setListWidthByText() stored; it does not tell whether the width has changed.
    virtual bool getListWidthChangeFlags() { return m_bListWidthByText; }
    virtual bool isPopupUpper() { return m_bPopupUpper; }
    virtual bool isVidodBegin() { return m_bVidodBegin; }

    // QWidget::setEnabled() is not virtual, so this version runs only when called through a
    // VXCombobox; a call through a QWidget or QComboBox pointer goes to Qt's. The same holds for
    // setDisabled().
    void setEnabled(bool on);
    void setDisabled(bool off);
    void setUSBEnabled(bool on);
    void revertToDefaultState();
    void showPopup() override;
    void hidePopup() override;

    // Read access for owners and tests.
    CustomComboBoxView* listView() const { return m_pView; }
    QWidget* container() const;
    int buttonState() const { return m_nButtonState; }
    QStringList imageList() const { return m_imageList; }

    static const char* const kOneItemSkin;

signals:
    void signalPopupShow();
    void signalPressed();
    void signalShowComboxList(bool shown);

protected:
    bool event(QEvent* e) override;
    // Qt calls this only for objects the filter was installed on. A true result keeps the event
    // from its target, so events that are not the box's concern must be let through.
    bool eventFilter(QObject* obj, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setColorPallete(bool readOnly);
    void adjustPopupListSize();
    void adjustPopupListPostion();
    bool KeyEventFilter(QEvent* e);
    bool handlePopupWidgetEvent(QEvent* e);
    void paintFrame();
    bool isListVisible() const;

    bool m_bPopupEnable = true;
    bool m_bPopupUpper = false;
    bool m_bVidodBegin = false;
    CustomComboBoxView* m_pView = nullptr;
    CustomComboBoxDelegate* m_pDelegate = nullptr;
    // QWidget::setStyle() takes no ownership, so a style kept here has to outlive the widgets that
    // use it.
    QStyle* m_pStyle = nullptr;
    int m_nButtonState = 0;
    QStringList m_imageList;
    bool m_bListWidthByText = false;
    bool m_bReadOnlyByUSB = false;
};

class CustomComboBoxView : public QListView {
    Q_OBJECT
public:
    CustomComboBoxView(VXCombobox* combo, QWidget* parent);

    bool isVidodBegin() const { return m_bVidodBegin; }
    bool hasFlicked() const { return m_bHasFlicked; }
    bool isAutoFilck() const { return m_bAutoFlick; }
    int flickTimerId() const { return m_timerId; }
    VXScrollBar* scrollBar() const { return m_pScrollBar; }

    virtual bool onVidodEvent(QTouchEvent* e);
    virtual bool onVidodBeginEvent(QTouchEvent* e);
    virtual bool onVidodUpdateEvent(QTouchEvent* e);
    virtual bool onVidodEndEvent(QTouchEvent* e);
    virtual void setAutoFlick(bool on) { m_bAutoFlick = on; }
    virtual void setStartPoint(QPoint p) { m_startPoint = p; }
    virtual void setEndPoint(QPoint p);
    virtual bool isFlickEnd();
    virtual void onTranslateVidodEndEventToMouse(QTouchEvent* e);
    virtual void stopFlick();
    virtual void changeScrollBarValue(int d);
    virtual QPoint getDistance();
    virtual QPoint getFlickDistance();
    virtual QPoint getDragDistance();
    // One step of the 33 ms flick timer.
    void flickTick();

public slots:
    void slotVerticalBarValueChanged(int);
    void flikStopForScrollBar();

protected:
    bool event(QEvent* e) override;
    // QAbstractItemView runs timers of its own through this handler, so the id has to be compared
    // with m_timerId to tell a flick step from the base class's timers.
    void timerEvent(QTimerEvent* e) override;
    // Empty, as is the move handler, so QListView's own selecting on press and drag does not run.
    // Mouse release is not overridden and still reaches QListView.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Events of the viewport, where the rows are drawn, arrive here; event() gets those of the
    // view's outer frame.
    bool viewportEvent(QEvent* e) override;

private:
    VXCombobox* m_pCombobox;
    VXScrollBar* m_pScrollBar;
    bool m_bVidodBegin = false;
    bool m_bAutoFlick = false;
    QPoint m_startPoint;
    QPoint m_endPoint;
    // 0 can stand for "no timer", since QObject::startTimer() gives 0 only on failure.
    int m_timerId = 0;
    bool m_bHasFlicked = false;
    // A plain index, not a persistent one: it holds only while the model's rows stay unchanged, so
    // it should not be kept beyond a touch.
    QModelIndex m_pressedIndex;
    int m_nScrollValue = 0;
    bool m_bLastStepFree = false;
};

// The abstract delegate draws nothing by itself, so the whole look of a row has to come from
// paint(), and its size from sizeHint().
class CustomComboBoxDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    CustomComboBoxDelegate(CustomComboBoxView* view, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CustomComboBoxView* m_pView;
};
