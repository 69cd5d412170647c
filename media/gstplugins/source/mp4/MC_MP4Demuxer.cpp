/*
 * Adapts the codec layer's MP4 demuxer to the common adapter interface. The calls run in order:
 * analyzeFormat() allocates the work area, opens the file and records each stream's format;
 * prepare() makes a parser and ties each chosen stream to an output writer; pushData() then moves
 * data on, with seek() in between; shutdown() releases it all. Durations, the timestamp offset and
 * seeks are measured on the first demuxed stream, so they give fallback values until prepare() has
 * accepted a selection.
 */
#include "MC_MP4Demuxer.h"

#include <cstdio>
#include <cstring>
#include <new>

MC_Demuxer* MC_MP4Demuxer_create(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                                 demuxer_attr_cb_t pCb, void* filter) {
    // The nothrow form turns a failed allocation into a null result, which the caller has to check
    // for.
    return new (std::nothrow) MC_MP4Demuxer(pFilename, pDbgLogFunc, pDbgLogCat, pCb, filter);
}

MC_MP4Demuxer::~MC_MP4Demuxer() {
    // The release has to happen at this level, because a base destructor can no longer reach this
    // class's demuxer and work area. After an explicit shutdown() the second call finds only null
    // pointers.
    shutdown();
}

bool MC_MP4Demuxer::allocateWorkArea() {
    // Dropping the old set first keeps a repeated analysis from leaking it.
    freeWorkArea();
    m_pDemuxerSettings = new (std::nothrow) mp4dmux_settings();
    m_pParserSettings = new (std::nothrow) mp4dmux_parser_settings();
    m_pStreamSettingsArray = new (std::nothrow) mp4dmux_stream_settings[MC_MAX_STREAMS]();
    m_pFileInfo = new (std::nothrow) mp4dmux_file_info();
    m_pStreamFormatArray = new (std::nothrow) mp4dmux_stream_format_tt[MC_MAX_STREAMS]();
    m_pStreamInfoArray = new (std::nothrow) mp4dmux_stream_info[MC_MAX_STREAMS]();
    m_pSeekInfo = new (std::nothrow) mp4dmux_seek_info();
    resetIds();
    // One failed allocation releases all the others, so the work area is either complete or absent
    // and later methods need to test only the pointer they use.
    if (!m_pDemuxerSettings || !m_pParserSettings || !m_pStreamSettingsArray || !m_pFileInfo || !m_pStreamFormatArray ||
        !m_pStreamInfoArray || !m_pSeekInfo) {
        freeWorkArea();
        return false;
    }
    return true;
}

void MC_MP4Demuxer::freeWorkArea() {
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
    // The base class's format pointers refer into the array deleted above. Clearing them keeps
    // getDataAttr2() from following dangling pointers.
    std::memset(m_pStreamFormat, 0, sizeof m_pStreamFormat);
}

int MC_MP4Demuxer::analyzeFormat() {
    if (!allocateWorkArea())
        return 0;
    // The demuxer asks get_rc_ex() by name for its allocation and print functions.
    m_pDemuxer = mp4DemuxNew(&MC_Demuxer::get_rc_ex, this, m_pDemuxerSettings);
    if (!m_pDemuxer) {
        MC_LOG(1, "Unable to create a demuxer instance.\n");
        return 0;
    }
    // A failure from here on leaves the demuxer in place; shutdown() closes and frees it.
    if (mp4DemuxOpen(m_pDemuxer, nullptr, m_pInFile) != 0 || mp4DemuxGetFileInfo(m_pDemuxer, m_pFileInfo) != 0)
        return 0;
    // The per-stream arrays hold MC_MAX_STREAMS entries, so streams beyond that are ignored, and a
    // negative count becomes zero below.
    m_numAllStreams = m_pFileInfo->stream_count < MC_MAX_STREAMS ? m_pFileInfo->stream_count : MC_MAX_STREAMS;
    if (m_numAllStreams < 0)
        m_numAllStreams = 0;
    for (int i = 0; i < m_numAllStreams; ++i) {
        if (mp4DemuxGetStreamFormat(m_pDemuxer, &m_pStreamFormatArray[i], i) != 0)
            return 0;
        printContents(&m_pStreamFormatArray[i].format, i);
        // Points into the work area rather than copying, so the entry is valid only until
        // freeWorkArea().
        m_pStreamFormat[i] = &m_pStreamFormatArray[i].format;
        if (mp4DemuxGetStreamInfo(m_pDemuxer, &m_pStreamInfoArray[i], i) != 0)
            return 0;
        classify(i, m_pStreamFormatArray[i].format.stream_mediatype);
    }
    return 1;
}

int MC_MP4Demuxer::prepare(int n, const int* ids, GstPad** pads) {
    MC_LOG(4, "MC_MP4Demuxer::prepare() : numDemuxedStreams = %d\n", n);
    // Passing whether a demuxer exists makes prepare() refuse to run before analyzeFormat() has
    // set up the records that are written below.
    if (!takeDemuxed(n, ids, pads, m_pDemuxer != nullptr)) {
        MC_LOG(1, "MC_MP4Demuxer::prepare() failed\n");
        return 0;
    }
    std::memset(m_pParserSettings, 0, sizeof *m_pParserSettings);
    m_pParserSettings->add_adts_headers = 0;
    m_pParserSettings->annexb_output = 1;
    m_pParserSettings->add_amr_header = 1;
    m_parser = mp4DemuxNewParser(m_pDemuxer, m_pParserSettings);
    if (!m_parser) {
        MC_LOG(1, "Unable to create a parser.\n");
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        // The writer has to exist before the stream is added, because the stream settings carry
        // it. Storing it in m_ppOutBs at once lets shutdown() close it if a later step fails.
        m_ppOutBs[i] = openWriter(ids[i], pads[i]);
        if (!m_ppOutBs[i])
            return 0;
        mp4dmux_stream_settings& s = m_pStreamSettingsArray[i];
        std::memset(&s, 0, sizeof s);
        s.stream_num = ids[i];
        s.bs = m_ppOutBs[i];
        if (mp4DemuxAddStream(m_pDemuxer, m_parser, &s) != 0) {
            MC_LOG(1, "Unable to add a stream.\n");
            return 0;
        }
    }
    return 1;
}

int MC_MP4Demuxer::getStreamFormat(int id) {
    int format = 0;
    // An unknown id gives format 0, which openWriter() handles with its video-sized buffer.
    if (m_pStreamFormatArray && id >= 0 && id < m_numAllStreams) {
        const mp4dmux_stream_format_tt& f = m_pStreamFormatArray[id];
        format = f.format.stream_mediatype;
        MC_LOG(4, "stream %d : format %d sample_count %d duration %lld track_width %d track_height %d\n", id, format,
               int(f.sample_count), (long long)f.duration, f.track_width, f.track_height);
        std::fflush(stdout);
    }
    MC_LOG(4, "MC_MP4Demuxer::getStreamFormat() : format = %d\n", format);
    return format;
}

int64_t MC_MP4Demuxer::getFrameDuration() {
    const int first = firstDemuxed();
    // The fallback is 100 and not 0 because seek() divides by this value.
    if (!m_pStreamFormatArray || first < 0)
        return 100;
    return frameDurationOf(m_pStreamFormatArray[first].format);
}

int64_t MC_MP4Demuxer::getTotalDuration() {
    const int first = firstDemuxed();
    if (!m_pStreamFormatArray || first < 0)
        return 0;
    // For video, 250 samples of 40,000,000 ns each give 10,000,000,000 ns, or ten seconds.
    return m_pStreamFormatArray[first].sample_count * getFrameDuration();
}

int64_t MC_MP4Demuxer::getNativeTSOffset() {
    const int first = firstDemuxed();
    return (m_pStreamFormatArray && first >= 0) ? m_pStreamFormatArray[first].first_timestamp : 0;
}

int MC_MP4Demuxer::getDataAttr(int stream, demuxer_data_attr* buf) {
    MC_LOG(4, "MC_MP4Demuxer::getDataAttr()\n");
    if (!buf || !m_pStreamInfoArray || stream < 0 || stream >= m_numAllStreams)
        return -1;
    // Writes nothing to the record, which getDataAttr2() has already filled; a zero stream ID is
    // what turns the result into -1.
    return m_pStreamInfoArray[stream].ID != 0 ? 0 : -1;
}

int MC_MP4Demuxer::pushData() {
    if (!m_pDemuxer || !m_parser)
        return 0;
    const int r = mp4DemuxPush(m_pDemuxer, m_parser);
    // An error is returned as 0, the same value as end of stream, so only the log tells the two
    // apart.
    if (r < 0) {
        MC_LOG(2, "mp4DemuxPush() error\n");
        return 0;
    }
    if (r == 0)
        MC_LOG(4, "mp4DemuxPush() reached EOS\n");
    return r;
}

int64_t MC_MP4Demuxer::seek(int64_t time) {
    if (!m_pDemuxer || !m_pSeekInfo || firstDemuxed() < 0)
        return 0;
    std::memset(m_pSeekInfo, 0, sizeof *m_pSeekInfo);
    m_pSeekInfo->parser_num = m_parser;
    m_pSeekInfo->stream_num = firstDemuxed();
    m_pSeekInfo->return_exact_sample = 0;
    const int64_t fd = getFrameDuration();
    // Dividing the total by the same frame duration gives back the first stream's sample count.
    const int64_t total = getTotalDuration() / fd;
    int64_t sample;
    // Targets under half a second are treated as the start of the file: 400,000,000 becomes sample
    // 0 and time 0.
    if (time > 499999999) {
        sample = time / fd;
    } else {
        time = 0;
        sample = 0;
    }
    // Keeps the target on an existing sample. With 250 samples of 40,000,000 ns, a seek to 12 s
    // asks for sample 300 and is moved to sample 249, at 9.96 s.
    if (sample >= total) {
        sample = total - 1;
        time = fd * sample;
    }
    m_pSeekInfo->seek_sample = sample;
    if (mp4DemuxSeek(m_pDemuxer, m_pSeekInfo) != 0) {
        MC_LOG(2, "Unable to seek. Re-seek to the beginning\n");
        // Clearing the record puts seek_sample back to 0 for the retry, and also wipes the parser
        // and stream numbers, which have to be set again.
        std::memset(m_pSeekInfo, 0, sizeof *m_pSeekInfo);
        m_pSeekInfo->parser_num = m_parser;
        m_pSeekInfo->stream_num = firstDemuxed();
        if (mp4DemuxSeek(m_pDemuxer, m_pSeekInfo) != 0)
            MC_LOG(2, "Can't seek even to the beginning\n");
    }
    MC_LOG(4, "seek_sample %d ref_do %d ref_co %d ref_PTS %lld\n", int(m_pSeekInfo->seek_sample),
           int(m_pSeekInfo->ref_do), int(m_pSeekInfo->ref_co), (long long)m_pSeekInfo->ref_PTS);
    MC_LOG(4, "seek_do %d seek_co %d seek_PTS %lld\n", int(m_pSeekInfo->seek_do), int(m_pSeekInfo->seek_co),
           (long long)m_pSeekInfo->seek_PTS);
    MC_LOG(4, "seek_next_key %d seek_prev_key %d\n", int(m_pSeekInfo->seek_next_key_frame),
           int(m_pSeekInfo->seek_prev_key_frame));
    std::fflush(stdout);
    // A seek to the start uses the native offset itself as reference, so the value returned below
    // is exactly 0.
    const int64_t ref = time != 0 ? m_pSeekInfo->ref_PTS : getNativeTSOffset();
    m_lastRefPTS = ref;
    return (ref - getNativeTSOffset()) * 1000 / 27;
}

int MC_MP4Demuxer::shutdown() {
    if (m_pDemuxer) {
        // The parser is freed through the demuxer that made it, so it has to go before the demuxer
        // is closed and freed.
        if (m_parser)
            mp4DemuxFreeParser(m_pDemuxer, m_parser);
        m_parser = 0;
        mp4DemuxClose(m_pDemuxer);
        mp4DemuxFree(m_pDemuxer);
        m_pDemuxer = nullptr;
    }
    // The writers are closed only once the parser and demuxer that were given them are gone.
    forgetStreams();
    freeWorkArea();
    return 1;
}
