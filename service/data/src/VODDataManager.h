// The VOD clips under the VOD folder (see ClipLibrary.h).
#pragma once

#include "ClipLibrary.h"
#include "VODData.h"
#include <svcdata/IVODDataManager.h>

class VODDataManager : public IVODDataManager, public ClipLibrary<VODData> {
public:
    static const ClipLibraryKind kLibraryKind;

    VODDataManager() : ClipLibrary<VODData>(kLibraryKind) {}
    ~VODDataManager() override = default;

    bool initialize() override { return scan(); }
    std::map<int, VODData*>* getVODDataList() override { return records(); }
    bool creatVOD(std::wstring name, LAStreamingDefine::_tagEncodeParam& param) override {
        return create(std::move(name), param);
    }
    bool deleteVOD(int id) override {
        ereaseMapVOD(id);
        return true;
    }
    bool exportVOD() override { return true; }
    int renameVOD(int id, std::wstring newName) override { return rename(id, std::move(newName)); }
    std::wstring getExportPath(int id) override { return exportPath(id); }

    // Removes the clip folder `name` (one path component) with everything in it; the record stays.
    virtual bool deleteVODFromDisk(std::wstring name) { return deleteFromDisk(std::move(name)); }

    void ereaseMapVOD(int id) { eraseRecord(id); }
};
