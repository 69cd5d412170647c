#include <rescue/Rescue.h>

#include <j4sys_cmd.h>
#include <mxfutil/MxfKlvParser.h>
#include <mxfutil/MxfUtil.h>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

unsigned char const MXF_body[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                    0x0D, 0x01, 0x02, 0x01, 0x01, 0x03, 0x04, 0x00};
unsigned char const MXF_footer[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                      0x0D, 0x01, 0x02, 0x01, 0x01, 0x04, 0x04, 0x00};
unsigned char const MXF_index_table[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                           0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00};
unsigned char const MXF_random_index[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                            0x0D, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00};

std::streamoff const Block = 4096;
std::streamoff const ScanLimit = 0x20000000;

char const* const SpliceProgram = "MXFSplice-x64";

// The file of one pass: a descriptor holding the exclusive lock (a recording still being written holds
// it, and is left alone) and the stream the inspection reads.
struct OpenFile {
    int fd = -1;
    boost::shared_ptr<std::fstream> stream;
    ~OpenFile() { close(); }
    void close() {
        if (stream)
            stream->close();
        stream.reset();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

int openFile(char const* path, bool execute, OpenFile& file) {
    file.fd = ::open(path, (execute ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (file.fd < 0)
        return errno <= 244 ? errno : RESCUE_OPEN_FAILED;
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
        return RESCUE_OPEN_FAILED;
    std::ios_base::openmode mode = std::ios_base::in | std::ios_base::binary;
    if (execute)
        mode |= std::ios_base::out;
    file.stream = boost::make_shared<std::fstream>(path, mode);
    if (!file.stream->is_open())
        return RESCUE_OPEN_FAILED;
    return 0;
}

// How one run of the append tool ended.
struct SpliceRun {
    bool ran = false;       // a run was asked for
    bool started = true;    // false: the tool could not be started
    bool signalled = false; // the tool was ended by a signal: its run says nothing about the file
    int status = 0;         // its exit status
};

// Starts the append tool with the file as one argument of its own and waits for it.
SpliceRun runSplice(char const* path, int verbose) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SpliceProgram));
    if (!verbose)
        argv.push_back(const_cast<char*>("-quiet"));
    argv.push_back(const_cast<char*>(path));
    argv.push_back(nullptr);
    SpliceRun run;
    run.ran = true;
    pid_t const pid = j4sys_spawn(SpliceProgram, argv.data(), nullptr);
    if (pid < 0) {
        run.started = false;
        return run;
    }
    int const status = j4sys_spawn_wait(pid);
    run.signalled = status >= 0 && WIFSIGNALED(status);
    run.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    return run;
}

int repairPass(char const* path, int execute, int verbose, SpliceRun* splice);

} // namespace

int parse_param(int argc, char** argv, _Settings* settings) {
    if (!settings)
        return -10;
    int valid = 0;
    optind = 1;
    opterr = 1;
    int c;
    while ((c = ::getopt(argc, argv, "f:xiv")) != -1) {
        switch (c) {
        case 'f':
            settings->target = optarg;
            valid = 1;
            break;
        case 'x':
            settings->execute = 1;
            break;
        case 'i':
            std::printf("mxfrescue_Version[01.00]\n");
            std::fflush(stdout);
            break;
        case 'v':
            settings->verbose = 1;
            break;
        default:
            valid = -1;
            break;
        }
    }
    return valid;
}

void print_usage() {
    std::printf(
        "usage: -f MXF file [-x (for execute repair)] [-i (for version)] [-v (for verbose message)]\n");
}

void show_result(int code) {
    switch (code) {
    case RESCUE_NO_NEED:
        std::printf("No need to repair\n");
        break;
    case RESCUE_NOT_SUPPORTED:
        std::printf("Not supoprted format or cannot repair\n");
        break;
    case RESCUE_SPLICE_FAILED:
        std::printf("Failed to call MXFSplice\n");
        break;
    case RESCUE_OPEN_FAILED:
        std::printf("Failed to open file\n");
        break;
    case RESCUE_REPAIR_FAILED:
        std::printf("Failed to repair\n");
        break;
    case RESCUE_INVALID_PARAMETER:
        std::printf("Invalid parameter\n");
        break;
    case RESCUE_REPAIRED:
        std::printf("Repair success\n");
        break;
    case RESCUE_NEED_REPAIR:
        std::printf("Need to repair\n");
        break;
    default:
        std::printf("%s\n", std::strerror(code));
        break;
    }
}

int validate_random_index(std::fstream& file, std::streamoff position) {
    file.clear();
    file.seekg(0, std::ios_base::end);
    std::streamoff const size = file.tellg();
    file.seekg(position + 16);
    unsigned char first = 0;
    if (!file.read(reinterpret_cast<char*>(&first), 1))
        return -1;
    unsigned const n = first & 0x1F;
    if (n < 1 || n > 8)
        return -1;
    unsigned char bytes[8];
    if (!file.read(reinterpret_cast<char*>(bytes), n))
        return -1;
    uint64_t length = 0;
    for (unsigned i = 0; i < n; ++i)
        length = (length << 8) | bytes[i];
    uint64_t const end = static_cast<uint64_t>(position) + 16 + 1 + n + length;
    // A length beyond the file can never end it (and must not wrap).
    if (length > static_cast<uint64_t>(size) || end != static_cast<uint64_t>(size))
        return 1;
    return 0;
}

int cut_broken_frame(std::fstream& file, std::streamoff* truncation, std::streamoff start) {
    file.clear();
    file.seekg(0, std::ios_base::end);
    std::streamoff const end = file.tellg();
    if (end < 0)
        return -1;
    std::streamoff const lower = start < Block ? Block : start;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(Block + 16), 0);
    std::streamoff body = -1;
    std::streamoff randomIndex = -1;
    bool indexSeen = false;
    auto parser = boost::shared_ptr<std::fstream>(&file, [](std::fstream*) {});
    std::streamoff current = end;
    std::streamoff scanned = 0;
    while (current > lower && scanned <= ScanLimit) {
        current -= Block;
        scanned += Block;
        file.clear();
        file.seekg(current);
        file.read(reinterpret_cast<char*>(buffer.data()), Block);
        std::streamsize const got = file.gcount();
        if (got < Block)
            std::memset(buffer.data() + got, 0, static_cast<std::size_t>(Block - got));
        for (std::streamoff i = Block - 1; i >= 0; --i) {
            unsigned char const* p = buffer.data() + i;
            if (!(p[0] == 0x06 && p[1] == 0x0E && p[2] == 0x2B && p[3] == 0x34))
                continue;
            std::streamoff const at = current + i;
            if (body >= 0) {
                // A readable triplet here, followed by the body partition pack found later.
                MxfKlvParser walker(parser);
                unsigned char key[MxfKlvParser::KeyBufferSize];
                uint64_t length = 0;
                walker.seekPos(static_cast<uint64_t>(at));
                if (walker.getNextKey(key, &length) && walker.getNextKey(key, &length) &&
                    std::memcmp(key, MXF_body, 16) == 0) {
                    *truncation = body;
                    file.clear();
                    return 1;
                }
            }
            // The 16 bytes at p lie within the buffer: its last 16 bytes are the next block's first.
            if (std::memcmp(p, MXF_footer, 16) == 0) {
                if (indexSeen && randomIndex >= 0 && validate_random_index(file, randomIndex) == 0) {
                    file.clear();
                    return 0;
                }
            } else if (std::memcmp(p, MXF_index_table, 16) == 0) {
                indexSeen = true;
            } else if (std::memcmp(p, MXF_random_index, 16) == 0) {
                randomIndex = at;
            } else if (std::memcmp(p, MXF_body, 16) == 0) {
                body = at;
            }
        }
        std::memcpy(buffer.data() + Block, buffer.data(), 16);
    }
    file.clear();
    // Everything from the first content package to the end was searched without finding a complete
    // end: the file is incomplete, whether or not a body partition lies within that range (a short
    // recording has none after its first). The position is only informative: nothing is cut here.
    if (scanned > 0 && current <= lower) {
        *truncation = body >= 0 ? body : start;
        return 1;
    }
    return -1;
}

int repair(char const* path, int execute, int verbose) {
    return repairPass(path, execute, verbose, nullptr);
}

namespace {

int repairPass(char const* path, int execute, int verbose, SpliceRun* spliceRun) {
    int result = RESCUE_NO_NEED;
    OpenFile file;
    if (int const failed = openFile(path, execute != 0, file))
        return failed;

    MxfUtil util;
    cmn::timecode actual, declared;
    std::streampos systemItem = 0;
    bool found = false;
    bool differ = false;
    if (util.getFirstTC(file.stream, actual, declared, systemItem) != 0) {
        result = RESCUE_NOT_SUPPORTED;
    } else {
        differ = declared != actual.get_frame();
        if (!differ && declared.get_mode().get_drop() != actual.get_mode().get_drop())
            differ = true;
        if (differ && !execute)
            result = RESCUE_NEED_REPAIR;
        if (result != RESCUE_NEED_REPAIR) {
            std::streamoff truncation = 0;
            int const scan = cut_broken_frame(*file.stream, &truncation, std::streamoff(systemItem));
            if (scan < 0)
                result = RESCUE_NOT_SUPPORTED;
            found = scan == 1;
        }
    }
    file.close();
    // Nothing is written unless the pass can finish: the end is complete or the append tool finished
    // it (a tool that refused has left the file as it was, and so does this pass).
    if (result == RESCUE_NOT_SUPPORTED)
        return result;

    if (found) {
        if (!execute)
            return RESCUE_NEED_REPAIR;
        // The file is handed over whole: the append tool cuts after the last edit unit it can verify,
        // which keeps every whole frame after the last body partition.
        SpliceRun const spliced = runSplice(path, verbose);
        if (spliceRun)
            *spliceRun = spliced;
        if (!spliced.started)
            return RESCUE_SPLICE_FAILED;
        result = RESCUE_REPAIRED;
        if (spliced.status != 0)
            return result; // the verification finds the end still incomplete
    }
    if (differ && execute) {
        if (int const failed = openFile(path, true, file))
            return failed;
        if (declared.get_frame() != actual.get_frame()) {
            util.changeStart(file.stream, static_cast<uint64_t>(static_cast<int64_t>(actual.get_frame())));
            result = RESCUE_REPAIRED;
        }
        if (declared.get_mode().get_drop() != actual.get_mode().get_drop()) {
            util.changeDF(file.stream, actual.get_mode().get_drop() ? 1 : 0);
            result = RESCUE_REPAIRED;
        }
        file.stream->flush();
        file.close();
    }
    return result;
}

} // namespace

bool remove_recording_marker(char const* path) {
    std::string const marker = std::string(path) + "~";
    struct stat file, link;
    if (::stat(path, &file) != 0 || ::lstat(marker.c_str(), &link) != 0)
        return false;
    if (!S_ISREG(link.st_mode) || link.st_dev != file.st_dev || link.st_ino != file.st_ino)
        return false;
    return ::unlink(marker.c_str()) == 0;
}

namespace {

// A pass that repaired (254), verified by a quiet analysis; the final result code. After a verified
// repair the stale marker goes.
int verifyRepair(char const* path, int result, int verbose) {
    if (result != RESCUE_REPAIRED)
        return result;
    int const verified = repair(path, 0, 0);
    if (verified == RESCUE_NEED_REPAIR) {
        if (verbose)
            std::printf("Verify Target: repair failed\n");
        return RESCUE_REPAIR_FAILED;
    }
    if (verified == RESCUE_NO_NEED) {
        if (verbose)
            std::printf("Verify Target: repair success\n");
        remove_recording_marker(path);
        return result;
    }
    if (verbose)
        std::printf("Verify Target: repair error %d\n", verified);
    return verified;
}

} // namespace

int repair_verified(char const* path, int execute, int verbose) {
    int const result = repair(path, execute, verbose);
    if (verbose) {
        std::printf("Target  = %s\n", path);
        std::printf("Execute = %d\n", execute);
        std::printf("Result  = %d\n", result);
        show_result(result);
    }
    return verifyRepair(path, result, verbose);
}

SalvageReport salvage_recording(char const* path) {
    SalvageReport report;
    SpliceRun splice;
    int result = repairPass(path, 1, 0, &splice);
    // A complete end, and no append run yet: the writer was cut after its footer, before the header got
    // the final values it writes last. The append tool rewrites the header from what the file holds.
    if (!splice.ran && (result == RESCUE_NO_NEED || result == RESCUE_REPAIRED)) {
        splice = runSplice(path, 0);
        if (!splice.started)
            result = RESCUE_SPLICE_FAILED;
        else
            result = splice.status == 0 ? RESCUE_REPAIRED : RESCUE_REPAIR_FAILED;
    }
    if (splice.ran && splice.signalled) {
        report.result = result;
        report.outcome = SalvageReport::Interrupted;
        report.reason = "the append tool was ended by a signal";
        return report;
    }
    if (result == RESCUE_REPAIRED)
        result = verifyRepair(path, result, 0);
    report.result = result;
    switch (result) {
    case RESCUE_REPAIRED:
        report.outcome = SalvageReport::Salvaged;
        report.frames = declared_duration(path);
        break;
    case RESCUE_NOT_SUPPORTED:
        report.outcome = SalvageReport::Unsalvageable;
        report.reason = "it is no MPEG recording whose end can be found";
        break;
    case RESCUE_REPAIR_FAILED:
    case RESCUE_NEED_REPAIR:
        report.outcome = SalvageReport::Unsalvageable;
        report.reason = "the append tool verified no whole frame of it";
        break;
    case RESCUE_SPLICE_FAILED:
        report.reason = std::string("the append tool ") + SpliceProgram + " cannot be started";
        break;
    case RESCUE_OPEN_FAILED:
        report.reason = "it is in use or cannot be opened";
        break;
    default:
        report.reason = std::string("it cannot be opened: ") + std::strerror(result);
        break;
    }
    return report;
}

long long declared_duration(char const* path) {
    static unsigned char const SequenceSetKey[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                                     0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x00};
    auto stream = boost::make_shared<std::fstream>(path, std::ios_base::in | std::ios_base::binary);
    if (!stream->is_open())
        return -1;
    MxfKlvParser walker(stream);
    MxfUtil util;
    util.setFile(stream);
    unsigned char key[MxfKlvParser::KeyBufferSize];
    uint64_t length = 0;
    for (bool more = walker.getFirstKey(key, &length); more; more = walker.getNextKey(key, &length)) {
        // Essence elements and system items (generic-container items) end the header metadata.
        if ((key[4] == 0x01 && key[5] == 0x02) || (key[4] == 0x02 && key[5] == 0x05 && key[10] == 0x03))
            return -1;
        if (std::memcmp(key, SequenceSetKey, 16) != 0)
            continue;
        uint64_t duration = 0;
        if (util.getTagVal(0x0202, &duration, length) == 1)
            return static_cast<long long>(duration);
    }
    return -1;
}

int rescue_main(int argc, char** argv) {
    _Settings settings;
    if (parse_param(argc, argv, &settings) <= 0) {
        print_usage();
        return RESCUE_INVALID_PARAMETER;
    }
    auto const started = std::chrono::steady_clock::now();
    int const result = repair_verified(settings.target, settings.execute, settings.verbose);
    if (settings.verbose) {
        long long const micro =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                .count();
        std::printf("Elapsed time: %lld micro seconds\n", micro);
    }
    std::fflush(stdout);
    return result;
}
