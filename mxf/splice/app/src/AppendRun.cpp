#include "AppendRun.h"

#include "AppendingFileSource.h"
#include "DisplayOrder.h"
#include "EditUnitWriter.h"
#include "ErrorLogger.h"
#include "FileSource.h"
#include "Finalization.h"
#include "Overlay.h"

#include <wtqxutil/Path.h>
#include <wtqxutil/Util.h>

#include <wtqx/FileDevice.h>
#include <wtqx/VerifyingWTQXWriter.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXReader.h>

#include <wtqx/MXFIndex.h>

#include <boost/core/demangle.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

typedef boost::iostreams::stream<wtqx::file_device> DeviceStream;

// The kit file device's open flags for both streams.
int const OpenFlags = 0xB0;

// Opens a stream over the kit's file device; the device's own failure ("bad open") passes as it is.
boost::shared_ptr<DeviceStream> openStream(std::string const& path, std::ios_base::openmode mode,
                                           char const* failure) {
    wtqx::file_device device;
    device.open(path, mode | std::ios_base::binary, OpenFlags);
    auto stream = boost::make_shared<DeviceStream>(device);
    if (!*stream)
        throw util::cmd::bad_usage(failure);
    return stream;
}

// Holds an exclusive lock on the file for the run: a file another process holds locked (a recording
// being written) is left alone.
class FileLock {
public:
    explicit FileLock(std::string const& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
            throw util::cmd::bad_usage("cannot open MXF file for rewriting");
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(FileLock const&) = delete;
    FileLock& operator=(FileLock const&) = delete;

private:
    int fd_ = -1;
};

void setVariable(char const* name, std::string const& value) {
    util::assertion_check(::setenv(name, value.c_str(), 1) == 0, "putenv succeeded");
}

std::string absolute(std::string const& path) {
    return !path.empty() && path[0] == '/' ? path : util::path::combine(util::path::cwd(), path);
}

// Copies bytes [from, to) of the file to a new file beside it, synced, before they are cut: the only
// copy of material the kit could not verify is never simply thrown away. Returns the copy's name.
std::string saveCutTail(std::string const& path, std::uint64_t from, std::uint64_t to) {
    std::string target = path + ".cut";
    struct stat st;
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n)
        target = path + ".cut." + std::to_string(n);
    std::string const folder = util::path::pathpart(target);
    std::string temp = folder + "." + target.substr(folder.size()) + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int const out = ::mkstemp(name.data());
    if (out < 0)
        throw std::ios_base::failure("cannot create " + target);
    temp = name.data();
    int const in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0 && ::fchmod(out, 0644) == 0;
    std::vector<char> buffer(1 << 20);
    for (std::uint64_t at = from; ok && at < to;) {
        std::size_t const want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), to - at));
        ssize_t const got = ::pread(in, buffer.data(), want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t const w = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        at += static_cast<std::uint64_t>(got);
    }
    if (in >= 0)
        ::close(in);
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw std::ios_base::failure("cannot save the cut bytes to " + target);
    }
    int const dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return target;
}

// A recording stopped between the last element of an edit unit and the fill that aligns what
// follows: every element of the edit unit is in the file, only the fill the kit writes after them
// is missing. The fill is added (zero bytes under the fill key, as the kit's filler sizes it) so that
// the edit unit verifies; it reaches the file only with the rest of a finished run.
class TailFill {
public:
    explicit TailFill(Overlay& overlay) : overlay_(overlay) {}

    // from: where the last edit unit begins; size: the file's length.
    void addIfMissing(std::istream& in, std::uint64_t from, std::uint64_t size) {
        std::uint64_t const kag = kagSize(in);
        if (from == 0 || kag < 2 || size % kag == 0)
            return;
        unsigned char form = 0;
        bool lastIsFill = true;
        std::uint64_t at = from;
        while (at < size) {
            unsigned char head[25];
            std::uint64_t length = 0;
            std::uint64_t headLength = 0;
            if (!readHead(in, at, head, length, headLength))
                return;
            if (length > size || at + headLength + length > size)
                return;
            form = head[16];
            lastIsFill = isFill(head);
            at += headLength + length;
        }
        if (at != size || lastIsFill || !(form == 0x83 || form == 0x84))
            return;
        std::uint64_t const header = 16 + 1 + (form & 0x7F);
        std::uint64_t const rest = size % kag;
        std::uint64_t const v = (rest + header) % kag;
        std::uint64_t const value = v == 0 ? 0 : kag - v;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(header + value), 0);
        static unsigned char const fillKey[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x02,
                                                  0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
        std::memcpy(bytes.data(), fillKey, 16);
        bytes[16] = form;
        for (unsigned i = 0; i < (form & 0x7Fu); ++i)
            bytes[17 + i] = static_cast<unsigned char>(value >> (8 * ((form & 0x7Fu) - 1 - i)));
        overlay_.write(size, reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    static bool isFill(unsigned char const* key) {
        static unsigned char const fill[8] = {0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
        return key[0] == 0x06 && key[1] == 0x0E && key[2] == 0x2B && key[3] == 0x34 && key[4] == 0x01 &&
               key[5] == 0x01 && key[6] == 0x01 && std::memcmp(key + 8, fill, 8) == 0;
    }
    static bool readHead(std::istream& in, std::uint64_t at, unsigned char* head, std::uint64_t& length,
                         std::uint64_t& headLength) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), 17))
            return false;
        if (head[0] != 0x06 || head[1] != 0x0E || head[2] != 0x2B || head[3] != 0x34)
            return false;
        length = head[16];
        headLength = 17;
        if (head[16] >= 0x80) {
            unsigned const n = head[16] & 0x7Fu;
            if (n == 0 || n > 8 || !in.read(reinterpret_cast<char*>(head) + 17, n))
                return false;
            length = 0;
            for (unsigned i = 0; i < n; ++i)
                length = (length << 8) | head[17 + i];
            headLength += n;
        }
        return true;
    }
    // The KAG of the header partition pack at the start of the file, 0 when there is none.
    static std::uint64_t kagSize(std::istream& in) {
        unsigned char head[25];
        std::uint64_t length = 0, headLength = 0;
        static unsigned char const pack[13] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                               0x01, 0x0D, 0x01, 0x02, 0x01, 0x01};
        if (!readHead(in, 0, head, length, headLength) || length < 8)
            return 0;
        for (int i = 0; i < 13; ++i)
            if (i != 7 && head[i] != pack[i])
                return 0;
        unsigned char value[8];
        if (!in.read(reinterpret_cast<char*>(value), 8))
            return 0;
        return static_cast<std::uint64_t>(value[4]) << 24 | static_cast<std::uint64_t>(value[5]) << 16 |
               static_cast<std::uint64_t>(value[6]) << 8 | value[7];
    }

    Overlay& overlay_;
};

char const* releaseName(unsigned short release) {
    switch (release) {
    case 1:
        return "released";
    case 2:
        return "development";
    case 3:
        return "patched";
    case 4:
        return "beta";
    case 5:
        return "private";
    default:
        return "unknown";
    }
}

typedef boost::iostreams::stream<OverlayDevice> OverlayStream;

// bufferSize: large for reading whole structures, small for a stream that mostly seeks from one
// element's key to the next.
boost::shared_ptr<OverlayStream> overlayStream(boost::shared_ptr<Overlay> const& overlay, std::streamsize bufferSize) {
    auto stream = boost::make_shared<OverlayStream>();
    stream->open(OverlayDevice(overlay), bufferSize);
    return stream;
}

// The kit's writer as the driver sees it, noting every partition pack the driver asks for: the
// finished file's packs carry these values (with their positions), never those of the old file.
class PartitionNotingWriter : public WTQXWriter {
public:
    explicit PartitionNotingWriter(boost::shared_ptr<VerifyingWTQXWriter> inner)
        : inner_(std::move(inner)), tee_(*this) {}
    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> f) override { inner_->setMetadataFactory(f); }
    void setIndexSegmentAlignment(unsigned int a) override { inner_->setIndexSegmentAlignment(a); }
    MXFStructureHandler& getStructureHandler() override { return tee_; }
    WTQXMetadataHandler& getMetadataHandler() override { return inner_->getMetadataHandler(); }
    MXFIndexHandler& getIndexHandler() override { return indexTee_; }
    Locator const& getEssenceLocator(unsigned int sid) override { return inner_->getEssenceLocator(sid); }
    MXFGCStructureHandler& getGCStructureHandler() override { return inner_->getGCStructureHandler(); }
    MXFSDTICPSystemHandler& getSDTICPSystemHandler() override { return inner_->getSDTICPSystemHandler(); }
    MXFZKProxySystemHandler& getZKProxySystemHandler() override { return inner_->getZKProxySystemHandler(); }
    MXFGCEssenceHandler& getGCEssenceHandler() override { return inner_->getGCEssenceHandler(); }

    std::vector<PartitionRecord> const& partitions() const { return partitions_; }
    // The index table segments the driver wrote into each partition, by partition.
    std::vector<std::vector<MXFIndexTableSegment>> const& segments() const { return segments_; }

private:
    class Tee : public MXFStructureHandler {
    public:
        explicit Tee(PartitionNotingWriter& owner) : owner_(owner) {}
        void runIn(unsigned long length) override { target().runIn(length); }
        void startStream() override { target().startStream(); }
        void endStream(bool aborted) override { target().endStream(aborted); }
        void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override {
            target().startPartition(key, value, packLength);
            owner_.partitions_.push_back(PartitionRecord{key, value, 0});
            owner_.segments_.emplace_back();
        }
        void endPartition(KLVKey const& key) override { target().endPartition(key); }
        void randomIndex(MXFRandomIndex const& index) override { target().randomIndex(index); }

    private:
        MXFStructureHandler& target() { return owner_.inner_->getStructureHandler(); }
        PartitionNotingWriter& owner_;
    };

    class IndexTee : public MXFIndexHandler {
    public:
        explicit IndexTee(PartitionNotingWriter& owner) : owner_(owner) {}
        void startIndex() override { owner_.inner_->getIndexHandler().startIndex(); }
        void endIndex() override { owner_.inner_->getIndexHandler().endIndex(); }
        void handle(MXFIndexTableSegment const& segment) override {
            owner_.inner_->getIndexHandler().handle(segment);
            if (!owner_.segments_.empty())
                owner_.segments_.back().push_back(segment);
        }

    private:
        PartitionNotingWriter& owner_;
    };

    boost::shared_ptr<VerifyingWTQXWriter> inner_;
    Tee tee_;
    IndexTee indexTee_{*this};
    std::vector<PartitionRecord> partitions_;
    std::vector<std::vector<MXFIndexTableSegment>> segments_;
};

// One reading of the existing file, re-driven through a verifying writer over the overlay.
struct Pass {
    boost::shared_ptr<DeviceStream> read;     // the file as it is, for the reader
    boost::shared_ptr<OverlayStream> rewrite; // the overlay, for the verifying writer
    boost::shared_ptr<FileSource> fileSource;
    boost::shared_ptr<AppendingFileSource> appending;
    boost::shared_ptr<WTQXDriver> driver;
    boost::shared_ptr<VerifyingWTQXWriter> verifying;
    boost::shared_ptr<PartitionNotingWriter> writer;
    boost::shared_ptr<EditUnitWriter> editUnits;
    bool reachedEnd = false;  // the reader consumed the whole file
    bool inputFailed = false; // reading the file failed (I/O error): nothing may be cut
    bool clean = true;        // the driver wrote exactly the verified edit units
    std::uint64_t largestEditUnit = 0;
    std::unique_ptr<EditUnitKeeper> keeper;
};

// Reads the file and verifies up to `limit` edit units (-1: all it can). `report` writes the reader's
// findings and the "error reading file" lines; a second pass over the same file stays quiet.
void verifyPass(Pass& pass, std::string const& path, boost::shared_ptr<Overlay> const& overlay,
                boost::shared_ptr<WTQXSource> const& data, std::int64_t limit, bool report, bool verbose,
                std::ostream& out) {
    pass.read = openStream(path, std::ios_base::in, "cannot open MXF file for reading");
    pass.rewrite = overlayStream(overlay, 4096);
    pass.fileSource = boost::make_shared<FileSource>();
    pass.appending = boost::make_shared<AppendingFileSource>(pass.fileSource, data);
    pass.driver = createWTQXDriver(pass.appending);
    pass.verifying = createVerifyingWTQXWriter(pass.rewrite);
    pass.verifying->setVerifying(true);
    pass.writer = boost::make_shared<PartitionNotingWriter>(pass.verifying);
    pass.editUnits = boost::make_shared<EditUnitWriter>(pass.fileSource, pass.driver, pass.writer, limit);
    pass.keeper.reset(new DisplayOrderKeeper(*pass.fileSource));
    pass.editUnits->setKeeper(pass.keeper.get());
    boost::shared_ptr<WTQXReader> reader = createWTQXReader(pass.read);
    reader->setMetadataHandler(pass.fileSource);
    reader->setIndexHandler(pass.fileSource);
    reader->setSDTICPSystemHandler(pass.fileSource);
    reader->setGCEssenceHandler(pass.fileSource);
    reader->setGCStructureHandler(pass.editUnits);
    if (report && verbose)
        reader->setErrorHandler(boost::make_shared<ErrorLogger>(std::cerr));

    TailFill tailFill(*overlay);
    std::uint64_t lastEnd = 0;
    Pass* const p = &pass;
    pass.editUnits->setWrittenObserver([p, &lastEnd]() {
        std::streamoff const at = p->rewrite->tellg();
        if (at >= 0) {
            std::uint64_t const end = static_cast<std::uint64_t>(at);
            if (lastEnd != 0 && end > lastEnd)
                p->largestEditUnit = std::max(p->largestEditUnit, end - lastEnd);
            lastEnd = end;
        }
    });
    try {
        pass.read->exceptions(std::ios_base::badbit);
        reader->read();
        pass.read->exceptions(std::ios_base::goodbit);
        pass.read->clear();
        std::streamoff const at = pass.read->tellg();
        pass.read->seekg(0, std::ios_base::end);
        std::streamoff const end = pass.read->tellg();
        if (at == end) {
            pass.reachedEnd = true;
            tailFill.addIfMissing(*pass.read, lastEnd, static_cast<std::uint64_t>(end));
            pass.editUnits->startEditUnit();
        }
    } catch (EditUnitWriter::write_exception const&) {
        throw;
    } catch (EditUnitWriter::max_edit_units_exception const&) {
    } catch (std::exception const& e) {
        pass.inputFailed = dynamic_cast<std::ios_base::failure const*>(&e) != nullptr || pass.read->bad();
        if (report)
            out << "error reading file" << std::endl
                << boost::core::demangle(typeid(e).name()) << std::endl
                << e.what() << std::endl;
        // The reader stopped after an edit unit whose every element it had read (the damage lies in
        // what follows it): that edit unit is whole and is kept when it verifies.
        if (pass.editUnits->pending() && !pass.inputFailed) {
            try {
                pass.editUnits->writePending();
            } catch (EditUnitWriter::max_edit_units_exception const&) {
            } catch (std::exception const&) {
                pass.clean = false;
            }
        }
    }
    pass.read->exceptions(std::ios_base::goodbit);
    pass.read->clear();
}

// Every partition pack of the finished file, in file order: (position, kind) from its KLV walk.
std::vector<std::pair<std::uint64_t, unsigned char>> partitionPositions(Overlay& overlay) {
    std::vector<std::pair<std::uint64_t, unsigned char>> out;
    static unsigned char const pack[13] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01,
                                           0x01, 0x0D, 0x01, 0x02, 0x01, 0x01};
    std::uint64_t const size = overlay.size();
    std::uint64_t at = 0;
    while (at < size) {
        unsigned char head[25];
        std::streamsize const got = overlay.read(at, reinterpret_cast<char*>(head), sizeof head);
        util::assertion_check(got >= 17 && head[0] == 0x06 && head[1] == 0x0E && head[2] == 0x2B && head[3] == 0x34,
                              "finished file is a KLV stream");
        std::uint64_t length = head[16];
        std::uint64_t headLength = 17;
        if (head[16] >= 0x80) {
            unsigned const n = head[16] & 0x7Fu;
            util::assertion_check(n >= 1 && n <= 8 && got >= 17 + static_cast<std::streamsize>(n),
                                  "finished file is a KLV stream");
            length = 0;
            for (unsigned i = 0; i < n; ++i)
                length = (length << 8) | head[17 + i];
            headLength += n;
        }
        util::assertion_check(length <= size - at - headLength, "finished file is a KLV stream");
        bool isPack = true;
        for (int i = 0; i < 13; ++i)
            isPack = isPack && (i == 7 || head[i] == pack[i]);
        if (isPack && head[13] >= 0x02 && head[13] <= 0x04)
            out.emplace_back(at, head[13]);
        at += headLength + length;
    }
    return out;
}

// The pack of a finished partition: the values the driver gave it, at the place it stands, closed,
// complete and pointing at the footer. Its coded length must be the stored one.
void writePartitionPack(std::iostream& io, KLVKey key, MXFPartitionValue const& v) {
    std::vector<unsigned char> b;
    auto put = [&b](std::uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            b.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(v.majorVersion, 2);
    put(v.minorVersion, 2);
    put(v.kagSize, 4);
    put(v.thisPartition, 8);
    put(v.previousPartition, 8);
    put(v.footerPartition, 8);
    put(v.headerByteCount, 8);
    put(v.indexByteCount, 8);
    put(v.indexSID, 4);
    put(v.bodyOffset, 8);
    put(v.bodySID, 4);
    for (std::size_t i = 0; i < 16; ++i)
        b.push_back(v.operationalPattern[i]);
    put(v.essenceContainers.size(), 4);
    put(16, 4);
    for (KLVKey const& label : v.essenceContainers)
        for (std::size_t i = 0; i < 16; ++i)
            b.push_back(label[i]);
    key[14] = 0x04;
    unsigned char stored[20];
    io.clear();
    io.seekg(static_cast<std::streamoff>(v.thisPartition));
    util::assertion_check(static_cast<bool>(io.read(reinterpret_cast<char*>(stored), 20)), "is start of partition");
    std::uint64_t const storedLength = stored[16] == 0x83
                                           ? (std::uint64_t(stored[17]) << 16 | std::uint64_t(stored[18]) << 8 | stored[19])
                                           : ~std::uint64_t(0);
    util::assertion_check(storedLength == b.size(), "same partition pack length");
    unsigned char head[20];
    for (std::size_t i = 0; i < 16; ++i)
        head[i] = key[i];
    head[16] = 0x83;
    head[17] = static_cast<unsigned char>(b.size() >> 16);
    head[18] = static_cast<unsigned char>(b.size() >> 8);
    head[19] = static_cast<unsigned char>(b.size());
    io.clear();
    io.seekp(static_cast<std::streamoff>(v.thisPartition));
    io.write(reinterpret_cast<char const*>(head), sizeof head);
    io.write(reinterpret_cast<char const*>(b.data()), static_cast<std::streamsize>(b.size()));
    io.flush();
    util::assertion_check(static_cast<bool>(io), "successful write()");
}

} // namespace

std::string pathLeaf(std::string const& path) {
    return path.substr(util::path::pathpart(path).size());
}

void usage(std::ostream& out, std::string const& program, bool full) {
    out << "Usage:\n  " << program << " mxf-file dat-file [option]*\n";
    if (full) {
        out << "\n"
               "where:\n"
               "        mxf-file              Set MXF file to append to.\n"
               "        dat-file              Set the dat file containing the data\n"
               "                              to append (optional).\n"
               "\n"
               "options:\n"
               "  -help                       Show this full usage.\n"
               "  -version                    Show Qira MXF Development Kit version.\n"
               "\n"
               "  -quiet                      Turn off progress and error reporting.\n"
               "                              Default is stdout and stderr.\n";
    } else {
        out << "Try '" << program << " -help' for more information.\n";
    }
    out.flush();
}

void versionLine(std::ostream& out, MXFProductVersion const& v) {
    std::ios_base::fmtflags const flags = out.flags();
    out << std::dec << "Using: Qira MXF Development Kit version " << v.majorVersion << "." << v.minorVersion
        << "." << v.patchVersion << "." << v.buildVersion << " " << releaseName(v.releaseVersion) << "\n";
    out.flush();
    out.flags(flags);
}

int main_impl(int argc, char** argv, AppendMaterialFactory const& materialFactory) {
    std::string const program = pathLeaf(argc > 0 && argv[0] ? argv[0] : "MXFSplice-x64");
    std::ostream& out = std::cout;
    try {
        std::string mxfPath, dataPath;
        bool verbose = true, help = false, version = false;
        int positional = 0;
        for (int i = 1; i < argc; ++i) {
            std::string const a = argv[i];
            if (a == "-help")
                help = true;
            else if (a == "-version")
                version = true;
            else if (a == "-quiet" || a == "-nolog")
                verbose = false;
            else if (positional == 0)
                mxfPath = a, ++positional;
            else if (positional == 1)
                dataPath = a, ++positional;
            else
                throw util::cmd::bad_usage("near argument \"" + a + "\"");
        }
        if (help)
            usage(out, program, true);
        if (version)
            versionLine(out, getWTQXToolkitVersion());
        if ((help || version) && mxfPath.empty())
            return 0;
        if (mxfPath.empty())
            throw util::cmd::bad_usage("no MXF file specified");

        mxfPath = absolute(mxfPath);
        if (!dataPath.empty())
            dataPath = absolute(dataPath);
        setVariable("DAT_FILE_PATH", dataPath);
        setVariable("DAT_FILE_NAME", pathLeaf(dataPath));
        setVariable("DAT_FILE_DIR", util::path::pathpart(dataPath));
        setVariable("MXF_FILE_PATH", mxfPath);
        setVariable("MXF_FILE_NAME", pathLeaf(mxfPath));
        setVariable("MXF_FILE_DIR", util::path::pathpart(mxfPath));

        boost::shared_ptr<DeviceStream> read =
            openStream(mxfPath, std::ios_base::in, "cannot open MXF file for reading");
        boost::shared_ptr<DeviceStream> rewrite =
            openStream(mxfPath, std::ios_base::in | std::ios_base::out, "cannot open MXF file for rewriting");
        read.reset();
        rewrite.reset();
        FileLock const lock(mxfPath);
        // Everything below works on the overlay; the file changes only in the last step.
        auto overlay = boost::make_shared<Overlay>(mxfPath);

        boost::shared_ptr<AppendMaterial> material;
        if (!dataPath.empty()) {
            if (!materialFactory)
                throw util::cmd::bad_usage("dat files are not supported by this build");
            material = materialFactory(WTQXProductIdentification(), false, dataPath, verbose, false);
        }
        boost::shared_ptr<WTQXSource> const data = material ? material->source() : nullptr;

        if (verbose)
            out << "Verifying existing data" << std::endl;
        auto pass = boost::make_shared<Pass>();
        verifyPass(*pass, mxfPath, overlay, data, -1, true, verbose, out);
        // Nothing is cut unless the file could be read and at least one edit unit was verified.
        if (pass->inputFailed)
            throw std::ios_base::failure("reading the MXF file failed; the file is left as it was");
        // The kept pictures end where every one of them has its place in display order: the edit units
        // held back after them are given back with the damaged end.
        std::int64_t const kept = pass->editUnits->wholeEditUnitsWritten();
        if (kept == 0 || !pass->appending->hasMasterMetadata())
            throw std::runtime_error("no edit unit verified; the file is left as it was");
        // Pictures given back for the display order are part of the end, not damage before it.
        std::uint64_t const heldBack = pass->editUnits->heldBack();
        std::uint64_t const largestEditUnit = pass->largestEditUnit * (heldBack + 1);
        bool const reachedEnd = pass->reachedEnd && heldBack == 0;
        if (!pass->clean) {
            // The last edit unit failed to verify after the driver began it: the kept edit units are
            // driven again alone.
            auto again = boost::make_shared<Pass>();
            verifyPass(*again, mxfPath, overlay, data, kept, false, verbose, out);
            util::assertion_check(again->editUnits->editUnitsWritten() == kept && again->clean,
                                  "same edit units verified again");
            pass = again;
        }
        pass->read.reset();
        boost::shared_ptr<OverlayStream> const readStream = overlayStream(overlay, 1 << 16);
        boost::shared_ptr<OverlayStream> const rewriteStream = pass->rewrite;

        // The dat file is loaded and checked while the file is still whole.
        if (material) {
            material->initialize();
            boost::shared_ptr<WTQXMasterMetadata> const dataMetadata = material->source()->getMasterMetadata();
            util::assertion_check(dataMetadata != nullptr, "master metadata is present");
            checkAppendConsistency(*pass->appending->getMasterMetadata(), *dataMetadata);
        }

        if (verbose)
            out << "Truncating file to " << kept << " edit units" << std::endl;
        pass->verifying->setVerifying(false);
        rewriteStream->clear();
        std::streamoff const cut = rewriteStream->tellg();
        util::assertion_check(cut > 0, "valid truncation position");
        std::uint64_t const size = overlay->originalSize();
        rewriteStream->seekp(cut);
        rewriteStream->flush();
        overlay->truncate(static_cast<std::uint64_t>(cut));

        std::int64_t appended = 0;
        if (material) {
            if (verbose)
                out << "Appending from data source" << std::endl;
            pass->appending->endVerifying();
            while (material->source()->nextEditUnit()) {
                pass->driver->writeEditUnit();
                ++appended;
            }
        }
        pass->appending->setDuration(static_cast<long>(kept + appended));

        if (verbose)
            out << "Writing file footer" << std::endl;
        pass->driver->finish();
        rewriteStream->flush();

        // Every partition pack as the driver made it, at the place the finished file has it.
        std::vector<PartitionRecord> const& noted = pass->writer->partitions();
        auto const positions = partitionPositions(*overlay);
        util::assertion_check(!positions.empty() && positions.size() == noted.size(), "partitions as written");
        util::assertion_check(positions.back().second == 0x04, "has footer partition");
        for (std::size_t i = 0; i < noted.size(); ++i) {
            util::assertion_check(isPartitionPackKey(noted[i].key) && noted[i].key[13] == positions[i].second,
                                  "valid partition key");
            MXFPartitionValue value = noted[i].value;
            value.thisPartition = positions[i].first;
            value.previousPartition = i == 0 ? 0 : positions[i - 1].first;
            value.footerPartition = positions.back().first;
            writePartitionPack(*rewriteStream, noted[i].key, value);
        }

        if (verbose)
            out << "Rewriting header metadata in header partition" << std::endl;
        rewriteStream->clear();
        rewriteStream->seekp(0);
        rewriteStream->flush();
        readStream->clear();
        readStream->seekg(0);
        rewriteHeaderMetadata(rewriteStream, readStream, pass->appending->getMasterMetadata());
        // The index segments before the cut were only verified by their size: they get the driver's.
        rewriteStream->clear();
        readStream->clear();
        readStream->seekg(0);
        rewriteIndexSegments(rewriteStream, readStream, pass->writer->segments(), noted);

        if (verbose)
            out << "Rewriting partition packs" << std::endl;
        rewriteStream->clear();
        rewriteStream->seekp(0);
        rewritePartitionPacks(rewriteStream, readStream);
        rewriteStream->flush();
        util::assertion_check(!rewriteStream->fail(), "successful flush");

        // Every check has passed: the finished file replaces the old one's bytes. Damage well before the
        // end: the bytes beyond the last kept edit unit are kept aside first.
        if (!reachedEnd && size > static_cast<std::uint64_t>(cut) &&
            size - static_cast<std::uint64_t>(cut) > largestEditUnit) {
            std::string const saved = saveCutTail(mxfPath, static_cast<std::uint64_t>(cut), size);
            out << "Saved " << (size - static_cast<std::uint64_t>(cut))
                << " bytes after the last verified edit unit to " << saved << std::endl;
        }
        overlay->commit();
        return 0;
    } catch (util::cmd::bad_usage const& e) {
        out << "\nError: Usage Error - " << e.what() << "\n" << std::endl;
        usage(out, program, false);
    } catch (std::ios_base::failure const& e) {
        // The library appends its error category's text to the device's own ("bad open").
        std::string message = e.what();
        std::string const suffix = ": " + std::make_error_code(std::io_errc::stream).message();
        if (message.size() > suffix.size() &&
            message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0)
            message.erase(message.size() - suffix.size());
        out << "\nError: I/O Error - " << message << "\n" << std::endl;
        usage(out, program, false);
    } catch (std::exception const& e) {
        out << "\nError: Exception - " << e.what() << "\n" << std::endl;
    } catch (...) {
        out << "\nError: Unknown Exception"
            << "\n"
            << std::endl;
    }
    return -1;
}
