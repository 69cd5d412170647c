// Shared helpers of the kit's tests: an event recorder, a report recorder, a stream that cannot
// seek, byte helpers and a runner for the independent Python reader.
#pragma once

#include <wtqx/KLVHandler.h>
#include <wtqx/KLVKey.h>
#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kittest {

// The text of the precondition failure a call throws; empty when it throws none.
inline std::string assertionText(std::function<void()> const& f) {
    // Only util::assertion_failure is caught; an exception of another type passes through to the
    // caller.
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

inline std::string hex(std::string const& bytes) {
    std::string out;
    char b[4];
    // Reading each byte as unsigned matters: a negative plain char would be sign-extended and
    // print as FFFFFF81 instead of 81.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

inline std::string hex(std::vector<unsigned char> const& bytes) {
    return hex(std::string(bytes.begin(), bytes.end()));
}

// Characters that are not hex digits are dropped, so dots and spaces may separate the bytes:
// "06.0E 2B" gives 06 0E 2B.
inline std::vector<unsigned char> unhex(std::string const& text) {
    std::vector<unsigned char> out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Digits are taken in pairs and an odd last one is ignored: "123" gives the single byte 12.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string bytesOf(std::string const& hexText) {
    auto const v = unhex(hexText);
    return std::string(v.begin(), v.end());
}

// Bytes past the sixteenth are ignored; with fewer than sixteen, the rest of the key stays as the
// default constructor left it.
inline KLVKey key(std::string const& dotted) {
    auto const v = unhex(dotted);
    KLVKey k;
    for (std::size_t i = 0; i < 16 && i < v.size(); ++i)
        k[i] = v[i];
    return k;
}

// The common reflected CRC-32, starting from all ones and complemented at the end: the ASCII text
// "123456789" gives CBF43926.
inline uint32_t crc32(unsigned char const* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or of zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Records every event as a line, with the locator's offset where the contract fixes it.
class RecordingHandler : public KLVHandler {
public:
    std::vector<std::string> events;
    // Not owned: it points at the locator passed to setLocator, which must stay alive while events
    // are recorded. While it is null, lines carry no offset.
    Locator const* locator = nullptr;
    // The answer given by the start callbacks that return a bool; a test clears it to turn items
    // down.
    bool accept = true;
    bool offerBuffer = false;
    // Shared by all items that are offered a buffer, so it holds the bytes of the latest one only,
    // and the pointer handed out earlier may dangle after the next start.
    std::vector<char> buffer;
    std::vector<uint64_t> valueSizes;

    std::string at() const {
        return locator ? "@" + std::to_string(std::streamoff(locator->getPosition())) : "";
    }
    void add(std::string const& s) { events.push_back(s + at()); }
    // Common part of the start callbacks that can offer a buffer. The caller's pointer is left
    // untouched unless the item is accepted and offerBuffer is set.
    bool start(std::string const& s, uint64_t length, char*& b) {
        add(s + " " + std::to_string(length));
        if (accept && offerBuffer) {
            // Sized to exactly the announced length and zeroed, so a byte the reader does not fill
            // shows up as 00.
            buffer.assign(length, 0);
            b = buffer.data();
        }
        return accept;
    }

    void setLocator(Locator const& l) override { locator = &l; }
    void startStream(bool accurate) override { add(std::string("startStream ") + (accurate ? "1" : "0")); }
    void endStream(bool aborted) override { add(std::string("endStream ") + (aborted ? "1" : "0")); }
    // Pushes the line directly instead of through add, so it has no offset even when a locator is
    // set.
    void changeBERLengthForm(unsigned char form) override {
        char t[8];
        std::snprintf(t, sizeof t, "%02X", form);
        events.push_back(std::string("form ") + t);
    }
    bool startIndividualItem(KLVKey const& k, uint64_t l, char*& b) override {
        return start("item " + k.toString(), l, b);
    }
    void endIndividualItem(KLVKey const&) override { add("/item"); }
    bool startLabel(KLVKey const& k) override {
        add("label " + k.toString());
        return accept;
    }
    void endLabel(KLVKey const&) override { add("/label"); }
    bool startUniversalSet(KLVKey const& k, uint64_t l) override {
        add("uset " + k.toString() + " " + std::to_string(l));
        return accept;
    }
    void endUniversalSet(KLVKey const&) override { add("/uset"); }
    // The tag type and the length type are written with no space between them: types 1 and 2
    // appear as "12" at the end of the line.
    bool startLocalSet(KLVKey const& k, uint64_t l, LocalTagType t, LocalLengthType lt) override {
        add("lset " + k.toString() + " " + std::to_string(l) + " " + std::to_string(t) + std::to_string(lt));
        return accept;
    }
    void endLocalSet(KLVKey const&) override { add("/lset"); }
    bool startLocalItem(uint32_t tag, uint64_t l, char*& b) override {
        char t[12];
        std::snprintf(t, sizeof t, "%04X", tag);
        return start(std::string("litem ") + t, l, b);
    }
    void endLocalItem(uint32_t) override { add("/litem"); }
    bool startFixedLengthPack(KLVKey const& k, uint64_t l, char*& b) override {
        return start("fpack " + k.toString(), l, b);
    }
    void endFixedLengthPack(KLVKey const&) override { add("/fpack"); }
    bool startVariableLengthPack(KLVKey const& k, uint64_t l, LocalLengthType lt) override {
        add("vpack " + k.toString() + " " + std::to_string(l) + " " + std::to_string(lt));
        return accept;
    }
    void endVariableLengthPack(KLVKey const&) override { add("/vpack"); }
    bool startVariableLengthItem(uint64_t l, char*& b) override { return start("vitem", l, b); }
    void endVariableLengthItem() override { add("/vitem"); }
    bool startWrapper(KLVKey const& k, uint64_t l, unsigned char wt, char*& b) override {
        return start("wrapper " + k.toString() + " " + std::to_string(wt), l, b);
    }
    void endWrapper(KLVKey const&) override { add("/wrapper"); }
    // The bytes themselves are not kept. The sizes also go to valueSizes, so a test can add up the
    // pieces of a value that arrives in several calls.
    void value(char const*, uint64_t size) override {
        valueSizes.push_back(size);
        add("value " + std::to_string(size));
    }
};

struct Report {
    char kind; // 'W', 'E', 'F'
    util::uuid code;
    std::string text;
};

// The three severities share one list, which keeps the order in which they were reported; a test
// can therefore compare the whole sequence.
class RecordingErrorHandler : public ErrorHandler {
public:
    std::vector<Report> reports;
    int started = 0;
    int ended = 0;
    void setLocator(Locator const&) override {}
    void startStream() override { ++started; }
    void endStream() override { ++ended; }
    void warning(util::uuid const& c, std::string const& t) override { reports.push_back({'W', c, t}); }
    void error(util::uuid const& c, std::string const& t) override { reports.push_back({'E', c, t}); }
    void fatalError(util::uuid const& c, std::string const& t) override { reports.push_back({'F', c, t}); }
    // One line per report, such as "W some text"; the code is left out.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto const& r : reports)
            out.push_back(std::string(1, r.kind) + " " + r.text);
        return out;
    }
};

// An input stream over bytes that refuses to seek or tell, as a pipe would.
class PipeBuf : public std::streambuf {
public:
    // The whole string becomes the read area, so reading past its end gives end of file. The
    // pointers must go to the member, because the parameter is gone after construction. An empty
    // string gives an empty area.
    explicit PipeBuf(std::string data) : data_(std::move(data)) {
        char* b = &data_[0];
        setg(b, b, b + data_.size());
    }

protected:
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(-1);
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }

private:
    std::string data_;
};

// One to four seeded changes: a byte replaced, a bit flipped, a run of 00 or FF bytes, a cut, a byte
// inserted.
template <class Bytes> Bytes mutate(Bytes data, std::mt19937& random) {
    // Every choice is drawn from the generator passed in, so the same seed and the same input give
    // the same damage again.
    int const mutations = 1 + static_cast<int>(random() % 4);
    // A cut at position 0 empties the data, and the modulo below would then divide by zero; empty
    // input is returned unchanged.
    for (int m = 0; m < mutations && !data.empty(); ++m) {
        std::size_t const at = random() % data.size();
        switch (random() % 5) {
        case 0:
            data[at] = static_cast<typename Bytes::value_type>(random());
            break;
        case 1:
            data[at] ^= static_cast<typename Bytes::value_type>(1u << (random() % 8));
            break;
        case 2: // an interesting word
            // Each byte draws its own value, so 00 and FF can be mixed; close to the end the run
            // is shorter than four.
            for (std::size_t b = 0; b < 4 && at + b < data.size(); ++b)
                data[at + b] = static_cast<typename Bytes::value_type>(random() % 2 ? 0xFF : 0x00);
            break;
        case 3:
            data.resize(at);
            break;
        default:
            data.insert(data.begin() + static_cast<long>(at),
                        static_cast<typename Bytes::value_type>(random()));
        }
    }
    return data;
}

// The whole file as bytes.
inline std::string readFileBytes(std::string const& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string hexByte(unsigned char b) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", b);
    return t;
}

// Runs a program with arguments (no shell) and returns its standard output, with `withErrors` its
// standard error too; the exit status in `status`.
inline std::string runProgram(std::vector<std::string> const& argv, int* status = nullptr,
                              bool withErrors = false) {
    int fds[2];
    // On failure the status is left as it was, so callers set it to a failing value such as -1
    // beforehand.
    if (pipe(fds) != 0)
        return {};
    pid_t const pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        if (withErrors)
            dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (auto const& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // No search path is used, so the first argument must be a path to the program; the
        // argument list must not be empty.
        execv(args[0], args.data());
        // Reached only when the program could not be started. _exit skips the exit handlers and
        // stream buffers copied from the test process.
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop would never see end of file.
    close(fds[1]);
    std::string out;
    char buf[65536];
    ssize_t n;
    // Output is drained before waiting: a child with more output than the pipe holds would block,
    // and waiting for it first would hang both.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // A child ended by a signal has no exit status and is given as -1.
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// Empty lines are dropped, so line numbers of the text are not kept.
inline std::vector<std::string> lines(std::string const& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.push_back(line);
    return out;
}

} // namespace kittest
