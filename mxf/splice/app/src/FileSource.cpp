/*
 * Keeps one edit unit at a time in buffers that the reader's callbacks fill and the driver's
 * getters hand out. model() must come first, since elements and the end of an edit unit need the
 * master metadata. Then each edit unit runs from startEditUnit(), which empties the buffers,
 * through wantsEssence(), which sizes them, to endEditUnit(), which checks the number of sound
 * elements. The getters return the same shared buffers every time, so their contents change with
 * the next edit unit. hold() copies the current state out and serve() puts such a copy back into
 * those same buffers.
 */
#include "FileSource.h"

#include <wtqxutil/RepeatableUIDGenerator.h>

#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>

#include <boost/make_shared.hpp>

namespace {

// A generic-container essence element: 06 0E 2B 34 01 02 01 vv 0D 01 03 01 ii nn tt ee.
bool isGCEssenceElement(KLVKey const& key) {
    static unsigned char const prefix[12] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02,
                                             0x01, 0x00, 0x0D, 0x01, 0x03, 0x01};
    // Byte 7, the version, may have any value. Bytes 12 to 15 are not compared; wantsEssence()
    // picks the buffer by byte 12.
    for (std::size_t i = 0; i < 12; ++i)
        if (i != 7 && key[i] != prefix[i])
            return false;
    return true;
}

} // namespace

FileSource::FileSource()
    : primaryBuffer_(boost::make_shared<WTQXDefaultBuffer>()),
      ancBuffer_(boost::make_shared<WTQXDefaultBuffer>()) {}

FileSource::~FileSource() = default;

WTQXMasterMetadata& FileSource::metadata() {
    util::assertion_check(masterMetadata_ != nullptr, "header metadata before essence");
    return *masterMetadata_;
}

boost::shared_ptr<WTQXMasterMetadata> FileSource::getMasterMetadata() {
    return masterMetadata_;
}

// Instance UIDs that repeat for the material (the index segments of the new footer among them), so
// that finishing the same file twice gives the same bytes.
boost::shared_ptr<MXFUIDGenerator> FileSource::getInstanceUIDGenerator() {
    // Without header metadata there is no material package UID to derive the sequence from, so the
    // caller gets a null pointer.
    if (!masterMetadata_)
        return boost::shared_ptr<MXFUIDGenerator>();
    return createRepeatableInstanceUIDGenerator(masterMetadata_->getMaterialPackageUID());
}

bool FileSource::hasPictureMetadata() {
    return hasPictureMetadata_;
}

bool FileSource::useSingleBodyPartition() {
    return false;
}

bool FileSource::isCBEVideoEssence() {
    return cbeVideoEssence_;
}

bool FileSource::isSeekable() {
    return false;
}

bool FileSource::seekEditUnit(long) {
    return false;
}

// The reader moves this source forward through its callbacks, so there is nothing to advance here.
bool FileSource::nextEditUnit() {
    return true;
}

WTQXUserStamp FileSource::getUserStamp() {
    return WTQXUserStamp{};
}

WTQXMetadataItems FileSource::getPackageMetadata() {
    return packageMetadata_;
}

WTQXMetadataItems FileSource::getPictureMetadata() {
    return pictureMetadata_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getD10PictureElement() {
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getD10SoundElement() {
    util::assertion_check(!soundBuffers_.empty(), "valid channel");
    return soundBuffers_.front();
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getDVCompoundElement() {
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getMPEGHDPictureElement() {
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getQiraRawPictureElement() {
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getAVCPictureElement() {
    return primaryBuffer_;
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getAES3SoundElement(unsigned int channel) {
    // Channels count from 0, and the limit is the number of buffers made so far: four buffers
    // accept channels 0 to 3. Buffers are not removed between edit units, so one that got no
    // element this time is still handed out, empty.
    util::assertion_check(channel < soundBuffers_.size(), "valid channel");
    return soundBuffers_[channel];
}

boost::shared_ptr<WTQXSourceBuffer> FileSource::getANCDataElement() {
    return ancBuffer_;
}

void FileSource::startMetadata() {}
void FileSource::endMetadata() {}

void FileSource::model(MXFModelObjects const& objects) {
    // The front object must be the Preface. A further call replaces the master metadata, so a
    // reference obtained from metadata() should not be kept across it.
    util::assertion_check(!objects.empty() && objects.front() != nullptr, "model has a Preface");
    masterMetadata_ = createWTQXMasterMetadata(objects);
}

void FileSource::xmlMetadata(unsigned char const*, unsigned long) {}

void FileSource::startIndex() {}
void FileSource::endIndex() {}

void FileSource::handle(MXFIndexTableSegment const& segment) {
    // A byte count of 0 means that edit units vary in size. The last segment handled decides, and
    // for AVC wantsEssence() uses the result to choose between reading the picture and keeping its
    // size, so segments have to arrive before the essence they describe.
    cbeVideoEssence_ = segment.editUnitByteCount != 0;
}

void FileSource::systemMetadata(MXFSDTICPSystemMetadata const&) {}

void FileSource::packageMetadata(MXFGCLocalItems const& items) {
    packageMetadata_ = items;
}

void FileSource::pictureMetadata(MXFGCLocalItems const& items) {
    pictureMetadata_ = items;
    // Stays set once any picture items have been seen, although startEditUnit() clears the items
    // themselves for each edit unit.
    hasPictureMetadata_ = true;
}

void FileSource::soundMetadata(MXFGCLocalItems const&) {}
void FileSource::dataMetadata(MXFGCLocalItems const&) {}
void FileSource::controlElement(unsigned int, std::vector<unsigned char> const&) {}

void FileSource::sizeOnly(WTQXDefaultBuffer& buffer, unsigned long length) {
    buffer.buffer().resize(length);
}

// Returns true when the bytes are wanted, with buffer pointing at room for length of them;
// pictureElement() later checks that they went there. On false, the size recorded in the matching
// buffer is all that the driver learns of the element.
bool FileSource::wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) {
    if (key == MPEG_FRAME_WRAP_ELEMENT) {
        WTQXMasterMetadata& m = metadata();
        std::int32_t const format = m.getEssenceFormat();
        // Studio profile MPEG and AVC with a constant edit unit size do not match here and go on
        // to the tests below, where only their size is kept.
        if ((format == ESSENCE_FORMAT_MPEG_ES && !m.isMPEG4StudioProfile()) ||
            (format == ESSENCE_FORMAT_AVC && !cbeVideoEssence_)) {
            // Read: the driver indexes long-GOP pictures from their headers.
            primaryBuffer_->buffer().resize(length);
            buffer = primaryBuffer_->buffer().data();
            pictureRead_ = true;
            return true;
        }
    }
    if (key == Z83RAW_FRAME_WRAP_ELEMENT) {
        // Called for its check alone: an element before the header metadata is refused.
        metadata();
        sizeOnly(*primaryBuffer_, length);
        return false;
    }
    if (isGCEssenceElement(key)) {
        metadata();
        // Picture and compound elements share the primary buffer, as the getters do. Sound
        // elements take one buffer each in order of arrival, and element types not listed leave no
        // trace.
        switch (key[12]) {
        case 0x05:
        case 0x15:
        case 0x18:
            sizeOnly(*primaryBuffer_, length);
            return false;
        case 0x06:
        case 0x16:
            // soundIndex_ is 8 bits wide. The check lets it reach 255 but never step past that,
            // where it would wrap to 0 and overwrite the first channel.
            util::assertion_check(soundIndex_ < 255, "valid channel");
            while (soundBuffers_.size() <= soundIndex_)
                soundBuffers_.push_back(boost::make_shared<WTQXDefaultBuffer>());
            sizeOnly(*soundBuffers_[soundIndex_], length);
            ++soundIndex_;
            return false;
        case 0x07:
        case 0x17:
            sizeOnly(*ancBuffer_, length);
            return false;
        default:
            return false;
        }
    }
    return false;
}

void FileSource::pictureElement(KLVKey const&, unsigned char const* data, unsigned long length) {
    util::buffer& b = primaryBuffer_->buffer();
    // The bytes must lie where wantsEssence() pointed the reader; the size is then set to the
    // length actually delivered.
    util::assertion_check(data == b.data() && b.capacity() >= length, "picture element in primaryBuffer");
    b.resize(length);
}

void FileSource::soundElement(KLVKey const&, unsigned char const*, unsigned long) {}
void FileSource::dataElement(KLVKey const&, unsigned char const*, unsigned long) {}
void FileSource::compoundElement(KLVKey const&, unsigned char const*, unsigned long) {}
void FileSource::changeBERLengthForm(unsigned char) {}

void FileSource::startEssence(unsigned long) {}
void FileSource::endEssence() {}

FileSource::HeldEditUnit FileSource::hold() const {
    HeldEditUnit unit;
    unit.packageMetadata = packageMetadata_;
    unit.pictureMetadata = pictureMetadata_;
    unit.pictureRead = pictureRead_;
    unit.pictureSize = primaryBuffer_->size();
    if (pictureRead_)
        unit.picture.assign(primaryBuffer_->get(), primaryBuffer_->get() + primaryBuffer_->size());
    // soundIndex_ counts the elements of this edit unit, while soundBuffers_ may be longer from an
    // earlier one, so the surplus buffers are left out.
    for (std::size_t i = 0; i < soundIndex_ && i < soundBuffers_.size(); ++i)
        unit.sounds.push_back(soundBuffers_[i]->size());
    unit.anc = ancBuffer_->size();
    return unit;
}

// Replaces everything that hold() recorded, so no startEditUnit() is needed before it. The
// picture's bytes come back if they had been read; otherwise the buffer only gets its former size.
void FileSource::serve(HeldEditUnit const& unit) {
    packageMetadata_ = unit.packageMetadata;
    pictureMetadata_ = unit.pictureMetadata;
    pictureRead_ = unit.pictureRead;
    util::buffer& picture = primaryBuffer_->buffer();
    picture.clear();
    if (unit.pictureRead)
        picture.append(unit.picture.data(), unit.picture.size());
    else
        sizeOnly(*primaryBuffer_, unit.pictureSize);
    while (soundBuffers_.size() < unit.sounds.size())
        soundBuffers_.push_back(boost::make_shared<WTQXDefaultBuffer>());
    // Buffers beyond the held ones are set to size 0, so no size from another edit unit survives:
    // two held sounds and four buffers leave the last two empty.
    for (std::size_t i = 0; i < soundBuffers_.size(); ++i)
        sizeOnly(*soundBuffers_[i], i < unit.sounds.size() ? unit.sounds[i] : 0);
    // Fits in 8 bits because hold() stores no more sounds than soundIndex_ counted.
    soundIndex_ = static_cast<std::uint8_t>(unit.sounds.size());
    sizeOnly(*ancBuffer_, unit.anc);
}

void FileSource::startEditUnit() {
    pictureRead_ = false;
    packageMetadata_.clear();
    pictureMetadata_.clear();
    primaryBuffer_->buffer().clear();
    for (auto const& b : soundBuffers_)
        b->buffer().clear();
    ancBuffer_->buffer().clear();
    soundIndex_ = 0;
}

void FileSource::endEditUnit() {
    // A D-10 edit unit carries all its channels in one AES3 element.
    std::uint32_t const channels = metadata().getChannelCount();
    // Eight channels mean one element in D-10 but eight in the other formats; no channels mean no
    // element in either case.
    std::uint32_t const elements =
        metadata().getEssenceFormat() == ESSENCE_FORMAT_D10 ? (channels != 0 ? 1u : 0u) : channels;
    util::assertion_check(soundIndex_ == elements, "correct number of sound elements");
}

void FileSource::startSlice() {}
void FileSource::endSlice() {}
void FileSource::startCBEDelta(unsigned long) {}
void FileSource::endCBEDelta() {}
void FileSource::startVBEDelta(unsigned long) {}
void FileSource::endVBEDelta() {}
