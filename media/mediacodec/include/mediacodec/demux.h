// The demuxers of the codec layer (libavformat) in the call shapes of the file sources: an MP4, an
// MXF and an MPEG-2 system-stream demuxer, each created with its host's resource callback, opened on a
// file, described stream by stream and then pushed one step at a time. Each added stream's access units
// are written through its stream record (request/confirm, or copy bytes when a request is refused) and
// every unit ends with a DMUX_CHUNK_INFO record. Times are 27 MHz ticks; frame durations 100 ns.
//
// A damaged or hostile file fails the call that meets the damage (a negative push, a non-zero result);
// nothing a file says is allocated before the bytes present justify it.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>

// The resource callback a demuxer asks at creation for its allocator and message functions by name
// ("malloc_ex", "free_ex", "err_printf_ex", "wrn_printf_ex", "inf_printf_ex"); app_ptr is the host's.
typedef void* (*get_rc_ex_tt)(void* app_ptr, const char* name);
typedef void* (*malloc_ex_tt)(void* app_ptr, uint64_t size);
typedef void (*free_ex_tt)(void* app_ptr, void* p);
typedef void (*printf_ex_tt)(void* app_ptr, const char* format, ...);

// Side information ids of the demuxers' output.
constexpr uint32_t DMUX_CHUNK_INFO = 0xD1000;  // a dmux_chunk_info: the unit just written is complete
constexpr uint32_t TIME_STAMP_INFO = 0xF000000; // a sample_info_struct (decoders' output)
constexpr uint32_t SAMPLE_INFO = 0xF001000;     // a sample_info_struct, for information only

// Header kinds of a PCM unit (dmux_chunk_info.flags) and the PCM flag word's bits.
constexpr uint32_t MCDMUX_FLAGS_DVD_LPCM = 0x10000;
constexpr uint32_t MCDMUX_FLAGS_HDMV_LPCM = 0x20000;
constexpr uint32_t MCDMUX_FLAGS_AES3_302M = 0x40000;
constexpr uint32_t MCDMUX_FLAGS_AES3_331M = 0x80000;
constexpr uint32_t MCDMUX_FLAGS_AES3_382M = 0x100000;
constexpr uint32_t MCDMUX_FLAGS_TWOS_LPCM = 0x200000;
constexpr uint32_t MCDMUX_FLAGS_QT_PCM = 0x400000;
constexpr uint32_t BS_PCM_FLAGS_IS_FLOAT = 0x1;
constexpr uint32_t BS_PCM_FLAGS_IS_BIG_ENDIAN = 0x2;
constexpr uint32_t BS_PCM_FLAGS_IS_SIGNED = 0x4;
constexpr uint32_t BS_PCM_FLAGS_IS_PACKED = 0x8;
constexpr uint32_t BS_PCM_FLAGS_IS_ALIGNED_HIGH = 0x10;
constexpr uint32_t BS_PCM_FLAGS_IS_NON_INTERLEAVED = 0x20;
constexpr uint32_t BS_PCM_FLAGS_IS_NON_MIXABLE = 0x40;

// Media types (mc_stream_format.stream_mediatype).
enum : int32_t {
    mctUnknown = 0,
    mctMPEG1V = 2,
    mctMPEG2V = 3,
    mctMPEG4V = 4,
    mctH263 = 5,
    mctH264 = 10,
    mctDV = 20,
    mctJ2K = 25,
    mctMPEG1A = 131,
    mctMPEG2A = 132,
    mctAAC_Generic = 140,
    mctAAC_RAW = 141,
    mctAAC_LATM = 142,
    mctAAC_ADTS = 143,
    mctAC3 = 150,
    mctAC3_DDPlus = 151,
    mctPCM = 201,
    mctDVD_LPCM = 202,
    mctHDMV_LPCM = 203,
    mctAES_302M = 210,
    mctAES_332M = 211,
    mctAES_382M = 212,
    mctAES_331M = 213,
    mctBWF = 214,
    mctTWOS_LPCM = 230,
    mctQT_PCM = 231,
    mctIMA_ADPCM = 232,
    mctMS_ADPCM = 233,
    mctAIFF = 240,
    mctALaw = 241,
    mctMuLaw = 242,
};

struct mc_video_format_t {
    int32_t profile;
    int32_t level;
    int32_t avg_bitrate;          // bits per second, 0 unknown
    int64_t avg_time_per_frame;   // 100 ns units (333667 at 29.97)
    int32_t width;
    int32_t height;               // as the container's descriptor gives it (one field for separate fields)
    int32_t pictAspRatioX;
    int32_t pictAspRatioY;
    int32_t is_vbr;
    int32_t pass_num;
    int32_t pass_type;
    uint32_t flags;
    int64_t stated_time_per_frame;
    int32_t nalu_len;             // 0: start codes (Annex B)
    int32_t comp_mode;
};

struct mc_audio_format_t {
    int32_t profile;
    int32_t channels;
    int32_t samples_per_sec;
    int32_t avg_bytes_per_sec;
    int32_t bits_per_sample;
    int32_t emphasis;
    int32_t mute_flag;
    int32_t dynamic_range_control;
    int32_t lang_id[4];
    uint32_t flags;
};

struct mc_stream_format {
    int32_t stream_mediatype;
    void* pFormat; // mc_video_format_t for 2-127, mc_audio_format_t for 130-259, else null
    uint32_t format_size;
};

// The end of one demuxed unit.
struct dmux_chunk_info {
    int32_t length;   // bytes of the unit
    uint32_t flags;   // MCDMUX_FLAGS_* for PCM units with a header, else 0
    int64_t pack_pos;
    int64_t file_pos; // byte position of the unit in the file, -1 unknown
    int64_t PTS;      // 27 MHz
    uint8_t info[32]; // header bytes of the PCM kind in flags
    int32_t info_len;
    // Decoded samples of the unit outside the clip: the encoder's priming before its start and the
    // padding after its end, as the container's edit list gives them; 0 when none.
    int32_t skip_start;
    int32_t skip_end;
};

struct sample_info_struct {
    int64_t rtStart;
    int64_t rtStop;
    uint32_t flags;
    int32_t mode;
};

// ---- MP4 -----------------------------------------------------------------------------------------
struct mp4dmux_settings {
    int32_t reserved[8];
};
struct mp4dmux_parser_settings {
    int32_t add_adts_headers; // AAC frames with ADTS headers
    int32_t annexb_output;    // H.264 with start codes and its parameter sets in band
    int32_t add_amr_header;
    int32_t reserved[8];
};
struct mp4dmux_stream_settings {
    int32_t stream_num;
    bufstream_tt* bs;
    int32_t reserved[8];
};
struct mp4dmux_file_info {
    int32_t stream_count;
    int64_t duration; // 27 MHz
};
struct mp4dmux_stream_format_tt {
    mc_stream_format format;
    int64_t sample_count;
    int64_t first_timestamp; // 27 MHz
    int64_t duration;        // 27 MHz
    int32_t track_width;
    int32_t track_height;
    mc_video_format_t video;
    mc_audio_format_t audio;
};
struct mp4dmux_stream_info {
    int32_t ID; // the track id
};
struct mp4dmux_seek_info {
    int32_t parser_num;
    int32_t stream_num;
    int64_t seek_sample;
    int32_t return_exact_sample;
    int64_t ref_PTS; // where demuxing resumes, 27 MHz
    int64_t ref_do;
    int64_t ref_co;
    int64_t seek_do;
    int64_t seek_co;
    int64_t seek_PTS;
    int64_t seek_next_key_frame;
    int64_t seek_prev_key_frame;
};

struct mp4dmux_tt;
mp4dmux_tt* mp4DemuxNew(get_rc_ex_tt get_rc, void* app_ptr, const mp4dmux_settings* settings);
int32_t mp4DemuxOpen(mp4dmux_tt* d, void* reserved, const char* filename);
int32_t mp4DemuxGetFileInfo(mp4dmux_tt* d, mp4dmux_file_info* info);
int32_t mp4DemuxGetStreamFormat(mp4dmux_tt* d, mp4dmux_stream_format_tt* format, int32_t stream);
int32_t mp4DemuxGetStreamInfo(mp4dmux_tt* d, mp4dmux_stream_info* info, int32_t stream);
int32_t mp4DemuxNewParser(mp4dmux_tt* d, const mp4dmux_parser_settings* settings);
int32_t mp4DemuxAddStream(mp4dmux_tt* d, int32_t parser, const mp4dmux_stream_settings* settings);
int32_t mp4DemuxPush(mp4dmux_tt* d, int32_t parser);
int32_t mp4DemuxSeek(mp4dmux_tt* d, mp4dmux_seek_info* seek);
void mp4DemuxFreeParser(mp4dmux_tt* d, int32_t parser);
void mp4DemuxClose(mp4dmux_tt* d);
void mp4DemuxFree(mp4dmux_tt* d);

// ---- MXF -----------------------------------------------------------------------------------------
struct mxfdmux_settings {
    int32_t format_pcm_output_flag; // sound as plain PCM
    int32_t reserved[8];
};
struct mxfdmux_parser_settings {
    int32_t reserved[8];
};
struct mxfdmux_stream_settings {
    int32_t stream_num;
    bufstream_tt* bs;
    int32_t reserved[8];
};
struct mxfdmux_file_info {
    int32_t stream_count;
    int64_t duration; // 27 MHz
};
// frame_layout: 0 full frame (progressive), 1 separate fields, 2 single field, 3 mixed fields,
// 4 segmented frame.
struct mxfdmux_stream_format_tt {
    int32_t ID; // the track id
    mc_stream_format format;
    int32_t frame_layout;
    int64_t duration; // edit units of the clip
    int64_t origin;   // first time, 27 MHz
    mc_video_format_t video;
    mc_audio_format_t audio;
};
struct mxfdmux_stream_info {
    int32_t track_id;
};
constexpr uint32_t MXF_SEEK_POSITION = 0x102; // to start_pos, resuming at the key frame at or before it
constexpr uint32_t MXF_SEEK_REWIND = 0x4;     // to the start of the clip
struct mxfdmux_seek_settings_t {
    int64_t start_pos; // 27 MHz
    uint32_t seek_flags;
    int64_t ref_time;  // where demuxing resumes, 27 MHz
};

struct mxfdmux_tt;
mxfdmux_tt* mxfDemuxNew(get_rc_ex_tt get_rc, void* app_ptr, const mxfdmux_settings* settings);
int32_t mxfDemuxOpen(mxfdmux_tt* d, void* reserved, const char* filename);
int32_t mxfDemuxGetFileInfo(mxfdmux_tt* d, mxfdmux_file_info* info);
int32_t mxfDemuxGetStreamFormat(mxfdmux_tt* d, mxfdmux_stream_format_tt* format, int32_t stream);
int32_t mxfDemuxGetStreamInfo(mxfdmux_tt* d, mxfdmux_stream_info* info, int32_t stream);
int32_t mxfDemuxNewParser(mxfdmux_tt* d, const mxfdmux_parser_settings* settings);
int32_t mxfDemuxAddStream(mxfdmux_tt* d, int32_t parser, const mxfdmux_stream_settings* settings);
int32_t mxfDemuxPush(mxfdmux_tt* d, int32_t parser);
int32_t mxfDemuxSetPositions(mxfdmux_tt* d, int32_t parser, mxfdmux_seek_settings_t* seek);
void mxfDemuxFreeParser(mxfdmux_tt* d, int32_t parser);
void mxfDemuxClose(mxfdmux_tt* d);
void mxfDemuxFree(mxfdmux_tt* d);

// ---- MPEG-2 program and transport streams (the first program only) --------------------------------
struct mp2dmux_settings_t {
    int32_t reserved[8];
};
struct mp2dmux_parser_settings_t {
    int32_t reserved[8];
};
struct mp2dmux_stream_settings_t {
    int32_t program_idx;
    int32_t stream_idx;
    bufstream_tt* bs;
    int32_t reserved[8];
};
struct mp2dmux_file_info_t {
    int32_t program_count;
    int32_t system_stream_flag; // 1 program stream, 2 transport stream
};
struct mp2dmux_program_info_t {
    int32_t stream_count;
    int32_t program_number;
};
struct mp2dmux_stream_format_t {
    int32_t elementary_PID; // transport streams; 0 in program streams
    int32_t ID;             // PES stream id in program streams; 0 in transport streams
    mc_stream_format format;
    int64_t first_pts;      // 27 MHz
    int64_t duration;       // 27 MHz
    mc_video_format_t video;
    mc_audio_format_t audio;
};
struct mp2dmux_seek_settings_t {
    int32_t parser_num;
    int32_t program_idx;
    int32_t stream_idx;
    int64_t seek_time; // 27 MHz
    int64_t ref_time;  // where demuxing resumes, 27 MHz
};

struct mp2dmux_tt;
mp2dmux_tt* mp2DemuxNew(get_rc_ex_tt get_rc, void* app_ptr, const mp2dmux_settings_t* settings);
int32_t mp2DemuxOpen(mp2dmux_tt* d, void* reserved, const char* filename);
int32_t mp2DemuxGetFileInfo(mp2dmux_tt* d, mp2dmux_file_info_t* info);
int32_t mp2DemuxGetProgramInfo(mp2dmux_tt* d, mp2dmux_program_info_t* info, int32_t program);
int32_t mp2DemuxGetStreamFormat(mp2dmux_tt* d, mp2dmux_stream_format_t* format, int32_t program, int32_t stream);
int32_t mp2DemuxNewParser(mp2dmux_tt* d, const mp2dmux_parser_settings_t* settings);
int32_t mp2DemuxAddStream(mp2dmux_tt* d, int32_t parser, const mp2dmux_stream_settings_t* settings);
int32_t mp2DemuxPush(mp2dmux_tt* d, int32_t parser);
int32_t mp2DemuxSeekTime(mp2dmux_tt* d, mp2dmux_seek_settings_t* seek);
int32_t mp2DemuxSeekPos(mp2dmux_tt* d, int32_t parser, int64_t position);
void mp2DemuxFreeParser(mp2dmux_tt* d, int32_t parser);
void mp2DemuxClose(mp2dmux_tt* d);
void mp2DemuxFree(mp2dmux_tt* d);
