// The item model behind the toolkit's tree and list views: rows are a tree of model items whose
// attributes (by key and column) serve data() and flags(); cells without an item read the model's
// default attributes. A pluggable data factory builds the rows from the caller's records, a pluggable
// sort helper orders sibling lists, after which files are ranked ahead of folders.
#pragma once

#include <vxtoolkit/VXModelItem.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QVector>

class QWidget;

// Orders one list of sibling items in place.
class VXTreeModelSortHelper : public QObject {
    Q_OBJECT
public:
    explicit VXTreeModelSortHelper(QObject* parent = nullptr) : QObject(parent) {}
    virtual void sortChildList(int dataType, int column, QList<VXModelItem*>& children,
                               Qt::SortOrder order) = 0;
};

// The stock sorter: by name (locale-aware), by date and time, or by size; ties of date or size by name.
class VXTreeModelDefaultSortHelper : public VXTreeModelSortHelper {
    Q_OBJECT
public:
    // Made without a QObject parent: whoever makes a sorter deletes it.
    explicit VXTreeModelDefaultSortHelper(QObject* parent);
    void sortChildList(int dataType, int column, QList<VXModelItem*>& children, Qt::SortOrder order) override;

    static bool FileNameAscending(VXModelItem* a, VXModelItem* b);
    static bool FileNameDescending(VXModelItem* a, VXModelItem* b);
    static bool FileDateTimeAscending(VXModelItem* a, VXModelItem* b);
    static bool FileDateTimeDescending(VXModelItem* a, VXModelItem* b);
    static bool FileSizeAscending(VXModelItem* a, VXModelItem* b);
    static bool FileSizeDescending(VXModelItem* a, VXModelItem* b);
};

class VXModelDataFactory : public QObject {
    Q_OBJECT
public:
    enum VXDataType {
        VXDataType_Name = 1,
        VXDataType_Size = 2,
        VXDataType_DateTime = 3,
        VXDataType_None = 4
    };
    // Kinds of cell editors; the default factory makes none.
    enum _controlType { ControlType_None = 0, ControlType_LineEdit = 1 };

    explicit VXModelDataFactory(QObject* parent = nullptr) : QObject(parent) {}
    virtual int minColumnCount() = 0;
    virtual int minRowCount() = 0;
    virtual void setMinColumnCount(int n) = 0;
    virtual void setMinRowCount(int n) = 0;
    virtual void* getChildNode(void* node) = 0;
    virtual void* getNextNode(void* node) = 0;
    virtual void setColumnDataType(int column, VXDataType type) = 0;
    virtual VXDataType getColumnDataType(int column) = 0;
    virtual void InstallItemAttribute(VXModelAttributeItem* item, void* record) = 0;
    virtual QWidget* createControl(QWidget* parent, _controlType type, VXModelAttributeItem* item,
                                   QModelIndex index) = 0;
};

class VXTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit VXTreeModel(QObject* parent = nullptr);
    ~VXTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

    virtual void setSortHelper(VXTreeModelSortHelper* helper);
    virtual void setItemChildListState(const QModelIndex& index, bool open);
    virtual void setHeaderHeight(int height);
    virtual void setHeaderTextColor(QColor color, int column);
    virtual void setHeaderTextFont(QFont font, int column);
    virtual void setItemOffset(const QModelIndex&, int, Qt::Orientation) {}
    virtual void setColumnCount(int n);
    virtual void setRowCount(int n);
    virtual void setIndexData(void* record, const QModelIndex& index);
    virtual int getHeaderHeight() { return m_headerHeight; }
    virtual QColor getHeaderTextColor(int) { return m_headerTextColor; }
    virtual QFont getHeaderTextFont(int) { return m_headerTextFont; }
    virtual int getItemHeight(const QModelIndex& index);
    virtual int getItemOffset(const QModelIndex&, Qt::Orientation) { return 0; }
    virtual void* getIndexData(const QModelIndex& index);
    virtual VXModelDataFactory* getFactory() { return m_factory; }
    virtual void setFactory(VXModelDataFactory* factory);
    virtual void setItemType(VXModelItem::VXModelItemType type);
    virtual void cleanDataItems();
    virtual void createDataItems();
    virtual void createTreeItemChildren(VXModelItem* item);
    virtual void setAttribute(int key, const QVariant& value, const QModelIndex& index);
    virtual QVariant getAttribute(int key, const QModelIndex& index);
    virtual void setAttributeMaxKey(int key, int max, const QModelIndex& index);
    virtual int getAttributeMaxKey(int key, const QModelIndex& index);
    virtual void setDefaultAttribute(int key, const QVariant& value, int column);
    virtual QVariant getDefaultAttribute(int key, int column) const;
    virtual void setDefaultAttributeMaxKey(int key, int max);
    virtual int getDefaultAttributeMaxKey(int key);
    virtual QModelIndex index(void* item, int column);
    virtual QList<QModelIndex> indexesByData(void* record);
    virtual bool changeCurrentRoot(const QModelIndex& index);
    virtual bool changeCurrentRootToParent();
    virtual void installDefaultModel();
    virtual void InstallDefaultItemAttribute();

    int getSortColumn() const { return m_sortColumn; }
    int getSortOrder() const { return m_sortOrder; }
    void getModelItemByIndex(const QModelIndex& index, VXModelItem** out) const;
    VXModelItem* currentRoot() const { return m_root; }

signals:
    void signalSortComplete();

private:
    static VXModelItem* itemOf(const QModelIndex& index);
    bool ownsIndex(const QModelIndex& index) const;
    VXModelItem* nodeFor(const QModelIndex& parent) const;
    VXModelTreeDataItem* newItem();
    static bool attrBool(VXModelItem* item, int key, int column);

    VXModelItem* m_root = nullptr;
    VXModelDataFactory* m_factory = nullptr;
    VXTreeModelSortHelper* m_sortHelper;
    int m_itemType = -1;
    QVector<VXModelItem*> m_allItems;
    QVector<VXModelItem*> m_pendingItems;
    QSet<void*> m_built; // records made into items by the current build
    int m_headerHeight = -1;
    QColor m_headerTextColor;
    QFont m_headerTextFont;
    QMap<int, QVariant> m_headerTexts;
    VXAttributeStore m_defaults;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
};
