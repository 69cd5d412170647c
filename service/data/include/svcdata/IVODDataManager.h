// The VOD clips the streaming service wrote under the VOD folder, one record per clip folder.
#pragma once

#include <map>
#include <string>

class VODData;
namespace LAStreamingDefine {
struct _tagEncodeParam;
}

class IVODDataManager {
public:
    virtual ~IVODDataManager() = default;
    virtual bool initialize() = 0;
    virtual std::map<int, VODData*>* getVODDataList() = 0;
    virtual bool creatVOD(std::wstring name, LAStreamingDefine::_tagEncodeParam& param) = 0;
    virtual bool deleteVOD(int id) = 0;
    virtual bool exportVOD() = 0;
    // 1 when the clip was renamed, 0 when nothing changed.
    virtual int renameVOD(int id, std::wstring newName) = 0;
    virtual std::wstring getExportPath(int id) = 0;
};
