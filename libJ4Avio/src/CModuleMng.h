// The codec module managers: the one object per board that owns the codec chips' configuration,
// creates an encoder manager per encoder chip and a decoder manager per decoder chip, numbers their
// channels, routes every codec request to the manager of its channel, hands out decoder memory and
// passes the board's encoder and decoder results on. CModuleMng is the interface; an operation a module
// manager does not offer reports 0x8800000C.
#pragma once

#include "BoardManagers.h"
#include "CEncTrans.h"
#include "CNathDecCtrl.h"
#include "CSignalMng.h"

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

#include <vector>

class CNathEncMng;
class CNathDecMng;
class CPciMemCmdData;

class CModuleMng : public ICodecMngFace {
public:
    static constexpr int NOT_OFFERED = static_cast<int>(0x8800000C);

    int SetVideoFormat(VidFmtInfo, CHROMA_FORMAT, int, int) override { return 0; }
    int SetMemMap(BoardCmdSetMemMap*) override { return 0; }
    int ChkMemMap(BoardCmdSetMemMap*, const MemMapInfo*) override { return 0; }
    int Config(int) override { return NOT_OFFERED; }
    int GetConfigType() override { return 0; }
    int GetPathType() override { return 0; }
    int SetResult(int, int, char*) override { return 0; }
    virtual int changeVideoFormat(VIDEO_SIZE, FRAME_RATE, CHROMA_FORMAT) { return NOT_OFFERED; }
    int getChipType(int) override { return static_cast<int>(0xC0000003); }
    int getChipId(int, int) override { return static_cast<int>(0xC0000003); }
    int getChannelNum(int) override { return 0; }
    virtual int setCaptureCallback(CALLBACKFUNC, CallBackParam*) { return NOT_OFFERED; }
    virtual int readyToCapture(int) { return NOT_OFFERED; }
    virtual int prepareToCapture(int, CEncData*, int, int) { return NOT_OFFERED; }
    virtual int startCapture(cmn::timecode&, int, int, const char*, const char*, int, int, int) {
        return NOT_OFFERED;
    }
    virtual int stopCapture(int, int, int) { return NOT_OFFERED; }
    virtual int endCapture(int) { return NOT_OFFERED; }
    virtual int startEncode(cmn::timecode&, EncStartOption*, int, int, int) { return NOT_OFFERED; }
    virtual int stopEncode(int, int, int, int, int, int) { return NOT_OFFERED; }
    virtual int GetEncTimeCode(int) { return NOT_OFFERED; }
    virtual int changeBitRate(int, int, int, int) { return NOT_OFFERED; }
    virtual int changeGopStructure(int, int, int, int, int) { return NOT_OFFERED; }
    virtual int changeHeaderParam(int, char, int, int, int) { return NOT_OFFERED; }
    virtual int getBitRate(int, int*) { return NOT_OFFERED; }
    virtual int getGopStructure(int, int*, int*, int*) { return NOT_OFFERED; }
    virtual int setGopStructure(int, int, const int*) { return NOT_OFFERED; }
    virtual int setEncOption(int, int, int, EncOption*, int&) { return NOT_OFFERED; }
    virtual int setEncParam(int, EncParam*) { return NOT_OFFERED; }
    virtual int getEncOption(int, EncOption&) { return NOT_OFFERED; }
    virtual int getEncParam(int, EncParam&) { return NOT_OFFERED; }
    virtual int prepareToPciMemCmd(CPciMemCmdData*, int) { return NOT_OFFERED; }
    virtual int startPciMemCmd() { return NOT_OFFERED; }
    virtual int endPciMemCmd() { return NOT_OFFERED; }
    virtual int initDecoder(int) { return NOT_OFFERED; }
    virtual int setPlayCallback(CALLBACKFUNC, CallBackParam*) { return NOT_OFFERED; }
    virtual int readyToPlay(int&, int) { return NOT_OFFERED; }
    virtual int prepareToPlay(CDecData*, int, int, int) { return NOT_OFFERED; }
    virtual int startPlay(int, int, int) { return NOT_OFFERED; }
    virtual int stopPlay(int) { return NOT_OFFERED; }
    virtual int stepPlay(int, int, int) { return NOT_OFFERED; }
    virtual int cueUpPlay(int, int, int, int, int) { return NOT_OFFERED; }
    virtual int scrubPlay(int, int, int, int, int) { return NOT_OFFERED; }
    virtual int endPlay(int) { return NOT_OFFERED; }
    virtual int storePlay(int) { return NOT_OFFERED; }
    virtual int loadPlay(int) { return NOT_OFFERED; }
    virtual int setDecEs(const DecEsInfo*, std::uint8_t*) { return NOT_OFFERED; }
    virtual void setPlaySpeed(int, int, int, int) {}
    virtual int getPlaySpeed(int) { return NOT_OFFERED; }
    virtual int startDecode(int, int) { return NOT_OFFERED; }
    virtual int endDecode(int) { return NOT_OFFERED; }
    virtual int setDecoderMem(int, int, int, int, int, int) { return NOT_OFFERED; }
    virtual int getDecodeNum(int, int&, int&, int&) { return NOT_OFFERED; }
    virtual int getDecodeInfo(int) { return NOT_OFFERED; }
    virtual int getStreamInfo(int) { return NOT_OFFERED; }
    virtual int setEditCallback(CALLBACKFUNC, CallBackParam*) { return NOT_OFFERED; }
    virtual int readyToEdit(int) { return NOT_OFFERED; }
    virtual int prepareToEdit(CDecData*, CDecData*, CEncData*, int, int, int, int, int, int, int, int) {
        return NOT_OFFERED;
    }
    virtual int startEdit(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                          int) {
        return NOT_OFFERED;
    }
    virtual int endEdit() { return NOT_OFFERED; }
    virtual int startDub(int, int) { return NOT_OFFERED; }
    virtual int endDub() { return NOT_OFFERED; }
};

// PXD-304: two chips. The KRB variant has one.
class CNathMng : public CModuleMng {
public:
    CNathMng(CCmdPkt* builder, IZaz142Base* driver, int option);
    ~CNathMng() override;

    int SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int a, int b) override;
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    int Config(int request) override;
    int GetConfigType() override { return m_configType; }
    int GetPathType() override { return m_pathType; }
    int SetResult(int kind, int code, char* packet) override;
    int getChipType(int chip) override;
    int getChipId(int kind, int n) override;
    int getChannelNum(int kind) override;

    int setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int readyToCapture(int ch) override;
    int prepareToCapture(int ch, CEncData* consumer, int mode, int request) override;
    int startCapture(cmn::timecode& system, int ch, int frames, const char* startText, const char* endText,
                     int option, int begin, int localDecode) override;
    int stopCapture(int ch, int a, int b) override;
    int endCapture(int ch) override;
    int startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin, int ch) override;
    int stopEncode(int frames, int a, int b, int packedTc, int tag, int ch) override;
    int GetEncTimeCode(int ch) override;
    int changeBitRate(int ch, int rate, int vbr, int send) override;
    int changeGopStructure(int ch, int n, int m, int iStart, int closed) override;
    int changeHeaderParam(int ch, char profile, int qExt, int dispExt, int aspect) override;
    int getBitRate(int ch, int* vbr) override;
    int getGopStructure(int ch, int* m, int* iStart, int* closed) override;
    int setGopStructure(int ch, int count, const int* types) override;
    int setEncOption(int ch, int unused, int streamMode, EncOption* option, int& inout) override;
    int setEncParam(int ch, EncParam* param) override;
    int getEncOption(int ch, EncOption& option) override;
    int getEncParam(int ch, EncParam& param) override;
    int prepareToPciMemCmd(CPciMemCmdData*, int) override { return 0; }
    int startPciMemCmd() override { return 0; }
    int endPciMemCmd() override { return 0; }

    int initDecoder(int arg) override;
    int setPlayCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int readyToPlay(int& channel, int wanted) override;
    int prepareToPlay(CDecData* source, int arg, int speed, int start) override;
    int startPlay(int ch, int count, int arg) override;
    int stopPlay(int ch) override;
    int stepPlay(int ch, int direction, int count) override;
    int cueUpPlay(int ch, int b, int c, int d, int e) override;
    int scrubPlay(int ch, int position, int speed, int flag, int mode) override;
    int endPlay(int ch) override;
    int storePlay(int ch) override;
    int loadPlay(int ch) override;
    int setDecEs(const DecEsInfo* info, std::uint8_t* data) override;
    void setPlaySpeed(int ch, int speed, int percent, int option) override;
    int getPlaySpeed(int ch) override;
    int startDecode(int ch, int arg) override;
    int endDecode(int ch) override;
    int setDecoderMem(int, int, int, int, int, int) override { return 0; }
    int getDecodeNum(int ch, int& a, int& b, int& c) override;
    int getDecodeInfo(int ch) override;
    int getStreamInfo(int ch) override;
    int setEditCallback(CALLBACKFUNC, CallBackParam*) override { return 0; }
    int readyToEdit(int) override { return 0; }
    int prepareToEdit(CDecData*, CDecData*, CEncData*, int, int, int, int, int, int, int, int) override {
        return 0;
    }
    int startEdit(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                  int) override {
        return 0;
    }

    CNathEncMng* GetEncMng(int n) const;
    CNathDecMng* GetDecMng(int n) const;
    void CleanMng(int which);
    std::uint32_t decoderAreaBase(int chip) const { return m_areaBase[chip]; }
    std::uint32_t decoderAreaSize(int chip) const { return m_areaSize[chip]; }

protected:
    CNathMng(CCmdPkt* builder, IZaz142Base* driver, int option, int chips);
    // Builds the lists for the chips' roles (1 encoder, 2 decoder).
    int build(const int* roles);
    int checkArea(BoardCmdSetMemMap* map, int entry, std::uint32_t base, std::uint32_t size, int chip);

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    VidFmtInfo m_format{};
    CHROMA_FORMAT m_chroma = 0;
    int m_word1 = 0, m_word2 = 0;
    int m_option;
    int m_chips;
    int m_configType = 0;
    int m_pathType = 0;
    int m_encPresent[2] = {0, 0};
    int m_decChannels[2] = {0, 0};
    std::uint32_t m_areaBase[2];
    std::uint32_t m_areaSize[2];
    std::vector<CBaseMng*> m_enc;
    std::vector<CBaseMng*> m_dec;
};

class CNathMngKrb : public CNathMng {
public:
    CNathMngKrb(CCmdPkt* builder, IZaz142Base* driver, int option);
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    int Config(int request) override;
    int getChipType(int chip) override;
    int getChipId(int kind, int n) override;
};
