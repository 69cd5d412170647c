/*
 * Turns a flat list of file records into the tree that a VXModelDataFactory model walks.
 * importExportSourceData() has to run first: it groups the records by parent ID in mTree, leaving
 * out the busy ones. getChildNode() and getNextNode() then move through those groups, and
 * InstallItemAttribute() fills the row for a node. The nodes are pointers into the caller's
 * fileList, so that list must outlive the tree and must not be resized meanwhile.
 */
#include <subpanelfilemanager/FileManagerExportFactory.h>

#include <vxtoolkit/VXModelItem.h>

#include <QDateTime>

namespace {
constexpr int kTopLevel = -1;
} // namespace

FileManagerExportFactory::FileManagerExportFactory(QObject* parent) : VXModelDataFactory(parent) {}

// Compares the name without its last extension: "a.b.mp4" is looked up as "a.b", and a name
// without a dot is looked up whole. The match is case-sensitive.
bool FileManagerExportFactory::isBusy(const std::wstring& name, const QList<QString>& busyNames) {
    if (busyNames.isEmpty())
        return false;
    const QString text = QString::fromStdWString(name);
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return busyNames.contains(dot < 0 ? text : text.left(dot));
}

void FileManagerExportFactory::importExportSourceData(const FileManagerDefine::_tagFileParam* list,
                                                      FileManagerDefine::_emINFO_TYPE,
                                                      QList<QString> busyNames) {
    mTree.clear();
    if (list) {
        // The records received, never past the array.
        const int count = static_cast<int>(
            qMin<long long>(qMax(list->num, 0), static_cast<long long>(list->fileList.size())));
        auto* items = const_cast<Info*>(list->fileList.data());
        for (int i = 0; i < count; ++i) {
            // Children of a skipped folder are still grouped under its ID, but no walk from the
            // root reaches them, since their parent is in no group.
            if (isBusy(items[i].wstrName, busyNames))
                continue;
            mTree[items[i].iParentID].append(&items[i]);
        }
    }
    mMinColumnCount = 1;
    mColumnKinds[0] = VXDataType_Name;
}

VXModelDataFactory::VXDataType FileManagerExportFactory::getColumnDataType(int column) {
    if (column == 1)
        return VXDataType_DateTime;
    return mColumnKinds.value(column, VXDataType_None);
}

void* FileManagerExportFactory::getChildNode(void* node) {
    // Null stands for the root, so records whose parent ID is -1 form the top level.
    const int key = node ? static_cast<Info*>(node)->iID : kTopLevel;
    const auto it = mTree.constFind(key);
    return it == mTree.constEnd() || it->isEmpty() ? nullptr : it->first();
}

void* FileManagerExportFactory::getNextNode(void* node) {
    if (!node)
        return nullptr;
    auto* item = static_cast<Info*>(node);
    const auto it = mTree.constFind(item->iParentID);
    if (it == mTree.constEnd())
        return nullptr;
    // The position is searched by pointer at each step, so walking n siblings costs on the order
    // of n * n comparisons.
    const int at = it->indexOf(item);
    return at < 0 || at + 1 >= it->size() ? nullptr : it->at(at + 1);
}

void FileManagerExportFactory::InstallItemAttribute(VXModelAttributeItem* row, void* node) {
    if (!row)
        return;
    if (!node) {
        // The root row: its children, the top-level rows, take part in sorting.
        row->setAttributeMaxKey(42, 0);
        row->setAttribute(42, true, 0);
        return;
    }
    const Info& item = *static_cast<Info*>(node);
    const int last = mMinColumnCount - 1;
    row->setAttributeMaxKey(0, last);
    row->setAttributeMaxKey(50, last);
    for (int c = 0; c <= last; ++c) {
        if (getColumnDataType(c) != VXDataType_Name)
            continue;
        row->setAttribute(0, QString::fromStdWString(item.wstrName), c);
        row->setAttribute(50,
                          QDateTime(QDate(item.iYear, item.iMonth, item.iDay),
                                    QTime(item.iHour, item.iMinute, item.iSecond)),
                          c);
    }
    // Key 2 repeats the text stored under key 0, so this has to come after the loop that sets the
    // names.
    row->setAttributeMaxKey(2, last);
    for (int c = 0; c <= last; ++c)
        row->setAttribute(2, row->getAttribute(0, c).toString(), c);
    row->setAttributeMaxKey(7, last);
    for (int c = 0; c <= last; ++c)
        if (getColumnDataType(c) == VXDataType_Name)
            row->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), c);
    const struct {
        int key;
        QVariant value;
    } fixed[] = {{10, int(Qt::Unchecked)},
                 {33, true},
                 {36, 64},
                 {37, true},
                 {38, QVariant()},
                 {39, 0},
                 {40, true},
                 {43, 1},
                 {44, 0}};
    // An entry with an invalid QVariant, such as key 38, gets its maximum key but no value.
    for (const auto& f : fixed) {
        row->setAttributeMaxKey(f.key, 0);
        if (f.value.isValid())
            row->setAttribute(f.key, f.value, 0);
    }
}
