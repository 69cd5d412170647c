// Index entries derived while long-GOP video is written: a base that measures each edit unit in the
// container stream, the picture-level state shared by MPEG-2 and AVC, and the two indexers.
#pragma once

#include <wtqx/MXFIndex.h>

#include <wtqx/KLVHandler.h>
#include <wtqx/MXFGCHandlers.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

// Offsets of index entries are 8-bit: farther pictures are named by the nearest value in range.
int8_t saturatedOffset(int64_t offset);

class MXFGCIndexer : public MXFGCStructureHandler {
public:
    ~MXFGCIndexer() override;
    void startEssence(unsigned long kagSize) override;
    void endEssence() override;
    void startEditUnit() override;
    void endEditUnit() override;
    void startSlice() override;
    void endSlice() override;
    void startCBEDelta(unsigned long size) override;
    void endCBEDelta() override;
    void startVBEDelta(unsigned long alignment) override;
    void endVBEDelta() override;
    // Once per edit unit, after the downstream handler has seen its end.
    virtual void addIndexEntry(uint64_t streamOffset, std::vector<uint32_t> const& sliceOffsets) = 0;

protected:
    MXFGCIndexer(MXFGCStructureHandler& downstream, Locator const& essenceLocator);

private:
    uint64_t position() const;

    MXFGCStructureHandler& downstream_;
    Locator const& locator_;
    uint64_t editUnitStart_;
    std::vector<uint32_t> sliceOffsets_;
    bool firstSlice_;
};

struct MPEGPictureInfo {
    bool sequenceHeader = false;
    bool closedGOP = false;
    bool referencePicture = false;
    unsigned pictureCodingType = 0; // 1 I, 2 P, 3 B
    uint16_t temporalReference = 0;
};

// Edit unit flags and key-frame references of pictures taken in stored order.
class MPEGIndexer {
public:
    MPEGIndexer();
    virtual ~MPEGIndexer();
    static MPEGPictureInfo parsePicture(unsigned char const* data, unsigned char const* end);
    void addPicture(MPEGPictureInfo const& info);

    int64_t pictureNumber() const { return pictureNumber_; }
    uint8_t flags() const { return flags_; }
    // Of the last picture added.
    int64_t keyFrameOffset() const;
    // The MPEG-2 rule: one run of B pictures between anchors, the I picture first in its GOP.
    int64_t temporalOffset() const;
    // The last anchor picture's display place lies beyond the pictures so far (its B pictures have
    // not come).
    bool anchorWaiting() const { return anchorDisplayPosition_ > pictureNumber_; }
    int64_t lastAnchorPicture() const { return lastAnchorPicture_; }

private:
    int64_t pictureNumber_;
    int64_t keyPicture_;
    int64_t lastIntraPicture_;
    int64_t lastAnchorPicture_;
    int64_t anchorDisplayPosition_;
    uint8_t flags_;
};

class MXFMPEGIndexer : public MXFGCIndexer, public MXFGCEssenceHandler {
public:
    MXFMPEGIndexer(MXFGCStructureHandler& downstreamStructure, MXFGCEssenceHandler& downstreamEssence,
                   Locator const& essenceLocator, MXFIndexTableSegment& target);
    ~MXFMPEGIndexer() override;
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void changeBERLengthForm(unsigned char form) override;
    void addIndexEntry(uint64_t streamOffset, std::vector<uint32_t> const& sliceOffsets) override;
    // Where the essence ends with an anchor picture still waiting for its B pictures (a recording cut
    // short), the anchor is shown after the B pictures that came: the last entry names it, so the
    // index names no picture beyond the end.
    void endEssence() override;

private:
    MXFGCEssenceHandler& essence_;
    MXFIndexTableSegment& target_;
    MPEGIndexer indexer_;
};

// Bytes of a NAL unit with emulation prevention (00 00 03 -> 00 00) switchable, read as bits.
class RBSPReader {
public:
    RBSPReader(unsigned char const* begin, unsigned char const* end);
    void setEmulationPrevention(bool on);
    // Raw position: where the next byte would be taken.
    unsigned char const* position() const { return at_; }
    void setPosition(unsigned char const* at);
    void dropBits() { bitsLeft_ = 0; }
    bool overrun() const { return overrun_; }

    uint32_t bits(unsigned n);
    bool flag() { return bits(1) != 0; }
    uint32_t ue();
    int32_t se();
    // Bits still available, counting raw bytes (an upper bound with emulation prevention).
    uint64_t bitsAvailable() const;

private:
    int nextByte();

    unsigned char const* at_;
    unsigned char const* end_;
    bool emulationPrevention_;
    unsigned zeros_;
    uint32_t current_;
    unsigned bitsLeft_;
    bool overrun_;
};

class MXFAVCIndexer : public MXFGCIndexer, public MXFGCEssenceHandler {
public:
    // Pictures that may still move before an earlier one in display order: a decoder holds at most
    // this many frames.
    static unsigned const ReorderWindow = 16;

    MXFAVCIndexer(MXFGCStructureHandler& downstreamStructure, MXFGCEssenceHandler& downstreamEssence,
                  Locator const& essenceLocator, MXFIndexTableSegment& target);
    ~MXFAVCIndexer() override;
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void changeBERLengthForm(unsigned char form) override;
    void addIndexEntry(uint64_t streamOffset, std::vector<uint32_t> const& sliceOffsets) override;
    // Emits every picture still held back; called after the last edit unit.
    void flush();

    struct SequenceParameterSet {
        unsigned profileIdc = 0;
        unsigned chromaFormatIdc = 1;
        bool separateColourPlane = false;
        unsigned log2MaxFrameNumMinus4 = 0;
        uint32_t maxFrameNum = 16;
        unsigned picOrderCntType = 0;
        unsigned log2MaxPicOrderCntLsbMinus4 = 0;
        uint32_t maxPicOrderCntLsb = 16;
        bool deltaPicOrderAlwaysZero = false;
        int32_t offsetForNonRefPic = 0;
        int32_t offsetForTopToBottomField = 0;
        std::vector<int32_t> offsetForRefFrame;
        unsigned picWidthInMbsMinus1 = 0;
        unsigned picHeightInMapUnitsMinus1 = 0;
        bool frameMbsOnly = true;
    };
    struct PictureParameterSet {
        unsigned ppsId = 0;
        unsigned spsId = 0;
        bool entropyCodingMode = false;
        bool bottomFieldPicOrderInFramePresent = false;
        unsigned numSliceGroupsMinus1 = 0;
        unsigned sliceGroupMapType = 0;
        unsigned sliceGroupChangeRateMinus1 = 0;
        unsigned picSizeInMapUnitsMinus1 = 0;
        unsigned numRefIdxL0DefaultActiveMinus1 = 0;
        unsigned numRefIdxL1DefaultActiveMinus1 = 0;
        bool weightedPred = false;
        unsigned weightedBipredIdc = 0;
        bool deblockingFilterControlPresent = false;
        bool redundantPicCntPresent = false;
    };

private:
    struct Picture {
        int64_t stored = 0;
        uint64_t period = 0;
        int32_t pictureOrderCount = 0;
        uint8_t flags = 0;
        int64_t keyFrameOffset = 0;
        int64_t streamOffset = -1;
        std::vector<uint32_t> sliceOffsets;
    };
    struct Period {
        uint64_t id = 0;
        // Pictures of the period whose display position has not been used yet, by display order.
        std::vector<std::pair<int32_t, int64_t>> order;
    };

    MPEGPictureInfo parseAccessUnit(unsigned char const* data, unsigned long length, int32_t& poc,
                                    bool& newPeriod);
    void parseSequenceParameterSet(RBSPReader& r);
    void parsePictureParameterSet(RBSPReader& r);
    void emit(bool all);

    MXFGCEssenceHandler& essence_;
    MXFIndexTableSegment& target_;
    MPEGIndexer indexer_;
    std::map<unsigned, SequenceParameterSet> sps_;
    std::map<unsigned, PictureParameterSet> pps_;
    int64_t prevPicOrderCntMsb_;
    int64_t prevPicOrderCntLsb_;
    int64_t prevFrameNum_;
    int64_t prevFrameNumOffset_;
    uint64_t periods_;
    std::deque<Picture> pending_;
    std::deque<Period> open_;
};
