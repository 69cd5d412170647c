// What the append tests share: the MPEG-2 source the recording library's files are made of, files
// driven through the kit's writer, a rewriter taught a file's structure by the random reader, and
// the byte comparisons of cmp.
#pragma once

#include "DriverSupport.h"
#include "KitRewriter.h"
#include "KitVerifyingWriter.h"
#include "MXFRandomReader.h"

#include <wtqx/FileDevice.h>

#include <boost/iostreams/stream.hpp>

#include <fstream>

namespace kittest {

inline std::string const AppendFixtures = MXFKIT_FIXTURES;

// Long-GOP MPEG-2 at 29.97 with four sound channels and ANC, the same instance UIDs and package UMIDs
// on every run.
inline boost::shared_ptr<ScriptedSource> appendSource(std::size_t count, long duration) {
    static std::vector<std::string> const pictures =
        elementaryPictures(readFileBytes(AppendFixtures + "/closed.m2v"), false);
    auto s = boost::make_shared<ScriptedSource>();
    // One recording: the package UMIDs stay those of the first source made.
    static auto const recording = metadataFor("MPEG2");
    auto m = metadataFor("MPEG2");
    m->materialPackageUID = recording->materialPackageUID;
    m->sourcePackageUID = recording->sourcePackageUID;
    m->duration = duration;
    s->metadata = m;
    s->generator = boost::make_shared<CountingGenerator>();
    s->count = count;
    s->pictures = pictures;
    s->soundBytes = [](std::size_t i) { return std::size_t((i % 5 == 1 || i % 5 == 3 ? 1601 : 1602) * 3); };
    return s;
}

// A read-write stream over the kit's file device.
typedef boost::iostreams::stream<wtqx::file_device> DeviceStream;
inline boost::shared_ptr<DeviceStream> openDevice(std::string const& path, wtqx::file_device& device) {
    device.open(path, std::ios::in | std::ios::out);
    return boost::make_shared<DeviceStream>(device);
}

// cmp -l: the offsets (from 0) where two files of the same size differ; "size" when they differ in size.
inline std::vector<uint64_t> cmpOffsets(std::string const& a, std::string const& b) {
    std::vector<uint64_t> out;
    for (std::string const& line : lines(runProgram({"/usr/bin/cmp", "-l", a, b}))) {
        std::istringstream f(line);
        uint64_t at = 0;
        if (f >> at)
            out.push_back(at - 1);
    }
    return out;
}

inline bool sameBytes(std::string const& a, std::string const& b) {
    int status = -1;
    runProgram({"/usr/bin/cmp", "-s", a, b}, &status);
    return status == 0;
}

// Passes structure events on and keeps the partition packs.
class PackRecorder : public MXFStructureHandler {
public:
    explicit PackRecorder(MXFStructureHandler& target) : target_(target) {}
    std::vector<std::pair<KLVKey, MXFPartitionValue>> packs;
    void runIn(unsigned long length) override { target_.runIn(length); }
    void startStream() override { target_.startStream(); }
    void endStream(bool aborted) override { target_.endStream(aborted); }
    void startPartition(KLVKey const& key, MXFPartitionValue const& value,
                        unsigned long packLength) override {
        packs.emplace_back(key, value);
        target_.startPartition(key, value, packLength);
    }
    void endPartition(KLVKey const& key) override { target_.endPartition(key); }
    void randomIndex(MXFRandomIndex const& index) override { target_.randomIndex(index); }

private:
    MXFStructureHandler& target_;
};

// The rewriter learns partitions and index from a random reader over the same file (searching
// backwards from the end when `search`); returns the partition packs in file order.
inline std::vector<std::pair<KLVKey, MXFPartitionValue>> teach(WTQXRewriter& rewriter,
                                                               std::string const& path, bool search = false) {
    std::ifstream in(path, std::ios::binary);
    MXFRandomReader reader;
    reader.setStream(in);
    reader.initialize(search);
    PackRecorder recorder(rewriter.getStructureHandler());
    reader.setStructureHandler(&recorder);
    reader.readStructure();
    reader.setIndexHandler(&rewriter.getIndexHandler());
    reader.readIndex(0, false);
    return recorder.packs;
}

// The partition pack kind turned closed and complete.
inline KLVKey closedComplete(KLVKey key) {
    key[14] = 0x04;
    return key;
}

} // namespace kittest
