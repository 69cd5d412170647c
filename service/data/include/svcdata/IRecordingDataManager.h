// The recorded clips under the MXF folder, one record per clip folder.
#pragma once

#include <map>
#include <string>

class RecordingData;
namespace LAStreamingDefine {
struct _tagEncodeParam;
}

class IRecordingDataManager {
public:
    virtual ~IRecordingDataManager() = default;
    virtual bool initialize() = 0;
    virtual std::map<int, RecordingData*>* getRecordingDataList() = 0;
    virtual bool creatRecording(std::wstring name, LAStreamingDefine::_tagEncodeParam& param) = 0;
    virtual bool deleteRecording(int id) = 0;
    virtual bool exportRecording() = 0;
    // 1 when the clip was renamed, 0 when nothing changed.
    virtual int renameRecording(int id, std::wstring newName) = 0;
    virtual std::wstring getExportPath(int id) = 0;
    virtual void setRecordingName(std::wstring name) = 0;
    virtual std::wstring getRecordingName() = 0;
};
