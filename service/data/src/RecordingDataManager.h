// The recorded clips under the MXF folder (see ClipLibrary.h), and the name of the recording in
// progress.
#pragma once

#include "ClipLibrary.h"
#include "RecordingData.h"
#include <svcdata/IRecordingDataManager.h>

class RecordingDataManager : public IRecordingDataManager, public ClipLibrary<RecordingData> {
public:
    static const ClipLibraryKind kLibraryKind;

    RecordingDataManager() : ClipLibrary<RecordingData>(kLibraryKind) {}
    ~RecordingDataManager() override = default;

    bool initialize() override { return scan(); }
    std::map<int, RecordingData*>* getRecordingDataList() override { return records(); }
    bool creatRecording(std::wstring name, LAStreamingDefine::_tagEncodeParam& param) override {
        return create(std::move(name), param);
    }
    bool deleteRecording(int id) override {
        eraseMapVOD(id);
        return true;
    }
    bool exportRecording() override { return true; }
    int renameRecording(int id, std::wstring newName) override { return rename(id, std::move(newName)); }
    std::wstring getExportPath(int id) override { return exportPath(id); }
    void setRecordingName(std::wstring name) override { mRecordingName = std::move(name); }
    std::wstring getRecordingName() override { return mRecordingName; }

    // Removes the clip folder `name` (one path component) with everything in it; the record stays.
    virtual bool deleteVODFromDisk(std::wstring name) { return deleteFromDisk(std::move(name)); }

    void eraseMapVOD(int id) { eraseRecord(id); }

private:
    std::wstring mRecordingName;
};
