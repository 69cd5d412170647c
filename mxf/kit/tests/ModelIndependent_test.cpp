// The header metadata of ffmpeg's files, cut out by the independent reader st377.py, through the
// kit's header-metadata parser and model parser into one model; its values against st377.py's, and
// the model coded again and read by st377.py.
#include "KitDump.h"
#include "ModelSupport.h"
#include "SetValueText.h"
#include <wtqx/GenericKLVWriter.h>

#include <fixtures/TempRoot.h>

#include <algorithm>
#include <set>

using namespace kittest;

namespace {

// The directory with the ffmpeg-made files; FfmpegModel adds a base name and ".mxf" to it.
std::string const Fixtures = MXFKIT_FIXTURES;

// The result of one parse. The objects come from the last model the recorder received, since
// ModelRecorder overwrites its list on each call.
struct ReadModel {
    MXFModelObjects objects;
    std::vector<std::string> reports;
};

// The chain is built from its end: recorder, model parser, metadata parser, reader. Each stage is
// handed the one after it, so all four locals have to live until read returns. They share one
// error handler, which is why reports of the stream layer have to be filtered out afterwards.
ReadModel readModel(MXFMetadataFactory& factory, std::string const& bytes) {
    ReadModel r;
    ModelRecorder recorder;
    CodedErrorHandler errors;
    MXFMetadataModelParser modelParser(&recorder, &factory);
    modelParser.setErrorHandler(&errors);
    MXFMetadataParser parser(modelParser);
    parser.setErrorHandler(&errors);
    GenericKLVReader reader(&parser);
    std::istringstream in(bytes);
    reader.read(in);
    // The list holds shared pointers, so the objects outlive the recorder and the parsers, which
    // go away on return.
    r.objects = recorder.objects;
    // ffmpeg's short BER forms draw warnings of the stream layer; the model's reports and every error
    // count.
    for (Report const& report : errors.reports)
        if (report.kind != 'W' || report.code[1] == 0x4F)
            r.reports.push_back(std::string(1, report.kind) + " " + report.text);
    return r;
}

// Every object the root reaches by strong references, by st377's UID text.
std::map<std::string, boost::shared_ptr<MetadataRoot const>>
reachable(MXFMetadataFactory& factory, boost::shared_ptr<MetadataRoot> const& root) {
    // A work list replaces recursion. The map is keyed by UID text, so an object reached twice
    // still gives one entry, but nothing checks for objects already visited: the walk relies on
    // strong references forming no cycle.
    std::map<std::string, boost::shared_ptr<MetadataRoot const>> out;
    std::vector<boost::shared_ptr<MetadataRoot const>> work{root};
    while (!work.empty()) {
        auto const o = work.back();
        work.pop_back();
        out[text(o->getInstanceUID())] = o;
        // Applied to a reference to a polymorphic object, typeid gives the dynamic class, so the
        // factory is asked about Preface, for instance, and not about MetadataRoot.
        MetadataRoot const& object = *o;
        EXPECT_TRUE(factory.canCode(typeid(object)));
        // The children are taken from the coded form. A strong reference the coder dropped would
        // leave its target out of the map, and the test would then show that set as "<not in the
        // model>".
        for (auto const& child : factory.code(o).strongReferences)
            work.push_back(child);
    }
    return out;
}

// st377's "sets" lines grouped by set, the value lines of each set sorted, the sets sorted.
std::vector<std::string> setBlocks(std::vector<std::string> const& lines) {
    std::vector<std::string> blocks;
    std::vector<std::string> current;
    // Closes the set collected so far. The empty check covers the call for the very first "N "
    // line and makes begin() + 1 below valid.
    auto flush = [&] {
        if (current.empty())
            return;
        // Sorting starts after the "N " line, which has to stay at the head of its block; only the
        // value lines lose their order.
        std::sort(current.begin() + 1, current.end());
        std::string block;
        for (auto const& l : current)
            block += l + "\n";
        blocks.push_back(block);
        current.clear();
    };
    for (auto const& l : lines) {
        if (l.compare(0, 2, "N ") == 0)
            flush();
        current.push_back(l);
    }
    // No "N " line follows the last set, so it has to be closed here.
    flush();
    // With the blocks sorted too, two files that hold the same sets in different orders compare
    // equal.
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

} // namespace

// The parameter is the base name of a fixture, used for the file, for the expected classes and as
// the suffix of the test's name.
class FfmpegModel : public testing_support::TempRoot, public ::testing::WithParamInterface<std::string> {};

TEST_P(FfmpegModel, ParsesIntoOneModelWithStandardValuesAndCodesBack) {
    std::string const header = (tempRoot.root() / "header.bin").string();
    st377({"header", Fixtures + "/" + GetParam() + ".mxf", header});
    std::string const bytes = readFile(header);
    // Stops early when the cut gave next to nothing, so that later comparisons do not run on an
    // empty header.
    ASSERT_GT(bytes.size(), 1000u);

    KitRegistries registries;
    // The registries get a handler of their own, so their reports can be told from those of the
    // parsers, which ReadModel carries.
    auto const factoryErrors = boost::make_shared<CodedErrorHandler>();
    registries.setErrorHandler(factoryErrors);
    ReadModel const model = readModel(registries, bytes);
    EXPECT_EQ(model.reports, std::vector<std::string>{});
    EXPECT_EQ(factoryErrors->lines(), std::vector<std::string>{});
    // The lines below index objects[0], so a wrong count has to end the test here.
    ASSERT_EQ(model.objects.size(), 1u);
    ASSERT_TRUE(boost::dynamic_pointer_cast<Preface>(model.objects[0]));

    // Values against the independent reader, set by set.
    auto const objects = reachable(registries, model.objects[0]);
    std::vector<std::string> const theirLines = st377({"sets", "--extensions", header});
    // Two parallel lists: a line of st377.py goes into theirs, and what the model says at the same
    // place goes into ours. One comparison at the end then shows all differences together.
    std::vector<std::string> theirs, ours;
    std::set<std::string> classes;
    boost::shared_ptr<MetadataRoot const> current;
    for (std::string const& line : theirLines) {
        if (line.compare(0, 2, "N ") == 0) {
            // The UID is the last word of an "N " line and the class name is the word after "N";
            // the UID text is also the key of the map from reachable.
            std::string const uid = line.substr(line.rfind(' ') + 1);
            auto const found = objects.find(uid);
            current = found == objects.end() ? nullptr : found->second;
            classes.insert(line.substr(2, line.find(' ', 2) - 2));
            theirs.push_back(line);
            // A set the model lacks puts a differing line into ours, so the comparison fails and
            // names the UID.
            ours.push_back(current ? line : "N <not in the model> " + uid);
            continue;
        }
        std::string const name = line.substr(2, line.find(' ', 2) - 2);
        // Properties without a renderer are left out of both lists, and so are the values of a
        // missing set, which its "N " line has already reported.
        auto const r = renderers().find(name);
        if (r == renderers().end() || !current)
            continue;
        theirs.push_back(line);
        // The value text comes from the parsed object, not from the line, so a wrongly parsed
        // value shows up as a difference.
        ours.push_back("V " + name + " " + r->second(*current));
    }
    EXPECT_EQ(ours, theirs);
    // Guards against a comparison that passes because nearly everything was skipped.
    EXPECT_GT(theirs.size(), 100u);
    std::map<std::string, std::vector<std::string>> const expectedClasses = {
        {"mpeg2", {"MPEGVideoDescriptor", "AES3AudioDescriptor"}},
        {"h264", {"CDCIPictureDescriptor", "AVCVideoSubDescriptor"}},
        {"d10", {"CDCIPictureDescriptor", "SoundDescriptor"}}};
    for (auto const& c : expectedClasses.at(GetParam()))
        EXPECT_TRUE(classes.count(c)) << c;

    // Coded again: the same sets, UIDs and values for st377.py, and one label per tag.
    std::string const written = (tempRoot.root() / "written.bin").string();
    {
        // The inner block closes the stream before st377.py opens the file; without it the last
        // bytes could still sit in the buffer.
        std::ofstream file(written, std::ios::binary);
        GenericKLVWriter writer(file);
        MXFMetadataCoder bytesCoder(writer);
        MXFMetadataModelCoder coder(&bytesCoder, &registries);
        coder.startMetadata();
        coder.model(model.objects);
        coder.endMetadata();
    }
    // Both sides go through setBlocks because the coder need not keep the order of sets and values
    // that ffmpeg chose.
    EXPECT_EQ(setBlocks(st377({"sets", "--extensions", written})), setBlocks(theirLines));
    std::map<std::string, std::string> tagToLabel, labelToTag;
    // A "P" line holds a four-character tag from position 2 and the label from position 7. Two
    // maps are filled because the pairing has to be unique both ways: emplace reports false when a
    // tag or a label turns up a second time.
    for (std::string const& line : only(st377({"dump", written}), "P")) {
        std::string const tag = line.substr(2, 4), label = line.substr(7);
        EXPECT_TRUE(tagToLabel.emplace(tag, label).second) << line;
        EXPECT_TRUE(labelToTag.emplace(label, tag).second) << line;
    }
    EXPECT_GT(tagToLabel.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Files, FfmpegModel, ::testing::Values("mpeg2", "h264", "d10"),
                         [](auto const& info) { return info.param; });
