// Extending files in place: the verifying writer confirms a file against the events that made it and
// then writes on where it stopped; the rewriter changes header metadata and partition packs in their
// own space; and the append tool's whole flow, rehearsed, gives the same bytes as one run.
#include "AppendSupport.h"
#include <wtqx/AcquisitionFactories.h>

#include <wtqx/VerifyingKLVHandler.h>

#include <fixtures/TempRoot.h>

#include <filesystem>
#include <map>
#include <set>

using namespace kittest;

namespace {

class KitAppend : public testing_support::TempRoot {
protected:
    // Resolves a bare name below the temporary root that the base fixture holds.
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }
};

// Top-level elements as the independent reader lists them: offset, key, form, length.
struct Element {
    // Position of the key's first byte; the length field starts 16 bytes further on.
    uint64_t offset;
    std::string key;
    // First byte of the length field as hex text, such as 83 for three octets to follow.
    std::string form;
    // Length of the value alone, without key and length field.
    uint64_t length;
};

// The dump marks its lines with a leading letter. Lines with a letter other than E, or with a
// field that does not parse, are skipped without an error, so callers check the count they need.
std::vector<Element> elements(std::string const& path) {
    std::vector<Element> out;
    for (std::string const& line : lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "dump", path}))) {
        std::istringstream f(line);
        std::string letter;
        Element e{};
        if (f >> letter && letter == "E" && f >> e.offset >> e.key >> e.form >> e.length)
            out.push_back(e);
    }
    return out;
}

// Catches just the verifier's own exception, so an assertion or stream error is not mistaken for a
// mismatch. The fallback text makes a missing mismatch show up in the comparison.
std::string verificationText(std::function<void()> const& f) {
    try {
        f();
    } catch (VerifyingKLVHandler::exception const& e) {
        return e.what();
    }
    return "no exception";
}

// The file verified against a driver over a source equal to the one that wrote it.
void verifyWhole(std::string const& path, boost::shared_ptr<ScriptedSource> const& source) {
    // Both directions are open and the file is not truncated: the writer reads here but could
    // write, which lets the callers prove that it did not.
    auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
    auto writer = createVerifyingWTQXWriter(stream);
    // A new writer starts in writing mode, so this has to come before the driver sends its first
    // event; otherwise the file would be overwritten.
    writer->setVerifying(true);
    createWTQXDriver(source)->write(writer);
    // The read position must have reached the end. Bytes left over after the last event would
    // cause no mismatch and would otherwise go unnoticed.
    EXPECT_EQ(static_cast<uint64_t>(stream->tellg()), std::filesystem::file_size(path));
}

TEST_F(KitAppend, DriverFilesVerifyAgainstTheirEvents) {
    auto const d10 = elementaryPictures(readFileBytes(AppendFixtures + "/d10.m2v"), false);
    struct Case {
        char const* name;
        // A factory, because a run uses its source up: the writing run and each verification need
        // a fresh one with equal content.
        std::function<boost::shared_ptr<ScriptedSource>()> source;
    } const cases[] = {
        {"mpeg2", [] { return appendSource(40, 40); }},
        {"mpeg2-open", [] { return appendSource(40, -1); }},
        {"d10",
         [&] {
             auto s = appendSource(6, 6);
             auto m = metadataFor("D10");
             // metadataFor replaces what appendSource had set up, so the duration has to be given
             // again to match the six edit units.
             m->duration = 6;
             s->metadata = m;
             s->pictures = d10;
             return s;
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = file(std::string(c.name) + ".mxf");
        driveToFile(c.source(), path);
        std::string const copy = file(std::string(c.name) + "-copy.mxf");
        // The copy is taken before the file is opened for writing and serves as the untouched
        // original for the comparison and for each mutation.
        std::filesystem::copy_file(path, copy);
        EXPECT_NO_THROW(verifyWhole(path, c.source()));
        EXPECT_TRUE(sameBytes(path, copy));

        // One byte of a length changed, in a partition pack, the header metadata, an essence element,
        // an index segment and the random index: verification stops there and writes nothing.
        auto const all = elements(copy);
        // Keeps the fixed picks below apart from one another and the subtractions from the size
        // above zero.
        ASSERT_GT(all.size(), 10u);
        std::vector<std::size_t> picks = {0, 1, 2, all.size() / 2, all.size() - 2, all.size() - 1};
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].key == "06.0E.2B.34.02.53.01.01.0D.01.02.01.01.10.01.00") {
                picks.push_back(i); // an index table segment
                break;
            }
        // Six fixed picks and one index table segment; a count of six would mean that no segment
        // was found.
        ASSERT_EQ(picks.size(), 7u);
        for (std::size_t pick : picks) {
            Element const& e = all.at(pick);
            // Form 83 puts three length octets after the form byte, so the lowest one lies at
            // offset + 16 + 3.
            ASSERT_EQ(e.form, "83");
            SCOPED_TRACE(e.key + " at " + std::to_string(e.offset));
            // Read anew for each pick, so that exactly one element differs from the events at a
            // time.
            std::string bytes = readFileBytes(copy);
            uint64_t const lastLengthByte = e.offset + 16 + 3;
            // Flipping the lowest bit changes the length by one, up or down.
            bytes[lastLengthByte] = static_cast<char>(bytes[lastLengthByte] ^ 0x01);
            // The same flip on the number: 0x0123 keeps 0x0100, turns 0x23 into 0x22 and gives
            // 0x0122.
            uint64_t const changed = (e.length & ~uint64_t(0xFF)) | ((e.length & 0xFF) ^ 0x01);
            std::string const mutated = file("mutated.mxf");
            // A twin of the mutated file that the verifier never opens; comparing with it shows
            // that a failed verification wrote nothing.
            std::string const reference = file("reference.mxf");
            {
                std::ofstream(mutated, std::ios::binary | std::ios::trunc) << bytes;
                std::ofstream(reference, std::ios::binary | std::ios::trunc) << bytes;
            }
            // The message has to name both lengths, which also proves that verification stopped at
            // the chosen element and not at some other one.
            EXPECT_EQ(verificationText([&] { verifyWhole(mutated, c.source()); }),
                      "Unexpected KLV length, expected " + std::to_string(e.length) + ", actual " +
                          std::to_string(changed));
            EXPECT_TRUE(sameBytes(mutated, reference));
        }
    }
}

// D-10 of four edit units, bytes in memory: the reference every stream kind must reproduce.
boost::shared_ptr<ScriptedSource> d10Source() {
    // Read and split on the first call, then reused for later sources.
    static auto const pictures = elementaryPictures(readFileBytes(AppendFixtures + "/d10.m2v"), false);
    auto s = appendSource(4, 4);
    auto m = metadataFor("D10");
    m->duration = 4;
    s->metadata = m;
    s->pictures = pictures;
    return s;
}

// Verify two edit units, then write two: each stream must put the new ones where verification
// stopped, so the result is the reference again.
void verifyThenWrite(boost::shared_ptr<std::iostream> const& stream) {
    // The writer and the driver run over one uninterrupted sequence of edit units; the mode of the
    // writer is all that changes on the way.
    auto writer = createVerifyingWTQXWriter(stream);
    auto source = d10Source();
    auto driver = createWTQXDriver(source);
    // Set before start, since start already sends the events for the beginning of the file.
    writer->setVerifying(true);
    driver->start(writer);
    for (int i = 0; i < 4; ++i) {
        // The switch falls between two edit units: 0 and 1 are compared, 2 and 3 and whatever
        // finish adds are written.
        if (i == 2)
            writer->setVerifying(false);
        // The source must be moved to the next edit unit before the driver writes it. A failure
        // here returns from this helper but not from the calling test, whose comparison then fails
        // as well.
        ASSERT_TRUE(source->nextEditUnit());
        driver->writeEditUnit();
    }
    driver->finish();
    // Pushes buffered bytes out before the caller compares the result.
    stream->flush();
}

TEST_F(KitAppend, WritingGoesOnWhereVerificationStopped) {
    std::string const reference = file("reference.mxf");
    driveToFile(d10Source(), reference);
    std::string const whole = readFileBytes(reference);

    // A string stream keeps separate read and write positions.
    auto text = boost::make_shared<std::stringstream>(whole, std::ios::in | std::ios::out | std::ios::binary);
    verifyThenWrite(text);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files.
    EXPECT_TRUE(text->str() == whole);

    // A file stream shares one position but may not switch from reading to writing unseeked.
    std::string const viaFile = file("fstream.mxf");
    std::filesystem::copy_file(reference, viaFile);
    verifyThenWrite(
        boost::make_shared<std::fstream>(viaFile, std::ios::in | std::ios::out | std::ios::binary));
    EXPECT_TRUE(sameBytes(viaFile, reference));

    // The kit's file device.
    std::string const viaDevice = file("device.mxf");
    std::filesystem::copy_file(reference, viaDevice);
    {
        // Declared before the stream that openDevice makes over it; the block ends the device's
        // life before the file is compared.
        wtqx::file_device device;
        verifyThenWrite(openDevice(viaDevice, device));
    }
    EXPECT_TRUE(sameBytes(viaDevice, reference));
}

// Callers may keep references to the handlers across a switch, so the addresses must stay the same
// in both modes and after repeated calls with the same value.
TEST_F(KitAppend, VerifyingSwitchKeepsHandlers) {
    auto stream = boost::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    auto writer = createVerifyingWTQXWriter(stream);
    MXFStructureHandler* structure = &writer->getStructureHandler();
    WTQXMetadataHandler* metadata = &writer->getMetadataHandler();
    MXFGCEssenceHandler* essence = &writer->getGCEssenceHandler();
    writer->setVerifying(false); // right after creation: nothing changes
    writer->setVerifying(true);
    writer->setVerifying(true);
    EXPECT_EQ(&writer->getStructureHandler(), structure);
    EXPECT_EQ(&writer->getMetadataHandler(), metadata);
    EXPECT_EQ(&writer->getGCEssenceHandler(), essence);
    writer->setVerifying(false);
    EXPECT_EQ(&writer->getStructureHandler(), structure);

    // Verifying against an empty stream: the first element cannot be read, nothing is written.
    writer->setVerifying(true);
    auto driver = createWTQXDriver(d10Source());
    // The type is left open because the failure comes from reading past the end, not from
    // comparing two lengths.
    EXPECT_THROW(driver->start(writer), std::exception);
    EXPECT_TRUE(stream->str().empty());
    EXPECT_EQ(assertionText([] { createVerifyingWTQXWriter(boost::shared_ptr<std::iostream>()); }),
              "assertion failure: stream is present");
}

} // namespace

namespace {

// The offset of the system item that starts edit unit n (counted from 0).
uint64_t editUnitOffset(std::string const& path, std::size_t n) {
    // The count goes up just when the key matches, because && skips seen++ for other elements.
    // With n = 0 the first system item is returned.
    std::size_t seen = 0;
    for (Element const& e : elements(path))
        if (e.key == "06.0E.2B.34.02.05.01.01.0D.01.03.01.04.01.01.00" && seen++ == n)
            return e.offset;
    // Marks the test as failed without stopping it; the 0 is there to return something.
    ADD_FAILURE() << "no edit unit " << n;
    return 0;
}

// [start, end) of the header partition's header metadata, by the independent reader.
std::pair<uint64_t, uint64_t> metadataArea(std::string const& path) {
    Structure const s = readStructure(path);
    auto const packs = s.of('X');
    auto const fills = s.of('F');
    EXPECT_FALSE(packs.empty());
    EXPECT_FALSE(fills.empty());
    // The expectations above do not stop the function, so this guards the [0] accesses that
    // follow.
    if (packs.empty() || fills.empty())
        return {0, 0};
    // The area starts at the position given by field 2 of the first fill record and runs for the
    // header byte count of the first partition pack. A start of 512 and a count of 16384 give
    // [512, 16896).
    uint64_t const start = fills[0].u(2);
    return {start, start + packs[0].n("header")};
}

TEST_F(KitAppend, AppendToolRehearsed) {
    // Deliberately not 300, so that the header metadata of the recording differs from the
    // reference until the rewriter has run.
    long const provisional = 1000;
    // The reference: 300 edit units in one go, declared 300.
    std::string const reference = file("reference.mxf");
    driveToFile(appendSource(300, 300), reference);

    // A recording with a provisional duration, cut after edit unit 180.
    std::string const path = file("appended.mxf");
    {
        auto out = boost::make_shared<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        auto source = appendSource(300, provisional);
        auto driver = createWTQXDriver(source);
        driver->start(createWTQXWriter(out));
        // One edit unit more than is kept: units 0 to 181 are written so that unit 181 has a
        // system item whose offset marks the cut.
        for (int i = 0; i < 182; ++i) {
            ASSERT_TRUE(source->nextEditUnit());
            driver->writeEditUnit();
        }
        // finish is not called, so the file stops like an interrupted recording, without what
        // finish would add.
        out->flush();
    }
    // Keeps units 0 to 180, which makes 181 complete edit units.
    std::filesystem::resize_file(path, editUnitOffset(path, 181));

    {
        wtqx::file_device device;
        auto stream = openDevice(path, device);
        auto writer = createVerifyingWTQXWriter(stream);
        // Declares 300 while the file still says 1000. The rehearsal relies on verification
        // accepting header metadata that differs in this value.
        auto source = appendSource(300, 300);
        auto driver = createWTQXDriver(source);
        writer->setVerifying(true);
        driver->start(writer);
        // Fewer than the 181 units present: verification ends inside the recorded essence, not at
        // its end.
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(source->nextEditUnit());
            driver->writeEditUnit();
        }
        writer->setVerifying(false);
        stream->flush();
        // Comes after the switch and the flush and before any new edit unit. The unverified units
        // 150 to 180 are not relied upon; the next loop makes them again from the source.
        device.truncate();
        // Continues the same driver and source, so its counts run on from the verified part: 150 +
        // 150 = 300.
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(source->nextEditUnit());
            driver->writeEditUnit();
        }
        driver->finish();
        stream->flush();
    }
    // Appended in place: only the header metadata (the provisional duration) differs from one run.
    auto const area = metadataArea(reference);
    auto const before = cmpOffsets(path, reference);
    // There must be a difference, or the provisional duration never got into the file and the
    // rewriting below would prove nothing.
    EXPECT_FALSE(before.empty());
    for (uint64_t at : before)
        EXPECT_TRUE(at >= area.first && at < area.second) << at;

    // The rewriter finishes the file: header metadata with the real duration, every pack closed.
    {
        auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
        auto rewriter = createWTQXRewriter(stream);
        // Lets the rewriter learn the partitions of the file, which it needs before it can select
        // or rewrite one, and returns their keys and values.
        auto const packs = teach(*rewriter, path);
        ASSERT_EQ(packs.size(), 4u);
        auto final = appendSource(300, 300);
        // Partition 0 is the header partition. The selection comes before the metadata events,
        // which are then written into that partition's space.
        rewriter->selectMetadataPartition(0, false);
        WTQXMetadataHandler& metadata = rewriter->getMetadataHandler();
        metadata.startMetadata();
        metadata.model({createWTQXMetadataModel(final->metadata, final->generator)});
        metadata.endMetadata();
        // The key changes to closed and complete but keeps its partition kind, and the value keeps
        // its position; the rewriter refuses a pack of another kind or at another offset.
        for (auto const& pack : packs)
            rewriter->getStructureRewriter().startPartition(closedComplete(pack.first), pack.second, 0);
    }
    // After both steps no byte may tell the interrupted recording from the single run.
    EXPECT_TRUE(sameBytes(path, reference));
}

} // namespace

namespace {

// Puts the program and its quiet setting before the given options and the file after them.
std::string ffprobe(std::vector<std::string> args, std::string const& path) {
    args.insert(args.begin(), {MXFKIT_FFPROBE, "-v", "error"});
    args.push_back(path);
    return runProgram(args);
}

std::map<std::string, std::string> ffprobeTags(std::string const& path) {
    std::map<std::string, std::string> tags;
    // Numbers the tags in order of appearance, because format and streams can repeat a name. A
    // third line TAG:title=x is stored under "2 TAG:title" with the value x, split at the first
    // equals sign.
    int n = 0;
    for (std::string const& line :
         lines(ffprobe({"-show_entries", "format_tags:stream_tags", "-of", "default"}, path)))
        if (line.rfind("TAG:", 0) == 0)
            tags[std::to_string(n++) + " " + line.substr(0, line.find('='))] =
                line.substr(line.find('=') + 1);
    return tags;
}

// A new name changes the length of the metadata, yet the file keeps its size: the difference has
// to be taken up inside the header metadata's own space.
TEST_F(KitAppend, HeaderMetadataAloneRewritten) {
    std::string const original = file("original.mxf");
    driveToFile(appendSource(60, 60), original);
    std::string const path = file("renamed.mxf");
    std::filesystem::copy_file(original, path);
    {
        auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
        auto rewriter = createWTQXRewriter(stream);
        teach(*rewriter, path);
        auto source = appendSource(60, 60);
        auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(source->metadata);
        m->sourcePackageName = L"renamed clip";
        m->lastModifiedDate = MXFTimestamp(2026, 12, 19, 4, 5, 6, 0);
        // The partition is chosen before the handler is fetched and used.
        rewriter->selectMetadataPartition(0, false);
        // A registry handed over after the coder exists is the one it codes with.
        WTQXMetadataHandler& handler = rewriter->getMetadataHandler();
        rewriter->setMetadataFactory(createWTQXDefaultMetadataFactory());
        // Changing the registry must not replace the handler, since the reference taken above is
        // still used for the events below.
        EXPECT_EQ(&rewriter->getMetadataHandler(), &handler);
        handler.startMetadata();
        handler.model({createWTQXMetadataModel(m, source->generator)});
        handler.endMetadata();
    }
    EXPECT_EQ(std::filesystem::file_size(path), std::filesystem::file_size(original));
    auto const area = metadataArea(original);
    auto const changed = cmpOffsets(original, path);
    EXPECT_FALSE(changed.empty());
    // Every changed byte has to lie in the half-open area of the header metadata, so partition
    // packs, essence and index stay as they were.
    for (uint64_t at : changed)
        EXPECT_TRUE(at >= area.first && at < area.second) << at;

    // Position, size and timestamps of each packet: a shifted or damaged essence element would
    // show here.
    std::vector<std::string> const packets = {"-show_entries", "packet=stream_index,pts,dts,size,pos,flags",
                                              "-of", "csv"};
    EXPECT_EQ(ffprobe(packets, path), ffprobe(packets, original));
    auto const before = ffprobeTags(original);
    auto const after = ffprobeTags(path);
    // With equal counts the numbered keys line up, so at() finds a partner for each tag whose name
    // is unchanged.
    ASSERT_EQ(before.size(), after.size());
    std::set<std::string> differing;
    // Drops the running number, so a tag repeated in several streams appears once in the set.
    for (auto const& t : before)
        if (after.at(t.first) != t.second)
            differing.insert(t.first.substr(t.first.find(' ') + 1));
    EXPECT_EQ(differing, (std::set<std::string>{"TAG:file_package_name", "TAG:modification_date"}));
    // Each occurrence of the name has to be the new one, not just the first.
    for (auto const& t : after)
        if (t.first.find("TAG:file_package_name") != std::string::npos) {
            EXPECT_EQ(t.second, "renamed clip");
        }
}

// Each case makes one request that the rewriter has to refuse before it has written anything, so
// the file must equal the original afterwards.
TEST_F(KitAppend, RefusalsLeaveFilesUnchanged) {
    std::string const original = file("original.mxf");
    driveToFile(appendSource(60, 60), original);
    uint64_t const size = std::filesystem::file_size(original);
    struct Case {
        char const* name;
        std::function<void(WTQXRewriter&, std::vector<std::pair<KLVKey, MXFPartitionValue>> const&)> act;
        char const* text;
    } const cases[] = {
        {"metadata larger than its space",
         [](WTQXRewriter& r, auto const&) {
             // 20000 characters at two bytes each are 40000 bytes, more than the header partition
             // has reserved. The metadata cannot be padded to the old size, and growing would
             // overwrite what follows.
             auto source = appendSource(60, 60);
             boost::static_pointer_cast<WTQXDefaultMetadata>(source->metadata)->sourcePackageName =
                 std::wstring(20000, L'x');
             r.selectMetadataPartition(0, false);
             r.getMetadataHandler().startMetadata();
             r.getMetadataHandler().model({createWTQXMetadataModel(source->metadata, source->generator)});
             r.getMetadataHandler().endMetadata();
         },
         "assertion failure: achievable padded length"},
        {"a registry handed over later that codes no header set",
         [](WTQXRewriter& r, auto const&) {
             auto source = appendSource(60, 60);
             r.selectMetadataPartition(0, false);
             // The handler is fetched first and the registry exchanged afterwards, so the refusal
             // shows that the later registry is the one in use.
             WTQXMetadataHandler& handler = r.getMetadataHandler();
             r.setMetadataFactory(boost::make_shared<MXFAcquisitionMetadataModelFactory>());
             handler.startMetadata();
             handler.model({createWTQXMetadataModel(source->metadata, source->generator)});
             handler.endMetadata();
         },
         "assertion failure: can handle object"},
        {"partition without metadata",
         [](WTQXRewriter& r, auto const&) { r.selectMetadataPartition(1, false); },
         "assertion failure: has space for metadata"},
        {"pack at an unknown offset",
         [size](WTQXRewriter& r, auto const& packs) {
             MXFPartitionValue v = packs.back().second;
             // Beyond the end of the file, where no partition can start.
             v.thisPartition = size + 512;
             r.getStructureRewriter().startPartition(packs.back().first, v, 0);
         },
         "assertion failure: partition exists"},
        {"pack between two partitions",
         [](WTQXRewriter& r, auto const& packs) {
             MXFPartitionValue v = packs[1].second;
             // Inside the second partition but not at its start. An offset has to match a known
             // partition exactly; falling within one is not enough.
             v.thisPartition += 512;
             r.getStructureRewriter().startPartition(packs[1].first, v, 0);
         },
         "assertion failure: partition exists"},
        {"pack of another kind",
         [](WTQXRewriter& r, auto const& packs) {
             // Offset and value fit the header partition, but the key names a body partition.
             r.getStructureRewriter().startPartition(CLOSED_COMPLETE_BODY_PARTITION, packs[0].second, 0);
         },
         "assertion failure: is start of partition"},
        {"pack with one more label",
         [](WTQXRewriter& r, auto const& packs) {
             MXFPartitionValue v = packs[0].second;
             // One more 16-byte label makes the pack longer than the one in the file, and it would
             // run into the bytes after it.
             v.essenceContainers.push_back(v.essenceContainers.front());
             r.getStructureRewriter().startPartition(packs[0].first, v, 0);
         },
         "assertion failure: same partition pack length"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = file("refused.mxf");
        // copy_file refuses an existing target, so the copy of the previous case has to go first.
        std::filesystem::remove(path);
        std::filesystem::copy_file(original, path);
        auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
        auto rewriter = createWTQXRewriter(stream);
        auto const packs = teach(*rewriter, path);
        // The cases use the first, second and last pack, and the second has to be a partition
        // without header metadata.
        ASSERT_GE(packs.size(), 3u);
        EXPECT_EQ(assertionText([&] { c.act(*rewriter, packs); }), c.text);
        // Anything written by mistake must reach the file before the comparison, or it would stay
        // hidden in the stream's buffer.
        stream->flush();
        EXPECT_TRUE(sameBytes(path, original));
    }
    // Nothing learnt yet: no partition to choose.
    auto stream = boost::make_shared<std::fstream>(original, std::ios::in | std::ios::out | std::ios::binary);
    // The rewriter is used without teach, so it knows no partitions and must refuse even index 0.
    EXPECT_EQ(assertionText([&] { createWTQXRewriter(stream)->selectMetadataPartition(0, false); }),
              "assertion failure: has partitions");
    EXPECT_EQ(assertionText([] { createWTQXRewriter(boost::shared_ptr<std::iostream>()); }),
              "assertion failure: stream is present");
}

} // namespace

namespace {

// One edit unit's system item through the kit's system coder: only that item's space changes.
TEST_F(KitAppend, SystemItemRewrittenThroughTheKit) {
    std::string const original = file("original.mxf");
    driveToFile(appendSource(40, 40), original);
    std::string const path = file("stamped.mxf");
    std::filesystem::copy_file(original, path);
    // The next unit's offset serves as the upper bound for the bytes that may change.
    uint64_t const unit5 = editUnitOffset(original, 5);
    uint64_t const unit6 = editUnitOffset(original, 6);
    std::string const bytes = readFileBytes(original);
    // The value starts after 16 key bytes and 4 length bytes, at + 20, and ends before + 77, which
    // makes 57 bytes. Parsing the existing item keeps its other fields as they are.
    MXFSDTICPSystemMetadata pack = parseSDTICPSystemMetadata(
        std::vector<unsigned char>(bytes.begin() + long(unit5 + 20), bytes.begin() + long(unit5 + 77)));
    // Leading bytes that are easy to find again: the reader has to show them as 8101020304.
    pack.userDateTimeStamp = {0x81, 0x01, 0x02, 0x03, 0x04};
    {
        auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
        auto rewriter = createWTQXRewriter(stream);
        teach(*rewriter, path);
        // Edit unit 5 counted from 0, the same one whose offset was looked up above.
        rewriter->seekEditUnit(2, 5, false);
        // The system metadata must come between start and end of the edit unit. No other item is
        // sent, so the pictures and sound of the unit keep their bytes.
        rewriter->getEssenceRewriter().startEditUnit();
        rewriter->getSDTICPSystemHandler().systemMetadata(pack);
        rewriter->getEssenceRewriter().endEditUnit();
        // Asking twice has to give the same handler, not a new one for each call.
        EXPECT_EQ(&rewriter->getSDTICPSystemHandler(), &rewriter->getSDTICPSystemHandler());
    }
    auto const changed = cmpOffsets(original, path);
    ASSERT_FALSE(changed.empty());
    // Allows the whole of edit unit 5; the packet comparison at the end covers the essence inside
    // it.
    for (uint64_t at : changed)
        EXPECT_TRUE(at >= unit5 && at < unit6) << at;
    auto const before = readStructure(original).of('W');
    auto const after = readStructure(path).of('W');
    // Fixes the count before the loop indexes both lists.
    ASSERT_EQ(before.size(), 40u);
    ASSERT_EQ(after.size(), 40u);
    for (std::size_t i = 0; i < 40; ++i) {
        // The stamp is looked for at the start of the record's last field. The other 39 records
        // have to match in all their fields.
        if (i == 5) {
            EXPECT_EQ(after[i].t.back().substr(0, 10), "8101020304");
            EXPECT_NE(after[i].t.back(), before[i].t.back());
        } else {
            EXPECT_EQ(after[i].t, before[i].t) << i;
        }
    }
    std::vector<std::string> const packets = {"-show_entries", "packet=stream_index,pts,size,pos", "-of",
                                              "csv"};
    EXPECT_EQ(ffprobe(packets, path), ffprobe(packets, original));
}

} // namespace

namespace {

// The fill item of rewritten header metadata takes the key version the header partition pack's
// version calls for, as the file's own fill items do.
TEST_F(KitAppend, RewrittenFillKeyFollowsThePackVersion) {
    // The two versions call for different fill keys: 0x0102 gives key version 1 and 0x0103 gives
    // 2.
    for (std::uint16_t version : {std::uint16_t(0x0102), std::uint16_t(0x0103)}) {
        SCOPED_TRACE(version);
        auto source = appendSource(10, 10);
        boost::static_pointer_cast<WTQXDefaultMetadata>(source->metadata)->version = version;
        std::string const path = file("version.mxf");
        std::filesystem::remove(path);
        driveToFile(source, path);
        auto const before = readStructure(path).of('K');
        ASSERT_EQ(before.size(), 1u);
        ASSERT_EQ(before[0].t.size(), 2u);
        // First makes sure that the writer itself chose the expected version, so that the later
        // comparison has a sound starting point.
        EXPECT_EQ(before[0].t[1], version == 0x0102 ? "1" : "2");
        {
            auto stream =
                boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
            auto rewriter = createWTQXRewriter(stream);
            teach(*rewriter, path);
            auto again = appendSource(10, 10);
            auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(again->metadata);
            // Has to be repeated, because the new source starts from its own default and not from
            // the file's version.
            m->version = version;
            // A name that the first run did not write; finding it at the end proves that the
            // metadata was really rewritten.
            m->sourcePackageName = L"another name";
            rewriter->selectMetadataPartition(0, false);
            rewriter->getMetadataHandler().startMetadata();
            rewriter->getMetadataHandler().model({createWTQXMetadataModel(m, again->generator)});
            rewriter->getMetadataHandler().endMetadata();
        }
        auto const after = readStructure(path).of('K');
        ASSERT_EQ(after.size(), 1u);
        // The record has to be the same as before. A rewritten fill item with the other key
        // version would change it.
        EXPECT_EQ(after[0].t, before[0].t);
        EXPECT_NE(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "sets", path}).find("another name"),
                  std::string::npos);
    }
}

} // namespace
