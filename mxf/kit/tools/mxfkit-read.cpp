// mxfkit-read: reads an MXF file with the kit's readers and prints what the validators found, the
// master metadata its header describes and what the essence holds.
//
// Sequential (default): every finding as "W|E|F code text", the master metadata as "name value"
// lines, then the count of picture, sound, data and compound elements. With --random FIRST COUNT the
// random reader reads that run of edit units of the first essence stream and prints one line per
// element: edit unit, kind, length and MD5.
#include <wtqx/KLVHandler.h>
#include <wtqx/MXFGCHandlers.h>
#include <wtqx/MXFStructureHandler.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXRandomReader.h>
#include <wtqx/WTQXReader.h>
#include <wtqx/WTQXWriter.h>

#include <openssl/evp.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Turns the command line into one of two reading modes and prints plain text lines to standard
// output. In the sequential mode the kit passes findings, header metadata and essence elements to
// three handler objects during one read() call, and the results are printed afterwards from what
// those objects kept. In the random mode a single object takes both the element calls and the
// edit-unit calls, and prints while the reading goes on. Wrong usage or a file that cannot be
// opened exits with 2, a failed read or derivation with 1; findings alone leave the status at 0.
char const Usage[] = "usage: mxfkit-read [--random FIRST COUNT] FILE\n";

// Marks a problem with the command line or with opening the file. main catches it ahead of
// std::exception, its indirect base, so that these cases get the usage text and exit status 2.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the 16 bytes as upper-case hex pairs joined by dots, with no dot in front of the first:
// bytes 06 0E 2B begin the text "06.0E.2B".
std::string hexCode(util::uuid const& code) {
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < 16; ++i) {
        std::snprintf(buf, sizeof buf, i ? ".%02X" : "%02X", code.bytes()[i]);
        out += buf;
    }
    return out;
}

// One line per finding, in the order first met; a finding that repeats (one damaged byte can make
// every following set report the same) is printed once, with " (N times)" after it.
class Findings : public ErrorHandler {
public:
    ~Findings() override { flush(); }
    void setLocator(Locator const&) override {}
    void startStream() override {}
    void endStream() override {}
    void warning(util::uuid const& code, std::string const& text) override { note('W', code, text); }
    void error(util::uuid const& code, std::string const& text) override { note('E', code, text); }
    void fatalError(util::uuid const& code, std::string const& text) override { note('F', code, text); }
    // Prints the findings counted so far.
    void flush() {
        for (auto const& [line, count] : lines_) {
            std::cout << line;
            if (count > 1)
                std::cout << " (" << count << " times)";
            std::cout << '\n';
        }
        // Both containers have to be emptied together: an index left in seen_ would point past the
        // end of lines_ at the next repeat.
        lines_.clear();
        seen_.clear();
    }

private:
    // The whole printed line is the key, so the same code with another text, or the same text at
    // another level, counts as a finding of its own.
    void note(char level, util::uuid const& code, std::string const& text) {
        std::string line = std::string(1, level) + ' ' + hexCode(code) + ' ' + text;
        auto const found = seen_.find(line);
        if (found != seen_.end()) {
            ++lines_[found->second].second;
            return;
        }
        // The index is that of the entry appended next, so it is taken before the push. The map
        // copies the line, which leaves the original free to be moved into the vector.
        seen_.emplace(line, lines_.size());
        lines_.emplace_back(std::move(line), 1);
    }

    std::vector<std::pair<std::string, unsigned long>> lines_;
    std::unordered_map<std::string, std::size_t> seen_;
};

class Metadata : public WTQXMetadataHandler {
public:
    void startMetadata() override {}
    void endMetadata() override {}
    // The first header metadata; derived after the read so that a header the derivation refuses
    // does not stop the reading of the essence.
    void model(MXFModelObjects const& objects) override {
        // An empty set does not count as the first: the place stays open until a call brings
        // objects, and later sets are then ignored.
        if (first.empty())
            first = objects;
    }
    void xmlMetadata(unsigned char const*, unsigned long) override {}
    MXFModelObjects first;
};

// Returns 32 lower-case hex digits, two for each of the 16 digest bytes; EVP_Digest sets size,
// which bounds the loop.
std::string md5(unsigned char const* data, unsigned long length) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(data, length, digest, &size, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 failed");
    std::string out;
    char buf[3];
    for (unsigned i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", digest[i]);
        out += buf;
    }
    return out;
}

// Counts the elements by kind and, when listElements is set, prints a line for each. It takes both
// handler roles because the line needs the edit unit number, which comes from the structure calls,
// next to the bytes, which come from the essence calls.
class Essence : public MXFGCEssenceHandler, public MXFGCStructureHandler {
public:
    explicit Essence(bool listElements, std::uint64_t first) : list_(listElements), editUnit_(first) {}
    bool wantsEssence(KLVKey const&, unsigned long, unsigned char*&) override { return true; }
    void pictureElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        ++pictures;
        element("picture", d, n);
    }
    void soundElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        ++sounds;
        element("sound", d, n);
    }
    void dataElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        ++data;
        element("data", d, n);
    }
    void compoundElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        ++compound;
        element("compound", d, n);
    }
    void changeBERLengthForm(unsigned char) override {}
    void startEssence(unsigned long) override {}
    void endEssence() override {}
    void startEditUnit() override { ++started_; }
    void endEditUnit() override {}
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}

    std::uint64_t pictures = 0, sounds = 0, data = 0, compound = 0;

private:
    void element(char const* kind, unsigned char const* d, unsigned long n) {
        // With first = 10 the first startEditUnit() makes started_ 1 and its elements print 10 + 1
        // - 1 = 10, those of the next unit 11. The test for zero keeps the subtraction from
        // wrapping around when an element comes before a unit has started. The digest is computed
        // only for a listing.
        if (list_)
            std::cout << editUnit_ + (started_ ? started_ - 1 : 0) << ' ' << kind << ' ' << n << ' '
                      << md5(d, n) << '\n';
    }
    bool list_;
    std::uint64_t editUnit_;
    std::uint64_t started_ = 0;
};

std::string rational(MXFRational const& r) {
    return std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
}

void printMaster(WTQXMasterMetadata& m) {
    char hex[16];
    // Formatted apart with snprintf, so that the stream's number base stays decimal for the values
    // printed after it.
    std::snprintf(hex, sizeof hex, "0x%04X", m.getProfileAndLevel());
    std::cout << "version " << m.getVersion() << '\n'
              << "essenceFormat " << m.getEssenceFormat() << '\n'
              << "editRate " << rational(m.getEditRate()) << '\n'
              << "bitRate " << m.getBitRate() << '\n'
              << "progressive " << m.isProgressive() << '\n'
              << "displaySize " << m.getDisplaySize().first << 'x' << m.getDisplaySize().second << '\n'
              << "videoLineMap " << m.getVideoLineMap().first << ' ' << m.getVideoLineMap().second << '\n'
              << "aspectRatio " << rational(m.getAspectRatio()) << '\n'
              << "componentDepth " << m.getComponentDepth() << '\n'
              << "subsampling " << m.getSubsampling().first << ' ' << m.getSubsampling().second << '\n'
              << "profileAndLevel " << hex << '\n'
              << "profileConstraint " << unsigned(m.getProfileConstraint()) << '\n'
              << "closedGOP " << m.isClosedGOP() << '\n'
              << "maxGOP " << m.getMaxGOP() << '\n'
              << "bPictureCount " << m.getBPictureCount() << '\n'
              << "channelCount " << m.getChannelCount() << '\n'
              << "quantizationBits " << m.getQuantizationBits() << '\n';
    if (m.getChannelCount())
        std::cout << "audioSamplingRate " << rational(m.getAudioSamplingRate(0)) << '\n';
    std::cout << "ancData " << m.hasANCData() << '\n'
              << "dropFrame " << m.isDropFrame() << '\n'
              << "startTimecode " << m.getStartTimecode() << '\n'
              << "origin " << m.getOrigin() << '\n'
              << "duration " << m.getDuration() << '\n'
              << "indexSID " << m.getIndexSID() << '\n'
              << "bodySID " << m.getBodySID() << '\n';
}

// Runs the read to its end or to the exception that stops it, and prints in either case what was
// gathered until then. Returns the exit status: 1 if the read or the derivation of the master
// metadata threw, otherwise 0.
int readSequential(std::string const& path) {
    auto in = boost::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*in)
        throw Failure("cannot open " + path);
    auto reader = createWTQXReader(in);
    auto metadata = boost::make_shared<Metadata>();
    auto essence = boost::make_shared<Essence>(false, 0);
    auto findings = boost::make_shared<Findings>();
    reader->setErrorHandler(findings);
    reader->setMetadataHandler(metadata);
    // A structure handler switches the structure validator on.
    reader->setStructureHandler(boost::make_shared<DullMXFStructureHandler>());
    // This form of shared_ptr shares ownership with essence but points to its handler base, so the
    // object outlives the reader's use and the counts can still be read below.
    reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(essence, essence.get()));
    int status = 0;
    try {
        reader->read();
    } catch (std::exception const&) {
        status = 1; // reported as F by the reader
    }
    // Printed now so that the findings stand ahead of the metadata and the counts; otherwise they
    // would wait for the destructor.
    findings->flush();
    if (!metadata->first.empty()) {
        try {
            // The temporary pointer lives until the full expression ends, so the reference stays
            // valid throughout printMaster.
            printMaster(*createWTQXMasterMetadata(metadata->first));
        } catch (std::exception const& e) {
            std::cout << "masterMetadata " << e.what() << '\n';
            status = 1;
        }
    }
    std::cout << "pictures " << essence->pictures << '\n'
              << "sounds " << essence->sounds << '\n'
              << "data " << essence->data << '\n'
              << "compound " << essence->compound << '\n';
    return status;
}

// Essence prints during readEditUnits, so lines already written stay when a later unit fails; the
// exception then passes on to main, which exits with 1.
int readRandom(std::string const& path, std::uint64_t first, std::int64_t count) {
    auto in = boost::make_shared<velmo::fam_istream>();
    try {
        in->open(velmo::fam_source(path));
    } catch (std::exception const& e) {
        throw Failure("cannot open " + path + ": " + e.what());
    }
    auto reader = createWTQXRandomReader(in);
    auto essence = boost::make_shared<Essence>(true, first);
    reader->setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler>(essence, essence.get()));
    // Without the structure role started_ would stay 0 and every line would carry the number in
    // first.
    reader->setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler>(essence, essence.get()));
    reader->readEditUnits(0, first, count);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        bool random = false;
        std::uint64_t first = 0;
        std::int64_t count = 0;
        std::string path;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--random") {
                // Both values have to exist: for "--random 5" args holds two entries, and 0 + 2 >=
                // 2 refuses it.
                if (i + 2 >= args.size())
                    throw Failure("--random needs FIRST and COUNT");
                // stoull and stoll throw std::invalid_argument or std::out_of_range, which main
                // would report without the usage text; turned into a Failure they get it.
                try {
                    first = std::stoull(args[i + 1]);
                    count = std::stoll(args[i + 2]);
                } catch (std::exception const&) {
                    throw Failure("FIRST and COUNT are numbers");
                }
                random = true;
                i += 2;
            } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
                // The first argument without a leading dash is the file; a second one finds path
                // taken and ends as an unknown argument.
                path = args[i];
            } else {
                throw Failure("unknown argument " + args[i]);
            }
        }
        if (path.empty())
            throw Failure("no file");
        return random ? readRandom(path, first, count) : readSequential(path);
    } catch (Failure const& e) {
        std::cerr << "mxfkit-read: " << e.what() << "\n" << Usage;
        return 2;
    } catch (std::exception const& e) {
        std::cerr << "mxfkit-read: " << e.what() << "\n";
        return 1;
    }
}
