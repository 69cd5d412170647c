// Shared helpers: the UTF-8 converter, the atomic writer, the path guard and the process locale.
#include "FrameworkRoot.h"
#include <cmnfw/AtomicFile.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/ProcessStart.h>
#include <cmnfw/Utf8.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <langinfo.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(Utf8, ValidTextRoundTripsExactly) {
    struct Case {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xC3\xA9", L"\u00E9"},
        {"シーン", L"シーン"},
        {"中文文件夹", L"中文文件夹"},
        {"\xF0\x9F\x8E\xAC", std::wstring(1, static_cast<wchar_t>(0x1F3AC))},
        {"\xF4\x8F\xBF\xBF", std::wstring(1, static_cast<wchar_t>(0x10FFFF))},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
        // Every length of sequence in one text, ASCII between them.
        {"a\xC3\xA9-\xE4\xB8\xAD-\xF0\x9F\x8E\xAC-z",
         std::wstring(L"a\u00E9-\u4E2D-") + static_cast<wchar_t>(0x1F3AC) + L"-z"},
    };
    for (const auto& c : cases) {
        std::wstring w;
        std::string s;
        EXPECT_TRUE(utf8::s2ws(c.bytes, w));
        EXPECT_EQ(w, c.wide);
        EXPECT_TRUE(utf8::ws2s(c.wide, s));
        EXPECT_EQ(s, c.bytes);
    }
    std::wstring w;
    EXPECT_TRUE(utf8::s2ws("ab\0", 3, w)); // a raw string with its terminating NUL
    EXPECT_EQ(w, L"ab");
    EXPECT_TRUE(utf8::s2ws("abcdef", 2, w)); // exactly the given length
    EXPECT_EQ(w, L"ab");
}

TEST(Utf8, InvalidInputIsAnError) {
    const char* bad[] = {
        "\x80",             // continuation without lead
        "\xC0\x80",         // overlong NUL
        "\xE0\x80\x80",     // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE3\x81",         // cut sequence
        "\xF8\x88\x80\x80\x80",
        "ok\xFF",
    };
    for (const char* b : bad) {
        std::wstring w = L"old";
        EXPECT_FALSE(utf8::s2ws(b, strlen(b), w)) << b;
        EXPECT_TRUE(w.empty());
    }
    for (wchar_t c : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF),
                      static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)}) {
        std::string s = "old";
        EXPECT_FALSE(utf8::ws2s(std::wstring(L"a") + c, s));
        EXPECT_TRUE(s.empty());
    }
    EXPECT_EQ(utf8::s2wsOrReplace("a\xFF"
                                  "b"),
              L"a\uFFFDb");
    // A scalar that has no UTF-8 form becomes U+FFFD (three bytes) where it stood.
    EXPECT_EQ(utf8::ws2sOrReplace(std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"\u00E9"),
              "a\xEF\xBF\xBD\xC3\xA9");
}

TEST(Utf8, ConversionDoesNotDependOnTheLocaleOrOtherThreads) {
    const std::string text = "日本語のシーン名 and 中文";
    std::wstring expected;
    ASSERT_TRUE(utf8::s2ws(text, expected));
    std::string saved = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C");
    std::wstring inC;
    EXPECT_TRUE(utf8::s2ws(text, inC));
    EXPECT_EQ(inC, expected);
    setlocale(LC_ALL, saved.c_str());

    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                std::wstring w;
                std::string s;
                if (!utf8::s2ws(text, w) || w != expected || !utf8::ws2s(w, s) || s != text)
                    ++mismatches;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(Utf8, CutNeverSplitsACharacter) {
    const std::string text = "ab日本"; // 2 + 3 + 3 bytes
    struct Case {
        size_t max, expected;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 2}, {5, 5}, {7, 5}, {8, 8}, {100, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(utf8::cutLength(text, c.max), c.expected) << c.max;
}

class HelpersRoot : public FrameworkRoot {};

TEST_F(HelpersRoot, WriteFileAtomicSetsTheModeAndReportsFailures) {
    struct Case {
        mode_t mode;
    } cases[] = {{0644}, {0600}};
    std::string path = (tempRoot.data() / "settings.xml").string();
    for (const auto& c : cases) {
        ASSERT_EQ(writeFileAtomic(path, std::string("<root/>\n"), c.mode), 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(tempRoot.readFile(path), "<root/>\n");
    }
    EXPECT_LT(writeFileAtomic((tempRoot.data() / "missing/x").string(), std::string("x")), 0);
    EXPECT_LT(writeFileAtomic(std::string(), std::string("x")), 0);
    EXPECT_EQ(writeFileAtomic(utf8::s2wsOrReplace((tempRoot.data() / "名前.xml").string()), "n"), 0);
    EXPECT_EQ(tempRoot.readFile(tempRoot.data() / "名前.xml"), "n");

    std::string old = tempRoot.readFile(path);
    const std::string next = "<root><a/></root>\n";
    for (long k : {0L, 1L, static_cast<long>(next.size() / 2), static_cast<long>(next.size() - 1)}) {
        j4sys_fault_write_after(k);
        EXPECT_LT(writeFileAtomic(path, next), 0) << k;
        j4sys_fault_write_after(-1);
        EXPECT_EQ(tempRoot.readFile(path), old) << k;
    }
    for (const auto& e : fs::directory_iterator(tempRoot.data()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(HelpersRoot, HostileNamesAreRefused) {
    LogCapture capture;
    INIT_LOGGING(L"Common");
    const std::string bad[] = {"",
                               ".",
                               "..",
                               "a/b",
                               "../x",
                               "x\n",
                               std::string("x\x01"),
                               "x\x7f",
                               std::string(256, 'n'),
                               "CurrentProject",
                               "bad\xFF"
                               "utf8"};
    for (const auto& name : bad)
        EXPECT_FALSE(PathGuard::checkName(name, 0, {"CurrentProject"})) << name;
    EXPECT_TRUE(capture.contains("PathGuard 101: refused name"));
    EXPECT_FALSE(PathGuard::checkName(std::string("a\0b", 3)));
    EXPECT_FALSE(PathGuard::checkName(std::string(21, 'n'), 20));

    const std::string good[] = {"Project 1", "日本語のプロジェクト", std::string(255, 'n'), "a.b", "...x"};
    for (const auto& name : good)
        EXPECT_TRUE(PathGuard::checkName(name, 0, {"CurrentProject"})) << name;
    EXPECT_TRUE(PathGuard::checkName(L"シーン"));
    EXPECT_FALSE(PathGuard::checkName(std::wstring(1, static_cast<wchar_t>(0xD800))));
}

TEST_F(HelpersRoot, PathsMustLieStrictlyInsideTheRoot) {
    fs::path root = tempRoot.data() / "media";
    fs::create_directories(root / "usb/dir");
    fs::create_directories(tempRoot.data() / "outside");
    fs::create_symlink(tempRoot.data() / "outside", root / "usb/link");
    struct Case {
        std::string path;
        bool inside;
    } cases[] = {
        {(root / "usb/dir").string(), true},
        {(root / "usb/new-file").string(), true},
        {(root / "usb/dir/../dir").string(), true},
        {root.string(), false},
        {(root / "..").string(), false},
        {(root / "../outside").string(), false},
        {(root / "usb/link").string(), false},
        {(root / "usb/link/x").string(), false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathGuard::isWithin(root.string(), c.path), c.inside) << c.path;
    EXPECT_TRUE(PathGuard::isWithin(utf8::s2wsOrReplace(root.string()),
                                    utf8::s2wsOrReplace((root / "usb").string())));
}

TEST_F(HelpersRoot, RemoveTreeWithinRemovesOnlyInsideItsRoot) {
    fs::path root = tempRoot.data() / "resources";
    fs::path outside = tempRoot.data() / "keep";
    tempRoot.writeFile(outside / "file", "keep");
    tempRoot.writeFile(root / "project/a/b/file", "x");
    fs::create_symlink(outside, root / "project/a/link");
    fs::create_symlink(outside, root / "escape");

    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), root.string()), -EPERM);
    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), ""), -EPERM);
    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), outside.string()), -EPERM);
    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), (root / "../keep").string()), -EPERM);
    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), (root / "escape").string()), -EPERM);
    EXPECT_EQ(PathGuard::removeTreeWithin(root.string(), (root / "project").string()), 0);
    EXPECT_FALSE(fs::exists(root / "project"));
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_EQ(tempRoot.readFile(outside / "file"), "keep"); // the link below was removed, not followed
}

TEST(ProcessStart, LocaleIsUtf8ForCharactersAndCForNumbers) {
    std::string saved = setlocale(LC_ALL, nullptr);
    for (const char* lang : {"C", "POSIX", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        setlocale(LC_ALL, "C");
        setenv("LC_ALL", lang, 1);
        EXPECT_TRUE(initProcessLocale()) << lang;
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << lang;
        char buf[16];
        snprintf(buf, sizeof buf, "%.1f", 0.5);
        EXPECT_STREQ(buf, "0.5") << lang;
    }
    unsetenv("LC_ALL");
    setlocale(LC_ALL, saved.c_str());
}

} // namespace
