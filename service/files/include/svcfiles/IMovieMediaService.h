// What the movie import needs of the media service (its importer and discoverer): one-way requests
// whose results come back later on the callbacks the import job registered. The hosted form sits on
// the media service's client proxies; tests give a scripted service.
#pragma once

#include <payload/MediaServiceDefine.h>

#include <cstdint>
#include <string>
#include <vector>

namespace MovieMedia {

struct ImporterStatus {
    int32_t result = 0;
    int64_t done = 0;
    int64_t duration = 0;
};
struct ImporterNotice {
    int32_t errorCode = 0; // 0: the import finished
    std::wstring videoCodec, audioCodec;
    int32_t width = 0, height = 0, frameRateNum = 0, frameRateDen = 0, sampleRate = 0;
};
struct MetaInfo {
    int32_t result = 0;
    int32_t errorCode = 0;
    std::vector<MediaServiceDefine::_tagVideoMetaInfo> video;
    std::vector<MediaServiceDefine::_tagAudioMetaInfo> audio;
};
struct ImageRequest {
    int32_t clientID = 0;
    int32_t width = 0, height = 0;
    int64_t position = 0;
    std::wstring output;
    std::wstring second;
};

// The import job's side: called on the IPC receiver thread.
class Callbacks {
public:
    virtual ~Callbacks() = default;
    virtual void setImporterClientID(int id) = 0;
    virtual void initializeImporterCallBack(int result) = 0;
    virtual void importCallBack(int result) = 0;
    virtual void cancelCallBack(int result) = 0;
    virtual void getImporterStatusCallBack(ImporterStatus status) = 0;
    virtual void mediaImporterNotify(ImporterNotice notice) = 0;
    virtual void setDiscovererClientID(int id) = 0;
    virtual void initializeDiscovererCallBack(int result) = 0;
    virtual void openDiscovererCallBack(int result) = 0;
    virtual void closeDiscovererCallBack(int result) = 0;
    virtual void getMetaDataCallBack(MetaInfo info) = 0;
    virtual void getImageCallBack(int result) = 0;
};

class Service {
public:
    virtual ~Service() = default;
    // importer
    virtual void registerImporterCallBack(Callbacks* callbacks) = 0;
    virtual void registerImporterNotify(int clientID, Callbacks* callbacks) = 0;
    virtual void initializeImporter(int clientID) = 0;
    virtual void import(MediaServiceDefine::_tagImportParam param) = 0;
    virtual void cancel(int clientID) = 0;
    virtual void getImporterStatus(int clientID) = 0;
    virtual void unregisterImporterCallBack(int clientID) = 0;
    virtual void unregisterImporterNotify(int clientID) = 0;
    // discoverer
    virtual void registerDiscovererCallBack(Callbacks* callbacks) = 0;
    virtual void initializeDiscoverer(int clientID) = 0;
    virtual void openDiscoverer(int clientID, std::wstring path) = 0;
    virtual void closeDiscoverer(int clientID) = 0;
    virtual void getMetadata(int clientID) = 0;
    virtual void getImage(ImageRequest request) = 0;
    virtual void unregisterDiscovererCallBack(int clientID) = 0;
    // The job is going: no callback reaches it once this returns.
    virtual void releaseCallbacks(Callbacks*) {}
};

// Media error code to the report's message type; every code outside the table, 0 included, is an
// unusable movie (25).
int messageTypeOf(int errorCode);

} // namespace MovieMedia
