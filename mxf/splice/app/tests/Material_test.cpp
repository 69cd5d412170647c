// Appending: material from a scripted source (edit units replayed from another recording) is checked
// against the file while the file is still whole, appended after the verified edit units, and the
// duration everywhere is verified plus appended.
#include "AppendRun.h"
#include "FileSource.h"
#include <fixtures/mxf/ToolTestSupport.h>

#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXReader.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

using namespace tooltest;

// Collects the edit units of a recording as the file source sees them: picture bytes, sound sizes.
class Collector : public MXFGCStructureHandler {
public:
    explicit Collector(boost::shared_ptr<FileSource> source) : source_(std::move(source)) {}
    // The picture is kept whole, but of each sound element only the size, since Replay fills the
    // sound with zero bytes.
    struct Unit {
        std::string picture;
        std::vector<std::size_t> sounds;
    };
    std::vector<Unit> units;
    // The reader is given this collector as its structure handler in place of the source, so the
    // source learns of these starts and ends only because they are passed on.
    void startEssence(unsigned long k) override { source_->startEssence(k); }
    void endEssence() override { source_->endEssence(); }
    void startEditUnit() override { source_->startEditUnit(); }
    // The source finishes the edit unit first, and only then are its elements fetched. The picture
    // is copied into the unit, which therefore does not depend on the source's buffer when reading
    // goes on. The channel count comes from the master metadata, so that must have been read
    // before the first edit unit ends.
    void endEditUnit() override {
        source_->endEditUnit();
        Unit u;
        auto p = source_->getMPEGHDPictureElement();
        u.picture.assign(reinterpret_cast<char const*>(p->get()), p->size());
        for (unsigned c = 0; c < source_->getMasterMetadata()->getChannelCount(); ++c)
            u.sounds.push_back(source_->getAES3SoundElement(c)->size());
        units.push_back(std::move(u));
    }
    // Slices and deltas are dropped here and do not reach the source.
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}

private:
    boost::shared_ptr<FileSource> source_;
};

class Buffer : public WTQXSourceBuffer {
public:
    explicit Buffer(std::string bytes) : bytes_(std::move(bytes)) {}
    // The pointer leads into bytes_, so it is good only as long as this Buffer lives.
    unsigned char const* get() const override {
        return reinterpret_cast<unsigned char const*>(bytes_.data());
    }
    std::size_t size() const override { return bytes_.size(); }

private:
    std::string bytes_;
};

// A dat file's source stand-in: the first `count` edit units of a recording.
class Replay : public WTQXSource {
public:
    // A denominator of -1 in the edit rate means that the recording's own rate is kept; any other
    // value replaces it in initialize().
    Replay(fs::path recording, std::size_t count, MXFRational editRate)
        : recording_(std::move(recording)), count_(count), editRate_(editRate) {}
    int initialized = 0;
    // Reads the whole recording into memory. Until it has run there are no units and
    // getMasterMetadata() returns null. The tests never call it themselves; they look at the
    // counter to see that the run did so exactly once.
    void initialize() {
        ++initialized;
        auto in = boost::make_shared<std::ifstream>(recording_, std::ios::binary);
        auto source = boost::make_shared<FileSource>();
        auto collector = boost::make_shared<Collector>(source);
        auto reader = createWTQXReader(in);
        // All three handlers must be in place before read(), which delivers everything in one
        // pass. Metadata and essence go straight to the source, structure events go through the
        // collector.
        reader->setMetadataHandler(source);
        reader->setGCEssenceHandler(source);
        reader->setGCStructureHandler(collector);
        reader->read();
        units_ = collector->units;
        // A copy, so the new duration and rate leave the source's metadata alone. The duration is
        // the replayed count, although units_ holds every edit unit of the recording.
        metadata_ = boost::make_shared<WTQXDefaultMetadata>(*source->getMasterMetadata());
        metadata_->duration = static_cast<std::int64_t>(count_);
        if (editRate_.denominator != -1)
            metadata_->editRate = editRate_;
    }
    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override { return metadata_; }
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override { return nullptr; }
    bool hasPictureMetadata() override { return false; }
    bool useSingleBodyPartition() override { return false; }
    bool isCBEVideoEssence() override { return false; }
    bool isSeekable() override { return false; }
    bool seekEditUnit(long) override { return false; }
    // Must be called before the first element is fetched: position_ starts at -1, for which
    // units_.at() throws. With a count of 60, the first call moves to unit 0, the 60th to unit 59,
    // and the 61st returns false. A recording with fewer units ends the replay sooner.
    bool nextEditUnit() override { return ++position_ < static_cast<long>(std::min(count_, units_.size())); }
    WTQXUserStamp getUserStamp() override { return WTQXUserStamp{}; }
    WTQXMetadataItems getPackageMetadata() override { return {}; }
    WTQXMetadataItems getPictureMetadata() override { return {}; }
    // Whatever picture format is asked for, the answer is the same recorded bytes; D-10 sound is
    // just channel 0.
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override { return getAES3SoundElement(0); }
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int c) override {
        // Silence of the recorded size, so element sizes match the recording's while the content
        // does not. A channel the recording lacks throws std::out_of_range.
        return boost::make_shared<Buffer>(std::string(units_.at(position_).sounds.at(c), '\0'));
    }
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override {
        // An empty buffer rather than a null pointer.
        return boost::make_shared<Buffer>("");
    }

private:
    boost::shared_ptr<WTQXSourceBuffer> picture() {
        return boost::make_shared<Buffer>(units_.at(position_).picture);
    }
    fs::path recording_;
    std::size_t count_;
    MXFRational editRate_;
    std::vector<Collector::Unit> units_;
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    long position_ = -1;
};

class Material : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = (fs::temp_directory_path() / "material.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the tool in this process with the replayed material as the dat file's source.
    int run(fs::path const& file, MXFRational editRate, std::string& out, boost::shared_ptr<Replay>& made) {
        fs::path const recording = Recordings::get().complete(300);
        // The factory stands where main() would create a DataSource. It also checks what the
        // command line was turned into: with no options given, both flags must be false. `made`
        // shares ownership of the replay, so a test can inspect it after the run has ended.
        AppendMaterialFactory factory = [&](WTQXProductIdentification const&, bool fromDataFile,
                                            std::string const& path, bool, bool extended) {
            EXPECT_FALSE(fromDataFile);
            EXPECT_FALSE(extended);
            EXPECT_EQ(path, (dir / "more.dat").string());
            made = boost::make_shared<Replay>(recording, 60, editRate);
            return boost::make_shared<AppendMaterialOf<Replay>>(made);
        };
        // main_impl takes writable char pointers, so the arguments live in named strings that
        // outlast the call. more.dat is never created; only its path is checked. The closing null
        // pointer is not part of the count of 3.
        std::string program = "MXFSplice-x64", mxf = file.string(), dat = (dir / "more.dat").string();
        char* argv[] = {program.data(), mxf.data(), dat.data(), nullptr};
        testing::internal::CaptureStdout();
        int const result = main_impl(3, argv, factory);
        out = testing::internal::GetCapturedStdout();
        return result;
    }
    fs::path cutRecording(std::string const& name) {
        fs::path const original = Recordings::get().complete(300);
        fs::path const file = Recordings::get().copy(original, dir / name);
        // Multiplied before dividing, so the integer division loses less than one byte: 1001 bytes
        // become 600.
        fs::resize_file(file, fs::file_size(original) * 60 / 100);
        return file;
    }
    fs::path dir;
};

TEST_F(Material, AppendedAfterTheVerifiedEditUnits) {
    fs::path const file = cutRecording("append.mxf");
    // Taken from the shortened file before the run rewrites it; the expected total rests on it.
    long long const whole = wholePackages(file);
    std::string out;
    boost::shared_ptr<Replay> replay;
    ASSERT_EQ(run(file, MXFRational{0, -1}, out, replay), 0) << out;
    EXPECT_EQ(replay->initialized, 1);
    // One search for both lines also proves their order: the cut is reported directly before the
    // appending.
    EXPECT_NE(
        out.find("Truncating file to " + std::to_string(whole) + " edit units\nAppending from data source\n"),
        std::string::npos)
        << out;
    long long const total = whole + 60;
    EXPECT_EQ(ffprobeFrames(file), total);
    EXPECT_EQ(mediainfoFrames(file), total);
    // The header's durations and the footer's index both count verified plus appended edit units.
    std::string const sets = st377("sets", file);
    int durations = 0;
    for (std::string const& line : linesOf(sets)) {
        if (line.find(".duration ") != std::string::npos) {
            ++durations;
            EXPECT_EQ(line.substr(line.rfind(' ') + 1), std::to_string(total)) << line;
        }
    }
    // Keeps the loop from passing when it matched nothing.
    EXPECT_GT(durations, 2);
    long long indexed = 0;
    std::string const structure = st377("structure", file);
    for (std::string const& line : linesOf(structure)) {
        // Adds up the pieces of the index; the searched text has 10 characters, so the number
        // begins at at + 10.
        auto const at = line.find(" duration=");
        if (line.rfind("T ", 0) == 0 && at != std::string::npos)
            indexed += std::atoll(line.c_str() + at + 10);
    }
    EXPECT_EQ(indexed, total);
}

TEST_F(Material, MismatchFoundBeforeTheCut) {
    fs::path const file = cutRecording("mismatch.mxf");
    fs::path const before = Recordings::get().copy(file, dir / "before.mxf");
    std::string out;
    boost::shared_ptr<Replay> replay;
    // 25/1 overrides the rate copied from the recording, which is the only mismatch in the
    // material. Called in this process, the tool's failure is seen as -1 itself.
    EXPECT_EQ(run(file, MXFRational{25, 1}, out, replay), -1);
    EXPECT_NE(out.find("\nError: Exception - assertion failure: same edit rate\n"), std::string::npos) << out;
    // The missing message shows that the material was compared before any cut was announced, and
    // the byte comparison below that nothing reached the file.
    EXPECT_EQ(out.find("Truncating file"), std::string::npos) << out;
    EXPECT_TRUE(sameBytes(file, before));
}

} // namespace
