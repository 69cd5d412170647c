/*
 * Drives the output board through the AVIO library and offers it to sink elements as plain C
 * functions around an opaque handle. Opening finds the board's slot, opens its video output and
 * vertical sync, starts baseband output and registers a sync callback. The callback raises a
 * shared flag at the second field; a sink polls the flag, lowers it and hands over a frame of
 * samples, which are spread into a header and per-channel planes before they are sent.
 * ZQM_VIDEO_COPY chooses between two builds whose audio functions differ in signature and layout.
 */
#include "CCommandIf.h"

#include <zqmsink/zqm_api.h>

#include <cmn/timecode.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Raised by the card library's frame-sync thread at the second field, lowered by the element after each
// hand-over; one per sink library, shared by every command object of it.
std::atomic<int> is_2nd_field{0};

// Start value of the slot search; if it remains, opening the output fails unless a resource really
// carries that slot number.
constexpr std::uint8_t NO_SLOT = 255;
constexpr int TX_PORT_TYPE = 4;                        // _PORT_BBD_TO_SDI_TX
constexpr int DDR_LITTLE_ENDIAN = 32;                  // _DDR_FORMAT_little_endian | _DDR_FORMAT_U_Y_V_Y
constexpr unsigned char ChannelMode[2] = {0x11, 0x12}; // ChannelAudioMode, GroupAudioMode

// Stores the byte count low byte first in two bytes: 1602 samples of 3 bytes are 4806, or 0x12C6,
// written as C6 12.
void putCount(unsigned char* entry, int bytes) {
    entry[6] = static_cast<unsigned char>(bytes & 0xFF);
    entry[7] = static_cast<unsigned char>((bytes >> 8) & 0xFF);
}

} // namespace

// The card's callbacks receive &m_param and find the object through it, so the object has to stay
// at one address while they are registered.
CCommandIf::CCommandIf() {
    m_param.parameter = this;
}

CCommandIf::~CCommandIf() {
    std::free(m_AudMetaTxBuffer);
    m_AudMetaTxBuffer = nullptr;
    m_vecRsc.clear();
    // The vertical sync goes first, and the notification is removed before: the emulated card keeps
    // its one vertical sync (and its registrations) alive to the end of the process, where a released
    // handle alone would leave a notification naming a deleted object.
    if (m_VSync)
        m_VSync->SetFsync(notify_sync_func, &m_param, 0);
    // Resources are released before the library object that opened them.
    m_VSync.reset();
    m_Hps.reset();
    m_AvioLib.reset();
}

// Opens the library, the video output and the sync in that order. A failure leaves whatever was
// opened in the members, and the destructor releases it.
int CCommandIf::initialise(int video_format) {
    if (video_format != 2 && video_format != 3)
        return -1;
    m_AvioLib = CreateJ4AvioLib(video_format);
    if (!m_AvioLib) {
        std::fprintf(stderr, "AVIO not ready\n");
        return -1;
    }
    m_AvioLib->GetResourceList(&m_vecRsc);
    std::uint8_t slot = NO_SLOT;
    // The loop does not stop at a match, so with several such boards the last one listed is used.
    for (const _J4AvioResource& r : m_vecRsc)
        if (r.deviceId == J4AvioBoardWord(J4AVIO_DEVICE_ZQM52))
            slot = r.slotNumber;
    m_Hps = openResource(slot, J4RSC_TYPE_VIDEO, J4RSC_DIR_OUTPUT, J4RSC_HPS, J4RSC_PORT_1);
    if (!m_Hps) {
        std::fprintf(stderr, "AVIO Hps output resource open failed\n");
        return -1;
    }
    m_VSync = j4_open_sync(slot);
    if (!m_VSync) {
        std::fprintf(stderr, "AVIO VSync resource open failed\n");
        return -1;
    }
    // A failed allocation leaves no buffer; audio blocks are then refused.
    m_AudMetaTxBuffer = static_cast<unsigned char*>(std::aligned_alloc(1024, META_AUDIO_BUFFER_SIZE));
    return 0;
}

// Returns the first entry that fits, or an empty pointer. Type and slot must be equal, while
// direction, capability and port are bit masks of which one common bit is enough.
boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::openResource(std::uint8_t slot, std::uint8_t resourceType,
                                                                 std::uint8_t direction,
                                                                 std::uint32_t capability,
                                                                 std::uint8_t portNumber) {
    for (_J4AvioResource& r : m_vecRsc) {
        if (r.resourceType != resourceType || !(r.direction & direction) || !(r.capability & capability) ||
            !(r.portNumber & portNumber) || r.slotNumber != slot)
            continue;
        // The request is narrowed to exactly what was asked.
        r.direction = direction;
        // The entry in m_vecRsc itself is changed, so a later search sees just the narrowed bits.
        r.portNumber = portNumber;
        r.capability = capability;
        boost::shared_ptr<J4Avio::IJ4AvioVideo> video = m_AvioLib->OpenVideoResource(&r);
        if (m_LogLevel > 5)
            std::printf("Open Slot:%d Device:%08x index:%d Resource = %s\n", r.slotNumber, r.deviceId,
                        r.index, r.name);
        return video;
    }
    return boost::shared_ptr<J4Avio::IJ4AvioVideo>();
}

// Opens the slot's first event resource; an empty pointer means that the slot lists none or that
// the library could not open it.
boost::shared_ptr<J4Avio::IJ4AvioVSync> CCommandIf::j4_open_sync(std::uint8_t slot) {
    for (_J4AvioResource& r : m_vecRsc)
        if (r.slotNumber == slot && r.resourceType == J4RSC_TYPE_EVENT)
            return m_AvioLib->OpenVSyncResource(&r);
    return boost::shared_ptr<J4Avio::IJ4AvioVSync>();
}

boost::shared_ptr<J4Avio::IJ4AvioControl> CCommandIf::j4_open_misc(std::uint8_t slot) {
    for (_J4AvioResource& r : m_vecRsc)
        if (r.slotNumber == slot && r.resourceType == J4RSC_TYPE_MISC_CTRL)
            return m_AvioLib->OpenControlResource(&r);
    return boost::shared_ptr<J4Avio::IJ4AvioControl>();
}

// Sets the format, starts transmission, routes it to the SDI output and registers the sync
// callback last, so the second-field flag is not raised by this object before the output runs. The
// first non-zero result ends the sequence and is returned.
int CCommandIf::cmd_bbtx_init() {
#if ZQM_VIDEO_COPY
    if (!m_Hps || !m_VSync)
        return -1;
#else
    if (!m_Hps)
        return -1;
#endif
    int r = m_Hps->ConfigBasebandFormat(TX_PORT_TYPE, 1920, 1080, 0, DDR_LITTLE_ENDIAN, 0);
    if (r != 0)
        return r;
    r = m_Hps->StartBasebandTx(NotifyTxFunc, &m_param, NotifyAuFunc, &m_param, -1, -1);
    if (r != 0)
        return r;
    // Zeroed first, so that the fields not set below reach the driver as 0.
    VideoSetting setting;
    std::memset(&setting, 0, sizeof setting);
    setting.option_size = 32;
    setting.set_option = 1;  // _VID_SET_SDI_TX_0_SRC
    setting.sdi_tx_src = 20; // _VID_SRC_BBD_SDI_TX: the SDI transmitter shows the baseband data path
    r = m_Hps->ConfigVideoMode(&setting, -1, -1);
    if (r != 0)
        return r;
    // In the build without ZQM_VIDEO_COPY a missing sync is first noticed here, with the output
    // already started; the caller then has to destroy the object.
    if (!m_VSync)
        return -1;
    return m_VSync->SetFsync(notify_sync_func, &m_param, 1);
}

int CCommandIf::cmd_set_bb_data(unsigned char* data, int size) {
    if (!m_Hps)
        return -1;
    return m_Hps->SetFrame(data, size, 0, nullptr, TX_PORT_TYPE, 0, nullptr, nullptr);
}

#if ZQM_VIDEO_COPY

int CCommandIf::cmd_set_meta_audio(unsigned char* metadata, unsigned char* audiodata, int data_size,
                                   int ch_num) {
    if (!m_AudMetaTxBuffer || !m_Hps)
        return -1;
    // The header calls below count up from byte 0, so it has to be cleared before each block.
    std::memset(m_AudMetaTxBuffer, 0, 8);
    if (data_size < 0 || data_size > MAX_SAMPLES || ch_num > MAX_CHANNELS)
        return -1;
    // Four calls leave byte 0 at 4 and fill the entries at offsets 16, 24, 32 and 40.
    for (int ch = 1; ch <= 4; ++ch)
        cmd_set_audio_header(m_AudMetaTxBuffer, data_size, ch, 0);
    audio_data_structure_convert(audiodata, data_size, ch_num, m_AudMetaTxBuffer);
    int rest = 0;
    return m_Hps->SetMetaAudio(metadata, m_AudMetaTxBuffer, 0, META_AUDIO_BUFFER_SIZE, &rest, 0);
}

// Adds one channel entry and counts it in byte 0. A bad mode takes the count back, so the header
// does not announce an entry that was not written.
int CCommandIf::cmd_set_audio_header(unsigned char* audiodata, int data_size, int ch, int mode) {
    if (ch < 1) {
        std::printf("Audio Header: Channel ERROR");
        return -1;
    }
    audiodata[0] = static_cast<unsigned char>(audiodata[0] + 1);
    if (mode < 0 || mode > 1) {
        std::printf("Audio Header: Mode ERROR");
        audiodata[0] = static_cast<unsigned char>(audiodata[0] - 1);
        return -1;
    }
    unsigned char* entry = audiodata + 8 + 8 * ch;
    entry[0] = ChannelMode[mode];
    putCount(entry, 3 * data_size);
    return 0;
}

// The source is read as one 3-byte sample per instant, and each of the ch_num planes receives that
// same sample.
void CCommandIf::audio_data_structure_convert(unsigned char* pcmdata, int data_size, int ch_num,
                                              unsigned char* zqmdata) {
    for (int i = 0; i < data_size; ++i)
        for (int c = 0; c < ch_num; ++c)
            std::memcpy(zqmdata + META_AUDIO_HEADER + c * META_AUDIO_PLANE + 3 * i, pcmdata + 3 * i, 3);
}

#else

// Checks the block, writes the header, splits the interleaved samples into planes and sends the
// whole buffer. data_size counts samples per channel; a refused block returns -1 and nothing is
// sent.
int CCommandIf::cmd_set_meta_audio(unsigned char* metadata, unsigned char* audiodata, int data_size,
                                   int bytes_per_sample, int ch_num) {
    if (!m_AudMetaTxBuffer || !m_Hps)
        return -1;
    std::memset(m_AudMetaTxBuffer, 0, 8);
    // Samples are 3 bytes wide, so stereo has to arrive with 6 bytes per sample frame.
    if (bytes_per_sample != 3 * ch_num) {
        std::printf("Sample width ERROR");
        return -1;
    }
    if (ch_num < 1) {
        std::printf("Audio Header: Channel ERROR");
        return -1;
    }
    // Planes hold 2048 samples, and 21 of them fit the buffer: a larger block would be written past it.
    if (data_size < 0 || data_size > MAX_SAMPLES || ch_num > MAX_CHANNELS)
        return -1;
    // Mono and stereo take a single pass with g = 0, which sets byte 0 to 4.
    for (int g = 0; g <= ch_num / 4; ++g)
        cmd_set_audio_header(m_AudMetaTxBuffer, data_size, 3, g, 0);
    audio_data_structure_convert(audiodata, data_size, 3, ch_num, m_AudMetaTxBuffer);
    int rest = 0;
    return m_Hps->SetMetaAudio(metadata, m_AudMetaTxBuffer, 0, META_AUDIO_BUFFER_SIZE, &rest, 0);
}

// Byte 0 is assigned, not counted up, so the last call decides it. The four entries at offsets 16
// to 40 get the same mode and the byte length of one channel.
int CCommandIf::cmd_set_audio_header(unsigned char* audiodata, int data_size, int bytes_per_sample, int ch,
                                     int mode) {
    audiodata[0] = static_cast<unsigned char>(4 * ch + 4);
    if (mode < 0 || mode > 1) {
        std::printf("Audio Header: Mode ERROR");
        return -1;
    }
    for (int e = 0; e < 4; ++e) {
        unsigned char* entry = audiodata + 16 + 8 * e;
        entry[0] = ChannelMode[mode];
        putCount(entry, bytes_per_sample * data_size);
    }
    return 0;
}

// Here bytes_per_sample is the width of one channel. In stereo, sample 10 of channel 1 is read at
// 10 x 6 + 3 = 63 and lands 30 bytes into the second plane.
void CCommandIf::audio_data_structure_convert(unsigned char* pcmdata, int data_size, int bytes_per_sample,
                                              int ch_num, unsigned char* zqmdata) {
    for (int i = 0; i < data_size; ++i)
        for (int c = 0; c < ch_num; ++c)
            std::memcpy(zqmdata + META_AUDIO_HEADER + c * META_AUDIO_PLANE + i * bytes_per_sample,
                        pcmdata + i * bytes_per_sample * ch_num + c * bytes_per_sample, 3);
}

// The caller's buffer needs 16 bytes: the text is cut at 15 characters and a terminator follows. A
// frame of -1 is shown as dashes.
bool CCommandIf::cmd_get_timecode(char* time) {
    cmn::timecode tc{cmn::frame_mode(30, false, 1000)};
    if (m_Hps)
        m_Hps->GetTimeCode(&tc);
    std::string text = tc.frame == -1 ? std::string("--:--:--:--") : tc.mode.mode->frame_to_string(tc.frame);
    if (text.size() > 15)
        text.resize(15);
    std::memcpy(time, text.c_str(), text.size() + 1);
    return true;
}

// Passes the time code's frame on unchanged, so callers have to expect -1, the value
// cmd_get_timecode prints as dashes.
int CCommandIf::cmd_get_zqm_frame_num() {
    cmn::timecode tc{cmn::frame_mode(30, false, 1000)};
    if (m_Hps)
        m_Hps->GetTimeCode(&tc);
    return tc.frame;
}

void CCommandIf::cmd_reset_audio_buffer() {
    // Bit 1, the meta-audio path only: bit 0 would drop the board's video transmit path (and set its
    // data-out mode to 1024) under a video sink on the same board. The path is re-armed as open arms it.
    if (!m_Hps)
        return;
    m_Hps->StopBasebandTx(2, -1, -1);
    m_Hps->StartBasebandTx(nullptr, nullptr, NotifyAuFunc, &m_param, -1, -1);
}

#endif

// Ignored while no video output is open.
int CCommandIf::cmd_notify_sync_proc(int field_num) {
    if (m_Hps)
        is_2nd_field.store(field_num);
    return 0;
}

void CCommandIf::cmd_set_is_2nd_field(int value) {
    is_2nd_field.store(value);
}

bool CCommandIf::cmd_get_is_2nd_field() {
    return is_2nd_field.load() != 0;
}

// Called by the card library, which is why the flag is atomic. The object is recovered from the
// parameter that the constructor filled in.
int notify_sync_func(CallBackParam* param) {
    if (!param || !param->parameter)
        return 0;
    auto* self = static_cast<CCommandIf*>(param->parameter);
#if ZQM_VIDEO_COPY
    // The flag follows the field: it falls again at the next first field unless the element took it.
    if (param->field != (self->cmd_get_is_2nd_field() ? 1 : 0))
        self->cmd_notify_sync_proc(param->field);
#else
    // A first field leaves the flag alone, so a sink that polls late still finds the second field
    // it has not yet taken.
    if (param->field == 1)
        self->cmd_notify_sync_proc(1);
#endif
    return 0;
}

// Nothing waits for transmit completion; the sinks are paced by the second-field flag.
int NotifyTxFunc(CallBackParam*) {
    return 0;
}

int NotifyAuFunc(CallBackParam*) {
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Plain entry points

extern "C" {

// On success the caller owns the handle until UninitializeZqm. On failure the object is destroyed
// and the handle set to null. With a null handle pointer the board is opened and closed again,
// which tells whether it can be opened.
int InitializeZqm(void** handle, int videoFormat) {
    auto* command = new CCommandIf();
    int r = command->initialise(videoFormat);
    if (r == 0)
        r = command->cmd_bbtx_init();
    if (r != 0) {
        delete command;
        if (handle)
            *handle = nullptr;
        return r;
    }
    if (handle)
        *handle = command;
    else
        delete command;
    return 0;
}

// The destructor withdraws the sync callback before the object goes; a null handle does nothing.
void UninitializeZqm(void* handle) {
    delete static_cast<CCommandIf*>(handle);
}

// The handle is ignored because the flag belongs to the library: lowering it here lowers it for
// every open handle.
void SetIs2ndField(void*, int value) {
    is_2nd_field.store(value);
}

int GetIs2ndField(void*) {
    return is_2nd_field.load() != 0 ? 1 : 0;
}

int SetBasebandData(void* handle, unsigned char* data, int size) {
    return handle ? static_cast<CCommandIf*>(handle)->cmd_set_bb_data(data, size) : -1;
}

#if ZQM_VIDEO_COPY

int SetMetaAudioData(void* handle, unsigned char* metadata, unsigned char* audio, int samples, int channels) {
    return handle ? static_cast<CCommandIf*>(handle)->cmd_set_meta_audio(metadata, audio, samples, channels)
                  : -1;
}

#else

// samples counts per channel, and bytesPerSampleFrame covers all channels together.
int SetMetaAudioData(void* handle, unsigned char* metadata, unsigned char* audio, int samples,
                     int bytesPerSampleFrame, int channels) {
    return handle ? static_cast<CCommandIf*>(handle)->cmd_set_meta_audio(metadata, audio, samples,
                                                                         bytesPerSampleFrame, channels)
                  : -1;
}

void ResetAudioBuffer(void* handle) {
    if (handle)
        static_cast<CCommandIf*>(handle)->cmd_reset_audio_buffer();
}

// time needs room for 16 bytes. The result is 1 in every case, so it does not tell whether a time
// code was read.
int GetTimeCode(void* handle, char* time) {
    if (!time)
        return 1;
    if (handle)
        static_cast<CCommandIf*>(handle)->cmd_get_timecode(time);
    else
        std::strcpy(time, "--:--:--:--");
    return 1;
}

// -1 without a handle, which the audio sink's time calculation turns into 0.
int GetFrameNum(void* handle) {
    return handle ? static_cast<CCommandIf*>(handle)->cmd_get_zqm_frame_num() : -1;
}

#endif

} // extern "C"
