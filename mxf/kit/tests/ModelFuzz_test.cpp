// Seeded mutations of the fixtures' header metadata (cut out by st377.py) through the header-metadata
// parser, the model parser with the kit's registries and the model coder. In the sanitizer build every
// allocation is capped, so a size from the file that reserves more than its bytes justify ends the run.
#include "KitDump.h"
#include "ModelSupport.h"
#include <wtqx/GenericKLVWriter.h>

#include <fixtures/TempRoot.h>

#include <random>

using namespace kittest;

class ModelMutations : public testing_support::TempRoot, public ::testing::WithParamInterface<std::string> {};

TEST_P(ModelMutations, EndInReportsOrAKnownFailure) {
    std::string const path = (tempRoot.root() / "header.bin").string();
    st377({"header", std::string(MXFKIT_FIXTURES) + "/" + GetParam() + ".mxf", path});
    std::string const header = readFile(path);
    ASSERT_GT(header.size(), 1000u);
    std::mt19937 random(0x4D4F44u + static_cast<unsigned>(GetParam().size()));
    static uint32_t const interesting[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0u, 0x10000u, 0x13u, 0x53u};
    int models = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string data = header;
        int const mutations = 1 + static_cast<int>(random() % 6);
        for (int m = 0; m < mutations; ++m) {
            std::size_t const at = random() % data.size();
            switch (random() % 5) {
            case 0:
                data[at] = static_cast<char>(random());
                break;
            case 1:
                data[at] = static_cast<char>(data[at] ^ (1 << (random() % 8)));
                break;
            case 2: {
                uint32_t const w = interesting[random() % 7];
                for (int b = 0; b < 4 && at + b < data.size(); ++b)
                    data[at + b] = static_cast<char>(w >> (24 - 8 * b));
                break;
            }
            case 3: // one 16-byte run copied over another: UIDs and keys that meet where they should not
                if (data.size() > 32) {
                    std::size_t const from = random() % (data.size() - 16),
                                      to = random() % (data.size() - 16);
                    data.replace(to, 16, data.substr(from, 16));
                }
                break;
            default:
                data.resize(at);
                break;
            }
            if (data.empty())
                data = header.substr(0, 1);
        }

        KitRegistries registries;
        auto const factoryErrors = boost::make_shared<CodedErrorHandler>();
        registries.setErrorHandler(factoryErrors);
        ModelRecorder recorder;
        RecordingErrorHandler errors;
        MXFMetadataModelParser modelParser(&recorder, &registries);
        modelParser.setErrorHandler(&errors);
        MXFMetadataParser parser(modelParser);
        parser.setErrorHandler(&errors);
        GenericKLVReader reader(&parser);
        reader.setErrorHandler(&errors);
        std::istringstream in(data);
        try {
            reader.read(in);
        } catch (KLVElement::parse_error const&) {
        } catch (util::assertion_failure const& e) {
            // A damaged primer key leaves the sets without a primer.
            ASSERT_STREQ(e.what(), "assertion failure: before primed set") << "case " << i;
        }
        if (recorder.objects.empty())
            continue;
        ++models;
        // Coding the root again either works or stops at a check before anything is sent.
        CodedRecorder out;
        MXFMetadataModelCoder coder(&out, &registries);
        try {
            coder.model({recorder.objects[0]});
            EXPECT_EQ(out.calls.front(), "primer");
        } catch (util::assertion_failure const&) {
            EXPECT_TRUE(out.calls.empty()) << "case " << i;
        }
    }
    EXPECT_GT(models, 100);
}

INSTANTIATE_TEST_SUITE_P(Files, ModelMutations, ::testing::Values("mpeg2", "h264", "d10"),
                         [](auto const& info) { return info.param; });
