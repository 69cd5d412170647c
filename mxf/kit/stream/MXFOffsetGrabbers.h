// Small handlers that the random-access reader and the in-place rewriter plug into the ordinary
// reading chain: recorders of where elements lie, filters, and throwers that stop a read early. The
// throwers' exceptions are empty classes, not std::exception, caught by type by their users.
//
// Positions come from the locator each is given; during a start event it stands just after the key
// and length field, so an element begins 16 + (length field size) bytes before it.
#pragma once

#include "MXFGCSplitter.h"
#include "MXFIndexCalculator.h"
#include <wtqx/KLVFilter.h>

#include <wtqx/MXFGCHandlers.h>

#include <cstdint>
#include <map>
#include <vector>

// Where an element lies: the offset of its key and its whole length (key, length field, value).
struct MXFRecordedElement {
    int64_t offset = 0;
    uint64_t length = 0;
    bool flag = false;
};

// Where an essence element lies: its key's offset, its value length and its BER length form.
struct MXFEssenceElementOffset {
    int64_t offset = 0;
    uint64_t length = 0;
    unsigned char form = 0;
};
typedef std::map<KLVKey, MXFEssenceElementOffset> MXFEssenceElementOffsets;

// Stops a generic-container read after one edit unit.
class EndEditUnitThrower : public DullMXFGCStructureHandler {
public:
    class exception {};
    ~EndEditUnitThrower() override;
    void endEditUnit() override;
};

// Records the essence elements of an edit unit by key and declines their values.
class MXFGCKeyOffetGrabber : public MXFGCEssenceHandler {
public:
    MXFGCKeyOffetGrabber(Locator const& locator, MXFEssenceElementOffsets& elements);
    ~MXFGCKeyOffetGrabber() override;
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void soundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void dataElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void compoundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
    void changeBERLengthForm(unsigned char form) override;

private:
    Locator const& locator_;
    MXFEssenceElementOffsets& elements_;
    unsigned char form_ = 0;
    unsigned lengthSize_ = 0;
};

// Passes every event on and, as the generic-container splitter's system handler, records each whole
// system element.
class MXFGCSystemOffsetGrabber : public DullKLVFilter, public MXFGCSystemHandler {
public:
    MXFGCSystemOffsetGrabber(KLVHandler* target, std::vector<MXFRecordedElement>& elements);
    ~MXFGCSystemOffsetGrabber() override;
    void setLocator(Locator const& locator) override;
    void changeBERLengthForm(unsigned char form) override;
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;

private:
    void record();

    Locator const* locator_ = nullptr;
    std::vector<MXFRecordedElement>& elements_;
    unsigned lengthSize_ = 0;
    int64_t start_ = 0;
};

// Passes every event on and records every fill item.
class KLVFillItemOffsetGrabber : public DullKLVFilter {
public:
    KLVFillItemOffsetGrabber(KLVHandler* target, std::vector<MXFRecordedElement>& fills);
    ~KLVFillItemOffsetGrabber() override;
    void setLocator(Locator const& locator) override;
    void changeBERLengthForm(unsigned char form) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;

private:
    Locator const* locator_ = nullptr;
    std::vector<MXFRecordedElement>& fills_;
    unsigned lengthSize_ = 0;
};

// Holds fill items back and passes them on only when another element follows: fill at the end of
// a stream disappears.
class TrailingFillItemFilter : public DullKLVFilter {
public:
    explicit TrailingFillItemFilter(KLVHandler* target = nullptr) : DullKLVFilter(target) {}
    ~TrailingFillItemFilter() override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    bool startLabel(KLVKey const& key) override;
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;
    bool startVariableLengthItem(uint64_t length, char*& buffer) override;
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) override;
    virtual void releaseFill();

private:
    KLVKey heldKey_;
    uint64_t heldLength_ = 0;
};

// Collects the segments of one partition's index and stops the read at its end.
class MXFIndexGrabber : public MXFIndexHandler {
public:
    class exception {};
    explicit MXFIndexGrabber(MXFIndexSegmentList& segments) : segments_(segments) {}
    ~MXFIndexGrabber() override;
    void startIndex() override {}
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;

private:
    MXFIndexSegmentList& segments_;
};

// Finds the last partition pack read whole in a region: one followed by another element, by a whole
// fill item, or by the end of the read.
class PartitionPackOffsetGrabber : public DullKLVHandler {
public:
    ~PartitionPackOffsetGrabber() override;
    void setLocator(Locator const& locator) override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    void changeBERLengthForm(unsigned char form) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    bool startLabel(KLVKey const& key) override;
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endFixedLengthPack(KLVKey const& key) override;
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) override;
    int64_t getFoundOffset() const { return found_; }

private:
    void confirm();

    Locator const* locator_ = nullptr;
    unsigned char form_ = 0x80;
    int64_t candidate_ = 0;
    int64_t found_ = 0;
    int state_ = 0;
};

// Keeps the entries of the random index pack.
class MXFRandomIndexGrabber : public DullMXFStructureHandler {
public:
    explicit MXFRandomIndexGrabber(std::vector<MXFRandomIndex::Entry>& entries) : entries_(entries) {}
    ~MXFRandomIndexGrabber() override;
    void randomIndex(MXFRandomIndex const& index) override;

private:
    std::vector<MXFRandomIndex::Entry>& entries_;
};

// As a region handler of an MXF splitter: stops the read at the region's first element.
class StartStreamThrower : public DullKLVHandler {
public:
    class exception {};
    ~StartStreamThrower() override;
    void startStream(bool accurate) override;
};

class DullIndexHandler : public MXFIndexHandler {
public:
    ~DullIndexHandler() override;
    void startIndex() override {}
    void endIndex() override {}
    void handle(MXFIndexTableSegment const&) override {}
};

// Turns the stream offsets of index entries into file positions.
class MXFIndexOffsetter : public MXFIndexHandler {
public:
    MXFIndexOffsetter(MXFIndexHandler& target, MXFIndexCalculator const& calculator)
        : target_(target), calculator_(calculator) {}
    ~MXFIndexOffsetter() override;
    void startIndex() override;
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;

private:
    MXFIndexHandler& target_;
    MXFIndexCalculator const& calculator_;
};

// Records the partition pack a splitter delivers into a partition list, and stops the read as soon
// as nothing more is needed from that partition.
class MXFPartitionGrabber : public MXFStructureHandler {
public:
    class exception {};
    MXFPartitionGrabber(MXFPartitionIndex& partitions, bool forward, bool stopAfterPack);
    ~MXFPartitionGrabber() override;
    void runIn(unsigned long) override {}
    void startStream() override {}
    void endStream(bool) override {}
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const&) override {}

    // Selects or creates the entry at where's byteOffset; true when it existed.
    virtual bool initializePartition(MXFRandomIndex::Entry const& where, uint32_t skipSID);
    virtual MXFPartitionIndex::Entry& currentPartition();
    virtual std::vector<MXFPartitionIndex::Entry>::iterator lastKnownPartition();
    virtual std::size_t dropLastPartition();
    virtual std::size_t dropFromCurrent();
    virtual bool grabbed() const { return grabbed_; }

    long getLastKnown() const { return lastKnown_; }

private:
    void lowerLastKnown();

    MXFPartitionIndex& partitions_;
    bool forward_;
    bool stopAfterPack_;
    bool grabbed_ = false;
    uint32_t skipIndexSID_ = 0;
    std::size_t current_ = 0;
    long lastKnown_;
};
