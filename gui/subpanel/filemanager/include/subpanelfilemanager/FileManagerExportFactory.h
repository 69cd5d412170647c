// The rows of the export view's two source lists (recordings, streaming files): the category's records
// hung under their parent ids, one checkable name column, the files being written at the moment left
// out. The device folder's listing uses an empty factory: the view inserts those rows itself. The
// records stay the list record's; a factory must not outlive it.
#pragma once

#include <vxtoolkit/VXTreeModel.h>

#include <payload/FileManagerDefine.h>

#include <QList>
#include <QMap>
#include <QString>

class FileManagerExportFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit FileManagerExportFactory(QObject* parent = nullptr);

    // busyNames: base names (without extension) of the clips being recorded or streamed now.
    void importExportSourceData(const FileManagerDefine::_tagFileParam* list,
                                FileManagerDefine::_emINFO_TYPE type, QList<QString> busyNames);

    int minColumnCount() override { return mMinColumnCount; }
    int minRowCount() override { return mMinRowCount; }
    void setMinColumnCount(int n) override { mMinColumnCount = n; }
    void setMinRowCount(int n) override { mMinRowCount = n; }
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { mColumnKinds[column] = type; }
    VXDataType getColumnDataType(int column) override;
    void InstallItemAttribute(VXModelAttributeItem* row, void* item) override;
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

    // Whether a record's base name is one of the busy names (exact, case-sensitive).
    static bool isBusy(const std::wstring& name, const QList<QString>& busyNames);

private:
    using Info = FileManagerDefine::_tagFileInfo;

    int mMinColumnCount = 1;
    int mMinRowCount = 0;
    QMap<int, QList<Info*>> mTree;
    QMap<int, VXDataType> mColumnKinds;
};

// The device folder listing's factory: two columns (name, date) and no rows of its own.
class FileManagerDeviceFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit FileManagerDeviceFactory(QObject* parent = nullptr) : VXModelDataFactory(parent) {}

    int minColumnCount() override { return 2; }
    int minRowCount() override { return 0; }
    void setMinColumnCount(int) override {}
    void setMinRowCount(int) override {}
    void* getChildNode(void*) override { return nullptr; }
    void* getNextNode(void*) override { return nullptr; }
    void setColumnDataType(int, VXDataType) override {}
    VXDataType getColumnDataType(int column) override {
        return column == 1 ? VXDataType_DateTime : VXDataType_None;
    }
    void InstallItemAttribute(VXModelAttributeItem*, void*) override {}
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }
};
