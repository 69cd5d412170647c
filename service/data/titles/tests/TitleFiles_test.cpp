// Title files and order files: the form the titler reads, checked by Python's ElementTree, and the
// reading rules for files the titler wrote.
#include "TitleTestRoot.h"

#include <titlemodel/LastSettingParser.h>
#include <titlemodel/TitleParser.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The writer puts a space before the closing "?>" and this head has none, so the files built from
// it also show that the reader takes either spelling.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A title with every stored field away from its default.
std::unique_ptr<Archive> sampleTitle(const std::string& path) {
    // Nothing is written here: the path is only stored, and the tests pass the result to
    // writeOneTitle. The shadow's blur radius is not set, which is why the round trip test treats
    // it on its own.
    auto a = std::make_unique<Archive>();
    a->setPath(path);
    a->setVersion("2");
    a->setThumbnailSmall("s.png");
    a->setThumbnailBlack("k.png");
    a->setThumbnailBig("g.png");
    a->setThumbnailMiddle("m.png");
    a->setClip("12");
    a->setGain("7");
    a->setDensity("80");
    a->setBgResource("/presets/bg.png");
    a->setBgResourceBig("bgbig.png");
    // The three values are exact in binary (-20.25 is -(20 + 1/4)), so the tests can compare
    // floats with plain equality after the trip through text.
    a->setBgPointX(1.5f);
    a->setBgPointY(-20.25f);
    a->setBgPointZ(-1.0f);
    std::vector<TText*> texts;
    for (int id : {1, 2}) {
        TText* t = new TText;
        t->setTextObjectID(id);
        // Object 1 carries a two-byte UTF-8 letter and the characters that XML must escape, quotes
        // included. Object 2 holds two letters of three bytes each. Together they cover escaping
        // and encoding on writing and reading.
        t->setText(id == 1 ? "Caf\xc3\xa9 <&> \"q\"" : "\xe6\xa0\x87\xe9\xa2\x98");
        t->setXValue(100.5f * id);
        t->setYValue(40.0f);
        t->setZValue(float(id));
        t->setTextAlign(2);
        // Style is 0 for object 1 and 1 for object 2, while colour and directions are set on both.
        // The round trip compares both shadows, so the shadow values must be stored even at style
        // 0.
        t->setShadowStyle(id - 1);
        t->getTextShadow()->setShadowColor("#010203");
        t->getTextShadow()->setShadowDirectionX(3);
        t->getTextShadow()->setShadowDirectionY(-4);
        std::vector<TextStyle*> runs;
        for (int k = 0; k < 2; ++k) {
            TextStyle* r = new TextStyle;
            r->setText(k ? "b" : "a");
            r->setFontFamily("DFHeiW5-A");
            r->setFontColor("#ABCDEF");
            r->setAlphaDefaultFontOfInputLanguage("KDT Japanese Pro");
            // The runs differ in text, size (72 and 73) and italic (0 and 1), so runs that were
            // swapped or read twice would fail the comparison.
            r->setFontSize(72 + k);
            r->setFontBold(1);
            r->setIsTextItalic(k);
            r->setTextKerning(110);
            r->setIsTextEdge(1);
            TEdge e;
            e.setEdgeColor("#FF0000");
            e.setEdgeWidth(5);
            r->setTextEdge(e);
            runs.push_back(r);
        }
        t->setTextItems(runs);
        texts.push_back(t);
    }
    a->setText(texts);
    return a;
}

} // namespace

// Base for the title and order tests. folder() only names a folder below the titles root and does
// not create it. py() lets a second XML parser judge or produce a file, so a mistake shared by the
// project's own writer and reader can still be seen.
class TitleFiles : public TitleTestRoot {
protected:
    std::string folder() const { return titles() + "/news"; }
    // Runs the script with one argument and returns what it printed. The argument stands in single
    // quotes for the shell, so it must not hold one itself. Error output is joined to the normal
    // output, so a Python traceback appears in the failure message. EXPECT is used because gtest's
    // ASSERT macros cannot stand in a function that returns a value.
    std::string py(const std::string& script, const std::string& arg) {
        const std::string file = tempRoot.root().string() + "/check.py";
        write(file, script);
        // Starts at a failing value, so a run that never sets the status is not taken for a
        // success.
        int status = -1;
        const std::string out = run(std::string(PYTHON3) + " " + file + " '" + arg + "' 2>&1", &status);
        EXPECT_EQ(0, status) << out;
        return out;
    }
};

// Writes the sample, reads it into a fresh Archive and compares the two field by field. The blur
// radius comes back as 18 whatever fraction the title held in memory.
TEST_F(TitleFiles, WrittenTitleReadsBackExceptTheBlurFraction) {
    const std::string path = folder() + "/a.xml";
    fs::create_directories(folder());
    auto written = sampleTitle(path);
    ASSERT_EQ(1, TitleParser().writeOneTitle(written.get()));
    EXPECT_TRUE(xmllintAccepts(path));

    Archive back;
    ASSERT_EQ(1, TitleParser().readOneTitle(path, &back));
    EXPECT_EQ(path, back.getPath());
    // The braced list compiles only while all these getters share one signature. A getter with
    // another return type needs its own check, as the float ones have below.
    for (auto get :
         {&Archive::getVersion, &Archive::getThumbnailSmall, &Archive::getThumbnailBlack,
          &Archive::getThumbnailBig, &Archive::getThumbnailMiddle, &Archive::getClip, &Archive::getGain,
          &Archive::getDensity, &Archive::getBgResource, &Archive::getBgResourceBig})
        EXPECT_EQ(((*written).*get)(), (back.*get)());
    EXPECT_EQ(1.5f, back.getBgPointX());
    EXPECT_EQ(-20.25f, back.getBgPointY());
    EXPECT_EQ(-1.0f, back.getBgPointZ());
    ASSERT_EQ(2u, back.getText().size());
    for (size_t i = 0; i < 2; ++i) {
        TText* w = written->getText()[i];
        TText* b = back.getText()[i];
        EXPECT_EQ(18.0, b->getTextShadow()->getShadowBlurRadius());
        // The written object is brought to the stored 18 before the comparisons. Done after them,
        // the known loss of the fraction could fail a check and hide a real difference.
        w->getTextShadow()->setShadowBlurRadius(18.0);
        EXPECT_TRUE(*w == *b) << i;
        // The shadow, and below it each run's default font, are compared separately, so the test
        // does not depend on how much the equality of TText covers.
        EXPECT_EQ(*w->getTextShadow(), *b->getTextShadow());
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(w->getTextItems()[k]->getAlphaDefaultFontOfInputLanguage(),
                      b->getTextItems()[k]->getAlphaDefaultFontOfInputLanguage());
    }
}

TEST_F(TitleFiles, TheTitlerReadsTheElementsAndAttributesInTheirOrder) {
    const std::string path = folder() + "/a.xml";
    fs::create_directories(folder());
    // The temporary title lives until the whole comparison has been evaluated, so the raw pointer
    // is still valid while the file is written.
    ASSERT_EQ(1, TitleParser().writeOneTitle(sampleTitle(path).get()));
    // The declaration is checked on the raw bytes because a parsed tree no longer holds it. The
    // rest prints names in document order, so a moved, renamed or added attribute changes the
    // output even when its value would still be right.
    const std::string out = py(R"(
import sys, xml.etree.ElementTree as ET
raw = open(sys.argv[1], 'rb').read()
assert raw.startswith(b'<?xml version="1.0" encoding="utf-8" ?>'), raw[:60]
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.get('type'), ' '.join(root.attrib))
print(' '.join(c.tag for c in root))
bg = root.find('meta-bg')
print(' '.join(bg.attrib))
mt = root.find('meta-text')
print(mt.get('content-count'), len(mt.findall('content')))
c = mt.find('content')
print(' '.join(c.attrib))
print(c.get('shadow-blur-radius'), c.get('text'))
print(' '.join(c.find('text-item').attrib))
)",
                               path);
    // One line for each print of the script. "2 2" is the stored content-count beside the number
    // of content elements really found. The blur radius is written as the whole number 18, and the
    // text comes back with its escapes undone.
    EXPECT_EQ(
        "manifest archive type version thumbnail-small thumbnail-black thumbnail-big thumbnail-mid clip "
        "gain density\n"
        "meta-bg meta-text\n"
        "resource resource-big position-X position-Y position-Z\n"
        "2 2\n"
        "text id position-X position-Y position-Z text-align text-shadow shadow-color shadow-direction-x "
        "shadow-direction-y shadow-blur-radius item-count\n"
        "18 Caf\xc3\xa9 <&> \"q\"\n"
        "text font size color bold text-kerning text-italic text-edge default-font edge-width edge-color\n",
        out);
}

// The counterpart of the round trip: the file does not come from the project's writer, so the
// reader is tested alone. ElementTree writes its declaration with single quotes, which the reader
// must accept too.
TEST_F(TitleFiles, ATitleWrittenByHandReadsAttributeForAttribute) {
    const std::string path = folder() + "/hand.xml";
    fs::create_directories(folder());
    py(R"(
import sys, xml.etree.ElementTree as ET
root = ET.Element('manifest', {'type': 'archive', 'version': 'v9', 'thumbnail-small': 'S.png',
    'thumbnail-black': 'K.png', 'thumbnail-big': 'G.png', 'thumbnail-mid': 'M.png',
    'clip': '3', 'gain': '4', 'density': '55'})
ET.SubElement(root, 'meta-bg', {'resource': 'r.png', 'resource-big': 'rb.png',
    'position-X': '12.5', 'position-Y': '-7', 'position-Z': '2e1'})
mt = ET.SubElement(root, 'meta-text', {'content-count': '9'})
c = ET.SubElement(mt, 'content', {'text': '\u65b0\u95fb', 'id': '3', 'position-X': '1.25',
    'position-Y': '2', 'position-Z': '3', 'text-align': '1', 'text-shadow': '2',
    'shadow-color': '#0A0B0C', 'shadow-direction-x': '-2', 'shadow-direction-y': '6',
    'shadow-blur-radius': '9.75', 'item-count': '1'})
ET.SubElement(c, 'text-item', {'text': '\u65b0', 'font': 'Noto', 'size': '40px', 'color': '#112233',
    'bold': '1', 'text-kerning': '-5', 'text-italic': '1', 'text-edge': '1', 'default-font': 'YDGothic 100 Pro',
    'edge-width': '7', 'edge-color': '#445566'})
ET.ElementTree(root).write(sys.argv[1], encoding='utf-8', xml_declaration=True)
)",
       path);
    Archive a;
    ASSERT_EQ(1, TitleParser().readOneTitle(path, &a));
    EXPECT_EQ("v9", a.getVersion());
    EXPECT_EQ("S.png", a.getThumbnailSmall());
    EXPECT_EQ("K.png", a.getThumbnailBlack());
    EXPECT_EQ("G.png", a.getThumbnailBig());
    EXPECT_EQ("M.png", a.getThumbnailMiddle());
    EXPECT_EQ("3", a.getClip());
    EXPECT_EQ("4", a.getGain());
    EXPECT_EQ("55", a.getDensity());
    EXPECT_EQ("r.png", a.getBgResource());
    EXPECT_EQ("rb.png", a.getBgResourceBig());
    EXPECT_EQ(12.5f, a.getBgPointX());
    EXPECT_EQ(-7.0f, a.getBgPointY());
    // The file says "2e1": positions may be written with an exponent, and this one is 2 x 10 = 20.
    EXPECT_EQ(20.0f, a.getBgPointZ());
    // The file claims a content-count of 9 but holds one content element. The reader goes by the
    // elements, so the result is 1.
    ASSERT_EQ(1u, a.getText().size());
    const TText* t = a.getText()[0];
    EXPECT_EQ("\xe6\x96\xb0\xe9\x97\xbb", t->getText());
    EXPECT_EQ(3, t->getTextObjectID());
    EXPECT_EQ(1.25f, t->getXValue());
    EXPECT_EQ(2.0f, t->getYValue());
    EXPECT_EQ(3.0f, t->getZValue());
    EXPECT_EQ(1, t->getTextAlign());
    EXPECT_EQ(2, t->getShadowStyle());
    EXPECT_EQ("#0A0B0C", t->getTextShadow()->getShadowColor());
    EXPECT_EQ(-2, t->getTextShadow()->getShadowDirectionX());
    EXPECT_EQ(6, t->getTextShadow()->getShadowDirectionY());
    // The reader keeps the fraction, so the blur loss seen in the round trip happens on writing.
    EXPECT_EQ(9.75, t->getTextShadow()->getShadowBlurRadius());
    ASSERT_EQ(1u, t->getTextItems().size());
    const TextStyle* r = t->getTextItems()[0];
    EXPECT_EQ("\xe6\x96\xb0", r->getText());
    EXPECT_EQ("Noto", r->getFontFamily());
    EXPECT_EQ(40, r->getFontSize()); // atoi stops at "px"
    EXPECT_EQ("#112233", r->getFontColor());
    EXPECT_EQ(1, r->isFontBold());
    EXPECT_EQ(-5, r->getTextKerning());
    EXPECT_EQ(1, r->isTextItalic());
    EXPECT_EQ(1, r->isTextEdge());
    EXPECT_EQ("YDGothic 100 Pro", r->getAlphaDefaultFontOfInputLanguage());
    EXPECT_EQ(7, r->getTextEdge().getEdgeWidth());
    EXPECT_EQ("#445566", r->getTextEdge().getEdgeColor());
}

// ---- reading rules for incomplete files ----

struct ReadCase {
    // Also used as the suffix of the generated test name, so gtest needs it to be unique and made
    // of letters and digits only.
    const char* name;
    // Everything after the XML declaration, which the test puts in front.
    const char* body;
    // The expected return of readOneTitle. A 0 does not mean an empty archive: what was read
    // before the missing part stays in it.
    int result;
    // Runs for results 0 and 1 alike, so a case can state what an incomplete file still delivers.
    std::function<void(const Archive&)> check;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ReadCase.
// Without it a failing case is printed as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleReading : public TitleTestRoot, public ::testing::WithParamInterface<ReadCase> {};

// Each case is stored as a file and read into a fresh Archive. The path is expected even at result
// 0: a file that parses but lacks a part still sets it, while a file that does not parse leaves
// the archive alone.
TEST_P(TitleReading, FollowsTheTitlersRules) {
    const std::string path = titles() + "/f/t.xml";
    write(path, std::string(kHead) + GetParam().body);
    Archive a;
    EXPECT_EQ(GetParam().result, TitleParser().readOneTitle(path, &a));
    EXPECT_EQ(path, a.getPath());
    // An ASSERT that fails inside the check leaves only that function, not this test body, so any
    // step added after this line would still run.
    GetParam().check(a);
}

// It has to be a macro: the compiler joins it with the string literals next to it, which a
// constant pointer would not allow.
#define ITEM "<text-item text=\"x\"/>"
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleReading,
    ::testing::Values(
        ReadCase{"MissingBackground", "<manifest type=\"archive\" clip=\"5\" thumbnail-small=\"s.png\"/>", 0,
                 [](const Archive& a) {
                     // The attributes of the manifest are read before the background is found
                     // missing, so they are there although the call returns 0.
                     EXPECT_EQ("5", a.getClip());
                     EXPECT_EQ("s.png", a.getThumbnailSmall());
                     EXPECT_EQ("", a.getGain()); // missing: empty, not the default
                 }},
        ReadCase{"MissingTextObjects", "<manifest><meta-bg resource=\"r.png\"/></manifest>", 0,
                 [](const Archive& a) { EXPECT_EQ("r.png", a.getBgResource()); }},
        ReadCase{"ContentWithoutTextOrRunsDropped",
                 "<manifest><meta-bg/><meta-text><content text=\"one\">" ITEM "</content>"
                 "<content text=\"\">" ITEM "</content><content>" ITEM "</content>"
                 "<content text=\"norun\"/><content text=\"two\" id=\"7\">" ITEM ITEM "</content>"
                 "</meta-text></manifest>",
                 1,
                 [](const Archive& a) {
                     // Of five content elements two remain. Dropped are the one with an empty
                     // text, the one with no text attribute and "norun", which has no text-item.
                     // The others keep their document order.
                     ASSERT_EQ(2u, a.getText().size());
                     EXPECT_EQ("one", a.getText()[0]->getText());
                     EXPECT_EQ("two", a.getText()[1]->getText());
                     EXPECT_EQ(7, a.getText()[1]->getTextObjectID());
                     EXPECT_EQ(2u, a.getText()[1]->getTextItems().size());
                 }},
        ReadCase{
            "RunMissingValues",
            "<manifest><meta-bg/><meta-text><content text=\"t\">" ITEM "</content></meta-text></manifest>", 1,
            [](const Archive& a) {
                ASSERT_EQ(1u, a.getText().size());
                const TText* t = a.getText()[0];
                // A missing blur radius reads as 0, not as the 18 that the writer stores.
                EXPECT_EQ(0.0, t->getTextShadow()->getShadowBlurRadius());
                EXPECT_EQ(0.0f, t->getXValue());
                const TextStyle* r = t->getTextItems()[0];
                // The exception among missing strings: the default font falls back to "KDT", while
                // the font family below stays empty.
                EXPECT_EQ("KDT", r->getAlphaDefaultFontOfInputLanguage());
                EXPECT_EQ(0, r->getFontSize());
                EXPECT_EQ(0, r->getTextKerning());
                EXPECT_EQ("", r->getFontFamily());
                EXPECT_EQ(0, r->getTextEdge().getEdgeWidth());
            }}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// "kept" serves as a marker: a missing file and one with unclosed elements must both return 0
// before the archive's path is replaced.
TEST_F(TitleFiles, UnreadableFilesLeaveTheArchiveUntouched) {
    Archive a;
    a.setPath("kept");
    EXPECT_EQ(0, TitleParser().readOneTitle(folder() + "/missing.xml", &a));
    write(folder() + "/broken.xml", std::string(kHead) + "<manifest><meta-bg>");
    EXPECT_EQ(0, TitleParser().readOneTitle(folder() + "/broken.xml", &a));
    EXPECT_EQ("kept", a.getPath());
}

// What lies at a title's name may be no title file: a folder, a link to /dev/zero, a pipe no one writes,
// or a title padded past a document's size. Each is left out at once, and said with its path; a title
// that is not there at all is no fault of its own.
TEST_F(TitleFiles, WhatIsNoTitleFileIsLeftOutAndSaid) {
    INIT_LOGGING(L"titlemodel_tests");
    fs::create_directories(folder());
    const std::string padded = folder() + "/padded.xml";
    // The document itself is well formed and only the spaces after it carry the file past the
    // limit. The return value alone would prove little, since a manifest without a background
    // gives 0 as well; the log line makes the difference.
    write(padded, std::string(kHead) + "<manifest/>" + std::string(kStoredDocumentLimit, ' '));
    const std::string dir = folder() + "/folder.xml";
    fs::create_directory(dir);
    const std::string zero = folder() + "/zero.xml";
    // Reading this to its end would never finish, so the reader has to refuse it by its kind or
    // stop at a limit.
    fs::create_symlink("/dev/zero", zero);
    const std::string pipe = folder() + "/pipe.xml";
    // A plain open for reading waits until a writer appears, so a reader that opened the pipe that
    // way would hang the test rather than fail it.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));
    // A title that parses with every value 2147483648 (its type among them) is no title of this system.
    const std::string values = folder() + "/values.xml";
    write(values, std::string(kHead) +
                      "<manifest type=\"2147483648\" clip=\"2147483648\" gain=\"2147483648\" density=\"2147483648\">"
                      "<meta-bg resource=\"2147483648\" position-X=\"2147483648\"/>"
                      "<meta-text content-count=\"2147483648\"/></manifest>");
    for (const std::string& path : {padded, dir, zero, pipe, values}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a line logged for an earlier file cannot satisfy the
        // checks for this one.
        LogCapture log;
        Archive a;
        EXPECT_EQ(0, TitleParser().readOneTitle(path, &a));
        // The match ends at the opening bracket because the reason inside it differs between these
        // files. The path must be the one passed in, not the target of a link.
        EXPECT_TRUE(log.contains(path + " cannot be read (")) << path;
        EXPECT_TRUE(log.contains("): it is left out"));
    }
    // This capture serves the rest of the test and is cleared between steps, so each count covers
    // only the calls since the last clear.
    LogCapture log;
    Archive a;
    EXPECT_EQ(0, TitleParser().readOneTitle(folder() + "/missing.xml", &a));
    EXPECT_EQ(0u, log.size());
    // An order file that is no file: the folder reads as one without an order, said once.
    const std::string order = folder() + "/.order.xml";
    fs::create_symlink("/dev/zero", order);
    // Starts as true, so the false expected below can only come from the call.
    bool readable = true;
    EXPECT_TRUE(TitleParser().readFileOrderInFolder(folder(), readable).empty());
    EXPECT_FALSE(readable);
    EXPECT_TRUE(log.contains(order + " cannot be read (it is not a regular file)"));
    log.clear();
    // This is a second TitleParser, yet it stays silent. What has already been reported must
    // therefore be remembered outside the single parser object.
    EXPECT_TRUE(TitleParser().readFileOrderInFolder(folder(), readable).empty());
    EXPECT_EQ(0u, log.size());
    // A readable order whose entry leads out of the folder (a title linked to /dev/zero): the entry is
    // left out and the line names the title's own path.
    fs::remove(order);
    // fs::remove took away the link and not its target, so the name is free for a real order file.
    write(order, std::string(kHead) + "<manifest type=\"order\" index-count=\"1\"><index value=\"0\" "
                                      "file-path=\"zero.xml\"/></manifest>\n");
    EXPECT_TRUE(TitleParser().readFileOrderInFolder(folder(), readable).empty());
    // The earlier reads left the flag false, so the call has to set it to true itself. A readable
    // order whose only entry is skipped is thus told apart from an unreadable one, though both
    // lists are empty.
    EXPECT_TRUE(readable);
    EXPECT_TRUE(log.contains(zero + "), skipped"));
    // The titler's record of the last choices, linked to /dev/zero: read as none and said once; a new
    // choice writes it again.
    const std::string record = folder() + "/TitlerLastPathSetting.xml";
    fs::create_symlink("/dev/zero", record);
    log.clear();
    EXPECT_EQ("", LastSettingParser(folder()).getTempAttribute("lasttemplate", "path"));
    EXPECT_EQ("", LastSettingParser(folder()).getTempAttribute("lasttemplate", "path"));
    // Two separate LastSettingParser objects read the record and only one line is logged, as with
    // the order file above.
    EXPECT_EQ(1u, log.size());
    EXPECT_TRUE(
        log.contains(record + " cannot be read (it is not a regular file): no last choice is taken from it"));
    EXPECT_EQ(1, LastSettingParser(folder()).editTempFile("lasttemplate", "path", "News 1"));
    // The value could not be read back from /dev/zero, so the edit has put a real file in place of
    // the link.
    EXPECT_EQ("News 1", LastSettingParser(folder()).getTempAttribute("lasttemplate", "path"));
    UNINIT_LOGGING();
}

// ---- key attributes ----

TEST_F(TitleFiles, KeyAttributesChangeInPlace) {
    const std::string path = folder() + "/a.xml";
    fs::create_directories(folder());
    ASSERT_EQ(1, TitleParser().writeOneTitle(sampleTitle(path).get()));
    const std::string before = read(path);
    // A number that stands for no key attribute is refused with 0, and the file stays the same
    // byte for byte.
    EXPECT_EQ(0, TitleParser().modifyProp(static_cast<KeyDefine::TITLE_PROP_ID_t>(3), path, "9"));
    EXPECT_EQ(before, read(path));
    EXPECT_EQ(1, TitleParser().modifyProp(KeyDefine::TITLE_PROP_GAIN, path, "33.5"));
    std::string expected = before;
    // gain="7" is 8 characters long, hence the count. The new value is longer, so everything
    // behind it moves, and the comparison of whole files shows that nothing else was reformatted.
    expected.replace(expected.find("gain=\"7\""), 8, "gain=\"33.5\"");
    EXPECT_EQ(expected, read(path));
    // Changing an attribute must not create a title: with no file there, the call returns 0 and
    // leaves nothing behind.
    EXPECT_EQ(0, TitleParser().modifyClip(folder() + "/none.xml", "1"));
    EXPECT_FALSE(exists(folder() + "/none.xml"));
}

// ---- order files ----

class OrderFiles : public TitleFiles {
protected:
    void SetUp() override {
        TitleFiles::SetUp();
        fs::create_directories(folder());
    }
    // A failed ASSERT returns from this helper only, so the calling test goes on without the
    // title.
    void title(const std::string& file) {
        auto a = sampleTitle(folder() + "/" + file);
        ASSERT_EQ(1, TitleParser().writeOneTitle(a.get()));
    }
    // The index-count is always 9, however many entries are passed, so these tests also show that
    // the reader does not rely on it.
    void order(const std::string& indexes) {
        write(folder() + "/.order.xml",
              std::string(kHead) + "<manifest type=\"order\" index-count=\"9\">" + indexes + "</manifest>");
    }
    // Gives each listed title as "name:number", the name without ".xml". The list holds plain
    // pointers that the caller must delete, which is done here as soon as the text has been taken.
    std::vector<std::string> listing() {
        std::vector<std::string> out;
        for (Archive* a : TitleParser().getFilsByOrderInFolder(folder())) {
            out.push_back(a->getName() + ":" + a->getOrder());
            delete a;
        }
        return out;
    }
};

using Names = std::vector<std::string>;

// b.xml has value 5 and a.xml has value 0, yet b comes first with number 1. The value attribute
// does not sort; numbers count the entries from 1 in file order.
TEST_F(OrderFiles, DocumentPositionIsTheDisplayOrder) {
    title("a.xml");
    title("b.xml");
    order("<index value=\"5\" file-path=\"b.xml\"/><index value=\"0\" file-path=\"a.xml\"/>");
    EXPECT_EQ((Names{"b:1", "a:2"}), listing());
}

// b.xml is in the order file but not on disk. It is not listed, yet it uses up number 2, so c
// keeps 3.
TEST_F(OrderFiles, MissingTitleKeepsTheNumbersOfTheOthers) {
    title("a.xml");
    title("c.xml");
    order("<index value=\"0\" file-path=\"a.xml\"/><index value=\"1\" file-path=\"b.xml\"/>"
          "<index value=\"2\" file-path=\"c.xml\"/>");
    EXPECT_EQ((Names{"a:1", "c:3"}), listing());
}

// The first entry has no path and is listed with an empty name and -1. The second has no value and
// is dropped on reading without taking a number, so a.xml, third in the file, gets 2. "x" is read
// as an entry but gives no title, hence three entries and two listed.
TEST_F(OrderFiles, EntriesWithoutPathOrValue) {
    title("a.xml");
    order("<index value=\"0\"/><index file-path=\"a.xml\"/><index value=\"1\" file-path=\"a.xml\"/>"
          "<index value=\"2\" file-path=\"x\"/>");
    EXPECT_EQ((Names{":-1", "a:2"}), listing());
    std::vector<ArchiveOrder*> entries = TitleParser().readFileOrderInFolder(folder());
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(0, entries[0]->getArchiveIndex());
    EXPECT_EQ("", entries[0]->getArchivePath());
    for (ArchiveOrder* e : entries)
        delete e;
}

// The folder holds a title, but the listing follows the order file alone, so without one it is
// empty.
TEST_F(OrderFiles, NoOrderFileListsNothing) {
    title("a.xml");
    EXPECT_TRUE(listing().empty());
}

// The empty order comes first, so the second write has to replace an existing file. Indexes 4 and
// 1 are out of sequence on purpose: the writer keeps the order and the values it is given and
// takes the count from the list.
TEST_F(OrderFiles, WrittenOrderFile) {
    ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(folder(), {}));
    const std::string file = folder() + "/.order.xml";
    EXPECT_TRUE(xmllintAccepts(file));
    std::vector<ArchiveOrder> two(2);
    two[0].setArchiveIndex(4);
    two[0].setArchivePath("z.xml");
    two[1].setArchiveIndex(1);
    two[1].setArchivePath("\xe6\xa0\x87.xml");
    ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(folder(), two));
    EXPECT_EQ("manifest order 2 4:z.xml 1:\xe6\xa0\x87.xml\n", py(R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print(r.tag, r.get('type'), r.get('index-count'), ' '.join(i.get('value') + ':' + i.get('file-path') for i in r))
)",
                                                                  file));
}

TEST_F(OrderFiles, EmptyOrderFileHasCountZero) {
    ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(folder(), {}));
    EXPECT_EQ("manifest order 0 0\n", py(R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print(r.tag, r.get('type'), r.get('index-count'), len(list(r)))
)",
                                         folder() + "/.order.xml"));
}

// The writer is stopped after k bytes: the old order file stays byte for byte and no temporary file
// is left; the failure is reported.
TEST_F(OrderFiles, InterruptedWriteKeepsTheOldOrderFile) {
    std::vector<ArchiveOrder> old(1);
    old[0].setArchiveIndex(0);
    old[0].setArchivePath("old.xml");
    ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(folder(), old));
    const std::string file = folder() + "/.order.xml";
    const std::string before = read(file);
    std::vector<ArchiveOrder> next(3);
    for (int i = 0; i < 3; ++i)
        next[i].setArchivePath("new" + std::to_string(i) + ".xml");
    // The same list is first written to another folder without a fault, only to learn its size in
    // bytes for the stopping points below.
    ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(titles(), next));
    const long size = static_cast<long>(read(titles() + "/.order.xml").size());
    // The last point equals the full size: even with every byte written the call must fail and
    // keep the old file, so success may be reported only after the steps that follow the last
    // byte.
    for (long k : {0L, 1L, size / 2, size - 1, size}) {
        SCOPED_TRACE(k);
        j4sys_fault_write_after(k);
        EXPECT_EQ(0, TitleParser().writeFileOrderInFolder(folder(), next));
        // Switches the fault off before the checks, so it cannot reach a later write.
        j4sys_fault_write_after(-1);
        EXPECT_EQ(before, read(file));
        size_t files = 0;
        // Counts every name except the order file, so a temporary file is found whatever it is
        // called.
        for (const auto& e : fs::directory_iterator(folder()))
            files += e.path().filename() != ".order.xml";
        EXPECT_EQ(0u, files) << "temporary file left";
    }
    // The same rule for a title that did not exist before: stopped after 3 bytes, the write fails
    // and no file appears under its name.
    auto a = sampleTitle(folder() + "/t.xml");
    j4sys_fault_write_after(3);
    EXPECT_EQ(0, TitleParser().writeOneTitle(a.get()));
    j4sys_fault_write_after(-1);
    EXPECT_FALSE(exists(folder() + "/t.xml"));
}

// Order entries that lead out of their folder (another title folder, a place outside the data root
// reached by climbing or by an absolute path, links out of the folder) are skipped by every reader:
// nothing outside is listed, read or offered for a rewrite. A user template's "<name>/Titler.xml"
// names a file of the folder's own sub-folder and stays.
TEST_F(OrderFiles, EntriesOutsideTheirFolderAreSkipped) {
    title("a.xml");
    const std::string other = titles() + "/Other";
    const std::string outside = tempRoot.root().string() + "/outside";
    fs::create_directories(other);
    fs::create_directories(outside);
    fs::create_directories(folder() + "/T1");
    // The targets exist and are valid titles, so an entry that is skipped below is skipped for
    // where it leads and not because its file is missing.
    for (const std::string& f :
         {other + "/x.xml", outside + "/out1.xml", outside + "/out2.xml", folder() + "/T1/Titler.xml"}) {
        auto a = sampleTitle(f);
        ASSERT_EQ(1, TitleParser().writeOneTitle(a.get()));
    }
    fs::create_symlink(outside + "/out2.xml", folder() + "/link.xml");
    fs::create_symlink(outside, folder() + "/away");
    // Enough ".." to climb from the folder to "/", then down to the outside folder.
    std::string climb;
    // Twenty levels are more than needed, which does no harm: ".." at the root stays at the root.
    // The first slash of the outside path is cut off below because the climb already ends in one.
    for (int n = 0; n < 20; ++n)
        climb += "../";
    // Not all of these leave the folder. "./a.xml", "T1/../a.xml", "a.xml/" and "T1//Titler.xml"
    // lead to files inside it but are skipped as well: only the plain relative spelling counts as
    // an entry.
    const std::string hostile[] = {"../Other/x.xml",
                                   climb + outside.substr(1) + "/out1.xml",
                                   outside + "/out2.xml",
                                   "./a.xml",
                                   "link.xml",
                                   "away/out1.xml",
                                   "T1/../a.xml",
                                   "a.xml/",
                                   "T1//Titler.xml"};
    std::string indexes = "<index value=\"0\" file-path=\"a.xml\"/>";
    for (const std::string& h : hostile)
        indexes += "<index value=\"1\" file-path=\"" + h + "\"/>";
    // Placed after the nine bad entries: if they took numbers, this title would be listed as 11
    // and not 2.
    indexes += "<index value=\"2\" file-path=\"T1/Titler.xml\"/>";
    order(indexes);
    const auto before = fs::last_write_time(outside + "/out1.xml");
    // Skipped entries take no number: the user template comes second.
    EXPECT_EQ((Names{"a:1", "T1/Titler:2"}), listing());
    // The entry reader is checked apart from the listing, because a bad path must already be gone
    // here, where entries could be taken for a rewrite.
    std::vector<ArchiveOrder*> entries = TitleParser().readFileOrderInFolder(folder());
    Names paths;
    for (ArchiveOrder* e : entries) {
        paths.push_back(e->getArchivePath());
        delete e;
    }
    EXPECT_EQ((Names{"a.xml", "T1/Titler.xml"}), paths);
    EXPECT_EQ(before, fs::last_write_time(outside + "/out1.xml"));
    for (const std::string& h : hostile)
        EXPECT_FALSE(TitleParser::isOrderEntryOfFolder(folder(), h)) << h;
    // The check asks where a name leads and not whether the file exists. A title that is missing
    // therefore remains an entry and keeps its number.
    EXPECT_TRUE(TitleParser::isOrderEntryOfFolder(folder(), "missing.xml"));
}
