// Partition packs and the random index in their byte form, the key test every reader and writer
// applies to partition packs, the partition list of a file, and the writer's structure coder.
#pragma once

#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <wtqx/MXFStructureHandler.h>

#include <vector>

// Bytes 0-6 and 8-12 of the template, a non-zero version byte, kind 2..4 (header, body, footer),
// status 1..4, byte 15 zero.
bool isPartitionPackKey(KLVKey const& key);
inline unsigned char partitionKind(KLVKey const& key) {
    return key[13];
}
inline unsigned char partitionStatus(KLVKey const& key) {
    return key[14];
}
enum : unsigned char { HeaderPartitionKind = 2, BodyPartitionKind = 3, FooterPartitionKind = 4 };
bool isRandomIndexPackKey(KLVKey const& key);

void codePartitionValue(MXFPartitionValue const& value, std::vector<unsigned char>& bytes, bool clear);
void parsePartitionValue(std::vector<unsigned char> const& bytes, MXFPartitionValue& value);
void codeRandomIndex(std::vector<MXFRandomIndex::Entry> const& entries, unsigned char form,
                     std::vector<unsigned char>& bytes);
// With form 0 the overall length is read but not checked.
void parseRandomIndex(std::vector<unsigned char> const& bytes, std::vector<MXFRandomIndex::Entry>& entries,
                      unsigned char form);

// The partitions of one file as a random-access reader learns them.
struct MXFPartitionIndex {
    struct Entry {
        KLVKey key;
        uint64_t offset = 0;
        MXFPartitionValue value;
        uint64_t packLength = 0;
    };
    int64_t runIn = -1;
    std::vector<Entry> entries;
};

// Turns structure events into partition packs with their fill, and the random index pack. The
// offsets that depend on position are computed; the caller's byte counts are enforced by the
// header and index padders.
class MXFStructureCoder : public MXFStructureHandler {
public:
    MXFStructureCoder(KLVMonitor& target, KLVStreamPadder& headerPadder, KLVStreamPadder& indexPadder);
    ~MXFStructureCoder() override;
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;

    std::vector<MXFRandomIndex::Entry> const& getEntries() const { return entries_; }

private:
    KLVFiller filler_;
    Locator const& locator_;
    KLVStreamPadder& headerPadder_;
    KLVStreamPadder& indexPadder_;
    std::vector<MXFRandomIndex::Entry> entries_;
};
