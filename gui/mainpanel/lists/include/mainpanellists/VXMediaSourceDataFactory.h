// The rows of the media-file dialog: the library's folders and files as a tree by parent id, name and
// date ("yyyy-MM-dd hh:mm") in two columns.
#pragma once

#include <vxtoolkit/VXTreeModel.h>

#include <payload/AddSourceDef.h>

#include <QList>
#include <QMap>
#include <QSet>

class VXMediaSourceDataFactory : public VXModelDataFactory {
public:
    VXMediaSourceDataFactory();

    // The records stay the caller's and must outlive the rows built from them; nodes of earlier imports
    // stay.
    void importMediaSourceData(const AddSourceDef::_tagMediaFileInfoParam* param);

    int minColumnCount() override { return 2; }
    int minRowCount() override { return 1; }
    void setMinColumnCount(int) override {}
    void setMinRowCount(int) override {}
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { m_columnTypes[column] = type; }
    VXDataType getColumnDataType(int column) override { return m_columnTypes.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* item, void* node) override;
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

private:
    using Node = AddSourceDef::_tagMediaFileNode;
    QMap<int, VXDataType> m_columnTypes;
    QMap<unsigned int, QList<const Node*>> m_children;
    QSet<unsigned int> m_ids;
};
