// The baseband video paths between host and one board: four channels with frame rings in board
// memory, the resize picture, the output-clear handshake and the picture-format commands. The KRB and
// ZQM-52 variants differ only in their memory map, initial directions and path rule.
#pragma once

#include "BoardManagers.h"
#include "FrameLog.h"
#include "MngSupport.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class CVideoMng : public IVideoMngFace {
public:
    CVideoMng(CCmdPkt* builder, IZaz142Base* driver);
    ~CVideoMng() override;

    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    int SetVideoPath(int pathType) override;
    virtual int changeResizeMode(int format, int scale);
    virtual int setDataOutMode(int mode, int b, int enc, int c, int clear);
    virtual int setDataInMode(int mode, int dec, int b);
    virtual int setBasebandData(unsigned char* data, int address, int size, int flags, int* remaining,
                                int transfer);
    virtual int getBasebandData(unsigned char* data, int& width, int& height, FrameLog* request, int select);
    virtual int getResizeData(unsigned char* data, int& width, int& height, FrameLog* request);
    virtual int setDataModeSetting(int channels, int width, int height, int packing, int option,
                                   int structure, int d, int e, int send);

    int SetVideoFormat(VidFmtInfo info, int packing3) override;
    int SetClearDone(int mask) override;
    void ResetClearDone(int mask);
    int WaitClearDone(int mask);
    int initialise() { return 0; }

    // Frame bytes of a w x h picture for a packing and structure; -1 when refused.
    static long long FrameBytes(int packing, int structure, int width, int height);
    static void covertFieldRsToFrameRs(unsigned char* dst, const unsigned char* src, int width, int height,
                                       int bytes);

    // Observation for tests and the upper layers.
    const j4avio::AreaRecord& channelArea(int ch) const { return m_area[ch]; }
    const j4avio::AreaRecord& resizeArea(int i) const { return m_resizeArea[i]; }
    int direction(int ch) const { return m_direction[ch]; }
    int frameSize(int ch) const { return m_frameSize[ch]; }
    int frameCount(int ch) const { return m_frameCount[ch]; }
    int resizeBytes() const { return m_resizeBytes; }
    int resizeWidth() const { return m_resizeWidth; }
    int resizeHeight() const { return m_resizeHeight; }

protected:
    void storeChannelArea(int ch, const BoardCmdSetMemMap& area);
    void recountFrames(int ch);
    void updateResizeSize();
    // Writes the area of a pair into the map entry, or the record's current area on refusal.
    static int checkPair(BoardCmdSetMemMap* map, int entry, const MemMapInfo* info, int pair,
                         std::uint32_t minSize, std::uint32_t maxSize, std::uint32_t minStart,
                         const j4avio::AreaRecord& current);

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    j4avio::AlignedBuffer m_resizeBuffer;
    int m_resizeScale = 1;
    int m_resizeFormat = 1;
    int m_resizeWidth = 0;
    int m_resizeHeight = 0;
    int m_resizeBytes = 0;
    VidFmtInfo m_format{};
    int m_dataIn = 0;
    j4avio::AreaRecord m_area[4];
    int m_width[4];
    int m_height[4];
    int m_packing[4];
    int m_structure[4];
    int m_option[4];
    int m_frameSize[4];
    int m_frameCount[4];
    int m_direction[4];
    j4avio::AreaRecord m_resizeArea[2];
    std::condition_variable m_clearCv[4];
    std::mutex m_clearMutex;
    bool m_clearDone[4] = {false, false, false, false};
};

class CVideoMngKrb : public CVideoMng {
public:
    CVideoMngKrb(CCmdPkt* builder, IZaz142Base* driver);
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    int SetVideoPath(int pathType) override;

private:
    BoardCmdSetMemMap m_extra[2] = {{0, 0}, {0, 0}};
};

class CVideoMngZqm : public CVideoMng {
public:
    CVideoMngZqm(CCmdPkt* builder, IZaz142Base* driver);
    int SetMemMap(BoardCmdSetMemMap* map) override;
    int ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) override;
    int SetVideoPath(int pathType) override;
    const j4avio::AreaRecord& zqmArea(int i) const { return m_zqmArea[i]; }

private:
    j4avio::AreaRecord m_zqmArea[4];
};
