/*
 * Presents file listings and service log records to a model as a tree of opaque node pointers. An
 * import function sets the source, the column types and m_dataKind, and that number then selects
 * the functions behind getChildNode(), getNextNode() and InstallItemAttribute(). A walk starts
 * from a null node, goes on by first child and next sibling, and each record becomes item
 * attributes stored by key and column. Nodes are plain pointers to the records, so they hold only
 * as long as the imported source does.
 */
#include <vxtoolkit/VXModelDataDefaultFactory.h>

#include <QDateTime>
#include <QFont>
#include <QIcon>

using FileManagerDefine::_tagFileInfo;
using SystemSetupDef::tagLogInfoParam;

namespace {

// A size in thousands of bytes as the lists show it: "1.2MB" below a million, "1.0GB" from there.
QString sizeText(int kb) {
    // The limit is tested before rounding: 1234 gives "1.2MB", 1000000 gives "1.0GB", but 999999
    // still takes this branch and shows as "1000.0MB".
    if (kb < 1000000)
        return QString::number(static_cast<double>(static_cast<float>(kb) / 1000.0f), 'f', 1) +
               QStringLiteral("MB");
    return QString::number(static_cast<double>(static_cast<float>(kb) / 1000.0f / 1000.0f), 'f', 1) +
           QStringLiteral("GB");
}

QDateTime dateTimeOf(const _tagFileInfo& r) {
    // An impossible date, such as month 13, gives an invalid QDateTime, whose toString() is empty,
    // so the column shows blank.
    return QDateTime(QDate(r.iYear, r.iMonth, r.iDay), QTime(r.iHour, r.iMinute, r.iSecond), Qt::LocalTime);
}

void setCommonFlags(VXModelAttributeItem* item) {
    item->setAttribute(10, 0, 0);
    item->setAttribute(33, true, 0);
}

} // namespace

// The argument is ignored and the base gets null, so a parent passed here does not come to own the
// factory.
VXModelDataDefaultFactory::VXModelDataDefaultFactory(QObject*) : VXModelDataFactory(nullptr) {}

VXModelDataDefaultFactory::~VXModelDataDefaultFactory() {
    // Frees the list only; the log records it points to belong to whoever imported them.
    delete m_serviceLog;
}

void* VXModelDataDefaultFactory::getChildNode(void* node) {
    switch (m_dataKind) {
    case 0:
        return getFileExplorerChildNode(node);
    case 2:
        return getServiceLogChildNode(node);
    case 3:
        return getServiceDeviceChildNode(node);
    // A kind without a case here looks like an empty tree.
    default:
        return nullptr;
    }
}

void* VXModelDataDefaultFactory::getNextNode(void* node) {
    switch (m_dataKind) {
    case 0:
        return getFileExplorerNextNode(node);
    case 2:
        return getServiceLogNextNode(node);
    case 3:
        return getServiceDeviceNextNode(node);
    default:
        return nullptr;
    }
}

void VXModelDataDefaultFactory::InstallItemAttribute(VXModelAttributeItem* item, void* record) {
    switch (m_dataKind) {
    case 0:
        InstallFileExplorerItemAttribute(item, record);
        break;
    case 2:
        InstallServiceLogItemAttribute(item, record);
        break;
    case 3:
        InstallServiceDeviceItemAttribute(item, record);
        break;
    default:
        break;
    }
}

_tagFileInfo* VXModelDataDefaultFactory::getFirstChildNode(QList<_tagFileInfo*>* list) {
    return list && !list->isEmpty() ? list->first() : nullptr;
}

// ---- loading ------------------------------------------------------------------------------

void VXModelDataDefaultFactory::importSourceData(const FileManagerDefine::_tagFileParam& param) {
    // Destroys the copies of the previous listing, so nodes handed out from it must no longer be
    // used.
    m_ownRecords.clear();
    m_children.clear();
    // Creates the top-level list even for an empty listing; the fallback below and the navigation
    // look under -1.
    m_children[-1];
    // The announced size is not relied on: 5 with three records gives 3, and a negative size gives
    // 0.
    const int n = qMax(0, qMin(param.size, static_cast<int>(param.fileList.size())));
    for (int i = 0; i < n; ++i) {
        m_ownRecords.push_back(param.fileList[static_cast<size_t>(i)]);
        // Every folder gets its list in this first pass, because a record may come before its
        // folder in the listing. Pointers to the copies are taken only in the second pass, when no
        // further push_back can move them.
        if (m_ownRecords.back().bIsFolder)
            m_children[m_ownRecords.back().iID];
    }
    // A record whose parent is no folder of this listing shows at the top level.
    for (Info& r : m_ownRecords) {
        auto list = m_children.find(r.iParentID);
        if (list != m_children.end())
            list->append(&r);
        else
            m_children[-1].append(&r);
    }
    m_minColumnCount = 3;
    m_columnTypes = {{0, VXDataType_Name}, {1, VXDataType_Size}, {2, VXDataType_DateTime}};
    m_dataKind = 0;
}

void VXModelDataDefaultFactory::importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* param,
                                                             FileManagerDefine::_emINFO_TYPE infoType) {
    // Unlike importSourceData(), this adds to the child lists already present instead of clearing
    // them, so several folders can be loaded one after another.
    m_infoType = infoType;
    if (param) {
        const int n = qMax(0, qMin(param->num, static_cast<int>(param->fileList.size())));
        for (int i = 0; i < n; ++i) {
            // The records are not copied: the caller must keep param and its fileList unchanged
            // while nodes are in use. A record is filed under its parent's ID even if that folder
            // is unknown, and is then reached only through a node with that ID.
            auto* r = const_cast<Info*>(&param->fileList[static_cast<size_t>(i)]);
            m_children[r->iParentID].append(r);
        }
    }
    m_minColumnCount = 3;
    // Date comes before size here, the reverse of importSourceData(); installFileColumns() asks
    // for each column's type and so follows either order.
    m_columnTypes = {{0, VXDataType_Name}, {1, VXDataType_DateTime}, {2, VXDataType_Size}};
    m_dataKind = 0;
}

void VXModelDataDefaultFactory::importServiceLogData(QList<tagLogInfoParam*>* list) {
    // The old copy goes with the new one.
    delete m_serviceLog;
    // Copies the pointers, not the records: the caller may drop its list but must keep the records
    // alive.
    m_serviceLog = new QList<tagLogInfoParam*>(list ? *list : QList<tagLogInfoParam*>());
    m_minColumnCount = 1;
    // Only column 0 is set, and types left by an earlier file import may remain for columns 1 and
    // 2; the column count of 1 keeps the loops away from them.
    m_columnTypes[0] = VXDataType_Name;
    m_dataKind = 2;
}

// ---- navigation ---------------------------------------------------------------------------

void* VXModelDataDefaultFactory::getFileExplorerChildNode(void* node) {
    // A null node stands for the invisible root, whose children are filed under -1.
    const int id = node ? static_cast<Info*>(node)->iID : -1;
    auto list = m_children.constFind(id);
    // An empty folder has an entry with an empty list, on which first() must not be called.
    if (list == m_children.constEnd() || list->isEmpty())
        return nullptr;
    return list->first();
}

void* VXModelDataDefaultFactory::getFileExplorerNextNode(void* node) {
    if (!node)
        return nullptr;
    auto* r = static_cast<Info*>(node);
    auto list = m_children.constFind(r->iParentID);
    // importSourceData() files a record with an unknown parent at the top level but leaves its
    // iParentID alone, so its siblings have to be looked up there.
    if (list == m_children.constEnd())
        list = m_children.constFind(-1);
    if (list == m_children.constEnd())
        return nullptr;
    const int i = list->indexOf(r);
    // Of three siblings, the one at index 2 has no next, since 3 is not below 3; a record not
    // found gives -1 and also ends the walk. The search starts from the front at each step, so a
    // walk slows down as a folder grows.
    return i >= 0 && i + 1 < list->size() ? list->at(i + 1) : nullptr;
}

void* VXModelDataDefaultFactory::getFileChildNode(void* node) {
    return getFileExplorerChildNode(node);
}

void* VXModelDataDefaultFactory::getFileNextNode(void* node) {
    return getFileExplorerNextNode(node);
}

void* VXModelDataDefaultFactory::getServiceLogChildNode(void* node) {
    // The log is a flat list: only the root has children.
    if (node || !m_serviceLog || m_serviceLog->isEmpty())
        return nullptr;
    return m_serviceLog->first();
}

void* VXModelDataDefaultFactory::getServiceLogNextNode(void* node) {
    if (!node || !m_serviceLog)
        return nullptr;
    const int i = m_serviceLog->indexOf(static_cast<tagLogInfoParam*>(node));
    return i >= 0 && i + 1 < m_serviceLog->size() ? m_serviceLog->at(i + 1) : nullptr;
}

// ---- attributes ---------------------------------------------------------------------------

void VXModelDataDefaultFactory::installFileColumns(VXModelAttributeItem* item, const Info& r, bool explorer) {
    const int n = m_minColumnCount;
    for (int key : {0, 1, 2, 7, 50})
        item->setAttributeMaxKey(key, n - 1);
    // For the explorer the caller sets key 34 itself, once for the whole row.
    if (!explorer)
        item->setAttributeMaxKey(34, n - 1);
    for (int c = 0; c < n; ++c) {
        const VXDataType t = getColumnDataType(c);
        // Starts invalid for each column, so a column of no known type stores an empty value and
        // empty text instead of its neighbour's.
        QVariant shown;
        if (t == VXDataType_Name) {
            shown = QString::fromStdWString(r.wstrName);
            item->setAttribute(7, 129, c);
            item->setAttribute(1, r.bIsFolder ? QIcon(QStringLiteral(":/Views/Parts_035_Enable")) : QIcon(),
                               c);
        } else if (t == VXDataType_Size) {
            if (explorer) {
                shown = sizeText(r.iSize);
                // The text has lost digits, so the full number is kept beside it: 1234 shows as
                // "1.2MB" while key 50 holds 1234.
                item->setAttribute(50, static_cast<float>(r.iSize), c);
            } else {
                shown = r.iSize;
            }
            item->setAttribute(7, 130, c);
            item->setAttribute(1, QVariant(), c);
        } else if (t == VXDataType_DateTime) {
            if (explorer) {
                const QDateTime when = dateTimeOf(r);
                shown = when.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
                item->setAttribute(50, when, c);
            } else {
                // The plain listing stores the date itself and drops the time of day.
                shown = QDate(r.iYear, r.iMonth, r.iDay);
            }
            item->setAttribute(7, explorer ? 129 : 130, c);
        } else {
            item->setAttribute(1, QVariant(), c);
        }
        item->setAttribute(0, shown, c);
        // Text form of the same value: a plain size becomes its digits and a QDate its ISO form,
        // such as 2020-03-05.
        item->setAttribute(2, shown.toString(), c);
        if (!explorer && t != VXDataType_None)
            item->setAttribute(34, t == VXDataType_Name, c);
    }
}

void VXModelDataDefaultFactory::InstallFileExplorerItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    if (!record) {
        // A row without a record gets this mark and nothing else; rows with a record have key 42
        // set to false further down.
        item->setAttribute(42, true, 0);
        return;
    }
    const Info& r = *static_cast<Info*>(record);
    installFileColumns(item, r, true);
    setCommonFlags(item);
    // One value per row, all in column 0. Key 37 depends on the record and the import: it is true
    // for iParentID -1, except when the info type is 6, and false inside a folder.
    const struct {
        int key;
        QVariant value;
    } flags[] = {{34, false}, {35, r.bIsFolder}, {36, 80},   {37, r.iParentID == -1 && m_infoType != 6},
                 {38, 60},    {39, 60},          {40, true}, {41, 0},
                 {42, false}, {43, 1},           {44, 0}};
    for (const auto& f : flags) {
        item->setAttributeMaxKey(f.key, 0);
        item->setAttribute(f.key, f.value, 0);
    }
}

void VXModelDataDefaultFactory::InstallFileItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    if (!record) {
        item->setAttribute(42, true, 0);
        return;
    }
    const Info& r = *static_cast<Info*>(record);
    // installFileColumns() writes key 34 again for each typed column, so in the end it is true for
    // the name column and false for size and date.
    item->setAttribute(34, true, 0);
    QFont font(QStringLiteral("Khmer OS"));
    font.setPointSize(20);
    item->setAttribute(6, font, 0);
    installFileColumns(item, r, false);
    item->setAttribute(35, r.bIsFolder, 0);
}

void VXModelDataDefaultFactory::InstallServiceLogDisplay(VXModelAttributeItem* item, void* record) {
    // The record is used without a null test; InstallServiceLogItemAttribute() returns before this
    // call when there is none.
    const auto* e = static_cast<tagLogInfoParam*>(record);
    for (int c = 0; c < m_minColumnCount; ++c)
        if (getColumnDataType(c) == VXDataType_Name)
            item->setAttribute(0, QString::fromStdWString(e->wstrFileName), c);
}

void VXModelDataDefaultFactory::InstallServiceLogDecoration(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < m_minColumnCount; ++c)
        if (getColumnDataType(c) == VXDataType_Name)
            item->setAttribute(1, QVariant(), c);
}

void VXModelDataDefaultFactory::InstallServiceLogTextAlignment(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < m_minColumnCount; ++c) {
        const VXDataType t = getColumnDataType(c);
        if (t == VXDataType_Size || t == VXDataType_DateTime)
            item->setAttribute(7, 130, c);
        else if (t == VXDataType_Name)
            item->setAttribute(7, 129, c);
    }
}

void VXModelDataDefaultFactory::InstallServiceLogEditable(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < m_minColumnCount; ++c)
        if (getColumnDataType(c) != VXDataType_None)
            item->setAttribute(34, false, c);
}

void VXModelDataDefaultFactory::InstallServiceLogItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    if (!record) {
        item->setAttribute(42, true, 0);
        return;
    }
    const int n = m_minColumnCount;
    for (int key : {0, 1, 2, 7, 34})
        item->setAttributeMaxKey(key, n - 1);
    InstallServiceLogDisplay(item, record);
    // Reads back what InstallServiceLogDisplay() has just stored under key 0, so it has to come
    // after that call.
    for (int c = 0; c < n; ++c)
        item->setAttribute(2, item->getAttribute(0, c).toString(), c);
    InstallServiceLogDecoration(item, record);
    InstallServiceLogTextAlignment(item, record);
    InstallServiceLogEditable(item, record);
    setCommonFlags(item);
    // Unlike the explorer's table, nothing here depends on the record: every log row gets the same
    // values.
    const struct {
        int key;
        QVariant value;
    } flags[] = {{35, false}, {36, 64}, {37, true},  {38, 60}, {39, 60},
                 {40, true},  {41, 0},  {42, false}, {43, 0},  {44, 0}};
    for (const auto& f : flags) {
        item->setAttributeMaxKey(f.key, 0);
        item->setAttribute(f.key, f.value, 0);
    }
}
