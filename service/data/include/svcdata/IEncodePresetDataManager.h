// The streaming encode presets ("encodePreset.xml").
#pragma once

#include <string>

class EncodePreset;

class IEncodePresetDataManager {
public:
    virtual ~IEncodePresetDataManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    // Writes the B file named after path (the path of "encodePreset.xml").
    virtual bool save(std::string path) = 0;
    // The first preset with that id, or null; the list keeps ownership.
    virtual EncodePreset* getEncodeParam(int id) = 0;
    // Takes ownership of preset, gives it a new id, stores the list and returns the id. -1 for a null
    // preset, and -1 when the list cannot be stored: the preset is then freed and the list unchanged.
    virtual int addEncodeParam(EncodePreset* preset) = 0;
    // Deletes the first preset with that id and stores the list; false when no preset has the id or
    // the list cannot be stored (the preset then stays).
    virtual bool deleteEncodeParam(int id) = 0;
    virtual int getEncodeParamCount() = 0;
};
