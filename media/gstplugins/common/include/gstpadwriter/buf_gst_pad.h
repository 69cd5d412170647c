// The pad buffer writer: a stream record (bufstream_tt) whose bytes fill one GstBuffer at a time and
// go out on a source pad at each unit-end record (DMUX_CHUNK_INFO from a demuxer, TIME_STAMP_INFO from
// a decoder's adapter). One source serves both base libraries: the demuxer variant in
// libgstfiledemuxbase and the decoder variant (capacity x GST_DEC_BUF_EXPANSION, no chunk
// notification) in libgstdecodebase.
#pragma once

#include <mediacodec/bufstream.h>
#include <mediacodec/demux.h>

#include <gst/gst.h>

#include <cstdint>

typedef void (*buf_gst_pad_err_disp_t)(const char* message);
// Native time (27 MHz) to GStreamer time (ns).
typedef int64_t (*buf_gst_pad_translate_t)(void* client, int64_t nativeTime);
// The first chunk information of a writer; 0 when the stream's attributes were learned from it.
typedef int32_t (*buf_gst_pad_notify_t)(void* client, int streamId, void* chunkInfo);

// What a writer keeps for its element and its tests.
struct impl_stream {
    GstPad* pPad;
    uint32_t bfr_size;
    GstBuffer* pBuffer;
    uint8_t* bfr;
    uint32_t idx;
    uint32_t chunk_size;
    uint32_t seqNo;
    buf_gst_pad_translate_t translateFunc;
    void* pClient;
    buf_gst_pad_notify_t notifyChunkInfo;
    int streamId;
    int first_chunk_info_notified;
    // Beyond the writer's own fields: the debug category, the mapping of pBuffer, whether this is the
    // decoder variant, and the result of the last push (the element pauses on it).
    GstDebugCategory* category;
    GstMapInfo map;
    int decoder;
    GstFlowReturn lastFlow;
};

// Decoder variant (libgstdecodebase).
bufstream_tt* open_buf_gst_pad_decoder_w(GstPad* pad, uint32_t bufSize, int errDisp, buf_gst_pad_translate_t translate,
                                         void* client, GstDebugCategory* category);
void close_buf_gst_pad_decoder(bufstream_tt* bs, int32_t abort);
// The expansion rate GST_DEC_BUF_EXPANSION gives (10 when unset, unparsable, zero or negative).
int buf_gst_pad_decoder_expansion(void);
// The flow result of the writer's last push (GST_FLOW_OK before any).
GstFlowReturn buf_gst_pad_decoder_last_flow(bufstream_tt* bs);

// Demuxer variant (libgstfiledemuxbase).
bufstream_tt* open_buf_gst_pad_demuxer_w(GstPad* pad, uint32_t bufSize, buf_gst_pad_err_disp_t errDisp,
                                         buf_gst_pad_translate_t translate, void* client,
                                         buf_gst_pad_notify_t notify, int streamId, GstDebugCategory* category);
void close_buf_gst_pad_demuxer(bufstream_tt* bs, int32_t abort);
// The flow result of the writer's last push (GST_FLOW_OK before any).
GstFlowReturn buf_gst_pad_demuxer_last_flow(bufstream_tt* bs);
