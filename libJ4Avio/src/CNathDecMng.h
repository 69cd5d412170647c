// One hardware decoder chip: one decoder channel served by controller 0 of three decode controllers,
// which share a 12 MiB host staging buffer (4 MiB each). Reserves and releases the channel, attaches the
// stream source, hands out the memory slice, keeps the play state and dispatches the decoder's results.
#pragma once

#include "BoardManagers.h"
#include "CNathDecCtrl.h"
#include "CSignalMng.h"
#include "MngSupport.h"

#include <J4Avio/J4AvioDef.h>

class CNathDecMng : public CBaseMng {
public:
    CNathDecMng(CCmdPkt* builder, IZaz142Base* driver, int option);
    ~CNathDecMng() override;

    virtual int initDecoder(int index, int flag);
    virtual int setPlayCallback(CALLBACKFUNC func, CallBackParam* param);
    virtual int readyToPlay(int& channel, int start);
    virtual int prepareToPlay(CDecData* source, int arg, int speed, int start);
    virtual int startPlay(int channel, int count, int arg);
    virtual int stopPlay(int channel);
    virtual int stepPlay(int channel, int direction, int count);
    virtual int cueUpPlay(int a, int b, int c, int d, int e);
    virtual int scrubPlay(int channel, int position, int speed, int flag, int mode);
    virtual int endPlay(int channel);
    virtual int storePlay(int channel);
    virtual int loadPlay(int channel);
    virtual int setDecEs(const DecEsInfo* info, std::uint8_t* data);
    virtual int setPlaySpeed(int channel, int speed, int percent, int option);
    virtual int getPlaySpeed(int channel);
    virtual int startDecode(int channel, int arg);
    virtual int endDecode(int channel);
    virtual int getDecodeNum(int channel, int& number, int& second, int& third);
    virtual int getDecodeInfo(int channel);
    virtual int getStreamInfo(int channel);

    void SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int word);
    void SetMemMap(std::uint32_t base, std::uint32_t size);
    int Config() { return 0; }
    int setDecResult(std::uint32_t code, char* packet);

    int baseChannel = 0;
    int chip = 0;
    int channelCount() const { return 1; }
    CNathDecCtrl* controller(int i) const { return m_ctrl[i]; }
    std::uint32_t areaBase() const { return m_areaBase; }
    std::uint32_t areaSize() const { return m_areaSize; }

private:
    // The controllers a relative index addresses: 0 -> {0}, anything else -> {0, 1}.
    int rangeEnd(int relative) const { return relative == 0 ? 1 : 2; }
    void giveSlice(int i);
    int getActiveId(int relative);

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    CNathDecCtrl* m_ctrl[3];
    j4avio::AlignedBuffer m_staging;
    int m_stepArg = 0;
    int m_stepCount = 0;
    int m_active = -1;
    CALLBACKFUNC m_callback = nullptr;
    CallBackParam* m_callbackParam = nullptr;
    VidFmtInfo m_format{};
    CHROMA_FORMAT m_chroma = 0;
    int m_formatWord = 0;
    std::uint32_t m_areaBase = 0x400000;
    std::uint32_t m_areaSize = 0x1000000;
    int m_option;
};
