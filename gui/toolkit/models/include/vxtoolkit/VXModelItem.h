// The node of the toolkit's tree and table models: its place in its tree (parent, ordered children,
// root), an opaque pointer to the record it shows, and its display attributes stored by role and
// column. Nodes are plain objects: they own neither their relatives nor their record, and their
// creator (the tree model) deletes them.
#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

class VXModelDataItem;
class VXModelAttributeItem;

class VXModelItem {
public:
    enum VXModelItemType { VXModelItemType_TreeData = 1 };

    virtual ~VXModelItem() = default;
    virtual VXModelDataItem* getDataItem() = 0;
    virtual VXModelAttributeItem* getAttributeItem() = 0;
    virtual bool isItemType(VXModelItemType type) = 0;
    virtual VXModelItemType itemType() = 0;
};

class VXModelDataItem {
public:
    virtual VXModelItem* getModelItemFromDataItem() = 0;
    virtual ~VXModelDataItem() = default;
    virtual VXModelDataItem* root() = 0;
    virtual VXModelDataItem* parent() = 0;
    virtual VXModelDataItem* next() = 0;
    virtual VXModelDataItem* prev() = 0;
    virtual VXModelDataItem* child(int position) = 0;
    virtual QList<VXModelItem*> children(bool recursive) = 0;
    virtual QList<VXModelItem*>& childrenRef() = 0;
    virtual void setRoot(VXModelDataItem* root) = 0;
    virtual void setParent(VXModelDataItem* parent) = 0;
    virtual void insertNext(VXModelDataItem* item) = 0;
    virtual void insertPrev(VXModelDataItem* item) = 0;
    virtual void addChild(VXModelDataItem* child, int position) = 0;
    virtual void remove(VXModelDataItem* child) = 0;
    virtual void removeSeft() = 0;
    virtual bool isRoot() = 0;
    virtual bool isParent() = 0;
    virtual bool isChild() = 0;
    virtual bool hasNext() = 0;
    virtual bool hasPrev() = 0;
    virtual bool hasChlid() = 0;
    virtual void* data() = 0;
    virtual void setData(void* data) = 0;
    virtual int length() = 0;
    virtual int indexOfChildList(VXModelDataItem* child) = 0;
};

class VXModelAttributeItem {
public:
    virtual ~VXModelAttributeItem() = default;
    virtual VXModelItem* getModelItemFromAttributeItem() = 0;
    virtual void setAttribute(int role, const QVariant& value, int key) = 0;
    virtual QVariant getAttribute(int role, int key) = 0;
    virtual void setAttributeMaxKey(int role, int maxKey) = 0;
    virtual int getAttributeMaxKey(int role) = 0;
};

// An attribute store with a highest column per role: a column beyond it (or below 0) is column 0.
// The model's default-attribute table uses the same rule. A row holds a few dozen values and is read
// at every paint, sort and layout, so they sit in one array ordered by role and column rather than in
// a node per value; a value never set reads as the invalid QVariant.
class VXAttributeStore {
public:
    void set(int role, const QVariant& value, int key) {
        const int k = effective(role, key);
        auto at = slot(role, k);
        if (at != m_values.end() && at->role == role && at->key == k)
            at->value = value;
        else
            m_values.insert(at, Value{role, k, value});
    }
    QVariant get(int role, int key) const {
        const int k = effective(role, key);
        auto at = slot(role, k);
        return at != m_values.end() && at->role == role && at->key == k ? at->value : QVariant();
    }
    void setMaxKey(int role, int maxKey) {
        auto at = maxSlot(role);
        if (at != m_maxKeys.end() && at->first == role)
            at->second = maxKey;
        else
            m_maxKeys.insert(at, {role, maxKey});
    }
    int maxKey(int role) const {
        auto at = maxSlot(role);
        return at != m_maxKeys.end() && at->first == role ? at->second : 0;
    }

private:
    struct Value {
        int role;
        int key;
        QVariant value;
    };
    int effective(int role, int key) const { return key >= 0 && key <= maxKey(role) ? key : 0; }
    std::vector<Value>::iterator slot(int role, int key) {
        return std::lower_bound(m_values.begin(), m_values.end(), std::make_pair(role, key), before);
    }
    std::vector<Value>::const_iterator slot(int role, int key) const {
        return std::lower_bound(m_values.begin(), m_values.end(), std::make_pair(role, key), before);
    }
    std::vector<std::pair<int, int>>::iterator maxSlot(int role) {
        return std::lower_bound(m_maxKeys.begin(), m_maxKeys.end(), role, maxBefore);
    }
    std::vector<std::pair<int, int>>::const_iterator maxSlot(int role) const {
        return std::lower_bound(m_maxKeys.begin(), m_maxKeys.end(), role, maxBefore);
    }
    static bool before(const Value& v, const std::pair<int, int>& at) {
        return v.role < at.first || (v.role == at.first && v.key < at.second);
    }
    static bool maxBefore(const std::pair<int, int>& m, int role) { return m.first < role; }

    std::vector<Value> m_values;                // by role, then column
    std::vector<std::pair<int, int>> m_maxKeys; // role, highest column; by role
};

class VXModelTreeDataItem : public VXModelItem, public VXModelDataItem, public VXModelAttributeItem {
public:
    explicit VXModelTreeDataItem(VXModelTreeDataItem* parent);
    ~VXModelTreeDataItem() override = default;

    // VXModelItem
    VXModelDataItem* getDataItem() override { return this; }
    VXModelAttributeItem* getAttributeItem() override { return this; }
    bool isItemType(VXModelItemType type) override { return type == itemType(); }
    VXModelItemType itemType() override { return VXModelItemType_TreeData; }

    // VXModelDataItem
    VXModelItem* getModelItemFromDataItem() override { return this; }
    VXModelDataItem* root() override { return m_root ? m_root : this; }
    VXModelDataItem* parent() override { return m_parent; }
    VXModelDataItem* next() override;
    VXModelDataItem* prev() override;
    VXModelDataItem* child(int position) override;
    QList<VXModelItem*> children(bool recursive) override;
    QList<VXModelItem*>& childrenRef() override { return m_children; }
    void setRoot(VXModelDataItem* root) override;
    void setParent(VXModelDataItem* parent) override;
    void insertNext(VXModelDataItem* item) override;
    void insertPrev(VXModelDataItem* item) override;
    void addChild(VXModelDataItem* child, int position) override;
    void remove(VXModelDataItem* child) override;
    void removeSeft() override;
    bool isRoot() override { return root() == this; }
    bool isParent() override { return !m_children.isEmpty(); }
    bool isChild() override { return m_parent != nullptr; }
    bool hasNext() override { return next() != nullptr; }
    bool hasPrev() override { return prev() != nullptr; }
    bool hasChlid() override { return isParent(); }
    void* data() override { return m_data; }
    void setData(void* data) override { m_data = data; }
    int length() override { return m_children.size(); }
    int indexOfChildList(VXModelDataItem* child) override;

    // VXModelAttributeItem
    VXModelItem* getModelItemFromAttributeItem() override { return this; }
    void setAttribute(int role, const QVariant& value, int key) override {
        m_attributes.set(role, value, key);
    }
    QVariant getAttribute(int role, int key) override { return m_attributes.get(role, key); }
    void setAttributeMaxKey(int role, int maxKey) override { m_attributes.setMaxKey(role, maxKey); }
    int getAttributeMaxKey(int role) override { return m_attributes.maxKey(role); }

private:
    // The node as a tree node, or null for null and for nodes of another kind.
    static VXModelTreeDataItem* treeNode(VXModelDataItem* item);
    int siblingPosition();

    VXModelDataItem* m_root = nullptr;
    VXModelDataItem* m_parent = nullptr;
    QList<VXModelItem*> m_children;
    void* m_data = nullptr;
    VXAttributeStore m_attributes;
};
