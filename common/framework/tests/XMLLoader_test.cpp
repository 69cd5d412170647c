// XML loader: load failures, navigation, edits, atomic saves and the two fixed documents.
#include "FrameworkRoot.h"
#include <cmnfw/AtomicFile.h>
#include <cmnfw/XMLLoader.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class XMLLoaderTest : public FrameworkRoot {
protected:
    std::string file(const std::string& name) const { return (tempRoot.data() / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        tempRoot.writeFile(file(name), text);
        return file(name);
    }
    static int xmllint(const std::string& path) {
        int status = -1;
        run(std::string(XMLLINT) + " --noout " + quote(path) + " 2>&1", &status);
        return status;
    }
    // An independent reader's answer about a file (Python's ElementTree).
    static std::string python(const std::string& code, const std::string& path) {
        return run("/usr/bin/python3 -c " + quote("import sys, xml.etree.ElementTree as ET\n" + code) + " " +
                   quote(path));
    }
    static std::vector<std::string> leftovers(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }
    XMLLoader loader;
};

const char kList[] = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Item id="1" name="a"/>
  <Other id="x"/>
  <Item id="2" name="b"><Inner id="in"/></Item>
  <Item id="3"/>
  <Text>hello</Text>
  <Mixed><b/>after</Mixed>
</root>
)";

TEST_F(XMLLoaderTest, LoadFailuresLeaveNoPosition) {
    struct Case {
        const char* what;
        const char* content; // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"not xml", "this is not XML at all"},
        {"cut", "<root><Item id=\"1\"></root"},
        {"no element", "<?xml version=\"1.0\"?>\n<!-- only a comment -->\n"},
        {"empty", ""},
        {"binary", "\xFF\xFE\x00\x01<\x00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.content ? write("bad.xml", c.content) : file("none.xml");
        EXPECT_FALSE(loader.load(path));
        EXPECT_EQ(loader.getAttribute("Item", "id"), "");
        EXPECT_FALSE(loader.selectNode("Item"));
        EXPECT_FALSE(loader.setAttribute("Item", "id", "9"));
        EXPECT_FALSE(loader.getNext("Item"));
        EXPECT_EQ(loader.getText("Text"), "");
        // Saving after a failed load never replaces the unreadable file.
        EXPECT_FALSE(loader.save(""));
        if (c.content) {
            EXPECT_EQ(tempRoot.readFile(path), std::string(c.content));
        }
        fs::remove(path);
    }
}

// Only a regular file of a document's size is read: a valid document padded past the bound, a folder,
// a link to /dev/zero and a pipe no one writes (which a blocking open would wait on for ever) are
// failed loads, at once; a document with CR LF line ends reads as the library reads it.
TEST_F(XMLLoaderTest, OnlyADocumentsFileIsRead) {
    const std::string padded =
        write("padded.xml", std::string(kList) + std::string(kStoredDocumentLimit, ' '));
    const std::string folder = file("folder.xml");
    fs::create_directory(folder);
    const std::string zero = file("zero.xml");
    fs::create_symlink("/dev/zero", zero);
    const std::string pipe = file("pipe.xml");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));
    for (const std::string& path : {padded, folder, zero, pipe}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loader.load(path));
        EXPECT_FALSE(loader.save(""));
    }
    EXPECT_EQ(tempRoot.readFile(padded).size(), sizeof kList - 1 + kStoredDocumentLimit);
    std::string crlf;
    for (const char* p = kList; *p; ++p)
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    ASSERT_TRUE(loader.load(write("crlf.xml", crlf)));
    EXPECT_EQ(loader.getText("Text"), "hello");
}

TEST_F(XMLLoaderTest, SelectNodeOfAMissingChildReturnsToTheRoot) {
    ASSERT_TRUE(loader.load(write("list.xml", kList)));
    EXPECT_TRUE(loader.selectNode("Item"));
    EXPECT_FALSE(loader.selectNode("Nothing"));
    EXPECT_EQ(loader.getAttribute("Other", "id"), "x"); // looked up among the root's children
    EXPECT_EQ(loader.getAttribute("Item", "missing"), "");
}

TEST_F(XMLLoaderTest, IterationSkipsOtherNamesAndEndsWithoutPosition) {
    ASSERT_TRUE(loader.load(write("list.xml", kList)));
    ASSERT_TRUE(loader.selectNode("Item"));
    std::vector<std::string> ids;
    do {
        ids.push_back(loader.getNextNodeAttribute("id"));
    } while (loader.getNext("Item"));
    EXPECT_EQ(ids, (std::vector<std::string>{"", "2", "3"})); // the first has no next element yet
    EXPECT_FALSE(loader.selectNode("Item"));
    EXPECT_EQ(loader.getAttribute("Item", "id"), "");
    loader.selectRootNode();
    EXPECT_EQ(loader.getAttribute("Item", "id"), "1");
    EXPECT_TRUE(loader.getNextNode("Item"));
    EXPECT_EQ(loader.getNextNodeAttribute("name"), "b");
    EXPECT_TRUE(loader.getNextNode("Item"));
    EXPECT_FALSE(loader.getNextNode("Item"));
    EXPECT_EQ(loader.getNextNodeAttribute("id"), "");
}

TEST_F(XMLLoaderTest, TextIsReadOnlyWhenItIsTheFirstChild) {
    ASSERT_TRUE(loader.load(write("list.xml", kList)));
    EXPECT_EQ(loader.getText("Text"), "hello");
    EXPECT_EQ(loader.getText("Mixed"), "");
    EXPECT_EQ(loader.getText("Item"), "");
    EXPECT_EQ(loader.getText("None"), "");
}

TEST_F(XMLLoaderTest, EditsAreSavedInPlaceAndReadByAnIndependentParser) {
    std::string path = write("list.xml", kList);
    ASSERT_TRUE(loader.load(path));
    EXPECT_TRUE(loader.setAttribute("Item", "name", "A&<\"'>"));
    EXPECT_TRUE(loader.setNextNodeAttribute("extra", "日本語"));
    EXPECT_TRUE(loader.deleteAttribute("Other", "id"));
    EXPECT_TRUE(loader.deleteAttribute("Other", "absent"));
    EXPECT_FALSE(loader.setAttribute("Nothing", "a", "b"));
    EXPECT_TRUE(loader.insertNode(false, "Text", "Added"));
    EXPECT_TRUE(loader.setNextNodeAttribute("on", "text")); // the next element is now <Text>
    ASSERT_TRUE(loader.save(""));

    EXPECT_EQ(xmllint(path), 0);
    EXPECT_EQ(
        python("r = ET.parse(sys.argv[1]).getroot()\n"
               "print(r.find('Item').get('name'), r.find('Item').get('extra'), r.find('Other').attrib,\n"
               "      r.find('Text').get('on'), r[-1].tag)",
               path),
        "A&<\"'> 日本語 {} text Added\n");
}

TEST_F(XMLLoaderTest, DeleteNodeRemovesEveryElementOfTheNameButNeverTheRoot) {
    std::string path = write("tree.xml", "<root><a><b/><c><b><b/></b></c></a><b id=\"top\"/><d/></root>");
    ASSERT_TRUE(loader.load(path));
    EXPECT_TRUE(loader.deleteNode("nowhere"));
    ASSERT_TRUE(loader.selectNode("a"));
    ASSERT_TRUE(loader.selectNode("c"));
    EXPECT_TRUE(loader.deleteNode("c")); // the current element goes with it
    EXPECT_FALSE(loader.selectNode("b"));
    loader.selectRootNode();
    EXPECT_TRUE(loader.deleteNode("b"));
    EXPECT_FALSE(loader.deleteNode("root"));
    ASSERT_TRUE(loader.save(""));
    EXPECT_EQ(xmllint(path), 0);
    EXPECT_EQ(python("print(' '.join(e.tag for e in ET.parse(sys.argv[1]).iter()))", path), "root a d\n");
}

TEST_F(XMLLoaderTest, SaveReportsFailureAndNeverLeavesAPartialFile) {
    EXPECT_FALSE(loader.save("")); // nothing loaded, no name
    std::string path = write("list.xml", kList);
    ASSERT_TRUE(loader.load(path));
    EXPECT_FALSE(loader.save(file("missing/folder/x.xml")));
    ASSERT_TRUE(loader.setAttribute("Item", "name", "changed"));
    for (long k : {0L, 1L, 100L}) {
        SCOPED_TRACE(k);
        j4sys_fault_write_after(k);
        EXPECT_FALSE(loader.save(""));
        j4sys_fault_write_after(-1);
        EXPECT_EQ(tempRoot.readFile(path), kList);
        EXPECT_TRUE(leftovers(tempRoot.data()).empty());
    }
    ASSERT_TRUE(loader.save(""));
    EXPECT_EQ(xmllint(path), 0);
    EXPECT_NE(tempRoot.readFile(path).find("changed"), std::string::npos);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(XMLLoaderTest, EmptyDocumentHasTheDeclarationAndRoot) {
    std::string path = file("empty.xml");
    EXPECT_TRUE(loader.createEmptyXML(path));
    EXPECT_EQ(xmllint(path), 0);
    std::string text = tempRoot.readFile(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u) << text;
    EXPECT_EQ(python("r = ET.parse(sys.argv[1]).getroot(); print(r.tag, len(r))", path), "root 0\n");
    EXPECT_FALSE(loader.createEmptyXML(file("missing/empty.xml")));
    EXPECT_TRUE(loader.load(path));
}

TEST_F(XMLLoaderTest, AudioSkeletonHasItsFixedStructure) {
    std::string a = file("audio1.xml"), b = file("audio2.xml");
    EXPECT_TRUE(loader.createAudioXML(a));
    EXPECT_TRUE(loader.createAudioXML(b));
    EXPECT_EQ(tempRoot.readFile(a), tempRoot.readFile(b));
    EXPECT_EQ(xmllint(a), 0);
    EXPECT_EQ(python("r = ET.parse(sys.argv[1]).getroot()\n"
                     "print(len(list(r.iter())), [e.tag for e in r])\n"
                     "f = r.find('fader_number')\n"
                     "print([(e.tag, [c.tag for c in e]) for e in f])\n"
                     "print([e.tag for e in r.find('MICORLINE_number')])\n"
                     "print([[c.tag for c in e] for e in r][1:5])\n"
                     "print(any(e.attrib or (e.text or '').strip() for e in r.iter()))",
                     a),
              "57 ['fader_number', 'AudioInputList', 'AudioInstantStart', 'SetupOSC', 'OutPutDelay', "
              "'MICORLINE_number']\n"
              "[('fader1', ['assign', 'output', 'eq', 'filter', 'limitter', 'inputTrim', 'pan']), "
              "('fader2', ['assign', 'output', 'eq', 'filter', 'limitter', 'inputTrim', 'pan']), "
              "('fader3', ['assign', 'output', 'eq', 'filter', 'limitter', 'inputTrim', 'pan']), "
              "('fader4', ['assign', 'output', 'eq', 'filter', 'limitter', 'inputTrim', 'pan']), "
              "('fader5', ['assign', 'output']), ('fader6', ['assign', 'output']), ('fader_PGMOUT', []), "
              "('fader_MIXOUT', [])]\n"
              "['MICORLINE1', 'MICORLINE2', 'MICORLINE3', 'MICORLINE4', 'MICORLINE5', 'MICORLINE6']\n"
              "[['AudioInputListData'], ['AudioInstantStartData'], ['SetupOSCData'], ['output']]\n"
              "False\n");
}

TEST_F(XMLLoaderTest, SharedLoaderIsBuiltOnceUntilCleanUp) {
    IXMLLoader* a = IXMLLoader::getInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(IXMLLoader::getInstance(), a);
    IXMLLoader::cleanUp();
    EXPECT_NE(IXMLLoader::getInstance(), nullptr);
    loader.setDefaultDataPath("/some/where");
    EXPECT_EQ(XMLLoader::strDefaultPath, "/some/where");
}

} // namespace
