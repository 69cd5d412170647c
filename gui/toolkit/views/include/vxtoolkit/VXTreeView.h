// The toolkit's tree and table view over a VXTreeModel: its settings and design attributes, the
// per-item display attributes it reads and writes in the model's attribute store, the loading and
// recording marks, the traversal walks, the sort with its operation-log line, and the tristate check
// boxes kept consistent up and down the tree.
#pragma once

#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXTreeModel.h>

#include <QMap>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

namespace VXVIEW {
enum _enumDesignAttributeRole {
    DesignAttr_CheckBoxLeft = 1,
    DesignAttr_CheckBoxIndicatorSpace = 2,
    DesignAttr_IndicatorIconSpace = 3,
    DesignAttr_IndicatorIndent = 4,
};
struct structTextOffset {
    int left = 8;
    int right = 8;
};
} // namespace VXVIEW

class VXTreeView : public QTreeView {
    Q_OBJECT
public:
    enum _editorEventType { EditorEvent_Click = 0, EditorEvent_DoubleClick = 1 };

    explicit VXTreeView(QWidget* parent);
    ~VXTreeView() override;

    void setModel(QAbstractItemModel* model) override { QTreeView::setModel(model); }
    virtual void setModel(VXTreeModel* model) { setModel(static_cast<QAbstractItemModel*>(model)); }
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
    virtual void setDesignAttribute(VXVIEW::_enumDesignAttributeRole role, int value) {
        m_design[role] = value;
    }
    virtual int getDesignAttribute(VXVIEW::_enumDesignAttributeRole role);
    virtual int getDefaultDesignAttribute(VXVIEW::_enumDesignAttributeRole role);
    virtual void setItemTextOffset(int column, int left, int right);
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
    virtual void setHeaderText(int section, QString text);
    virtual QString getHeaderText(int section);
    virtual int getHeaderHeight();

    // Marks.
    virtual void setLoading(const QModelIndex& index, bool on);
    virtual bool isLoading(const QModelIndex& index);
    virtual void clearAllLoadingState();
    virtual QString getLoadingImagePath(int frame);
    virtual void setRecording(const QModelIndex& index, bool on);
    virtual bool isRecording(const QModelIndex& index);
    virtual void clearRecording();
    QTimer* loadingTimer() { return &m_loadingTimer; }

    // Traversal.
    virtual QModelIndex getLastIndex(bool skipHidden);
    void getNextIndex(QModelIndex& index, int& row, int& column);
    void getNextRowIndex(QModelIndex& index, int& row, int column);
    using QTreeView::indexAt;
    virtual QModelIndex indexAt(int n, int column);
    QModelIndexList getAllModelIndex();
    virtual QModelIndex moveToSibling(const QModelIndex& index);

    // Check boxes.
    virtual Qt::CheckState getCheckState(const QModelIndex& index);
    int getOnOrPartialChildrenNumber(const QModelIndex& index);
    void setOnOrPartialChildrenNumber(const QModelIndex& index, int n);
    virtual void changeCheckState(const QModelIndex& index);
    virtual void changeParentsCheckState(const QModelIndex& index, Qt::CheckState oldState,
                                         Qt::CheckState newState);
    virtual void changeChildrenCheckState(const QModelIndex& index, Qt::CheckState state);
    virtual void changeCheckStateByNumber(int n, const QModelIndex& index, Qt::CheckState& state);
    virtual void setCheckState(const QModelIndexList& list, Qt::CheckState state);
    virtual void clearAllChecked();
    virtual QModelIndexList getAllCheckedItems();

    virtual void sortByColumn(int column, Qt::SortOrder order);
    virtual bool insertRows(int row, int count, const QModelIndex& parent);

signals:
    void editorEvent(QModelIndex index);
    void signalCurrentChangedByVidod(QModelIndex index);

private slots:
    void slotExpanded(const QModelIndex& index);
    void slotCollapsed(const QModelIndex& index);
    void slotUpdateLoadingIcon();

private:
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
    int m_flickPeriod = 33;
    int m_flickStep = 30;
    QMap<int, int> m_design;
    QMap<int, VXVIEW::structTextOffset> m_headerOffsets;
    QMap<int, VXVIEW::structTextOffset> m_itemOffsets;
    QList<QPersistentModelIndex> m_loading;
    QList<QPersistentModelIndex> m_recording;
    QTimer m_toolTipTimer;
    QTimer m_doubleTapTimer;
    QTimer m_loadingTimer;
    VXScrollBar* m_pVScrollBar;
    VXScrollBar* m_pHScrollBar;
};
