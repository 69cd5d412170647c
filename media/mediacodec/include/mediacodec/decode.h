// The decoders of the codec layer (libavcodec) in the call shapes of the decoder elements: each open
// function gives a stream record whose copy bytes takes the compressed chunks and whose aux-info
// requests steer the parser and read results. Video comes out as UYVY pictures (GET_PIC into a frame_tt
// the caller points at its memory, libswscale), audio as interleaved 16-bit little-endian PCM written
// into the caller's {buffer, size} record given with PARSE_FRAMES.
//
// While parsing frames, copy bytes consumes at least one byte of a non-empty chunk and decodes at most
// one access unit per call (a video decoder takes each chunk as one access unit); a header search
// (PARSE_SEQ_HDR, PARSE_AUD_HDR) stops before the header it finds, and consumes the whole chunk when
// there is none. Copy bytes with no data and length 0 drains: it returns the number of delayed pictures left
// (the current one included), 0 when none remains.
#pragma once

#include <mediacodec/bufstream.h>
#include <mediacodec/frame.h>

#include <cstdint>

// Aux-info requests.
constexpr uint32_t PARSE_INIT = 0x10000;         // start over: parser state and delayed pictures dropped
constexpr uint32_t PARSE_FRAMES = 0x10001;       // decode frames (audio: with a decoded_buffer_t)
constexpr uint32_t PARSE_OPTIONS = 0x10002;      // options word in the offset argument
constexpr uint32_t GET_PARSE_STATE = 0x10003;    // returns the state flags (audio)
constexpr uint32_t GET_SEQ_PARAMSP = 0x10004;    // stores a const seq_params_t* at info_ptr
constexpr uint32_t GET_PIC_PARAMSP = 0x10006;    // stores a pointer to pic_params_t (video) or the frame information (audio)
constexpr uint32_t GET_PIC = 0x10007;            // writes the current picture into a frame_tt
constexpr uint32_t CLEAN_PARSE_STATE = 0x10010;  // returns the state flags (video)
constexpr uint32_t GET_PARSE_SETTINGS = 0x10011; // AC-3: copies the dd_parser_settings out
constexpr uint32_t PUT_PARSE_SETTINGS = 0x10012; // AC-3: takes dd_parser_settings
constexpr uint32_t PARSE_SEQ_HDR = 0x101B3;      // video: search the sequence header
constexpr uint32_t INIT_FRAME_PARSER = 0x10202;  // start the frame parser (AAC: with an aac_decoder_config)
constexpr uint32_t PARSE_AUD_HDR = 0x10FFF;      // audio: search a frame header

// State flags.
constexpr uint32_t PARSE_DONE_FLAG = 0x1;
constexpr uint32_t SEQ_HDR_FLAG = 0x100;
constexpr uint32_t PIC_DECODED_FLAG = 0x100000;
constexpr uint32_t PIC_FULL_FLAG = 0x200000;
constexpr uint32_t PIC_VALID_FLAG = 0x400000;
constexpr uint32_t PIC_ERROR_FLAG = 0x1000000;

// Frame-rate codes of seq_params_t: 1 24000/1001, 2 24, 3 25, 4 30000/1001, 5 30, 6 50, 7 60000/1001,
// 8 60, 9 48; 0 any other or unknown rate.
struct seq_params_t {
    int32_t horizontal_size;
    int32_t vertical_size;
    int32_t frame_rate_code;
    int32_t frame_rate_num; // the rate itself, 0/0 unknown
    int32_t frame_rate_den;
    int32_t progressive_sequence;
};

struct pic_params_t {
    int32_t picture_type; // 1 I, 2 P, 3 B, 0 other
    int32_t interlaced;
    int32_t top_field_first;
    int32_t error;        // the picture was decoded with errors (concealed)
};

// The output record of PARSE_FRAMES (audio): address and capacity in; size set to the bytes decoded by
// the next copy bytes, the only call that uses the record.
struct decoded_buffer_t {
    uint8_t* buffer;
    uint64_t size;
};

// AAC decoder configuration sent with INIT_FRAME_PARSER. Every field -1 means "not given".
constexpr int32_t AAC_BITSTREAM_ADTS = 1; // frames with ADTS headers (also when not given)
constexpr int32_t AAC_BITSTREAM_RAW = 2;  // raw frames, AAC-LC from sampling_rate and channels
constexpr int32_t AAC_OUTPUT_S16 = 2;     // 16-bit interleaved
struct aac_decoder_config {
    int32_t bitstream_format;
    int32_t output_format;
    int32_t sampling_rate;
    int32_t channels;
    int32_t max_output_channels;
    int32_t audio_object_type;
    int32_t he_decoding;
    int32_t silence_on_error;
    int32_t ignore_crc_errors;
    int32_t reserved[23];
};
static_assert(sizeof(aac_decoder_config) == 128, "the AAC configuration is 128 bytes");

struct aac_frame_info {
    int32_t sampling_rate;
    int32_t channels;
    int32_t samples; // per channel in the last frame
    int32_t object_type;
    int32_t bytes;   // of the last compressed frame
    int32_t reserved[11];
};
static_assert(sizeof(aac_frame_info) == 64, "the AAC frame information is 64 bytes");

#pragma pack(push, 1)
struct ac3_frame_info {
    uint8_t header[7]; // sync word, crc1, fscod/frmsizecod, bsid/bsmod, acmod...
    int32_t fscod;
    int32_t frmsizecod;
    int32_t acmod;
    int32_t audioRate;
    int32_t sampleSize;
    int32_t audioBitrate;
    int32_t bytesPerSample;
    int32_t channels;
    int32_t samplesInFrame;
    int32_t bytesInFrame;
};
#pragma pack(pop)
static_assert(sizeof(ac3_frame_info) == 47, "the AC-3 frame information is 47 bytes");

// AC-3 output settings. match_input_mode 1: the stream's own channels in the decoder's order; 0:
// num_output_channels (1 mono, 2 stereo down-mix, more: that many channels). With use_channel_table,
// channel_table gives for each position of the output (left, centre, right, left surround, right
// surround, LFE) the 1-based channel it is written to, 0 for none.
struct dd_parser_settings {
    int32_t output_word_size; // 16
    int32_t match_input_mode;
    int32_t output_mode;
    int32_t output_lfe;
    int32_t num_output_channels;
    int32_t compression_mode;
    int32_t stereo_output_mode;
    int32_t use_channel_table;
    int32_t channel_table[6];
    int32_t reserved[16];
};

bufstream_tt* open_MPEGin_Video_stream_ex(void* reserved1, int32_t reserved2, int32_t reserved3);
bufstream_tt* open_h264in_Video_stream_ex(void* reserved1, int32_t reserved2, int32_t reserved3);
bufstream_tt* open_mpeg4in_Video_stream_ex(void* reserved1, int32_t reserved2, int32_t reserved3);
bufstream_tt* open_AACin_Audio_stream_ex(void* reserved1, int32_t reserved2, int32_t reserved3);
bufstream_tt* open_DDin_Audio_stream_ex(void* reserved1, int32_t reserved2, int32_t reserved3);
