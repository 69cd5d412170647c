/*
 * Runs a skinned tree whose row state (look, height, enabled, checked, loading, recording) is kept
 * in the model as numbered attributes, and a header that turns touch into mouse input. Most row
 * getters and setters go through attr and setAttr, which need a VXTreeModel; some getters fall
 * back to what a plain item model offers. Whole-tree operations use one stepping routine that
 * visits parents before their children. A check change climbs through the parents by counting
 * their marked children, and goes down through the descendants in a loop without recursion.
 */
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXViewStyle.h>

#include <vxtoolkit/VXCompat.h>
#include <vxtoolkit/VXLog.h>

#include <vxtoolkit/VXToolTip.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <cmath>

VXTreeView::VXTreeView(QWidget* parent)
    : QTreeView(parent), m_pVScrollBar(new VXScrollBar(nullptr)), m_pHScrollBar(new VXScrollBar(nullptr)) {
    m_doubleTapTimer.setSingleShot(true);
    m_pDelegate = new CustomTreeDelegete(this, nullptr);
    m_pStyle = new VXViewStyle(this);
    // The header is replaced before anything else is set on it, because the font, style and
    // section settings below apply to the header installed at that moment.
    setHeader(new VXTreeHeaderView(header()->orientation(), this));
    QFont f = font();
    f.setPixelSize(24);
    header()->setFont(f);
    setFont(f);
    // The skinned header sections (the style's section image and label colour) as a style sheet.
    header()->setStyleSheet(QStringLiteral("border: black solid 0px"));
    header()->setStyle(m_pStyle);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::Alignment(129));
    setVerticalScrollBar(m_pVScrollBar);
    m_pVScrollBar->installEventFilter(this);
    setHorizontalScrollBar(m_pHScrollBar);
    setItemDelegate(m_pDelegate);
    setStyle(m_pStyle);
    // Editors close only when the owner asks (closeEditorState).
    disconnect(m_pDelegate, &QAbstractItemDelegate::closeEditor, this, nullptr);
    // With no edit triggers, Qt opens no editor by itself; editing starts from the editorEvent
    // connection below.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { margin: 0px 0px 0px 0px;  border: 0px; width: "
        "32px;}QScrollBar::up-arrow:vertical "
        "{height: 0px}QScrollBar::down-arrow:vertical{height: 0px}QScrollBar::add-line:vertical {height: "
        "0px}QScrollBar::sub-line:vertical {height: 0px}QScrollBar::handle:vertical {min-height: 42px}"));
    viewport()->setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51)"));
    setIndentation(30);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(3);
    setExpandsOnDoubleClick(false);
    setAutoScroll(false);
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    viewport()->setAttribute(vxcompat::WA_AcceptVidodEvents);
    QPalette p = palette();
    p.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(Qt::black));
    setPalette(p);
    initializeImagePath();
    connect(this, &QTreeView::expanded, this, &VXTreeView::slotExpanded);
    connect(this, &QTreeView::collapsed, this, &VXTreeView::slotCollapsed);
    connect(&m_loadingTimer, &QTimer::timeout, this, &VXTreeView::slotUpdateLoadingIcon);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &VXTreeView::slotShowToolTip);
    // Qt runs slots in the order they were connected, so with direct connections edit is called
    // before setRenameIndex.
    connect(this, &VXTreeView::editorEvent, this, [this](QModelIndex i) { edit(i); });
    connect(this, &VXTreeView::editorEvent, this, &VXTreeView::setRenameIndex);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

VXTreeView::~VXTreeView() {
    deleteToolTip();
    // Qt takes no ownership of a delegate or style set this way. Both are detached before being
    // deleted, because the base class destructors still run afterwards and must not reach freed
    // objects.
    setItemDelegate(nullptr);
    delete m_pDelegate;
    header()->setStyle(nullptr);
    setStyle(nullptr);
    delete m_pStyle;
}

// ---- settings -----------------------------------------------------------------------------

void VXTreeView::setAutoFillForEmptyArea(bool on) {
    m_bAutoFill = on;
    update();
}

void VXTreeView::setCheckBoxVisible(bool on) {
    m_bCheckBoxVisible = on;
    // This overwrites the first header's text setting, so a caller that wants a different value
    // has to call setFistColumnHeaderTextBack afterwards.
    setFistColumnHeaderTextBack(on);
    update();
}

void VXTreeView::setForderIconVisible(bool on) {
    m_bFolderIconVisible = on;
    update();
}

void VXTreeView::setFistColumnHeaderTextBack(bool on) {
    m_bFirstHeaderTextBack = on;
    update();
}

void VXTreeView::setLastVerticalSeparatorVisiable(bool on) {
    m_bLastSeparatorVisible = on;
    update();
}

void VXTreeView::setFocusStyleType(int type) {
    m_focusStyleType = type;
    update();
}

void VXTreeView::SetAutoFlickTimerTimeAndFlickStep(int period, int step) {
    m_flickPeriod = period;
    m_flickStep = step;
}

int VXTreeView::getDefaultDesignAttribute(VXVIEW::_enumDesignAttributeRole role) {
    switch (role) {
    case VXVIEW::DesignAttr_CheckBoxLeft:
        return 8;
    case VXVIEW::DesignAttr_CheckBoxIndicatorSpace:
        return 10;
    case VXVIEW::DesignAttr_IndicatorIconSpace:
        return 8;
    case VXVIEW::DesignAttr_IndicatorIndent:
        return 68;
    default:
        return 0;
    }
}

int VXTreeView::getDesignAttribute(VXVIEW::_enumDesignAttributeRole role) {
    // A value stored in m_design wins; other roles fall back to the built-in numbers, with 0 for a
    // role not listed there.
    auto it = m_design.constFind(role);
    return it != m_design.constEnd() ? *it : getDefaultDesignAttribute(role);
}

void VXTreeView::setItemTextOffset(int column, int left, int right) {
    // Offsets are taken only for columns the model has at this moment, so the model and its
    // columns must be set first. An earlier call is dropped silently.
    if (column >= 0 && column < columnCount())
        m_itemOffsets[column] = {left, right};
}

int VXTreeView::getItemTextOffset(int column, bool left) {
    const VXVIEW::structTextOffset o = m_itemOffsets.value(column);
    return left ? o.left : o.right;
}

void VXTreeView::setHeaderTextOffset(int column, int left, int right) {
    if (column >= 0 && column < columnCount())
        m_headerOffsets[column] = {left, right};
}

int VXTreeView::getHeaderTextOffset(int column, bool left) {
    const VXVIEW::structTextOffset o = m_headerOffsets.value(column);
    return left ? o.left : o.right;
}

// ---- attributes ---------------------------------------------------------------------------

QVariant VXTreeView::attr(int role, const QModelIndex& index) {
    // The role numbers used in this code are 6 font, 7 alignment, 9 text colour, 10 check state,
    // 33 enabled, 34 editable, 35 folder, 36 height, 37 checkable, 41 number of marked children,
    // 52 loading frame and 53 recording. An invalid result means that there is no tree model, no
    // valid index or no value, and callers supply their own default.
    VXTreeModel* m = treeModel();
    return m && index.isValid() ? m->getAttribute(role, index) : QVariant();
}

void VXTreeView::setAttr(int role, const QVariant& value, const QModelIndex& index) {
    if (VXTreeModel* m = treeModel())
        if (index.isValid())
            m->setAttribute(role, value, index);
}

QString VXTreeView::getItemText(const QModelIndex& index) {
    return index.isValid() && model() ? model()->data(index, Qt::DisplayRole).toString() : QString();
}

bool VXTreeView::setItemText(const QModelIndex& index, const QVariant& value) {
    return index.isValid() && model() && model()->setData(index, value, Qt::DisplayRole);
}

int VXTreeView::getItemTextAlignment(const QModelIndex& index) {
    const QVariant v = attr(7, index);
    // 129 is Qt's vertical centre (128) plus left (1).
    return v.isValid() ? v.toInt() : 129;
}

void VXTreeView::setItemTextAlignment(const QModelIndex& index, int flags) {
    setAttr(7, flags, index);
}

int VXTreeView::getItemHeight(const QModelIndex& index) {
    const QVariant v = attr(36, index);
    int h = v.isValid() ? v.toInt() : m_itemsDefaultHeight;
    // With the header hidden, the last row loses 4 pixels, so a height of 60 becomes 56. The
    // header is tested first, which spares the walk to the last row when it is shown.
    if (header()->isHidden() && index.isValid() && firstColumn(index) == getLastIndex(true))
        h -= 4;
    return h;
}

bool VXTreeView::getItemEnable(const QModelIndex& index) {
    VXTreeModel* m = treeModel();
    // A plain item model has none of the tree model's attributes: its items say themselves whether they
    // are enabled (otherwise every row of such a view would be drawn disabled and take no touch).
    if (!m)
        return index.isValid() && (index.flags() & Qt::ItemIsEnabled);
    // An item without a value of its own takes the model's default for its column.
    const QVariant v = attr(33, index);
    return v.isValid() ? v.toBool() : m->getDefaultAttribute(33, index.column()).toBool();
}

bool VXTreeView::getCheckable(const QModelIndex& index) {
    VXTreeModel* m = treeModel();
    if (!m)
        return false;
    const QVariant v = attr(37, index);
    return v.isValid() ? v.toBool() : m->getDefaultAttribute(37, index.column()).toBool();
}

bool VXTreeView::isForder(const QModelIndex& index) {
    // A plain item model marks its folder rows by their icon, which is then drawn in the folder icon's place.
    if (!treeModel())
        return index.isValid() && !index.data(Qt::DecorationRole).isNull();
    return attr(35, index).toBool();
}

void VXTreeView::setCheckable(const QModelIndexList& list, bool on) {
    for (const QModelIndex& i : list)
        setAttr(37, on, i);
    update();
}

int VXTreeView::columnCount() {
    return model() ? model()->columnCount(QModelIndex()) : 0;
}

void VXTreeView::setHeaderText(int section, QString text) {
    if (model())
        model()->setHeaderData(section, Qt::Horizontal, text, Qt::DisplayRole);
}

QString VXTreeView::getHeaderText(int section) {
    if (!model())
        return QString::number(section);
    return model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
}

void VXTreeView::setColumnCount(int n) {
    if (VXTreeModel* m = treeModel())
        m->setColumnCount(n);
}

void VXTreeView::setHeaderHeight(int h) {
    if (VXTreeModel* m = treeModel())
        m->setHeaderHeight(h);
}

void VXTreeView::setHeaderTextColor(QColor color, int section) {
    if (VXTreeModel* m = treeModel())
        m->setHeaderTextColor(color, section);
}

QColor VXTreeView::getHeaderTextColor(int section) {
    VXTreeModel* m = treeModel();
    return m ? m->getHeaderTextColor(section) : QColor();
}

void VXTreeView::setHeaderTextFont(QFont font, int section) {
    if (VXTreeModel* m = treeModel())
        m->setHeaderTextFont(font, section);
}

QFont VXTreeView::getHeaderTextFont(int section) {
    VXTreeModel* m = treeModel();
    return m ? m->getHeaderTextFont(section) : header()->font();
}

void VXTreeView::setItemHeight(const QModelIndexList& list, int h) {
    if (h < 0)
        return;
    for (const QModelIndex& i : list)
        setAttr(36, h, i);
    // Qt keeps row heights from the last layout, so new ones need a relayout. The delayed form
    // lets several calls share one.
    scheduleDelayedItemsLayout();
}

void VXTreeView::setItemsTextColor(const QModelIndexList& list, QColor color) {
    // The colour is stored as text of the form #rrggbb, so transparency is lost: red at half
    // opacity becomes "#ff0000".
    for (const QModelIndex& i : list)
        setAttr(9, color.name(), i);
}

void VXTreeView::setItemsTextFont(const QModelIndexList& list, QFont font) {
    const QString text = font.toString();
    for (const QModelIndex& i : list)
        setAttr(6, text, i);
}

void VXTreeView::setItemsEnable(const QModelIndexList& list, bool on) {
    for (const QModelIndex& i : list)
        setAttr(33, on, i);
}

void VXTreeView::setItemEditable(const QModelIndexList& list, bool on) {
    for (const QModelIndex& i : list)
        setAttr(34, on, i);
}

void* VXTreeView::getIndexData(const QModelIndex& index) {
    VXTreeModel* m = treeModel();
    return m ? m->getIndexData(index) : nullptr;
}

void VXTreeView::setIndexData(void* record, const QModelIndex& index) {
    if (VXTreeModel* m = treeModel())
        m->setIndexData(record, index);
}

QModelIndexList VXTreeView::getAllExpand() {
    QModelIndexList out;
    for (const QModelIndex& i : getAllModelIndex())
        if (isExpanded(i))
            out << i;
    return out;
}

int VXTreeView::getHeaderHeight() {
    VXTreeModel* m = treeModel();
    const int h = m ? m->getHeaderHeight() : -1;
    // A negative height, also used when there is no tree model, selects the default of 52.
    return h < 0 ? 52 : h;
}

// ---- marks --------------------------------------------------------------------------------

QModelIndex VXTreeView::firstColumn(const QModelIndex& index) const {
    if (!index.isValid() || index.column() == 0)
        return index;
    return index.model()->index(index.row(), 0, index.parent());
}

void VXTreeView::setLoading(const QModelIndex& index, bool on) {
    if (!treeModel() || !index.isValid())
        return;
    const QModelIndex first = firstColumn(index);
    if (on) {
        // The timer starts with the first loading row, which is why the list is tested before the
        // row is added, and stops when the last one is removed. The attribute is the animation
        // frame: 1 starts it and 0 means not loading.
        if (m_loading.isEmpty())
            m_loadingTimer.start(200);
        if (!m_loading.contains(first))
            m_loading << first;
        setAttr(52, 1, first);
    } else {
        m_loading.removeAll(first);
        if (m_loading.isEmpty())
            m_loadingTimer.stop();
        setAttr(52, 0, first);
    }
    update();
}

bool VXTreeView::isLoading(const QModelIndex& index) {
    return attr(52, firstColumn(index)).toInt() != 0;
}

void VXTreeView::clearAllLoadingState() {
    for (const QPersistentModelIndex& i : m_loading)
        setAttr(52, 0, i);
    m_loading.clear();
    m_loadingTimer.stop();
    update();
}

QString VXTreeView::getLoadingImagePath(int frame) {
    if (frame < 1 || frame > 8)
        return QString();
    // The frame is padded to two digits, so frame 3 gives a name ending in "-03".
    return QStringLiteral(":/Views/Loading_Icon-%1").arg(frame, 2, 10, QLatin1Char('0'));
}

void VXTreeView::slotUpdateLoadingIcon() {
    if (!treeModel())
        return;
    for (int i = 0; i < m_loading.size();) {
        // A persistent index turns invalid when its row is deleted. Such an entry is removed
        // without advancing i, because the next entry moves into its place.
        if (!m_loading[i].isValid()) {
            m_loading.removeAt(i);
            continue;
        }
        const QVariant f = attr(52, m_loading[i]);
        if (f.isValid()) {
            const int next = f.toInt() + 1;
            // Frames run from 1 to 8 and start over: after 8 comes 9, and 9 % 8 is 1. The result
            // is never 0, which would mean that the row is not loading.
            setAttr(52, next >= 9 ? next % 8 : next, m_loading[i]);
        }
        ++i;
    }
    update();
}

void VXTreeView::setRecording(const QModelIndex& index, bool on) {
    if (!treeModel() || !index.isValid())
        return;
    const QModelIndex first = firstColumn(index);
    if (on) {
        if (!m_recording.contains(first))
            m_recording << first;
        setAttr(53, 1, first);
    } else {
        m_recording.removeAll(first);
        setAttr(53, 0, first);
    }
    update();
}

bool VXTreeView::isRecording(const QModelIndex& index) {
    return attr(53, firstColumn(index)).toInt() != 0;
}

void VXTreeView::clearRecording() {
    for (const QPersistentModelIndex& i : m_recording)
        setAttr(53, 0, i);
    m_recording.clear();
    update();
}

// ---- traversal ----------------------------------------------------------------------------

QModelIndex VXTreeView::getLastIndex(bool skipHidden) {
    QAbstractItemModel* m = model();
    if (!m)
        return QModelIndex();
    QModelIndex node = rootIndex();
    QModelIndex last;
    for (;;) {
        int r = m->rowCount(node) - 1;
        if (skipHidden)
            while (r >= 0 && isRowHidden(r, node))
                --r;
        if (r < 0)
            return last;
        last = m->index(r, 0, node);
        node = last;
    }
}

void VXTreeView::getNextIndex(QModelIndex& index, int& row, int& column) {
    stepToNextRow(index, row, column, false);
}

void VXTreeView::getNextRowIndex(QModelIndex& index, int& row, int column) {
    stepToNextRow(index, row, column, true);
}

// Moves to the next row with parents before children: first into the children, then to the next
// sibling, then to the next sibling of the nearest ancestor that has one. With expandedOnly, the
// children of a collapsed row are passed over. An invalid index tells the caller that the walk has
// ended.
void VXTreeView::stepToNextRow(QModelIndex& index, int& row, int column, bool expandedOnly) {
    QAbstractItemModel* m = model();
    if (!m || !index.isValid()) {
        index = QModelIndex();
        return;
    }
    if (m->rowCount(index) > 0 && (!expandedOnly || isExpanded(index))) {
        row = 0;
        index = m->index(row, column, index);
        return;
    }
    QModelIndex at = index;
    while (at.isValid()) {
        const QModelIndex parent = at.parent();
        if (at.row() + 1 < m->rowCount(parent)) {
            row = at.row() + 1;
            index = m->index(row, column, parent);
            return;
        }
        // Stops at the view's root. If the root is a row inside the model, climbing further would
        // lead to rows outside the shown subtree.
        if (parent == rootIndex())
            break;
        at = parent;
    }
    index = QModelIndex();
}

// Here n counts from 1 through the expanded rows. If A is open with children A1 and A2 and is
// followed by B, then 4 gives B and 5 gives an invalid index. The second argument is unused.
QModelIndex VXTreeView::indexAt(int n, int) {
    if (n < 1 || !model())
        return QModelIndex();
    QModelIndex i = model()->index(0, 0, rootIndex());
    int row = 0;
    for (int k = 1; k < n && i.isValid(); ++k)
        getNextRowIndex(i, row, 0);
    return i;
}

QModelIndexList VXTreeView::getAllModelIndex() {
    QModelIndexList out;
    if (!model())
        return out;
    int row = 0, column = 0;
    for (QModelIndex i = model()->index(0, 0, rootIndex()); i.isValid(); getNextIndex(i, row, column))
        out << i;
    return out;
}

// Returns the parent when there is no next sibling. changeChildrenCheckState depends on this to
// climb back up without a stack.
QModelIndex VXTreeView::moveToSibling(const QModelIndex& index) {
    const QModelIndex parent = index.parent();
    if (index.row() + 1 < model()->rowCount(parent))
        return model()->index(index.row() + 1, 0, parent);
    return parent;
}

void VXTreeView::slotExpanded(const QModelIndex& index) {
    if (VXTreeModel* m = treeModel())
        m->setItemChildListState(index, true);
}

void VXTreeView::slotCollapsed(const QModelIndex& index) {
    if (VXTreeModel* m = treeModel())
        m->setItemChildListState(index, false);
}

void VXTreeView::sortByColumn(int column, Qt::SortOrder order) {
    vxlog::userOperate("File List", 200,
                       QStringLiteral("Sort by Column: ") + QString::number(column) + QLatin1Char(' ') +
                           (order == Qt::DescendingOrder ? QStringLiteral("in DescendingOrder order")
                                                         : QStringLiteral("in AscendingOrder order")));
    QTreeView::sortByColumn(column, order);
}

bool VXTreeView::insertRows(int row, int count, const QModelIndex& parent) {
    // A running flick is stopped before the rows change.
    stopFlick();
    return model() && model()->insertRows(row, count, parent);
}

// ---- check boxes --------------------------------------------------------------------------

Qt::CheckState VXTreeView::getCheckState(const QModelIndex& index) {
    const int s = attr(10, index).toInt();
    // Values other than 1 and 2, and a missing value, count as unchecked.
    return s == 1 || s == 2 ? static_cast<Qt::CheckState>(s) : Qt::Unchecked;
}

int VXTreeView::getOnOrPartialChildrenNumber(const QModelIndex& index) {
    return attr(41, index).toInt();
}

void VXTreeView::setOnOrPartialChildrenNumber(const QModelIndex& index, int n) {
    setAttr(41, n, index);
}

// Here n is the number of direct children that are not unchecked. For a row with three children, 0
// gives unchecked, 2 partly checked and 3 checked.
void VXTreeView::changeCheckStateByNumber(int n, const QModelIndex& index, Qt::CheckState& state) {
    if (n == 0)
        state = Qt::Unchecked;
    else if (n == model()->rowCount(index))
        state = Qt::Checked;
    else
        state = Qt::PartiallyChecked;
}

void VXTreeView::changeCheckState(const QModelIndex& index) {
    if (!treeModel() || !index.isValid())
        return;
    const Qt::CheckState old = getCheckState(index);
    const Qt::CheckState now = old == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // The parents are updated from the old and new state passed in, not from the stored one, so
    // the row's own state can be written last. A partly checked row becomes checked.
    changeParentsCheckState(index, old, now);
    changeChildrenCheckState(index, now);
    setAttr(10, static_cast<int>(now), index);
    setOnOrPartialChildrenNumber(index, now == Qt::Checked ? model()->rowCount(index) : 0);
}

void VXTreeView::changeParentsCheckState(const QModelIndex& index, Qt::CheckState oldState,
                                         Qt::CheckState newState) {
    QModelIndex p = index.parent();
    while (p.isValid()) {
        // The parent's old state is read before it is overwritten, because it serves as the
        // child's old state one level up. If the first of three children is checked, the count
        // goes from 0 to 1 and the parent from unchecked to partly checked, so its own parent
        // counts one more. Checking the second leaves the parent partly checked, and the climb
        // ends there.
        const Qt::CheckState pOld = getCheckState(p);
        int n = getOnOrPartialChildrenNumber(p);
        if (newState == oldState)
            return;
        if (newState != Qt::Unchecked) {
            if (oldState != Qt::Unchecked)
                return; // the child stays counted
            ++n;
        } else {
            --n;
        }
        Qt::CheckState pNew = Qt::Unchecked;
        changeCheckStateByNumber(n, p, pNew);
        setAttr(10, static_cast<int>(pNew), p);
        setOnOrPartialChildrenNumber(p, n);
        newState = pNew;
        oldState = pOld;
        p = p.parent();
    }
}

void VXTreeView::changeChildrenCheckState(const QModelIndex& index, Qt::CheckState state) {
    if (state == Qt::PartiallyChecked || !model())
        return;
    if (model()->rowCount(index) == 0) {
        setAttr(10, static_cast<int>(state), index);
        return;
    }
    QModelIndex x = model()->index(0, 0, index);
    // Walks the subtree without recursion. Each row is written before its children are entered, so
    // when moveToSibling climbs back to it, its state already matches and the walk goes on to its
    // sibling. Reaching index itself ends the loop. A row that already has the wanted state is
    // passed over together with its children.
    while (x.isValid() && x != index) {
        if (getCheckState(x) == state) {
            x = moveToSibling(x);
            continue;
        }
        setOnOrPartialChildrenNumber(x, state == Qt::Checked ? model()->rowCount(x) : 0);
        setAttr(10, static_cast<int>(state), x);
        x = model()->rowCount(x) > 0 ? model()->index(0, 0, x) : moveToSibling(x);
    }
}

void VXTreeView::setCheckState(const QModelIndexList& list, Qt::CheckState state) {
    if (!treeModel())
        return;
    for (const QModelIndex& i : list) {
        if (!i.isValid() || getCheckState(i) == state || state == Qt::PartiallyChecked)
            continue;
        // The parents come first, while the row's old state can still be read. If the list holds a
        // folder and its child, the child already has the new state when its turn comes and is
        // skipped, so it is not counted twice.
        changeParentsCheckState(i, getCheckState(i), state);
        setAttr(10, static_cast<int>(state), i);
        setOnOrPartialChildrenNumber(i, state == Qt::Checked ? model()->rowCount(i) : 0);
        changeChildrenCheckState(i, state);
    }
    update();
}

void VXTreeView::clearAllChecked() {
    if (!treeModel())
        return;
    // The walk covers collapsed rows too, so state and count can be cleared row by row without
    // updating parents.
    for (const QModelIndex& i : getAllModelIndex()) {
        if (getCheckState(i) != Qt::Unchecked) {
            setAttr(10, 0, i);
            setAttr(41, 0, i);
        }
    }
    update();
}

QModelIndexList VXTreeView::getAllCheckedItems() {
    QModelIndexList out;
    // Partly checked folders are included, so the result is not limited to fully checked rows.
    for (const QModelIndex& i : getAllModelIndex())
        if (getCheckable(i) && getCheckState(i) != Qt::Unchecked)
            out << i;
    return out;
}

// ---- the header ---------------------------------------------------------------------------

VXTreeHeaderView::VXTreeHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    viewport()->setAttribute(vxcompat::WA_AcceptVidodEvents);
}

// Turns the first touch point into a left-button press, move or release and calls the mouse
// handlers directly; further fingers are ignored. True marks the event as handled, also when it
// has no points. Other event types, such as a cancelled touch, return false.
bool VXTreeHeaderView::onVidodEvent(QTouchEvent* e) {
    if (e->touchPoints().isEmpty())
        return true;
    const QPoint p = vxcompat::rounded(e->touchPoints().first().pos());
    const QPoint g = vxcompat::rounded(e->touchPoints().first().screenPos());
    switch (e->type()) {
    case QEvent::TouchBegin: {
        QMouseEvent m = vxcompat::leftMouse(QEvent::MouseButtonPress, p, g);
        mousePressEvent(&m);
        return true;
    }
    case QEvent::TouchUpdate: {
        QMouseEvent m = vxcompat::leftMouse(QEvent::MouseMove, p, g);
        mouseMoveEvent(&m);
        return true;
    }
    case QEvent::TouchEnd: {
        QMouseEvent m = vxcompat::leftMouse(QEvent::MouseButtonRelease, p, g);
        mouseReleaseEvent(&m);
        return true;
    }
    default:
        return false;
    }
}

bool VXTreeHeaderView::event(QEvent* e) {
    return vxcompat::isVidod(e) ? onVidodEvent(static_cast<QTouchEvent*>(e)) : QHeaderView::event(e);
}

// Touches on the viewport arrive here and those on the header widget itself in event, so both need
// the same conversion.
bool VXTreeHeaderView::viewportEvent(QEvent* e) {
    return vxcompat::isVidod(e) ? onVidodEvent(static_cast<QTouchEvent*>(e)) : QHeaderView::viewportEvent(e);
}
