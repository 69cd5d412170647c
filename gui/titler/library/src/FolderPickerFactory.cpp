#include <titler/FolderPickerFactory.h>

#include <titler/ArchiveController.h>
#include <titler/FolderPickerController.h>

#include <QDateTime>
#include <QDir>
#include <QIcon>

namespace {
const char kDateFormat[] = "yyyy-MM-dd hh:mm";
} // namespace

FolderPickerFactory::FolderPickerFactory(QObject* parent)
    : VXModelDataFactory(parent), mController(new FolderPickerController),
      mArchiveController(new ArchiveController) {
    mRoot = mController->getTitlerRootFolder();
    mSystemFont.setFamily(QStringLiteral("KDT"));
    mInputFont.setFamily(QStringLiteral("KDT"));
    importSourceData();
}

FolderPickerFactory::~FolderPickerFactory() {
    delete mController;
    delete mArchiveController;
    qDeleteAll(mHandedOut);
}

QString FolderPickerFactory::label(int index) {
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

void FolderPickerFactory::importSourceData() {
    mFolders.clear();
    mFolderNames.clear();
    mChildren.clear();
    mLabels.clear();
    QDir root(mRoot);
    if (!mRoot.isEmpty())
        mFolders = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : mFolders)
        mFolderNames << f.fileName();
    mChildren[-1] = mFolders;
    for (int k = 0; k < mFolderNames.size(); ++k)
        getTitlerFiles(k, mFolderNames[k]);
    mMinColumnCount = 2;
    mColumnTypes[0] = VXDataType_Name;
    mColumnTypes[1] = VXDataType_DateTime;
}

void FolderPickerFactory::getTitlerFiles(int folderKey, const QString& folderName) {
    const QString folder = mRoot + "/" + folderName;
    QList<QFileInfo> titles;
    QStringList labels;
    for (ArchiveOrder* entry : mArchiveController->getFileOrder(folder)) {
        if (!entry)
            continue;
        titles << QFileInfo(folder + "/" + ArchiveController::fromPath(entry->getArchivePath()));
        labels << label(entry->getArchiveIndex());
    }
    mChildren[folderKey] = titles;
    mLabels[folderKey] = labels;
}

QFileInfo* FolderPickerFactory::handOut(const QFileInfo& info) {
    auto* node = new QFileInfo(info);
    mHandedOut << node;
    return node;
}

bool FolderPickerFactory::isFolder(const QFileInfo* node) const {
    return node && positionIn(mFolders, node) >= 0;
}

int FolderPickerFactory::positionIn(const QList<QFileInfo>& list, const QFileInfo* node) const {
    for (int k = 0; k < list.size(); ++k)
        if (list[k].absoluteFilePath() == node->absoluteFilePath())
            return k;
    return -1;
}

int FolderPickerFactory::folderKeyOf(const QFileInfo* title) const {
    const QString dir = title->absolutePath();
    return mFolderNames.indexOf(dir.mid(dir.lastIndexOf('/') + 1));
}

void* FolderPickerFactory::getChildNode(void* node) {
    auto* info = static_cast<QFileInfo*>(node);
    if (!info)
        return mFolders.isEmpty() ? nullptr : handOut(mFolders.first());
    const int key = positionIn(mFolders, info);
    if (key < 0)
        return nullptr;
    const QList<QFileInfo>& titles = mChildren[key];
    return titles.isEmpty() ? nullptr : handOut(titles.first());
}

void* FolderPickerFactory::getNextNode(void* node) {
    auto* info = static_cast<QFileInfo*>(node);
    if (!info)
        return nullptr;
    const int folder = positionIn(mFolders, info);
    if (folder >= 0)
        return folder + 1 < mFolders.size() ? handOut(mFolders[folder + 1]) : nullptr;
    const int key = folderKeyOf(info);
    if (key < 0)
        return nullptr;
    const QList<QFileInfo>& titles = mChildren[key];
    const int at = positionIn(titles, info);
    return at >= 0 && at + 1 < titles.size() ? handOut(titles[at + 1]) : nullptr;
}

QString FolderPickerFactory::displayText(const QFileInfo* node, int column) {
    if (getColumnDataType(column) == VXDataType_Name) {
        if (isFolder(node))
            return node->fileName();
        const int key = folderKeyOf(node);
        if (key < 0)
            return QString();
        const int at = positionIn(mChildren[key], node);
        // A title that is not in its folder's list has no label.
        return at >= 0 && at < mLabels[key].size() ? mLabels[key][at] : QString();
    }
    if (getColumnDataType(column) == VXDataType_DateTime)
        return node->exists() ? node->lastModified().toString(kDateFormat) : QString();
    return QString();
}

void FolderPickerFactory::InstallItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    auto* node = static_cast<QFileInfo*>(record);
    if (!node) {
        item->setAttributeMaxKey(42, 0);
        item->setAttribute(42, true, 0);
        return;
    }
    const int last = mMinColumnCount - 1;
    const bool folder = isFolder(node);
    item->setAttributeMaxKey(0, last);
    for (int c = 0; c <= last; ++c) {
        item->setAttribute(0, displayText(node, c), c);
        if (getColumnDataType(c) == VXDataType_DateTime && node->exists())
            item->setAttribute(50, node->lastModified(), c);
    }
    item->setAttributeMaxKey(50, last);
    item->setAttributeMaxKey(2, last);
    for (int c = 0; c <= last; ++c)
        item->setAttribute(2, displayText(node, c), c);
    item->setAttributeMaxKey(1, last);
    for (int c = 0; c <= last; ++c) {
        const VXDataType t = getColumnDataType(c);
        if (t == VXDataType_Name) {
            QIcon icon;
            if (folder) {
                icon.addPixmap(QPixmap(":/FolderPicker/Picker_Icon_Enabel"), QIcon::Normal);
                icon.addPixmap(QPixmap(":/FolderPicker/Picker_Icon_Disable"), QIcon::Disabled);
            }
            item->setAttribute(1, icon, c);
        } else if (t != VXDataType_DateTime) {
            item->setAttribute(1, QVariant(), c);
        }
    }
    item->setAttributeMaxKey(7, last);
    for (int c = 0; c <= last; ++c) {
        const int align = getColumnDataType(c) == VXDataType_Size ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                  : int(Qt::AlignLeft | Qt::AlignVCenter);
        item->setAttribute(7, align, c);
    }
    item->setAttributeMaxKey(6, last);
    for (int c = 0; c <= last; ++c) {
        const VXDataType t = getColumnDataType(c);
        item->setAttribute(6,
                           t == VXDataType_Name       ? QVariant(mInputFont)
                           : t == VXDataType_DateTime ? QVariant(mSystemFont)
                                                      : QVariant(),
                           c);
    }
    item->setAttributeMaxKey(34, last);
    for (int c = 0; c <= last; ++c)
        item->setAttribute(34, getColumnDataType(c) == VXDataType_Name && folder, c);
    for (int key : {10, 33, 35, 36, 37, 41, 42})
        item->setAttributeMaxKey(key, 0);
    item->setAttribute(10, int(Qt::Unchecked), 0);
    item->setAttribute(33, true, 0);
    item->setAttribute(35, folder, 0);
    item->setAttribute(36, 64, 0);
    item->setAttribute(37, false, 0);
    item->setAttribute(41, 0, 0);
    item->setAttribute(42, false, 0);
}

QFileInfo* FolderPickerFactory::getNewFolderInfo(QString name) {
    importSourceData();
    const int at = mFolderNames.indexOf(name);
    return at < 0 ? nullptr : handOut(mFolders[at]);
}

QFileInfo* FolderPickerFactory::getChildInfo(QString folderName, int number) {
    const int key = mFolderNames.indexOf(folderName);
    if (key < 0)
        return nullptr;
    const int at = mLabels[key].indexOf(label(number - 1));
    return at < 0 ? nullptr : handOut(mChildren[key][at]);
}

QWidget* FolderPickerFactory::createControl(QWidget* parent, _controlType, VXModelAttributeItem*,
                                            QModelIndex index) {
    if (mEditor)
        return nullptr;
    auto* editor = new FolderEditor(parent);
    editor->setAttribute(Qt::WA_AcceptTouchEvents);
    mEditor = editor;
    editor->setFixedHeight(48);
    editor->setFont(mInputFont);
    editor->setStyleSheet(QStringLiteral("font-family:") + mInputFont.family());
    editor->setText(index.data(Qt::DisplayRole).toString());
    emit signalCreateEditor(editor);
    editor->setObjectName(QStringLiteral("2#Folder Name#0#2"));
    return editor;
}
