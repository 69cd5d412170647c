// The standard data factory of the tree model: a file listing (loaded by copy or by reference) in
// three columns, or the service log as a flat one-column list; it tells the model which records are
// children of which and writes the attributes of every item made for a record.
#pragma once

#include <vxtoolkit/VXTreeModel.h>

#include <payload/FileManagerDefine.h>
#include <payload/SystemSetupDef.h>

#include <QList>
#include <QMap>

#include <list>

class VXModelDataDefaultFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    // Made without a QObject parent: the caller owns the factory (the model never deletes it).
    explicit VXModelDataDefaultFactory(QObject* parent);
    ~VXModelDataDefaultFactory() override;

    int minColumnCount() override { return m_minColumnCount; }
    int minRowCount() override { return m_minRowCount; }
    void setMinColumnCount(int n) override { m_minColumnCount = n; }
    void setMinRowCount(int n) override { m_minRowCount = n; }
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { m_columnTypes[column] = type; }
    VXDataType getColumnDataType(int column) override { return m_columnTypes.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* item, void* record) override;
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

    virtual void* getFileChildNode(void* node);
    virtual void* getFileNextNode(void* node);
    virtual void InstallFileItemAttribute(VXModelAttributeItem* item, void* record);
    virtual void* getServiceLogChildNode(void* node);
    virtual void* getServiceLogNextNode(void* node);
    virtual void InstallServiceLogItemAttribute(VXModelAttributeItem* item, void* record);
    virtual void InstallServiceLogDisplay(VXModelAttributeItem* item, void* record);
    virtual void InstallServiceLogDecoration(VXModelAttributeItem* item, void* record);
    virtual void InstallServiceLogTextAlignment(VXModelAttributeItem* item, void* record);
    virtual void InstallServiceLogEditable(VXModelAttributeItem* item, void* record);
    virtual void* getServiceDeviceChildNode(void*) { return nullptr; }
    virtual void* getServiceDeviceNextNode(void*) { return nullptr; }
    virtual void InstallServiceDeviceItemAttribute(VXModelAttributeItem*, void*) {}
    virtual void* getFileExplorerChildNode(void* node);
    virtual void* getFileExplorerNextNode(void* node);
    virtual void InstallFileExplorerItemAttribute(VXModelAttributeItem* item, void* record);

    // Loads a listing by copy: the parameter's stored records (never more than its array holds).
    void importSourceData(const FileManagerDefine::_tagFileParam& param);
    // Loads a listing by reference: the caller keeps every array it loaded alive while the factory is
    // in use; the index grows with each call.
    void importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* param,
                                      FileManagerDefine::_emINFO_TYPE infoType);
    // Takes a copy of the list (the entries stay the caller's); the copy is released when replaced.
    void importServiceLogData(QList<SystemSetupDef::tagLogInfoParam*>* list);
    static FileManagerDefine::_tagFileInfo* getFirstChildNode(QList<FileManagerDefine::_tagFileInfo*>* list);

    int dataKind() const { return m_dataKind; }

private:
    using Info = FileManagerDefine::_tagFileInfo;
    void installFileColumns(VXModelAttributeItem* item, const Info& info, bool explorer);

    int m_minColumnCount = 2;
    int m_minRowCount = 0;
    std::list<Info> m_ownRecords; // stable addresses
    QMap<int, QList<Info*>> m_children;
    QMap<int, VXDataType> m_columnTypes;
    QList<SystemSetupDef::tagLogInfoParam*>* m_serviceLog = nullptr;
    int m_dataKind = 4;
    FileManagerDefine::_emINFO_TYPE m_infoType = FileManagerDefine::INFO_TYPE_NONE;
};
