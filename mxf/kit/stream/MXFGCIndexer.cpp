/*
 * Builds index table entries for edit units while passing their structure and essence on
 * downstream. MXFGCIndexer notes where an edit unit and its later slices start, and calls
 * addIndexEntry once the unit has ended. Before that, pictureElement in the derived classes has
 * parsed the picture and fed MPEGIndexer, which keeps the history of intra and anchor pictures.
 * The MPEG-2 class adds the entry at once, since temporal references tell the display order; the
 * AVC class holds entries back until picture order counts settle it, so flush must end the run.
 */
#include "MXFGCIndexer.h"

#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

#include <algorithm>

using util::assertion_check;

namespace {

// Picture elements with another key are passed on without being indexed.
constexpr KLVKey IndexedPictureKey =
    labels::K(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00);

} // namespace

// The index entry keeps these offsets in eight signed bits, so distances out of range stop at the
// ends: 200 becomes 127 and -300 becomes -128.
int8_t saturatedOffset(int64_t offset) {
    return static_cast<int8_t>(std::max<int64_t>(-128, std::min<int64_t>(127, offset)));
}

MXFGCIndexer::MXFGCIndexer(MXFGCStructureHandler& downstream, Locator const& essenceLocator)
    : downstream_(downstream), locator_(essenceLocator), editUnitStart_(0), firstSlice_(true) {}

MXFGCIndexer::~MXFGCIndexer() = default;

uint64_t MXFGCIndexer::position() const {
    return static_cast<uint64_t>(std::streamoff(locator_.getPosition()));
}

void MXFGCIndexer::startEssence(unsigned long kagSize) {
    downstream_.startEssence(kagSize);
}
void MXFGCIndexer::endEssence() {
    downstream_.endEssence();
}
void MXFGCIndexer::startEditUnit() {
    // Taken before the downstream call, so bytes written during that call count as part of this
    // edit unit.
    editUnitStart_ = position();
    sliceOffsets_.clear();
    firstSlice_ = true;
    downstream_.startEditUnit();
}
void MXFGCIndexer::endEditUnit() {
    downstream_.endEditUnit();
    // The unit's picture element has been parsed by now, which addIndexEntry in the derived
    // classes relies on.
    addIndexEntry(editUnitStart_, sliceOffsets_);
}
void MXFGCIndexer::startSlice() {
    // The first slice starts with the edit unit and needs no entry. Three slices starting at 0,
    // 512 and 60000 give the offsets 512 and 60000.
    if (firstSlice_)
        firstSlice_ = false;
    else
        sliceOffsets_.push_back(static_cast<uint32_t>(position() - editUnitStart_));
    downstream_.startSlice();
}
void MXFGCIndexer::endSlice() {
    downstream_.endSlice();
}
void MXFGCIndexer::startCBEDelta(unsigned long size) {
    downstream_.startCBEDelta(size);
}
void MXFGCIndexer::endCBEDelta() {
    downstream_.endCBEDelta();
}
void MXFGCIndexer::startVBEDelta(unsigned long alignment) {
    downstream_.startVBEDelta(alignment);
}
void MXFGCIndexer::endVBEDelta() {
    downstream_.endVBEDelta();
}

// The value -1 means that there is no such picture yet; addPicture increments before use, so the
// first picture is number 0.
MPEGIndexer::MPEGIndexer()
    : pictureNumber_(-1), keyPicture_(-1), lastIntraPicture_(-1), lastAnchorPicture_(-1),
      anchorDisplayPosition_(-1), flags_(0) {}

MPEGIndexer::~MPEGIndexer() = default;

// Scans for start codes up to the first picture header and picks up what it needs from the headers
// on the way. Data after that header is not read, and a buffer without one fails the assertion.
MPEGPictureInfo MPEGIndexer::parsePicture(unsigned char const* data, unsigned char const* end) {
    MPEGPictureInfo info;
    // All ones, so that no start code can match before four real bytes have been shifted in.
    uint32_t window = 0xFFFFFFFF;
    for (unsigned char const* p = data; p < end; ++p) {
        window = (window << 8) | *p;
        if (window == 0x000001B3) {
            info.sequenceHeader = true;
            window = 0xFFFFFFFF;
        } else if (window == 0x000001B8) {
            // Here p is at the last byte of the start code. The 25-bit time code fills p[1] to
            // p[3] and the top bit of p[4], which puts closed_gop in the next bit.
            assertion_check(end - p > 4, "valid MPEG-2 group_of_pictures_header");
            info.closedGOP = (p[4] & 0x40) != 0;
            window = 0xFFFFFFFF;
        } else if (window == 0x00000100) {
            assertion_check(end - p > 2, "valid MPEG-2 picture_header");
            // Ten bits of temporal reference are followed by three of coding type: the bytes 0x00
            // 0x88 give reference 0 * 4 + 2 = 2 and type 1.
            info.temporalReference = static_cast<uint16_t>(p[1] * 4 + (p[2] >> 6));
            info.pictureCodingType = (p[2] >> 3) & 7;
            return info;
        }
    }
    assertion_check(false, "valid MPEG-2 frame buffer");
    return info;
}

// Must be called once for each picture in stored order, before flags or offsets are read, since
// those describe the picture added last. A closed intra picture that is a reference and has a
// sequence header gets 0x04 + 0x80 + 0x40 = 0xC4.
void MPEGIndexer::addPicture(MPEGPictureInfo const& info) {
    int64_t const n = ++pictureNumber_;
    flags_ = info.referencePicture ? 0x04 : 0x00;
    switch (info.pictureCodingType) {
    case 1:
        if (info.closedGOP) {
            keyPicture_ = n;
            if (info.sequenceHeader)
                flags_ |= 0x80;
        } else {
            // An open group's leading B pictures still need the intra picture before this one, so
            // that becomes the key picture. lastIntraPicture_ must therefore be read here before
            // it is updated below.
            keyPicture_ = lastIntraPicture_;
        }
        if (info.sequenceHeader)
            flags_ |= 0x40;
        lastIntraPicture_ = n;
        lastAnchorPicture_ = n;
        // Temporal references count from the first displayed picture of the group, whose position
        // equals the stored number of the intra picture. Intra picture 0 with reference 2 is
        // displayed at 2, after two B pictures.
        anchorDisplayPosition_ = n + info.temporalReference;
        break;
    case 2:
        flags_ |= 0x22;
        lastAnchorPicture_ = n;
        // A P picture counts from the last intra picture: with that at 0 and reference 5, the
        // display position is 5.
        anchorDisplayPosition_ = lastIntraPicture_ + info.temporalReference;
        keyPicture_ = lastIntraPicture_;
        break;
    case 3:
        flags_ |= 0x33;
        // Between a closed intra picture and the next anchor, a B picture has nothing earlier in
        // its group to refer to; the mask then clears 0x20, so 0x33 becomes 0x13.
        if (keyPicture_ == lastAnchorPicture_)
            flags_ &= 0x17;
        // Holds for B pictures behind an open intra picture that had no intra picture before it,
        // so there is no key picture to name.
        if (keyPicture_ < 0)
            flags_ |= 0x08;
        break;
    default:
        assertion_check(false, "expected MPEG-2 picture_coding_type");
    }
}

// Zero for an intra picture, even where an open group made keyPicture_ an earlier one; other
// pictures get a negative distance in stored pictures.
int64_t MPEGIndexer::keyFrameOffset() const {
    return lastIntraPicture_ == pictureNumber_ ? 0 : keyPicture_ - pictureNumber_;
}

// Tells how far from this position the picture displayed here is stored. For I, B, B, P, B, B with
// references 2, 0, 1, 5, 3, 4 the results are 1, 1, -2, 1, 1, -2: the B pictures are stored one
// place late, and the anchor's turn points back to it.
int64_t MPEGIndexer::temporalOffset() const {
    return anchorDisplayPosition_ == pictureNumber_ ? lastAnchorPicture_ - pictureNumber_ : 1;
}

MXFMPEGIndexer::MXFMPEGIndexer(MXFGCStructureHandler& downstreamStructure,
                               MXFGCEssenceHandler& downstreamEssence, Locator const& essenceLocator,
                               MXFIndexTableSegment& target)
    : MXFGCIndexer(downstreamStructure, essenceLocator), essence_(downstreamEssence), target_(target) {}

MXFMPEGIndexer::~MXFMPEGIndexer() = default;

bool MXFMPEGIndexer::wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) {
    return essence_.wantsEssence(key, length, buffer);
}

void MXFMPEGIndexer::pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    if (key == IndexedPictureKey)
        indexer_.addPicture(MPEGIndexer::parsePicture(data, data + length));
    essence_.pictureElement(key, data, length);
}
void MXFMPEGIndexer::soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.soundElement(key, data, length);
}
void MXFMPEGIndexer::dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.dataElement(key, data, length);
}
void MXFMPEGIndexer::compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.compoundElement(key, data, length);
}
void MXFMPEGIndexer::changeBERLengthForm(unsigned char form) {
    essence_.changeBERLengthForm(form);
}

void MXFMPEGIndexer::addIndexEntry(uint64_t streamOffset, std::vector<uint32_t> const& sliceOffsets) {
    MXFIndexEntry e;
    e.temporalOffset = saturatedOffset(indexer_.temporalOffset());
    e.keyFrameOffset = saturatedOffset(indexer_.keyFrameOffset());
    e.flags = indexer_.flags();
    e.streamOffset = streamOffset;
    e.sliceOffsets = sliceOffsets;
    target_.indexEntryArray.push_back(std::move(e));
    ++target_.indexDuration;
}

void MXFMPEGIndexer::endEssence() {
    // If an anchor is still waiting for display when the essence ends, the final entry would point
    // one past the last stored picture; it is redirected to that anchor.
    if (indexer_.anchorWaiting() && !target_.indexEntryArray.empty())
        target_.indexEntryArray.back().temporalOffset =
            saturatedOffset(indexer_.lastAnchorPicture() - indexer_.pictureNumber());
    MXFGCIndexer::endEssence();
}

// ---------------------------------------------------------------------------------------------------

RBSPReader::RBSPReader(unsigned char const* begin, unsigned char const* end)
    : at_(begin), end_(end), emulationPrevention_(false), zeros_(0), current_(0), bitsLeft_(0),
      overrun_(false) {}

// Zeros read before the switch must not make a following 03 look like an inserted byte, so the
// count restarts.
void RBSPReader::setEmulationPrevention(bool on) {
    emulationPrevention_ = on;
    zeros_ = 0;
}

// Drops the unread bits of the old byte, so reading resumes on a byte boundary. The overrun flag
// is left as it is.
void RBSPReader::setPosition(unsigned char const* at) {
    at_ = at;
    bitsLeft_ = 0;
    zeros_ = 0;
}

// Returns the next payload byte, or -1 at the end with overrun_ set. With emulation prevention on,
// a 03 after two zeros is skipped: 00 00 03 01 reads as 00 00 01.
int RBSPReader::nextByte() {
    if (at_ >= end_) {
        overrun_ = true;
        return -1;
    }
    unsigned char b = *at_++;
    if (!emulationPrevention_)
        return b;
    if (b == 0x03 && zeros_ >= 2) {
        if (at_ >= end_) {
            overrun_ = true;
            return -1;
        }
        b = *at_++;
        zeros_ = b == 0 ? 1 : 0;
        return b;
    }
    if (b == 0 && zeros_ < 2)
        ++zeros_;
    else
        zeros_ = 0;
    return b;
}

// Reads the most significant bit first, up to 32 bits. Running out of data gives 0, not the bits
// read so far, so callers have to check overrun() before relying on a result.
uint32_t RBSPReader::bits(unsigned n) {
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (bitsLeft_ == 0) {
            int const b = nextByte();
            if (b < 0)
                return 0;
            current_ = static_cast<uint32_t>(b);
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        v = (v << 1) | ((current_ >> bitsLeft_) & 1u);
    }
    return v;
}

// Counts the zeros before the first 1, then reads as many bits again: 00101 has two zeros, so the
// value is 4 - 1 + 1 = 4. Past the end of the data no 1 ever comes, and the overrun test ends the
// loop before the assertion can fail.
uint32_t RBSPReader::ue() {
    unsigned zeros = 0;
    while (!flag()) {
        if (overrun_)
            return 0;
        assertion_check(++zeros < 32, "valid Exp-Golomb code");
    }
    if (zeros == 0)
        return 0;
    return static_cast<uint32_t>((uint64_t(1) << zeros) - 1 + bits(zeros));
}

// Unsigned codes alternate in sign: 1, 2, 3, 4 become 1, -1, 2, -2.
int32_t RBSPReader::se() {
    uint32_t const k = ue();
    return (k & 1) ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
}

// Counts raw bits, inserted 03 bytes included, so it is an upper bound on the payload left.
uint64_t RBSPReader::bitsAvailable() const {
    return uint64_t(end_ - at_) * 8 + bitsLeft_;
}

// ---------------------------------------------------------------------------------------------------

namespace {

// H.264's limits on the values that size tables and loops.
uint32_t bounded(uint32_t value, uint32_t max, char const* text) {
    assertion_check(value <= max, text);
    return value;
}

// The values are not kept; the list is decoded to move the reader past it. Once next is 0 no more
// deltas are read: a first delta of -8 gives (8 - 8 + 256) % 256 = 0, and the other entries take
// no bits.
void readScalingList(RBSPReader& r, unsigned size) {
    int32_t last = 8, next = 8;
    for (unsigned j = 0; j < size; ++j) {
        if (next != 0) {
            int32_t const delta = r.se();
            next = (last + delta + 256) % 256;
        }
        last = next == 0 ? last : next;
        if (r.overrun())
            return;
    }
}

// Profiles whose sequence parameter set carries chroma format, bit depths and scaling lists. A
// profile missing here would have all its later fields read from the wrong bits.
bool hasChromaFields(unsigned profile) {
    switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
        return true;
    default:
        return false;
    }
}

// Bits needed to tell v values apart: 1 gives 0, 3 gives 2, 8 gives 3.
unsigned ceilLog2(uint64_t v) {
    unsigned n = 0;
    while ((uint64_t(1) << n) < v)
        ++n;
    return n;
}

// Finds 00 00 01 at or after `from`; returns the first byte after it, or null.
unsigned char const* findStartCode(unsigned char const* from, unsigned char const* end) {
    for (unsigned char const* p = from; p + 3 <= end; ++p)
        if (p[0] == 0 && p[1] == 0 && p[2] == 1)
            return p + 3;
    return nullptr;
}

} // namespace

MXFAVCIndexer::MXFAVCIndexer(MXFGCStructureHandler& downstreamStructure,
                             MXFGCEssenceHandler& downstreamEssence, Locator const& essenceLocator,
                             MXFIndexTableSegment& target)
    : MXFGCIndexer(downstreamStructure, essenceLocator), essence_(downstreamEssence), target_(target),
      prevPicOrderCntMsb_(0), prevPicOrderCntLsb_(0), prevFrameNum_(0), prevFrameNumOffset_(0), periods_(0) {}

MXFAVCIndexer::~MXFAVCIndexer() = default;

// Fields are found by reading all those before them, so unused ones are read and dropped. The set
// is stored under its id after the whole read has succeeded, replacing an earlier one with that
// id.
void MXFAVCIndexer::parseSequenceParameterSet(RBSPReader& r) {
    SequenceParameterSet s;
    s.profileIdc = r.bits(8);
    r.bits(8); // constraint flags
    r.bits(8); // level_idc
    unsigned const id = bounded(r.ue(), 31, "valid seq_parameter_set_id");
    if (hasChromaFields(s.profileIdc)) {
        s.chromaFormatIdc = bounded(r.ue(), 3, "valid chroma_format_idc");
        if (s.chromaFormatIdc == 3)
            s.separateColourPlane = r.flag();
        bounded(r.ue(), 6, "valid bit_depth_luma_minus8");
        bounded(r.ue(), 6, "valid bit_depth_chroma_minus8");
        r.flag(); // qpprime_y_zero_transform_bypass_flag
        if (r.flag()) {
            // The first six lists are 4x4 and the rest 8x8, of which there are two, or six with
            // 4:4:4 chroma.
            unsigned const lists = s.chromaFormatIdc != 3 ? 8 : 12;
            for (unsigned i = 0; i < lists && !r.overrun(); ++i)
                if (r.flag())
                    readScalingList(r, i < 6 ? 16 : 64);
        }
    }
    s.log2MaxFrameNumMinus4 = bounded(r.ue(), 12, "valid log2_max_frame_num_minus4");
    // The coded value is the exponent less 4, so 0 gives 16 frame numbers and the largest, 12,
    // gives 65536.
    s.maxFrameNum = uint32_t(1) << (s.log2MaxFrameNumMinus4 + 4);
    s.picOrderCntType = bounded(r.ue(), 2, "supported pic_order_cnt_type");
    if (s.picOrderCntType == 0) {
        s.log2MaxPicOrderCntLsbMinus4 = bounded(r.ue(), 12, "valid log2_max_pic_order_cnt_lsb_minus4");
        s.maxPicOrderCntLsb = uint32_t(1) << (s.log2MaxPicOrderCntLsbMinus4 + 4);
    } else if (s.picOrderCntType == 1) {
        s.deltaPicOrderAlwaysZero = r.flag();
        s.offsetForNonRefPic = r.se();
        s.offsetForTopToBottomField = r.se();
        unsigned const cycle = bounded(r.ue(), 255, "valid num_ref_frames_in_pic_order_cnt_cycle");
        for (unsigned i = 0; i < cycle && !r.overrun(); ++i)
            s.offsetForRefFrame.push_back(r.se());
    }
    r.ue();   // max_num_ref_frames
    r.flag(); // gaps_in_frame_num_value_allowed_flag
    s.picWidthInMbsMinus1 = r.ue();
    s.picHeightInMapUnitsMinus1 = r.ue();
    s.frameMbsOnly = r.flag();
    if (!s.frameMbsOnly)
        r.flag(); // mb_adaptive_frame_field_flag
    r.flag();     // direct_8x8_inference_flag
    if (r.flag()) {
        for (int i = 0; i < 4; ++i)
            r.ue(); // frame cropping offsets
    }
    // Nothing is needed from the VUI parameters behind this flag, so reading stops here.
    r.flag(); // vui_parameters_present_flag
    // One check at the end is enough for single fields, as reads past the end give zeros and the
    // overrun flag stays set. The loops above test it themselves to stop early.
    assertion_check(!r.overrun(), "successful read()");
    sps_[id] = s;
}

// Stores the sequence set's id without looking it up; that is done at the slice, so a picture set
// may arrive before the sequence set it names.
void MXFAVCIndexer::parsePictureParameterSet(RBSPReader& r) {
    PictureParameterSet p;
    p.ppsId = bounded(r.ue(), 255, "valid pic_parameter_set_id");
    p.spsId = bounded(r.ue(), 31, "valid seq_parameter_set_id");
    p.entropyCodingMode = r.flag();
    p.bottomFieldPicOrderInFramePresent = r.flag();
    p.numSliceGroupsMinus1 = bounded(r.ue(), 7, "valid num_slice_groups_minus1");
    // The slice group description must be walked in full, since later fields follow it directly.
    // Of its contents, the map type, change rate and map size are kept.
    if (p.numSliceGroupsMinus1 > 0) {
        p.sliceGroupMapType = r.ue();
        assertion_check(p.sliceGroupMapType <= 6, "supported slice_group_map_type");
        if (p.sliceGroupMapType == 0) {
            for (unsigned i = 0; i <= p.numSliceGroupsMinus1; ++i)
                r.ue(); // run_length_minus1
        } else if (p.sliceGroupMapType == 2) {
            for (unsigned i = 0; i < p.numSliceGroupsMinus1; ++i) {
                r.ue(); // top_left
                r.ue(); // bottom_right
            }
        } else if (p.sliceGroupMapType >= 3 && p.sliceGroupMapType <= 5) {
            assertion_check(p.numSliceGroupsMinus1 == 1, "valid num_slice_groups_minus1");
            r.flag(); // slice_group_change_direction_flag
            p.sliceGroupChangeRateMinus1 = r.ue();
        } else if (p.sliceGroupMapType == 6) {
            p.picSizeInMapUnitsMinus1 = r.ue();
            // Three slice groups need ceilLog2(3) = 2 bits per map unit.
            unsigned const width = ceilLog2(p.numSliceGroupsMinus1 + 1);
            // One id per map unit: the bits must be there before the loop runs.
            assertion_check((uint64_t(p.picSizeInMapUnitsMinus1) + 1) * width <= r.bitsAvailable(),
                            "successful read()");
            // The 64-bit counter matters with <=: a 32-bit one could never exceed the largest
            // 32-bit size, and the loop would not end.
            for (uint64_t i = 0; i <= p.picSizeInMapUnitsMinus1; ++i)
                r.bits(width);
        }
    }
    // Reference counts for slices that do not override them; they decide how many weight entries a
    // slice header holds.
    p.numRefIdxL0DefaultActiveMinus1 = bounded(r.ue(), 31, "valid num_ref_idx_l0_default_active_minus1");
    p.numRefIdxL1DefaultActiveMinus1 = bounded(r.ue(), 31, "valid num_ref_idx_l1_default_active_minus1");
    p.weightedPred = r.flag();
    p.weightedBipredIdc = r.bits(2);
    r.se(); // pic_init_qp_minus26
    r.se(); // pic_init_qs_minus26
    r.se(); // chroma_qp_index_offset
    p.deblockingFilterControlPresent = r.flag();
    r.flag(); // constrained_intra_pred_flag
    p.redundantPicCntPresent = r.flag();
    assertion_check(!r.overrun(), "successful read()");
    pps_[p.ppsId] = p;
}

// Steps from NAL to NAL, storing parameter sets as they appear, and returns at the first slice,
// whose header gives picture type and order count. Later slices are not examined. The sets stay in
// sps_ and pps_ for following access units that do not repeat them. An access unit without a slice
// runs out of start codes and fails.
MPEGPictureInfo MXFAVCIndexer::parseAccessUnit(unsigned char const* data, unsigned long length, int32_t& poc,
                                               bool& newPeriod) {
    MPEGPictureInfo info;
    bool idr = false;
    unsigned char const* const end = data + length;
    RBSPReader r(data, end);
    for (;;) {
        unsigned char const* const nal = findStartCode(r.position(), end);
        assertion_check(nal != nullptr, "valid AVC access unit");
        r.setPosition(nal);
        // Start codes are searched in raw bytes, but NAL contents need the inserted 03 bytes
        // removed, so this is on just while a NAL is read.
        r.setEmulationPrevention(true);
        assertion_check(nal < end && (*nal & 0x80) == 0, "valid AVC NAL");
        r.bits(1);
        unsigned const nalRefIdc = r.bits(2);
        unsigned const nalType = r.bits(5);
        assertion_check(!r.overrun(), "successful read()");
        if (nalType == 7) {
            info.sequenceHeader = true;
            parseSequenceParameterSet(r);
        } else if (nalType == 8) {
            parsePictureParameterSet(r);
        } else if (nalType == 9) {
            unsigned const primaryPicType = r.bits(3);
            assertion_check(!r.overrun(), "valid AVC Access unit delimiter");
            if (primaryPicType == 0)
                info.pictureCodingType = 1;
        } else if (nalType == 5 || nalType == 1) {
            idr = nalType == 5;
            info.referencePicture = nalRefIdc != 0;
            r.ue(); // first_mb_in_slice
            unsigned const sliceType = bounded(r.ue(), 9, "valid slice_type");
            unsigned const ppsId = bounded(r.ue(), 255, "valid pic_parameter_set_id");
            // The widths and the presence of fields below depend on both sets, so a slice whose
            // sets have not been seen cannot be parsed.
            auto const p = pps_.find(ppsId);
            assertion_check(p != pps_.end(), "found picture parameter set for slice");
            PictureParameterSet const& pps = p->second;
            auto const s = sps_.find(pps.spsId);
            assertion_check(s != sps_.end(), "found sequence parameter set for slice");
            SequenceParameterSet const& sps = s->second;
            if (sps.separateColourPlane)
                r.bits(2);
            uint32_t const frameNum = r.bits(sps.log2MaxFrameNumMinus4 + 4);
            bool field = false, bottom = false;
            if (!sps.frameMbsOnly) {
                field = r.flag();
                if (field)
                    bottom = r.flag();
            }
            if (idr)
                r.ue(); // idr_pic_id
            uint32_t lsb = 0;
            int32_t deltaBottom = 0, delta0 = 0, delta1 = 0;
            if (sps.picOrderCntType == 0) {
                lsb = r.bits(sps.log2MaxPicOrderCntLsbMinus4 + 4);
                // A field has a single order count, so the bottom field's difference is coded for
                // frames alone.
                if (pps.bottomFieldPicOrderInFramePresent && !field)
                    deltaBottom = r.se();
            }
            if (sps.picOrderCntType == 1 && !sps.deltaPicOrderAlwaysZero) {
                delta0 = r.se();
                if (pps.bottomFieldPicOrderInFramePresent && !field)
                    delta1 = r.se();
            }
            if (pps.redundantPicCntPresent)
                r.ue();
            unsigned const kind = sliceType % 5; // 0 P, 1 B, 2 I, 3 SP, 4 SI
            bool const intra = kind == 2 || kind == 4;
            if (kind == 1)
                r.flag(); // direct_spatial_mv_pred_flag
            unsigned l0 = pps.numRefIdxL0DefaultActiveMinus1, l1 = pps.numRefIdxL1DefaultActiveMinus1;
            if (kind == 0 || kind == 3 || kind == 1) {
                if (r.flag()) {
                    l0 = bounded(r.ue(), 31, "valid num_ref_idx_l0_active_minus1");
                    if (kind == 1)
                        l1 = bounded(r.ue(), 31, "valid num_ref_idx_l1_active_minus1");
                }
            }
            // Read to get past it. The count limit and the overrun test end the loop on bad data,
            // where ue() returns 0 and the closing 3 would never come.
            auto modifications = [&r] {
                if (!r.flag())
                    return;
                for (unsigned count = 0;; ++count) {
                    assertion_check(count <= 33 && !r.overrun(), "valid ref_pic_list_modification");
                    unsigned const idc = r.ue();
                    if (idc == 3)
                        break;
                    assertion_check(idc <= 5, "valid modification_of_pic_nums_idc");
                    r.ue();
                }
            };
            if (!intra) {
                modifications();
                if (kind == 1)
                    modifications();
            }
            // Separately coded colour planes are each treated as monochrome, so no chroma weights
            // follow.
            unsigned const chromaArrayType = sps.separateColourPlane ? 0 : sps.chromaFormatIdc;
            auto weights = [&r, chromaArrayType](unsigned count) {
                for (unsigned i = 0; i < count && !r.overrun(); ++i) {
                    if (r.flag()) {
                        r.se();
                        r.se();
                    }
                    if (chromaArrayType != 0 && r.flag()) {
                        for (int j = 0; j < 4; ++j)
                            r.se();
                    }
                }
            };
            if ((pps.weightedPred && (kind == 0 || kind == 3)) || (pps.weightedBipredIdc == 1 && kind == 1)) {
                r.ue(); // luma_log2_weight_denom
                if (chromaArrayType != 0)
                    r.ue(); // chroma_log2_weight_denom
                weights(l0 + 1);
                if (kind == 1)
                    weights(l1 + 1);
            }
            // Operation 5 resets the order count, which is why the header is parsed this far: the
            // count and the period below depend on it.
            bool mmco5 = false;
            if (nalRefIdc != 0) {
                if (idr) {
                    r.flag(); // no_output_of_prior_pics_flag
                    r.flag(); // long_term_reference_flag
                } else if (r.flag()) {
                    for (unsigned count = 0;; ++count) {
                        assertion_check(count <= 66 && !r.overrun(),
                                        "valid memory_management_control_operation");
                        unsigned const op = r.ue();
                        if (op == 0)
                            break;
                        assertion_check(op <= 6, "valid memory_management_control_operation");
                        // The arguments differ by operation: 3 takes two values, 1, 2, 4 and 6
                        // take one, and 5 takes none.
                        if (op == 1 || op == 3)
                            r.ue();
                        if (op == 2)
                            r.ue();
                        if (op == 3 || op == 6)
                            r.ue();
                        if (op == 4)
                            r.ue();
                        if (op == 5)
                            mmco5 = true;
                    }
                }
            }
            // Nothing from here to the end of the header is kept; the fields are read so that the
            // overrun check covers them too.
            if (pps.entropyCodingMode && !intra)
                r.ue(); // cabac_init_idc
            r.se();     // slice_qp_delta
            if (kind == 3 || kind == 4) {
                if (kind == 3)
                    r.flag(); // sp_for_switch_flag
                r.se();       // slice_qs_delta
            }
            if (pps.deblockingFilterControlPresent) {
                if (r.ue() != 1) {
                    r.se();
                    r.se();
                }
            }
            if (pps.numSliceGroupsMinus1 > 0 && pps.sliceGroupMapType >= 3 && pps.sliceGroupMapType <= 5) {
                uint64_t const units =
                    uint64_t(sps.picWidthInMbsMinus1 + 1) * (sps.picHeightInMapUnitsMinus1 + 1);
                uint64_t const rate = uint64_t(pps.sliceGroupChangeRateMinus1) + 1;
                r.bits(ceilLog2(units / rate + 1));
            }
            assertion_check(!r.overrun(), "successful read()");

            if (sliceType <= 9) {
                if (kind == 0 || kind == 3)
                    info.pictureCodingType = 2;
                else if (kind == 2 || kind == 4)
                    info.pictureCodingType = 1;
                else
                    info.pictureCodingType = 3;
            }
            assertion_check(info.pictureCodingType >= 1 && info.pictureCodingType <= 3,
                            "expected MPEG-2 picture_coding_type");

            // Picture order count, as the decoding process derives it.
            int64_t top = 0, bot = 0;
            if (sps.picOrderCntType == 0) {
                if (idr) {
                    prevPicOrderCntMsb_ = 0;
                    prevPicOrderCntLsb_ = 0;
                }
                int64_t const max = sps.maxPicOrderCntLsb;
                int64_t msb;
                // The slice carries the low part of the count, and the high part is chosen to land
                // nearest the previous reference picture. With max 16, a previous count of 14 and
                // lsb 2, the drop of 12 is at least 8, so msb grows by 16 and the count is 18.
                if (lsb < prevPicOrderCntLsb_ && prevPicOrderCntLsb_ - lsb >= max / 2)
                    msb = prevPicOrderCntMsb_ + max;
                else if (lsb > prevPicOrderCntLsb_ && lsb - prevPicOrderCntLsb_ > max / 2)
                    msb = prevPicOrderCntMsb_ - max;
                else
                    msb = prevPicOrderCntMsb_;
                top = msb + lsb;
                bot = field ? msb + lsb : top + deltaBottom;
                // Non-reference pictures leave the base alone, since the next picture is measured
                // against the last reference picture.
                if (nalRefIdc != 0) {
                    if (mmco5) {
                        prevPicOrderCntMsb_ = 0;
                        // After operation 5 the frame's smaller count becomes 0 and the top field
                        // keeps its distance from it: top 21 and bot 20 leave 1.
                        prevPicOrderCntLsb_ = (field && bottom) ? 0 : (field ? 0 : top - std::min(top, bot));
                    } else {
                        prevPicOrderCntMsb_ = msb;
                        prevPicOrderCntLsb_ = lsb;
                    }
                }
            } else {
                int64_t frameNumOffset;
                if (idr)
                    frameNumOffset = 0;
                else if (prevFrameNum_ > static_cast<int64_t>(frameNum))
                    frameNumOffset = prevFrameNumOffset_ + sps.maxFrameNum;
                else
                    frameNumOffset = prevFrameNumOffset_;
                if (sps.picOrderCntType == 1) {
                    int64_t const cycle = static_cast<int64_t>(sps.offsetForRefFrame.size());
                    // An empty cycle leaves absFrameNum at 0, which also keeps the divisions by
                    // cycle below from being reached.
                    int64_t absFrameNum = cycle != 0 ? frameNumOffset + frameNum : 0;
                    if (nalRefIdc == 0 && absFrameNum > 0)
                        --absFrameNum;
                    int64_t expected = 0;
                    if (absFrameNum > 0) {
                        int64_t delta = 0;
                        for (int32_t o : sps.offsetForRefFrame)
                            delta += o;
                        // Whole cycles count with their sum, then the offsets of the current cycle
                        // are added. For offsets 2 and 4 and absFrameNum 5, that is 2 cycles of 6
                        // plus 2, giving 14.
                        int64_t const cycleCount = (absFrameNum - 1) / cycle;
                        int64_t const inCycle = (absFrameNum - 1) % cycle;
                        expected = cycleCount * delta;
                        for (int64_t i = 0; i <= inCycle; ++i)
                            expected += sps.offsetForRefFrame[static_cast<std::size_t>(i)];
                    }
                    if (nalRefIdc == 0)
                        expected += sps.offsetForNonRefPic;
                    if (!field) {
                        top = expected + delta0;
                        bot = top + sps.offsetForTopToBottomField + delta1;
                    } else if (!bottom) {
                        top = bot = expected + delta0;
                    } else {
                        top = bot = expected + sps.offsetForTopToBottomField + delta0;
                    }
                } else {
                    // Display order follows decoding order here. Frame number 3 gives 6 for a
                    // reference picture and 5 for a non-reference one, which falls between the
                    // reference pictures numbered 2 and 3, at 4 and 6.
                    int64_t temp = 0;
                    if (!idr)
                        temp = nalRefIdc == 0 ? 2 * (frameNumOffset + frameNum) - 1
                                              : 2 * (frameNumOffset + frameNum);
                    top = bot = temp;
                }
                prevFrameNum_ = frameNum;
                prevFrameNumOffset_ = mmco5 ? 0 : frameNumOffset;
            }
            // A frame is displayed from its earlier field on, so the smaller count orders it.
            int64_t const count = field ? (bottom ? bot : top) : std::min(top, bot);
            // A picture that resets the count is the first of a new period, displayed after all
            // earlier ones; its own count then becomes 0.
            newPeriod = idr || mmco5;
            poc = mmco5 ? 0 : static_cast<int32_t>(count);
            // Makes addPicture take an IDR picture as the start of a closed group; other intra
            // pictures count as open.
            info.closedGOP = idr;
            return info;
        }
        // Back to raw bytes on a byte boundary for the next start code search.
        r.dropBits();
        r.setEmulationPrevention(false);
    }
}

bool MXFAVCIndexer::wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) {
    return essence_.wantsEssence(key, length, buffer);
}

void MXFAVCIndexer::pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    if (key == IndexedPictureKey) {
        int32_t poc = 0;
        bool newPeriod = false;
        MPEGPictureInfo const info = parseAccessUnit(data, length, poc, newPeriod);
        indexer_.addPicture(info);
        // A stream that does not begin with a resetting picture still needs a period to put its
        // pictures in.
        if (newPeriod || open_.empty()) {
            Period p;
            p.id = periods_++;
            open_.push_back(p);
        }
        // The stream offset is not known before the edit unit ends; addIndexEntry fills it in, and
        // until then emit stops at this picture.
        Picture pic;
        pic.stored = indexer_.pictureNumber();
        pic.period = open_.back().id;
        pic.pictureOrderCount = poc;
        pic.flags = indexer_.flags();
        pic.keyFrameOffset = indexer_.keyFrameOffset();
        pending_.push_back(pic);
        auto& order = open_.back().order;
        std::pair<int32_t, int64_t> const entry(poc, pic.stored);
        // Keeps the period sorted by order count; equal counts stay in stored order.
        order.insert(std::upper_bound(order.begin(), order.end(), entry,
                                      [](auto const& a, auto const& b) { return a.first < b.first; }),
                     entry);
    }
    essence_.pictureElement(key, data, length);
}

void MXFAVCIndexer::soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.soundElement(key, data, length);
}
void MXFAVCIndexer::dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.dataElement(key, data, length);
}
void MXFAVCIndexer::compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    essence_.compoundElement(key, data, length);
}
void MXFAVCIndexer::changeBERLengthForm(unsigned char form) {
    essence_.changeBERLengthForm(form);
}

void MXFAVCIndexer::addIndexEntry(uint64_t streamOffset, std::vector<uint32_t> const& sliceOffsets) {
    // The newest picture must still lack its stream offset, so an edit unit without an indexed
    // picture fails here.
    assertion_check(!pending_.empty() && pending_.back().streamOffset < 0, "has picture element");
    pending_.back().streamOffset = static_cast<int64_t>(streamOffset);
    pending_.back().sliceOffsets = sliceOffsets;
    emit(false);
}

// Needed after the last edit unit: entries still waiting for reordering would otherwise not reach
// the target.
void MXFAVCIndexer::flush() {
    emit(true);
}

// The entry at stored position n names, by its temporal offset, the picture displayed at n. That
// picture is known once no later picture can still come before it in display order: when its period
// has ended, or when more than a decoder's reordering window of the period's pictures follow it.
void MXFAVCIndexer::emit(bool all) {
    while (!pending_.empty() && pending_.front().streamOffset >= 0) {
        Picture const& pic = pending_.front();
        // Entries are taken in stored order, so periods older than this picture's have no entries
        // left to write.
        while (!open_.empty() && open_.front().id < pic.period)
            open_.pop_front();
        assertion_check(!open_.empty() && !open_.front().order.empty(), "picture in display order");
        Period& period = open_.front();
        // A second period in the queue means that the front one gets no more pictures, as new ones
        // go to the back.
        bool const closed = all || open_.size() > 1;
        if (!closed && period.order.size() <= ReorderWindow)
            return;
        MXFIndexEntry e;
        // For I, P, B, B with counts 0, 6, 2, 4 the display order is stored pictures 0, 2, 3, 1,
        // so the entries get 0, 1, 1, -2.
        e.temporalOffset = saturatedOffset(period.order.front().second - pic.stored);
        e.keyFrameOffset = saturatedOffset(pic.keyFrameOffset);
        e.flags = pic.flags;
        e.streamOffset = static_cast<uint64_t>(pic.streamOffset);
        e.sliceOffsets = pic.sliceOffsets;
        target_.indexEntryArray.push_back(std::move(e));
        ++target_.indexDuration;
        // One picture leaves each list per entry, so the front of order stays the picture
        // displayed at the position of the front of pending_.
        period.order.erase(period.order.begin());
        pending_.pop_front();
    }
    // With the run complete, a picture added later starts a new period.
    if (all && pending_.empty())
        open_.clear();
}
