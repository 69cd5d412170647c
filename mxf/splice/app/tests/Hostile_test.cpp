// Hostile copies of files the kit writes (MPEG-2 1080i long GOP with ANC, AVC at 29.97 with a drop-frame
// time code, D-10), cut and changed in their structure, through MXFSplice-x64 and mxfrescue -x. Every
// copy ends one of two ways: the tool reports success and the file is one that ffprobe and the
// independent reader (st377.py) read without an error line, whose every frame decodes to the same
// picture as the uncut file's frame at that place; or the tool refuses and the file is byte for byte
// the copy it was given. The table is seeded, so every run makes the same copies.
#include <fixtures/mxf/ToolTestSupport.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <unordered_map>

namespace {

using namespace tooltest;

std::string const Fixtures = MXFKIT_FIXTURES;

// One top-level KLV element of a file.
struct Element {
    std::size_t offset = 0;
    std::size_t lengthAt = 0; // first length byte
    std::size_t lengthBytes = 0;
    std::size_t valueAt = 0;
    std::uint64_t length = 0;
    std::string key;
};

std::vector<Element> walk(std::string const& b) {
    std::vector<Element> out;
    std::size_t at = 0;
    while (at + 17 <= b.size() && b.compare(at, 4, "\x06\x0E\x2B\x34") == 0) {
        Element e;
        e.offset = at;
        e.key = b.substr(at, 16);
        e.lengthAt = at + 16;
        unsigned char const first = static_cast<unsigned char>(b[at + 16]);
        unsigned const n = first < 0x80 ? 0 : first & 0x7Fu;
        if (n > 8 || at + 17 + n > b.size())
            break;
        e.lengthBytes = 1 + n;
        e.length = first < 0x80 ? first : 0;
        for (unsigned i = 0; i < n; ++i)
            e.length = (e.length << 8) | static_cast<unsigned char>(b[at + 17 + i]);
        e.valueAt = at + 17 + n;
        if (e.length > b.size() - e.valueAt)
            break;
        out.push_back(e);
        at = e.valueAt + static_cast<std::size_t>(e.length);
    }
    return out;
}

bool isPartitionPack(std::string const& key) {
    return key.compare(0, 13, std::string("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01", 13)) == 0 &&
           key[13] >= 2 && key[13] <= 4;
}
bool isIndexSegment(std::string const& key) {
    return key == std::string("\x06\x0E\x2B\x34\x02\x53\x01\x01\x0D\x01\x02\x01\x01\x10\x01\x00", 16);
}
bool isRandomIndex(std::string const& key) {
    return key == std::string("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x11\x01\x00", 16);
}
bool isSystemItem(std::string const& key) {
    return key == std::string("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x03\x01\x04\x01\x01\x00", 16);
}

void putBig(std::string& b, std::size_t at, std::uint64_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

struct Copy {
    std::string name;
    std::string bytes;
    long long whole = -1; // whole edit units in a plain cut, -1 for other damage
};

// A file the kit wrote, as the tests take it apart.
struct Source {
    std::string name;
    std::vector<std::string> args; // mxfkit-write's arguments
    int reorder = 0;               // pictures a cut may leave out before a kept one in display order
    int givenBack = 0;             // pictures a cut may have to give back to keep the display order whole
    fs::path file;
    std::string bytes;
    std::vector<std::string> frameHashes;  // decoded pictures of the uncut file, in display order
    std::vector<std::size_t> editUnitEnds; // where each edit unit's last element (and its fill) ends
};

std::string column(std::string const& line, int n) {
    std::istringstream in(line);
    std::string part;
    for (int i = 0; i <= n && std::getline(in, part, ','); ++i) {
    }
    auto const b = part.find_first_not_of(' ');
    return b == std::string::npos ? "" : part.substr(b);
}

// A reader's complaints, cut short: one finding may repeat for every edit unit.
std::string complaints(std::string const& text) {
    return text.size() > 400 ? text.substr(0, 400) + "...\n" : text;
}

// The hash of every decoded picture, in display order; the error lines ffmpeg printed go to `errors`.
std::vector<std::string> frameHashes(fs::path const& file, std::string& errors) {
    Result const r = runArgs({FFMPEG, "-nostdin", "-v", "error", "-i", file.string(), "-map", "0:v", "-f",
                              "framemd5", "-"});
    errors = r.err;
    std::vector<std::string> out;
    for (std::string const& line : linesOf(r.out))
        if (!line.empty() && line[0] != '#')
            out.push_back(column(line, 4) + "/" + column(line, 5));
    return out;
}

class HostileCopies : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        std::string base = (fs::temp_directory_path() / "splice-hostile.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir_ = base;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static Source make(int which) {
        std::vector<std::string> const wavs = {"--wav", Fixtures + "/sine0.wav", "--wav", Fixtures + "/sine1.wav",
                                               "--wav", Fixtures + "/sine2.wav", "--wav", Fixtures + "/sine3.wav"};
        Source s;
        switch (which) {
        case 0:
            s.name = "mpeg2";
            s.args = {"--format", "mpeg2",      "--es",       Fixtures + "/closed1080.m2v",
                      "--rate",   "30000/1001", "--timecode", "01:00:00;00",
                      "--anc"};
            s.reorder = 2;
            break;
        case 1:
            s.name = "avc";
            s.args = {"--format",     "avc",         "--es",       Fixtures + "/pyramid.264", "--rate",
                      "30000/1001",   "--timecode",  "01:00:00;00", "--progressive",         "--max-gop",
                      "25"};
            s.reorder = 3;
            s.givenBack = 3;
            break;
        default:
            s.name = "d10";
            s.args = {"--format", "d10", "--es", Fixtures + "/d10.m2v", "--rate", "25/1", "--timecode", "10:00:00:00"};
            break;
        }
        s.args.insert(s.args.end(), wavs.begin(), wavs.end());
        s.file = dir_ / (s.name + ".mxf");
        std::vector<std::string> argv = {MXFKIT_WRITE};
        argv.insert(argv.end(), s.args.begin(), s.args.end());
        argv.push_back(s.file.string());
        Result const r = runArgs(argv);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        s.bytes = readAll(s.file);
        std::string errors;
        s.frameHashes = frameHashes(s.file, errors);
        EXPECT_EQ(errors, "") << s.name;
        // An edit unit begins at its system item and ends where the next one, or the next partition
        // pack, begins.
        std::vector<Element> const elements = walk(s.bytes);
        bool open = false;
        for (Element const& e : elements) {
            if (isSystemItem(e.key) || isPartitionPack(e.key) || isRandomIndex(e.key)) {
                if (open)
                    s.editUnitEnds.push_back(e.offset);
                open = isSystemItem(e.key);
            }
        }
        EXPECT_EQ(s.editUnitEnds.size(), s.frameHashes.size()) << s.name;
        return s;
    }

    // The seeded table of damaged copies.
    static std::vector<Copy> copies(Source const& s) {
        std::vector<Copy> out;
        std::string const& b = s.bytes;
        std::mt19937_64 random(20261218u + static_cast<unsigned>(s.name.size()));
        auto wholeAt = [&](std::size_t size) {
            long long n = 0;
            for (std::size_t end : s.editUnitEnds)
                n += end <= size;
            return n;
        };
        auto cut = [&](std::string name, std::size_t size) {
            out.push_back(Copy{std::move(name), b.substr(0, size), wholeAt(size)});
        };
        // Every byte of the last 64 cut, then fractions of the file.
        for (std::size_t k = 1; k <= 64; ++k)
            cut("cut-last-" + std::to_string(k), b.size() - k);
        for (auto [num, den] : std::vector<std::pair<int, int>>{
                 {1, 16}, {1, 8}, {1, 4}, {1, 3}, {1, 2}, {3, 5}, {2, 3}, {3, 4}, {7, 8}, {15, 16}})
            cut("cut-" + std::to_string(num) + "/" + std::to_string(den), b.size() * num / den);
        for (int i = 0; i < 6; ++i)
            cut("cut-seeded-" + std::to_string(i), 16384 + random() % (b.size() - 16384));

        std::size_t const shortSize = b.size() * 2 / 3;
        std::vector<Element> const elements = walk(b);
        auto damaged = [&](std::string name, std::size_t at, std::function<void(std::string&)> const& change) {
            // Half of the damage goes into a whole file, half into one that was interrupted.
            bool const interrupted = at + 128 < shortSize && random() % 2 == 0;
            Copy c{name + (interrupted ? " (interrupted)" : ""), interrupted ? b.substr(0, shortSize) : b, -1};
            change(c.bytes);
            out.push_back(std::move(c));
        };
        std::uint64_t const big = std::uint64_t(1) << 63;
        struct Field {
            char const* name;
            unsigned at, bytes;
            std::vector<std::uint64_t> values;
        };
        std::vector<Field> const fields = {
            {"MajorVersion", 0, 2, {0, 0xFFFF}},
            {"MinorVersion", 2, 2, {0, 0xFFFF}},
            {"KAGSize", 4, 4, {0, 1, 3, 0xFFFFFFFF}},
            {"ThisPartition", 8, 8, {0, 16384, big, 0xFFFFFFFFFFFFFFFFull}},
            {"PreviousPartition", 16, 8, {1, 16384, big}},
            {"FooterPartition", 24, 8, {1, 16384, big}},
            {"HeaderByteCount", 32, 8, {0, 1, 512, big}},
            {"IndexByteCount", 40, 8, {0, 1, 512, big}},
            {"IndexSID", 48, 4, {0, 7, 0xFFFFFFFF}},
            {"BodyOffset", 52, 8, {1, 16384, big}},
            {"BodySID", 60, 4, {0, 7, 0xFFFFFFFF}},
            {"OperationalPattern", 64 + 13, 1, {0x00, 0xFF}},
            {"EssenceContainerCount", 80, 4, {0, 0xFFFFFFFF}},
        };
        int pack = 0;
        for (Element const& e : elements) {
            if (!isPartitionPack(e.key) || e.length < 88)
                continue;
            std::string const which = "pack " + std::to_string(pack++) + " ";
            for (Field const& f : fields) {
                std::uint64_t const v = f.values[random() % f.values.size()];
                damaged(which + f.name + "=" + std::to_string(v), e.offset,
                        [&](std::string& c) { putBig(c, e.valueAt + f.at, v, f.bytes); });
            }
            damaged(which + "status 05", e.offset, [&](std::string& c) { c[e.offset + 14] = 0x05; });
            damaged(which + "kind 05", e.offset, [&](std::string& c) { c[e.offset + 13] = 0x05; });
        }
        // Index table segments: their local items by tag.
        for (Element const& e : elements) {
            if (!isIndexSegment(e.key))
                continue;
            for (std::size_t at = e.valueAt; at + 4 <= e.valueAt + e.length;) {
                unsigned const tag = static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
                unsigned const len = static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]);
                std::size_t const value = at + 4;
                std::string const name = "index item " + std::to_string(tag) + " ";
                if (len == 4)
                    for (std::uint64_t v : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(0xFFFFFFFF)})
                        damaged(name + std::to_string(v), e.offset, [&](std::string& c) { putBig(c, value, v, 4); });
                else if (len == 8)
                    damaged(name + "big", e.offset, [&](std::string& c) { putBig(c, value, big, 8); });
                else if (len > 8)
                    for (int i = 0; i < 3; ++i) {
                        std::size_t const where = value + random() % len;
                        char const byte = static_cast<char>(random());
                        damaged(name + "byte " + std::to_string(where - value), e.offset,
                                [&](std::string& c) { c[where] = byte; });
                    }
                at = value + len;
            }
        }
        // The random index pack: its SIDs, offsets and overall length.
        for (Element const& e : elements) {
            if (!isRandomIndex(e.key))
                continue;
            for (std::size_t at = e.valueAt; at + 12 <= e.valueAt + e.length - 4; at += 12) {
                damaged("random index SID 0 at " + std::to_string(at - e.valueAt), e.offset,
                        [&](std::string& c) { putBig(c, at, 0, 4); });
                damaged("random index offset at " + std::to_string(at - e.valueAt), e.offset,
                        [&](std::string& c) { putBig(c, at + 4, random() % b.size(), 8); });
            }
            damaged("random index length", e.offset,
                    [&](std::string& c) { putBig(c, e.valueAt + e.length - 4, 0xFFFFFFFF, 4); });
            Copy extra{"random index and one byte more", b + std::string(1, '\0'), -1};
            out.push_back(extra);
        }
        // BER lengths of elements anywhere: another long form of the same length, a length one byte
        // off either way, a length beyond the file, and forms no reader accepts.
        for (int i = 0; i < 12; ++i) {
            Element const& e = elements[random() % elements.size()];
            if (e.lengthBytes < 2)
                continue;
            unsigned const n = static_cast<unsigned>(e.lengthBytes - 1);
            switch (i % 4) {
            case 0:
                damaged("BER " + std::to_string(e.offset) + " +1", e.offset,
                        [&](std::string& c) { putBig(c, e.lengthAt + 1, e.length + 1, n); });
                break;
            case 1:
                damaged("BER " + std::to_string(e.offset) + " -1", e.offset,
                        [&](std::string& c) { putBig(c, e.lengthAt + 1, e.length - 1, n); });
                break;
            case 2:
                damaged("BER " + std::to_string(e.offset) + " all ones", e.offset,
                        [&](std::string& c) { putBig(c, e.lengthAt + 1, ~std::uint64_t(0), n); });
                break;
            default:
                damaged("BER " + std::to_string(e.offset) + " form", e.offset, [&](std::string& c) {
                    c[e.lengthAt] = static_cast<char>(random() % 2 ? 0x80 : 0x89);
                });
                break;
            }
        }
        // Arrays and batches of the header metadata sets (a count and an item size before the items):
        // an item size of 0 or one short, or a count no set could hold (chosen by a generator of their
        // own, so the cases above and below stay the same).
        std::mt19937_64 arrays(20261228u + static_cast<unsigned>(s.name.size()));
        for (Element const& e : elements) {
            if (e.key.compare(0, 6, "\x06\x0E\x2B\x34\x02\x53", 6) != 0 || isIndexSegment(e.key))
                continue;
            for (std::size_t at = e.valueAt; at + 4 <= e.valueAt + e.length;) {
                unsigned const tag =
                    static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
                unsigned const len =
                    static_cast<unsigned char>(b[at + 2]) << 8 | static_cast<unsigned char>(b[at + 3]);
                std::size_t const value = at + 4;
                if (len >= 8 && value + len <= b.size()) {
                    std::uint64_t count = 0, size = 0;
                    for (int i = 0; i < 4; ++i) {
                        count = count << 8 | static_cast<unsigned char>(b[value + i]);
                        size = size << 8 | static_cast<unsigned char>(b[value + 4 + i]);
                    }
                    if (count != 0 && size != 0 && count * size + 8 == len) {
                        std::string const name =
                            "set " + std::to_string(e.offset) + " array " + std::to_string(tag) + " ";
                        switch (arrays() % 3) {
                        case 0:
                            damaged(name + "item size 0", e.offset,
                                    [&](std::string& c) { putBig(c, value + 4, 0, 4); });
                            break;
                        case 1:
                            damaged(name + "item size -1", e.offset,
                                    [&](std::string& c) { putBig(c, value + 4, size - 1, 4); });
                            break;
                        default:
                            damaged(name + "count all ones", e.offset,
                                    [&](std::string& c) { putBig(c, value, 0xFFFFFFFF, 4); });
                            break;
                        }
                    }
                }
                at = value + len;
            }
        }
        return out;
    }

    // Why a file that a tool reports finished is not: empty when every reader accepts it.
    std::string judge(Source const& s, fs::path const& file, long long whole) {
        std::string const bytes = readAll(file);
        std::size_t const key = std::hash<std::string>()(bytes) ^ bytes.size();
        auto const known = verdicts_.find(key);
        std::string verdict;
        if (known != verdicts_.end()) {
            verdict = known->second;
        } else {
            Result const probe = runArgs({FFPROBE, "-v", "error", "-count_packets", "-select_streams", "v:0",
                                          "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0",
                                          file.string()});
            if (!probe.err.empty())
                verdict += "ffprobe: " + complaints(probe.err);
            for (char const* command : {"structure", "check"}) {
                Result const r = runArgs({PYTHON3, ST377_PY, command, file.string()});
                if (r.status != 0 || !r.err.empty())
                    verdict += std::string("st377.py ") + command + ": " + complaints(r.err);
            }
            std::string errors;
            std::vector<std::string> const hashes = frameHashes(file, errors);
            if (!errors.empty())
                verdict += "ffmpeg: " + complaints(errors);
            long long const packets = std::atoll(probe.out.c_str());
            if (hashes.empty() || static_cast<long long>(hashes.size()) != packets)
                verdict += "decoded " + std::to_string(hashes.size()) + " of " + std::to_string(packets) +
                           " pictures\n";
            // The uncut file's pictures in their order: a cut long-GOP file may lack the B pictures of
            // its last anchor, which then follows the ones it has.
            std::size_t at = 0;
            for (std::size_t i = 0; i < hashes.size(); ++i) {
                while (at < s.frameHashes.size() && hashes[i] != s.frameHashes[at] &&
                       at < i + static_cast<std::size_t>(s.reorder))
                    ++at;
                if (at >= s.frameHashes.size() || hashes[i] != s.frameHashes[at]) {
                    verdict += "picture " + std::to_string(i) + " is not the uncut file's\n";
                    break;
                }
                ++at;
            }
            verdict += "|" + std::to_string(hashes.size());
            verdicts_[key] = verdict;
        }
        std::size_t const bar = verdict.rfind('|');
        long long const kept = std::atoll(verdict.c_str() + bar + 1);
        std::string problems = verdict.substr(0, bar);
        // A plain cut keeps every whole frame (of H.264, less those whose display place lies beyond the
        // cut); a cut after the last edit unit (in the footer or the random index) keeps them all.
        long long const all = static_cast<long long>(s.frameHashes.size());
        if (whole >= 0 && (kept < whole - s.givenBack || (whole == all && kept != all)))
            problems += "kept " + std::to_string(kept) + " of " + std::to_string(whole) + " whole frames\n";
        return problems;
    }

    static fs::path dir_;
    std::unordered_map<std::size_t, std::string> verdicts_;
};

fs::path HostileCopies::dir_;

TEST_P(HostileCopies, FinishedForEveryReaderOrLeftAsTheyWere) {
    Source const s = make(GetParam());
    ASSERT_FALSE(s.frameHashes.empty());
    std::vector<Copy> const table = copies(s);
    ASSERT_GT(table.size(), 100u);
    fs::path const work = dir_ / s.name;
    fs::create_directories(work);
    std::string const tools = fs::path(MXFSPLICE).parent_path().string() + ":" +
                              fs::path(MXFRESCUE).parent_path().string() + ":/usr/bin:/bin";
    int accepted = 0, refused = 0;
    for (Copy const& c : table) {
        for (bool rescue : {false, true}) {
            fs::path const file = work / "copy.mxf";
            writeAll(file, c.bytes);
            Result const r =
                rescue ? runArgs({MXFRESCUE, "-f", file.string(), "-x"}, {{"PATH", tools}}, work)
                       : runArgs({MXFSPLICE, "-quiet", file.string()}, {}, work);
            std::string const tool = rescue ? "mxfrescue -x" : "MXFSplice-x64";
            bool const finished = rescue ? r.status == 254 : r.status == 0;
            if (finished) {
                ++accepted;
                std::string const problems = judge(s, file, c.whole);
                EXPECT_EQ(problems, "") << s.name << ", " << c.name << ", " << tool << "\n" << r.out << r.err;
            } else {
                ++refused;
                EXPECT_TRUE(readAll(file) == c.bytes)
                    << s.name << ", " << c.name << ", " << tool << " (" << r.status << ") changed the file\n"
                    << r.out << r.err;
                // A plain cut that leaves whole edit units is the append tool's everyday work.
                if (!rescue && c.whole > s.givenBack)
                    ADD_FAILURE() << s.name << ", " << c.name << ": refused\n" << r.out << r.err;
            }
            for (auto const& entry : fs::directory_iterator(work))
                fs::remove_all(entry.path());
        }
    }
    std::cout << s.name << ": " << table.size() << " copies, " << accepted << " finished, " << refused
              << " refused" << std::endl;
}

std::string sourceName(::testing::TestParamInfo<int> const& info) {
    char const* const names[] = {"Mpeg2LongGopWithAnc", "Avc2997DropFrame", "D10"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kit, HostileCopies, ::testing::Values(0, 1, 2), sourceName);

} // namespace
