#include <vxtoolkit/VXTreeModel.h>

#include <QDateTime>

#include <algorithm>

namespace {

QVariant attr(VXModelItem* item, int role, int key) {
    return item->getAttributeItem()->getAttribute(role, key);
}

QString nameOf(VXModelItem* item) {
    return attr(item, Qt::DisplayRole, 0).toString();
}

} // namespace

VXTreeModelDefaultSortHelper::VXTreeModelDefaultSortHelper(QObject*) : VXTreeModelSortHelper(nullptr) {}

bool VXTreeModelDefaultSortHelper::FileNameAscending(VXModelItem* a, VXModelItem* b) {
    return QString::localeAwareCompare(nameOf(a), nameOf(b)) < 0;
}

bool VXTreeModelDefaultSortHelper::FileNameDescending(VXModelItem* a, VXModelItem* b) {
    return QString::localeAwareCompare(nameOf(b), nameOf(a)) < 0;
}

bool VXTreeModelDefaultSortHelper::FileDateTimeAscending(VXModelItem* a, VXModelItem* b) {
    const QDateTime da = attr(a, 50, 1).toDateTime(), db = attr(b, 50, 1).toDateTime();
    return da == db ? FileNameAscending(a, b) : da < db;
}

bool VXTreeModelDefaultSortHelper::FileDateTimeDescending(VXModelItem* a, VXModelItem* b) {
    const QDateTime da = attr(a, 50, 1).toDateTime(), db = attr(b, 50, 1).toDateTime();
    return da == db ? FileNameAscending(a, b) : db < da;
}

bool VXTreeModelDefaultSortHelper::FileSizeAscending(VXModelItem* a, VXModelItem* b) {
    const float sa = attr(a, 50, 2).toFloat(), sb = attr(b, 50, 2).toFloat();
    return sa == sb ? FileNameAscending(a, b) : sa < sb;
}

bool VXTreeModelDefaultSortHelper::FileSizeDescending(VXModelItem* a, VXModelItem* b) {
    const float sa = attr(a, 50, 2).toFloat(), sb = attr(b, 50, 2).toFloat();
    return sa == sb ? FileNameAscending(a, b) : sb < sa;
}

void VXTreeModelDefaultSortHelper::sortChildList(int dataType, int column, QList<VXModelItem*>& children,
                                                 Qt::SortOrder order) {
    if (children.isEmpty() || !children.first())
        return;
    VXModelDataItem* parent = children.first()->getDataItem()->parent();
    VXModelItem* parentItem = parent ? parent->getModelItemFromDataItem() : nullptr;
    VXModelAttributeItem* parentAttributes = parentItem ? parentItem->getAttributeItem() : nullptr;
    // Only lists whose parent is no folder are sorted (in the file lists, the current root's items).
    if (!parentAttributes || parentAttributes->getAttribute(35, 0).toBool())
        return;
    bool (*less)(VXModelItem*, VXModelItem*) = nullptr;
    const bool ascending = order == Qt::AscendingOrder;
    if (dataType == 3 && column == 1)
        less = ascending ? FileDateTimeAscending : FileDateTimeDescending;
    else if (dataType == 2 && column == 2)
        less = ascending ? FileSizeAscending : FileSizeDescending;
    else
        less = ascending ? FileNameAscending : FileNameDescending;
    std::sort(children.begin(), children.end(), less);
}
