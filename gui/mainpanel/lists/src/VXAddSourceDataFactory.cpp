#include <mainpanellists/VXAddSourceDataFactory.h>

#include <QCoreApplication>

namespace {
QString trFactory(const char* text) {
    return QCoreApplication::translate("VXModelDataDefaultFactory", text);
}
} // namespace

VXAddSourceDataFactory::VXAddSourceDataFactory(QObject* parent) : VXModelDataDefaultFactory(parent) {}

VXAddSourceDataFactory::~VXAddSourceDataFactory() {
    clear();
}

void VXAddSourceDataFactory::clear() {
    qDeleteAll(m_entries);
    m_entries.clear();
}

void VXAddSourceDataFactory::importAddSourceData(const AddSourceDef::_tagSourceParam* param,
                                                 bool withInternal) {
    clear();
    if (param) {
        for (const auto& v : param->videoInputs)
            m_entries.append(new Entry{false, &v});
        if (withInternal)
            for (const auto& s : param->internalSources)
                m_entries.append(new Entry{true, &s});
    }
    setColumnDataType(0, VXDataType_None);
    setColumnDataType(1, VXDataType_Name);
}

void* VXAddSourceDataFactory::getChildNode(void* node) {
    if (node || m_entries.isEmpty())
        return nullptr;
    return m_entries.first();
}

void* VXAddSourceDataFactory::getNextNode(void* node) {
    if (!node)
        return nullptr;
    int i = m_entries.indexOf(static_cast<Entry*>(node));
    if (i < 0 || i + 1 >= m_entries.size())
        return nullptr;
    return m_entries[i + 1];
}

QString VXAddSourceDataFactory::portTypeIntoString(int type) {
    switch (type) {
    case 0:
        return "SDI";
    case 1:
        return "Composite";
    case 2:
        return "RGB";
    case 3:
        return "HDMI";
    default:
        return QString();
    }
}

QString VXAddSourceDataFactory::getVideoInputDisplay(const AddSourceDef::_tagVideoInput* input) {
    if (!input)
        return QString();
    return trFactory("Video Input %1 (").arg(input->index + 1) + portTypeIntoString(input->connector) + ")";
}

void VXAddSourceDataFactory::InstallAddSourceDisplay(VXModelAttributeItem* item, void* record) {
    const Entry* e = static_cast<Entry*>(record);
    for (int c = 0; c < minColumnCount(); ++c) {
        QString text;
        const VXDataType type = getColumnDataType(c);
        if (type == VXDataType_Name)
            text = e->internal ? QString::fromStdWString(e->internalSource()->name)
                               : QString::fromStdWString(e->videoInput()->name);
        else if (type == VXDataType_None)
            text = e->internal ? trFactory("Internal Source") : getVideoInputDisplay(e->videoInput());
        item->setAttribute(0, text, c);
        item->setAttribute(2, text, c);
    }
}

void VXAddSourceDataFactory::InstallAddSourceDecoration(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < minColumnCount(); ++c)
        item->setAttribute(1, QVariant(), c);
}

void VXAddSourceDataFactory::InstallAddSourceTextAlignment(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < minColumnCount(); ++c) {
        const VXDataType t = getColumnDataType(c);
        item->setAttribute(7, (t == VXDataType_Size || t == VXDataType_DateTime) ? 0x82 : 0x81, c);
    }
}

void VXAddSourceDataFactory::InstallAddSourceEditable(VXModelAttributeItem* item, void*) {
    for (int c = 0; c < minColumnCount(); ++c)
        item->setAttribute(34, false, c);
}

void VXAddSourceDataFactory::InstallItemAttribute(VXModelAttributeItem* item, void* record) {
    if (!item)
        return;
    if (!record) {
        item->setAttributeMaxKey(42, 0);
        item->setAttribute(42, true, 0);
        return;
    }
    for (int key : {0, 1, 2, 7, 34})
        item->setAttributeMaxKey(key, minColumnCount() - 1);
    InstallAddSourceDisplay(item, record);
    InstallAddSourceDecoration(item, record);
    InstallAddSourceTextAlignment(item, record);
    InstallAddSourceEditable(item, record);
    const struct {
        int key;
        QVariant value;
    } flags[] = {{10, 0},  {33, true}, {35, false}, {36, 64},    {37, true}, {38, 60},
                 {39, 60}, {40, true}, {41, 0},     {42, false}, {43, 0},    {44, 0}};
    for (const auto& f : flags) {
        item->setAttributeMaxKey(f.key, 0);
        item->setAttribute(f.key, f.value, 0);
    }
}
