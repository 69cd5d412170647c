/*
 * Adapts the codec layer's MXF demuxer to the common adapter interface. analyzeFormat() opens the
 * file and fills the per-stream records, prepare() builds a parser and connects the output
 * writers, pushData() moves data on, and shutdown() releases everything. Positions are handled in
 * 27 MHz ticks, counted from the first demuxed stream's origin, and become nanoseconds when seek()
 * returns. Stream attributes take two steps: the base class fills the record and getDataAttr()
 * then corrects it for video.
 */
#include "MC_MXFDemuxer.h"

#include <cstdio>
#include <cstring>
#include <new>

MC_Demuxer* MC_MXFDemuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCb, void* filter) {
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) MC_MXFDemuxer(pFilename, pDbgLogFunc, pDbgLogCat, pCb, filter);
}

MC_MXFDemuxer::~MC_MXFDemuxer() {
    // Inside a destructor this resolves to this class's own shutdown(), which is the one that
    // knows the MXF demuxer.
    shutdown();
}

bool MC_MXFDemuxer::allocateWorkArea() {
    // Makes the function repeatable: an earlier set is released before its pointers are
    // overwritten.
    freeWorkArea();
    m_pDemuxerSettings = new (std::nothrow) mxfdmux_settings();
    m_pParserSettings = new (std::nothrow) mxfdmux_parser_settings();
    m_pStreamSettingsArray = new (std::nothrow) mxfdmux_stream_settings[MC_MAX_STREAMS]();
    m_pFileInfo = new (std::nothrow) mxfdmux_file_info();
    m_pStreamFormatArray = new (std::nothrow) mxfdmux_stream_format_tt[MC_MAX_STREAMS]();
    m_pStreamInfoArray = new (std::nothrow) mxfdmux_stream_info[MC_MAX_STREAMS]();
    m_pSeekInfo = new (std::nothrow) mxfdmux_seek_settings_t();
    resetIds();
    // All the allocations are tested in one place, and a partial set is given back before failing.
    if (!m_pDemuxerSettings || !m_pParserSettings || !m_pStreamSettingsArray || !m_pFileInfo || !m_pStreamFormatArray ||
        !m_pStreamInfoArray || !m_pSeekInfo) {
        freeWorkArea();
        return false;
    }
    return true;
}

void MC_MXFDemuxer::freeWorkArea() {
    delete m_pDemuxerSettings;
    delete m_pParserSettings;
    delete[] m_pStreamSettingsArray;
    delete m_pFileInfo;
    delete[] m_pStreamFormatArray;
    delete[] m_pStreamInfoArray;
    delete m_pSeekInfo;
    m_pDemuxerSettings = nullptr;
    m_pParserSettings = nullptr;
    m_pStreamSettingsArray = nullptr;
    m_pFileInfo = nullptr;
    m_pStreamFormatArray = nullptr;
    m_pStreamInfoArray = nullptr;
    m_pSeekInfo = nullptr;
    // These pointers lead into m_pStreamFormatArray, which no longer exists at this point.
    std::memset(m_pStreamFormat, 0, sizeof m_pStreamFormat);
}

int MC_MXFDemuxer::analyzeFormat() {
    if (!allocateWorkArea())
        return 0;
    // Has to be set before mxfDemuxNew(), which is handed the settings.
    m_pDemuxerSettings->format_pcm_output_flag = 1;
    m_pDemuxer = mxfDemuxNew(&MC_Demuxer::get_rc_ex, this, m_pDemuxerSettings);
    if (!m_pDemuxer) {
        MC_LOG(1, "Unable to create a demuxer instance.\n");
        return 0;
    }
    if (mxfDemuxOpen(m_pDemuxer, nullptr, m_pInFile) != 0 || mxfDemuxGetFileInfo(m_pDemuxer, m_pFileInfo) != 0)
        return 0;
    // Limits the count to the size of the work arrays, so the loop below can't index past them.
    m_numAllStreams = m_pFileInfo->stream_count < MC_MAX_STREAMS ? m_pFileInfo->stream_count : MC_MAX_STREAMS;
    if (m_numAllStreams < 0)
        m_numAllStreams = 0;
    for (int i = 0; i < m_numAllStreams; ++i) {
        if (mxfDemuxGetStreamFormat(m_pDemuxer, &m_pStreamFormatArray[i], i) != 0)
            return 0;
        printContents(&m_pStreamFormatArray[i].format, i);
        m_pStreamFormat[i] = &m_pStreamFormatArray[i].format;
        // Sorts the stream into the video or audio list by its media type; a type that is neither
        // stays out of both but still counts in m_numAllStreams.
        classify(i, m_pStreamFormatArray[i].format.stream_mediatype);
        if (mxfDemuxGetStreamInfo(m_pDemuxer, &m_pStreamInfoArray[i], i) != 0)
            return 0;
    }
    return 1;
}

int MC_MXFDemuxer::prepare(int n, const int* ids, GstPad** pads) {
    // Records the selection, and fails if there is no demuxer yet to build a parser on.
    if (!takeDemuxed(n, ids, pads, m_pDemuxer != nullptr)) {
        return 0;
    }
    std::memset(m_pParserSettings, 0, sizeof *m_pParserSettings);
    m_parser = mxfDemuxNewParser(m_pDemuxer, m_pParserSettings);
    if (!m_parser) {
        MC_LOG(1, "Unable to create a parser.\n");
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        // Kept in the member array before anything else can fail, so that shutdown() finds and
        // closes it.
        m_ppOutBs[i] = openWriter(ids[i], pads[i]);
        if (!m_ppOutBs[i])
            return 0;
        mxfdmux_stream_settings& s = m_pStreamSettingsArray[i];
        std::memset(&s, 0, sizeof s);
        s.stream_num = ids[i];
        s.bs = m_ppOutBs[i];
        if (mxfDemuxAddStream(m_pDemuxer, m_parser, &s) != 0) {
            MC_LOG(1, "Unable to add a stream.\n");
            return 0;
        }
    }
    return 1;
}

int MC_MXFDemuxer::getStreamFormat(int id) {
    if (m_pStreamFormatArray && id >= 0 && id < m_numAllStreams)
        return m_pStreamFormatArray[id].format.stream_mediatype;
    return 0;
}

int64_t MC_MXFDemuxer::getFrameDuration() {
    const int first = firstDemuxed();
    // Before a selection is made there is no first stream, and the small nonzero default is
    // returned.
    if (!m_pStreamFormatArray || first < 0)
        return 100;
    return frameDurationOf(m_pStreamFormatArray[first].format);
}

int64_t MC_MXFDemuxer::getTotalDuration() {
    const int first = firstDemuxed();
    if (!m_pStreamFormatArray || first < 0)
        return 0;
    // The stream's duration counts frames here: 1500 frames of 40,000,000 ns make 60 seconds.
    return m_pStreamFormatArray[first].duration * getFrameDuration();
}

int64_t MC_MXFDemuxer::getNativeTSOffset() {
    const int first = firstDemuxed();
    return (m_pStreamFormatArray && first >= 0) ? m_pStreamFormatArray[first].origin : 0;
}

int MC_MXFDemuxer::getDataAttr(int stream, demuxer_data_attr* buf) {
    MC_LOG(4, "MC_MXFDemuxer::getDataAttr()\n");
    if (!buf || !m_pStreamFormatArray || stream < 0 || stream >= m_numAllStreams || m_pStreamFormatArray[stream].ID == 0)
        return -1;
    const mxfdmux_stream_format_tt& f = m_pStreamFormatArray[stream];
    const int32_t t = f.format.stream_mediatype;
    // Media types 2 to 127 are the video range used throughout the adapters; other streams succeed
    // with the record unchanged.
    if (t >= 2 && t <= 127) {
        // The descriptor of a field-based layout gives the height of one field.
        if (f.frame_layout != 0) {
            buf->interlaced = 1;
            // Relies on getDataAttr2() having just written the height, so 540 becomes 1080. A
            // second call on the same record would double it again.
            buf->height *= 2;
        } else {
            buf->interlaced = 2;
        }
    }
    return 0;
}

int MC_MXFDemuxer::pushData() {
    if (!m_pDemuxer || !m_parser)
        return 0;
    const int r = mxfDemuxPush(m_pDemuxer, m_parser);
    // Failure and end of stream both come back as 0; the log message is the only difference.
    if (r < 0) {
        MC_LOG(2, "mxfDemuxPush() error\n");
        return 0;
    }
    if (r == 0)
        MC_LOG(2, "mxfDemuxPush() reached EOS\n");
    return r;
}

int64_t MC_MXFDemuxer::seek(int64_t time) {
    if (!m_pDemuxer || !m_pSeekInfo)
        return 0;
    std::memset(m_pSeekInfo, 0, sizeof *m_pSeekInfo);
    // Converts nanoseconds to ticks and adds the origin: 2,000,000,000 becomes 54,000,000 ticks
    // past it.
    m_pSeekInfo->start_pos = getNativeTSOffset() + time * 27 / 1000;
    m_pSeekInfo->seek_flags = 258;
    bool done = false;
    // Requests under half a second skip the positioned seek and go straight to the start, as does
    // one that the demuxer refuses.
    if (time > 499999999)
        done = mxfDemuxSetPositions(m_pDemuxer, m_parser, m_pSeekInfo) == 0;
    if (!done) {
        // Removes the position and flags of the first attempt before asking for the beginning.
        std::memset(m_pSeekInfo, 0, sizeof *m_pSeekInfo);
        m_pSeekInfo->seek_flags = 4;
        if (mxfDemuxSetPositions(m_pDemuxer, m_parser, m_pSeekInfo) != 0)
            MC_LOG(4, "Can't seek even to the beginning\n");
        m_pSeekInfo->start_pos = 0;
        // Setting the reference to the origin makes the returned position 0.
        m_pSeekInfo->ref_time = getNativeTSOffset();
    }
    MC_LOG(4, "seek_time %lld ref_time %lld\n", (long long)m_pSeekInfo->start_pos, (long long)m_pSeekInfo->ref_time);
    // Stored in native ticks with the origin still included, unlike the return value, which is
    // relative and in nanoseconds.
    m_lastRefPTS = m_pSeekInfo->ref_time;
    return (m_pSeekInfo->ref_time - getNativeTSOffset()) * 1000 / 27;
}

int MC_MXFDemuxer::shutdown() {
    if (m_pDemuxer) {
        // Order matters: the parser is released through the demuxer, so the demuxer has to be
        // still open.
        if (m_parser)
            mxfDemuxFreeParser(m_pDemuxer, m_parser);
        m_parser = 0;
        mxfDemuxClose(m_pDemuxer);
        mxfDemuxFree(m_pDemuxer);
        m_pDemuxer = nullptr;
    }
    // Closing the writers comes after the parser's release, so no parser is left holding a closed
    // writer.
    forgetStreams();
    freeWorkArea();
    return 1;
}
