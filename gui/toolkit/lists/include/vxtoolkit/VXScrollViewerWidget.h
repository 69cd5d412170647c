// The touch scroll list of every GUI: one column of rows (VXBaseItemWidget) with separators, a skinned
// scroll bar beside them, wheel scrolling by whole rows, follow-and-coast scrolling by finger, touches
// and mouse presses turned into press, hold, click and release signals, and rows reordered by their
// drag handles in moving mode.
#pragma once

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXTickSource.h>

#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

// Press, flick and row-move state sit side by side in one object, with some rows held by index and
// others by raw pointer. A change that removes or reorders rows has to consider all of these
// fields, not just items.
class VXScrollViewerWidget : public QScrollArea {
    Q_OBJECT
public:
    // The main window, parent of the floating copy of a moved row.
    static QWidget* s_mainWnd;
    static const char* const s_scrollBarStyle;

    explicit VXScrollViewerWidget(QWidget* parent = nullptr);
    ~VXScrollViewerWidget() override;

    virtual int getSpacingBetweenItemAndScrollbar();
    virtual void setVScrollBarAlignment(Qt::Alignment alignment);
    virtual void setSpacingBetweenItems(int spacing);
    virtual void setMargins(QMargins margins);
    virtual void setMargins(int left, int top, int right, int bottom);
    virtual void setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagAlignment alignment);
    virtual void setScrollBarAutoShow(bool on);
    virtual void setHasSeparator(bool on);
    virtual void setSpacingBetweenItemAndScrollbar(int spacing);
    // List positions start at 0, so the default of -1 cannot be mistaken for one. C++ takes
    // default arguments from the static type of the caller's pointer, so an override should repeat
    // the same -1.
    virtual void addWidgetItem(VXBaseItemWidget* item, int pos = -1);
    virtual void addWidgetItems(QList<VXBaseItemWidget*>* list, int pos = -1);
    virtual void removeWidgetItem(VXBaseItemWidget* item);
    // Several virtual methods here come in an index form and a row form under one name. A subclass
    // that overrides just one form hides the other from callers using the subclass type, so
    // override both or add a using declaration.
    virtual void removeWidgetItem(int index);
    virtual void removeWidgetItems(int from, int n);
    virtual void removeWidgetItems(VXBaseItemWidget* item, int n);
    virtual void removeAll();
    virtual void swap(VXBaseItemWidget* a, VXBaseItemWidget* b);
    virtual void swap(int a, int b);
    virtual int count();
    virtual bool isEmpty();
    virtual void moveToWidgetItem(int index);
    virtual void moveToWidgetItem(VXBaseItemWidget* item);
    virtual void setLastVisibleItem(int index);
    virtual void setLastVisibleItem(VXBaseItemWidget* item);
    virtual VXBaseItemWidget* getMoveItem();
    virtual void setFlickAbility(bool on);
    virtual void setHEffectiveArea(int start, int width);
    virtual void onTranslateVidodEventToMouse(QObject* obj, QVidodEvent* e);
    // The point is passed by non-const reference, so what an override writes into it is seen by
    // the caller after the call.
    virtual void onTranslateVidodBeginEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p);
    virtual void onTranslateVidodUpdateEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p);
    virtual void onTranslateVidodEndEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p);
    virtual bool onVidodEvent(QObject* obj, QVidodEvent* e);
    virtual QPointF getDistance();
    virtual void setAutoFlick(bool on);
    virtual void setStartPoint(const QPointF& p);
    virtual void setEndPoint(const QPointF& p);
    virtual bool isFlickEnd();
    virtual bool hasFlicked();
    virtual void stopFlick();
    virtual bool isAutoFilck();
    virtual bool flickAbility();

    void setSize(int w, int h);
    VXBaseItemWidget* getWidgetItem(int index);
    int getIndexOfWidgetItem(VXBaseItemWidget* item);
    // The returned list is the caller's own, but its entries are pointers to the rows themselves.
    // They are good only as long as those rows exist.
    QList<VXBaseItemWidget*> getWidgetItems(int from, int n);
    QList<VXBaseItemWidget*> getWidgetItems(QRect rect);
    // Hands out the address of a member, so it is not null, must not be deleted and ends with this
    // list.
    VXScrollBar* getVScrollBar() { return &scrollBar; }
    void changeScrollBarValue(int delta);
    bool isMove();
    // Stores the flag and does nothing else: no timer, layout or selection changes with it.
    void setIsTake(bool on) { isTake = on; }
    bool getIsTake() const { return isTake; }
    bool GetIsMoving() const { return isMoving; }
    bool isGrabbingItem() const { return isGrabbing; }
    void allTimersReset();
    void stopTapAndHoldTimer();
    VXBaseItemWidget* getSelectedItem() { return selectedItem; }
    int firstVisible() const { return firstVisibleIndex; }
    int lastVisible() const { return lastVisibleIndex; }
    // Asks the timer itself, so no separate flag has to be kept in step with it.
    bool flickRunning() const { return flickTimer.isActive(); }
    QWidget* getPanelBoard() { return &panelBoard; }
    QWidget* getLayoutBoard() { return &layoutBoard; }
    QLabel* getDropPlaceholder() { return dropPlaceholder; }
    int getDropIndicatorId() const { return dropIndicatorId; }
    // This timer is a member and its address is not null. The next two accessors hand out stored
    // pointers that start as null, so their callers need to check.
    VXTickTimer* holdTimer() { return &tapAndHoldTimer; }
    VXTickTimer* dragDelayTimer() { return popupTimer; }
    VXTickTimer* autoScrollTimer() { return moveTimer; }

signals:
    // These signals carry the row as a raw pointer and the list as sender, so one slot can serve
    // several lists. With a queued connection the row may be gone by the time the slot runs.
    void widgetItemClicked(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void widgetItemPressed(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void widgetItemReleased(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void widgetItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void widgetItemRightPressed(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void signalDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* scrollArea);
    // The reference lets a slot write its answer into the emitter's variable before the emit
    // returns. That needs a direct connection, as a queued one cannot carry a non-const reference,
    // and with several slots the last to write decides.
    void signalFlick(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea, bool& willFlick);
    void minitrimStop();
    void signalVisibleItemsChange();
    void signalItemDrop();
    void widgetItemMouseMove(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void widgetItemChangeColor(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);

public slots:
    void slotStartDrag(VXBaseItemWidget* item);
    void slotItemsCanDrag(bool canDrag);
    void slotShowPopupItem();
    void slotHandleStretchTimer();
    void slotHandleItemSizeChange();
    void slotScrollBarShowOrHide(int min, int max);
    void slotSetScrollBarValue(int value);
    void slotHandleMenuTimer();
    void slotHandleMoveTimer();
    void slotScrollBarSliderPressed();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Qt calls this for Tab and Shift+Tab, and the result tells it whether the focus was moved.
    bool focusNextPrevChild(bool next) override;

private:
    void holdIfHeldLong(ulong releaseStamp);
    void adjustLayout();
    void setScrollBarInfo(int max, int pageStep);
    void applyScrollBarSide();
    void prepareItem(VXBaseItemWidget* item);
    void placeAndShow(const QList<VXBaseItemWidget*>& added);
    void releaseItem(VXBaseItemWidget* item);
    QList<int> visibleIndices(const QRect& boardRect) const;
    void updateVisibleIndices(bool report);
    QRect listRectInBoard() const;
    QPoint toBoard(const QPoint& listPoint) const;
    QPoint toItem(VXBaseItemWidget* item, const QPoint& listPoint) const;
    QPoint eventPoint(QVidodEvent* e) const;
    VXBaseItemWidget* itemAroundThePos(const QPoint& boardPoint);
    VXBaseItemWidget* itemInThePos(const QPoint& boardPoint);
    void paintSeparators();
    void flickStep();
    int limitStepForPressedItem(int dy, bool setEdge);
    // One press of the touch or mouse path, from the hit test on.
    void pressAt(const QPoint& p, Qt::MouseButton button, bool byMouse);
    void itemPress(Qt::MouseButton button);
    void areaPress(const QPoint& p, Qt::MouseButton button);
    void judgeHaveMoveNow(const QPoint& p);
    void emitRelease(bool changeColor, const QPoint& q);
    void computeMouseBand();
    void moveAll(const QPoint& q);
    void handleMovement(const QPoint& q);
    void startDrag();
    void moveDragItem(const QPoint& p);
    int floatingTopInList() const;
    int getDropIndicatorID();
    void updateIndicator();
    void dropItem();
    void releaseDrop();

    // The one pointer among these fields without a default value, so each constructor has to set
    // it before anything reads it.
    QList<VXBaseItemWidget*>* items;
    // The boards and the scroll bar are members by value. They are destroyed before the
    // QScrollArea part and unlink themselves from any Qt parent as they go, so that parent does
    // not delete them again; nothing else may delete them either.
    QWidget panelBoard;
    QWidget layoutBoard;
    QVBoxLayout* itemLayout = nullptr;
    VXScrollBar scrollBar;
    QLabel* dropPlaceholder = nullptr;
    Qt::Alignment vScrollBarAlignment = Qt::AlignLeft;
    int spacingBetweenItemAndScrollbar = 6;
    bool scrollBarAutoShow = true;
    bool hasSeparator = true;
    VXBaseItemWidget::DragFlagAlignment itemsDragFlagAlignment = VXBaseItemWidget::DragFlagNone;
    int savedScrollValue = 0;
    int scrollBaseValue = 0;
    // Both start at -1, which is not a list position, and firstVisible() and lastVisible() return
    // the value as it stands. Check it before using it as an index.
    int firstVisibleIndex = -1;
    int lastVisibleIndex = -1;
    VXTickTimer* stretchTimer = nullptr;
    // A plain pointer that is not cleared when its row is deleted, unlike oldMoveItem below. Code
    // that deletes a row has to reset it, and moveItem likewise.
    VXBaseItemWidget* selectedItem = nullptr;
    int pressedIndex = -1;
    QPoint pressPoint;
    QPoint lastPoint;
    // A point inside a row has coordinates from 0 up, so (-1, -1) cannot be a real press position.
    QPoint pressPosInItem{-1, -1};
    int scrollValueAtPress = 0;
    int hEffectiveStart = 0;
    int hEffectiveWidth = 0;
    VXTickTimer tapAndHoldTimer;
    // The window system's time of the press (0 when the event had none).
    ulong pressStamp = 0;
    int vidodId = -1;
    QObject* vidodSource = nullptr;
    bool hasMoved = false;
    bool willFlick = false;
    bool outOfBound = false;
    int upBound = 0;
    int downBound = 0;
    // Flick points keep fractions of a pixel, while pressPoint and lastPoint hold whole pixels.
    // Rounding belongs where a value moves from one kind to the other.
    QPointF flickStart;
    QPointF flickEnd;
    QPointF vidodStartPos;
    QPointF vidodCurrentPos;
    VXTickTimer flickTimer;
    int flickVidodId = -1;
    bool autoFlick = false;
    bool flickAbilityOn = true;
    bool flickedFlag = false;
    bool flickStartPending = false;
    bool pressedItemAtEdge = false;
    bool isTake = false;
    bool isMoving = false;
    bool isGrabbing = false;
    bool dragPending = false;
    // Null until assigned, and handed out unchanged by dragDelayTimer() and autoScrollTimer().
    VXTickTimer* popupTimer = nullptr;
    VXTickTimer* moveTimer = nullptr;
    VXBaseItemWidget* moveItem = nullptr;
    // The kept copy is a child of the main window, which may go first.
    QPointer<VXBaseItemWidget> oldMoveItem;
    // Set explicitly because a default QSize is -1 by -1, which Qt counts as invalid, while 0 by 0
    // is valid but empty.
    QSize dragItemSize{0, 0};
    int dropIndicatorId = -1;
};
