// A board's signal timing: the current video format, the reference (genlock) format and phase, the
// routing of the two video processing chips and the detection of the incoming system format.
#pragma once

#include "BoardManagers.h"
#include "VidFmt.h"

#include <J4Avio/debug/SignalFormat.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CSignalMng : public CBaseMng {
public:
    CSignalMng(CCmdPkt* builder, IZaz142Base* driver);

    virtual int changeMonitorOut(int source, int txOn, int monitorOn, int target);
    virtual int changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate);
    virtual int changeRefShift(int phaseType, int horizontal, int vertical, int d, int e, int f, int g);
    virtual int changeSystemClock(VideoFormat* detected);
    virtual int setInternalLockMode(int on);
    virtual int selectTc(unsigned source);
    virtual int setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount,
                             int resizeCount, int b, int c);
    virtual int setHFilterMode(int count, const int* sources, const int* values, int b, int c);

    int changeVideoFormat(int code, int fractional, int narrow, int reference);
    int changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate);
    int SetRefAdjustValue();
    int SetVideoPath(unsigned pathType);
    int setResultVideoFormat(const char* result);
    void initialise();
    int SetVideoFormat() { return 0; }

    VidFmtInfo formatInfo() const { return m_format; }
    int samplesPerLine() const { return m_samplesPerLine; }
    std::uint32_t lockIndex() const { return m_lockIndex; }
    void setLockIndex(std::uint32_t index) { m_lockIndex = index; }
    int refPhaseType() const { return m_refPhaseType; }
    void setRefPhaseType(int type) { m_refPhaseType = type; }
    int refAdjustH() const { return m_refAdjustH; }
    int refAdjustV() const { return m_refAdjustV; }

private:
    // A routed input (1, 2, 5, 6) placed on a chip (16 or 17) by the current routing.
    bool place(int source, std::uint32_t& out) const;
    bool mapTransmit(int source, std::uint32_t& out) const;

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    int m_samplesPerLine = 2200;
    VidFmtInfo m_format{};
    std::uint32_t m_lockIndex = 255;
    std::mutex m_reportMutex;
    std::condition_variable m_reportCv;
    bool m_reportFlag = false;
    bool m_locked = false;
    bool m_signal = false;
    bool m_bits16 = false;
    bool m_matched = false;
    bool m_bits28 = false;
    std::uint32_t m_detected = 255;
    std::uint32_t m_lowCode = 255;
    int m_refAdjustH = 0;
    int m_refAdjustV = 0;
    int m_routeChip0 = 0;
    int m_routeChip1 = 0;
    std::atomic<int> m_refPhaseType{0}; // also set from the version result on the result thread
};
