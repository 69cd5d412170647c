// One VOD clip: a VOD folder with "<name>.f4v", "VODinfo.xml", VODinfoB.xml and "thumbnail.bmp".
#pragma once

#include "ClipRecord.h"

class VODData : public ClipRecord {
public:
    static const ClipKind kKind;

    VODData() : ClipRecord(kKind) {}

    // start: Constructed for a record just made (its reset before the read is left out).
    bool initialize(std::wstring descriptionPath, BSXMLStart start = BSXMLStart::Reset);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<VODData>(version);
        serializeFields(ar);
    }
};

inline bool BSXMLReadOldForm(VODData& record, const std::string& oldPath) {
    return record.loadOld(oldPath);
}
