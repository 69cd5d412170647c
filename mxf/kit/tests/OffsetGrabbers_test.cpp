// The pieces a random-access reader and the in-place rewriter plug into the reading chain: the
// partition filter and grabber that bound a read, the recorders of element positions, the trailing
// fill filter, the partition pack search and the index offsetter.
#include <wtqx/GenericKLVWriter.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFFileBuilder.h"
#include "MXFOffsetGrabbers.h"
#include "MXFPartitionFilter.h"
#include "MXFSplitter.h"
#include "StreamLabels.h"

#include <fixtures/TempRoot.h>

#include <sstream>

using namespace kittest;

namespace {

class OffsetGrabbers : public testing_support::TempRoot {};

// An individual item of exactly `total` bytes (four-byte BER length).
std::string item(KLVKey const& key, std::size_t total) {
    // The 20 bytes are the 16-byte key and the four-byte length, so a total of 50 leaves 30 value
    // bytes. A total under 20 wraps the unsigned subtraction and makes the string constructor
    // throw.
    return klv(key, std::string(total - 20, '\x5A'));
}

KLVKey const DataKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.17.01.01.00");

std::string sdtiSystemPack() {
    // The 57 value bytes make 77 with key and length, which is where the edit unit test expects
    // the fill behind this pack.
    return klv(labels::SDTICPSystemMetadataPackKey, std::string(57, '\0'));
}

} // namespace

// The stop limits where an element may start, not where it may end. With stop 1000 the element at
// 950 is passed on whole up to 1100, and the next one, starting at 1100, raises StopPosition.
TEST_F(OffsetGrabbers, FilterPassesElementsStartingBeforeItsStop) {
    // Elements at 900..950, 950..1100 and 1100..1200 behind 900 bytes of other data.
    std::string const data =
        std::string(900, '\0') + item(DataKey, 50) + item(DataKey, 150) + item(DataKey, 100);
    std::istringstream in(data);
    // Reading starts behind the padding, so the expected events show stream positions and not
    // bytes counted since the read began.
    in.seekg(900);
    RecordingHandler target;
    // The target declines the values, which keeps its event list to starts and ends.
    target.accept = false;
    MXFPartitionFilter filter(&target, 1000);
    GenericKLVReader reader(&filter);
    bool stopped = false;
    try {
        reader.read(in);
    } catch (MXFPartitionFilter::StopPosition const&) {
        stopped = true;
    }
    EXPECT_TRUE(stopped);
    // Items are reported 20 bytes after their start and with the value length alone: 30@920 for
    // the 50 bytes at 900. Key and length of the refused element are already read when the filter
    // ends the stream, hence 1120.
    EXPECT_EQ(target.events, (std::vector<std::string>{"startStream 1@900", "form 83",
                                                       "item " + DataKey.toString() + " 30@920", "/item@950",
                                                       "item " + DataKey.toString() + " 130@970",
                                                       "/item@1100", "endStream 0@1120"}));
    // Unlike the locator, getPosition gives the start of the refused element, so a caller can go
    // back to it.
    EXPECT_EQ(std::streamoff(filter.getPosition()), 1100);
}

TEST_F(OffsetGrabbers, FilterStartingAtItsStopNeverStartsTheTarget) {
    std::string const data = std::string(900, '\0') + item(DataKey, 50);
    // One stop equals the start of the read, the other lies before it. Both raise StopPosition at
    // the first element, before the target has received even startStream.
    for (int64_t stop : {900, 500}) {
        std::istringstream in(data);
        in.seekg(900);
        RecordingHandler target;
        MXFPartitionFilter filter(&target, stop);
        GenericKLVReader reader(&filter);
        bool stopped = false;
        try {
            reader.read(in);
        } catch (MXFPartitionFilter::StopPosition const&) {
            stopped = true;
        }
        EXPECT_TRUE(stopped) << stop;
        EXPECT_TRUE(target.events.empty()) << stop;
    }
}

TEST_F(OffsetGrabbers, FilterEndsAtEveryPartitionPackButPassesOtherPacks) {
    struct Case {
        unsigned char kind;
        unsigned char status;
    };
    for (Case c : {Case{2, 1}, Case{2, 4}, Case{3, 2}, Case{3, 3}, Case{4, 4}}) {
        MXFPartitionValue v;
        // The primer pack fills bytes 0 to 27, so the partition pack starts at 28 and its key and
        // length end at 48.
        std::string const data = primerPack() + partitionPack(c.kind, v, c.status) + item(DataKey, 40);
        std::istringstream in(data);
        RecordingHandler target;
        target.accept = false;
        // A stop of -1 sets no position limit: the primer pack at 0 gets through, where a stop of
        // 0 would refuse it.
        MXFPartitionFilter filter(&target, -1);
        GenericKLVReader reader(&filter);
        // Another MXFPartitionFilter::exception is swallowed below and leaves this false, so the
        // case fails with its kind and status in the message.
        bool ended = false;
        try {
            reader.read(in);
        } catch (MXFPartitionFilter::EndPartition const&) {
            ended = true;
        } catch (MXFPartitionFilter::exception const&) {
        }
        EXPECT_TRUE(ended) << int(c.kind) << int(c.status);
        ASSERT_GE(target.events.size(), 3u);
        EXPECT_EQ(target.events[2].substr(0, 6), "fpack ") << "the primer pack is passed on";
        EXPECT_EQ(target.events.back(), "endStream 0@48"); // the locator stands after the pack key
        EXPECT_EQ(std::streamoff(filter.getPosition()), 28);
    }
}

// initializePartition returns true for an entry the index already holds and false for one it has
// to append. Other calls, such as currentPartition and dropFromCurrent, then work on the entry it
// selected.
TEST_F(OffsetGrabbers, PartitionGrabberSelectsOrAppends) {
    MXFPartitionIndex partitions;
    MXFPartitionGrabber grabber(partitions, true, false);
    EXPECT_FALSE(grabber.initializePartition(MXFRandomIndex::Entry{0, 0}, 0));
    EXPECT_EQ(grabber.getLastKnown(), 0);
    ASSERT_EQ(partitions.entries.size(), 1u);
    // Asking again for the same entry has to find it; a second append would leave a duplicate in
    // the index.
    EXPECT_TRUE(grabber.initializePartition(MXFRandomIndex::Entry{0, 0}, 0));
    EXPECT_EQ(partitions.entries.size(), 1u);
    EXPECT_FALSE(grabber.initializePartition(MXFRandomIndex::Entry{1, 5000}, 0));
    ASSERT_EQ(partitions.entries.size(), 2u);
    EXPECT_EQ(partitions.entries[1].offset, 5000u);
    // An appended entry knows its offset only. Its packLength stays 0 until startPartition
    // delivers the pack.
    EXPECT_EQ(partitions.entries[1].packLength, 0u);
    EXPECT_FALSE(grabber.grabbed());

    // A later grabber finds known entries by halving.
    MXFPartitionGrabber later(partitions, false, true);
    // Over a filled index a new grabber starts out with the last entry as the last known one.
    EXPECT_EQ(later.getLastKnown(), 1);
    EXPECT_TRUE(later.initializePartition(MXFRandomIndex::Entry{1, 5000}, 0));
    EXPECT_EQ(later.currentPartition().offset, 5000u);
    // The selected entry is the last of two, so one entry goes and the last known index falls from
    // 1 to 0.
    EXPECT_EQ(later.dropFromCurrent(), 1u);
    EXPECT_EQ(later.getLastKnown(), 0);

    // On an empty index nothing has been selected: currentPartition fails its assertion, while
    // lastKnownPartition answers with end().
    MXFPartitionIndex empty;
    MXFPartitionGrabber none(empty, true, true);
    EXPECT_EQ(assertionText([&] { none.currentPartition(); }),
              "assertion failure: initializePartition() called");
    EXPECT_TRUE(none.lastKnownPartition() == empty.entries.end());
}

// The grabber ends a read by throwing from startPartition: when told to stop after the pack, when
// the partition has no index bytes, or when its index SID is the one to skip. Index SID 2 stops
// with skipSID 2 and goes on with 0 or 3.
TEST_F(OffsetGrabbers, PartitionGrabberStopsWhenNothingMoreIsNeeded) {
    struct Case {
        bool stopAfterPack;
        uint64_t indexByteCount;
        uint32_t indexSID;
        uint32_t skipSID;
        bool stops;
    };
    std::vector<Case> const cases = {
        {false, 0, 0, 0, true},     {false, 4096, 2, 0, false}, {false, 4096, 2, 2, true},
        {false, 4096, 2, 3, false}, {true, 4096, 2, 0, true},
    };
    for (auto const& c : cases) {
        MXFPartitionIndex partitions;
        MXFPartitionGrabber grabber(partitions, true, c.stopAfterPack);
        // This selects the entry that startPartition fills, so it has to come first.
        grabber.initializePartition(MXFRandomIndex::Entry{0, 0}, c.skipSID);
        MXFPartitionValue v;
        v.indexByteCount = c.indexByteCount;
        v.indexSID = c.indexSID;
        bool stopped = false;
        try {
            grabber.startPartition(partitionKey(3), v, 120);
        } catch (MXFPartitionGrabber::exception const&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops) << c.indexByteCount << " " << c.skipSID;
        // Checked for the stopping cases too: the pack must be stored in the entry before the
        // exception leaves startPartition, or the caller would lose it.
        EXPECT_TRUE(grabber.grabbed());
        EXPECT_EQ(partitions.entries[0].packLength, 120u);
        EXPECT_EQ(partitions.entries[0].value.indexByteCount, c.indexByteCount);
    }
}

// System item, two pictures and a sound element, each followed by fill, as generic-container
// reading records them.
TEST_F(OffsetGrabbers, EditUnitLayoutIsRecorded) {
    KLVKey const picture2 = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.01");
    // Counted from the unit's start, the items lie at 0 (system), 77 (fill), 177 and 1177
    // (pictures), 1677 (fill) and 1717 (sound), and the unit ends at 2017.
    std::string const unit = sdtiSystemPack() + fillItem(100) + item(PictureKey, 1000) + item(picture2, 500) +
                             fillItem(40) + item(SoundKey, 300);
    // The system pack of the next edit unit makes the thrower end the read, and it must not be
    // recorded itself.
    std::string const next = sdtiSystemPack();
    std::istringstream in(std::string(4096, '\0') + unit + next);
    in.seekg(4096);

    MXFEssenceElementOffsets elements;
    std::vector<MXFRecordedElement> fills, system;
    KLVMonitor monitor;
    MXFGCKeyOffetGrabber keys(monitor.getLocator(), elements);
    EndEditUnitThrower thrower;
    MXFGCSplitter splitter;
    MXFGCSystemOffsetGrabber systemGrabber(&splitter, system);
    KLVFillItemOffsetGrabber fillGrabber(&systemGrabber, fills);
    // The reader drives the monitor, which feeds the fill grabber, then the system grabber, then
    // the splitter. The splitter hands system items back to that same system grabber, so it sits
    // in the chain twice; essence goes to the key grabber and structure to the thrower.
    monitor.setHandler(&fillGrabber);
    splitter.setStructureHandler(&thrower);
    splitter.setSystemHandler(&systemGrabber);
    splitter.setEssenceHandler(&keys);
    GenericKLVReader reader(&monitor);
    bool ended = false;
    try {
        reader.read(in);
    } catch (EndEditUnitThrower::exception const&) {
        ended = true;
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(system.size(), 1u);
    // Offsets count from the start of the read, so this is 0 and not 4096.
    EXPECT_EQ(system[0].offset, 0);
    EXPECT_EQ(system[0].length, 77u);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].offset, 77);
    EXPECT_EQ(fills[0].length, 100u);
    EXPECT_EQ(fills[1].offset, 1677);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[PictureKey].offset, 177);
    // Essence lengths cover the value alone, 1000 - 20 = 980, whereas the lengths of system items
    // and fills include key and length. The offset is that of the key in both.
    EXPECT_EQ(elements[PictureKey].length, 980u);
    EXPECT_EQ(elements[PictureKey].form, 0x83);
    EXPECT_EQ(elements[picture2].offset, 1177);
    EXPECT_EQ(elements[SoundKey].offset, 1717);

    // The same key again, with another version byte.
    KLVKey same = PictureKey;
    // The version byte does not make a key different, so this one collides with the PictureKey
    // already recorded.
    same[7] = 0x02;
    unsigned char* buffer = nullptr;
    EXPECT_EQ(assertionText([&] { keys.wantsEssence(same, 10, buffer); }),
              "assertion failure: unique essence keys");
}

TEST_F(OffsetGrabbers, FillRecordedWithItsWholeLength) {
    std::istringstream in(std::string(1000, '\0') + fillItem(120));
    in.seekg(1000);
    std::vector<MXFRecordedElement> fills;
    DullKLVHandler dull;
    KLVFillItemOffsetGrabber grabber(&dull, fills);
    GenericKLVReader reader(&grabber);
    reader.read(in);
    ASSERT_EQ(fills.size(), 1u);
    // With the grabber directly behind the reader the offset is the stream position; behind the
    // monitor of the edit unit test it counted from the start of the read.
    EXPECT_EQ(fills[0].offset, 1000);
    EXPECT_EQ(fills[0].length, 120u);
}

// A fill item is held back until something follows it. The 5000-byte fill reaches the target when
// the local set starts; the 300-byte one is still held at endStream and is dropped.
TEST_F(OffsetGrabbers, TrailingFillDisappears) {
    RecordingHandler target;
    TrailingFillItemFilter filter(&target);
    char* buffer = nullptr;
    filter.startStream(true);
    filter.changeBERLengthForm(0x83);
    // False means the filter does not want the value, so the bytes the target receives later are
    // supplied by the filter itself.
    EXPECT_FALSE(filter.startIndividualItem(labels::FillItemKey, 5000, buffer));
    filter.endIndividualItem(labels::FillItemKey);
    filter.startLocalSet(labels::PrefaceKey, 0, 2, 2);
    filter.endLocalSet(labels::PrefaceKey);
    EXPECT_FALSE(filter.startIndividualItem(labels::FillItemKey, 300, buffer));
    filter.endIndividualItem(labels::FillItemKey);
    filter.endStream(false);
    std::vector<std::string> expected = {"startStream 1", "form 83",
                                         "item " + labels::FillItemKey.toString() + " 5000"};
    // The held fill is replayed in pieces of at most 4096 bytes: 5000 / 4096 + 1 = 2 pieces, 4096
    // and 904.
    for (int i = 0; i < 5000 / 4096 + 1; ++i)
        expected.push_back(i == 0 ? "value 4096" : "value 904");
    expected.insert(expected.end(),
                    {"/item", "lset " + labels::PrefaceKey.toString() + " 0 22", "/lset", "endStream 0"});
    EXPECT_EQ(target.events, expected);
}

// A pack counts once the end of the data or a whole fill item follows it. A found offset of 0
// means that there was none.
TEST_F(OffsetGrabbers, LastWholePartitionPackOfARegion) {
    MXFPartitionValue v;
    v.bodySID = 1;
    std::string const pack = partitionPack(3, v);
    // The second pack lacks its last 10 bytes, so the whole one at 300 has to remain the result.
    std::string const region = std::string(300, '\0') + pack + fillItem(200) + item(PictureKey, 2000) +
                               pack.substr(0, pack.size() - 10);
    struct Case {
        char const* name;
        std::string data;
        int64_t found;
    };
    std::vector<Case> const cases = {
        {"pack, fill, essence, cut pack", region, 300},
        {"pack followed by the end", std::string(300, '\0') + pack, 300},
        {"pack with its fill cut", std::string(300, '\0') + pack + fillItem(200).substr(0, 50), 0},
        {"no pack", std::string(300, '\0') + item(PictureKey, 100), 0},
    };
    for (auto const& c : cases) {
        std::istringstream in(c.data);
        in.seekg(300);
        PartitionPackOffsetGrabber grabber;
        GenericKLVReader reader(&grabber);
        // Cut data can make the reader throw; what the grabber found up to then is checked either
        // way.
        try {
            reader.read(in);
        } catch (std::exception const&) {
        }
        EXPECT_EQ(grabber.getFoundOffset(), c.found) << c.name;
    }
}

TEST_F(OffsetGrabbers, IndexOffsetterGivesFilePositions) {
    MXFPartitionIndex partitions;
    partitions.runIn = 0;
    MXFPartitionIndex::Entry header, body;
    header.key = partitionKey(2);
    body.key = partitionKey(3);
    // The essence of this partition starts behind pack and index, at 10000 + 140 + 512 = 10652,
    // and its first byte has stream offset 5000.
    body.offset = 10000;
    body.packLength = 140;
    body.value.indexByteCount = 512;
    body.value.bodyOffset = 5000;
    body.value.bodySID = 1;
    partitions.entries = {header, body};
    MXFIndexSegmentList segments;
    MXFIndexCalculator calculator(&partitions, &segments);
    // The handler gets a reference only, so it keeps copies to compare after the call.
    struct Collect : MXFIndexHandler {
        std::vector<MXFIndexTableSegment> got;
        void startIndex() override {}
        void endIndex() override {}
        void handle(MXFIndexTableSegment const& s) override { got.push_back(s); }
    } collect;
    MXFIndexOffsetter offsetter(collect, calculator);
    MXFIndexTableSegment s;
    s.bodySID = 1;
    s.indexEntryArray.resize(2);
    s.indexEntryArray[0].streamOffset = 6000;
    s.indexEntryArray[1].streamOffset = 5000;
    offsetter.startIndex();
    offsetter.handle(s);
    offsetter.endIndex();
    ASSERT_EQ(collect.got.size(), 1u);
    // Stream offset 6000 lies 1000 bytes past the partition's bodyOffset, giving 10652 + 1000 =
    // 11652.
    EXPECT_EQ(collect.got[0].indexEntryArray[0].streamOffset, 11652u);
    EXPECT_EQ(collect.got[0].indexEntryArray[1].streamOffset, 10652u);
    // Offset 10 lies before bodyOffset 5000, and no other partition here carries body SID 1, so
    // the lookup has to fail and not return a position outside the essence.
    s.indexEntryArray[0].streamOffset = 10;
    EXPECT_EQ(assertionText([&] { offsetter.handle(s); }),
              "assertion failure: found partition for streamOffset");
}
