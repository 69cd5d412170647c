// Extending files in place: the verifying writer confirms a file against the events that made it and
// then writes on where it stopped; the rewriter changes header metadata and partition packs in their
// own space; and the append tool's whole flow, rehearsed, gives the same bytes as one run.
#include "AppendSupport.h"

#include <wtqx/VerifyingKLVHandler.h>

#include <fixtures/TempRoot.h>

#include <filesystem>

using namespace kittest;

namespace {

class KitAppend : public testing_support::TempRoot {
protected:
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }
};

// Top-level elements as the independent reader lists them: offset, key, form, length.
struct Element {
    uint64_t offset;
    std::string key;
    std::string form;
    uint64_t length;
};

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
    auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
    auto writer = createVerifyingWTQXWriter(stream);
    writer->setVerifying(true);
    createWTQXDriver(source)->write(writer);
    EXPECT_EQ(static_cast<uint64_t>(stream->tellg()), std::filesystem::file_size(path));
}

TEST_F(KitAppend, DriverFilesVerifyAgainstTheirEvents) {
    auto const d10 = elementaryPictures(readFileBytes(AppendFixtures + "/d10.m2v"), false);
    struct Case {
        char const* name;
        std::function<boost::shared_ptr<ScriptedSource>()> source;
    } const cases[] = {
        {"mpeg2", [] { return appendSource(40, 40); }},
        {"mpeg2-open", [] { return appendSource(40, -1); }},
        {"d10",
         [&] {
             auto s = appendSource(6, 6);
             auto m = metadataFor("D10");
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
        std::filesystem::copy_file(path, copy);
        EXPECT_NO_THROW(verifyWhole(path, c.source()));
        EXPECT_TRUE(sameBytes(path, copy));

        // One byte of a length changed, in a partition pack, the header metadata, an essence element,
        // an index segment and the random index: verification stops there and writes nothing.
        auto const all = elements(copy);
        ASSERT_GT(all.size(), 10u);
        std::vector<std::size_t> picks = {0, 1, 2, all.size() / 2, all.size() - 2, all.size() - 1};
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].key.substr(0, 35) == "06.0E.2B.34.02.53.01.01.0D.01.02.01" && all[i].key.find(".10.01.") != std::string::npos) {
                picks.push_back(i); // an index table segment
                break;
            }
        for (std::size_t pick : picks) {
            Element const& e = all.at(pick);
            if (e.form != "83")
                continue;
            SCOPED_TRACE(e.key + " at " + std::to_string(e.offset));
            std::string bytes = readFileBytes(copy);
            uint64_t const lastLengthByte = e.offset + 16 + 3;
            bytes[lastLengthByte] = static_cast<char>(bytes[lastLengthByte] ^ 0x01);
            uint64_t const changed = (e.length & ~uint64_t(0xFF)) | ((e.length & 0xFF) ^ 0x01);
            std::string const mutated = file("mutated.mxf");
            std::string const reference = file("reference.mxf");
            {
                std::ofstream(mutated, std::ios::binary | std::ios::trunc) << bytes;
                std::ofstream(reference, std::ios::binary | std::ios::trunc) << bytes;
            }
            EXPECT_EQ(verificationText([&] { verifyWhole(mutated, c.source()); }),
                      "Unexpected KLV length, expected " + std::to_string(e.length) + ", actual " +
                          std::to_string(changed));
            EXPECT_TRUE(sameBytes(mutated, reference));
        }
    }
}

// D-10 of four edit units, bytes in memory: the reference every stream kind must reproduce.
boost::shared_ptr<ScriptedSource> d10Source() {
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
    auto writer = createVerifyingWTQXWriter(stream);
    auto source = d10Source();
    auto driver = createWTQXDriver(source);
    writer->setVerifying(true);
    driver->start(writer);
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            writer->setVerifying(false);
        ASSERT_TRUE(source->nextEditUnit());
        driver->writeEditUnit();
    }
    driver->finish();
    stream->flush();
}

TEST_F(KitAppend, WritingGoesOnWhereVerificationStopped) {
    std::string const reference = file("reference.mxf");
    driveToFile(d10Source(), reference);
    std::string const whole = readFileBytes(reference);

    // A string stream keeps separate read and write positions.
    auto text = boost::make_shared<std::stringstream>(whole, std::ios::in | std::ios::out | std::ios::binary);
    verifyThenWrite(text);
    EXPECT_TRUE(text->str() == whole);

    // A file stream shares one position but may not switch from reading to writing unseeked.
    std::string const viaFile = file("fstream.mxf");
    std::filesystem::copy_file(reference, viaFile);
    verifyThenWrite(boost::make_shared<std::fstream>(viaFile, std::ios::in | std::ios::out | std::ios::binary));
    EXPECT_TRUE(sameBytes(viaFile, reference));

    // The kit's file device.
    std::string const viaDevice = file("device.mxf");
    std::filesystem::copy_file(reference, viaDevice);
    {
        wtqx::file_device device;
        verifyThenWrite(openDevice(viaDevice, device));
    }
    EXPECT_TRUE(sameBytes(viaDevice, reference));
}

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
    EXPECT_THROW(driver->start(writer), std::exception);
    EXPECT_TRUE(stream->str().empty());
    EXPECT_EQ(assertionText([] { createVerifyingWTQXWriter(boost::shared_ptr<std::iostream>()); }),
              "assertion failure: stream is present");
}

} // namespace
