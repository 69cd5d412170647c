// Loading the dat file: its entries become opened files, lists and master metadata; the whole file
// and every sound file's WAVE header are checked before the first edit unit is read.
#include <mxfsplice/DataSource.h>

#include "DataSourceRules.h"

#include <mxfsplice/AcquisitionMetadataSource.h>
#include <mxfsplice/DataFileReader.h>
#include <mxfsplice/WTQXMasterMetadataParser.h>

#include <wtqx/util/assertion.h>
#include <wtqxutil/Path.h>
#include <wtqxutil/StringConvert.h>
#include <wtqxutil/Wave.h>

#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/make_shared.hpp>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

using util::assertion_check;

namespace {

constexpr std::streamsize StreamBufferSize = 64 * 1024;

// A base class rather than a member of the stream: bases are built in order and destroyed in
// reverse, so the bytes exist before the ifstream base and after it. A member would be gone while
// the file buffer still pointed at it.
struct StreamBuffer {
    std::vector<char> bytes = std::vector<char>(StreamBufferSize);
};

// A file stream with a 64 KiB buffer of its own, which outlives the stream.
class BufferedFileStream : private StreamBuffer, public std::ifstream {
public:
    BufferedFileStream(std::string const& path, std::ios_base::openmode mode) {
        // Set before open(), because a file buffer may ignore a new buffer once the file is open.
        rdbuf()->pubsetbuf(bytes.data(), StreamBufferSize);
        open(path, mode);
        if (!is_open())
            throw std::ios_base::failure("cannot open " + path);
    }
};

boost::shared_ptr<std::istream> openFile(std::string const& path, std::ios_base::openmode mode) {
    return boost::make_shared<BufferedFileStream>(path, mode);
}

// The global locale with the classic numeric conventions.
std::locale numberLocale() {
    // Numbers then read the same on any host; under a global locale that groups digits with ".",
    // the text "1.000" could be taken for a thousand.
    return std::locale(std::locale(), std::locale::classic(), std::locale::numeric);
}

} // namespace

// Applies the dat file's entries while it is being read, straight to the data source and to the
// metadata under construction. Files are opened as their entry arrives, so a missing one fails the
// load at once. It keeps a reference to the source and must not outlive it.
class DataSource::DataFileParser : public util::DataFileHandler {
public:
    DataFileParser(DataSource& source, boost::shared_ptr<WTQXDefaultMetadata> metadata)
        : source_(source), metadata_(metadata), parser_(metadata, numberLocale()), locale_(numberLocale()) {}

    // The reader calls this as soon as it has read "[" and a name, so even an incomplete section
    // header fails the load.
    void startSection(std::string const&) override { assertion_check(false, "no sections in .dat file"); }
    void endSection() override { assertion_check(false, "no sections in .dat file"); }

    void entry(std::string const& name, std::string const& value) override {
        if (name == "primaryEssence") {
            source_.primaryEssence_.path = absolute(value);
            source_.openEssence(source_.primaryEssence_);
        } else if (name == "primaryEssenceIndex") {
            File& index = source_.primaryEssenceIndex_;
            index.path = absolute(value);
            index.stream = openFile(index.path, std::ios_base::in);
            // readElementSize() takes its number conventions from this stream.
            index.stream->imbue(locale_);
        } else if (name == "soundEssence") {
            // Every ";" separates: an empty name between two is a name like any other, and fails.
            std::vector<std::string> names;
            boost::algorithm::split(names, value, [](char c) { return c == ';'; });
            for (std::string const& name : names) {
                // The position in the list becomes the channel number, and a second soundEssence
                // entry adds to the list where a second primaryEssence entry would replace the
                // file.
                source_.soundEssence_.push_back(File{absolute(name), nullptr});
                source_.openEssence(source_.soundEssence_.back());
            }
        } else if (name == "xmlMetadata") {
            File& xml = source_.xmlMetadata_;
            xml.path = absolute(value);
            xml.stream = openFile(xml.path, std::ios_base::in | std::ios_base::binary);
        } else if (name == "realTimeMetadata") {
            auto stream = openFile(absolute(value), std::ios_base::in);
            stream->imbue(locale_);
            source_.acquisition_ = boost::make_shared<AcquisitionMetadataSource>(stream);
            if (source_.acquisition_->getStorage() == AcquisitionMetadataSource::ANCData)
                metadata_->ancData = true;
        } else if (name == "audioDiscontinuities") {
            // "100,500;200,900" becomes the pairs 100 to 500 and 200 to 900: from edit unit 100
            // on, readSound() counts audio positions from 500. The separators apply to this value
            // alone, as they live in a temporary locale.
            util::string_convert_facet* facet = util::string_convert_facet::create();
            facet->separator(util::MAP_SEPARATOR, ';')->separator(util::MAP_VALUE_SEPARATOR, ',');
            std::map<long, long> map;
            util::fromString(value, std::locale(locale_, facet), map);
            for (auto const& pair : map)
                source_.discontinuities_.insert(pair);
        } else if (!parser_.entry(name, value) && source_.verbose_) {
            std::cout << "Unrecognized parameter in data file: " << name << " = " << value << std::endl;
        }
    }

private:
    // Names are taken relative to the dat file's folder; an absolute name stands alone.
    std::string absolute(std::string const& name) const {
        // The reader strips blanks before a value but not after it, and splitting at ";" leaves
        // those around each name, so "a.wav ; b.wav" needs the trimming.
        return util::path::combine(util::path::pathpart(source_.datFile_.path),
                                   boost::algorithm::trim_copy(name));
    }

    DataSource& source_;
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    WTQXMasterMetadataParser parser_;
    std::locale locale_;
};

// Opens the file at file.path, which must be set beforehand. Binary mode keeps the bytes
// unchanged, as element sizes are counted in them.
void DataSource::openEssence(File& file) {
    if (util::gio_available()) {
        file.stream = boost::shared_ptr<std::istream>(util::path::create<util::path::gio_istream>(
            file.path, std::ios_base::in | std::ios_base::binary, false, StreamBufferSize));
    } else {
        file.stream = openFile(file.path, std::ios_base::in | std::ios_base::binary);
    }
}

namespace {

using datasource::isAES3;
using datasource::isHDAVCSize;

// Compares a sound file's own header with what the dat file says about it; a mismatch fails the
// load. The caller passes the number of sound files, which is not zero here because it comes from
// looping over them.
void checkWave(util::wave::RIFFChunk const& header, WTQXDefaultMetadata const& m, std::size_t index,
               std::size_t files) {
    assertion_check(m.essenceFormat != ESSENCE_FORMAT_D10, "supported wave essence format");
    assertion_check(m.channelCount / files == header.channels, "wave has correct number of channels");
    assertion_check(m.quantizationBits == header.bitsPerSample, "wave is correct bits per sample");
    // A dat file that lists fewer rates than WAVE files cannot say the rate of this one.
    bool const rateKnown = index < m.audioSamplingRates.size();
    MXFRational const rate = rateKnown ? m.audioSamplingRates[index] : MXFRational{0, 1};
    // Compared by multiplication, so no rounding can hide a difference: a rate of 96000/2 matches
    // 48000 because 96000 equals 48000 * 2. The 64-bit casts keep the product from overflowing.
    assertion_check(rateKnown && rate.denominator != 0 &&
                        static_cast<std::int64_t>(rate.numerator) ==
                            static_cast<std::int64_t>(header.samplesPerSec) * rate.denominator,
                    "wave has correct sample rate");
    // Tag 1 is plain PCM. 0xFFFE is the extensible WAVE format, which gives the real format in the
    // 16-byte subformat GUID.
    bool const pcm = header.formatTag == 1 ||
                     (header.formatTag == 0xFFFE &&
                      std::memcmp(header.subFormat, util::wave::KSDATAFORMAT_SUBTYPE_PCM, 16) == 0);
    assertion_check(pcm, "is PCM audio");
}

} // namespace

// Builds new metadata from the dat file and returns it only when the checks have passed. The files
// and lists of an earlier load are dropped first, since the entry handler adds to them.
boost::shared_ptr<WTQXDefaultMetadata> DataSource::loadDataFile() {
    auto metadata = boost::make_shared<WTQXDefaultMetadata>(identification_);
    xmlMetadata_ = File();
    primaryEssence_ = File();
    primaryEssenceIndex_ = File();
    soundEssence_.clear();
    acquisition_.reset();
    discontinuities_.clear();
    datFile_.stream = openFile(datFile_.path, std::ios_base::in);

    // With true, "${NAME}" in a value is replaced from the environment, and a variable that is not
    // set fails the load.
    auto reader = util::createDataFileReader(true);
    reader->setStream(datFile_.stream);
    reader->setHandler(boost::make_shared<DataFileParser>(*this, metadata));
    // A return of true means that text is left which fits no rule, so the whole file has to parse
    // as one unit. An empty file passes here and fails below for want of a primary essence.
    assertion_check(!reader->readSection(), "valid data file");
    reader.reset();
    datFile_.stream.reset();

    // The dat file may have changed the identification, and the constructor's wins unless the
    // caller chose otherwise.
    if (!identificationFromDataFile_)
        metadata->productIdentification = identification_;

    std::int32_t const format = metadata->essenceFormat;
    if (isAES3(format)) {
        AES3ChannelStatusData block;
        block.sampling_frequency(48000);
        // Replaces just the three bits under 0x1C and keeps the rest of the byte as the block has
        // it.
        block.bytes[0] = static_cast<unsigned char>((block.bytes[0] & ~0x1C) | 0x04);
        // The count comes from the dat file: a count above the sound files present fails the checks
        // below whatever the list holds, so the list is never grown beyond the files there are.
        if (metadata->channelCount <= soundEssence_.size())
            metadata->fixedChannelStatusData.resize(metadata->channelCount, block);
    }

    // initialize() and deliver() use this stream without testing it, and readSound() relies on the
    // file counts checked next.
    assertion_check(bool(primaryEssence_.stream), "has primary essence file");
    assertion_check(format != ESSENCE_FORMAT_D10 || soundEssence_.size() == 1,
                    "has one sound essence file for D-10");
    assertion_check(!isAES3(format) || soundEssence_.size() == metadata->channelCount,
                    "has one sound essence file per AES3 channel");

    for (std::size_t i = 0; i < soundEssence_.size(); ++i) {
        // A file without a WAVE header is accepted unchecked as bare samples. The header is read
        // here, before initialize() measures what is left of the stream.
        auto header = util::wave::readWaveHeader(*soundEssence_[i].stream);
        if (header)
            checkWave(*header, *metadata, i, soundEssence_.size());
    }

    if ((format == ESSENCE_FORMAT_Z83RAW && (metadata->profileAndLevel & 0xF00) == 0x300) ||
        (format == ESSENCE_FORMAT_MPEG_ES && metadata->mpeg4StudioProfile))
        metadata->sourcePackageName.resize(40, L'\0');

    // For these AVC sizes the XML goes into the descriptive metadata, after anything already
    // there, and initialize() leaves the used-up stream alone.
    if (xmlMetadata_.stream && format == ESSENCE_FORMAT_AVC && !isHDAVCSize(*metadata)) {
        metadata->nrtDescriptiveMetadata.append(std::istreambuf_iterator<char>(*xmlMetadata_.stream),
                                                std::istreambuf_iterator<char>());
    }
    return metadata;
}
