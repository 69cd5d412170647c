// The MP4 format adapter over the codec layer's MP4 demuxer.
#pragma once

#include <gstfiledemuxbase/demuxer.h>

// Inherits the skeleton's constructors unchanged; the members below start out null or zero, and
// analyzeFormat() does the real setup.
class MC_MP4Demuxer : public MC_SkeletonDemuxer {
public:
    using MC_SkeletonDemuxer::MC_SkeletonDemuxer;
    ~MC_MP4Demuxer() override;
    int analyzeFormat() override;
    int prepare(int numDemuxedStreams, const int* streamIdArray, GstPad** padArray) override;
    int getStreamFormat(int streamId) override;
    int64_t getTotalDuration() override;
    int64_t getFrameDuration() override;
    int64_t getNativeTSOffset() override;
    int getDataAttr(int stream, demuxer_data_attr* buf) override;
    int pushData() override;
    int64_t seek(int64_t time) override;
    int shutdown() override;

private:
    bool allocateWorkArea();
    void freeWorkArea();

    // The seven records from here to m_pSeekInfo are owned by this class and are allocated and
    // freed as one set.
    mp4dmux_settings* m_pDemuxerSettings = nullptr;
    mp4dmux_parser_settings* m_pParserSettings = nullptr;
    mp4dmux_stream_settings* m_pStreamSettingsArray = nullptr;
    mp4dmux_file_info* m_pFileInfo = nullptr;
    // The base class's m_pStreamFormat entries point into this array, so it must not be replaced
    // without clearing them.
    mp4dmux_stream_format_tt* m_pStreamFormatArray = nullptr;
    mp4dmux_stream_info* m_pStreamInfoArray = nullptr;
    mp4dmux_seek_info* m_pSeekInfo = nullptr;
    mp4dmux_tt* m_pDemuxer = nullptr;
    // Zero means no parser: pushData() then returns 0 without touching the demuxer.
    int32_t m_parser = 0;
};

MC_Demuxer* MC_MP4Demuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCbNotifyStreamAttrUpdated, void* filter);
