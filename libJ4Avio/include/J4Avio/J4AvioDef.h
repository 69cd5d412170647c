// Records, codes and constants of the video I/O card library: the fixed layouts that cross the library
// boundary (every caller and both libraries - the card library and its emulation - use this one copy).
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------------
// Results: signed 32-bit, 0 success. Families by layer: 0xC00000xx library, 0x80-0x82xxxxxx driver
// object, 0x88xxxxxx command channel and managers, 0x8Axxxxxx encoder, 0x8Bxxxxxx decoder, 0x90xxxxxx
// board utility; 0x42xxxxxx and 0x08xxxxxx are warnings. Lower layers' codes are passed through.
typedef int J4_RESULT;

constexpr J4_RESULT J4_SUCCESS = 0;
constexpr J4_RESULT J4_ERR_INVALID_ARGUMENT = static_cast<J4_RESULT>(0xC0000001); // null pointer, bad index
constexpr J4_RESULT J4_ERR_NOT_READY = static_cast<J4_RESULT>(0xC0000002); // no driver, board or channel
constexpr J4_RESULT J4_ERR_NOT_SUPPORTED = static_cast<J4_RESULT>(0xC0000003);
constexpr J4_RESULT J4_ERR_OPEN_SYSTEM = static_cast<J4_RESULT>(0xC0000004);
constexpr J4_RESULT J4_ERR_NO_SYNC = static_cast<J4_RESULT>(0xC0000005);
constexpr J4_RESULT J4_ERR_EXCEPTION = static_cast<J4_RESULT>(0xC0000006);
constexpr J4_RESULT J4_ERR_THREAD_CREATE = static_cast<J4_RESULT>(0xC0000007);
constexpr J4_RESULT J4_ERR_THREAD_JOIN = static_cast<J4_RESULT>(0xC0000008);
constexpr J4_RESULT J4_ERR_BUSY = static_cast<J4_RESULT>(0xC0000009);
constexpr J4_RESULT J4_ERR_NO_RX_PATH = static_cast<J4_RESULT>(0xC000000A);
constexpr J4_RESULT J4_ERR_DRIVER_REQUEST = static_cast<J4_RESULT>(0xC0000014);
constexpr J4_RESULT J4_ERR_INTERRUPT_WAIT = static_cast<J4_RESULT>(0xC0000015);

constexpr J4_RESULT J4_RX_NO_NEW_DATA = static_cast<J4_RESULT>(0x9000000E);    // receive: nothing new yet
constexpr J4_RESULT J4_ES_NONE_QUEUED = static_cast<J4_RESULT>(0x90000010);    // encoder: no unit queued
constexpr J4_RESULT J4_RX_DUMMY_AUDIO = static_cast<J4_RESULT>(0x08000003);    // counts as success
constexpr J4_RESULT J4_BOARD_USABLE_WARN = static_cast<J4_RESULT>(0x08000004); // counts as success
constexpr J4_RESULT J4_TX_NOT_TAKEN = static_cast<J4_RESULT>(0x83000004);      // offer again later
constexpr J4_RESULT J4_ERR_DMA_VERIFY = static_cast<J4_RESULT>(0x82000006);
constexpr J4_RESULT J4_ERR_FLASH_UPDATE_TIMEOUT = static_cast<J4_RESULT>(0x82000007);
constexpr J4_RESULT J4_ERR_FLASH_VERIFY_TIMEOUT = static_cast<J4_RESULT>(0x82000008);
constexpr J4_RESULT J4_ERR_FLASH_VERIFY = static_cast<J4_RESULT>(0x82000009);
constexpr J4_RESULT J4_REFUSED = -1; // refused, nothing to deliver, a needed file is missing

// ---------------------------------------------------------------------------------------------------
// Board words: the card maker's PCI vendor ID in the upper 16 bits, the board's device ID below.
constexpr std::uint32_t J4AVIO_PCI_VENDOR_ID = 0x1F3A;
constexpr std::uint32_t J4AVIO_DEVICE_ZQM52 = 0x7500;
constexpr std::uint32_t J4AVIO_DEVICE_KRB510 = 0x7501;
constexpr std::uint32_t J4AVIO_DEVICE_KRB511 = 0x7502;
constexpr std::uint32_t J4AVIO_DEVICE_KRB512 = 0x7503;
constexpr std::uint32_t J4AVIO_DEVICE_PXD304 = 0x9091;
constexpr std::uint32_t J4AvioBoardWord(std::uint32_t deviceId) {
    return (J4AVIO_PCI_VENDOR_ID << 16) | (deviceId & 0xFFFFu);
}

// Revision text of this interface declaration, handed to IJ4AvioLib::LogRev by callers.
#define J4AVIO_IF_REV "$Rev: 8140 $"

// ---------------------------------------------------------------------------------------------------
// Resource rows.

// resourceType
constexpr std::uint8_t J4RSC_TYPE_RESERVED = 0;
constexpr std::uint8_t J4RSC_TYPE_SYSTEM = 1;
constexpr std::uint8_t J4RSC_TYPE_EVENT = 2; // vertical sync
constexpr std::uint8_t J4RSC_TYPE_VIDEO = 3;
constexpr std::uint8_t J4RSC_TYPE_AUDIO = 4;
constexpr std::uint8_t J4RSC_TYPE_META = 5;
constexpr std::uint8_t J4RSC_TYPE_CODEC = 6;
constexpr std::uint8_t J4RSC_TYPE_MISC_CTRL = 7; // switcher command channel

// portNumber: port n is bit n-1
constexpr std::uint8_t J4RSC_PORT_1 = 0x01;
constexpr std::uint8_t J4RSC_PORT_2 = 0x02;
constexpr std::uint8_t J4RSC_PORT_3 = 0x04;
constexpr std::uint8_t J4RSC_PORT_4 = 0x08;

// direction
constexpr std::uint8_t J4RSC_DIR_NONE = 0x00;
constexpr std::uint8_t J4RSC_DIR_INPUT = 0x01;
constexpr std::uint8_t J4RSC_DIR_OUTPUT = 0x02;
constexpr std::uint8_t J4RSC_DIR_ENCODE = 0x10;
constexpr std::uint8_t J4RSC_DIR_DECODE = 0x20;

// dataType
constexpr std::uint8_t J4RSC_DATA_CONTROL = 0x01;
constexpr std::uint8_t J4RSC_DATA_EVENT = 0x02;
constexpr std::uint8_t J4RSC_DATA_VIDEO = 0x04;
constexpr std::uint8_t J4RSC_DATA_AUDIO = 0x08;
constexpr std::uint8_t J4RSC_DATA_META = 0x10;
constexpr std::uint8_t J4RSC_DATA_STREAM = 0x20;

// capability, by resource type. System, vsync: bit 0.
constexpr std::uint32_t J4RSC_SYSTEM = 0x1;
constexpr std::uint32_t J4RSC_VSYNC = 0x1;
// video
constexpr std::uint32_t J4RSC_SDI = 0x1;
constexpr std::uint32_t J4RSC_HDMI = 0x2;
constexpr std::uint32_t J4RSC_DVI = 0x4;
constexpr std::uint32_t J4RSC_RGB = 0x8;
constexpr std::uint32_t J4RSC_COMPONENT = 0x10;
constexpr std::uint32_t J4RSC_COMPOSITE = 0x20;
constexpr std::uint32_t J4RSC_SVIDEO = 0x40;
constexpr std::uint32_t J4RSC_PGMGUI = 0x1000;
constexpr std::uint32_t J4RSC_CLEANGUI = 0x2000;
constexpr std::uint32_t J4RSC_STREAMING = 0x4000;
constexpr std::uint32_t J4RSC_FRAME_MEM = 0x8000;
constexpr std::uint32_t J4RSC_LOGO = 0x10000;
constexpr std::uint32_t J4RSC_HPS = 0x20000;
constexpr std::uint32_t J4RSC_HPSGUI = 0x40000;
// audio
constexpr std::uint32_t J4RSC_XLR = 0x1;
constexpr std::uint32_t J4RSC_SPDIF = 0x2;
constexpr std::uint32_t J4RSC_ANALOG_PIN = 0x4;
constexpr std::uint32_t J4RSC_MIC = 0x8;
// meta
constexpr std::uint32_t J4RSC_TIMECODE = 0x1;
// codec
constexpr std::uint32_t J4RSC_MPEG2 = 0x1;
constexpr std::uint32_t J4RSC_AVC = 0x2;
// miscellaneous control
constexpr std::uint32_t J4RSC_SWITCHER_CMD = 0x1;
constexpr std::uint32_t J4RSC_BUTTONS = 0x2;
constexpr std::uint32_t J4RSC_FILE_IO = 0x4;

// One row of the resource list (48 bytes, little-endian; passed by pointer and by value).
typedef struct _J4AvioResource {
    std::uint32_t deviceId;  // board word
    std::uint8_t slotNumber; // board index 0-3
    std::uint8_t index;      // row of the board's table
    std::uint8_t resourceType;
    std::uint8_t portNumber;
    std::uint8_t direction;
    std::uint8_t dataType;
    std::uint8_t opt1;
    std::uint8_t opt2;
    std::uint32_t capability;
    char name[32]; // ASCII, NUL-padded
} J4AvioResource;

// ---------------------------------------------------------------------------------------------------
// Callbacks. Every callback of the library has this form; the library ignores the returned value and
// calls it on a thread of its own.
typedef struct CallBackParam {
    void* parameter;       // the caller's context, handed back unchanged
    unsigned char* buffer; // data handed to the callback (a control packet, a notification record)
    int bufferSize;
    int dataSize; // valid bytes in buffer
    int field;    // frame sync: bit 0 tells the field (1 = second field)
    int fileId;
    int frameNum; // frame sync: the vsync count of the call
    int frameSize;
} CallBackParam, *PCALLBACKPARAM;

typedef int (*CALLBACKFUNC)(CallBackParam*);

// ---------------------------------------------------------------------------------------------------
// Baseband receive.

typedef struct _tagMetaAudioStatus {
    std::uint8_t bit_depth;
    std::uint8_t channel_mode;
    std::uint8_t base_mode;
} MetaAudioStatus;

typedef struct _tagMetaAudioInfo {
    std::uint16_t sampleNum[4];
    MetaAudioStatus status[16];
} MetaAudioInfo;

typedef struct _tagRxDataInfo {
    unsigned char* bbdData;   // full-size picture, or null when not wanted
    unsigned char* rszData;   // resized picture
    unsigned char* metaData;  // metadata area
    unsigned char* audioData; // audio area
    MetaAudioInfo info;
    int state;
} RxDataInfo;

// Capacities of the card's receive areas: what the library copies into a caller's buffer never
// exceeds these.
constexpr std::size_t J4AVIO_BBD_AREA_SIZE = 8294400; // 1920 x 1080 x 4
constexpr std::size_t J4AVIO_RSZ_AREA_SIZE = 2073600; // 960 x 540 x 4 (BGRA)
constexpr std::size_t J4AVIO_META_AREA_SIZE = 12288;
constexpr std::size_t J4AVIO_AUDIO_AREA_SIZE = 118784;
constexpr int J4AVIO_RSZ_WIDTH = 960;
constexpr int J4AVIO_RSZ_HEIGHT = 540;

// Metadata and audio areas: byte 0 the packet or block count, one 8-byte descriptor per entry from
// byte 16 (its 16-bit little-endian value at descriptor byte 6 is the entry's length), entries from
// byte 256. Audio blocks (one per channel, 3-byte samples) are 6144 bytes apart when the first
// descriptor's byte 0 is J4AVIO_AUDIO_FMT_24BIT, else 32768; metadata payloads 320 bytes apart.
constexpr std::size_t J4AVIO_AREA_HEADER_SIZE = 256;
constexpr std::size_t J4AVIO_AREA_DESC_OFFSET = 16;
constexpr std::size_t J4AVIO_AREA_DESC_SIZE = 8;
constexpr std::size_t J4AVIO_AREA_DESC_LENGTH = 6;
constexpr std::uint8_t J4AVIO_AUDIO_FMT_24BIT = 0x11;
constexpr std::size_t J4AVIO_AUDIO_STRIDE_24BIT = 6144;
constexpr std::size_t J4AVIO_AUDIO_STRIDE_OTHER = 32768;
constexpr std::size_t J4AVIO_META_STRIDE = 320;

// Receive options (ticket registrations).
constexpr int _RX_OPT_ENC = 1;
constexpr int _RX_OPT_DEC = 2;
constexpr int _RX_OPT_ENC_0 = 4;
constexpr int _RX_OPT_ENC_1 = 8;
constexpr int _RX_OPT_RS_AUTO = 256;

// Picture parameters of the baseband operations (the values callers use).
enum BIT_DEPTH { _bitdepth_8BIT = 0 };
enum PIXEL_FORMAT { _PIXEL_FORMAT_4444 = 3 };
enum DdrFormat { _DDR_FORMAT_U_Y_V_Y = 0 };
enum BbdPortType {
    _PORT_BBD_FROM_CHIP_0 = 1,
    _PORT_BBD_FROM_CHIP_1 = 2,
    _PORT_BBD_TO_SDI_TX = 4,
    _PORT_BBD_FROM_SDI_RX = 16,
};
enum VidSrc { _VID_SRC_BBD_SDI_TX = 20 };

// ---------------------------------------------------------------------------------------------------
// Video mode, encoder and board records.

typedef struct _tagVideoSetting {
    std::uint32_t option_size; // callers set 32
    std::uint32_t set_option;  // mask of the fields that apply; bit 0 sdi_tx_src
    std::uint8_t sdi_tx_src;
    std::uint8_t rsv_0[3];
    std::uint8_t chip_rx_src[2];
    std::uint8_t rsv_1[2];
    std::uint8_t rsz_rx_src[2];
    std::uint8_t rsv_2[2];
    std::uint8_t filter[2];
    std::uint8_t rsv_3[2];
    std::uint8_t ref_tc;
    std::uint8_t rsv_4[3];
    std::int16_t ref_shift_h;
    std::int16_t ref_shift_v;
} VideoSetting;

typedef struct _tagVideoInformation {
    int width;
    int height;
    int type;
    int bitDepth;
    int numerator;
    int denominator;
    int fieldFrame;
    int dropFrame;
} VideoInformation;

// EncOption.set_option bits
constexpr std::uint32_t ENC_OPT_ENC_MODE = 0x01;
constexpr std::uint32_t ENC_OPT_CODEC_TYPE = 0x02;
constexpr std::uint32_t ENC_OPT_CODING_TYPE = 0x04;
constexpr std::uint32_t ENC_OPT_SIZE = 0x08;
constexpr std::uint32_t ENC_OPT_FIELD_STR = 0x10;
constexpr std::uint32_t ENC_OPT_BIT_DEPTH = 0x20;
constexpr std::uint32_t ENC_OPT_PRESET = 0x40;

typedef struct _tagEncOption {
    std::uint32_t option_size;
    std::uint32_t set_option;
    std::uint8_t enc_mode;
    std::uint8_t codec_type; // 0 H.264/AVC, 1 MPEG-2
    std::uint8_t coding_type;
    std::uint8_t rsv_0;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t field_str;
    std::uint8_t bit_depth;
    std::uint8_t preset;
    std::uint8_t rsv_1;
} EncOption;

// EncParam.set_param bits
constexpr std::uint32_t ENC_PRM_BIT_RATE = 0x0001;
constexpr std::uint32_t ENC_PRM_VBV_SIZE = 0x0002;
constexpr std::uint32_t ENC_PRM_VBR_MODE = 0x0004;
constexpr std::uint32_t ENC_PRM_CHR_FMT = 0x0008;
constexpr std::uint32_t ENC_PRM_FRAME_RATE = 0x0010;
constexpr std::uint32_t ENC_PRM_ASPECT_RATIO = 0x0020;
constexpr std::uint32_t ENC_PRM_SLICE_NUM = 0x0040;
constexpr std::uint32_t ENC_PRM_DEBLOCK_FILT = 0x0080;
constexpr std::uint32_t ENC_PRM_V_FILT = 0x0100;
constexpr std::uint32_t ENC_PRM_STORED_B_MODE = 0x0200;
constexpr std::uint32_t ENC_PRM_M_PARA = 0x0400;
constexpr std::uint32_t ENC_PRM_N_PARA = 0x0800;
constexpr std::uint32_t ENC_PRM_I_START = 0x1000;
constexpr std::uint32_t ENC_PRM_GOP_CLOSED = 0x2000;
constexpr std::uint32_t ENC_PRM_PROFILE_ID = 0x4000;
constexpr std::uint32_t ENC_PRM_LEVEL_ID = 0x8000;
constexpr std::uint32_t ENC_PRM_Q_EXT = 0x10000;
constexpr std::uint32_t ENC_PRM_DISP_EXT = 0x20000;

typedef struct _tagEncParam {
    std::uint32_t param_size;
    std::uint32_t set_param;
    std::uint32_t bit_rate; // bits per second
    std::uint32_t vbv_size; // bits
    std::uint8_t vbr_mode;  // 0 CBR, 1 VBR
    std::uint8_t chr_fmt;   // 0 4:2:0, 1 4:2:2 (H.264 also 2 4:4:4, 16 4:0:0)
    std::uint8_t frame_rate;
    std::uint8_t aspect_ratio;
    std::uint8_t slice_num;
    std::uint8_t deblock_filt;
    std::uint8_t v_filt;
    std::uint8_t stored_b_mode;
    std::uint8_t m_para; // distance between anchor pictures
    std::uint8_t n_para; // GOP length
    std::uint8_t i_start;
    std::uint8_t gop_closed;
    std::uint8_t profile_id;
    std::uint8_t level_id;
    std::uint8_t q_ext;
    std::uint8_t disp_ext;
} EncParam;

typedef struct _tagEncStartOption {
    std::uint32_t option_size;
    std::uint32_t set_option; // 0x01: is_local_dec is valid
    std::uint32_t is_local_dec;
    std::uint32_t start_vbv;
    std::uint32_t start_idr_id;
    std::uint32_t rsv_1;
} EncStartOption;

// One encoded unit's description (GetEs).
typedef struct _tagEncEsInfo {
    int size;
    int pictStruct; // 3 frame picture
    int pictType;   // 1 I, 2 P, 3 B
    int vbvOccupancy;
    int timeCode;
    int timeInfo;
    int isEnd;
    unsigned char* metaData;  // caller's metadata side buffer, or null
    unsigned char* audioData; // caller's audio side buffer, or null
    int sysTc;                // packed BCD
    int encTc;                // packed BCD
} EncEsInfo;

// Capacities of the encoder's side buffers as callers allocate them.
constexpr std::size_t J4AVIO_ES_AUDIO_SIDE_SIZE = 131072;
constexpr std::size_t J4AVIO_ES_META_SIDE_SIZE = 12288;

typedef struct _tagBoardStatusInfomation {
    std::uint32_t frame_count;
    std::uint32_t time_info;
    std::uint32_t time_code;
    std::uint32_t reserve;
    std::uint8_t status[240];
} BOARDSTATUSINFO;

// ---------------------------------------------------------------------------------------------------
// Switcher-board control packet: 9-byte start header, then the body followed directly by the
// trailer (checksum, end byte). A packet on the wire is body + 11 bytes long.

typedef struct _tagMcsCommonIdSet {
    std::uint8_t prt_id; // 1 video/switcher, 2 audio, 4 camera, 5 file transfer, 6 utility
    std::uint8_t send_id;
    std::uint8_t recv_id;
} MCS_COMMON_ID_SET;

typedef struct _tagMcsCommonReqResSet {
    std::uint8_t ack_req;
    std::uint8_t ack_ans;
} MCS_COMMON_REQ_RES_SET;

typedef struct _tagMcsStartOfHeader {
    std::uint8_t dle;    // 0x01
    std::uint8_t stx;    // 0x02
    std::uint8_t size_H; // big-endian length = body bytes + 5
    std::uint8_t size_L;
    MCS_COMMON_ID_SET cmn_id;
    MCS_COMMON_REQ_RES_SET cmn_req_res;
} MCS_START_OF_HEADER;

typedef struct _tagMcsEndOfHeader {
    std::uint8_t chk_sum;
    std::uint8_t etx; // 0x03
} MCS_END_OF_HEADER;

constexpr std::size_t MCS_CMD_DATA_SIZE = 3072;

typedef struct _MCSCommonProtocol {
    MCS_START_OF_HEADER S_header;
    std::uint8_t cmd_data_hoot[MCS_CMD_DATA_SIZE]; // body, then MCS_END_OF_HEADER
} MCS_CMN_PRTCL;

constexpr std::size_t MCS_PACKET_BUFFER_SIZE = sizeof(_MCSCommonProtocol); // bufferSize of reports

// ---------------------------------------------------------------------------------------------------
// Video format codes (the argument of CreateJ4AvioLib is 2 or 3).
enum _VFMT_CODE {
    _VFMT_720_480_60I = 0,
    _VFMT_720_576_50I = 1,
    _VFMT_1920_1080_60I = 2,
    _VFMT_1920_1080_50I = 3,
    _VFMT_1920_1080_30P = 4,
    _VFMT_1920_1080_25P = 5,
    _VFMT_1920_1080_24P = 6,
    _VFMT_1920_1080_30PSF = 7,
    _VFMT_1920_1080_25PSF = 8,
    _VFMT_1920_1080_24PSF = 9,
    _VFMT_1280_720_60P = 10,
    _VFMT_1280_720_50P = 11,
    _VFMT_1280_720_30P = 12,
    _VFMT_1280_720_25P = 13,
    _VFMT_1280_720_24P = 14,
    _VFMT_720_512_60I = 16,
    _VFMT_720_608_50I = 17,
    _VFMT_2048_1080_60I = 18,
    _VFMT_2048_1080_50I = 19,
    _VFMT_2048_1080_30P = 20,
    _VFMT_2048_1080_25P = 21,
    _VFMT_2048_1080_24P = 22,
    _VFMT_2048_1080_30PSF = 23,
    _VFMT_2048_1080_25PSF = 24,
    _VFMT_2048_1080_24PSF = 25,
    _VFMT_1920_1080_60P_A = 32,
    _VFMT_1920_1080_60P_B = 33,
    _VFMT_1920_1080_60P_D = 34,
    _VFMT_1920_1080_50P_A = 35,
    _VFMT_1920_1080_50P_B = 36,
    _VFMT_1920_1080_50P_D = 37,
    _VFMT_2048_1080_60P_A = 38,
    _VFMT_2048_1080_60P_B = 39,
    _VFMT_2048_1080_60P_D = 40,
    _VFMT_2048_1080_50P_A = 41,
    _VFMT_2048_1080_50P_B = 58,
    _VFMT_2048_1080_50P_D = 59,
    _VFMT_2048_1556_30P_A = 64,
    _VFMT_2048_1556_30P_B = 65,
    _VFMT_2048_1556_30P_D = 66,
    _VFMT_2048_1556_25P_A = 67,
    _VFMT_2048_1556_25P_B = 68,
    _VFMT_2048_1556_25P_D = 69,
    _VFMT_2048_1556_24P_A = 70,
    _VFMT_2048_1556_24P_B = 71,
    _VFMT_2048_1556_24P_D = 72,
    _VFMT_3840_2160_30P_A = 80,
    _VFMT_3840_2160_30P_B = 81,
    _VFMT_3840_2160_30P_D = 82,
    _VFMT_3840_2160_25P_A = 83,
    _VFMT_3840_2160_25P_B = 84,
    _VFMT_3840_2160_25P_D = 85,
    _VFMT_3840_2160_24P_A = 86,
    _VFMT_3840_2160_24P_B = 87,
    _VFMT_3840_2160_24P_D = 88,
    _VFMT_4096_2160_30P_A = 96,
    _VFMT_4096_2160_30P_B = 97,
    _VFMT_4096_2160_30P_D = 98,
    _VFMT_4096_2160_25P_A = 99,
    _VFMT_4096_2160_25P_B = 100,
    _VFMT_4096_2160_25P_D = 101,
    _VFMT_4096_2160_24P_A = 102,
    _VFMT_4096_2160_24P_B = 103,
    _VFMT_4096_2160_24P_D = 104,
    _VFMT_4096_3112_30P_A = 112,
    _VFMT_4096_3112_25P_A = 113,
    _VFMT_4096_3112_24P_A = 114,
    _VFMT_640_480_60P = 160,
    _VFMT_720_480_60P = 161,
    _VFMT_720_576_50P = 162,
    _VFMT_1024_768_60P = 163,
    _VFMT_1024_768_75P = 164,
    _VFMT_1280_768_60P = 165,
    _VFMT_1280_1024_60P = 166,
    _VFMT_1600_900_60P = 167,
    _VFMT_1600_1200_60P = 168,
    _VFMT_MAX = 169,
    _VFMT_FAIL_HDCP_OUT = 250,
    _VFMT_NO_SIGNAL = 251,
    _VFMT_INVALID = 252,
    _VFMT_AUTO_DETECT = 253,
    _VFMT_INTERNAL_REF = 254,
    _VFMT_INPUT_REF = 255,
};

// ---------------------------------------------------------------------------------------------------
// Layouts are contract: every caller, the library and the emulation are built against these.
static_assert(sizeof(_J4AvioResource) == 48, "resource row");
static_assert(offsetof(_J4AvioResource, capability) == 12 && offsetof(_J4AvioResource, name) == 16,
              "resource row offsets");
static_assert(sizeof(void*) == 8, "the card library's records are laid out for LP64");
static_assert(sizeof(CallBackParam) == 40 && offsetof(CallBackParam, field) == 24 &&
                  offsetof(CallBackParam, frameNum) == 32,
              "callback record");
static_assert(sizeof(MetaAudioInfo) == 56, "meta-audio description");
static_assert(sizeof(_tagRxDataInfo) == 96 && offsetof(_tagRxDataInfo, info) == 32 &&
                  offsetof(_tagRxDataInfo, state) == 88,
              "receive record");
static_assert(sizeof(VideoSetting) == 32 && offsetof(VideoSetting, ref_tc) == 24 &&
                  offsetof(VideoSetting, ref_shift_h) == 28,
              "video setting");
static_assert(sizeof(VideoInformation) == 32, "video information");
static_assert(sizeof(EncOption) == 20 && offsetof(EncOption, width) == 12 &&
                  offsetof(EncOption, preset) == 18,
              "encoder option");
static_assert(sizeof(EncParam) == 32 && offsetof(EncParam, vbr_mode) == 16 &&
                  offsetof(EncParam, n_para) == 25 && offsetof(EncParam, disp_ext) == 31,
              "encoder parameters");
static_assert(sizeof(EncStartOption) == 24, "encoder start option");
static_assert(sizeof(EncEsInfo) == 56 && offsetof(EncEsInfo, metaData) == 32 &&
                  offsetof(EncEsInfo, sysTc) == 48,
              "elementary-stream description");
static_assert(sizeof(BOARDSTATUSINFO) == 256, "board status");
static_assert(sizeof(MCS_START_OF_HEADER) == 9, "control packet header");
static_assert(sizeof(_MCSCommonProtocol) == 3081, "control packet");
