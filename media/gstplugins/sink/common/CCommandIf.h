// The card command layer of a sink library: opens the ZQM-52 board's HPS output and vertical sync
// through the card library, sets up the baseband transmit path for 1920 x 1080 8-bit UYVY, raises the
// library-wide second-field flag from the vertical-sync notification, and hands one frame or one
// frame's audio to the card per call. Compiled once per sink library; ZQM_VIDEO_COPY selects the
// video sink's copy (its notification follows the field, its audio block takes one sample per time).
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class CCommandIf {
public:
    static constexpr int META_AUDIO_BUFFER_SIZE = 0x20000;
    static constexpr int META_AUDIO_HEADER = 256;
    static constexpr int META_AUDIO_PLANE = 6144;
    static constexpr int MAX_SAMPLES = META_AUDIO_PLANE / 3; // 2048
    static constexpr int MAX_CHANNELS = (META_AUDIO_BUFFER_SIZE - META_AUDIO_HEADER) / META_AUDIO_PLANE; // 21

    CCommandIf();
    virtual ~CCommandIf();
    CCommandIf(const CCommandIf&) = delete;
    CCommandIf& operator=(const CCommandIf&) = delete;

    int initialise(int video_format);
    boost::shared_ptr<J4Avio::IJ4AvioVideo> openResource(std::uint8_t slot, std::uint8_t resourceType,
                                                         std::uint8_t direction, std::uint32_t capability,
                                                         std::uint8_t portNumber);
    boost::shared_ptr<J4Avio::IJ4AvioVSync> j4_open_sync(std::uint8_t slot);
    boost::shared_ptr<J4Avio::IJ4AvioControl> j4_open_misc(std::uint8_t slot);
    int cmd_bbtx_init();
    int cmd_set_bb_data(unsigned char* data, int size);
#if ZQM_VIDEO_COPY
    int cmd_set_meta_audio(unsigned char* metadata, unsigned char* audiodata, int data_size, int ch_num);
    int cmd_set_audio_header(unsigned char* audiodata, int data_size, int ch, int mode);
    void audio_data_structure_convert(unsigned char* pcmdata, int data_size, int ch_num,
                                      unsigned char* zqmdata);
#else
    int cmd_set_meta_audio(unsigned char* metadata, unsigned char* audiodata, int data_size,
                           int bytes_per_sample, int ch_num);
    int cmd_set_audio_header(unsigned char* audiodata, int data_size, int bytes_per_sample, int ch, int mode);
    void audio_data_structure_convert(unsigned char* pcmdata, int data_size, int bytes_per_sample, int ch_num,
                                      unsigned char* zqmdata);
    bool cmd_get_timecode(char* time);
    int cmd_get_zqm_frame_num();
    void cmd_reset_audio_buffer();
#endif
    int cmd_notify_sync_proc(int field_num);
    void cmd_set_is_2nd_field(int value);
    bool cmd_get_is_2nd_field();

    // The notification's record and the transmit buffer, for the notification and for tests.
    CallBackParam* callbackParam() {
        return &m_param;
    }
    const unsigned char* metaAudioBuffer() const {
        return m_AudMetaTxBuffer;
    }
    const boost::shared_ptr<J4Avio::IJ4AvioVideo>& hps() const {
        return m_Hps;
    }

private:
    int m_cardNum = 0;
    int m_LogLevel = 5;
#if !ZQM_VIDEO_COPY
    int m_VidFmtId = 2;
#endif
    int m_IsClk1001 = 3;
    int m_LockSrc = 0;  // _SDI_IN_A_lock
    int m_BitDepth = 0; // _bitdepth_8BIT
    int m_Is1440 = 0;
    int m_UseHFilter = 3;
    unsigned char* m_AudMetaTxBuffer = nullptr;
    boost::shared_ptr<J4Avio::IJ4AvioLib> m_AvioLib;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Hps;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> m_VSync;
    std::vector<_J4AvioResource> m_vecRsc;
    CallBackParam m_param{};
};

int notify_sync_func(CallBackParam* param);
int NotifyTxFunc(CallBackParam* param);
int NotifyAuFunc(CallBackParam* param);
