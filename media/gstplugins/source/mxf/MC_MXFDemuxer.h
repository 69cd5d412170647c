// The MXF format adapter over the codec layer's MXF demuxer.
#pragma once

#include <gstfiledemuxbase/demuxer.h>

// Differs from the skeleton's other adapters in exposing its seek record, which seek() rewrites on
// each run.
class MC_MXFDemuxer : public MC_SkeletonDemuxer {
public:
    using MC_SkeletonDemuxer::MC_SkeletonDemuxer;
    ~MC_MXFDemuxer() override;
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

    // The seek record as the last seek left it (flags and start position), for tests.
    const mxfdmux_seek_settings_t* lastSeekSettings() const { return m_pSeekInfo; }

private:
    bool allocateWorkArea();
    void freeWorkArea();

    // These seven pointers stay null until analyzeFormat() and become null again in shutdown(); a
    // partly allocated set is never kept.
    mxfdmux_settings* m_pDemuxerSettings = nullptr;
    mxfdmux_parser_settings* m_pParserSettings = nullptr;
    mxfdmux_stream_settings* m_pStreamSettingsArray = nullptr;
    mxfdmux_file_info* m_pFileInfo = nullptr;
    // Also supplies the frame duration, total duration and timestamp origin, each read from the
    // first demuxed stream's entry.
    mxfdmux_stream_format_tt* m_pStreamFormatArray = nullptr;
    mxfdmux_stream_info* m_pStreamInfoArray = nullptr;
    // Null outside the span from analyzeFormat() to shutdown(), so lastSeekSettings() can return
    // null.
    mxfdmux_seek_settings_t* m_pSeekInfo = nullptr;
    mxfdmux_tt* m_pDemuxer = nullptr;
    // Set by prepare(); zero makes pushData() return at once and tells shutdown() that there is no
    // parser to free.
    int32_t m_parser = 0;
};

MC_Demuxer* MC_MXFDemuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCbNotifyStreamAttrUpdated, void* filter);
