// The toolkit's tree and table view over a VXTreeModel: its settings and design attributes, the
// per-item display attributes it reads and writes in the model's attribute store, the loading and
// recording marks, the traversal walks, the sort with its operation-log line, and the tristate check
// boxes kept consistent up and down the tree.
#pragma once

#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXViewStyle.h>

#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTouchEvent>
#include <QTreeView>

namespace VXVIEW {
// The values serve as int keys of the view's m_design map, so each must stay distinct. They need
// not be consecutive, and 0 is not used.
enum _enumDesignAttributeRole {
    DesignAttr_CheckBoxLeft = 1,
    DesignAttr_CheckBoxIndicatorSpace = 2,
    DesignAttr_IndicatorIconSpace = 3,
    DesignAttr_IndicatorIndent = 4,
};
// A default-constructed entry gives 8 on both sides, so a cell 100 wide leaves 100 - 8 - 8 = 84
// for its text.
struct structTextOffset {
    int left = 8;
    int right = 8;
};
} // namespace VXVIEW

class VXTreeView;

// The view's header: touches become plain left-button mouse events.
class VXTreeHeaderView : public QHeaderView {
    Q_OBJECT
public:
    VXTreeHeaderView(Qt::Orientation orientation, QWidget* parent);
    virtual bool onVidodEvent(QTouchEvent* e);

protected:
    // Qt delivers events of the header widget itself here and those of its viewport to
    // viewportEvent. Touches on the sections land on the viewport, so both entry points matter.
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
};

// The view's item delegate: the row height from the view, and the rename editor, which the model's
// factory makes, the owner fills and closes, and which never writes the model.
class CustomTreeDelegete : public QStyledItemDelegate {
    Q_OBJECT
public:
    CustomTreeDelegete(VXTreeView* view, QObject* parent);
    // Set from outside, normally through VXTreeView::setInputIsValid. The delegate starts out
    // treating the input as valid.
    void setInputIsValid(bool valid) { m_bInputIsValid = valid; }
    bool isInputValid() const { return m_bInputIsValid; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

signals:
    // Declared const because the delegate's editor methods are const overrides, and a const method
    // cannot emit a non-const signal. The view declares a signal with the same parameters for its
    // owner.
    void signalLineEditInitialize(QLineEdit* edit, QModelIndex index) const;

protected:
    // The base delegate's filter handles the editor's Enter, Tab, Escape and loss of focus. This
    // override replaces that handling for every event it does not pass on.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    VXTreeView* m_pView;
    bool m_bInputIsValid = true;
};

// State is split in two: settings, marks and gesture state are members of the view, while item
// attributes live in the model, so two views on one model would share the latter. Indexes kept
// between events are persistent ones, since rows can move or disappear between a press and its
// release. Most settings are plain values read later by the layout and drawing methods.
class VXTreeView : public QTreeView {
    Q_OBJECT
public:
    enum _editorEventType { EditorEvent_Click = 0, EditorEvent_DoubleClick = 1 };

    explicit VXTreeView(QWidget* parent);
    ~VXTreeView() override;

    // Overrides Qt's virtual method, so calls through a QTreeView pointer arrive here.
    void setModel(QAbstractItemModel* model) override { QTreeView::setModel(model); }
    // The cast selects the overload above. Without it the call would match this method again and
    // recurse without end. With both overloads present, a bare nullptr is ambiguous and needs a
    // cast to one pointer type.
    virtual void setModel(VXTreeModel* model) { setModel(static_cast<QAbstractItemModel*>(model)); }
    // Null when no model is set or the model is of another class, for example a proxy in front of
    // a VXTreeModel. Check the result before use.
    VXTreeModel* treeModel() const { return qobject_cast<VXTreeModel*>(model()); }

    // Settings.
    virtual void setItemsDefaultHeight(int h) { m_itemsDefaultHeight = h; }
    virtual int getItemsDefaultHeight() { return m_itemsDefaultHeight; }
    virtual void setAutoFillForEmptyArea(bool on);
    virtual bool isAutoFillForEmptyArea() { return m_bAutoFill; }
    virtual void setCheckBoxVisible(bool on);
    virtual bool isCheckBoxVisible() { return m_bCheckBoxVisible; }
    virtual void setForderIconVisible(bool on);
    virtual bool isForderIconVisible() { return m_bFolderIconVisible; }
    virtual void setFistColumnHeaderTextBack(bool on);
    virtual bool isFistColumnHeaderTextBack() { return m_bFirstHeaderTextBack; }
    virtual void setLastVerticalSeparatorVisiable(bool on);
    virtual bool isLastVerticalSeparatorVisiable() { return m_bLastSeparatorVisible; }
    virtual void setFocusStyleType(int type);
    virtual int getFocusStyleType() { return m_focusStyleType; }
    virtual void setSignalEmitedWhileBoollonShow(bool on) { m_bSignalWhileBalloon = on; }
    virtual bool isSignalEmitedWhileBoollonShow() { return m_bSignalWhileBalloon; }
    virtual void setEditorEventType(_editorEventType type) { m_editorEventType = type; }
    virtual void setEventFilterForThumbnail(bool on) { m_bThumbnailFilter = on; }
    virtual void SetAutoFlickTimerTimeAndFlickStep(int period, int step);
    int flickPeriod() const { return m_flickPeriod; }
    int flickStep() const { return m_flickStep; }
    // Replaces any earlier value for the role and checks no range, so the caller must pass a
    // usable one. No repaint is requested.
    virtual void setDesignAttribute(VXVIEW::_enumDesignAttributeRole role, int value) {
        m_design[role] = value;
    }
    virtual int getDesignAttribute(VXVIEW::_enumDesignAttributeRole role);
    virtual int getDefaultDesignAttribute(VXVIEW::_enumDesignAttributeRole role);
    virtual void setItemTextOffset(int column, int left, int right);
    // The flag picks the side: true for the left offset, false for the right.
    virtual int getItemTextOffset(int column, bool left);
    virtual void setHeaderTextOffset(int column, int left, int right);
    virtual int getHeaderTextOffset(int column, bool left);

    // Item attributes.
    virtual QString getItemText(const QModelIndex& index);
    virtual bool setItemText(const QModelIndex& index, const QVariant& value);
    virtual int getItemTextAlignment(const QModelIndex& index);
    virtual void setItemTextAlignment(const QModelIndex& index, int flags);
    virtual int getItemHeight(const QModelIndex& index);
    virtual bool getItemEnable(const QModelIndex& index);
    virtual bool getCheckable(const QModelIndex& index);
    virtual bool isForder(const QModelIndex& index);
    virtual void setCheckable(const QModelIndexList& list, bool on);
    virtual int columnCount();
    virtual void setColumnCount(int n);
    virtual void setHeaderText(int section, QString text);
    virtual QString getHeaderText(int section);
    virtual void setHeaderHeight(int h);
    virtual int getHeaderHeight();
    virtual void setHeaderTextColor(QColor color, int section);
    virtual QColor getHeaderTextColor(int section);
    virtual void setHeaderTextFont(QFont font, int section);
    virtual QFont getHeaderTextFont(int section);
    virtual void setItemHeight(const QModelIndexList& list, int h);
    virtual void setItemsTextColor(const QModelIndexList& list, QColor color);
    virtual void setItemsTextFont(const QModelIndexList& list, QFont font);
    virtual void setItemsEnable(const QModelIndexList& list, bool on);
    void setItemEditable(const QModelIndexList& list, bool on);
    // The pointer comes back untyped. The caller must cast it to the type that was stored and make
    // sure the record still exists.
    virtual void* getIndexData(const QModelIndex& index);
    // The record comes first and the index second, unlike setLoading and the other calls that
    // start with the index.
    virtual void setIndexData(void* record, const QModelIndex& index);
    virtual QModelIndexList getSelectedItems() { return selectedIndexes(); }
    QModelIndexList getAllExpand();
    // This and the next three are empty hooks: the setters drop their arguments and the getters
    // return 0, so setting 12 still reads back 0. A subclass that needs offsets must override
    // setter and getter together.
    virtual void setRowOffset(QModelIndex&, int, Qt::Orientation) {}
    virtual void setColumnOffset(int, int, Qt::Orientation) {}
    virtual int getRowOffset(int, Qt::Orientation) { return 0; }
    virtual int getColumnOffset(int, Qt::Orientation) { return 0; }

    // Marks.
    virtual void setLoading(const QModelIndex& index, bool on);
    virtual bool isLoading(const QModelIndex& index);
    virtual void clearAllLoadingState();
    virtual QString getLoadingImagePath(int frame);
    virtual void setRecording(const QModelIndex& index, bool on);
    virtual bool isRecording(const QModelIndex& index);
    virtual void clearRecording();
    // The timer is a member of the view. It can be stopped or inspected through this pointer, but
    // never deleted.
    QTimer* loadingTimer() { return &m_loadingTimer; }

    // Traversal.
    virtual QModelIndex getLastIndex(bool skipHidden);
    // All three arguments are read and written, so a loop passes the same variables back in at
    // each step and changes none of them in between.
    void getNextIndex(QModelIndex& index, int& row, int& column);
    void getNextRowIndex(QModelIndex& index, int& row, int column);
    using QTreeView::indexAt;
    // A method named indexAt would hide QTreeView's version taking a QPoint; the using declaration
    // above keeps both callable.
    virtual QModelIndex indexAt(int n, int column);
    QModelIndexList getAllModelIndex();
    virtual QModelIndex moveToSibling(const QModelIndex& index);

    // Check boxes.
    virtual Qt::CheckState getCheckState(const QModelIndex& index);
    // Counts children that are on or partial. Zero means that no child is on or partial, but a
    // count equal to the number of children does not prove that all are on, since partial ones
    // count too.
    int getOnOrPartialChildrenNumber(const QModelIndex& index);
    // The number has to move together with the children's states, or a folder state worked out
    // from it no longer fits them.
    void setOnOrPartialChildrenNumber(const QModelIndex& index, int n);
    virtual void changeCheckState(const QModelIndex& index);
    // Both states are needed because the count depends on the transition. With 2 children on or
    // partial, a third going from off to partial makes 3, and that child then going from partial
    // to on leaves 3. Yet the second step can still turn the folder from partial to fully on.
    virtual void changeParentsCheckState(const QModelIndex& index, Qt::CheckState oldState,
                                         Qt::CheckState newState);
    virtual void changeChildrenCheckState(const QModelIndex& index, Qt::CheckState state);
    // The result comes back through state, so the caller's variable is what changes.
    virtual void changeCheckStateByNumber(int n, const QModelIndex& index, Qt::CheckState& state);
    virtual void setCheckState(const QModelIndexList& list, Qt::CheckState state);
    virtual void clearAllChecked();
    virtual QModelIndexList getAllCheckedItems();

    // QTreeView's sortByColumn is not virtual. This one hides it, so a call through a QTreeView
    // pointer bypasses this method.
    virtual void sortByColumn(int column, Qt::SortOrder order);
    virtual bool insertRows(int row, int count, const QModelIndex& parent);

    // Row layout: every rectangle in viewport coordinates; an empty one is (0, 0, -1, -1).
    virtual QRect getIndexVisualRect(const QModelIndex& index);
    virtual QRect getCheckBoxRect(const QModelIndex& index);
    virtual QRect getIndicatorRect(const QModelIndex& index);
    // Fills four rectangles in one call, in the order indicator, check box, icon, text. Several
    // share the same type, so swapped arguments compile without complaint.
    virtual void getLayoutForFirstColumn(const QModelIndex& index, QRect& indicator, QRect& checkBox,
                                         QRect& icon, QRect& text);
    virtual QRect getTextArea(const QModelIndex& index);
    virtual void adjustTextAreaForLastColumn(QRect& rect, const QModelIndex& index);
    virtual bool isTextElide(const QModelIndex& index);
    virtual int getCheckBoxImageType(const QModelIndex& index);
    QFont getItemFont(const QModelIndex& index);
    virtual QColor getItemTextColor(const QModelIndex& index);
    virtual QRect getEmptyArea();

    // Painting: the style draws each cell's background, separators and the other columns' text; the
    // view draws the first column's pieces.
    virtual void drawFirstColumn(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index);
    virtual void drawCheckBox(QPainter* painter, QRect rect, const QModelIndex& index);
    virtual void drawIndicatorIcon(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index, const QRect& rect);
    virtual void drawForderIcon(QPainter* painter, QRect rect, const QStyleOptionViewItem& option);
    virtual void drawItemText(const QStyleOptionViewItem* option, QPainter* painter, QRect rect);
    virtual void drawOnEmptyArea(QPainter* painter);
    virtual void drawEmptyRow(QPainter* painter, const QRect& rect);
    // The check-box images by getCheckBoxImageType, shared by every view; filled by the first one.
    static QStringList s_checkBoxImagesPath;

    // Touch and flick.
    virtual bool onVidodEvent(QTouchEvent* e);
    virtual bool onVidodBeginEvent(QTouchEvent* e);
    virtual bool onVidodUpdateEvent(QTouchEvent* e);
    virtual bool onVidodEndEvent(QTouchEvent* e);
    virtual void onTranslateVidodEndEventToMouse(QTouchEvent* e);
    virtual void setAutoFlick(bool on) { m_bAutoFlick = on; }
    virtual void setStartPoint(QPoint p) { m_startPoint = p; }
    virtual void setEndPoint(QPoint p);
    virtual bool isFlickEnd();
    virtual bool hasFlicked() { return m_bHasFlicked; }
    virtual void stopFlick();
    virtual bool isAutoFilck() { return m_bAutoFlick; }
    virtual bool isVidodEnd() { return m_bTouchActive; }
    virtual QPoint getDistance();
    virtual QPoint getFlickDistance();
    virtual QPoint getDragDistance();
    virtual void changeScrollBarValue(int dy);
    virtual QRect getCheckBoxRectForVidod(const QModelIndex& index);
    virtual QRect getIndicatorRectForVidod(const QModelIndex& index);
    virtual void transformVidodPointToMousePoint(QPoint& p);
    // The validity test matters: while nothing is pressed m_pressedIndicator is invalid, and two
    // invalid indexes compare equal, so an invalid argument would otherwise count as pressed. The
    // comparison includes the column, so another cell of the same row does not match.
    bool isIndicatorPressed(const QModelIndex& index) {
        return index.isValid() && index == m_pressedIndicator;
    }
    // Zero means that no flick timer is running, because startTimer returns a non-zero id on
    // success.
    int flickTimerId() const { return m_flickTimer; }
    // One 33 ms step of the flick timer.
    void flickTick();
    QTimer* doubleTapTimer() { return &m_doubleTapTimer; }
    // Makes the protected horizontalOffset() of QTreeView readable from outside the view.
    int horizontalOffsetValue() const { return horizontalOffset(); }
    // The style the view and its header are drawn with (style sheets wrap it in Qt's own).
    QStyle* viewStyle() const { return m_pStyle; }
    QTimer* toolTipTimer() { return &m_toolTipTimer; }
    void allTimersReset();

    // Rename.
    QModelIndex getRenameIndex() { return m_renameIndex; }
    void closeEditorState(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    // Forwards to the delegate, which must already exist.
    void setInputIsValid(bool valid) { m_pDelegate->setInputIsValid(valid); }
    virtual QRect getEditorGeometry(const QModelIndex& index);
    CustomTreeDelegete* delegate() const { return m_pDelegate; }
    // Null when no rename index is set, when its row has been removed, or when no widget is open
    // on it.
    QWidget* currentEditor() { return indexWidget(m_renameIndex); }

public slots:
    // Only records the index; no editor is opened or closed by it.
    void setRenameIndex(QModelIndex index) { m_renameIndex = index; }

signals:
    void editorEvent(QModelIndex index);
    void signalLineEditInitialize(QLineEdit* edit, QModelIndex index);
    void signalCurrentChangedByVidod(QModelIndex index);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    // The base view runs timers of its own through this handler, so ids other than m_flickTimer
    // have to be passed on to it.
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // The base's branch lines and arrows are not drawn: the first column draws its own indicator.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private slots:
    void slotExpanded(const QModelIndex& index);
    void slotCollapsed(const QModelIndex& index);
    void slotUpdateLoadingIcon();
    void slotShowToolTip();

private:
    // The row after index in depth-first order (into its children only when it is expanded, if
    // expandedOnly), in column; an invalid index past the last.
    void stepToNextRow(QModelIndex& index, int& row, int column, bool expandedOnly);
    // Static because it fills a list shared by all views. A change to the list therefore reaches
    // the views that already exist.
    static void initializeImagePath();
    int levelOf(const QModelIndex& index) const;
    QRect disclosureRect(const QModelIndex& index);
    void deleteToolTip();
    QPoint touchPoint(QTouchEvent* e) const;
    void sendMouse(QEvent::Type type, QPoint at);

    CustomTreeDelegete* m_pDelegate;
    VXViewStyle* m_pStyle;
    // Follows its row when rows are inserted or removed above it, and turns invalid when the row
    // itself is removed.
    QPersistentModelIndex m_renameIndex;
    QPersistentModelIndex m_pressedIndex;
    QPersistentModelIndex m_checkBoxOrigin;
    QPersistentModelIndex m_pressedCheckBox;
    // Kept apart from m_pressedIndicator, which is the one isIndicatorPressed() reads.
    QPersistentModelIndex m_indicatorOrigin;
    QPersistentModelIndex m_pressedIndicator;
    QPoint m_pressPos;
    QPoint m_globalPressPos;
    bool m_bRenameArmed = false;
    bool m_bMoved = false;
    bool m_bToolTipShown = false;
    // Null while there is no balloon label.
    QLabel* m_pToolTip = nullptr;
    QPoint m_startPoint;
    QPoint m_endPoint;
    // Holds the id from startTimer, with 0 as the idle value. Reset it whenever the timer is
    // killed, or a finished flick still looks active.
    int m_flickTimer = 0;
    int m_savedScrollValue = 0;
    bool m_bAutoFlick = false;
    bool m_bTouchActive = false;
    bool m_bHasFlicked = false;
    QRect m_doubleTapRect;

    QModelIndex firstColumn(const QModelIndex& index) const;
    QVariant attr(int role, const QModelIndex& index);
    void setAttr(int role, const QVariant& value, const QModelIndex& index);

    int m_itemsDefaultHeight = 64;
    bool m_bAutoFill = true;
    bool m_bCheckBoxVisible = true;
    bool m_bFolderIconVisible = true;
    bool m_bFirstHeaderTextBack = true;
    bool m_bLastSeparatorVisible = true;
    int m_focusStyleType = 1;
    bool m_bSignalWhileBalloon = false;
    _editorEventType m_editorEventType = EditorEvent_Click;
    bool m_bThumbnailFilter = false;
    // In milliseconds: 33 gives about 1000 / 33 = 30 ticks a second.
    int m_flickPeriod = 33;
    int m_flickStep = 30;
    // Empty at first, so a role that was never set has no entry and differs from one set to 0.
    QMap<int, int> m_design;
    // Keyed by column, separately from m_itemOffsets, so header text and cell text in one column
    // can be inset differently.
    QMap<int, VXVIEW::structTextOffset> m_headerOffsets;
    QMap<int, VXVIEW::structTextOffset> m_itemOffsets;
    // Persistent, so a mark follows its item when rows move. Removing a row turns its entry
    // invalid but does not take it out of the list, so code walking the list must skip invalid
    // entries.
    QList<QPersistentModelIndex> m_loading;
    QList<QPersistentModelIndex> m_recording;
    QTimer m_toolTipTimer;
    QTimer m_doubleTapTimer;
    QTimer m_loadingTimer;
    VXScrollBar* m_pVScrollBar;
    VXScrollBar* m_pHScrollBar;
};
