// The folder picker's data factory: the title folders directly under the title root folder and, under
// each, its titles in the order of the folder's order file, as rows of a name and a date column, and
// the one inline name editor of a folder row.
#pragma once

#include <titler/FolderEditor.h>

#include <vxtoolkit/VXTreeModel.h>

#include <QFileInfo>
#include <QFont>
#include <QList>
#include <QMap>
#include <QStringList>

class ArchiveController;
class FolderPickerController;

class FolderPickerFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit FolderPickerFactory(QObject* parent = nullptr);
    ~FolderPickerFactory() override;

    int minColumnCount() override { return mMinColumnCount; }
    int minRowCount() override { return mMinRowCount; }
    void setMinColumnCount(int n) override { mMinColumnCount = n; }
    void setMinRowCount(int n) override { mMinRowCount = n; }
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { mColumnTypes[column] = type; }
    VXDataType getColumnDataType(int column) override { return mColumnTypes.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* item, void* node) override;
    QWidget* createControl(QWidget* parent, _controlType type, VXModelAttributeItem* item,
                           QModelIndex index) override;

    void importSourceData();
    void getTitlerFiles(int folderKey, const QString& folderName);
    // A new node (kept by the factory) for the folder of exactly that name, after reading anew; or null.
    QFileInfo* getNewFolderInfo(QString name);
    // A new node for the title of the folder whose label is number in two digits at least; or null.
    QFileInfo* getChildInfo(QString folderName, int number);
    void setInputFont(QFont& font) { mInputFont = font; }
    void setSystemFont(QFont& font) { mSystemFont = font; }
    FolderEditor* openEditor() const { return mEditor; }
    QStringList folderNames() const { return mFolderNames; }
    static QString label(int index);

public slots:
    void slotReleaseEditor() { mEditor = nullptr; }

signals:
    void signalCreateEditor(FolderEditor* editor);

private:
    QFileInfo* handOut(const QFileInfo& info);
    bool isFolder(const QFileInfo* node) const;
    int folderKeyOf(const QFileInfo* title) const;
    int positionIn(const QList<QFileInfo>& list, const QFileInfo* node) const;
    QString displayText(const QFileInfo* node, int column);

    FolderPickerController* mController;
    ArchiveController* mArchiveController;
    QString mRoot;
    QList<QFileInfo> mFolders;
    QStringList mFolderNames;
    QMap<int, QList<QFileInfo>> mChildren;
    QMap<int, QStringList> mLabels;
    QMap<int, VXDataType> mColumnTypes;
    int mMinColumnCount = 0;
    int mMinRowCount = 0;
    QFont mSystemFont;
    QFont mInputFont;
    FolderEditor* mEditor = nullptr;
    QList<QFileInfo*> mHandedOut;
};
