// The base of the board managers and what the system manager asks of the video, audio and codec
// module managers of a board. A board without a manager of a kind reports 0x8800000B for the operations
// that need it.
#pragma once

#include "BoardCmd.h"
#include "VidFmt.h"

#include <cstdint>
#include <functional>

class CCmdPkt;
class IZaz142Base;

// Twelve start/size pairs of board memory areas, handed to the managers to pick their areas from.
struct MemMapInfo {
    std::uint32_t pair[12][2];
};

class CBaseObject {
public:
    virtual ~CBaseObject() = default;
    virtual int init() {
        if (m_initialised)
            return static_cast<int>(0x8800000B);
        m_initialised = true;
        return 0;
    }
    virtual void uninit() { m_initialised = false; }

protected:
    bool m_initialised = false;
};

class CBaseMng : public CBaseObject {
public:
    ~CBaseMng() override { m_initialised = false; }
};

enum class BoardKind { Pxd304, Zqm52, Krb };

BoardKind BoardKindOf(int deviceId);

class IVideoMngFace : public CBaseMng {
public:
    virtual int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) = 0;
    virtual int SetMemMap(BoardCmdSetMemMap* map) = 0;
    virtual int SetVideoFormat(VidFmtInfo format, int outputOption) = 0;
    virtual int SetVideoPath(int pathType) = 0;
    virtual int SetClearDone(int bits) = 0;
};

class IAudioMngFace : public CBaseMng {
public:
    virtual int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) = 0;
    virtual int SetMemMap(BoardCmdSetMemMap* map) = 0;
    virtual int SetVideoFormat(VidFmtInfo format) = 0;
    virtual int SetClearDone(int bits) = 0;
};

class ICodecMngFace : public CBaseMng {
public:
    virtual int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) = 0;
    virtual int SetMemMap(BoardCmdSetMemMap* map) = 0;
    virtual int SetVideoFormat(VidFmtInfo format, int chroma, int filter, int outputOption) = 0;
    virtual int Config(int configArg) = 0;
    virtual int GetConfigType() = 0;
    virtual int GetPathType() = 0;
    virtual int SetResult(int cls, int code, char* result) = 0;
    virtual int getChipType(int a) = 0;
    virtual int getChipId(int a, int b) = 0;
    virtual int getChannelNum(int a) = 0;
};

// How a board gets its managers. Empty functions: the board has none of that kind.
struct BoardManagerFactory {
    std::function<IVideoMngFace*(BoardKind, CCmdPkt*, IZaz142Base*)> video;
    std::function<IAudioMngFace*(BoardKind, CCmdPkt*, IZaz142Base*)> audio;
    std::function<ICodecMngFace*(BoardKind, CCmdPkt*, IZaz142Base*, int* memMapConfigured)> codec;
};

// The factory in force; it starts as the library's own managers, and tests may replace its functions.
BoardManagerFactory& boardManagerFactory();
BoardManagerFactory defaultBoardManagerFactory();
