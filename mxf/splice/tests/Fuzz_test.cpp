// Seeded mutations of dat files and acquisition metadata files through the reader, the data source's
// loading and edit units, and the acquisition source and its coding. Every run ends in a result or a
// reported failure; in the sanitizer build no allocation may exceed what the bytes present justify.
#include "SpliceTestSupport.h"

#include <mxfsplice/ANCAcquisitionMetadata.h>
#include <mxfsplice/AcquisitionMetadataSource.h>
#include <mxfsplice/DataFileReader.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using namespace splicetest;

// Damages a well-formed text with mutate and pushes it through one of three consumers: the section
// reader alone, the acquisition source with its coder and frame writer, or a whole DataSource with
// essence files beside it. Every test has its own generator with a fixed start, so a failing run
// repeats on the same build as long as the seed text and the order of draws stay unchanged.
// Results are not compared; a test fails through an exception it does not catch, a crash or a
// sanitizer report.
constexpr int Runs = 1500;

std::string mutate(std::string text, std::mt19937& random) {
    static char const alphabet[] = "[]{}=#$;,/:.-\n\r\t 0123456789xaE";
    int const edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which insert takes as appending. Overwriting and
        // erasing need a character there and therefore test for it first.
        std::size_t const at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0:
            if (at < text.size())
                text[at] = static_cast<char>(random() & 0xFF);
            break;
        case 1:
            // The terminating zero of the array is left out of the choice.
            text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
            break;
        case 2:
            if (at < text.size())
                text.erase(at, 1 + random() % 8);
            break;
        case 3: {
            // Here the start stays below the size, as substr throws for a start past the end. For
            // an empty text it is 0 and the copy is empty.
            std::size_t const from = text.empty() ? 0 : random() % text.size();
            text.insert(at, text.substr(from, 1 + random() % 40));
            break;
        }
        default:
            // Gives numbers up to 4294967295, or negative ones down to -4294980179901885, which
            // exceed 32 bits but still fit a long long.
            text.insert(at, std::to_string(static_cast<long long>(random()) * (random() % 2 ? 1 : -1000003)));
            break;
        }
    }
    return text;
}

class Ignore : public util::DataFileHandler {
public:
    void startSection(std::string const&) override {}
    void endSection() override {}
    void entry(std::string const&, std::string const&) override {}
};

// Holds changes at edit units 0 and 3, so reading five units passes both. All three tests use it,
// so editing it changes their mutated inputs too.
std::string const Acquisition =
    "Storage = ANCData\nANCLineNumber = 9\n"
    "[AcquisitionMetadataChange]\n{\n    EditUnit = 0\n    [LensUnitMetadata]\n    {\n        IrisInFNumber "
    "= 2800\n"
    "        FocusPositionFromImagePlane = 12.5\n        LensAttributes = a\\x41b\n    }\n}\n"
    "[AcquisitionMetadataChange]\n{\n    EditUnit = 3\n    [CameraUnitMetadata]\n    {\n        WhiteBalance "
    "= 5600\n"
    "        ColourMatrix = 1/2,3/4\n        ASCCDL = 1,0.5,-2\n        CaptureFrameRate = 25/1\n    }\n"
    "    [Z83CameraMetadata]\n    {\n        EffectiveMarkerCoverage = 1/1\n        MonitoringDescriptions = "
    "x\n"
    "    }\n    [CookeProtocolMetadata]\n    {\n        FullLensData = 00FF\n    }\n}\n";

TEST(Fuzz, DataFileReaderEndsInAResultOrAFailure) {
    testing_support::TempRootGuard root;
    setenv("S56_FUZZ", "value", 1);
    std::mt19937 random(0x646174u);
    // Puts a comment, a variable, a nested section and an entry on the same line as its brace
    // before the acquisition text.
    std::string const seed = "a=1\n# c\n[S]\n{\n x=${S56_FUZZ}\n [T] { y=2\n }\n}\n" + Acquisition;
    for (int i = 0; i < Runs; ++i) {
        auto reader = util::createDataFileReader(true);
        reader->setHandler(boost::make_shared<Ignore>());
        reader->setStream(boost::make_shared<std::istringstream>(mutate(seed, random)));
        try {
            // The bound ends the run even if a damaged text keeps yielding sections. Only
            // assertion_failure is caught here, so another exception type fails the test.
            for (int n = 0; n < 100 && reader->readSection(); ++n) {
            }
        } catch (util::assertion_failure const&) {
        }
    }
}

TEST(Fuzz, AcquisitionSourceEndsInSetsOrAFailure) {
    testing_support::TempRootGuard root;
    std::mt19937 random(0x61636Du);
    auto coder = createMXFAcquisitionMetadataModelCoder();
    for (int i = 0; i < Runs; ++i) {
        auto stream = boost::make_shared<std::istringstream>(mutate(Acquisition, random));
        // Keeps number parsing independent of the global locale.
        stream->imbue(std::locale::classic());
        try {
            AcquisitionMetadataSource source(stream);
            for (int unit = 0; unit < 5; ++unit) {
                AcquisitionMetadataSets const sets = source.nextEditUnit();
                MXFANCFrameValue const frame =
                    MXFANCAcquisitionMetadata::codeANCFrame(sets, *coder, source.getANCParameters());
                util::buffer element;
                MXFANCAcquisitionMetadata::writeANCFrame(frame, element);
            }
        } catch (util::assertion_failure const&) {
        } catch (std::exception const&) {
            // The UTF-8 and number readers report through their own exceptions.
        }
    }
}

TEST(Fuzz, DatFilesLoadAndDeliverOrFail) {
    Workspace work;
    work.write("video.bin", std::string(4000, 'v'));
    // Two offsets lie inside the 4000 bytes of video.bin, one far beyond them, one is negative and
    // one is no number.
    work.write("video.idx", "100\n200\n4000000000\n-1\nabc\n");
    work.write("s0.raw", std::string(20000, 's'));
    work.write("acq.txt", Acquisition);
    // At 30000/1001 an edit unit takes 1601.6 samples, so 4000 frames last about two and a half
    // units and the six requested below can run past the end.
    work.wave("a.wav", 1, 2, 48000, 4000);
    std::string const seed =
        "primaryEssence=video.bin\nprimaryEssenceIndex=video.idx\nsoundEssence=s0.raw;a.wav\n"
        "essenceFormat=2\neditRate=30000/1001\nchannelCount=2\nquantizationBits=16\n"
        "audioSamplingRate=48000/1;48000/1\naudioDiscontinuities=2,1;3,-9223372036854775807\n"
        "dropFrame=true\nstartTimecode=-5\norigin=3\nrealTimeMetadata=acq.txt\n"
        "productVersion=1.2.3.4 released\nproductUID=01234567-89ab-cdef-0123-456789abcdef\n";
    std::mt19937 random(0x444154u);
    // A third of the runs, as each one writes a file and opens several.
    for (int i = 0; i < Runs / 3; ++i) {
        work.write("clip.dat", mutate(seed, random));
        auto source = work.source("clip.dat");
        try {
            source->initialize();
            for (int unit = 0; unit < 6 && source->nextEditUnit(); ++unit) {
            }
        } catch (std::exception const&) {
        }
    }
}

} // namespace
