// The no-replace rename: whatever exists at the target stays exactly as it was.
#include <cmnfw/CommonFunction.h>
#include <cmnfw/RenameNoReplace.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempRootGuard;

namespace {

class RenameNoReplace : public testing_support::TempRoot {
protected:
    fs::path work() {
        fs::path p = tempRoot.root() / "work";
        fs::create_directories(p);
        return p;
    }
    static std::string text(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

struct Target {
    const char* name;
    // Builds what exists at the target before the rename; nothing for a free target.
    void (*make)(const fs::path& target);
};

} // namespace

TEST_F(RenameNoReplace, FileAndFolderMoveOnlyToAFreeName) {
    const Target targets[] = {
        {"free", [](const fs::path&) {}},
        {"file", [](const fs::path& t) { TempRootGuard::writeFile(t, "kept"); }},
        {"emptyFolder", [](const fs::path& t) { fs::create_directory(t); }},
        {"folder",
         [](const fs::path& t) {
             fs::create_directory(t);
             TempRootGuard::writeFile(t / "inner", "kept");
         }},
        {"danglingLink", [](const fs::path& t) { fs::create_symlink("nowhere", t); }},
    };
    for (bool sourceIsFolder : {false, true}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(sourceIsFolder ? "folder" : "file") + " onto " + target.name);
            const fs::path d = work();
            fs::remove_all(d);
            fs::create_directories(d);
            const fs::path from = d / "from", to = d / "to";
            if (sourceIsFolder) {
                fs::create_directory(from);
                TempRootGuard::writeFile(from / "inner", "moved");
            } else {
                TempRootGuard::writeFile(from, "moved");
            }
            target.make(to);
            const bool free = std::string(target.name) == "free";
            const int rc = renameNoReplace(from.string(), to.string());
            if (free) {
                EXPECT_EQ(0, rc);
                EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
                EXPECT_EQ("moved", text(sourceIsFolder ? to / "inner" : to));
                continue;
            }
            EXPECT_EQ(-EEXIST, rc);
            EXPECT_EQ("moved", text(sourceIsFolder ? from / "inner" : from));
            if (fs::is_regular_file(to)) {
                EXPECT_EQ("kept", text(to));
            }
            if (fs::exists(to / "inner")) {
                EXPECT_EQ("kept", text(to / "inner"));
            }
            EXPECT_TRUE(fs::exists(fs::symlink_status(to)));
        }
    }
}

TEST_F(RenameNoReplace, MissingSourceAndEmptyNamesFail) {
    const fs::path d = work();
    EXPECT_EQ(-ENOENT, renameNoReplace((d / "none").string(), (d / "x").string()));
    EXPECT_FALSE(fs::exists(d / "x"));
    EXPECT_NE(0, renameNoReplace(std::string(), (d / "x").string()));
    TempRootGuard::writeFile(d / "a", "a");
    EXPECT_NE(0, renameNoReplace((d / "a").string(), std::string()));
    EXPECT_TRUE(fs::exists(d / "a"));
}

TEST_F(RenameNoReplace, WideNamesAndTheFolderRenameOfTheHelpers) {
    const fs::path d = work();
    const std::string from = (d / "\xe3\x83\x95\xe3\x82\xa9").string(), to = (d / "\xe6\x96\xb0").string();
    fs::create_directory(from);
    fs::create_directory(to);
    EXPECT_FALSE(CommonFunction::renameFolderName(CommonFunction::stringToWstring(from),
                                                  CommonFunction::stringToWstring(to)));
    EXPECT_TRUE(fs::is_directory(from));
    fs::remove(to);
    EXPECT_EQ(0, renameNoReplace(CommonFunction::stringToWstring(from), CommonFunction::stringToWstring(to)));
    EXPECT_TRUE(fs::is_directory(to));
    EXPECT_EQ(-EINVAL, renameNoReplace(std::wstring(L"\xD800"), CommonFunction::stringToWstring(from)));
}
