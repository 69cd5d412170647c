#include <vxtoolkit/VXModelItem.h>

VXModelTreeDataItem::VXModelTreeDataItem(VXModelTreeDataItem* parent) {
    if (parent) {
        m_parent = parent;
        m_root = parent->root();
    }
    // Roles with one value for every column until a factory raises their highest column.
    const struct {
        int role;
        QVariant value;
        bool stored;
    } defaults[] = {{0, QVariant(), true},   {2, QVariant(), true}, {1, QVariant(), true}, {7, 2, true},
                    {10, 0, true},           {33, true, true},      {34, false, true},     {35, false, true},
                    {36, QVariant(), false}, {37, true, true},      {38, 60, true},        {39, 0, true},
                    {40, true, true},        {41, 0, true},         {42, false, true},     {51, true, true}};
    for (const auto& d : defaults)
        m_attributes.setMaxKey(d.role, 0);
    for (const auto& d : defaults)
        if (d.stored)
            m_attributes.set(d.role, d.value, 0);
}

VXModelTreeDataItem* VXModelTreeDataItem::treeNode(VXModelDataItem* item) {
    if (!item)
        return nullptr;
    VXModelItem* m = item->getModelItemFromDataItem();
    if (!m || !m->isItemType(VXModelItemType_TreeData))
        return nullptr;
    return static_cast<VXModelTreeDataItem*>(m);
}

int VXModelTreeDataItem::siblingPosition() {
    VXModelTreeDataItem* p = treeNode(m_parent);
    return p ? p->m_children.indexOf(this) : -1;
}

VXModelDataItem* VXModelTreeDataItem::next() {
    VXModelTreeDataItem* p = treeNode(m_parent);
    if (!p)
        return nullptr;
    const int i = siblingPosition();
    if (i < 0 || i + 1 >= p->m_children.size())
        return nullptr;
    VXModelItem* n = p->m_children.at(i + 1);
    return n ? n->getDataItem() : nullptr;
}

VXModelDataItem* VXModelTreeDataItem::prev() {
    VXModelTreeDataItem* p = treeNode(m_parent);
    if (!p)
        return nullptr;
    const int i = siblingPosition();
    if (i <= 0)
        return nullptr;
    VXModelItem* n = p->m_children.at(i - 1);
    return n ? n->getDataItem() : nullptr;
}

VXModelDataItem* VXModelTreeDataItem::child(int position) {
    if (position < 0 || position >= m_children.size() || !m_children.at(position))
        return nullptr;
    return m_children.at(position)->getDataItem();
}

QList<VXModelItem*> VXModelTreeDataItem::children(bool recursive) {
    QList<VXModelItem*> out = m_children;
    if (!recursive)
        return out;
    for (VXModelItem* c : m_children)
        if (c)
            out += c->getDataItem()->children(true);
    return out;
}

void VXModelTreeDataItem::setRoot(VXModelDataItem* root) {
    m_root = treeNode(root) ? root : nullptr;
}

void VXModelTreeDataItem::setParent(VXModelDataItem* parent) {
    if (VXModelTreeDataItem* p = treeNode(parent)) {
        m_parent = p;
        m_root = p->root();
    } else {
        m_parent = nullptr;
        m_root = nullptr;
    }
}

void VXModelTreeDataItem::addChild(VXModelDataItem* child, int position) {
    VXModelTreeDataItem* c = treeNode(child);
    if (!c)
        return;
    if (position <= 0)
        m_children.prepend(c);
    else if (position >= m_children.size())
        m_children.append(c);
    else
        m_children.insert(position, c);
    c->setParent(this);
}

void VXModelTreeDataItem::insertNext(VXModelDataItem* item) {
    VXModelTreeDataItem* p = treeNode(m_parent);
    VXModelTreeDataItem* n = treeNode(item);
    if (!p || !n)
        return;
    const int i = siblingPosition();
    if (i < 0)
        return;
    p->m_children.insert(i + 1, n);
    n->setParent(p);
}

void VXModelTreeDataItem::insertPrev(VXModelDataItem* item) {
    VXModelTreeDataItem* p = treeNode(m_parent);
    VXModelTreeDataItem* n = treeNode(item);
    if (!p || !n)
        return;
    const int i = siblingPosition();
    if (i < 0)
        return;
    p->m_children.insert(i, n);
    n->setParent(p);
}

void VXModelTreeDataItem::remove(VXModelDataItem* child) {
    VXModelTreeDataItem* c = treeNode(child);
    if (!c || !m_children.removeOne(c))
        return;
    c->setParent(nullptr);
}

void VXModelTreeDataItem::removeSeft() {
    if (m_parent)
        m_parent->remove(this);
}

int VXModelTreeDataItem::indexOfChildList(VXModelDataItem* child) {
    VXModelTreeDataItem* c = treeNode(child);
    return c ? m_children.indexOf(c) : -1;
}
