/*
 * Turns the flat list of media nodes into the tree that the model walks. The import groups the
 * nodes by parent id, getChildNode and getNextNode then step through those groups, and
 * InstallItemAttribute fills a row's name and date columns. The import has to come first, since
 * the walk only sees what it stored.
 */
#include <mainpanellists/VXMediaSourceDataFactory.h>

#include <QDateTime>
#include <QIcon>

VXMediaSourceDataFactory::VXMediaSourceDataFactory() = default;

// Keeps pointers into param->items, so that list must outlive the factory's use and must not be
// reallocated. Further calls add to the earlier nodes.
void VXMediaSourceDataFactory::importMediaSourceData(const AddSourceDef::_tagMediaFileInfoParam* param) {
    if (!param)
        return;
    // A node that is its own parent, or a second node with an id already taken, would make the tree
    // endless: such nodes are left out.
    for (const Node& n : param->items) {
        if (n.folderID == n.id || m_ids.contains(n.id))
            continue;
        m_ids.insert(n.id);
        m_children[n.folderID].append(&n);
    }
    setMinColumnCount(2);
    setColumnDataType(0, VXDataType_Name);
    setColumnDataType(1, VXDataType_DateTime);
}

// Returns the first child. A null node stands for the root, whose children carry folderID 0.
void* VXMediaSourceDataFactory::getChildNode(void* node) {
    const unsigned int parent = node ? static_cast<const Node*>(node)->id : 0u;
    auto it = m_children.constFind(parent);
    if (it == m_children.constEnd() || it->isEmpty())
        return nullptr;
    return const_cast<Node*>(it->first());
}

// Looks the node up among its siblings and returns the one after it, or null at the end.
void* VXMediaSourceDataFactory::getNextNode(void* node) {
    if (!node)
        return nullptr;
    const Node* n = static_cast<const Node*>(node);
    const QList<const Node*>& siblings = m_children[n->folderID];
    int i = siblings.indexOf(n);
    if (i < 0 || i + 1 >= siblings.size())
        return nullptr;
    return const_cast<Node*>(siblings[i + 1]);
}

void VXMediaSourceDataFactory::InstallItemAttribute(VXModelAttributeItem* item, void* node) {
    if (!item)
        return;
    if (!node) {
        item->setAttributeMaxKey(42, 0);
        item->setAttribute(42, true, 0);
        return;
    }
    const Node& n = *static_cast<const Node*>(node);
    // The first group of keys is set for columns 0 and 1, the second for column 0 only.
    for (int key : {0, 1, 2, 7, 34, 50})
        item->setAttributeMaxKey(key, 1);
    for (int key : {10, 33, 35, 36})
        item->setAttributeMaxKey(key, 0);
    item->setAttribute(10, 0, 0);
    item->setAttribute(33, true, 0);
    for (int c = 0; c < 2; ++c) {
        QString display;
        const VXDataType type = getColumnDataType(c);
        if (type == VXDataType_Name) {
            display = QString::fromStdWString(n.name);
            item->setAttribute(0, display, c);
            item->setAttribute(50, display, c);
            if (n.isFolder)
                item->setAttribute(1, QIcon(":/Views/Parts_035_Enable"), c);
            item->setAttribute(35, n.isFolder, 0);
        } else if (type == VXDataType_DateTime) {
            QDateTime when(QDate(n.year, n.month, n.day), QTime(n.hour, n.minute, n.second));
            // The text stops at minutes, for example "2024-03-05 09:07", while key 50 gets the
            // full time with seconds. An invalid date gives an empty text.
            display = when.toString("yyyy-MM-dd hh:mm");
            item->setAttribute(0, display, c);
            item->setAttribute(50, when, c);
        }
        item->setAttribute(7, 0x81, c);
        item->setAttribute(34, false, c);
        item->setAttribute(2, display, c);
    }
    item->setAttribute(36, 64, 0);
}
