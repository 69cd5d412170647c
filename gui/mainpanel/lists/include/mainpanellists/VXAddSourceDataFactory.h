// The rows of the add-source dialog: the card's video inputs, then (on request) the internal sources
// the back-end offers, as one flat list. Each row keeps which of the two record kinds it came from, so
// a list with more or fewer than six video inputs still reads every record as what it is.
#pragma once

#include <vxtoolkit/VXModelDataDefaultFactory.h>

#include <payload/AddSourceDef.h>

#include <QList>

class VXAddSourceDataFactory : public VXModelDataDefaultFactory {
public:
    // One row: a video input or an internal source of the imported list.
    struct Entry {
        bool internal = false;
        const void* record = nullptr;
        const AddSourceDef::_tagVideoInput* videoInput() const {
            return internal ? nullptr : static_cast<const AddSourceDef::_tagVideoInput*>(record);
        }
        const AddSourceDef::_tagInternalSource* internalSource() const {
            return internal ? static_cast<const AddSourceDef::_tagInternalSource*>(record) : nullptr;
        }
    };

    explicit VXAddSourceDataFactory(QObject* parent = nullptr);
    ~VXAddSourceDataFactory() override;

    // The records stay the caller's and must outlive the rows built from them.
    void importAddSourceData(const AddSourceDef::_tagSourceParam* param, bool withInternal);

    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void InstallItemAttribute(VXModelAttributeItem* item, void* record) override;

    virtual void InstallAddSourceDisplay(VXModelAttributeItem* item, void* record);
    virtual void InstallAddSourceDecoration(VXModelAttributeItem* item, void* record);
    virtual void InstallAddSourceTextAlignment(VXModelAttributeItem* item, void* record);
    virtual void InstallAddSourceEditable(VXModelAttributeItem* item, void* record);
    virtual QString getVideoInputDisplay(const AddSourceDef::_tagVideoInput* input);
    virtual QString portTypeIntoString(int type);

    int count() const { return m_entries.size(); }
    Entry* entry(int row) { return (row >= 0 && row < m_entries.size()) ? m_entries[row] : nullptr; }

private:
    void clear();
    QList<Entry*> m_entries;
};
