/*
 * Turns a flat list of file records into the rows of a tree table and supplies the editor for
 * renaming a row. An import groups pointers to the records by parent id; the child and next
 * lookups then walk those groups, and each node they return can be handed to InstallItemAttribute
 * to fill its row. The category stored by the import also decides the size units, which rows are
 * open and how a name may be edited, so the import has to come before the other calls. Nodes are
 * the caller's own records, not copies.
 */
#include <subpanelfilemanager/FileManagerExplorerFactory.h>

#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXModelItem.h>

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QRegExp>

namespace {
// Parent id carried by the records of the first level; it also stands in for the null root node.
constexpr int kTopLevel = -1;

bool countsIn1024(FileManagerDefine::_emINFO_TYPE category) {
    return category == FileManagerDefine::INFO_TYPE_RECORDING ||
           category == FileManagerDefine::INFO_TYPE_STREAMING;
}

// Recordings, streams and projects are renamed without their extension, which the list keeps.
bool editsBaseName(FileManagerDefine::_emINFO_TYPE category) {
    return countsIn1024(category) || category == FileManagerDefine::INFO_TYPE_PROJECT;
}
} // namespace

FileManagerExplorerFactory::FileManagerExplorerFactory(QObject* parent) : VXModelDataFactory(parent) {}

// The tree keeps pointers into the list's storage, so that list must stay alive and unmoved until
// the next import. A null list leaves the tree empty but still sets the category and columns.
void FileManagerExplorerFactory::importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* list,
                                                              FileManagerDefine::_emINFO_TYPE category) {
    mTree.clear();
    mCategory = category;
    if (list) {
        // The records received, never past the array.
        const int count = static_cast<int>(
            qMin<long long>(qMax(list->num, 0), static_cast<long long>(list->fileList.size())));
        // With num 5 and 3 stored records, count is 3; a negative num gives 0.
        auto* items = const_cast<Info*>(list->fileList.data());
        // One-shot: the rows follow the id order of mCurrItemList instead of the list's order, so
        // a renamed row can keep its place. Ids without a record are skipped, and the next import
        // uses the list's order again.
        if (mRename) {
            mRename = false;
            for (int id : mCurrItemList) {
                for (int i = 0; i < count; ++i) {
                    if (items[i].iID == id) {
                        mTree[items[i].iParentID].append(&items[i]);
                        break;
                    }
                }
            }
        } else {
            for (int i = 0; i < count; ++i)
                mTree[items[i].iParentID].append(&items[i]);
        }
    }
    mMinColumnCount = 3;
    mColumnKinds[0] = VXDataType_Name;
    mColumnKinds[1] = VXDataType_DateTime;
    mColumnKinds[2] = VXDataType_Size;
}

// A null node stands for the root, so it yields the first top-level record.
void* FileManagerExplorerFactory::getChildNode(void* node) {
    const int key = node ? static_cast<Info*>(node)->iID : kTopLevel;
    const auto it = mTree.constFind(key);
    return it == mTree.constEnd() || it->isEmpty() ? nullptr : it->first();
}

void* FileManagerExplorerFactory::getNextNode(void* node) {
    if (!node)
        return nullptr;
    auto* item = static_cast<Info*>(node);
    const auto it = mTree.constFind(item->iParentID);
    if (it == mTree.constEnd())
        return nullptr;
    // Siblings are found by pointer identity, so only a node from the current import has a
    // successor; one that isn't found ends the walk.
    const int at = it->indexOf(item);
    return at < 0 || at + 1 >= it->size() ? nullptr : it->at(at + 1);
}

// True only for top-level rows outside the font category, except the folder named by mDisablePath.
bool FileManagerExplorerFactory::isOpen(const Info& item) const {
    return item.iParentID == kTopLevel && mCategory != FileManagerDefine::INFO_TYPE_FONT &&
           !(item.bIsFolder && item.wstrName == mDisablePath);
}

// Recordings and streams step by 1024, the rest by 1000: 1536 gives "1.5MB" for a recording,
// 2500000 gives "2.5GB" for a logo. The limit itself already counts as GB, so 1048576 shows as
// "1.0GB" for a recording.
QString FileManagerExplorerFactory::sizeText(int kiloBytes, FileManagerDefine::_emINFO_TYPE category) {
    const double divisor = countsIn1024(category) ? 1024.0 : 1000.0;
    const int limit = countsIn1024(category) ? 1048576 : 1000000;
    if (kiloBytes < limit)
        return QString::number(kiloBytes / divisor, 'f', 1) + QLatin1String("MB");
    return QString::number(kiloBytes / divisor / divisor, 'f', 1) + QLatin1String("GB");
}

int FileManagerExplorerFactory::maxNameLength(FileManagerDefine::_emINFO_TYPE category,
                                              const QString& suffix) {
    if (category == FileManagerDefine::INFO_TYPE_PROJECT)
        return 20;
    if (countsIn1024(category))
        return 23;
    // For logos and titles the suffix is a folder marker rather than an extension, and it selects
    // the shorter limit.
    if (suffix == QLatin1String(CURRENT_SELECT_TITLE_FOLDER))
        return 20;
    // The extension uses up part of the 64 characters: ".ttf" leaves 60.
    return 64 - suffix.size();
}

// The "]" straight after "^" is a literal member of the excluded set; moved elsewhere it would
// close the set early. An empty name matches, since the count starts at 0.
QString FileManagerExplorerFactory::namePattern(int max) {
    return QStringLiteral("[^][=|/\\\\:;,.*<>?\"]{0,") + QString::number(max) + QStringLiteral("}$");
}

void FileManagerExplorerFactory::InstallItemAttribute(VXModelAttributeItem* row, void* node) {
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
    const bool open = isOpen(item);
    // These keys are written for each column, so their range is widened to the last column before
    // any value is set.
    for (int key : {0, 50, 2, 9, 1, 7, 34})
        row->setAttributeMaxKey(key, last);
    for (int c = 0; c <= last; ++c) {
        switch (getColumnDataType(c)) {
        case VXDataType_Name:
            row->setAttribute(0, QString::fromStdWString(item.wstrName), c);
            row->setAttribute(1, item.bIsFolder ? QIcon(QStringLiteral(":/Views/Parts_035_Enable")) : QIcon(),
                              c);
            row->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), c);
            row->setAttribute(34, open, c);
            break;
        case VXDataType_DateTime: {
            const QDateTime when(QDate(item.iYear, item.iMonth, item.iDay),
                                 QTime(item.iHour, item.iMinute, item.iSecond));
            row->setAttribute(0, when.toString(QStringLiteral("yyyy-MM-dd hh:mm")), c);
            // Key 50 holds the full date and time, including the seconds the text drops.
            row->setAttribute(50, when, c);
            row->setAttribute(7, int(Qt::AlignLeft | Qt::AlignVCenter), c);
            row->setAttribute(34, false, c);
            break;
        }
        case VXDataType_Size:
            // A folder gets neither a size text nor a numeric size.
            if (!item.bIsFolder) {
                row->setAttribute(0, sizeText(item.iSize, mCategory), c);
                row->setAttribute(50, static_cast<double>(item.iSize), c);
            }
            row->setAttribute(1, QVariant(), c);
            row->setAttribute(7, int(Qt::AlignRight | Qt::AlignVCenter), c);
            row->setAttribute(34, false, c);
            break;
        default:
            break;
        }
        // Copies the text set under key 0, so it has to follow the switch.
        row->setAttribute(2, row->getAttribute(0, c).toString(), c);
        row->setAttribute(9, QColor(220, 220, 220), c);
    }
    row->setAttribute(10, int(Qt::Unchecked), 0);
    row->setAttribute(33, true, 0);
    row->setAttribute(35, item.bIsFolder, 0);
    row->setAttribute(36, 64, 0);
    row->setAttribute(37, open, 0);
    row->setAttribute(38, 60, 0);
    row->setAttribute(39, 64, 0);
    row->setAttribute(40, true, 0);
    row->setAttribute(41, 0, 0);
    // A folder's children keep the list record's order when the model sorts.
    row->setAttribute(42, false, 0);
    row->setAttribute(44, 0, 0);
}

QWidget* FileManagerExplorerFactory::createControl(QWidget* parent, _controlType, VXModelAttributeItem*,
                                                   QModelIndex index) {
    mEditor = new VXFileLineEdit(parent);
    // Cleared first, so an early return without a record leaves no validator or suffix from the
    // previous edit.
    mValidator = nullptr;
    mSuffix.clear();
    auto* model = qobject_cast<VXTreeModel*>(const_cast<QAbstractItemModel*>(index.model()));
    auto* item = model ? static_cast<Info*>(model->getIndexData(index)) : nullptr;
    if (!item)
        return mEditor;

    const QString name = QString::fromStdWString(item->wstrName);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (mCategory == FileManagerDefine::INFO_TYPE_LOGO || mCategory == FileManagerDefine::INFO_TYPE_TITLE)
        mSuffix = item->bIsFolder ? QStringLiteral(CURRENT_SELECT_TITLE_FOLDER) : QString();
    else
        mSuffix = dot < 0 ? QString() : name.mid(dot);

    // Works on a copy, so the shared font keeps its own pixel size.
    if (mFont) {
        QFont font(*mFont);
        font.setPixelSize(24);
        mEditor->setFont(font);
    }
    // A recording "clip.mov" is edited as "clip", with ".mov" held in mSuffix; a name without a
    // dot is shown whole.
    mEditor->setText(editsBaseName(mCategory) && dot >= 0 ? name.left(dot) : name);
    mEditor->setFocus();
    mEditor->setObjectName(QStringLiteral("2#") + tr("Rename"));

    const int max = maxNameLength(mCategory, mSuffix);
    // The editor is the validator's parent and deletes it along with itself.
    mValidator = new VXRegExpValidator(QRegExp(namePattern(max), Qt::CaseSensitive), mEditor);
    mEditor->setValidator(mValidator);
    connect(mValidator, &VXRegExpValidator::invalidText, this,
            &FileManagerExplorerFactory::signalInvalidText);
    connect(mEditor, &VXFileLineEdit::signalSaveArchive, this, &FileManagerExplorerFactory::slotEditEnd);

    if (auto* context = VXInputContextFace::current()) {
        QWidget* focus = mEditor->focusWidget() ? mEditor->focusWidget() : mEditor;
        context->setFocusWidget(focus);
        // The input context gets the keyboard request first; the widget receives it only if the
        // context doesn't consume it. Both calls are synchronous, so the event can live on the
        // stack.
        QEvent request(QEvent::RequestSoftwareInputPanel);
        if (!context->filterEvent(&request))
            QApplication::sendEvent(focus, &request);
    }
    // Emitted last, so receivers get an editor with its text, validator and connections in place.
    emit signalRename(mEditor, index);
    return mEditor;
}
