// The kit's file device against real files in a temporary root.
#include <wtqx/FileDevice.h>

#include <fixtures/TempRoot.h>

#include <boost/iostreams/stream.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (std::ios_base::failure const& e) {
        std::string const what = e.what();
        // libstdc++ appends the error category to the text.
        return what.substr(0, what.find(':'));
    }
    return "";
}

class FileDevice : public testing_support::TempRoot {
protected:
    std::string path(char const* name) const { return (tempRoot.root() / name).string(); }
    void make(char const* name, std::size_t size) const {
        std::ofstream out(path(name), std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
    }
};

} // namespace

TEST_F(FileDevice, OpeningByMode) {
    wtqx::file_device d;
    EXPECT_EQ(failureOf([&] { d.open(path("missing"), std::ios::in | std::ios::out); }), "bad open");
    EXPECT_FALSE(d.is_open());
    EXPECT_EQ(failureOf([&] { d.open(path("x"), std::ios::binary); }), "bad openmode");
    d.open(path("created"), std::ios::out);
    EXPECT_TRUE(d.is_open());
    struct stat st;
    ASSERT_EQ(stat(path("created").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    // Wide paths are UTF-8 on disk.
    wtqx::file_device w;
    w.open(std::wstring(L"") + (tempRoot.root() / "").wstring() + L"\u6620\u50CF.mxf", std::ios::out);
    EXPECT_EQ(stat(path("\xE6\x98\xA0\xE5\x83\x8F.mxf").c_str(), &st), 0);
    EXPECT_EQ(failureOf([&] { w.open(std::wstring(1, wchar_t(0xD800)), std::ios::out); }), "bad path");
    EXPECT_TRUE(w.is_open());
}

TEST_F(FileDevice, HoleAndReadsBeyondTheEnd) {
    wtqx::file_device d;
    d.open(path("hole"), std::ios::out);
    d.seek(1000, std::ios::beg);
    EXPECT_EQ(d.write("ab", 2), 2);
    EXPECT_EQ(d.seek(0, std::ios::end), std::streampos(1002)); // the written end of a write-only file
    d.close();
    d.open(path("hole"), std::ios::in);
    char buf[16];
    d.seek(998, std::ios::beg);
    ASSERT_EQ(d.read(buf, 16), 4);
    EXPECT_EQ(std::string(buf, 4), std::string("\0\0ab", 4));
    EXPECT_EQ(d.read(buf, 16), -1);
    d.seek(5000, std::ios::beg);
    EXPECT_EQ(d.read(buf, 16), -1);
    EXPECT_EQ(d.read(buf, 0), 0);
    // A negative position fails and stays: the next read fails too until a valid seek.
    EXPECT_EQ(failureOf([&] { d.seek(-1, std::ios::beg); }), "bad seek");
    EXPECT_EQ(failureOf([&] { d.read(buf, 1); }), "bad seek");
    d.seek(0, std::ios::beg);
    EXPECT_EQ(d.read(buf, 1), 1);
}

TEST_F(FileDevice, ReadAtLeavesThePositionAlone) {
    make("data", 1000);
    wtqx::file_device d;
    d.open(path("data"), std::ios::in | std::ios::out);
    d.seek(10, std::ios::beg);
    char buf[8];
    ASSERT_EQ(d.read_at(500, buf, 8), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<unsigned char>(buf[i]), (500 + i) % 251);
    ASSERT_EQ(d.read(buf, 1), 1);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 10);
    EXPECT_EQ(d.read_at(996, buf, 8), 4);
    EXPECT_EQ(d.read_at(1000, buf, 8), 0);
    EXPECT_EQ(d.read_at(0, buf, 0), 0);
    EXPECT_EQ(failureOf([&] { d.read_at(-1, buf, 1); }), "bad seek");
    // Reads and writes in turn: each write lands at the logical position the reads left.
    d.seek(100, std::ios::beg);
    ASSERT_EQ(d.read(buf, 8), 8);
    EXPECT_EQ(d.write("XY", 2), 2);
    ASSERT_EQ(d.read(buf, 2), 2);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 110 % 251);
    d.close();
    std::ifstream in(path("data"), std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(108, 2), "XY");
    EXPECT_EQ(static_cast<unsigned char>(bytes[107]), 107);
    EXPECT_EQ(static_cast<unsigned char>(bytes[110]), 110);
}

TEST_F(FileDevice, AlignedReadAt700) {
    make("data", 4096);
    wtqx::file_device d;
    d.open(path("data"), std::ios::in, wtqx::file_device::alignedReads);
    d.seek(700, std::ios::beg);
    char buf[10];
    ASSERT_EQ(d.read(buf, 10), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<unsigned char>(buf[i]), (700 + i) % 251);
    ASSERT_EQ(d.read(buf, 10), 10);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]), 710 % 251);
    d.seek(4090, std::ios::beg);
    EXPECT_EQ(d.read(buf, 10), 6);
    EXPECT_EQ(d.read(buf, 10), -1);
}

TEST_F(FileDevice, SmallReadsAndHintMask) {
    make("big", 300000);
    wtqx::file_device d;
    d.open(path("big"), std::ios::in, wtqx::file_device::sequentialAccess);
    std::vector<char> buf(200000);
    EXPECT_EQ(d.hints(1, 1), 0x04);
    EXPECT_EQ(d.read(buf.data(), 100000), 512);
    d.hints(0, 1);
    EXPECT_EQ(d.read(buf.data(), 100000), 100000);
    d.hints(0x00, 0x04);
    EXPECT_EQ(d.hints(), 0x04); // bits 1 to 7 stay as opened
    d.hints(0x100, 0x100);
    EXPECT_EQ(d.hints(), 0x104);
    EXPECT_EQ(d.optimal_buffer_size(), 65536);
    // A writer's stream buffers a whole mebibyte per write (with the stream's putback area of 4
    // bytes in the same buffer); a file also read keeps reads' size.
    wtqx::file_device w;
    w.open(path("written"), std::ios::out);
    EXPECT_EQ(w.optimal_buffer_size() + 4, 1048576);
    w.open(path("written"), std::ios::in | std::ios::out);
    EXPECT_EQ(w.optimal_buffer_size(), 65536);
}

TEST_F(FileDevice, TruncateAndClose) {
    make("t", 1000);
    wtqx::file_device d;
    d.open(path("t"), std::ios::in | std::ios::out);
    d.seek(100, std::ios::beg);
    d.truncate();
    EXPECT_EQ(d.seek(0, std::ios::end), std::streampos(100));
    wtqx::file_device copy = d;
    d.close();
    EXPECT_FALSE(copy.is_open());
    d.close(); // nothing happens
    char c;
    for (auto const& op : std::vector<std::function<void()>>{
             [&] { d.read(&c, 1); }, [&] { d.read_at(0, &c, 1); }, [&] { d.write(&c, 1); },
             [&] { d.seek(0, std::ios::beg); }, [&] { d.truncate(); }, [&] { d.hints(); },
             [&] { d.optimal_buffer_size(); }})
        EXPECT_EQ(failureOf(op), "not open");
}

TEST_F(FileDevice, PartialOpenFailsAndKeepsTheEarlierFile) {
    make("a", 10);
    make("b", 10);
    wtqx::file_device d;
    d.open(path("a"), std::ios::in);
    EXPECT_EQ(failureOf([&] { d.open(0, 5, path("b"), std::ios::in); }), "partial mode not implemented");
    ASSERT_TRUE(d.is_open());
    char buf[4];
    EXPECT_EQ(d.read(buf, 4), 4);
}

TEST_F(FileDevice, StreamOverAFullDeviceReportsTheFailure) {
    wtqx::file_device d;
    d.open(std::string("/dev/full"), std::ios::out);
    boost::iostreams::stream<wtqx::file_device> s(d);
    std::string const block(1 << 20, 'x');
    s.write(block.data(), static_cast<std::streamsize>(block.size()));
    s.flush();
    EXPECT_FALSE(s.good());
}

// A writer's stream hands the file whole mebibytes at mebibyte offsets, however the elements come:
// the file grows in those steps until the final flush, and ends with every byte in its place.
TEST_F(FileDevice, AWritersStreamWritesWholeMebibytes) {
    std::string const file = path("out.mxf");
    auto sizeOf = [&] {
        struct stat st;
        return stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    };
    wtqx::file_device d;
    d.open(file, std::ios::out, wtqx::file_device::sequentialAccess);
    std::string expect;
    {
        boost::iostreams::stream<wtqx::file_device> s(d);
        // Elements of sizes that never divide a mebibyte: a KLV header, a picture, four sound items.
        std::size_t const sizes[] = {20, 262147, 5761, 5761, 5761, 5761};
        long long const mib = 1 << 20;
        for (int unit = 0; expect.size() < 9u * mib + 12345; ++unit)
            for (std::size_t n : sizes) {
                std::string element(n, static_cast<char>('a' + unit % 26));
                element[0] = static_cast<char>(unit);
                s.write(element.data(), static_cast<std::streamsize>(n));
                expect += element;
                // What reached the file is whole mebibytes of what was written, at most one behind.
                long long const size = sizeOf();
                ASSERT_EQ(size % mib, 0) << size;
                ASSERT_LE(size, static_cast<long long>(expect.size()));
                ASSERT_LE(static_cast<long long>(expect.size()) - size, mib);
            }
        s.flush();
        ASSERT_TRUE(s.good());
    }
    d.close();
    std::ifstream in(file, std::ios::binary);
    std::string const got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(got == expect);
}
