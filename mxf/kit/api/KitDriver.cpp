// The driver and its two roads.
#include "KitDriver.h"

#include <wtqx/GenericKLVWriter.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstring>
#include <sstream>

using util::assertion_check;

WTQXSource::~WTQXSource() = default;
WTQXDriver::~WTQXDriver() = default;
WTQXDriverImpl::MetadataFilter::~MetadataFilter() = default;

// Once written_ holds a value it hides the declared duration. Code that compares the declared
// duration with the real one must therefore read it before the written duration is set.
std::int64_t WTQXDriverImpl::MetadataFilter::getDuration() {
    return written_ ? *written_ : ::MetadataFilter::getDuration();
}

boost::shared_ptr<WTQXDriver> createWTQXDriver(boost::shared_ptr<WTQXSource> source) {
    return boost::shared_ptr<WTQXDriver>(new WTQXDriverImpl(source));
}

namespace {

unsigned const KAGSize = 512;
// Also stands for the room of the header partition pack in the footer offset sums of the constant
// road, so a change here moves both.
unsigned const SystemItemSpace = 512;
std::uint32_t const ConstantIndexByteCount = 512;
std::uint64_t const D10DVHeaderByteCount = 0x3E00;
// With 512 bytes for the partition pack and 512 for the index segment, this header ends at
// 0x80000. The next constant is 512 larger because the header partition of the variable road has
// no index, so it ends at the same place.
std::uint64_t const AVCIntraHeaderByteCount = 0x7FC00;
std::uint64_t const AVCHeaderByteCount = 0x7FE00;
std::uint32_t const PictureAlignment = 2048;

bool anyRate(MXFRational const& r, std::initializer_list<MXFRational> rates) {
    for (MXFRational const& c : rates)
        if (rationalEquals(r, c))
            return true;
    return false;
}

// Takes the AES3 element key as a template and patches two bytes: 13 gets the number of sound
// elements, 15 the number of this one. The third of eight channels gets 8 and 2. Both values are
// cut to one byte.
KLVKey soundElementKey(std::uint32_t channelCount, std::uint32_t channel) {
    std::array<unsigned char, 16> bytes;
    for (std::size_t i = 0; i < 16; ++i)
        bytes[i] = AES3_SOUND_ELEMENT[i];
    bytes[13] = static_cast<unsigned char>(channelCount);
    bytes[15] = static_cast<unsigned char>(channel);
    return KLVKey(bytes);
}

// Byte 14 of a partition pack key is the status: 1 and 3 are open, 2 and 4 closed. The finishing
// code uses this to learn what the header promised.
bool isClosed(KLVKey const& partitionKey) {
    return partitionKey[14] == 2 || partitionKey[14] == 4;
}

} // namespace

// ---- building blocks ----

std::uint16_t WTQXDriverImpl::audioSamplesPerEditUnit(MXFRational const& p, MXFRational const& a) {
    assertion_check(a.numerator != 0, "valid edit rate");
    std::int64_t const num = static_cast<std::int64_t>(p.numerator) * a.denominator - 1 +
                             static_cast<std::int64_t>(p.denominator) * a.numerator;
    std::int64_t const den = static_cast<std::int64_t>(p.denominator) * a.numerator;
    return static_cast<std::uint16_t>(static_cast<std::int32_t>(num / den));
}

// Space that a KLV of klv bytes takes on the grid. Where it does not end on the grid, a filler
// needs at least 20 bytes for its own key and length, so those are added before rounding up. With
// a grid of 512, 1000 becomes 1024, but 1010 becomes 1536, since the 14 bytes left before 1024
// cannot hold a filler.
std::uint64_t WTQXDriverImpl::alignedSpace(std::uint64_t klv, std::uint64_t alignment) {
    if (klv % alignment == 0)
        return klv;
    return (klv + 20 + alignment - 1) / alignment * alignment;
}

// Each size here, plus 24 bytes for a 16-byte key and an 8-byte length, is an exact multiple of
// the alignment chosen in startConstantRoad, so the picture needs no filler. For 0x0322, 5091304 +
// 24 = 5091328 = 1243 * 4096. A new size should keep to this, or the edit unit grows by a filler.
std::uint32_t WTQXDriverImpl::rawFrameSize(std::uint16_t pl, std::uint32_t width) {
    switch (pl) {
    case 0:
    case 0x0321:
        return 10190824;
    case 0x0311:
        return 20381672;
    case 0x0322:
        return 5091304;
    case 0x0331:
        return 6012904;
    case 0x0421:
        assertion_check(width == 2048 || width == 4096, "supported display width");
        return width == 4096 ? 4915176 : 1228776;
    case 0x0431:
        assertion_check(width == 2048 || width == 4096, "supported display width");
        return width == 4096 ? 2949096 : 737256;
    default:
        assertion_check(false, "supported Qira Raw profile and level");
        return 0;
    }
}

// The value size of a constant-size AVC picture. Both sizes are multiples of 512 already, so the
// key and length push the element into a further block: 472576 takes 473088 bytes in the edit
// unit.
std::uint32_t WTQXDriverImpl::avcIntraFrameSize(MXFRational const& r) {
    if (anyRate(r, {RATE_23_98, RATE_24, RATE_29_97, RATE_30, RATE_59_94, RATE_60}))
        return 472576;
    assertion_check(anyRate(r, {RATE_25, RATE_50}), "valid edit rate");
    return 568832;
}

// The grid on which index segments of the variable road are padded. It grows with the rate because
// a segment spans about ten seconds, some 240 entries at 24 and 600 at 60. The writer gets the
// same value through setIndexSegmentAlignment, and the byte counts announced in the partition
// packs rely on both being equal.
std::uint32_t WTQXDriverImpl::indexSegmentAllowance(MXFRational const& r) {
    if (anyRate(r, {RATE_23_98, RATE_24, RATE_25}))
        return 4096;
    if (anyRate(r, {RATE_29_97, RATE_30}))
        return 5120;
    if (anyRate(r, {RATE_50}))
        return 8192;
    assertion_check(anyRate(r, {RATE_59_94, RATE_60}), "valid edit rate");
    return 9728;
}

// Looks for start codes 00 00 01 and reads the NAL type from the low five bits of the byte after
// each. The first slice decides: type 5 (0x65, say) is an IDR picture, type 1 (0x41) is not. Other
// units, such as parameter sets (0x67, type 7), are passed over.
bool WTQXDriverImpl::isIDRAccessUnit(unsigned char const* data, std::size_t size) {
    std::size_t i = 0;
    // Written as a sum because size - 3 would wrap around for inputs shorter than three bytes.
    while (i + 3 <= size) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) {
            ++i;
            continue;
        }
        i += 3;
        assertion_check(i < size, "valid AVC NAL");
        unsigned char const header = data[i];
        // The top bit of a NAL header must be zero in valid AVC data.
        assertion_check((header & 0x80) == 0, "valid AVC NAL");
        unsigned const type = header & 0x1F;
        if (type == 5)
            return true;
        if (type == 1)
            return false;
        ++i;
    }
    assertion_check(false, "valid AVC access unit");
    return false;
}

// Encodes the segment into a string just to measure it. The partition pack comes before the index
// and has to state its byte count, so the size must be known before the index is written.
std::uint64_t WTQXDriverImpl::codedSegmentSize(MXFIndexTableSegment const& segment) {
    std::ostringstream aside;
    {
        GenericKLVWriter writer(aside);
        MXFIndexCoder coder(writer);
        coder.startIndex();
        coder.handle(segment);
        coder.endIndex();
    }
    return aside.str().size();
}

// The format is unknown until start reads the metadata, so -1 marks it as unset. The pack version
// 1.2 is a starting value that either road replaces with the version from the metadata.
WTQXDriverImpl::WTQXDriverImpl(boost::shared_ptr<WTQXSource> source)
    : source_(source), editUnits_(0), pictureMetadata_(false), format_(-1), partitionLimit_(0),
      unitsInPartition_(0), singleBodyPartition_(false) {
    pack_.majorVersion = 1;
    pack_.minorVersion = 2;
}

WTQXDriverImpl::~WTQXDriverImpl() {
    mpegIndexer_.reset();
    avcIndexer_.reset();
}

// writer_ and filter_ are set by start and dropped by finish, so a call before the one or after
// the other fails here.
void WTQXDriverImpl::requireStarted() {
    assertion_check(static_cast<bool>(writer_), "writer is present");
    assertion_check(static_cast<bool>(source_), "source is present");
    assertion_check(static_cast<bool>(filter_), "master metadata is present");
}

// Picks the road from the metadata and, for AVC, from the source. It is asked again for each edit
// unit and in finish, so the answers behind it must stay the same from start to finish: the two
// roads keep different state.
WTQXDriverImpl::Road WTQXDriverImpl::chooseRoad() {
    std::int32_t const format = metadata().getEssenceFormat();
    switch (format) {
    case ESSENCE_FORMAT_D10:
    case ESSENCE_FORMAT_DV:
    case ESSENCE_FORMAT_Z83RAW:
        return Road::constant;
    case ESSENCE_FORMAT_MPEG_ES:
        return metadata().isMPEG4StudioProfile() ? Road::constant : Road::variable;
    case ESSENCE_FORMAT_AVC:
        return source_->isCBEVideoEssence() ? Road::constant : Road::variable;
    default:
        assertion_check(false, "valid essence format");
        return Road::constant;
    }
}

// The whole run in one call. A caller who wants to step through the edit units uses the same three
// parts in this order.
void WTQXDriverImpl::write(boost::shared_ptr<WTQXWriter> writer) {
    start(writer);
    writeEditUnits();
    finish();
}

void WTQXDriverImpl::start(boost::shared_ptr<WTQXWriter> writer) {
    assertion_check(static_cast<bool>(writer), "writer is present");
    assertion_check(static_cast<bool>(source_), "source is present");
    boost::shared_ptr<WTQXMasterMetadata> const master = source_->getMasterMetadata();
    assertion_check(static_cast<bool>(master), "master metadata is present");
    writer_ = writer;
    // The filter lets the driver put in its own defaults and the written duration while the rest
    // comes from the master metadata. It must exist before the checks below, which read through
    // metadata().
    filter_.reset(new MetadataFilter(master));
    // Essence and index are found through their stream ids (0 names neither): metadata read from a
    // damaged file may have lost them, and a file written so has essence no reader can place.
    assertion_check(metadata().getBodySID() != 0 && metadata().getIndexSID() != 0 &&
                        metadata().getBodySID() != metadata().getIndexSID(),
                    "valid BodySID and IndexSID");
    MXFRational const rate = metadata().getEditRate();
    calculator_ = createTimecodeCalculator(static_cast<unsigned char>(roundedTimecodeBase(rate, true)),
                                           metadata().isDropFrame(), isHighFrameRate(rate));
    Road const road = chooseRoad();
    format_ = metadata().getEssenceFormat();
    // Set before the road starts, because the road derives the partition pack version from
    // getVersion().
    if (format_ == ESSENCE_FORMAT_D10 || format_ == ESSENCE_FORMAT_DV)
        filter_->setDefaultVersion(0x0102);
    if (road == Road::constant)
        startConstantRoad();
    else
        startVariableRoad();
    editUnits_ = 0;
}

void WTQXDriverImpl::writeEditUnits() {
    requireStarted();
    while (source_->nextEditUnit())
        writeEditUnit();
}

// Writes the edit unit the source stands on; moving the source on is the job of the caller, as in
// writeEditUnits.
void WTQXDriverImpl::writeEditUnit() {
    requireStarted();
    if (chooseRoad() == Road::constant)
        writeConstantEditUnit();
    else
        writeVariableEditUnit();
    // Counted after the write, so during the write it is the zero-based position. The timecode
    // stamp and the test for the first edit unit depend on that.
    ++editUnits_;
}

// Closes the file, then drops what belonged to this run. start has to be called again before more
// edit units can be written.
void WTQXDriverImpl::finish() {
    requireStarted();
    if (chooseRoad() == Road::constant)
        finishConstantRoad();
    else
        finishVariableRoad();
    filter_.reset();
    writer_.reset();
    generator_.reset();
    calculator_.reset();
    mpegIndexer_.reset();
    avcIndexer_.reset();
    kept_.clear();
}

// Turns a layout entry into the matching call on the source, so that the constant road can walk
// elements_ without knowing the format. channel counts for aes3 alone. An empty result is caught
// by the check in writeElement.
boost::shared_ptr<WTQXSourceBuffer> WTQXDriverImpl::buffer(Getter getter, std::uint32_t channel) {
    switch (getter) {
    case Getter::d10Picture:
        return source_->getD10PictureElement();
    case Getter::d10Sound:
        return source_->getD10SoundElement();
    case Getter::dvCompound:
        return source_->getDVCompoundElement();
    case Getter::mpegPicture:
        return source_->getMPEGHDPictureElement();
    case Getter::rawPicture:
        return source_->getQiraRawPictureElement();
    case Getter::avcPicture:
        return source_->getAVCPictureElement();
    case Getter::aes3:
        return source_->getAES3SoundElement(channel);
    case Getter::anc:
        return source_->getANCDataElement();
    }
    return {};
}

// A generator from the source takes precedence over the default one. This has to run before the
// header metadata and the first index segment, since both draw on generator_.
void WTQXDriverImpl::takeGenerator() {
    generator_ = source_->getInstanceUIDGenerator();
    if (!generator_)
        generator_.reset(new WTQXDefaultUIDGenerator());
}

// Builds the model anew from the filter at each call. That is why the copy in the footer can carry
// the written duration and modification date set after the header went out.
void WTQXDriverImpl::writeHeaderMetadata() {
    WTQXMetadataHandler& handler = writer_->getMetadataHandler();
    handler.startMetadata();
    MXFModelObjects objects;
    objects.push_back(createWTQXMetadataModel(filter_, generator_));
    handler.model(objects);
    handler.endMetadata();
}

// Prepares the parts of the system item that are the same for the whole file; writeSystemItem adds
// the stamp and the count. format_ must be set already. With both sound and ANC data the bitmap is
// 0x58 | 0x04 | 0x02 = 0x5E.
void WTQXDriverImpl::setSystemValues(bool hasSound, bool hasANC) {
    MXFRational const rate = metadata().getEditRate();
    system_.systemMetadataBitmap =
        static_cast<std::uint8_t>(0x58 | (hasSound ? 0x04 : 0x00) | (hasANC ? 0x02 : 0x00));
    system_.contentPackageRate = contentPackageRateCode(rate);
    system_.contentPackageType = 0;
    system_.channelHandle = 0;
    system_.creationDateTimeStamp.fill(0);
    system_.label = systemItemLabel(format_, metadata().getBitRate(), rate, hasSound, hasANC);
    pictureMetadata_ = source_->hasPictureMetadata();
}

void WTQXDriverImpl::writeSystemItem() {
    WTQXUserStamp stamp = source_->getUserStamp();
    // A zero first byte means the source has no stamp of its own. One is then made from the
    // timecode at the current position.
    if (stamp[0] == 0) {
        auto const made = timecodeUserStamp(*calculator_, metadata(), static_cast<std::uint32_t>(editUnits_));
        std::copy(made.begin(), made.end(), stamp.begin());
    }
    std::copy(stamp.begin(), stamp.end(), system_.userDateTimeStamp.begin());
    MXFSDTICPSystemHandler& system = writer_->getSDTICPSystemHandler();
    system.systemMetadata(system_);
    // Raised after the item went out, so the next edit unit gets the next number. The cast lets it
    // wrap from 65535 to 0.
    system_.continuityCount = static_cast<std::uint16_t>(system_.continuityCount + 1);
    system.packageMetadata(source_->getPackageMetadata());
    if (pictureMetadata_)
        system.pictureMetadata(source_->getPictureMetadata());
}

// Offers the element to the handler before passing it on. The handler may decline, and then
// nothing is written, or name a destination, in which case the bytes are copied there and that
// pointer is passed on. An element of length zero is still delivered, with a null pointer unless a
// destination was named, and without reading the buffer.
void WTQXDriverImpl::writeElement(MXFGCEssenceHandler& essence, Kind kind, KLVKey const& key,
                                  boost::shared_ptr<WTQXSourceBuffer> const& buffer) {
    assertion_check(static_cast<bool>(buffer), "element is present");
    unsigned long const n = static_cast<unsigned long>(buffer->size());
    unsigned char* destination = nullptr;
    if (!essence.wantsEssence(key, n, destination))
        return;
    unsigned char const* data = n != 0 ? buffer->get() : nullptr;
    if (destination != nullptr && n != 0) {
        std::memcpy(destination, data, n);
        data = destination;
    }
    switch (kind) {
    case Kind::picture:
        essence.pictureElement(key, data, n);
        break;
    case Kind::sound:
        essence.soundElement(key, data, n);
        break;
    case Kind::data:
        essence.dataElement(key, data, n);
        break;
    case Kind::compound:
        essence.compoundElement(key, data, n);
        break;
    }
}

// Bytes of one channel's element: samples per edit unit times bytes per sample. The channel's own
// rate counts only where `channelRate` (constant road, formats 2, 4 and 5).
std::uint32_t WTQXDriverImpl::channelBytes(std::uint32_t channel, bool channelRate) {
    MXFRational rate{48000, 1};
    if (channelRate) {
        MXFRational const r = metadata().getAudioSamplingRate(channel);
        // A rate with a zero part would divide by zero in audioSamplesPerEditUnit, so 48000/1
        // stays in force.
        if (r.numerator != 0 && r.denominator != 0)
            rate = r;
    }
    std::uint16_t const samples = audioSamplesPerEditUnit(rate, metadata().getEditRate());
    // Bits are rounded up to whole bytes: 16 give 2, 20 and 24 give 3. At 25 edit units per
    // second, 24-bit sound takes 1920 * 3 = 5760 bytes.
    std::uint16_t const width = static_cast<std::uint16_t>((metadata().getQuantizationBits() + 7) / 8);
    return static_cast<std::uint32_t>(samples) * width;
}

// A declared duration that the edit units written do not meet.
bool WTQXDriverImpl::durationMismatch() {
    std::int64_t const declared = metadata().getDuration();
    return declared != -1 && static_cast<std::uint64_t>(declared) != editUnits_;
}

// The header partition pack was written closed for a duration the file does not have: it becomes
// open and incomplete, pointing at the footer that was actually written. A writer that cannot
// reposition its stream (or a caller's decorator without this face) leaves it to its caller.
void WTQXDriverImpl::reopenHeader(MXFPartitionValue header) {
    auto* rewriter = dynamic_cast<WTQXPartitionPackRewriter*>(writer_.get());
    if (rewriter == nullptr)
        return;
    std::vector<std::uint64_t> const offsets = rewriter->partitionOffsets();
    if (offsets.empty())
        return;
    // The footer is the last partition started, so its offset is the last in the list. header is a
    // copy, which leaves headerPack_ as it was.
    header.footerPartition = offsets.back();
    rewriter->rewritePartitionPack(0, OPEN_INCOMPLETE_HEADER_PARTITION, header);
}

// ---- constant-bytes road ----

void WTQXDriverImpl::startConstantRoad() {
    MetadataFilter& m = metadata();
    MXFRational const rate = m.getEditRate();
    std::uint32_t const bitRate = m.getBitRate();
    std::uint32_t const channels = m.getChannelCount();
    bool const hasSound = channels != 0;
    bool const hasANC =
        (format_ == ESSENCE_FORMAT_D10 || format_ == ESSENCE_FORMAT_DV) ? false : m.hasANCData();
    std::uint16_t const version = m.getVersion();
    // The version holds the major part in the high byte and the minor in the low: 0x0102 is 1.2.
    pack_.majorVersion = static_cast<std::uint16_t>(version >> 8);
    pack_.minorVersion = static_cast<std::uint16_t>(version & 0xFF);
    pack_.kagSize = KAGSize;
    pack_.operationalPattern = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
    pack_.essenceContainers = essenceContainerLabels(format_, bitRate, rate, hasSound, hasANC);
    takeGenerator();

    // The element layout of every edit unit.
    elements_.clear();
    // Records an element with the space it takes: 16 bytes of key, the length field, the value and
    // any filler. For 5760 bytes of sound that is 5780, which becomes 6144 on the 512 grid.
    auto add = [this](Kind kind, Getter getter, KLVKey const& key, std::uint32_t channel, std::uint64_t value,
                      std::uint64_t lengthSize = 4, std::uint64_t alignment = KAGSize) {
        elements_.push_back(
            Element{kind, getter, key, channel, alignedSpace(16 + lengthSize + value, alignment)});
    };
    auto addChannels = [&](bool channelRate) {
        for (std::uint32_t c = 0; c < channels; ++c)
            add(Kind::sound, Getter::aes3, soundElementKey(channels, c), c, channelBytes(c, channelRate));
    };
    std::uint32_t width = m.getDisplaySize().first;
    switch (format_) {
    case ESSENCE_FORMAT_D10: {
        // Bits per second divided by edit units per second, then by 8. 50,000,000 at 25/1 gives
        // 250,000 bytes, which take 250,368 with key, length and filler. Multiplying by the
        // denominator first keeps the precision for rates such as 30000/1001.
        std::uint64_t const picture = static_cast<std::uint64_t>(bitRate) *
                                      static_cast<std::uint64_t>(rate.denominator) /
                                      static_cast<std::uint64_t>(rate.numerator) / 8;
        add(Kind::picture, Getter::d10Picture, D10_PICTURE_ELEMENT, 0, picture);
        // The D10 sound element has a 4-byte header and then eight channels of 4 bytes for each
        // sample. At 25/1 that is 4 + 32 * 1920 = 61444 bytes, whatever the number of channels in
        // the metadata.
        add(Kind::sound, Getter::d10Sound, D10_SOUND_ELEMENT, 0,
            4 + 32 * static_cast<std::uint64_t>(audioSamplesPerEditUnit(MXFRational{48000, 1}, rate)));
        break;
    }
    case ESSENCE_FORMAT_DV:
        add(Kind::compound, Getter::dvCompound, DV_COMPOUND_ELEMENT, 0, dvFrameSize(rate));
        addChannels(false);
        break;
    case ESSENCE_FORMAT_MPEG_ES: {
        // Here the bit rate is divided by the result of roundEditRate, not by the edit rate itself
        // as for D10.
        MXFRational const whole = roundEditRate(rate);
        std::uint64_t const picture = static_cast<std::uint64_t>(bitRate) *
                                      static_cast<std::uint64_t>(whole.denominator) /
                                      static_cast<std::uint64_t>(whole.numerator) / 8;
        add(Kind::picture, Getter::mpegPicture, MPEG_FRAME_WRAP_ELEMENT, 0, picture);
        addChannels(true);
        if (hasANC) {
            // The room for ANC data follows the picture width, with 2048 treated as 1920. A width
            // of 1920 gives 11520 bytes, or 5760 at high frame rates.
            std::uint32_t const w = width == 2048 ? 1920 : width;
            add(Kind::data, Getter::anc, ANC_DATA_ELEMENT, 0, isHighFrameRate(rate) ? w * 3 : w * 6);
        }
        break;
    }
    case ESSENCE_FORMAT_Z83RAW: {
        std::uint16_t const pl = m.getProfileAndLevel();
        // Raw pictures have an 8-byte length field, which writeConstantEditUnit must match when it
        // writes them, and a coarser grid of 4096 or 8192.
        add(Kind::picture, Getter::rawPicture, Z83RAW_FRAME_WRAP_ELEMENT, 0, rawFrameSize(pl, width), 8,
            (pl & 0x0F) == 2 ? 4096 : 8192);
        addChannels(true);
        if (hasANC)
            add(Kind::data, Getter::anc, ANC_DATA_ELEMENT, 0, 11520);
        break;
    }
    default:
        // chooseRoad lets no other format than AVC reach this branch.
        add(Kind::picture, Getter::avcPicture, MPEG_FRAME_WRAP_ELEMENT, 0, avcIntraFrameSize(rate));
        addChannels(true);
        // With 20 bytes of key and length these come to 2560 and 5632, both multiples of 512, so
        // no filler is needed. The variable road uses the same two totals as its multiples.
        if (hasANC)
            add(Kind::data, Getter::anc, ANC_DATA_ELEMENT, 0, m.isProgressive() ? 2540 : 5612);
        break;
    }

    segment_ = MXFIndexTableSegment();
    segment_.indexEditRate = rate;
    segment_.indexSID = m.getIndexSID();
    segment_.bodySID = m.getBodySID();
    // The system item comes first, so the first element starts at 512. Each further entry is the
    // sum of the spaces before it, and the sum after the last one is the size of the edit unit.
    // The entries must keep the order of elements_, in which the elements are written.
    std::uint64_t offset = SystemItemSpace;
    segment_.deltaEntryArray.push_back(MXFDeltaEntry{0, 0, 0});
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        segment_.deltaEntryArray.push_back(MXFDeltaEntry{0, 0, static_cast<std::uint32_t>(offset)});
        offset += elements_[i].space;
    }
    segment_.editUnitByteCount = static_cast<std::uint32_t>(offset);

    writer_->setIndexSegmentAlignment(KAGSize);
    MXFStructureHandler& structure = writer_->getStructureHandler();
    structure.startStream();

    std::uint64_t headerBytes = 0;
    std::uint32_t const h = hasANC ? 1 : 0;
    switch (format_) {
    case ESSENCE_FORMAT_D10:
    case ESSENCE_FORMAT_DV:
        headerBytes = D10DVHeaderByteCount;
        break;
    case ESSENCE_FORMAT_MPEG_ES:
        // Eight channels and ANC data give 14 * 1024 = 14336 bytes, and 13824 for versions below
        // 1.3.
        headerBytes = (channels + h + 5) * 1024ull - (version < 0x0103 ? 512 : 0);
        break;
    case ESSENCE_FORMAT_Z83RAW:
        headerBytes = (m.getProfileAndLevel() & 0x0F00) == 0x0400 ? (channels + h + 11) * 1024ull + 512
                                                                  : (channels + h + 5) * 1024ull;
        break;
    default:
        headerBytes = AVCIntraHeaderByteCount;
        break;
    }
    pack_.bodySID = segment_.bodySID;
    pack_.indexSID = segment_.indexSID;
    pack_.indexByteCount = ConstantIndexByteCount;
    pack_.headerByteCount = headerBytes;
    pack_.thisPartition = 0;
    pack_.previousPartition = 0;
    pack_.bodyOffset = 0;
    assertion_check(segment_.editUnitByteCount != 0, "non-zero editUnitByteCount");
    std::int64_t const duration = m.getDuration();
    // Pack, header metadata, index and the declared edit units add up to where the footer will
    // stand. Without a declared duration the place is unknown and 0 says so.
    pack_.footerPartition = duration == -1
                                ? 0
                                : SystemItemSpace + headerBytes + ConstantIndexByteCount +
                                      static_cast<std::uint64_t>(duration) * segment_.editUnitByteCount;
    // A declared duration is trusted at this point, so the header is written closed and complete.
    // finishConstantRoad checks the promise against the number of edit units and takes it back if
    // it was not met.
    headerKey_ = duration == -1 ? OPEN_INCOMPLETE_HEADER_PARTITION : CLOSED_COMPLETE_HEADER_PARTITION;
    // Kept because pack_ is reused for the footer, while finishing still needs the header's byte
    // count and perhaps the whole pack to rewrite it.
    headerPack_ = pack_;
    structure.startPartition(headerKey_, pack_, 512);
    writeHeaderMetadata();
    MXFIndexHandler& index = writer_->getIndexHandler();
    index.startIndex();
    // Made once: a copy of the index in the footer is the same segment with the same id.
    segment_.instanceUID = generator_->create();
    index.handle(segment_);
    index.endIndex();
    writer_->getGCStructureHandler().startEssence(0);
    setSystemValues(hasSound, hasANC);
}

// Writes the system item and then the elements in layout order, each within the space recorded for
// it. The index has no entries per edit unit, so an edit unit that strays from this layout would
// put all later offsets out.
void WTQXDriverImpl::writeConstantEditUnit() {
    MXFGCStructureHandler& gc = writer_->getGCStructureHandler();
    MXFGCEssenceHandler& essence = writer_->getGCEssenceHandler();
    gc.startEditUnit();
    gc.startSlice();
    gc.startCBEDelta(SystemItemSpace);
    writeSystemItem();
    gc.endCBEDelta();
    for (Element const& e : elements_) {
        gc.startCBEDelta(static_cast<unsigned long>(e.space));
        bool const raw = e.getter == Getter::rawPicture;
        // 0x87 announces seven length bytes, eight with itself, as the layout assumes for raw
        // pictures. The three bytes after 0x83 reach 16,777,215, too few for the largest raw frame
        // of 20,381,672. The short form is restored at once for the sound and data elements, which
        // are laid out with four.
        if (raw)
            essence.changeBERLengthForm(0x87);
        writeElement(essence, e.kind, e.key, buffer(e.getter, e.channel));
        if (raw)
            essence.changeBERLengthForm(0x83);
        gc.endCBEDelta();
    }
    gc.endSlice();
    gc.endEditUnit();
}

// Ends the essence, then decides what the footer has to repeat. That depends on whether the header
// was closed, whether its duration was met, and the format. The byte counts set in pack_ then
// steer what is written, so the pack and the content agree.
void WTQXDriverImpl::finishConstantRoad() {
    MXFStructureHandler& structure = writer_->getStructureHandler();
    writer_->getGCStructureHandler().endEssence();
    structure.endPartition(headerKey_);
    assertion_check(segment_.editUnitByteCount != 0, "non-zero editUnitByteCount");

    // Both values are read before setWrittenDuration below changes what getDuration returns.
    bool const mismatch = durationMismatch();
    std::int64_t const duration = metadata().getDuration();
    bool const closed = isClosed(headerKey_);
    std::uint64_t const startHeaderBytes = headerPack_.headerByteCount;
    // Where the footer stands: after the edit units actually written.
    pack_.footerPartition =
        SystemItemSpace + startHeaderBytes + ConstantIndexByteCount + editUnits_ * segment_.editUnitByteCount;
    pack_.bodyOffset = 0;
    pack_.bodySID = 0;

    KLVKey footerKey = COMPLETE_FOOTER_PARTITION;
    bool rip = true;
    if (mismatch) {
        // Header metadata with the real length, and the index, follow in the footer.
        metadata().setWrittenDuration(static_cast<std::int64_t>(editUnits_));
        pack_.headerByteCount = format_ == ESSENCE_FORMAT_AVC ? AVCIntraHeaderByteCount : startHeaderBytes;
        pack_.indexByteCount = ConstantIndexByteCount;
        pack_.indexSID = segment_.indexSID;
    } else if (format_ == ESSENCE_FORMAT_D10 || format_ == ESSENCE_FORMAT_DV) {
        // A closed D10 or DV file has said everything in its header, so its footer is an empty
        // partition and no random index follows. An open one gets metadata, index and random
        // index.
        pack_.headerByteCount = closed ? 0 : D10DVHeaderByteCount;
        pack_.indexByteCount = closed ? 0 : ConstantIndexByteCount;
        pack_.indexSID = closed ? 0 : segment_.indexSID;
        rip = !closed;
    } else {
        // For MPEG and raw the header byte count from the start remains, so their footer repeats
        // the metadata even after a closed header. For AVC that happens only after an open one.
        // The index is not repeated, since the copy in the header already covers constant edit
        // units.
        if (format_ == ESSENCE_FORMAT_AVC)
            pack_.headerByteCount = closed ? 0 : AVCIntraHeaderByteCount;
        pack_.indexByteCount = 0;
        pack_.indexSID = 0;
        footerKey = duration == -1 ? INCOMPLETE_FOOTER_PARTITION : COMPLETE_FOOTER_PARTITION;
    }
    structure.startPartition(footerKey, pack_, 0);
    if (pack_.headerByteCount != 0) {
        // Only where the footer metadata supersedes the header's is the modification date given a
        // new default.
        if (!closed || mismatch)
            metadata().setDefaultLastModifiedDate(MXFTimestamp());
        writeHeaderMetadata();
    }
    if (pack_.indexByteCount != 0) {
        MXFIndexHandler& index = writer_->getIndexHandler();
        index.startIndex();
        index.handle(segment_);
        index.endIndex();
    }
    structure.endPartition(footerKey);
    if (rip)
        structure.randomIndex(MXFRandomIndex());
    structure.endStream(false);
    // An open header made no promise about the duration and can stay. The rewrite comes last, when
    // the offset of the footer is known.
    if (mismatch && closed)
        reopenHeader(headerPack_);
}

// ---- variable-bytes road ----

std::uint32_t WTQXDriverImpl::variableHeaderByteCount() {
    if (format_ == ESSENCE_FORMAT_AVC)
        return AVCHeaderByteCount;
    std::uint32_t const h = metadata().hasANCData() ? 1 : 0;
    std::uint32_t bytes =
        (metadata().getChannelCount() + h + 5) * 1024 - (metadata().getVersion() < 0x0103 ? 512 : 0);
    return bytes < D10DVHeaderByteCount ? static_cast<std::uint32_t>(D10DVHeaderByteCount) : bytes;
}

// Picture sizes are unknown in advance here, so the index is gathered while writing and no footer
// offset is computed. The header partition is written and ended at once; the first edit unit then
// opens the essence through newVariablePartition.
void WTQXDriverImpl::startVariableRoad() {
    MetadataFilter& m = metadata();
    MXFRational const rate = m.getEditRate();
    std::uint32_t const channels = m.getChannelCount();
    bool const hasANC = m.hasANCData();
    std::uint16_t const version = m.getVersion();
    pack_.majorVersion = static_cast<std::uint16_t>(version >> 8);
    pack_.minorVersion = static_cast<std::uint16_t>(version & 0xFF);
    pack_.kagSize = KAGSize;
    pack_.operationalPattern = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
    // AVC essence follows without a body partition of its own, so the header pack names its
    // stream. MPEG essence goes into body partitions, and its header pack has 0.
    pack_.bodySID = format_ == ESSENCE_FORMAT_AVC ? m.getBodySID() : 0;
    pack_.essenceContainers = essenceContainerLabels(format_, m.getBitRate(), rate, channels != 0, hasANC);
    takeGenerator();
    singleBodyPartition_ = source_->useSingleBodyPartition();
    kept_.clear();

    segment_ = MXFIndexTableSegment();
    segment_.indexEditRate = rate;
    segment_.indexSID = m.getIndexSID();
    segment_.bodySID = m.getBodySID();
    segment_.sliceCount = 1;
    segment_.deltaEntryArray.push_back(MXFDeltaEntry{0, 0, 0});
    // The picture follows the system item at 512. The -1 marks pictures that may be stored out of
    // display order; with a GOP length of 1 there is no reordering and the value is 0.
    segment_.deltaEntryArray.push_back(
        MXFDeltaEntry{static_cast<std::int8_t>(m.getMaxGOP() != 1 ? -1 : 0), 0, SystemItemSpace});
    channelSpaces_.clear();
    // Offsets start again at zero because sound and ANC data are in slice 1, behind the picture of
    // varying size. Two channels of 6144 bytes get 0 and 6144, and ANC data 12288.
    std::uint64_t sum = 0;
    for (std::uint32_t c = 0; c < channels; ++c) {
        segment_.deltaEntryArray.push_back(MXFDeltaEntry{0, 1, static_cast<std::uint32_t>(sum)});
        channelSpaces_.push_back(alignedSpace(16 + 4 + channelBytes(c, false), KAGSize));
        sum += channelSpaces_.back();
    }
    if (hasANC)
        segment_.deltaEntryArray.push_back(MXFDeltaEntry{0, 1, static_cast<std::uint32_t>(sum)});

    MXFStructureHandler& structure = writer_->getStructureHandler();
    Locator const& locator = writer_->getEssenceLocator(m.getBodySID());
    // The edit units go through the indexer to the writer's handlers, and the index entries gather
    // in segment_ on the way. Just one of the two is made, by format.
    if (format_ == ESSENCE_FORMAT_AVC)
        avcIndexer_.reset(new MXFAVCIndexer(writer_->getGCStructureHandler(), writer_->getGCEssenceHandler(),
                                            locator, segment_));
    else
        mpegIndexer_.reset(new MXFMPEGIndexer(writer_->getGCStructureHandler(),
                                              writer_->getGCEssenceHandler(), locator, segment_));
    writer_->setIndexSegmentAlignment(indexSegmentAllowance(rate));
    structure.startStream();
    pack_.headerByteCount = variableHeaderByteCount();
    pack_.indexByteCount = 0;
    pack_.indexSID = 0;
    pack_.thisPartition = 0;
    pack_.previousPartition = 0;
    pack_.footerPartition = 0;
    pack_.bodyOffset = 0;
    std::int64_t const duration = m.getDuration();
    headerKey_ = duration == -1 ? OPEN_INCOMPLETE_HEADER_PARTITION : CLOSED_COMPLETE_HEADER_PARTITION;
    bodyKey_ = duration == -1 ? OPEN_COMPLETE_BODY_PARTITION : CLOSED_COMPLETE_BODY_PARTITION;
    headerPack_ = pack_;
    structure.startPartition(headerKey_, pack_, 0);
    writeHeaderMetadata();
    structure.endPartition(headerKey_);
    // From here on pack_ serves the body partitions, which carry essence but no header metadata.
    pack_.bodySID = segment_.bodySID;
    pack_.headerByteCount = 0;
    setSystemValues(channels != 0, hasANC);
    // Ten seconds in edit units, rounded up: 250 at 25/1, 300 at 30000/1001.
    partitionLimit_ = (10 * rate.numerator + rate.denominator - 1) / rate.denominator;
    unitsInPartition_ = 0;
}

// Closes the index segment gathered so far and starts the next. For MPEG with several body
// partitions it also opens a partition, which carries the index of the one before it. In the other
// cases the segment is only kept for the footer, and the essence is started just once, at the
// first edit unit.
void WTQXDriverImpl::newVariablePartition(bool atKeyPicture) {
    MXFStructureHandler& structure = writer_->getStructureHandler();
    bool const mpeg = format_ != ESSENCE_FORMAT_AVC;
    bool const partitions = mpeg && !singleBodyPartition_;
    // Segments that no body partition carries must be kept for the footer. With profile and level
    // 0x82 they go to both places.
    bool const keep = !mpeg || singleBodyPartition_ || metadata().getProfileAndLevel() == 0x82;
    pack_.bodyOffset = static_cast<std::uint64_t>(
        std::streamoff(writer_->getEssenceLocator(segment_.bodySID).getPosition()));
    // An AVC cut at an IDR picture closes the pictures held back; a cut elsewhere leaves them to the
    // next segment, which starts where this one's entries end.
    if (!mpeg && atKeyPicture)
        avcIndexer_->flush();
    if (segment_.indexDuration != 0) {
        // The segment takes the space it needs on the allowance grid.
        pack_.indexByteCount =
            alignedSpace(codedSegmentSize(segment_), indexSegmentAllowance(segment_.indexEditRate));
        pack_.indexSID = segment_.indexSID;
    } else {
        pack_.indexByteCount = 0;
        pack_.indexSID = 0;
    }
    // With a single body partition only the first edit unit opens one; later calls merely cut the
    // index.
    if (mpeg && (!singleBodyPartition_ || editUnits_ == 0))
        structure.startPartition(bodyKey_, pack_, 0);
    if (segment_.indexDuration != 0) {
        if (partitions) {
            MXFIndexHandler& index = writer_->getIndexHandler();
            index.startIndex();
            index.handle(segment_);
        }
        if (keep)
            kept_.push_back(segment_);
        segment_.instanceUID = MXFUID(std::array<unsigned char, 16>{});
        // The next segment begins where this one ended: after 250 units from 0 it starts at 250.
        // The copies were taken above, so the entries can be cleared.
        segment_.indexStartPosition += segment_.indexDuration;
        segment_.indexDuration = 0;
        segment_.indexEntryArray.clear();
        if (partitions)
            writer_->getIndexHandler().endIndex();
    }
    segment_.instanceUID = generator_->create();
    if (partitions || editUnits_ == 0) {
        if (mpeg)
            mpegIndexer_->startEssence(0);
        else
            avcIndexer_->startEssence(0);
    }
}

// Decides first whether this picture begins a new partition or index segment, then writes the unit
// in two slices: system item and picture, then sound and ANC data.
void WTQXDriverImpl::writeVariableEditUnit() {
    bool const mpeg = format_ != ESSENCE_FORMAT_AVC;
    MXFGCStructureHandler& gc = mpeg ? static_cast<MXFGCStructureHandler&>(*mpegIndexer_)
                                     : static_cast<MXFGCStructureHandler&>(*avcIndexer_);
    MXFGCEssenceHandler& essence = mpeg ? static_cast<MXFGCEssenceHandler&>(*mpegIndexer_)
                                        : static_cast<MXFGCEssenceHandler&>(*avcIndexer_);
    boost::shared_ptr<WTQXSourceBuffer> const picture =
        mpeg ? source_->getMPEGHDPictureElement() : source_->getAVCPictureElement();
    assertion_check(static_cast<bool>(picture), "element is present");
    std::int32_t const maxGOP = metadata().getMaxGOP();

    // Starts looking for a cut once another GOP might not fit. With a limit of 250 and a GOP of 12
    // that is from 239 units on, so the cut usually falls on a key picture before the limit is
    // passed.
    if (partitionLimit_ < unitsInPartition_ + maxGOP) {
        unsigned char const* data = picture->get();
        std::size_t const size = picture->size();
        bool const canStart = mpeg ? MPEGIndexer::parsePicture(data, data + size).pictureCodingType == 1
                                   : isIDRAccessUnit(data, size);
        // AVC index segments also end where a segment would grow past the limit without an IDR
        // picture: the footer must hold them all.
        bool const forced =
            !mpeg && !canStart &&
            unitsInPartition_ >= partitionLimit_ + std::min(std::max(maxGOP, 1), partitionLimit_);
        if (canStart || forced) {
            if (mpeg && !singleBodyPartition_) {
                mpegIndexer_->endEssence();
                writer_->getStructureHandler().endPartition(bodyKey_);
            }
            unitsInPartition_ = 0;
            newVariablePartition(canStart);
        } else if (unitsInPartition_ == 0) {
            newVariablePartition(false);
        }
    } else if (unitsInPartition_ == 0) {
        newVariablePartition(false);
    }

    gc.startEditUnit();
    gc.startSlice();
    gc.startCBEDelta(SystemItemSpace);
    writeSystemItem();
    gc.endCBEDelta();
    gc.startVBEDelta(PictureAlignment);
    writeElement(essence, Kind::picture, MPEG_FRAME_WRAP_ELEMENT, picture);
    gc.endVBEDelta();
    // The slice ends after the picture because its size varies. What follows has fixed offsets
    // only when counted from a new slice.
    gc.endSlice();
    gc.startSlice();
    std::uint32_t const channels = metadata().getChannelCount();
    for (std::uint32_t c = 0; c < channels; ++c) {
        gc.startCBEDelta(static_cast<unsigned long>(channelSpaces_.at(c)));
        writeElement(essence, Kind::sound, soundElementKey(channels, c), source_->getAES3SoundElement(c));
        gc.endCBEDelta();
    }
    if (metadata().hasANCData()) {
        unsigned long const multiple = mpeg ? 512 : metadata().isProgressive() ? 2560 : 5632;
        gc.startVBEDelta(multiple);
        writeElement(essence, Kind::data, ANC_DATA_ELEMENT, source_->getANCDataElement());
        gc.endVBEDelta();
    }
    gc.endSlice();
    gc.endEditUnit();
    ++unitsInPartition_;
}

// Adds up the segments as padded one by one, which is how the footer pack must announce them. With
// none kept the result is 0, and the footer has no index.
std::uint64_t WTQXDriverImpl::keptIndexBytes() const {
    std::uint64_t bytes = 0;
    for (MXFIndexTableSegment const& s : kept_)
        bytes += alignedSpace(codedSegmentSize(s), indexSegmentAllowance(s.indexEditRate));
    return bytes;
}

void WTQXDriverImpl::finishVariableRoad() {
    MXFStructureHandler& structure = writer_->getStructureHandler();
    bool const mpeg = format_ != ESSENCE_FORMAT_AVC;
    if (unitsInPartition_ != 0) {
        if (mpeg) {
            mpegIndexer_->endEssence();
            structure.endPartition(bodyKey_);
        } else {
            avcIndexer_->endEssence();
        }
        unitsInPartition_ = 0;
    }
    // Pictures held back by the AVC indexer must reach the segment before its duration is tested
    // below, or the last entries would be missing.
    if (!mpeg)
        avcIndexer_->flush();
    // The segment still being filled has not been through newVariablePartition, so the footer is
    // its only place.
    if (segment_.indexDuration != 0)
        kept_.push_back(segment_);
    bool const mismatch = durationMismatch();
    bool const closed = isClosed(headerKey_);
    pack_.bodyOffset = 0;
    pack_.bodySID = 0;
    pack_.indexByteCount = keptIndexBytes();
    pack_.indexSID = kept_.empty() ? 0 : segment_.indexSID;
    // The metadata is repeated if the header was open or its duration was not met; otherwise the
    // header's copy stands.
    pack_.headerByteCount = closed && !mismatch ? 0 : variableHeaderByteCount();
    pack_.footerPartition = 0;
    // After the mismatch was worked out, and before writeHeaderMetadata builds the footer copy
    // from it.
    if (mismatch)
        metadata().setWrittenDuration(static_cast<std::int64_t>(editUnits_));
    structure.startPartition(COMPLETE_FOOTER_PARTITION, pack_, 0);
    if (pack_.headerByteCount != 0) {
        metadata().setDefaultLastModifiedDate(MXFTimestamp());
        writeHeaderMetadata();
    }
    if (pack_.indexByteCount != 0) {
        MXFIndexHandler& index = writer_->getIndexHandler();
        index.startIndex();
        for (MXFIndexTableSegment const& s : kept_)
            index.handle(s);
        index.endIndex();
    }
    structure.endPartition(COMPLETE_FOOTER_PARTITION);
    structure.randomIndex(MXFRandomIndex());
    structure.endStream(false);
    if (mismatch && closed)
        reopenHeader(headerPack_);
}
