// What the driver's tests share: a scripted source, a writer that only records the system items it
// is given, files written through the kit's writer, and the independent reader's structure listing
// taken apart.
#pragma once

#include "BuilderSupport.h"
#include "ElementaryStream.h"
#include "KitDriver.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "KitWriter.h"
#include "MXFGCSplitter.h"

#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXPackageMetadata.h>

#include <boost/make_shared.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace kittest {

// Owns the bytes it hands out, so the pointer from get() stays good for as long as the buffer
// itself is held. Each ScriptedSource getter makes a fresh one, and a later edit unit cannot
// overwrite an earlier unit's data.
class BytesBuffer : public WTQXSourceBuffer {
public:
    explicit BytesBuffer(std::string bytes) : bytes_(std::move(bytes)) {}
    unsigned char const* get() const override {
        return reinterpret_cast<unsigned char const*>(bytes_.data());
    }
    // Embedded zero bytes count: the string carries its own length, which the all-zero elements
    // below depend on.
    std::size_t size() const override { return bytes_.size(); }

private:
    std::string bytes_;
};

// Offers `count` edit units; picture n is pictures[n % size] (or `pictureSize` zero bytes when there
// are none), sound of `soundBytes(n)` bytes per channel.
class ScriptedSource : public WTQXSource {
public:
    // Both pointers start null and are returned as they stand, so a test sets what its driver run
    // needs beforehand.
    boost::shared_ptr<WTQXMasterMetadata> metadata;
    boost::shared_ptr<MXFUIDGenerator> generator;
    std::vector<std::string> pictures;
    std::size_t pictureSize = 0;
    std::size_t count = 0;
    // Called with the zero-based edit unit and asked afresh for each sound element, so a test can
    // vary the size from unit to unit. The default gives 5760 bytes for every unit.
    std::function<std::size_t(std::size_t)> soundBytes = [](std::size_t) { return std::size_t(1920 * 3); };
    bool cbe = false;
    bool singleBody = false;
    bool pictureMetadataFlag = false;
    WTQXUserStamp stamp{};
    WTQXMetadataItems package;
    WTQXMetadataItems pictureItems;
    // Index of the unit the element getters describe, while `offered` is how many units have been
    // handed out. After a successful nextEditUnit(), `offered` is `current` + 1.
    std::size_t current = 0;
    std::size_t offered = 0;

    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override { return metadata; }
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override { return generator; }
    bool hasPictureMetadata() override { return pictureMetadataFlag; }
    bool useSingleBodyPartition() override { return singleBody; }
    bool isCBEVideoEssence() override { return cbe; }
    bool isSeekable() override { return false; }
    // Refuses, in step with isSeekable(). Since `offered` only grows here, a source runs through
    // once unless a test resets it.
    bool seekEditUnit(long) override { return false; }
    // With `count` 3 this returns true three times, with `current` 0, 1 and 2, then false. The
    // failing call leaves `current` at 2, so the getters still describe the last unit. With
    // `count` 0 the first call already fails.
    bool nextEditUnit() override {
        if (offered >= count)
            return false;
        current = offered++;
        return true;
    }
    WTQXUserStamp getUserStamp() override { return stamp; }
    WTQXMetadataItems getPackageMetadata() override { return package; }
    WTQXMetadataItems getPictureMetadata() override { return pictureItems; }
    boost::shared_ptr<WTQXSourceBuffer> picture() {
        // Also keeps the modulo below from dividing by zero. With two pictures, unit 5 takes
        // pictures[1].
        if (pictures.empty())
            return boost::make_shared<BytesBuffer>(std::string(pictureSize, '\0'));
        return boost::make_shared<BytesBuffer>(pictures[current % pictures.size()]);
    }
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override { return picture(); }
    // Fixed at 61444 zero bytes: neither `soundBytes` nor the current unit affects this element.
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override {
        return boost::make_shared<BytesBuffer>(std::string(4 + 32 * 1920, '\0'));
    }
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override { return picture(); }
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override { return picture(); }
    // The argument is ignored, so within a unit every channel gets the same number of zero bytes.
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int) override {
        return boost::make_shared<BytesBuffer>(std::string(soundBytes(current), '\0'));
    }
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override {
        return boost::make_shared<BytesBuffer>(std::string(2, '\0'));
    }
};

// The whole file through the kit's writer into `path`.
inline void driveToFile(boost::shared_ptr<WTQXSource> const& source, std::string const& path) {
    // Binary mode keeps byte values and offsets exact on platforms that translate line ends, and
    // truncation drops whatever an earlier run left at `path`.
    auto out = boost::make_shared<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    {
        // The inner scope releases the driver before the stream is closed, so anything written
        // during its destruction still finds the stream open.
        boost::shared_ptr<WTQXDriver> driver = createWTQXDriver(source);
        driver->write(createWTQXWriter(out));
    }
    out->close();
}

// The lines of "st377.py structure" as fields: t[0] the letter, named fields as name=value.
struct Line {
    // Holds every field in order, the name=value ones included, so those count towards the
    // positions given to u().
    std::vector<std::string> t;
    std::map<std::string, std::string> named;
    // Throws if the field is absent or does not start with a number. Parsing is decimal and stops
    // at the first other character, so "12ab" gives 12 and "0x10" gives 0.
    uint64_t u(std::size_t i) const { return std::stoull(t.at(i)); }
    uint64_t n(std::string const& name) const { return std::stoull(named.at(name)); }
};

struct Structure {
    std::vector<Line> all;
    // Returns copies in listing order, which outlive the Structure. A first field longer than one
    // character never matches, even if it begins with `letter`. Reading t[0] relies on
    // readStructure() dropping blank lines.
    std::vector<Line> of(char letter) const {
        std::vector<Line> v;
        for (Line const& l : all)
            if (l.t[0].size() == 1 && l.t[0][0] == letter)
                v.push_back(l);
        return v;
    }
};

inline Structure readStructure(std::string const& path) {
    // Starts as a failure value, so a status that is never filled in cannot pass for success.
    int status = -1;
    std::string const text =
        runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "structure", "--fill-keys", path}, &status);
    // A failed expectation does not stop the function: whatever text came back is still parsed and
    // returned, so the caller may go on with few lines or none.
    EXPECT_EQ(status, 0) << text;
    Structure s;
    for (std::string const& line : lines(text)) {
        std::istringstream f(line);
        Line l;
        // Splits on whitespace, so a value containing a space is cut: "a=x y" yields the fields
        // "a=x" and "y".
        l.t.assign(std::istream_iterator<std::string>(f), std::istream_iterator<std::string>());
        if (l.t.empty())
            continue;
        for (std::string const& field : l.t) {
            // Only the first '=' divides, so "k=a=b" is stored as k with value "a=b". If a name
            // repeats on a line, the last value wins.
            auto const eq = field.find('=');
            if (eq != std::string::npos)
                l.named[field.substr(0, eq)] = field.substr(eq + 1);
        }
        s.all.push_back(l);
    }
    return s;
}

// A writer whose handlers write nothing; it keeps the system items it is given.
class RecordingWriter : public WTQXWriter {
public:
    struct Index : MXFIndexHandler {
        void startIndex() override {}
        void endIndex() override {}
        void handle(MXFIndexTableSegment const&) override {}
    };
    struct Metadata : WTQXMetadataHandler {
        void startMetadata() override {}
        void endMetadata() override {}
        void model(MXFModelObjects const&) override {}
        void xmlMetadata(unsigned char const*, unsigned long) override {}
    };
    struct Essence : MXFGCEssenceHandler {
        // Declines all essence and leaves the buffer pointer untouched, so a caller must not use
        // that pointer after a false return.
        bool wantsEssence(KLVKey const&, unsigned long, unsigned char*&) override { return false; }
        void pictureElement(KLVKey const&, unsigned char const*, unsigned long) override {}
        void soundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
        void dataElement(KLVKey const&, unsigned char const*, unsigned long) override {}
        void compoundElement(KLVKey const&, unsigned char const*, unsigned long) override {}
        void changeBERLengthForm(unsigned char) override {}
    };
    struct System : MXFSDTICPSystemHandler {
        // Copies in order of arrival, so packs[n] is the nth call counted from zero and can be
        // examined once the run is over.
        std::vector<MXFSDTICPSystemMetadata> packs;
        // Counts calls, not items: a picture set that arrives empty still adds one.
        std::size_t pictureSets = 0;
        void systemMetadata(MXFSDTICPSystemMetadata const& m) override { packs.push_back(m); }
        void packageMetadata(MXFGCLocalItems const&) override {}
        void pictureMetadata(MXFGCLocalItems const&) override { ++pictureSets; }
        void soundMetadata(MXFGCLocalItems const&) override {}
        void dataMetadata(MXFGCLocalItems const&) override {}
        void controlElement(unsigned int, std::vector<unsigned char> const&) override {}
    };
    struct Proxy : MXFZKProxySystemHandler {
        void proxySystemItem(unsigned int, std::vector<std::vector<unsigned char>> const&) override {}
    };

    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory>) override {}
    void setIndexSegmentAlignment(unsigned int) override {}
    MXFStructureHandler& getStructureHandler() override { return structure; }
    WTQXMetadataHandler& getMetadataHandler() override { return metadata; }
    MXFIndexHandler& getIndexHandler() override { return index; }
    // The same locator answers for every argument.
    Locator const& getEssenceLocator(unsigned int) override { return locator; }
    MXFGCStructureHandler& getGCStructureHandler() override { return gc; }
    MXFSDTICPSystemHandler& getSDTICPSystemHandler() override { return system; }
    MXFZKProxySystemHandler& getZKProxySystemHandler() override { return proxy; }
    MXFGCEssenceHandler& getGCEssenceHandler() override { return essence; }

    // The getters above return references to these members, so the writer must outlive all use of
    // its handlers. They are public so that a test can read `system` directly after a run.
    DullMXFStructureHandler structure;
    Metadata metadata;
    Index index;
    InputLocator locator;
    DullMXFGCStructureHandler gc;
    System system;
    Proxy proxy;
    Essence essence;
};

} // namespace kittest
