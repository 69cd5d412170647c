/*
 * Demuxes program 0 of an MPEG-2 file by driving the codec layer through a table of functions.
 * analyzeFormat opens the file and classifies its streams, prepare ties a writer to each chosen
 * stream, and pushData then moves data through the parser into those writers. Calls have to come
 * in that order, with seek possible once a parser exists. The codec layer counts time in 27 MHz
 * ticks and callers use nanoseconds, so durations and seeks convert by 1000/27. shutdown releases
 * everything and also runs from the destructor.
 */
#include "MC_MP2Demuxer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

// The initialiser is positional, so the entries have to follow the member order of Mp2DemuxOps.
const Mp2DemuxOps Mp2DemuxCodecLayer = {
    mp2DemuxNew,       mp2DemuxOpen, mp2DemuxGetFileInfo, mp2DemuxGetProgramInfo, mp2DemuxGetStreamFormat,
    mp2DemuxNewParser, mp2DemuxAddStream, mp2DemuxPush,   mp2DemuxSeekTime,       mp2DemuxSeekPos,
    mp2DemuxFreeParser, mp2DemuxClose, mp2DemuxFree,
};

MC_Demuxer* MC_MP2Demuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCb, void* filter) {
    // Gives null when memory runs out. The file is not opened until analyzeFormat.
    return new (std::nothrow) MC_MP2Demuxer(pFilename, pDbgLogFunc, pDbgLogCat, pCb, filter);
}

MC_MP2Demuxer::~MC_MP2Demuxer() {
    // An earlier explicit shutdown does no harm: it leaves null pointers, so this one has nothing
    // left to release.
    shutdown();
}

// All or nothing: if one block can't be allocated, the others are freed again. Starting with a
// free keeps a repeated analysis from leaking the previous blocks.
bool MC_MP2Demuxer::allocateWorkArea() {
    freeWorkArea();
    m_pDemuxerSettings = new (std::nothrow) mp2dmux_settings_t();
    m_pParserSettings = new (std::nothrow) mp2dmux_parser_settings_t();
    m_pStreamSettingsArray = new (std::nothrow) mp2dmux_stream_settings_t[MC_MAX_STREAMS]();
    m_pFileInfo = new (std::nothrow) mp2dmux_file_info_t();
    m_pProgramInfo = new (std::nothrow) mp2dmux_program_info_t();
    m_pStreamInfoArray = new (std::nothrow) mp2dmux_stream_format_t[MC_MAX_STREAMS]();
    m_pSeekInfo = new (std::nothrow) mp2dmux_seek_settings_t();
    resetIds();
    if (!m_pDemuxerSettings || !m_pParserSettings || !m_pStreamSettingsArray || !m_pFileInfo || !m_pProgramInfo ||
        !m_pStreamInfoArray || !m_pSeekInfo) {
        freeWorkArea();
        return false;
    }
    return true;
}

void MC_MP2Demuxer::freeWorkArea() {
    delete m_pDemuxerSettings;
    delete m_pParserSettings;
    delete[] m_pStreamSettingsArray;
    delete m_pFileInfo;
    delete m_pProgramInfo;
    delete[] m_pStreamInfoArray;
    delete m_pSeekInfo;
    m_pDemuxerSettings = nullptr;
    m_pParserSettings = nullptr;
    m_pStreamSettingsArray = nullptr;
    m_pFileInfo = nullptr;
    m_pProgramInfo = nullptr;
    m_pStreamInfoArray = nullptr;
    m_pSeekInfo = nullptr;
    // These entries point into m_pStreamInfoArray, so they must not outlive it.
    std::memset(m_pStreamFormat, 0, sizeof m_pStreamFormat);
}

// Returns 1 when every stream was read, else 0. A failure after the demuxer was created leaves it
// in place for shutdown to release.
int MC_MP2Demuxer::analyzeFormat() {
    if (!allocateWorkArea())
        return 0;
    m_pDemuxer = m_ops.New(&MC_Demuxer::get_rc_ex, this, m_pDemuxerSettings);
    if (!m_pDemuxer) {
        MC_LOG(1, "Unable to create a demuxer instance.\n");
        return 0;
    }
    if (m_ops.Open(m_pDemuxer, nullptr, m_pInFile) != 0 || m_ops.GetFileInfo(m_pDemuxer, m_pFileInfo) != 0 ||
        m_ops.GetProgramInfo(m_pDemuxer, m_pProgramInfo, 0) != 0)
        return 0;
    // Keeps the count within the fixed arrays: 40 streams become 32, and a negative count becomes
    // 0.
    m_numAllStreams = std::max(0, std::min(m_pProgramInfo->stream_count, MC_MAX_STREAMS));
    for (int i = 0; i < m_numAllStreams; ++i) {
        if (m_ops.GetStreamFormat(m_pDemuxer, &m_pStreamInfoArray[i], 0, i) != 0)
            return 0;
        printContents(&m_pStreamInfoArray[i].format, i);
        m_pStreamFormat[i] = &m_pStreamInfoArray[i].format;
        classify(i, m_pStreamInfoArray[i].format.stream_mediatype);
    }
    return 1;
}

// Returns 1 when all chosen streams are connected. On failure, writers already opened stay in
// m_ppOutBs until shutdown closes them.
int MC_MP2Demuxer::prepare(int n, const int* ids, GstPad** pads) {
    MC_LOG(4, "MC_MP2Demuxer::prepare() : numDemuxedStreams = %d\n", n);
    if (!takeDemuxed(n, ids, pads, m_pDemuxer != nullptr)) {
        MC_LOG(1, "MC_MP2Demuxer::prepare() failed\n");
        return 0;
    }
    std::memset(m_pParserSettings, 0, sizeof *m_pParserSettings);
    m_parser = m_ops.NewParser(m_pDemuxer, m_pParserSettings);
    if (!m_parser) {
        MC_LOG(1, "Unable to create a parser.\n");
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        m_ppOutBs[i] = openWriter(ids[i], pads[i]);
        if (!m_ppOutBs[i])
            return 0;
        // Settings and writers are indexed by position in the request, while ids[i] is the
        // stream's index in the file. For ids {2, 0}, slot 0 serves stream 2.
        mp2dmux_stream_settings_t& s = m_pStreamSettingsArray[i];
        std::memset(&s, 0, sizeof s);
        s.program_idx = 0;
        s.stream_idx = ids[i];
        s.bs = m_ppOutBs[i];
        if (m_ops.AddStream(m_pDemuxer, m_parser, &s) != 0) {
            MC_LOG(1, "Unable to add a stream.\n");
            return 0;
        }
    }
    return 1;
}

int MC_MP2Demuxer::getStreamFormat(int id) {
    const int format = (m_pStreamInfoArray && id >= 0 && id < m_numAllStreams)
                           ? m_pStreamInfoArray[id].format.stream_mediatype
                           : 0;
    MC_LOG(4, "MC_MP2Demuxer::getStreamFormat() : format = %d\n", format);
    return format;
}

int64_t MC_MP2Demuxer::getFrameDuration() {
    const int first = firstDemuxed();
    if (!m_pStreamInfoArray || first < 0)
        return 100;
    return frameDurationOf(m_pStreamInfoArray[first].format);
}

int64_t MC_MP2Demuxer::getTotalDuration() {
    const int first = firstDemuxed();
    if (!m_pStreamInfoArray || first < 0)
        return 0;
    // 27 ticks last 1000 ns, so 27000000 ticks give 1000000000, one second. Multiplying first
    // keeps the precision.
    return m_pStreamInfoArray[first].duration * 1000 / 27;
}

int64_t MC_MP2Demuxer::getNativeTSOffset() {
    const int first = firstDemuxed();
    return (m_pStreamInfoArray && first >= 0) ? m_pStreamInfoArray[first].first_pts : 0;
}

int MC_MP2Demuxer::getDataAttr(int stream, demuxer_data_attr* buf) {
    MC_LOG(4, "MC_MP2Demuxer::getDataAttr()\n");
    if (!buf || !m_pStreamInfoArray || stream < 0 || stream >= m_numAllStreams)
        return -1;
    // A stream counts as present when either identifier is non-zero. The result is all the caller
    // gets; buf is not written.
    return (m_pStreamInfoArray[stream].ID != 0 || m_pStreamInfoArray[stream].elementary_PID != 0) ? 0 : -1;
}

// A positive result means there is more to push. End of stream, an error and a missing parser all
// return 0, and only the log tells them apart.
int MC_MP2Demuxer::pushData() {
    if (!m_pDemuxer || !m_parser)
        return 0;
    const int r = m_ops.Push(m_pDemuxer, m_parser);
    if (r < 0) {
        MC_LOG(2, "mp2DemuxPush() error\n");
        return 0;
    }
    if (r == 0)
        MC_LOG(4, "mp2DemuxPush() reached EOS\n");
    return r;
}

int64_t MC_MP2Demuxer::seek(int64_t time) {
    if (!m_pDemuxer || !m_pSeekInfo)
        return 0;
    int64_t t = std::min(time, getTotalDuration());
    // Lowest time to try, 10 s before the target. It is a whole number of 0.5 s steps away, so the
    // equality test below is met after exactly 20 steps.
    const int64_t limit = t - 10000000000LL;
    bool done = false;
    for (;;) {
        // Refilled on each round, so nothing from a failed attempt carries over into the next.
        std::memset(m_pSeekInfo, 0, sizeof *m_pSeekInfo);
        m_pSeekInfo->parser_num = m_parser;
        m_pSeekInfo->program_idx = 0;
        m_pSeekInfo->stream_idx = firstDemuxed();
        m_pSeekInfo->seek_time = getNativeTSOffset() + t * 27 / 1000;
        // Targets under half a second go straight to the start of the file. A seek to 1.2 s that
        // keeps failing tries 1.2 and 0.7, then stops here at 0.2.
        if (t <= 499999999)
            break;
        if (m_ops.SeekTime(m_pDemuxer, m_pSeekInfo) == 0) {
            done = true;
            break;
        }
        if (t == limit)
            break;
        t -= 500000000;
    }
    if (!done) {
        if (m_ops.SeekPos(m_pDemuxer, m_parser, 0) != 0)
            MC_LOG(2, "Can't seek even to the beginning\n");
        m_pSeekInfo->seek_time = 0;
        // Makes the returned position come out as 0, the start of the stream.
        m_pSeekInfo->ref_time = getNativeTSOffset();
    }
    MC_LOG(4, "seek_time %lld ref_time %lld\n", (long long)m_pSeekInfo->seek_time, (long long)m_pSeekInfo->ref_time);
    std::fflush(stdout);
    m_lastRefPTS = m_pSeekInfo->ref_time;
    // The reference time the seek arrived at, relative to the first timestamp and in nanoseconds.
    // It can be earlier than the time asked for.
    return (m_pSeekInfo->ref_time - getNativeTSOffset()) * 1000 / 27;
}

int MC_MP2Demuxer::shutdown() {
    if (m_pDemuxer) {
        // The parser belongs to the demuxer, so it goes first. The writers and settings are
        // released after the demuxer, which was given pointers to them.
        if (m_parser)
            m_ops.FreeParser(m_pDemuxer, m_parser);
        m_parser = 0;
        m_ops.Close(m_pDemuxer);
        m_ops.Free(m_pDemuxer);
        m_pDemuxer = nullptr;
    }
    forgetStreams();
    freeWorkArea();
    return 1;
}
