/*
 * Reads an MXF stream from front to back in one pass. The run-in skipper leaves the stream on the
 * first byte of the first partition pack key, and the length it found goes to the splitter. The
 * KLV reader then pushes what it parses through a filter that corrects positions and on into the
 * splitter, which serves the four handlers. These are set beforehand and must stay alive until the
 * read returns.
 */
#include "MXFReader.h"

#include "KLVReader.h"
#include "MXFSplitter.h"
#include "ReaderLabels.h"
#include <wtqx/KLVFilter.h>

#include <wtqx/util/assertion.h>

#include <stdexcept>

namespace {

// The first 11 bytes of every partition pack key; byte 7, the version, matches any value, as the
// partition key test has it.
unsigned char const RunInPrefix[11] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02};

[[noreturn]] void fatal(ErrorHandler* handler, util::uuid const& code, char const* text) {
    if (handler)
        handler->fatalError(code, text);
    // Reached without a handler, and also when fatalError returns, so callers can rely on never
    // getting control back.
    throw std::runtime_error(text);
}

// A stream that cannot tell positions is counted from where reading starts, which is after the
// run-in; the validator and the offsets in partition packs count from before it.
class RunInOffsetFilter : public DullKLVFilter {
public:
    RunInOffsetFilter(KLVHandler* target, std::streamoff offset) : DullKLVFilter(target), locator_(offset) {}
    void setLocator(Locator const& locator) override {
        locator_.inner = &locator;
        DullKLVFilter::setLocator(locator_);
    }

private:
    struct OffsetLocator : Locator {
        explicit OffsetLocator(std::streamoff o) : offset(o) {}
        std::streampos const& getPosition() const override {
            // With a run-in of 8 bytes on an unseekable stream, an inner position of 100 is
            // reported as 108. The result is returned by reference, so it is kept in a member and
            // changes with the next call.
            position = inner ? std::streampos(std::streamoff(inner->getPosition()) + offset)
                             : std::streampos(std::streamoff(-1));
            return position;
        }
        Locator const* inner = nullptr;
        std::streamoff offset;
        mutable std::streampos position;
    } locator_;
};

} // namespace

MXFRunInSkipper::~MXFRunInSkipper() = default;

void MXFRunInSkipper::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

unsigned MXFRunInSkipper::skip(std::istream& in, unsigned bound) {
    if (!in.good())
        fatal(errorHandler_, labels::InputReadFailed, "input stream is not good()");
    std::streambuf* buf = in.rdbuf();
    unsigned char seen[11] = {};
    unsigned matched = 0;
    unsigned count = 0;
    bool found = false;
    try {
        for (;;) {
            // Bytes come straight from the buffer, past the stream's own state keeping, so the end
            // of input and exceptions are turned into state bits by hand here.
            int const got = buf->sbumpc();
            if (got == std::char_traits<char>::eof()) {
                in.setstate(std::ios_base::eofbit);
                break;
            }
            unsigned char const c = static_cast<unsigned char>(got);
            ++count;
            if (matched == 7 || c == RunInPrefix[matched]) {
                seen[matched++] = c;
                if (matched == 11) {
                    found = true;
                    break;
                }
            } else {
                matched = c == 0x06 ? 1 : 0;
                seen[0] = c;
            }
            // count - matched is the number of bytes before the current candidate key. With a
            // bound of 65535, a key right behind 65535 bytes is still found, while 65536 bytes
            // without a match end the search.
            if (count - matched > bound)
                break;
        }
    } catch (...) {
        in.setstate(std::ios_base::badbit);
    }
    if (!found) {
        // Running past the bound leaves the stream good and running out of bytes sets eofbit
        // alone; both mean there is no valid run-in. Any other state is a read failure.
        if (in.good() || in.rdstate() == std::ios_base::eofbit)
            fatal(errorHandler_, labels::RunInProblem, "invalid run-in");
        fatal(errorHandler_, labels::InputReadFailed, "unsuccessful get()");
    }
    if (isSeekableInput(in)) {
        in.clear(in.rdstate() & ~std::ios_base::eofbit);
        in.seekg(-11, std::ios_base::cur);
        if (!in)
            fatal(errorHandler_, labels::InputReadFailed, "unsuccessful seekg()");
    } else {
        // Last byte first, so that seen[0] is the next one read. The bytes come from seen and not
        // from RunInPrefix, as the version byte may differ.
        for (int i = 10; i >= 0; --i) {
            in.putback(static_cast<char>(seen[i]));
            if (!in)
                fatal(errorHandler_, labels::InputReadFailed, "unsuccessful putback()");
        }
    }
    return count - 11;
}

MXFReader::MXFReader() = default;
MXFReader::~MXFReader() = default;

void MXFReader::setSkipRunIn(bool skip) {
    skipRunIn_ = skip;
}
void MXFReader::setStructureHandler(MXFStructureHandler* handler) {
    structureHandler_ = handler;
}
void MXFReader::setMetadataHandler(KLVHandler* handler) {
    metadataHandler_ = handler;
}
void MXFReader::setIndexHandler(KLVHandler* handler) {
    indexHandler_ = handler;
}
void MXFReader::setEssenceHandler(KLVHandler* handler) {
    essenceHandler_ = handler;
}
void MXFReader::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

void MXFReader::read(std::istream& in) {
    DullMXFStructureHandler dullStructure;
    DullKLVHandler dullMetadata, dullIndex, dullEssence;
    MXFSplitter splitter(structureHandler_ ? *structureHandler_ : dullStructure,
                         metadataHandler_ ? *metadataHandler_ : dullMetadata,
                         indexHandler_ ? *indexHandler_ : dullIndex,
                         essenceHandler_ ? *essenceHandler_ : dullEssence, true);
    if (errorHandler_)
        splitter.setErrorHandler(errorHandler_);
    unsigned runIn = 0;
    if (skipRunIn_) {
        MXFRunInSkipper skipper(errorHandler_);
        runIn = skipper.skip(in, 65535);
        if (runIn != 0)
            splitter.runIn(runIn);
    }
    bool const seekable = isSeekableInput(in);
    // A seekable stream already reports positions from the start of the file, so adding the run-in
    // there would count it twice.
    RunInOffsetFilter offset(&splitter, seekable ? 0 : std::streamoff(runIn));
    GenericKLVReader reader(&offset);
    if (errorHandler_)
        reader.setErrorHandler(errorHandler_);
    reader.read(in);
}
