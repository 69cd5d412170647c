// One recorded clip: an MXF folder with "<name>.mxf", "VODinfo.xml", VODinfoB.xml and
// "thumbnail.bmp"; a "<name>.mxf~" beside the file marks a recording still being written.
#pragma once

#include "ClipRecord.h"

class RecordingData : public ClipRecord {
public:
    static const ClipKind kKind;

    RecordingData() : ClipRecord(kKind) {}

    // start: Constructed for a record just made (its reset before the read is left out).
    bool initialize(std::wstring descriptionPath, BSXMLStart start = BSXMLStart::Reset);
    // True while the clip file is still being written.
    bool getIsModifying() const { return clipFileMarked(); }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<RecordingData>(version);
        serializeFields(ar);
    }
};

inline bool BSXMLReadOldForm(RecordingData& record, const std::string& oldPath) {
    return record.loadOld(oldPath);
}
