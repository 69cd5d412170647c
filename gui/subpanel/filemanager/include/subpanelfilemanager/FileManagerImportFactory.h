// The data factory of every table of the import view: rows are added by the view itself, so the
// factory only says how many columns a table has at least and that column 1 holds dates.
#pragma once

#include <vxtoolkit/VXTreeModel.h>

class FileManagerImportFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    FileManagerImportFactory(int minColumns, QObject* parent)
        : VXModelDataFactory(parent), mMinColumns(minColumns) {}

    int minColumnCount() override { return mMinColumns; }
    int minRowCount() override { return 0; }
    void setMinColumnCount(int n) override { mMinColumns = n; }
    void setMinRowCount(int) override {}
    void* getChildNode(void*) override { return nullptr; }
    void* getNextNode(void*) override { return nullptr; }
    void setColumnDataType(int, VXDataType) override {}
    VXDataType getColumnDataType(int column) override;
    void InstallItemAttribute(VXModelAttributeItem*, void*) override {}
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

private:
    int mMinColumns;
};
