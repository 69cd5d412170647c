// The MPEG-2 format adapter over the codec layer's MPEG-2 demuxer (the first program only). Its demuxer
// calls go through a table, so tests can script the demuxer's answers.
#pragma once

#include <gstfiledemuxbase/demuxer.h>

// The MPEG-2 demuxer's operations the adapter uses.
struct Mp2DemuxOps {
    // Each entry takes its type from the codec layer's own declaration, so a table whose function
    // no longer matches that signature fails to compile instead of being called wrongly.
    decltype(&mp2DemuxNew) New;
    decltype(&mp2DemuxOpen) Open;
    decltype(&mp2DemuxGetFileInfo) GetFileInfo;
    decltype(&mp2DemuxGetProgramInfo) GetProgramInfo;
    decltype(&mp2DemuxGetStreamFormat) GetStreamFormat;
    decltype(&mp2DemuxNewParser) NewParser;
    decltype(&mp2DemuxAddStream) AddStream;
    decltype(&mp2DemuxPush) Push;
    decltype(&mp2DemuxSeekTime) SeekTime;
    decltype(&mp2DemuxSeekPos) SeekPos;
    decltype(&mp2DemuxFreeParser) FreeParser;
    decltype(&mp2DemuxClose) Close;
    decltype(&mp2DemuxFree) Free;
};
// The extern matters: a namespace-scope const would otherwise be private to each source file, and
// the constructor's default argument needs the one shared table.
extern const Mp2DemuxOps Mp2DemuxCodecLayer;

// Fills in the format-specific virtuals over MC_SkeletonDemuxer, which holds the stream lists,
// pads and output writers that the adapters share.
class MC_MP2Demuxer : public MC_SkeletonDemuxer {
public:
    MC_MP2Demuxer(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                  demuxer_attr_cb_t pCb, void* filter, const Mp2DemuxOps& ops = Mp2DemuxCodecLayer)
        : MC_SkeletonDemuxer(pFilename, pDbgLogFunc, pDbgLogCat, pCb, filter), m_ops(ops) {}
    ~MC_MP2Demuxer() override;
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

    mp2dmux_settings_t* m_pDemuxerSettings = nullptr;
    mp2dmux_parser_settings_t* m_pParserSettings = nullptr;
    mp2dmux_stream_settings_t* m_pStreamSettingsArray = nullptr;
    mp2dmux_file_info_t* m_pFileInfo = nullptr;
    mp2dmux_program_info_t* m_pProgramInfo = nullptr;
    mp2dmux_stream_format_t* m_pStreamInfoArray = nullptr;
    mp2dmux_seek_settings_t* m_pSeekInfo = nullptr;
    mp2dmux_tt* m_pDemuxer = nullptr;
    int32_t m_parser = 0;
    // Bound once in the constructor and not copied, so a table passed in by a test has to live at
    // least as long as the adapter.
    const Mp2DemuxOps& m_ops;
};

// Takes no operations table, so a test that wants to script the demuxer has to construct the class
// directly.
MC_Demuxer* MC_MP2Demuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCbNotifyStreamAttrUpdated, void* filter);
