/*
 * Turns a flat list of file entries into the tree that a view shows. An import groups the entries
 * by parent id in mTree, getChildNode() and getNextNode() walk those groups, and
 * InstallItemAttribute() fills a row's numbered display attributes column by column. The map holds
 * pointers into the caller's array, not copies, so that array must stay alive and must not be
 * resized while the factory is in use. An import has to come before the walk, since it sets both
 * the groups and the column types.
 */
#include <subpanelmediaplayer/MediaPlayerOpenFactory.h>

#include <vxtoolkit/VXModelItem.h>

#include <cmnfw/ILogManager.h>

#include <QColor>
#include <QDateTime>
#include <QIcon>

namespace {
constexpr const char* kModule = "MediaPlayer-OpenDialog";
// Parent id of the entries at the root, and so the key under which their group is stored.
constexpr int kTopLevel = -1;
} // namespace

MediaPlayerOpenFactory::MediaPlayerOpenFactory(QObject* parent) : VXModelDataFactory(parent) {}

// Cuts at the last dot: "a.b.mp4" gives "a.b", and a name without a dot comes back whole.
QString MediaPlayerOpenFactory::baseName(const std::wstring& name) {
    const QString text = QString::fromStdWString(name);
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

void MediaPlayerOpenFactory::import(const FileManagerDefine::_tagFileParam* param,
                                    FileManagerDefine::_emINFO_TYPE type, const QList<QString>* excluded) {
    // Clearing comes before the null test, so a null param leaves an empty tree that still gets
    // its two columns below.
    mTree.clear();
    mInfoType = type;
    if (param) {
        // The entries received so far, never past the array.
        const int count =
            qMin<long long>(qMax(param->num, 0), static_cast<long long>(param->fileList.size()));
        // Nodes are handed out as non-const void pointers, so constness is dropped here; the
        // entries themselves are not written.
        auto* entries = const_cast<Info*>(param->fileList.data());
        // In this mode the rows follow the order of mCurrItemList instead of the array. Ids that
        // have no entry are skipped. The flag is cleared at once, so the next import uses array
        // order again unless it is set anew.
        if (mRename) {
            mRename = false;
            for (int id : mCurrItemList) {
                for (int i = 0; i < count; ++i) {
                    if (entries[i].iID == id) {
                        mTree[entries[i].iParentID].append(&entries[i]);
                        break;
                    }
                }
            }
        } else {
            for (int i = 0; i < count; ++i) {
                // The comparison ignores the extension: "clip.mp4" is left out when the list holds
                // "clip".
                if (excluded && !excluded->isEmpty() && excluded->contains(baseName(entries[i].wstrName))) {
                    LOG_USER_OPERATE(kModule, 200, "%s", "Rec File found");
                    continue;
                }
                mTree[entries[i].iParentID].append(&entries[i]);
            }
        }
    }
    mMinColumnCount = 2;
    mColumnTypes[0] = VXDataType_Name;
    mColumnTypes[1] = VXDataType_DateTime;
}

void MediaPlayerOpenFactory::importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* param,
                                                          FileManagerDefine::_emINFO_TYPE type) {
    import(param, type, nullptr);
}

void MediaPlayerOpenFactory::importFileExplorerSourceData2(const FileManagerDefine::_tagFileParam* param,
                                                           FileManagerDefine::_emINFO_TYPE type,
                                                           QList<QString> names) {
    LOG_USER_OPERATE(kModule, 200, "%s", "importFileExplorerSourceData2");
    import(param, type, &names);
}

void* MediaPlayerOpenFactory::getChildNode(void* node) {
    // A null node stands for the invisible root, whose children are stored under -1.
    const int key = node ? static_cast<Info*>(node)->iID : kTopLevel;
    auto it = mTree.constFind(key);
    return it == mTree.constEnd() || it->isEmpty() ? nullptr : it->first();
}

void* MediaPlayerOpenFactory::getNextNode(void* node) {
    if (!node)
        return nullptr;
    auto* info = static_cast<Info*>(node);
    auto it = mTree.constFind(info->iParentID);
    if (it == mTree.constEnd())
        return nullptr;
    // Siblings are matched by address, so the node must be a pointer handed out since the last
    // import.
    const int at = it->indexOf(info);
    return at < 0 || at + 1 >= it->size() ? nullptr : it->at(at + 1);
}

bool MediaPlayerOpenFactory::isDisabledFolder(const Info& info) const {
    return info.bIsFolder && info.wstrName == mDisablePath;
}

void MediaPlayerOpenFactory::InstallItemAttribute(VXModelAttributeItem* item, void* node) {
    if (!item)
        return;
    if (!node) {
        item->setAttributeMaxKey(42, 0);
        item->setAttribute(42, true, 0);
        return;
    }
    const Info& info = *static_cast<Info*>(node);
    const int n = mMinColumnCount;
    const int last = n - 1;
    const bool topLevel = info.iParentID == kTopLevel;

    item->setAttributeMaxKey(0, last);
    item->setAttributeMaxKey(50, last);
    for (int c = 0; c < n; ++c) {
        switch (getColumnDataType(c)) {
        case VXDataType_Name:
            item->setAttribute(0, QString::fromStdWString(info.wstrName), c);
            break;
        case VXDataType_DateTime: {
            // An impossible date, such as month 0, makes the QDateTime invalid and its text empty.
            const QDateTime when(QDate(info.iYear, info.iMonth, info.iDay),
                                 QTime(info.iHour, info.iMinute, info.iSecond));
            item->setAttribute(0, when.toString(QStringLiteral("yyyy-MM-dd hh:mm")), c);
            item->setAttribute(50, when, c);
            break;
        }
        case VXDataType_Size:
            if (!info.bIsFolder) {
                // Below 1000000 the size is divided by 1000 and shown as MB, from there on by
                // 1000000 and shown as GB: 1500 gives "1.5MB" and 2500000 gives "2.5GB".
                const bool giga = info.iSize >= 1000000;
                const float value = static_cast<float>(info.iSize) / (giga ? 1000000.0f : 1000.0f);
                item->setAttribute(0,
                                   QString::number(static_cast<double>(value), 'f', 1) +
                                       QLatin1String(giga ? "GB" : "MB"),
                                   c);
                item->setAttribute(50, static_cast<float>(info.iSize), c);
            }
            break;
        default:
            break;
        }
    }
    item->setAttributeMaxKey(9, last);
    item->setAttributeMaxKey(2, last);
    // Reads attribute 0 back, so it has to run after the loop that fills it.
    for (int c = 0; c < n; ++c) {
        item->setAttribute(2, item->getAttribute(0, c).toString(), c);
        item->setAttribute(9, QColor(220, 220, 220), c);
    }
    item->setAttributeMaxKey(1, last);
    item->setAttributeMaxKey(7, last);
    for (int c = 0; c < n; ++c) {
        const VXDataType type = getColumnDataType(c);
        if (type == VXDataType_Name)
            item->setAttribute(
                1, info.bIsFolder ? QIcon(QStringLiteral(":/Views/Parts_035_Enable")) : QIcon(), c);
        else if (type == VXDataType_Size || type == VXDataType_None)
            item->setAttribute(1, QVariant(), c);
        if (type == VXDataType_Name || type == VXDataType_DateTime)
            item->setAttribute(7, 129, c);
        else if (type == VXDataType_Size)
            item->setAttribute(7, 130, c);
    }
    item->setAttribute(10, 0, 0);
    item->setAttribute(33, true, 0);
    item->setAttributeMaxKey(34, last);
    // True for a root entry unless it is the disabled folder. An entry inside a folder gets false
    // whatever its name.
    const bool open = topLevel && !isDisabledFolder(info);
    for (int c = 0; c < n; ++c) {
        const VXDataType type = getColumnDataType(c);
        if (type == VXDataType_Name)
            item->setAttribute(34, open, c);
        else if (type == VXDataType_DateTime || type == VXDataType_Size)
            item->setAttribute(34, false, c);
    }
    item->setAttribute(35, info.bIsFolder, 0);
    item->setAttribute(36, 64, 0);
    item->setAttribute(37, open, 0);
    item->setAttribute(38, 60, 0);
    item->setAttribute(39, 64, 0);
    item->setAttribute(40, true, 0);
    item->setAttribute(41, 0, 0);
    item->setAttribute(42, false, 0);
    item->setAttribute(44, 0, 0);
}
