#include "AppendRun.h"

#include "AppendingFileSource.h"
#include "EditUnitWriter.h"
#include "ErrorLogger.h"
#include "FileSource.h"
#include "Finalization.h"

#include <wtqxutil/Path.h>
#include <wtqxutil/Util.h>

#include <wtqx/FileDevice.h>
#include <wtqx/VerifyingWTQXWriter.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXReader.h>

#include <boost/core/demangle.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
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
// the edit unit verifies; the file gets its old length back when the run ends before the cut.
class TailFill {
public:
    explicit TailFill(std::string path) : path_(std::move(path)) {}
    ~TailFill() {
        if (added_)
            (void)::truncate(path_.c_str(), static_cast<off_t>(size_));
    }
    TailFill(TailFill const&) = delete;
    TailFill& operator=(TailFill const&) = delete;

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
        int const fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        size_ = size;
        added_ = true;
        bool const ok = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(size)) ==
                        static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (!ok)
            throw std::ios_base::failure("bad write");
    }
    // The cut was made: the length is the run's from now on.
    void commit() { added_ = false; }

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

    std::string path_;
    std::uint64_t size_ = 0;
    bool added_ = false;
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

// How the verification ended.
struct Verification {
    bool reachedEnd = false;  // the reader consumed the whole file
    bool inputFailed = false; // reading the file failed (I/O error): nothing may be cut
    std::uint64_t largestEditUnit = 0;
};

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
        FileLock const lock(mxfPath);

        auto fileSource = boost::make_shared<FileSource>();
        boost::shared_ptr<AppendMaterial> material;
        if (!dataPath.empty()) {
            if (!materialFactory)
                throw util::cmd::bad_usage("dat files are not supported by this build");
            material = materialFactory(WTQXProductIdentification(), false, dataPath, verbose, false);
        }
        auto appending =
            boost::make_shared<AppendingFileSource>(fileSource, material ? material->source() : nullptr);
        boost::shared_ptr<WTQXDriver> driver = createWTQXDriver(appending);
        boost::shared_ptr<VerifyingWTQXWriter> writer = createVerifyingWTQXWriter(rewrite);
        writer->setVerifying(true);
        auto editUnits = boost::make_shared<EditUnitWriter>(fileSource, driver, writer, -1);
        boost::shared_ptr<WTQXReader> reader = createWTQXReader(read);
        reader->setMetadataHandler(fileSource);
        reader->setIndexHandler(fileSource);
        reader->setSDTICPSystemHandler(fileSource);
        reader->setGCEssenceHandler(fileSource);
        reader->setGCStructureHandler(editUnits);
        if (verbose)
            reader->setErrorHandler(boost::make_shared<ErrorLogger>(std::cerr));

        // Verify.
        Verification verification;
        TailFill tailFill(mxfPath);
        std::uint64_t lastEnd = 0;
        editUnits->setWrittenObserver([&]() {
            std::streamoff const at = rewrite->tellg();
            if (at >= 0) {
                std::uint64_t const end = static_cast<std::uint64_t>(at);
                if (lastEnd != 0 && end > lastEnd)
                    verification.largestEditUnit = std::max(verification.largestEditUnit, end - lastEnd);
                lastEnd = end;
            }
        });
        try {
            if (verbose)
                out << "Verifying existing data" << std::endl;
            read->exceptions(std::ios_base::badbit);
            reader->read();
            read->exceptions(std::ios_base::goodbit);
            read->clear();
            std::streamoff const at = read->tellg();
            read->seekg(0, std::ios_base::end);
            std::streamoff const end = read->tellg();
            if (at == end) {
                verification.reachedEnd = true;
                tailFill.addIfMissing(*read, lastEnd, static_cast<std::uint64_t>(end));
                editUnits->startEditUnit();
            }
        } catch (EditUnitWriter::write_exception const&) {
            throw;
        } catch (EditUnitWriter::max_edit_units_exception const&) {
        } catch (std::exception const& e) {
            verification.inputFailed =
                dynamic_cast<std::ios_base::failure const*>(&e) != nullptr || read->bad();
            out << "error reading file" << std::endl
                << boost::core::demangle(typeid(e).name()) << std::endl
                << e.what() << std::endl;
        }
        read->exceptions(std::ios_base::goodbit);
        read->clear();

        std::int64_t const verified = editUnits->editUnitsWritten();
        // Nothing is cut unless the file could be read and at least one edit unit was verified.
        if (verification.inputFailed)
            throw std::ios_base::failure("reading the MXF file failed; the file is left as it was");
        if (verified == 0 || !appending->hasMasterMetadata())
            throw std::runtime_error("no edit unit verified; the file is left as it was");

        // The dat file is loaded and checked while the file is still whole.
        if (material) {
            material->initialize();
            boost::shared_ptr<WTQXMasterMetadata> const data = material->source()->getMasterMetadata();
            util::assertion_check(data != nullptr, "master metadata is present");
            checkAppendConsistency(*appending->getMasterMetadata(), *data);
        }

        if (verbose)
            out << "Truncating file to " << verified << " edit units" << std::endl;
        writer->setVerifying(false);
        rewrite->clear();
        std::streamoff const cut = rewrite->tellg();
        util::assertion_check(cut > 0, "valid truncation position");
        read->seekg(0, std::ios_base::end);
        std::uint64_t const size = static_cast<std::uint64_t>(static_cast<std::streamoff>(read->tellg()));
        // Damage well before the end: the bytes beyond the last whole edit unit are kept aside.
        if (!verification.reachedEnd && size > static_cast<std::uint64_t>(cut) &&
            size - static_cast<std::uint64_t>(cut) > verification.largestEditUnit) {
            std::string const saved = saveCutTail(mxfPath, static_cast<std::uint64_t>(cut), size);
            out << "Saved " << (size - static_cast<std::uint64_t>(cut))
                << " bytes after the last verified edit unit to " << saved << std::endl;
        }
        rewrite->seekp(cut);
        rewrite->flush();
        (*rewrite)->truncate();
        tailFill.commit();

        std::int64_t appended = 0;
        if (material) {
            if (verbose)
                out << "Appending from data source" << std::endl;
            appending->endVerifying();
            while (material->source()->nextEditUnit()) {
                driver->writeEditUnit();
                ++appended;
            }
        }
        appending->setDuration(static_cast<long>(verified + appended));

        if (verbose)
            out << "Writing file footer" << std::endl;
        driver->finish();

        if (verbose)
            out << "Rewriting header metadata in header partition" << std::endl;
        rewrite->clear();
        rewrite->seekp(0);
        rewrite->flush();
        read->clear();
        read->seekg(0);
        rewriteHeaderMetadata(rewrite, read, appending->getMasterMetadata());

        if (verbose)
            out << "Rewriting partition packs" << std::endl;
        rewrite->clear();
        rewrite->seekp(0);
        rewritePartitionPacks(rewrite, read);
        rewrite->flush();
        util::assertion_check(!rewrite->fail(), "successful flush");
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
