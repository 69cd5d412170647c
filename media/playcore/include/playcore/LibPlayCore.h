// The player interface: records, the three abstract classes and the factory. Two libraries implement
// it under the same names, the out-of-process libplayerremote and the player library libplaycore, so
// that a program links either one unchanged. The order of the virtual operations is part of the
// contract: the worker server calls the player library's objects through it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace LibPlayCore {

struct SystemMetaInfo {
    std::string mime_type; // never carried across the worker connection
    std::wstring type;
    bool playable = false;
    bool seekable = false;
    int64_t duration = 0;
};

struct VideoMetaInfo {
    std::string mime_type;
    std::wstring type;
    int width = 0;
    int height = 0;
    int depth = 0;
    int framerate_num = 0;
    int framerate_denom = 1;
    int par_num = 1;
    int par_denom = 1;
    bool is_interlaced = false;
    int bitrate = 0;
    int max_bitrate = 0;
    bool is_image = true; // true by default, as the player library has it
};

struct AudioMetaInfo {
    std::string mime_type;
    std::wstring type;
    int channels = 0;
    int sample_rate = 0;
    int depth = 0;
    int bitrate = 0;
    int max_bitrate = 0;
};

struct MediaMetaInfo {
    SystemMetaInfo system;
    int num_of_video_stream = 0;
    VideoMetaInfo video[1];
    int num_of_audio_stream = 0;
    AudioMetaInfo audio[8];
};

struct PipelineInfo_t {
    std::wstring filename;
    unsigned int DemuxerType = 0;
    unsigned int VideoDecType = 0;
    unsigned int AudioDecType = 0;
    int video_width = 0;
    int video_height = 0;
    int audio_stream_num = 0;
    int audio_channels[8] = {};
    bool is_image = false;
    int32_t video_format = 0;
};

typedef struct _MediaExtensionsInfo {
    std::wstring data; // ".mp4 .mov ": each extension followed by one blank
    int32_t num = 0;
} MediaExtensionsInfo;

struct MediaBaseStatus {
    int64_t position = 0;
    int64_t duration = 0;
};
struct MediaPlayerStatus : MediaBaseStatus {};
struct MediaImporterStatus : MediaBaseStatus {};

// The values are GStreamer's message types.
enum MessageType : int32_t {
    MessageUnknown = 0,
    MessageEos = 1,
    MessageError = 2,
    MessageWarning = 4,
    MessageInfo = 8,
    MessageTag = 16,
    MessageBuffering = 32,
    MessageStateChanged = 64,
    MessageStateDirty = 128,
    MessageStepDone = 256,
    MessageClockProvide = 512,
    MessageClockLost = 1024,
    MessageNewClock = 2048,
    MessageStructureChange = 4096,
    MessageStreamStatus = 8192,
    MessageApplication = 16384,
    MessageElement = 32768,
    MessageSegmentStart = 65536,
    MessageSegmentDone = 131072,
    MessageDuration = 262144,
    MessageLatency = 524288,
    MessageAsyncStart = 1048576,
    MessageAsyncDone = 2097152,
    MessageRequestState = 4194304,
    MessageStepStart = 8388608,
    MessageQos = 16777216,
    MessageAny = -1,
};

// The values are GStreamer's element states.
enum State : int32_t {
    StateVoidPending = 0,
    StateNull = 1,
    StateReady = 2,
    StatePaused = 3,
    StatePlaying = 4,
};

struct MediaBaseNotify {
    MessageType type = MessageUnknown;
    int error_code = 0;
    std::wstring error_string;
};

struct MediaPlayerNotify : MediaBaseNotify {
    State old_state = StateVoidPending;
    State new_state = StateVoidPending;
    State pending_state = StateVoidPending;
    uint64_t dropped = 0;
    uint64_t processed = 0;
};

struct MediaImporterNotify : MediaBaseNotify {
    int result = 0;
};

// Results: 0 is success, anything else a failure (getSupportedExtensions of the out-of-process
// discoverer gives the number of extensions).
class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual int open(const std::wstring& filename, int32_t video_format) = 0;
    virtual int close() = 0;
    virtual int play() = 0;
    virtual int pause() = 0;
    virtual int seek(int64_t position_ns, int whence) = 0;
    virtual int getStatus(MediaPlayerStatus* status) = 0;
    // The record handed to the callback lives only during the call.
    virtual int registerNotify(std::function<void(MediaPlayerNotify&)> callback) = 0;
    virtual int generateDotFile(const std::wstring& filename) = 0;
};

class MediaDiscoverer {
public:
    virtual ~MediaDiscoverer() = default;
    virtual int open(const std::wstring& filename) = 0;
    virtual int close() = 0;
    virtual int getMetadata(MediaMetaInfo* metadata) = 0;
    virtual int getImage(int64_t position_ns, int width, int height, void* buff) = 0;
    virtual int makeImageFile(int64_t position_ns, int width, int height, const std::wstring& filename) = 0;
    virtual int getElementType(PipelineInfo_t& pipeline_info) = 0;
    virtual int getSupportedExtensions(MediaExtensionsInfo* extensions) = 0;
};

class MediaImporter {
public:
    virtual ~MediaImporter() = default;
    virtual int import(const std::wstring& srcfile, const std::wstring& dstfile) = 0;
    virtual int cancel() = 0;
    virtual int getStatus(MediaImporterStatus* status) = 0;
    virtual int registerNotify(std::function<void(MediaImporterNotify&)> callback) = 0;
    virtual int generateDotFile(const std::wstring& filename) = 0;
};

// The caller owns what the factory returns and deletes it through the virtual destructor.
class InterfaceFactory {
public:
    static int32_t initialize();
    static const std::wstring& getLibraryVersion();
    static MediaDiscoverer* createDiscoverer();
    static MediaImporter* createImporter();
    // sink is meant for the player library's video output; mask goes unchanged to the player library.
    static MediaPlayer* createPlayer(void* sink, uint32_t mask);

private:
    InterfaceFactory();
    ~InterfaceFactory();
    InterfaceFactory(const InterfaceFactory&);
    InterfaceFactory& operator=(const InterfaceFactory&);
};

} // namespace LibPlayCore
