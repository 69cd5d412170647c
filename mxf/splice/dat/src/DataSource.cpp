// The data source's edit units: timecode, primary element, sound elements and acquisition metadata of
// each edit unit, read from the files the dat file named.
#include <mxfsplice/DataSource.h>

#include "DataSourceRules.h"

#include <mxfsplice/ANCAcquisitionMetadata.h>
#include <mxfsplice/AcquisitionMetadataSource.h>
#include <mxfsplice/SpliceLabels.h>

#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXPackageMetadata.h>
#include <wtqx/util/assertion.h>
#include <wtqxutil/RepeatableUIDGenerator.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

using util::assertion_check;

namespace {

MXFRational rational(int n, int d) {
    MXFRational r;
    r.numerator = n;
    r.denominator = d;
    return r;
}

bool rateIs(MXFRational const& rate, int n, int d) {
    return rationalEquals(rate, rational(n, d));
}

using datasource::isAES3;
using datasource::isHDAVCSize;

// Packs a two-digit number into one byte with the tens in the high nibble, so 29 becomes 0x29.
// Above 99 the tens are no longer a decimal digit, which is why readTimecode() checks its ranges
// before calling.
unsigned char bcd(unsigned value) {
    return static_cast<unsigned char>(((value / 10) << 4) | (value % 10));
}

// Bytes left between the stream's position and its end, or -1 when it cannot tell.
std::int64_t bytesLeft(std::istream& in) {
    // The end is found by seeking there and back, so the stream stays where it was. The error
    // state is cleared on the failure paths because a stream that cannot seek must still be
    // readable afterwards. An exhausted stream gives 0, which readElement() treats as a known
    // length, unlike -1.
    std::istream::pos_type const here = in.tellg();
    if (here == std::istream::pos_type(-1)) {
        in.clear();
        return -1;
    }
    in.seekg(0, std::ios_base::end);
    std::istream::pos_type const end = in.tellg();
    in.seekg(here);
    if (end == std::istream::pos_type(-1) || !in) {
        in.clear();
        in.seekg(here);
        return -1;
    }
    return static_cast<std::int64_t>(end - here);
}

// Reads of unknown length grow the buffer by at most this much before the bytes are there.
constexpr std::uint64_t ReadStep = 1 << 20;

} // namespace

DataSource::DataSource(WTQXProductIdentification const& identification, bool identificationFromDataFile,
                       std::string const& datFilePath, bool verbose, bool extendedUMID)
    : identification_(identification), identificationFromDataFile_(identificationFromDataFile),
      verbose_(verbose), extendedUMID_(extendedUMID) {
    datFile_.path = datFilePath;
}

DataSource::~DataSource() = default;

// initialize() holds position_ at -1 until it has succeeded, and it returns to -1 at the end of
// the input and when an edit unit fails. From 0 up it counts the edit units delivered.
void DataSource::requireInitialized() const {
    assertion_check(position_ != -1, "is initialized");
}

// Zero means initialized with no edit unit read yet, so the buffers and the timecode hold nothing
// to hand out.
void DataSource::requireData() const {
    assertion_check(position_ > 0, "has data");
}

boost::shared_ptr<WTQXMasterMetadata> DataSource::getMasterMetadata() {
    requireInitialized();
    return metadata_;
}

boost::shared_ptr<MXFUIDGenerator> DataSource::getInstanceUIDGenerator() {
    requireInitialized();
    return uidGenerator_;
}

bool DataSource::hasPictureMetadata() {
    return acquisition_ && acquisition_->getStorage() == AcquisitionMetadataSource::PictureMetadata;
}

bool DataSource::useSingleBodyPartition() {
    // A duration of -1 is one not known yet. deliver() fills it in at the end of the input, so the
    // answer can change from false to true at that point.
    return metadata_ && metadata_->version > 258 && metadata_->essenceFormat == ESSENCE_FORMAT_MPEG_ES &&
           !metadata_->mpeg4StudioProfile && metadata_->duration != -1;
}

bool DataSource::isCBEVideoEssence() {
    // Without an index readElementSize() uses the one computed size and refuses 0, so the elements
    // have to be of constant size. With an index, a computed size of 0 is what marks them as
    // variable.
    if (!primaryEssenceIndex_.stream)
        return true;
    return getPrimaryElementSize() != 0;
}

bool DataSource::isSeekable() {
    return false;
}

bool DataSource::seekEditUnit(long) {
    assertion_check(false, "is seekable");
    return false;
}

// The stamp is a leading 0x81 followed by the timecode bytes that readTimecode() packed for the
// edit unit delivered last. Whatever the copy does not cover stays zero from the value
// initialization.
WTQXUserStamp DataSource::getUserStamp() {
    requireData();
    WTQXUserStamp stamp{};
    stamp[0] = 0x81;
    std::copy(timecode_.begin(), timecode_.end(), stamp.begin() + 1);
    return stamp;
}

WTQXMetadataItems DataSource::getPackageMetadata() {
    requireData();
    return createWTQXPackageMetadata(umid_, std::vector<unsigned char>());
}

WTQXMetadataItems DataSource::getPictureMetadata() {
    requireData();
    return pictureMetadata_;
}

// Hands out the buffer itself, not a copy. The caller must let go of the pointer before the next
// nextEditUnit(), because deliver() refuses to refill a primary or sound buffer that someone else
// still holds. The same holds for the other picture, compound and sound getters.
boost::shared_ptr<WTQXSourceBuffer> DataSource::getD10PictureElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_D10, "has D-10 essence");
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getD10SoundElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_D10, "has D-10 essence");
    // loadDataFile() has made sure that D-10 comes with exactly one sound file, so there is a
    // front buffer.
    return soundBuffers_.front();
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getDVCompoundElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_DV, "has DV essence");
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getMPEGHDPictureElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_MPEG_ES, "has MPEG HD essence");
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getQiraRawPictureElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_Z83RAW, "has Qira Raw essence");
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> DataSource::getAVCPictureElement() {
    requireData();
    assertion_check(metadata_->essenceFormat == ESSENCE_FORMAT_AVC, "has AVC essence");
    return primaryBuffer_;
}

// Channels count from 0 in the order in which the dat file lists its sound files.
boost::shared_ptr<WTQXSourceBuffer> DataSource::getAES3SoundElement(unsigned int channel) {
    requireData();
    assertion_check(isAES3(metadata_->essenceFormat), "has AES3 essence");
    assertion_check(channel < soundBuffers_.size(), "valid channel");
    return soundBuffers_[channel];
}

// Null until an edit unit with acquisition metadata stored as ANC data has been read, so callers
// must test the pointer; unlike the other elements it needs no delivered edit unit.
boost::shared_ptr<WTQXSourceBuffer> DataSource::getANCDataElement() {
    return ancBuffer_;
}

// Empty when the dat file names no XML file, and also for AVC sizes where isHDAVCSize() is false,
// since loadDataFile() has then already moved the text into the descriptive metadata.
std::vector<unsigned char> const& DataSource::getXMLMetadata() {
    requireInitialized();
    return xmlBytes_;
}

bool DataSource::useNoBodyPartitions() {
    return metadata_ && metadata_->essenceFormat == ESSENCE_FORMAT_AVC;
}

// Loads the dat file afresh and resets what the previous run left behind, so it can be called
// again after the end of the input or a failure. The order matters: the metadata decides how the
// XML, the timecode and the UMID are set up.
void DataSource::initialize() {
    position_ = -1;
    metadata_ = loadDataFile();
    uidGenerator_ = createRepeatableInstanceUIDGenerator(metadata_->materialPackageUID);
    xmlBytes_.clear();
    // The stream can be read through just once. This condition is the opposite of the one in
    // loadDataFile(), so exactly one of the two places consumes it.
    if (xmlMetadata_.stream && (metadata_->essenceFormat != ESSENCE_FORMAT_AVC || isHDAVCSize(*metadata_)))
        xmlBytes_.assign(std::istreambuf_iterator<char>(*xmlMetadata_.stream),
                         std::istreambuf_iterator<char>());

    MXFRational const editRate = metadata_->editRate;
    unsigned const base = roundedTimecodeBase(editRate, true);
    // A base that does not fit a byte is passed as 0 rather than wrapped, since 300 would
    // otherwise arrive as a plausible looking 44.
    timecodeCalculator_ = createTimecodeCalculator(static_cast<unsigned char>(base > 255 ? 0 : base),
                                                   metadata_->dropFrame, isHighFrameRate(editRate));
    timecode_.fill(0);
    // The drop-frame flag is set once here; readTimecode() masks with 0xC0 when it writes the
    // frame digits and so carries it from unit to unit.
    if (metadata_->dropFrame)
        timecode_[0] |= 0x40;

    umid_ = metadata_->materialPackageUID;
    if (extendedUMID_) {
        // The extended form is the UMID filled up with zeros to 64 bytes. Byte 12 is its length
        // byte and must agree: 0x33 is 51, and 13 bytes up to and including it plus 51 make 64. A
        // zero length byte is left alone, so an all-zero UMID stays all zero.
        std::vector<unsigned char> bytes = umid_.getBytes();
        bytes.resize(64, 0);
        if (bytes[12] != 0)
            bytes[12] = 0x33;
        umid_ = UMID(bytes);
    }

    // New buffers rather than cleared ones: a caller still holding an element of an earlier run
    // keeps its bytes, and deliver() finds a use count of 1.
    primaryBuffer_ = boost::make_shared<WTQXDefaultBuffer>();
    assertion_check(bool(primaryBuffer_), "successful allocation");
    soundBuffers_.clear();
    for (std::size_t i = 0; i < soundEssence_.size(); ++i)
        soundBuffers_.push_back(boost::make_shared<WTQXDefaultBuffer>());
    ancBuffer_.reset();
    pictureMetadata_.clear();

    // Measured after loadDataFile() has read the WAVE headers, so the count starts where the sound
    // reads will start.
    primaryEssence_.remaining = bytesLeft(*primaryEssence_.stream);
    for (File& sound : soundEssence_)
        sound.remaining = bytesLeft(*sound.stream);
    // Set last, so that a failure in any step above leaves the source uninitialized.
    position_ = 0;
}

bool DataSource::nextEditUnit() {
    requireInitialized();
    try {
        return deliver();
    } catch (...) {
        position_ = -1;
        throw;
    }
}

// Packs the timecode of the edit unit about to be read into timecode_ and returns it as text. The
// unit at position origin gets the start timecode: with start 100 and origin 10, position 0 gives
// 90 and position 10 gives 100.
std::string DataSource::readTimecode() {
    // The sum is formed unsigned so that it wraps instead of overflowing a signed type. It can be
    // negative for units before the origin, and normalize() brings it into the day.
    std::int32_t const n = static_cast<std::int32_t>(static_cast<std::uint32_t>(metadata_->startTimecode) +
                                                     static_cast<std::uint32_t>(position_) -
                                                     static_cast<std::uint32_t>(metadata_->origin));
    std::uint32_t const inDay = timecodeCalculator_->normalize(n);
    unsigned char h = 0, m = 0, s = 0, f = 0, pair = 0;
    timecodeCalculator_->getTimecode(inDay, h, m, s, f, &pair);
    unsigned const base = roundedTimecodeBase(metadata_->editRate, true);
    assertion_check(base == 24 || base == 25 || base == 30, "valid rounded timecode base");
    // The limits keep the BCD digits clear of the flag bits in the same bytes: 29 and 39 pack to
    // 0x29 and 0x39, below the 0xC0 mask, and 79 packs to 0x79, below 0x80.
    assertion_check(h <= 29, "valid tens");
    assertion_check(m <= 79, "valid tens");
    assertion_check(s <= 79, "valid tens");
    assertion_check(f <= 39, "valid tens");
    timecode_[3] = static_cast<unsigned char>((timecode_[3] & 0xC0) | bcd(h));
    timecode_[2] = static_cast<unsigned char>((timecode_[2] & 0x80) | bcd(m));
    timecode_[1] = static_cast<unsigned char>((timecode_[1] & 0x80) | bcd(s));
    timecode_[0] = static_cast<unsigned char>((timecode_[0] & 0xC0) | bcd(f));
    // The bit that tells the second edit unit of a pair from the first sits in the hours byte at
    // base 25 and in the seconds byte at 24 and 30. It is cleared as well as set, because
    // timecode_ keeps its bits between units.
    unsigned char& flagByte = base == 25 ? timecode_[3] : timecode_[1];
    flagByte = static_cast<unsigned char>(pair != 0 ? (flagByte | 0x80) : (flagByte & 0x7F));

    // The line verbose output shows: at a high rate "," or "." marks the first edit unit of a pair.
    char separator = metadata_->dropFrame ? ';' : ':';
    if (isHighFrameRate(metadata_->editRate) && pair == 0)
        separator = metadata_->dropFrame ? ',' : '.';
    char line[32];
    std::snprintf(line, sizeof line, "%02u:%02u:%02u%c%02u", unsigned(h), unsigned(m), unsigned(s), separator,
                  unsigned(f));
    return line;
}

// Finds the size of the next primary element and returns false at the end of the input. With an
// index, the index alone decides how many edit units there are, one line for each; without one,
// the essence file does.
bool DataSource::readElementSize(std::uint32_t& size) {
    if (primaryEssenceIndex_.stream) {
        std::istream& index = *primaryEssenceIndex_.stream;
        std::string line;
        bool read = false;
        if (std::getline(index, line)) {
            std::istringstream number(line);
            // A new string stream starts with the global locale, whose digit grouping could read
            // the number differently from the index's own locale.
            number.imbue(index.getloc());
            long long value = -1;
            // Read through a wider signed type so that "-1" is no number rather than 4294967295.
            if (number >> value && value >= 0 && value <= static_cast<long long>(0xFFFFFFFFu)) {
                size = static_cast<std::uint32_t>(value);
                read = true;
            }
        }
        // Running out of lines is the normal end. A line that holds no usable number, with its
        // line end read, is an error.
        if (!read)
            assertion_check(index.eof(), "read index size");
        return read;
    }
    size = getPrimaryElementSize();
    assertion_check(size != 0, "has index file for VBE essence");
    // Looks ahead without consuming anything. If some bytes are left but fewer than a whole
    // element, this still returns true and readElement() fails, so a truncated file is not taken
    // for a regular end.
    return primaryEssence_.stream->peek() != std::char_traits<char>::eof();
}

void DataSource::readElement(File& file, WTQXDefaultBuffer& buffer, std::uint64_t size) {
    std::istream& in = *file.stream;
    util::buffer& bytes = buffer.buffer();
    if (file.remaining >= 0) {
        // A size from outside is checked against the bytes present before anything is allocated.
        assertion_check(size <= static_cast<std::uint64_t>(file.remaining), "successful read()");
        // The check above bounds this allocation by what the file holds, so a wrong index line
        // cannot ask for gigabytes.
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        assertion_check(!in.fail(), "successful read()");
        file.remaining -= static_cast<std::int64_t>(size);
        return;
    }
    bytes.resize(0);
    std::uint64_t done = 0;
    while (done < size) {
        std::uint64_t const step = std::min(ReadStep, size - done);
        // A size of 2.5 MiB is read as 1, 1 and 0.5 MiB. The address is taken again after growing,
        // as resizing may move the bytes.
        bytes.resize(static_cast<std::size_t>(done + step));
        in.read(reinterpret_cast<char*>(bytes.data() + done), static_cast<std::streamsize>(step));
        assertion_check(!in.fail(), "successful read()");
        done += step;
    }
}

// Reads the sound that belongs to the current edit unit. Where samples do not divide evenly among
// units the sizes vary, so they are worked out from the audio position and not from a fixed count.
void DataSource::readSound() {
    std::int64_t audioPosition = position_;
    // Finds the last discontinuity at or before this edit unit and shifts by its offset. With an
    // entry 100 to 500, position 102 takes audio position 502, while position 99 keeps 99.
    auto const after = discontinuities_.upper_bound(position_);
    if (after != discontinuities_.begin()) {
        auto const at = std::prev(after);
        audioPosition = static_cast<std::int64_t>(static_cast<std::uint64_t>(position_) +
                                                  static_cast<std::uint64_t>(at->second) -
                                                  static_cast<std::uint64_t>(at->first));
    }
    // Negative positions are mirrored, -1 to 0 and -2 to 1, because the rounding below relies on
    // division that truncates non-negative values.
    __int128 const m = audioPosition < 0 ? -static_cast<__int128>(audioPosition) - 1 : audioPosition;
    MXFRational const e = metadata_->editRate;
    std::int32_t const format = metadata_->essenceFormat;
    // The difference of two rounded running totals, so rounding errors do not add up. For 48000 Hz
    // at 30000/1001, A/B is 1601.6 and the units get 1602, 1601, 1602, 1601, 1602 samples, 8008 in
    // five. The 128-bit type keeps A times the position from overflowing.
    auto samples = [&m](__int128 A, __int128 B) {
        return static_cast<std::uint16_t>(
            static_cast<std::uint64_t>((A * (m + 1) + B / 2) / B - (A * m + B / 2) / B));
    };
    auto product = [](int a, int b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b));
    };
    if (isAES3(format)) {
        for (std::size_t i = 0; i < soundEssence_.size(); ++i) {
            MXFRational r = metadata_->getAudioSamplingRate(static_cast<std::uint32_t>(i));
            if (r == mxfutil::UNKNOWN_AUDIO_SAMPLING_RATE || r.denominator == 0)
                r = rational(48000, 1);
            assertion_check(e.numerator != 0, "valid edit rate");
            std::int32_t const A = product(r.numerator, e.denominator);
            std::int32_t const B = product(r.denominator, e.numerator);
            // The product is cut to 32 bits and can therefore be zero though neither factor is, so
            // the test on the numerator does not cover this division.
            assertion_check(B != 0, "valid edit rate");
            // Bits are rounded up to whole bytes: 20 bits take 3, so 1602 samples need 4806 bytes.
            // There is a single channel in each file.
            std::uint64_t const size =
                std::uint64_t(samples(A, B)) * ((metadata_->quantizationBits + 7ull) / 8);
            readElement(soundEssence_[i], *soundBuffers_[i], size);
        }
    } else if (format == ESSENCE_FORMAT_D10) {
        assertion_check(e.numerator != 0, "valid edit rate");
        __int128 const A = static_cast<__int128>(e.denominator) * 48000;
        // At 25/1 there are 1920 samples, which makes 32 * 1920 + 4 = 61444 bytes.
        std::uint64_t const size = 32ull * samples(A, e.numerator) + 4;
        readElement(soundEssence_.front(), *soundBuffers_.front(), size);
    } else {
        assertion_check(false, "valid essence format");
    }
}

// Takes one set from the acquisition source per edit unit, so it must run exactly once for each
// unit delivered to stay in step with the picture.
void DataSource::readAcquisitionMetadata() {
    AcquisitionMetadataSets const sets = acquisition_->nextEditUnit();
    if (!acquisitionCoder_)
        acquisitionCoder_ = createMXFAcquisitionMetadataModelCoder();
    int const storage = acquisition_->getStorage();
    if (storage == AcquisitionMetadataSource::PictureMetadata) {
        pictureMetadata_ = acquisitionCoder_->code(sets);
    } else if (storage == AcquisitionMetadataSource::ANCData) {
        // Created on first use and then refilled, which is why a null buffer tells callers that
        // there is no ANC data.
        if (!ancBuffer_)
            ancBuffer_ = boost::make_shared<WTQXDefaultBuffer>();
        MXFANCFrameValue const frame = MXFANCAcquisitionMetadata::codeANCFrame(
            sets, *acquisitionCoder_, acquisition_->getANCParameters());
        MXFANCAcquisitionMetadata::writeANCFrame(frame, ancBuffer_->buffer());
    } else {
        assertion_check(false, "supported acquisition metadata storage type");
    }
}

// Reads one edit unit in a fixed order: timecode, size, primary element, sound, acquisition
// metadata. The size comes before any element because it also tells whether there is another unit.
bool DataSource::deliver() {
    std::string const timecodeLine = readTimecode();
    std::uint32_t size = 0;
    if (!readElementSize(size)) {
        // By now position_ is the number of units delivered: 100 units with origin 10 give a
        // duration of 90. An input that ends before the origin leaves the duration unknown.
        if (metadata_->duration == -1 && position_ >= metadata_->origin)
            metadata_->duration = position_ - metadata_->origin;
        position_ = -1;
        return false;
    }
    if (verbose_)
        std::cout << timecodeLine << std::endl;
    // The bytes are overwritten in place, so an element a caller still holds would change under
    // it.
    assertion_check(primaryBuffer_.use_count() == 1, "primary essence buffer is available");
    readElement(primaryEssence_, *primaryBuffer_, size);
    for (auto const& buffer : soundBuffers_)
        assertion_check(buffer.use_count() == 1, "sound essence buffer is available");
    readSound();
    if (acquisition_)
        readAcquisitionMetadata();
    // Advanced only after everything was read: the steps above need the zero-based index of this
    // unit, and the getters need a count above 0.
    ++position_;
    return true;
}

// Gives the constant element size in bytes, or 0 when the format has none and an index file is
// needed. Combinations it does not know fail instead of giving 0.
std::uint32_t DataSource::getPrimaryElementSize() {
    assertion_check(bool(metadata_), "is initialized");
    WTQXDefaultMetadata& m = *metadata_;
    MXFRational const e = m.editRate;
    // Returns bytes despite its name. 50000000 bit/s at 25/1 is 2000000 bits or 250000 bytes; at
    // 30000/1001 it is 1668333 bits, cut to 208541 bytes. The product is formed in 64 bits because
    // 50000000 * 1001 already exceeds 32.
    auto bitsPerEditUnit = [&m](MXFRational const& rate) {
        assertion_check(rate.numerator != 0, "valid edit rate");
        std::uint64_t const bits = static_cast<std::uint64_t>(m.bitRate) *
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(rate.denominator)) /
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(rate.numerator));
        return static_cast<std::uint32_t>(bits) / 8;
    };
    switch (m.essenceFormat) {
    case ESSENCE_FORMAT_D10:
        return bitsPerEditUnit(e);
    case ESSENCE_FORMAT_DV:
        if (rateIs(e, 25, 1))
            return 144000;
        assertion_check(rateIs(e, 30000, 1001), "valid edit rate");
        return 120000;
    case ESSENCE_FORMAT_MPEG_ES: {
        if (!m.mpeg4StudioProfile)
            return 0;
        // The size follows the whole-number rate, so 30000/1001 and 30/1 give the same element:
        // 240000000 bit/s makes 1000000 bytes, where the exact rate would make 1001000.
        MXFRational nominal{};
        if (rateIs(e, 24000, 1001) || rateIs(e, 24, 1))
            nominal = rational(24, 1);
        else if (rateIs(e, 25, 1))
            nominal = rational(25, 1);
        else if (rateIs(e, 30000, 1001) || rateIs(e, 30, 1))
            nominal = rational(30, 1);
        else if (rateIs(e, 50, 1))
            nominal = rational(50, 1);
        else if (rateIs(e, 60000, 1001) || rateIs(e, 60, 1))
            nominal = rational(60, 1);
        else
            assertion_check(false, "valid edit rate");
        return bitsPerEditUnit(nominal);
    }
    case ESSENCE_FORMAT_Z83RAW:
        // The size depends on the profile and level alone, with 0 treated like 0x321, except for
        // 0x421 and 0x431, where the display width chooses between two sizes.
        switch (m.profileAndLevel) {
        case 0:
        case 0x321:
            return 10190824;
        case 0x311:
            return 20381672;
        case 0x322:
            return 5091304;
        case 0x331:
            return 6012904;
        case 0x421:
        case 0x431: {
            bool const p421 = m.profileAndLevel == 0x421;
            if (m.displaySize.first == 4096)
                return p421 ? 4915176 : 2949096;
            assertion_check(m.displaySize.first == 2048, "supported display width");
            return p421 ? 1228776 : 737256;
        }
        default:
            assertion_check(false, "supported Qira Raw profile and level");
            return 0;
        }
    case ESSENCE_FORMAT_AVC:
        // Zero sends the other AVC sizes to the index file, through the check in
        // readElementSize().
        if (!isHDAVCSize(m))
            return 0;
        if (rateIs(e, 24000, 1001) || rateIs(e, 24, 1) || rateIs(e, 30000, 1001) || rateIs(e, 30, 1) ||
            rateIs(e, 60000, 1001) || rateIs(e, 60, 1))
            return 472576;
        assertion_check(rateIs(e, 25, 1) || rateIs(e, 50, 1), "valid edit rate");
        return 568832;
    default:
        assertion_check(false, "valid essence format");
        return 0;
    }
}
