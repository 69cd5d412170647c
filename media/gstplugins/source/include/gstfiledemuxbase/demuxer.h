// The demuxer adapter between a demuxing file source and one demuxer of the codec layer: MC_Demuxer,
// its format adapters' shared skeleton, and the demuxer_* function interface over an opaque handle.
#pragma once

#include <gstpadwriter/buf_gst_pad.h>
#include <mediacodec/demux.h>

#include <gst/gst.h>

#include <cstdint>

constexpr int MC_MAX_STREAMS = 32;

typedef void (*demuxer_log_func_t)(GstDebugCategory* category, int level, const char* file, const char* function,
                                   int line, const char* format, ...);
typedef void (*demuxer_attr_cb_t)(void* filter, int streamId);

struct stream_attr_t {
    uint8_t audio_format;
    uint8_t video_frame_rate_code;
    uint8_t num_channels;
    int32_t sample_rate;
    uint8_t bits_per_sample;
    uint32_t qt_lpcm_flags;
    int32_t lpcm_flags_valid;
};

struct demuxer_data_attr {
    int32_t width;
    int32_t height;
    int32_t framerate_numerator;
    int32_t framerate_denominator;
    int32_t interlaced; // 0 unknown, 1 interlaced, 2 progressive
    int32_t channels;
    int32_t samples_per_sec;
    int32_t avg_bytes_per_sec;
    int32_t bits_per_sample;
    int32_t pcm_is_float;
    int32_t pcm_is_bigendian;
    int32_t pcm_is_signed;
};

// The frame rate of a frame duration in 100 ns units: a pair of the ten-pair table when within its
// tolerance, else 10000000/frameDuration. Nothing for a null output.
void frameDurationToFraction(int64_t frameDuration, int32_t* numerator, int32_t* denominator);

class MC_Demuxer {
public:
    MC_Demuxer(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
               demuxer_attr_cb_t pCbNotifyStreamAttrUpdated, void* filter);
    virtual ~MC_Demuxer();
    MC_Demuxer(const MC_Demuxer&) = delete;
    MC_Demuxer& operator=(const MC_Demuxer&) = delete;

    virtual int analyzeFormat() = 0;
    virtual int prepare(int numDemuxedStreams, const int* streamIdArray, GstPad** padArray) = 0;
    virtual int getNumStreams(int type) = 0;
    virtual int getStreamId(int type, int index) = 0;
    virtual int getStreamFormat(int streamId) = 0;
    virtual int64_t getTotalDuration() = 0;
    virtual int64_t getFrameDuration() = 0;
    virtual int64_t getNativeTSOffset() = 0;
    virtual int getDataAttr(int stream, demuxer_data_attr* buf) = 0;
    virtual int pushData() = 0;
    virtual int64_t seek(int64_t time) = 0;
    virtual int shutdown() = 0;
    int getDataAttr2(int stream, demuxer_data_attr* buf);

    // The combined result of the writers' last pushes, for the element's task, and its reset after a
    // seek's flush.
    virtual GstFlowReturn flowReturn() { return GST_FLOW_OK; }
    virtual void resetFlow() {}

    // Learns a PCM stream's layout from its first chunk: 0 when learned, 1 when the chunk has no
    // header of a known kind.
    int analyzeChunkInfo(int streamId, const dmux_chunk_info* data);
    void CbNotifyStreamAttrUpdated(int streamId);
    const stream_attr_t& streamAttr(int streamId) const { return m_streamAttr[streamId]; }

    static int64_t translateTimeStamp(void* p, int64_t nativeTS);
    static int32_t notifyChunkInfo(void* pClient, int streamId, void* data);
    static void* get_rc_ex(void* app_ptr, const char* name);

protected:
    void log(int level, const char* function, int line, const char* format, ...) const
        __attribute__((format(printf, 5, 6)));
    void printContents(const mc_stream_format* format, int streamId) const;

    demuxer_log_func_t m_pDbgLogFunc;
    GstDebugCategory* m_pDbgLogCat;
    stream_attr_t m_streamAttr[MC_MAX_STREAMS];
    demuxer_attr_cb_t m_pCbNotifyStreamAttrUpdated;
    void* m_pFilter;
    const char* m_pInFile;
    const mc_stream_format* m_pStreamFormat[MC_MAX_STREAMS];
};

#define MC_LOG(level, ...) log(level, __func__, __LINE__, __VA_ARGS__)

// The skeleton the three format adapters share: stream classification, the id arrays, the writers and
// pads of the demuxed streams, the work area's bookkeeping and shutdown.
class MC_SkeletonDemuxer : public MC_Demuxer {
public:
    using MC_Demuxer::MC_Demuxer;
    ~MC_SkeletonDemuxer() override;
    int getNumStreams(int type) override;
    int getStreamId(int type, int index) override;
    GstFlowReturn flowReturn() override;
    void resetFlow() override;

protected:
    void resetIds();
    void classify(int streamId, int32_t mediaType);
    // Opens the writer of one demuxed stream; null on failure (logged).
    bufstream_tt* openWriter(int streamId, GstPad* pad);
    void closeWriters();
    // Closes the writers and forgets every stream, as a shutdown leaves the adapter.
    void forgetStreams();
    // Takes the streams to demux and their pads when the count fits the analysed streams and the
    // demuxer is there; otherwise no stream is demuxed and false is returned.
    bool takeDemuxed(int numDemuxedStreams, const int* streamIdArray, GstPad** padArray, bool haveDemuxer);
    // The frame duration in 100 ns units of a video format; 100 for any other format or none known.
    static int64_t frameDurationOf(const mc_stream_format& format);
    bool validCount(int numDemuxedStreams) const {
        return numDemuxedStreams >= 0 && numDemuxedStreams <= m_numVideoStreams + m_numAudioStreams &&
               numDemuxedStreams <= MC_MAX_STREAMS;
    }
    int firstDemuxed() const { return m_numDemuxedStreams > 0 ? m_demuxedStreamIdArray[0] : -1; }

    int m_numAllStreams = 0;
    int m_numVideoStreams = 0;
    int m_numAudioStreams = 0;
    int m_videoStreamIdArray[MC_MAX_STREAMS];
    int m_audioStreamIdArray[MC_MAX_STREAMS];
    int m_numDemuxedStreams = 0;
    int m_demuxedStreamIdArray[MC_MAX_STREAMS];
    bufstream_tt* m_ppOutBs[MC_MAX_STREAMS] = {};
    GstPad* m_ppPad[MC_MAX_STREAMS] = {};
    int64_t m_lastRefPTS = 0;
};

typedef void* demuxer_handle;

int demuxer_analyzeFormat(demuxer_handle h);
int demuxer_prepare(demuxer_handle h, int numDemuxedStreams, int* streamIdArray, GstPad** padArray);
int demuxer_getNumStreams(demuxer_handle h, int type);
int demuxer_getStreamId(demuxer_handle h, int type, int index);
int demuxer_getStreamFormat(demuxer_handle h, int streamId);
int64_t demuxer_getTotalDuration(demuxer_handle h);
int64_t demuxer_getFrameDuration(demuxer_handle h);
int demuxer_getDataAttr(demuxer_handle h, int streamId, demuxer_data_attr* attr);
int demuxer_pushData(demuxer_handle h);
int64_t demuxer_seek(demuxer_handle h, int64_t time);
int demuxer_shutdown(demuxer_handle h);
void demuxer_destroy(demuxer_handle h);
GstFlowReturn demuxer_flowReturn(demuxer_handle h);
void demuxer_resetFlow(demuxer_handle h);
