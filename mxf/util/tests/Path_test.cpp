// Path helpers and the GIO file device, on files in a temporary root.
#include <wtqxutil/GioFileDevice.h>
#include <wtqxutil/Path.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempRootGuard;

std::string failureOf(std::function<void()> f) {
    try {
        f();
    } catch (std::exception const& e) {
        return e.what();
    }
    return "";
}

TEST(PathPart, DirectoryWithItsSeparator) {
    struct Case {
        std::string path, part;
    };
    for (Case const& c : {Case{"/data/clip/file.dat", "/data/clip/"}, Case{"/data/clip/", "/data/"},
                          Case{"file.dat", ""}, Case{"/", "/"}, Case{"a", ""}, Case{"", ""},
                          Case{"C:\\clip\\file.dat", "C:\\clip\\"}, Case{"a/b\\c", "a/b\\"}})
        EXPECT_EQ(util::path::pathpart(c.path), c.part) << c.path;
}

TEST(Combine, NameJoinedToAnAbsoluteBase) {
    struct Case {
        std::string base, name, result;
    };
    for (Case const& c :
         {Case{"/data", "file.dat", "/data/file.dat"}, Case{"/data/", "file.dat", "/data/file.dat"},
          Case{"/data", "/other/file.dat", "/other/file.dat"}, Case{"/data", "", ""}, Case{"/", "x", "/x"},
          Case{"/data", "../x", "/data/../x"}})
        EXPECT_EQ(util::path::combine(c.base, c.name), c.result) << c.base << " + " << c.name;
    for (std::string base : {"", "data", "./data"})
        EXPECT_EQ(failureOf([&] { util::path::combine(base, "x"); }), "assertion failure: is absolute")
            << base;
}

TEST(Cwd, IsTheProcessWorkingDirectory) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(util::path::cwd(), here);
}

TEST(FileTests, ExistsSizeTimeAndDirectory) {
    TempRootGuard root;
    std::string const file = (root.root() / "plain").string();
    TempRootGuard::writeFile(file, "12345");
    EXPECT_TRUE(util::path::exists(file));
    EXPECT_FALSE(util::path::exists(file + "-missing"));
    EXPECT_FALSE(util::path::exists(file + "/below")) << "ENOTDIR";
    EXPECT_EQ(failureOf([&] { util::path::exists(root.root().string() + "/" + std::string(300, 'n')); }),
              "assertion failure: stat succeeded")
        << "ENAMETOOLONG is no answer";
    symlink("loop", (root.root() / "loop").c_str());
    EXPECT_EQ(failureOf([&] { util::path::exists((root.root() / "loop").string()); }),
              "assertion failure: stat succeeded");

    EXPECT_EQ(util::path::file_size(file), 5);
    EXPECT_EQ(util::path::file_size(file + "-missing"), -1);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(util::path::file_modified_time(file), st.st_mtime);
    EXPECT_EQ(util::path::file_modified_time(file + "-missing"), -1);
    EXPECT_TRUE(util::path::is_directory(root.root().string()));
    EXPECT_FALSE(util::path::is_directory(file));
    EXPECT_FALSE(util::path::is_directory(file + "-missing"));
}

TEST(CreateDirectory, OneLevelAndEveryFailureRaises) {
    TempRootGuard root;
    std::string const dir = (root.root() / "made").string();
    util::path::create_directory(dir);
    EXPECT_TRUE(util::path::is_directory(dir));
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    mode_t const mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 07777, 0777 & ~mask) << "0777 before the umask, not decimal 777";
    EXPECT_EQ(
        failureOf([&] { util::path::create_directory(dir); }).rfind("Cannot create directory: " + dir, 0),
        0u);
    EXPECT_THROW(util::path::create_directory(dir + "/a/b"), std::ios_base::failure);
}

TEST(CreateStream, RefusesAnExistingFileBeforeOpening) {
    TempRootGuard root;
    std::string const file = (root.root() / "present").string();
    TempRootGuard::writeFile(file, "x");
    EXPECT_EQ(failureOf([&] {
                  util::path::create<util::path::gio_istream>(file, std::ios_base::binary, true, 65536);
              }).rfind(file + " already exists", 0),
              0u);
}

// gio_init is process-wide; CTest runs every test in its own process.
TEST(Gio, NotAvailableBeforeInit) {
    if (util::gio_available())
        GTEST_SKIP() << "GIO was loaded by an earlier test of this process";
    EXPECT_EQ(failureOf([] { util::gio_file_device("/nonexistent", std::ios_base::in); }),
              "assertion failure: gio available");
}

class GioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        util::gio_init();
        ASSERT_TRUE(util::gio_available());
        file = (root.root() / "data.bin").string();
    }
    TempRootGuard root;
    std::string file;
};

TEST_F(GioDevice, ReadsWritesAndSeeks) {
    {
        util::gio_file_device out(file, std::ios_base::out);
        EXPECT_TRUE(out.is_open());
        EXPECT_EQ(out.write("hello world", 11), 11);
        EXPECT_EQ(out.seek(0, std::ios_base::cur), std::streampos(11))
            << "a writer seeks on its output stream";
        out.close();
        EXPECT_FALSE(out.is_open());
        out.close(); // nothing open: nothing happens
    }
    EXPECT_EQ(TempRootGuard::readFile(file), "hello world");
    {
        util::gio_file_device replace(file, std::ios_base::out | std::ios_base::trunc);
        EXPECT_EQ(replace.write("HELLO", 5), 5);
    }
    EXPECT_EQ(TempRootGuard::readFile(file), "HELLO") << "opening for writing replaces the file";

    util::gio_file_device in(file, std::ios_base::in);
    char buffer[16] = {};
    EXPECT_EQ(in.seek(-3, std::ios_base::end), std::streampos(2));
    EXPECT_EQ(in.read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "LLO");
    EXPECT_EQ(in.read(buffer, sizeof buffer), 0) << "end of file";
    EXPECT_EQ(in.seek(1, std::ios_base::beg), std::streampos(1));
    EXPECT_EQ(in.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "EL");
    EXPECT_EQ(failureOf([&] { in.write("x", 1); }), "assertion failure: is open");
    EXPECT_EQ(failureOf([&] { in.seek(0, static_cast<std::ios_base::seekdir>(7)); }),
              "assertion failure: valid seek directon");

    util::gio_file_device copy = in; // copies share the open stream and its position
    EXPECT_EQ(copy.read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'L');
    in.close();
    EXPECT_FALSE(copy.is_open());
    EXPECT_EQ(failureOf([&] { copy.read(buffer, 1); }), "assertion failure: is open");
}

TEST_F(GioDevice, ReadWriteOnAnExistingFileSharesOnePosition) {
    TempRootGuard::writeFile(file, "0123456789");
    util::gio_file_device rw(file, std::ios_base::in | std::ios_base::out);
    char buffer[4] = {};
    EXPECT_EQ(rw.read(buffer, 4), 4);
    EXPECT_EQ(rw.write("ab", 2), 2);
    EXPECT_EQ(rw.seek(0, std::ios_base::cur), std::streampos(6));
    EXPECT_EQ(rw.seek(0, std::ios_base::beg), std::streampos(0));
    EXPECT_EQ(rw.read(buffer, 4), 4);
    rw.close();
    EXPECT_EQ(TempRootGuard::readFile(file), "0123ab6789");
}

TEST_F(GioDevice, FailuresCarryTheirContexts) {
    std::string const missing = file + "-missing";
    EXPECT_EQ(failureOf([&] {
                  util::gio_file_device(missing, std::ios_base::in);
              }).rfind("Unsuccessful open for reading: ", 0),
              0u);
    EXPECT_EQ(failureOf([&] {
                  util::gio_file_device(missing, std::ios_base::in | std::ios_base::out);
              }).rfind("Unsuccessful open for reading and writing: ", 0),
              0u);
    EXPECT_EQ(failureOf([&] {
                  util::gio_file_device(missing, std::ios_base::openmode());
              }).rfind("Unsuccessful open for reading and writing: ", 0),
              0u);
    EXPECT_EQ(failureOf([&] {
                  util::gio_file_device(file + "-dir/x", std::ios_base::out);
              }).rfind("Unsuccessful open for writing: ", 0),
              0u);
    EXPECT_FALSE(util::path::exists(missing)) << "a failed open creates nothing";
}

TEST_F(GioDevice, OpenClosesWhatWasOpen) {
    TempRootGuard::writeFile(file, "first");
    TempRootGuard::writeFile(file + "2", "second");
    util::gio_file_device d(file, std::ios_base::in);
    d.open(file + "2", std::ios_base::in);
    char buffer[8] = {};
    EXPECT_EQ(d.read(buffer, sizeof buffer), 6);
    EXPECT_EQ(std::string(buffer, 6), "second");
}

TEST_F(GioDevice, StreamOverTheSourceReadsAndSeeks) {
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += static_cast<char>('a' + i % 26);
    TempRootGuard::writeFile(file, content);
    auto stream = util::path::create<util::path::gio_istream>(file, std::ios_base::binary, false, 65536);
    std::string const read((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, content);
    stream->clear();
    stream->seekg(150001);
    EXPECT_EQ(stream->get(), 'a' + 150001 % 26);
    EXPECT_EQ(failureOf([&] {
                  util::path::create<util::path::gio_istream>(file + "-missing", std::ios_base::binary, false,
                                                              -1);
              }).rfind("Unsuccessful open for reading: ", 0),
              0u);
}

} // namespace
