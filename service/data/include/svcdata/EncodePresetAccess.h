// The encode presets as records, for the services outside this library.
#pragma once

#include <payload/LAStreamingDefine.h>

class IEncodePresetDataManager;

namespace EncodePresetAccess {

// The preset with that id; false without a store or preset.
bool read(IEncodePresetDataManager* store, int id, LAStreamingDefine::_tagEncodeParam& out);
// A new preset from the record's values (its id is not used), added and stored; the new id, or -1
// when nothing was added (no store, or the list could not be stored).
int add(IEncodePresetDataManager* store, const LAStreamingDefine::_tagEncodeParam& values);
// The preset with the record's id takes the record's values, the frame rate excepted: the list shows
// every preset at the system's rate, so a panel that sends a preset back sends that rate, not the
// preset's. The list is stored; when it cannot be, the preset is put back as it was. False without
// a store or preset, or when the list was not stored.
bool change(IEncodePresetDataManager* store, const LAStreamingDefine::_tagEncodeParam& values);

} // namespace EncodePresetAccess
