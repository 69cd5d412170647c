// How a data class plugs into the B-file layer, shown with a small class of its own: class version,
// older-form reader, owned pointers and a private file mode.
#include "BSXML.h"
#include "DataTestSupport.h"
#include <cmnfw/Utf8.h>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace datatest;
namespace fs = std::filesystem;

namespace {

struct Item {
    std::wstring text;
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<Item>(version);
        ar& BOOST_SERIALIZATION_NVP(text);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }
};

} // namespace

BSXML_POINTEE(Item)

class SecretList {
public:
    SecretList() = default;
    ~SecretList() { release(); }
    SecretList(const SecretList&) = delete;
    SecretList& operator=(const SecretList&) = delete;

    void release() {
        for (auto& kv : mItems)
            delete kv.second;
        mItems.clear();
    }
    // Older form for the test: one line "key=text"; false when the file is missing.
    bool loadOld(const std::string& path) {
        ++oldReads;
        if (path.find("missing") != std::string::npos || !exists(path))
            return false;
        const std::string line = readFile(path);
        auto* it = new Item();
        it->text = utf8::s2wsOrReplace(line.substr(line.find('=') + 1));
        mItems[std::stoi(line.substr(0, line.find('=')))] = it;
        return true;
    }
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<SecretList>(version);
        ar& BOOST_SERIALIZATION_NVP(mKey);
        BSXMLOwnedContainer(ar, "mItems", mItems);
    }

    std::wstring mKey = L"default";
    std::map<int, Item*> mItems;
    int oldReads = 0; // not stored: survives every reset
};

BOOST_CLASS_VERSION(SecretList, 2)

bool BSXMLReadOldForm(SecretList& l, const std::string& oldPath) {
    return l.loadOld(oldPath);
}
void BSXMLReleaseOwned(SecretList& l) {
    l.release();
}
mode_t BSXMLFileMode(const SecretList&) {
    return 0600;
}

class BSXMLPluginTest : public testing_support::TempRoot {
protected:
    std::string dir() const { return tempRoot.data().string(); }
};

TEST_F(BSXMLPluginTest, VersionModeAndMigrationOfAPluggedInClass) {
    const std::string oldPath = dir() + "/Secret.xml";
    const std::string bPath = dir() + "/SecretB.xml";
    writeFile(oldPath, "4=\u00e9t\u00e9");
    SecretList l;
    ASSERT_EQ(BSXMLLoadByOldName(oldPath, l), 0);
    EXPECT_EQ(l.oldReads, 1);
    ASSERT_EQ(l.mItems.size(), 1u);
    EXPECT_EQ(l.mKey, L"default");
    EXPECT_EQ(xpath(bPath, "string(/boost_serialization/SecretList/@version)"), "2");
    struct stat st;
    ASSERT_EQ(stat(bPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // With a readable B file the older reader is not called again.
    l.mKey = L"changed";
    ASSERT_EQ(BSXMLWriteByOldName(oldPath, l), 0);
    SecretList back;
    ASSERT_EQ(BSXMLLoadByOldName(oldPath, back), 0);
    EXPECT_EQ(back.oldReads, 0);
    EXPECT_EQ(back.mKey, L"changed");
    ASSERT_EQ(back.mItems.count(4), 1u);
    EXPECT_EQ(back.mItems[4]->text, L"\u00e9t\u00e9");

    // An older reader that fails writes no B file and leaves the read's code.
    const std::string missing = dir() + "/missing.xml";
    SecretList none;
    EXPECT_EQ(BSXMLLoadByOldName(missing, none), -3);
    EXPECT_EQ(none.oldReads, 1);
    EXPECT_FALSE(exists(dir() + "/missingB.xml"));
}
