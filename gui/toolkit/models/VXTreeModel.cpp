#include <vxtoolkit/VXTreeModel.h>

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QSet>
#include <QTime>

namespace {

// Every model starts with this sorter; it lives from program start to exit.
VXTreeModelDefaultSortHelper s_defaultSortHelper(nullptr);

// Keys 47 to 49 address the model's header attributes, never an item's.
bool isHeaderKey(int key) {
    return key >= 47 && key <= 49;
}

// Keys copied from the model's defaults into the items when no factory fills them.
const int kDefaultItemKeys[] = {0, 2, 1, 7, 10, 6, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

// Keys whose per-column values move with inserted and removed columns.
const int kColumnKeys[] = {0, 2, 7};

} // namespace

VXTreeModel::VXTreeModel(QObject* parent) : QAbstractItemModel(parent), m_sortHelper(&s_defaultSortHelper) {
    const struct {
        int key;
        QVariant value;
    } defaults[] = {{1, QIcon()}, {6, QFont()}, {7, 132},    {10, 0},  {33, true}, {34, false},
                    {35, false},  {36, 63},     {37, false}, {38, 60}, {39, 0},    {40, true},
                    {41, 0},      {42, false},  {45, 2},     {46, 4}};
    for (const auto& d : defaults)
        m_defaults.set(d.key, d.value, 0);
    installDefaultModel();
    InstallDefaultItemAttribute();
}

VXTreeModel::~VXTreeModel() {
    cleanDataItems();
}

// ---- indexes ------------------------------------------------------------------------------

VXModelItem* VXTreeModel::itemOf(const QModelIndex& index) {
    return static_cast<VXModelItem*>(index.internalPointer());
}

bool VXTreeModel::ownsIndex(const QModelIndex& index) const {
    return index.isValid() && index.model() == this;
}

VXModelItem* VXTreeModel::nodeFor(const QModelIndex& parent) const {
    if (parent.isValid())
        return ownsIndex(parent) ? itemOf(parent) : nullptr;
    return m_root;
}

QModelIndex VXTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return QModelIndex();
    if (!m_root)
        return createIndex(row, column, nullptr);
    VXModelItem* node = nodeFor(parent);
    if (!node)
        return QModelIndex();
    VXModelDataItem* child = node->getDataItem()->child(row);
    return createIndex(row, column, child ? child->getModelItemFromDataItem() : nullptr);
}

QModelIndex VXTreeModel::parent(const QModelIndex& index) const {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (!item)
        return QModelIndex();
    VXModelDataItem* p = item->getDataItem()->parent();
    if (!p || !p->parent())
        return QModelIndex();
    return createIndex(p->parent()->indexOfChildList(p), 0, p->getModelItemFromDataItem());
}

int VXTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    if (parent.isValid()) {
        VXModelItem* item = ownsIndex(parent) ? itemOf(parent) : nullptr;
        return item ? item->getDataItem()->length() : 0;
    }
    return m_root ? m_root->getDataItem()->length() : getDefaultAttribute(46, 0).toInt();
}

int VXTreeModel::columnCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    return getDefaultAttribute(45, 0).toInt();
}

QModelIndex VXTreeModel::index(void* item, int column) {
    auto* m = static_cast<VXModelItem*>(item);
    if (!m)
        return QModelIndex();
    VXModelDataItem* p = m->getDataItem()->parent();
    if (!p)
        return QModelIndex();
    return createIndex(p->indexOfChildList(m->getDataItem()), column, m);
}

void VXTreeModel::getModelItemByIndex(const QModelIndex& index, VXModelItem** out) const {
    if (out)
        *out = index.isValid() ? itemOf(index) : m_root;
}

// ---- data ---------------------------------------------------------------------------------

bool VXTreeModel::attrBool(VXModelItem* item, int key, int column) {
    return item->getAttributeItem()->getAttribute(key, column).toBool();
}

QVariant VXTreeModel::data(const QModelIndex& index, int role) const {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (item)
        return item->getAttributeItem()->getAttribute(role, index.column());
    return getDefaultAttribute(role, index.column());
}

Qt::ItemFlags VXTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::NoItemFlags;
    // The invalid index is the root of the model, which Qt's views never enable or select.
    if (!index.isValid())
        return f;
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (item) {
        if (attrBool(item, 33, index.column()))
            f |= Qt::ItemIsEnabled;
        if (attrBool(item, 34, index.column()))
            f |= Qt::ItemIsEditable;
        if (attrBool(item, 51, index.column()))
            f |= Qt::ItemIsSelectable;
        return f;
    }
    if (getDefaultAttribute(33, index.column()).toBool())
        f |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (getDefaultAttribute(34, index.column()).toBool())
        f |= Qt::ItemIsEditable;
    return f;
}

bool VXTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (!item)
        return false;
    VXModelAttributeItem* a = item->getAttributeItem();
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        a->setAttribute(0, value, column);
        a->setAttribute(2, value.toString(), column);
    } else if (role == Qt::EditRole) {
        const QVariant current = a->getAttribute(0, column);
        switch (static_cast<QMetaType::Type>(current.type())) {
        case QMetaType::QString:
            a->setAttribute(0, value, column);
            break;
        case QMetaType::Int:
            a->setAttribute(0, value.toInt(), column);
            break;
        case QMetaType::QTime:
            a->setAttribute(0, value.toTime(), column);
            break;
        case QMetaType::QDate:
            a->setAttribute(0, value.toDate(), column);
            break;
        default:
            return false;
        }
        a->setAttribute(2, value, column);
    } else {
        a->setAttribute(role, value, column);
    }
    emit dataChanged(index, index);
    return true;
}

QVariant VXTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_headerTexts.value(section);
    return QVariant();
}

bool VXTreeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headerTexts[section] = value;
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

// ---- attributes ---------------------------------------------------------------------------

void VXTreeModel::setAttribute(int key, const QVariant& value, const QModelIndex& index) {
    if (isHeaderKey(key)) {
        if (key == 47)
            setHeaderHeight(value.toInt());
        else if (key == 48)
            m_headerTextColor = QColor(value.toString());
        else
            m_headerTextFont.fromString(value.toString());
        return;
    }
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (item)
        item->getAttributeItem()->setAttribute(key, value, index.column());
}

QVariant VXTreeModel::getAttribute(int key, const QModelIndex& index) {
    if (key == 47)
        return m_headerHeight;
    if (key == 48)
        return m_headerTextColor;
    if (key == 49)
        return m_headerTextFont;
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    return item ? item->getAttributeItem()->getAttribute(key, index.column()) : QVariant();
}

void VXTreeModel::setAttributeMaxKey(int key, int max, const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (item && !isHeaderKey(key))
        item->getAttributeItem()->setAttributeMaxKey(key, max);
}

int VXTreeModel::getAttributeMaxKey(int key, const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    return item && !isHeaderKey(key) ? item->getAttributeItem()->getAttributeMaxKey(key) : 0;
}

void VXTreeModel::setDefaultAttribute(int key, const QVariant& value, int column) {
    m_defaults.set(key, value, column);
}

QVariant VXTreeModel::getDefaultAttribute(int key, int column) const {
    return m_defaults.get(key, column);
}

void VXTreeModel::setDefaultAttributeMaxKey(int key, int max) {
    m_defaults.setMaxKey(key, max);
}

int VXTreeModel::getDefaultAttributeMaxKey(int key) {
    return m_defaults.maxKey(key);
}

void VXTreeModel::setItemChildListState(const QModelIndex& index, bool open) {
    setAttribute(42, open, index);
}

void VXTreeModel::setHeaderHeight(int height) {
    m_headerHeight = height < 0 ? -1 : height;
}

void VXTreeModel::setHeaderTextColor(QColor color, int) {
    m_headerTextColor = color;
}

void VXTreeModel::setHeaderTextFont(QFont font, int) {
    m_headerTextFont = font;
}

int VXTreeModel::getItemHeight(const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (item) {
        const QVariant h = item->getAttributeItem()->getAttribute(36, index.column());
        if (h.isValid())
            return h.toInt();
    }
    return getDefaultAttribute(36, index.column()).toInt();
}

void* VXTreeModel::getIndexData(const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    return item ? item->getDataItem()->data() : nullptr;
}

void VXTreeModel::setIndexData(void* record, const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (!item)
        return;
    item->getDataItem()->setData(record);
    if (m_factory) {
        m_factory->InstallItemAttribute(item->getAttributeItem(), record);
        emit dataChanged(index, index);
    }
}

QList<QModelIndex> VXTreeModel::indexesByData(void* record) {
    QList<QModelIndex> out;
    for (VXModelItem* item : m_allItems) {
        if (item->getDataItem()->data() != record)
            continue;
        for (int c = 0; c < columnCount(); ++c)
            out << index(static_cast<void*>(item), c);
        break;
    }
    return out;
}

// ---- building -----------------------------------------------------------------------------

VXModelTreeDataItem* VXTreeModel::newItem() {
    auto* item = new VXModelTreeDataItem(nullptr);
    m_allItems.append(item);
    return item;
}

void VXTreeModel::setColumnCount(int n) {
    emit layoutAboutToBeChanged();
    setDefaultAttribute(45, n, 0);
    emit layoutChanged();
}

void VXTreeModel::setRowCount(int n) {
    emit layoutAboutToBeChanged();
    setDefaultAttribute(46, n, 0);
    emit layoutChanged();
}

void VXTreeModel::setSortHelper(VXTreeModelSortHelper* helper) {
    if (helper)
        m_sortHelper = helper;
}

void VXTreeModel::setFactory(VXModelDataFactory* factory) {
    emit layoutAboutToBeChanged();
    if (factory) {
        m_factory = factory;
        // The column count as setColumnCount sets it, inside this one layout change.
        setDefaultAttribute(45, factory->minColumnCount(), 0);
        cleanDataItems();
        createDataItems();
    } else {
        m_factory = nullptr;
        installDefaultModel();
        InstallDefaultItemAttribute();
    }
    emit layoutChanged();
}

void VXTreeModel::setItemType(VXModelItem::VXModelItemType type) {
    if (m_itemType == type)
        return;
    m_itemType = type;
    emit layoutAboutToBeChanged();
    cleanDataItems();
    createDataItems();
    emit layoutChanged();
}

void VXTreeModel::cleanDataItems() {
    m_root = nullptr;
    qDeleteAll(m_allItems);
    m_allItems.clear();
    m_pendingItems.clear();
    m_built.clear();
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList gone;
    for (int i = 0; i < persistent.size(); ++i)
        gone << QModelIndex();
    changePersistentIndexList(persistent, gone);
}

void VXTreeModel::createDataItems() {
    if (!m_factory || m_itemType != VXModelItem::VXModelItemType_TreeData)
        return;
    VXModelTreeDataItem* root = newItem();
    m_root = root;
    m_factory->InstallItemAttribute(root, nullptr);
    m_pendingItems.append(root);
    m_built.clear();
    while (!m_pendingItems.isEmpty())
        createTreeItemChildren(m_pendingItems.last());
}

void VXTreeModel::createTreeItemChildren(VXModelItem* item) {
    if (!m_pendingItems.isEmpty() && m_pendingItems.last() == item)
        m_pendingItems.removeLast();
    if (!item || !m_factory)
        return;
    // A record already in the tree (ids from outside that link back) is not built a second time, so
    // a cycle in a listing cannot make the build run forever.
    QSet<void*>& built = m_built;
    VXModelDataItem* node = item->getDataItem();
    for (void* record = m_factory->getChildNode(node->data()); record;
         record = m_factory->getNextNode(record)) {
        if (built.contains(record))
            continue;
        built.insert(record);
        VXModelTreeDataItem* child = newItem();
        m_factory->InstallItemAttribute(child, record);
        child->setData(record);
        node->addChild(child, node->length());
    }
    for (VXModelItem* c : node->childrenRef())
        m_pendingItems.append(c);
}

void VXTreeModel::installDefaultModel() {
    if (m_factory)
        return;
    if (m_root)
        cleanDataItems();
    const int n = getDefaultAttribute(46, 0).toInt();
    if (m_itemType != VXModelItem::VXModelItemType_TreeData)
        return;
    VXModelTreeDataItem* root = newItem();
    m_root = root;
    for (int i = 0; i < n; ++i)
        root->addChild(newItem(), root->length());
}

void VXTreeModel::InstallDefaultItemAttribute() {
    if (m_factory)
        return;
    for (VXModelItem* item : m_allItems) {
        VXModelAttributeItem* a = item->getAttributeItem();
        for (int key : kDefaultItemKeys)
            a->setAttributeMaxKey(key, getDefaultAttributeMaxKey(key));
        for (int key : kDefaultItemKeys)
            a->setAttribute(key, getDefaultAttribute(key, 0), 0);
    }
}

bool VXTreeModel::changeCurrentRoot(const QModelIndex& index) {
    VXModelItem* item = ownsIndex(index) ? itemOf(index) : nullptr;
    if (!item)
        return false;
    beginResetModel();
    m_root = item;
    endResetModel();
    return true;
}

bool VXTreeModel::changeCurrentRootToParent() {
    if (!m_root || !m_root->getDataItem()->parent())
        return false;
    beginResetModel();
    m_root = m_root->getDataItem()->parent()->getModelItemFromDataItem();
    endResetModel();
    return true;
}

// ---- rows and columns ---------------------------------------------------------------------

bool VXTreeModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (count <= 0 || row < 0)
        return false;
    VXModelItem* node = nodeFor(parent);
    if (!node || row > node->getDataItem()->length() || m_itemType != VXModelItem::VXModelItemType_TreeData)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        node->getDataItem()->addChild(newItem(), row);
    endInsertRows();
    return true;
}

bool VXTreeModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (count <= 0 || row < 0)
        return false;
    VXModelItem* node = nodeFor(parent);
    // A range past the last child is refused whole: announcing rows the node lacks would corrupt
    // every attached view.
    if (!node || row + count > node->getDataItem()->length())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    VXModelDataItem* n = node->getDataItem();
    for (int i = 0; i < count; ++i)
        n->remove(n->child(row));
    endRemoveRows();
    return true;
}

bool VXTreeModel::insertColumns(int column, int count, const QModelIndex& parent) {
    if (count <= 0 || column < 0 || column > columnCount())
        return false;
    beginInsertColumns(parent, column, column + count - 1);
    const int n = getDefaultAttribute(45, 0).toInt() + count;
    setDefaultAttribute(45, n, parent.column());
    for (VXModelItem* item : m_allItems) {
        VXModelAttributeItem* a = item->getAttributeItem();
        for (int key : kColumnKeys) {
            const int m = a->getAttributeMaxKey(key);
            if (m + 1 < column)
                continue;
            a->setAttributeMaxKey(key, m + count);
            for (int i = m + count; i >= column + count; --i)
                a->setAttribute(key, a->getAttribute(key, i - count), i);
            for (int i = column; i < column + count; ++i)
                a->setAttribute(key, QVariant(), i);
        }
    }
    for (int i = n - 1; i >= column + count; --i) {
        m_headerTexts[i] = headerData(i - count, Qt::Horizontal, Qt::DisplayRole);
        if (m_factory)
            m_factory->setColumnDataType(i, m_factory->getColumnDataType(i - count));
    }
    for (int i = column; i < column + count; ++i) {
        m_headerTexts.remove(i);
        if (m_factory)
            m_factory->setColumnDataType(i, VXModelDataFactory::VXDataType_None);
    }
    endInsertColumns();
    return true;
}

bool VXTreeModel::removeColumns(int column, int count, const QModelIndex& parent) {
    if (count <= 0 || column < 0 || column + count > columnCount())
        return false;
    beginRemoveColumns(parent, column, column + count - 1);
    const int n = getDefaultAttribute(45, 0).toInt() - count;
    setDefaultAttribute(45, n, parent.column());
    for (VXModelItem* item : m_allItems) {
        VXModelAttributeItem* a = item->getAttributeItem();
        for (int key : kColumnKeys) {
            const int m = a->getAttributeMaxKey(key);
            if (m < column)
                continue;
            for (int i = column; i <= m - count; ++i)
                a->setAttribute(key, a->getAttribute(key, i + count), i);
            for (int i = qMax(column, m - count + 1); i <= m; ++i)
                a->setAttribute(key, QVariant(), i);
            a->setAttributeMaxKey(key, qMax(0, m - count));
        }
    }
    for (int i = column; i < n; ++i) {
        m_headerTexts[i] = headerData(i + count, Qt::Horizontal, Qt::DisplayRole);
        if (m_factory)
            m_factory->setColumnDataType(i, m_factory->getColumnDataType(i + count));
    }
    for (int i = n; i < n + count; ++i) {
        m_headerTexts.remove(i);
        if (m_factory)
            m_factory->setColumnDataType(i, VXModelDataFactory::VXDataType_None);
    }
    endRemoveColumns();
    return true;
}

// ---- sorting ------------------------------------------------------------------------------

void VXTreeModel::sort(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    if (!m_sortHelper || !m_root)
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<VXModelItem*> lists{m_root};
    for (int i = 0; i < lists.size(); ++i)
        for (VXModelItem* c : lists[i]->getDataItem()->childrenRef())
            if (c && attrBool(c, 35, 0) && attrBool(c, 42, 0))
                lists.append(c);
    const int dataType = m_factory ? m_factory->getColumnDataType(column) : 1;
    for (VXModelItem* node : lists) {
        QList<VXModelItem*>& children = node->getDataItem()->childrenRef();
        m_sortHelper->sortChildList(dataType, column, children, order);
        // Files ahead of folders, each group in the helper's order. One pass: a list of thousands of
        // files is ranked in linear time, each item's kind read once.
        QList<VXModelItem*> folders;
        int files = 0;
        for (int i = 0; i < children.size(); ++i) {
            VXModelItem* c = children[i];
            if (attrBool(c, 35, 0))
                folders.append(c);
            else
                children[files++] = c;
        }
        for (int i = 0; i < folders.size(); ++i)
            children[files + i] = folders[i];
    }
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after << index(old.internalPointer(), old.column());
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit signalSortComplete();
}
