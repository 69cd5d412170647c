// The kit's random reader: the structure, one partition's header metadata, the index or any run of
// edit units of a seekable MXF file, each on request. The file is scanned once, on the first request
// (or by initialize); a writer or rewriter that knows the structure can hand it over through the
// initializing handlers instead.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/FileDevice.h>
#include <wtqx/WTQXReader.h>

#include <boost/iostreams/stream.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <istream>
#include <string>

class WTQX_API WTQXRandomReader {
public:
    virtual ~WTQXRandomReader();
    virtual void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) = 0;
    virtual void setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) = 0;
    virtual void setStructureHandler(boost::shared_ptr<MXFStructureHandler> handler) = 0;
    virtual void setMetadataHandler(boost::shared_ptr<WTQXMetadataHandler> handler) = 0;
    virtual void setIndexHandler(boost::shared_ptr<MXFIndexHandler> handler) = 0;
    virtual void setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler> handler) = 0;
    virtual void setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler> handler) = 0;
    virtual void setZKProxySystemHandler(boost::shared_ptr<MXFZKProxySystemHandler> handler) = 0;
    virtual void setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler> handler) = 0;
    virtual void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) = 0;
    // Always scans, reporting the structure; deepScan searches a file without footer or random index
    // from its end.
    virtual void initialize(bool deepScan) = 0;
    // The known structure again (scanning first when nothing is known).
    virtual void readStructure() = 0;
    // -1: the partition with the best header metadata.
    virtual void readMetadata(int partition) = 0;
    // indexSID 0: every segment; fileOffsets turns stream offsets into positions in the file.
    virtual void readIndex(int indexSID, bool fileOffsets) = 0;
    // bodySID 0: the first stream with essence.
    virtual void readEditUnits(int bodySID) = 0;
    virtual void readEditUnit(int bodySID, std::uint64_t position) = 0;
    // count < 0: to the end of the stream. The essence handlers see one stream per request.
    virtual void readEditUnits(int bodySID, std::uint64_t start, std::int64_t count) = 0;
    // Valid while the reader lives; the first startStream or startIndex marks it initialised.
    virtual MXFStructureHandler* getInitializingStructureHandler() = 0;
    virtual MXFIndexHandler* getInitializingIndexHandler() = 0;
};

WTQX_API boost::shared_ptr<WTQXRandomReader> createWTQXRandomReader(boost::shared_ptr<std::istream> in);

namespace velmo {

// An input-seekable source over the kit's file device: the stream the random reader recognises and
// switches to small reads while it scans a file.
class WTQX_API fam_source {
public:
    typedef char char_type;
    struct category : boost::iostreams::input_seekable,
                      boost::iostreams::device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::optimally_buffered_tag {};

    fam_source() = default;
    explicit fam_source(std::string const& path, int hints = 0) {
        device_.open(path, std::ios_base::in, hints);
    }
    explicit fam_source(std::wstring const& path, int hints = 0) {
        device_.open(path, std::ios_base::in, hints);
    }

    std::streamsize read(char* data, std::streamsize n) { return device_.read(data, n); }
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
        return device_.seek(off, way);
    }
    void close() { device_.close(); }
    std::streamsize optimal_buffer_size() const { return device_.optimal_buffer_size(); }
    wtqx::file_device& device() { return device_; }

private:
    wtqx::file_device device_;
};

typedef boost::iostreams::stream<fam_source> fam_istream;

} // namespace velmo
