// mxfkit-write: writes one OP1a file with the kit's driver from a picture elementary stream, mono
// WAVs (one per channel), optional ANC and master-metadata settings.
//
// The file is written under a temporary name in the target's folder and renamed only after the
// driver finished and the bytes reached the disk: a failure leaves no partial file under the name.
#include <wtqx/TimecodeCalculator.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXPackageMetadata.h>
#include <wtqxutil/Wave.h>

#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <libgen.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a source object from the command line and lets the kit's driver write an MXF file from
// it. parse() fills Options; the ElementarySource constructor turns them into master metadata and
// loads pictures and sound into memory; writeFile() hands the source to the driver. nextEditUnit()
// selects the unit that the element getters then serve. Picture borders come from a size list,
// from start codes or from a fixed size, and sound is cut from the WAVs by counting samples.
char const Usage[] =
    "usage: mxfkit-write --format mpeg2|avc|avc-intra|d10|dv|raw|mpeg4 [--es FILE] [--sizes FILE]\n"
    "         [--rate N/D] [--frames N] [--wav FILE]... [--timecode HH:MM:SS:FF|HH:MM:SS;FF]\n"
    "         [--duration N|--no-duration] [--anc] [--single-body] [--bitrate N] [--size WxH]\n"
    "         [--progressive] [--max-gop N] [--b-pictures N] [--profile-level N] [--version N]\n"
    "         [--company TEXT] [--product TEXT] [--name TEXT] [--essence-mark TEXT] OUT\n";

// Owns its bytes, so the pointer from get() does not depend on what the source does next.
class Bytes : public WTQXSourceBuffer {
public:
    explicit Bytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    unsigned char const* get() const override { return bytes_.data(); }
    std::size_t size() const override { return bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<unsigned char> readAll(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Pictures of an MPEG-2 or H.264 elementary stream: an MPEG-2 picture begins at the sequence, GOP or
// picture header in front of it; an H.264 access unit at its delimiter, or at the parameter sets or
// first slice after the previous unit's slices when the stream has no delimiters.
std::vector<std::size_t> pictureStarts(std::vector<unsigned char> const& es, bool avc) {
    std::vector<std::size_t> starts;
    // Both flags start true so that the first header or slice found opens a picture.
    bool pictureSeen = true;
    bool sliceSeen = true;
    bool delimiters = false;
    for (std::size_t i = 0; i + 3 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        // A zero before an H.264 start code is its zero_byte; in MPEG-2 it may end the previous slice.
        std::size_t const at = avc && i > 0 && es[i - 1] == 0 ? i - 1 : i;
        unsigned char const code = es[i + 3];
        if (avc) {
            // The low five bits are the NAL unit type: 9 is an access unit delimiter, 7 a sequence
            // parameter set, 1 and 5 are slices.
            unsigned const type = code & 0x1F;
            if (type == 9) {
                // From the first delimiter on, only delimiters open a unit; otherwise the
                // parameter set or slice behind one would open a second.
                delimiters = true;
                starts.push_back(at);
                sliceSeen = false;
            } else if (!delimiters && (type == 7 || type == 1 || type == 5) && sliceSeen) {
                starts.push_back(at);
                sliceSeen = type == 1 || type == 5;
                continue;
            }
            if (type == 1 || type == 5)
                sliceSeen = true;
        } else if (code == 0xB3 || code == 0xB8 || code == 0x00) {
            // Only the first header after a picture header opens a new picture. For the codes B3
            // B8 00 00 the starts are B3 and the second 00: B3 clears pictureSeen, B8 finds it
            // cleared, and the first 00 sets it again.
            if (pictureSeen) {
                starts.push_back(at);
                pictureSeen = false;
            }
            // Comes after the test, so that a picture header with no other header in front still
            // opens its own picture.
            if (code == 0x00)
                pictureSeen = true;
        }
    }
    return starts;
}

// Settings from the command line, with defaults for what was left out. A negative frames, duration
// or profileLevel and a zero bitRate mean "not given"; ElementarySource decides what happens then.
struct Options {
    std::string format;
    std::string es;
    std::string sizes;
    MXFRational rate{25, 1};
    // Limits the pictures taken from a stream; without a stream it is the number of zero-filled
    // pictures and has to be given.
    long frames = -1;
    std::vector<std::string> wavs;
    std::string timecode;
    bool declareDuration = true;
    long duration = -1;
    bool anc = false;
    bool singleBody = false;
    unsigned bitRate = 0;
    unsigned width = 1920, height = 1080;
    bool progressive = false;
    unsigned maxGOP = 15, bPictures = 2;
    long profileLevel = -1;
    unsigned version = 0;
    std::wstring company = L"Qira", product = L"mxfkit-write", name = L"clip";
    std::string essenceMark;
    std::string out;
};

std::wstring widen(std::string const& s) {
    return std::wstring(s.begin(), s.end());
}

// Options and the output name can stand in any order; --wav adds a channel each time, in the order
// given. Text that std::stol or std::stoul refuses leaves as their own exception, so main reports
// it with status 1 and no usage text.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        // Returns the argument after the option and moves i onto it, so the loop's increment goes
        // past both. The value is taken as it stands, even with a leading dash.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                throw Failure("missing value of " + a);
            return argv[++i];
        };
        if (a == "--format")
            o.format = next();
        else if (a == "--es")
            o.es = next();
        else if (a == "--sizes")
            o.sizes = next();
        else if (a == "--rate") {
            std::string const r = next();
            if (std::sscanf(r.c_str(), "%d/%d", &o.rate.numerator, &o.rate.denominator) != 2)
                throw Failure("bad rate " + r);
        } else if (a == "--frames")
            o.frames = std::stol(next());
        else if (a == "--wav")
            o.wavs.push_back(next());
        else if (a == "--timecode")
            o.timecode = next();
        else if (a == "--duration")
            o.duration = std::stol(next());
        else if (a == "--no-duration")
            o.declareDuration = false;
        else if (a == "--anc")
            o.anc = true;
        else if (a == "--single-body")
            o.singleBody = true;
        else if (a == "--bitrate")
            o.bitRate = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--size") {
            std::string const s = next();
            if (std::sscanf(s.c_str(), "%ux%u", &o.width, &o.height) != 2)
                throw Failure("bad size " + s);
        } else if (a == "--progressive")
            o.progressive = true;
        else if (a == "--max-gop")
            o.maxGOP = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--b-pictures")
            o.bPictures = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--profile-level")
            o.profileLevel = std::stol(next(), nullptr, 0);
        else if (a == "--version")
            o.version = static_cast<unsigned>(std::stoul(next(), nullptr, 0));
        else if (a == "--company")
            o.company = widen(next());
        else if (a == "--product")
            o.product = widen(next());
        else if (a == "--name")
            o.name = widen(next());
        else if (a == "--essence-mark")
            o.essenceMark = next();
        else if (!a.empty() && a[0] == '-')
            throw Failure("unknown option " + a);
        else if (o.out.empty())
            o.out = a;
        else
            throw Failure("more than one output file");
    }
    if (o.out.empty() || o.format.empty())
        throw Failure("format and output file are required");
    return o;
}

struct Wav {
    std::vector<unsigned char> pcm;
    unsigned bits = 0;
    unsigned rate = 0;
};

Wav readWav(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("cannot read " + path);
    boost::shared_ptr<util::wave::RIFFChunk> const header = util::wave::readWaveHeader(in);
    // One channel only, because getAES3SoundElement finds its bytes as sample number times sample
    // width, with no step for interleaved channels.
    if (!header || header->channels != 1)
        throw Failure(path + ": not a mono WAVE file");
    Wav w;
    w.bits = header->bitsPerSample;
    w.rate = header->samplesPerSec;
    w.pcm.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return w;
}

// 48 kHz samples of edit unit n: the five-frame sequences at 29.97 and 59.94, else the whole number.
std::size_t samplesOf(MXFRational const& rate, std::size_t n) {
    // Five units hold 5 * 48000 * 1001 / 30000 = 8008 samples, which no equal split gives: 3 *
    // 1602 + 2 * 1601 = 8008. The high-rate row sums to 4 * 801 + 800 = 4004 in the same way.
    static std::size_t const ntsc[5] = {1602, 1601, 1602, 1601, 1602};
    static std::size_t const ntscHigh[5] = {801, 801, 800, 801, 801};
    if (rationalEquals(rate, RATE_29_97))
        return ntsc[n % 5];
    if (rationalEquals(rate, RATE_59_94))
        return ntscHigh[n % 5];
    // 25/1 gives 48000 * 1 / 25 = 1920, and 24000/1001 gives 2002. The division has to come out
    // even, as a remainder would be cut off in each unit.
    return static_cast<std::size_t>(48000LL * rate.denominator / rate.numerator);
}

// Serves the driver from memory. Each element getter builds a fresh buffer for the unit in
// current_, so asking twice gives the same bytes.
class ElementarySource : public WTQXSource {
public:
    // The order counts: the edit rate has to be set before the time code is converted, and the
    // pictures have to be loaded before the duration can default to their number.
    ElementarySource(Options const& o) : options_(o) {
        auto m = boost::make_shared<WTQXDefaultMetadata>(identification(o));
        static std::map<std::string, std::int32_t> const formats = {
            {"mpeg2", ESSENCE_FORMAT_MPEG_ES}, {"mpeg4", ESSENCE_FORMAT_MPEG_ES}, {"avc", ESSENCE_FORMAT_AVC},
            {"avc-intra", ESSENCE_FORMAT_AVC}, {"d10", ESSENCE_FORMAT_D10},       {"dv", ESSENCE_FORMAT_DV},
            {"raw", ESSENCE_FORMAT_Z83RAW}};
        auto const f = formats.find(o.format);
        if (f == formats.end())
            throw Failure("unknown format " + o.format);
        m->essenceFormat = f->second;
        m->version = static_cast<std::uint16_t>(o.version);
        m->editRate = o.rate;
        m->sourcePackageName = o.name;
        m->progressive = o.progressive;
        m->displaySize = {o.width, o.height};
        m->maxGOP = static_cast<std::uint16_t>(o.maxGOP);
        m->bPictureCount = static_cast<std::uint16_t>(o.bPictures);
        m->ancData = o.anc;
        m->aspectRatio = o.format == "d10" || o.format == "dv" ? MXFRational{4, 3} : MXFRational{16, 9};
        // The branches run after the general settings, so what they assign wins over the options:
        // raw is progressive with or without --progressive.
        if (o.format == "mpeg2") {
            m->bitRate = o.bitRate ? o.bitRate : 50000000;
            m->profileAndLevel = static_cast<std::uint16_t>(o.profileLevel >= 0 ? o.profileLevel : 0x82);
        } else if (o.format == "mpeg4") {
            m->mpeg4StudioProfile = true;
            // fixedPictureSize uses the same default of 1000000000; if one changes without the
            // other, the declared bit rate no longer matches the picture size.
            m->bitRate = o.bitRate ? o.bitRate : 1000000000;
            m->profileAndLevel = static_cast<std::uint16_t>(o.profileLevel >= 0 ? o.profileLevel : 0);
            m->componentDepth = 12;
            m->maxGOP = 1;
            m->bPictureCount = 0;
        } else if (o.format == "avc" || o.format == "avc-intra") {
            bool const intra = o.format == "avc-intra";
            m->bitRate = o.bitRate ? o.bitRate : intra ? 113000000 : 50000000;
            m->subsampling = intra ? std::make_pair(2u, 1u) : std::make_pair(2u, 2u);
            m->componentDepth = intra ? 10 : 8;
            // The high byte holds the profile number and the low byte the level number: (122 << 8)
            // | 41 is 0x7A29 and (100 << 8) | 40 is 0x6428. A value from the command line replaces
            // the whole pair.
            m->profileAndLevel = static_cast<std::uint16_t>(o.profileLevel >= 0 ? o.profileLevel
                                                            : intra             ? (122 << 8) | 41
                                                                                : (100 << 8) | 40);
            m->profileConstraint = intra ? 0x10 : 0;
            if (intra) {
                m->maxGOP = 1;
                m->bPictureCount = 0;
            }
        } else if (o.format == "d10") {
            m->bitRate = o.bitRate ? o.bitRate : 50000000;
        } else if (o.format == "dv") {
            m->bitRate = 25000000;
        } else if (o.format == "raw") {
            m->profileAndLevel = static_cast<std::uint16_t>(o.profileLevel >= 0 ? o.profileLevel : 0x0322);
            m->componentDepth = 12;
            m->subsampling = {1, 1};
            m->progressive = true;
        }
        for (std::string const& path : o.wavs) {
            wavs_.push_back(readWav(path));
            // quantizationBits is a single value for all channels, so each file is compared with
            // the first.
            if (wavs_.back().bits != wavs_.front().bits)
                throw Failure("WAVs of different sample widths");
            m->audioSamplingRates.push_back(MXFRational{static_cast<int>(wavs_.back().rate), 1});
        }
        m->channelCount = static_cast<std::uint32_t>(wavs_.size());
        m->quantizationBits = wavs_.empty() ? 24 : wavs_.front().bits;
        if (!o.timecode.empty())
            setTimecode(*m, o.timecode);
        loadPictures(o);
        // A given --duration is declared even if it differs from the number of pictures; otherwise
        // the metadata gets count_, the number of times nextEditUnit() succeeds.
        if (o.declareDuration)
            m->duration = o.duration >= 0 ? o.duration : static_cast<long>(count_);
        if (!o.essenceMark.empty())
            userBytes_ = createWTQXPackageKLVMetadata(o.essenceMark);
        metadata_ = m;
    }

    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override { return metadata_; }
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override { return {}; }
    bool hasPictureMetadata() override { return false; }
    bool useSingleBodyPartition() override { return options_.singleBody; }
    bool isCBEVideoEssence() override { return options_.format == "avc-intra"; }
    bool isSeekable() override { return false; }
    bool seekEditUnit(long) override { return false; }
    // With three pictures the calls select 0, 1 and 2 and return true; the fourth returns false
    // with current_ still at 2.
    bool nextEditUnit() override {
        if (next_ >= count_)
            return false;
        current_ = next_++;
        return true;
    }
    WTQXUserStamp getUserStamp() override { return WTQXUserStamp{}; }
    WTQXMetadataItems getPackageMetadata() override {
        return createWTQXPackageMetadata(metadata_->getSourcePackageUID(), userBytes_);
    }
    WTQXMetadataItems getPictureMetadata() override { return {}; }
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override { return picture(); }
    // The length is 4 bytes plus 32 for each sample: at 25/1 that makes 4 + 32 * 1920 = 61444
    // bytes.
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override {
        // Eight 32-bit AES3 subframes per sample in the D-10 sound element, silent here.
        std::vector<unsigned char> bytes(4 + 32 * samplesOf(options_.rate, current_), 0);
        return boost::make_shared<Bytes>(std::move(bytes));
    }
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override { return picture(); }
    // Cuts the current unit out of one channel. With 24 bits at 25/1, unit 2 begins at byte 2 *
    // 1920 * 3 = 11520 and is 5760 bytes long. A channel number without a WAV makes at() throw
    // std::out_of_range.
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override {
        Wav const& w = wavs_.at(channel);
        std::size_t const width = (w.bits + 7) / 8;
        std::size_t const samples = samplesOf(options_.rate, current_);
        std::size_t const from = soundOffset(current_) * width;
        // Filled with zeros first, so that a WAV that ends early still gives elements of full
        // length.
        std::vector<unsigned char> bytes(samples * width, 0);
        for (std::size_t i = 0; i < bytes.size() && from + i < w.pcm.size(); ++i)
            bytes[i] = w.pcm[from + i];
        return boost::make_shared<Bytes>(std::move(bytes));
    }
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override {
        // An ST 436 ANC element without packets: a zero packet count.
        return boost::make_shared<Bytes>(std::vector<unsigned char>{0, 0});
    }

private:
    static WTQXProductIdentification identification(Options const& o) {
        WTQXProductIdentification id;
        id.companyName = o.company;
        id.productName = o.product;
        id.versionString = L"1.0";
        id.productVersion.majorVersion = 1;
        id.productVersion.releaseVersion = 1;
        return id;
    }

    // The character before the frame number selects the counting: "10:00:00;00" sets dropFrame,
    // "10:00:00:00" does not. The result is stored as one position instead of four fields, and it
    // depends on m.editRate.
    void setTimecode(WTQXDefaultMetadata& m, std::string const& text) {
        unsigned h = 0, mi = 0, s = 0, f = 0;
        char sep = ':';
        if (std::sscanf(text.c_str(), "%u:%u:%u%c%u", &h, &mi, &s, &sep, &f) != 5 ||
            (sep != ':' && sep != ';'))
            throw Failure("bad time code " + text);
        m.dropFrame = sep == ';';
        std::uint16_t const base = roundedTimecodeBase(m.editRate, true);
        auto const calculator = createTimecodeCalculator(static_cast<unsigned char>(base), m.dropFrame,
                                                         isHighFrameRate(m.editRate));
        m.startTimecode =
            calculator->getPosition(static_cast<unsigned char>(h), static_cast<unsigned char>(mi),
                                    static_cast<unsigned char>(s), static_cast<unsigned char>(f), 0);
    }

    // Sets count_ and, when there is a stream, fills starts_ with the picture starts and a closing
    // entry: picture n runs from starts_[n] to starts_[n + 1]. Sizes of 100 and 200 give 0, 100,
    // 300 and a count of 2.
    void loadPictures(Options const& o) {
        if (o.es.empty()) {
            // Zero-filled pictures of the format's fixed size.
            if (o.frames < 0)
                throw Failure("--frames is required without --es");
            count_ = static_cast<std::size_t>(o.frames);
            fixedSize_ = fixedPictureSize(o);
            return;
        }
        es_ = readAll(o.es);
        if (!o.sizes.empty()) {
            std::ifstream in(o.sizes);
            std::size_t size = 0, at = 0;
            while (in >> size) {
                if (at + size > es_.size())
                    throw Failure("picture sizes exceed the stream");
                starts_.push_back(at);
                at += size;
            }
            starts_.push_back(at);
        } else if (o.format == "mpeg2" || o.format == "avc" || o.format == "d10") {
            starts_ = pictureStarts(es_, o.format == "avc");
            starts_.push_back(es_.size());
        } else {
            std::size_t const size = fixedPictureSize(o);
            // Takes whole pictures only; a shorter rest at the end is left out. Two and a half
            // pictures give the starts 0 and size, and then the closing entry 2 * size.
            for (std::size_t at = 0; at + size <= es_.size(); at += size)
                starts_.push_back(at);
            starts_.push_back(starts_.empty() ? 0 : starts_.back() + size);
        }
        // Each branch above has pushed a closing entry, so starts_ is not empty and the
        // subtraction cannot wrap.
        count_ = starts_.size() - 1;
        if (o.frames >= 0 && static_cast<std::size_t>(o.frames) < count_)
            count_ = static_cast<std::size_t>(o.frames);
    }

    static std::size_t fixedPictureSize(Options const& o) {
        if (o.format == "dv")
            return dvFrameSize(o.rate);
        if (o.format == "avc-intra")
            return rationalEquals(o.rate, RATE_25) || rationalEquals(o.rate, RATE_50) ? 568832 : 472576;
        if (o.format == "raw")
            return 5091304;
        if (o.format == "mpeg4") {
            MXFRational const whole = roundEditRate(o.rate);
            // With 1000000000 bits per second and a whole rate of 25/1 this gives 1000000000 / 25
            // / 8 = 5000000 bytes. The product is formed in 64 bits, as it can exceed 32.
            return static_cast<std::size_t>(static_cast<std::uint64_t>(o.bitRate ? o.bitRate : 1000000000) *
                                            whole.denominator / whole.numerator / 8);
        }
        throw Failure("the format needs --es");
    }

    // Counts in samples, not bytes. For unit 7 at 29.97 the first loop adds units 5 and 6, 1602 +
    // 1601 = 3203, and one whole sequence before them holds 8008, together 11211. Multiplying n by
    // one unit's length would go wrong, as the lengths differ.
    std::size_t soundOffset(std::size_t n) const {
        std::size_t total = 0;
        for (std::size_t k = n - n % 5; k < n; ++k)
            total += samplesOf(options_.rate, k);
        // Whole five-frame sequences before it.
        std::size_t sequence = 0;
        for (std::size_t k = 0; k < 5; ++k)
            sequence += samplesOf(options_.rate, k);
        return (n / 5) * sequence + total;
    }

    // Copies the current unit, or makes a zero-filled picture when there is no stream. The index
    // current_ + 1 exists because starts_ holds at least count_ + 1 entries.
    boost::shared_ptr<WTQXSourceBuffer> picture() {
        if (es_.empty())
            return boost::make_shared<Bytes>(std::vector<unsigned char>(fixedSize_, 0));
        return boost::make_shared<Bytes>(
            std::vector<unsigned char>(es_.begin() + static_cast<long>(starts_[current_]),
                                       es_.begin() + static_cast<long>(starts_[current_ + 1])));
    }

    Options options_;
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    std::vector<unsigned char> es_;
    std::vector<std::size_t> starts_;
    std::size_t fixedSize_ = 0;
    std::size_t count_ = 0;
    // next_ is what the following nextEditUnit() call will select, current_ what the getters serve
    // now.
    std::size_t next_ = 0;
    std::size_t current_ = 0;
    std::vector<Wav> wavs_;
    std::vector<unsigned char> userBytes_;
};

// The target's folder, for the temporary file and the folder sync.
std::string folderOf(std::string const& path) {
    // dirname may write into its argument and return a pointer into it, so it gets a private,
    // zero-terminated copy. The result becomes a std::string before that copy goes away. A bare
    // file name gives ".".
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back('\0');
    return dirname(copy.data());
}

std::string baseOf(std::string const& path) {
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back('\0');
    return basename(copy.data());
}

int writeFile(Options const& o) {
    // Comes first, so that bad options or unreadable input fail before a temporary file exists.
    auto source = boost::make_shared<ElementarySource>(o);
    std::string const folder = folderOf(o.out);
    // Using the same folder keeps the rename within one file system, where it replaces the target
    // in one step. For out/clip.mxf the pattern is out/.clip.mxf.XXXXXX, and mkstemp overwrites
    // the six X in the buffer.
    std::string temp = folder + "/." + baseOf(o.out) + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int const fd = mkstemp(name.data());
    if (fd < 0)
        throw Failure("cannot create a file in " + folder + ": " + std::strerror(errno));
    // The real name, needed for opening, removing and renaming. mkstemp creates the file for its
    // owner alone, hence the wider mode set next.
    temp = name.data();
    ::fchmod(fd, 0644);
    try {
        {
            // Opens the file a second time by name; fd stays open beside the stream because fsync
            // works on a descriptor.
            auto out = boost::make_shared<std::ofstream>(temp, std::ios::binary | std::ios::trunc);
            if (!*out)
                throw Failure("cannot open " + temp);
            boost::shared_ptr<std::ostream> stream = out;
            boost::shared_ptr<WTQXDriver> driver = createWTQXDriver(source);
            driver->write(createWTQXWriter(stream));
            // Errors of buffered output show up only once the buffer is written, so the state is
            // checked after the flush.
            out->flush();
            if (!*out)
                throw Failure("cannot write " + temp);
            out->close();
        }
        // The stream is closed by now and its bytes are with the system; fsync waits for the disk,
        // which has to happen before the rename makes the final name point to them.
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            throw Failure("cannot sync " + temp);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), o.out.c_str()) != 0) {
        // Saved because unlink may change errno before the message is built.
        int const e = errno;
        ::unlink(temp.c_str());
        throw Failure("cannot rename to " + o.out + ": " + std::strerror(e));
    }
    // Syncing the folder makes the new name itself durable. The file is complete and in place by
    // now, so a failure here is not reported.
    int const dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace

// Exit status 0 means the finished file stands under its name, 2 a Failure, shown with the usage
// text, and 1 another exception.
int main(int argc, char** argv) {
    try {
        return writeFile(parse(argc, argv));
    } catch (Failure const& e) {
        std::cerr << "mxfkit-write: " << e.what() << "\n" << Usage;
        return 2;
    } catch (std::exception const& e) {
        std::cerr << "mxfkit-write: " << e.what() << "\n";
        return 1;
    }
}
