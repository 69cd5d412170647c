// Pictures of the frame-memory and logo commands against ffmpeg as the independent reader and writer:
// the bitmap loader (ffmpeg's bitmaps in, ffmpeg's bgr0 rasters as the expected images, cuts,
// refusals with the destination zeroed, the vector path equal to the byte path), and the mezzanine
// control on the driver double (its uploads compared with ffmpeg's nearest-neighbour scaling, read
// back from the double's board memory, buffers alternating and shown).
#include <cardcmd/CCommandIf.h>
#include <cardcmd/FrameMemory.h>

#include <avio_driver/AvioDriverDouble.h>
#include <fixtures/TempRoot.h>
#include <j4avio_seam/CoreSession.h>
#include <j4avio_seam/DriverPort.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Shared base of the picture tests. Files go into the temporary root, ffmpeg produces both the
// inputs and the expected images, and Dest supplies the memory that LoadBmp fills.
class Pictures : public testing_support::TempRoot {
protected:
    std::string path(const std::string& name) const { return (tempRoot.root() / name).string(); }
    // Runs ffmpeg quietly; the test fails when it does.
    void ffmpeg(const std::string& args) {
        // -nostdin keeps ffmpeg from reading the test's terminal, and -y lets it replace an
        // existing file instead of asking.
        const std::string line = "ffmpeg -nostdin -loglevel error -y " + args;
        ASSERT_EQ(0, std::system(line.c_str())) << line;
    }
    // A file that cannot be opened gives an empty vector, so tests check the size of a reference
    // before relying on it.
    Bytes read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the loader opens it.
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A testsrc bitmap of the size (24-bit, bottom-up as ffmpeg writes it) and its bgr0 raster.
    void bitmap(const std::string& name, int w, int h, const char* pixfmt = "bgr24") {
        // The pixel format decides the depth of the bitmap: bgr24 gives 24 bits a pixel, and bgra
        // gives the 32-bit file that the refusal test needs.
        ffmpeg("-f lavfi -i testsrc=size=" + std::to_string(w) + "x" + std::to_string(h) +
               " -frames:v 1 -pix_fmt " + pixfmt + " " + path(name));
    }
    // ffmpeg leaves the fourth byte of bgr0 unspecified (it writes 255); the loader's is 0.
    Bytes raster(const std::string& bmp, const std::string& filter = "") {
        // The raw file gets the bitmap's name plus .raw, so a second call for the same bitmap
        // replaces the first result. A filter, if given, is applied before the conversion, which
        // is how the cut image is made.
        ffmpeg("-i " + path(bmp) + (filter.empty() ? "" : " -vf " + filter) + " -f rawvideo -pix_fmt bgr0 " +
               path(bmp + ".raw"));
        Bytes b = read(bmp + ".raw");
        for (size_t i = 3; i < b.size(); i += 4)
            b[i] = 0;
        return b;
    }
    // A 32-byte aligned destination filled with a marker, so that zeroing shows.
    struct Dest {
        // Allocates 32 bytes more than the image. They carry the same marker but are not counted
        // in record.size, so a write past the end shows at data[size].
        Dest(int w, int h, int bpp) {
            size = static_cast<size_t>(w) * h * bpp;
            void* p = nullptr;
            if (posix_memalign(&p, 32, size + 32) == 0)
                data = static_cast<unsigned char*>(p);
            memset(data, 0xAB, size + 32);
            record.buffer = data;
            record.width = w;
            record.height = h;
            record.bytesPerPixel = bpp;
            record.size = static_cast<int>(size);
        }
        ~Dest() { free(data); }
        // The destructor frees the buffer, so a copied Dest would free it twice. Copies of the
        // record alone are fine: they point at the buffer without owning it.
        Dest(const Dest&) = delete;
        Dest& operator=(const Dest&) = delete;
        Bytes bytes() const { return Bytes(data, data + size); }
        // True only if the whole image is zero. As the constructor fills it with 0xAB, a
        // destination the loader never touched does not pass.
        bool zero() const {
            for (size_t i = 0; i < size; ++i)
                if (data[i])
                    return false;
            return true;
        }
        unsigned char* data = nullptr;
        size_t size = 0;
        ImageRecord record;
    };
};

// The width 320 is a multiple of 32, so rows end on a full block. The reference is checked first
// for 320 x 240 x 4 = 307200 bytes, which keeps a failed conversion from serving as the expected
// image.
TEST_F(Pictures, BitmapEqualsFfmpegsRasterInBothModes) {
    bitmap("t.bmp", 320, 240);
    const Bytes expected = raster("t.bmp");
    ASSERT_EQ(320u * 240 * 4, expected.size());
    for (int mode : {0, 1}) {
        Dest d(320, 240, 4);
        EXPECT_EQ(0, LoadBmp(path("t.bmp").c_str(), &d.record, mode));
        EXPECT_EQ(expected, d.bytes()) << "mode " << mode;
        EXPECT_EQ(0xAB, d.data[d.size]) << "nothing past the image is written";
    }
}

// A width of 100 is 3 x 32 + 4, so four pixels of each row lie beyond the last full block of 32.
// They must come out the same in both modes.
TEST_F(Pictures, WidthsThatAreNotMultiplesOf32GiveTheSameImageInBothModes) {
    // 100 x 3 bytes a row is a multiple of 4, so the rows carry no padding.
    bitmap("n.bmp", 100, 60);
    const Bytes expected = raster("n.bmp");
    Dest a(100, 60, 4), b(100, 60, 4);
    EXPECT_EQ(0, LoadBmp(path("n.bmp").c_str(), &a.record, 0));
    EXPECT_EQ(0, LoadBmp(path("n.bmp").c_str(), &b.record, 1));
    EXPECT_EQ(expected, a.bytes());
    EXPECT_EQ(a.bytes(), b.bytes());
}

// The bitmap stores its bottom row first, while ffmpeg's raw output begins with the top row.
// Equality therefore shows that the loader turns the rows over and, at three bytes a pixel, adds
// no fourth byte.
TEST_F(Pictures, ThreeBytePixelsAreTheFilesRowsTopDown) {
    bitmap("t.bmp", 64, 16);
    ffmpeg("-i " + path("t.bmp") + " -f rawvideo -pix_fmt bgr24 " + path("t.bgr"));
    Dest d(64, 16, 3);
    EXPECT_EQ(0, LoadBmp(path("t.bmp").c_str(), &d.record, 0));
    EXPECT_EQ(read("t.bgr"), d.bytes());
}

// The image covers the first 240 of 320 rows, 307200 bytes. The 80 rows below it held the marker,
// so finding zeros there means the loader cleared them.
TEST_F(Pictures, ASmallerBitmapLeavesTheRowsBelowItZero) {
    bitmap("t.bmp", 320, 240);
    const Bytes expected = raster("t.bmp");
    Dest d(320, 320, 4);
    EXPECT_EQ(0, LoadBmp(path("t.bmp").c_str(), &d.record, 0));
    const Bytes got = d.bytes();
    EXPECT_EQ(expected, Bytes(got.begin(), got.begin() + 320 * 240 * 4));
    EXPECT_TRUE(std::all_of(got.begin() + 320 * 240 * 4, got.end(), [](unsigned char c) { return c == 0; }));
}

// ffmpeg's crop keeps the left 320 of the 1000 columns, which is what the loader should keep too.
// The source is also lower than the destination, so the 220 rows below row 100 must be zero.
TEST_F(Pictures, AWiderBitmapIsCutAtTheRight) {
    bitmap("w.bmp", 1000, 100);
    const Bytes expected = raster("w.bmp", "crop=320:100:0:0");
    Dest d(320, 320, 4);
    EXPECT_EQ(0, LoadBmp(path("w.bmp").c_str(), &d.record, 0));
    const Bytes got = d.bytes();
    EXPECT_EQ(expected, Bytes(got.begin(), got.begin() + 320 * 100 * 4));
    EXPECT_TRUE(std::all_of(got.begin() + 320 * 100 * 4, got.end(), [](unsigned char c) { return c == 0; }));
}

// One file for each refused form, and the same result, -1, for each. Every case gets a new Dest,
// because a buffer already zeroed by the case before would hide a loader that left it alone.
TEST_F(Pictures, UnsupportedBitmapsAreRefusedWithTheDestinationZeroed) {
    bitmap("padded.bmp", 321, 10); // 963 bytes a row: padded to 964
    bitmap("bgra.bmp", 32, 10, "bgra");
    bitmap("wide.bmp", 2000, 10);
    bitmap("plain.bmp", 32, 10);
    Bytes topDown = read("plain.bmp");
    const std::int32_t negative = -10;
    // Bytes 22 to 25 of a BMP file hold the height. A negative height means that the rows are
    // stored top-down.
    memcpy(&topDown[22], &negative, 4);
    write("topdown.bmp", topDown);
    Bytes compressed = read("plain.bmp");
    // Byte 30 begins the compression field, in which 0 means uncompressed.
    compressed[30] = 1;
    write("compressed.bmp", compressed);
    Bytes cut = read("plain.bmp");
    // The header still announces the full image, but the last 7 bytes of the pixels are gone.
    cut.resize(cut.size() - 7);
    write("cut.bmp", cut);
    write("text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'});
    for (const char* name :
         {"padded.bmp", "bgra.bmp", "wide.bmp", "topdown.bmp", "compressed.bmp", "cut.bmp", "text.bmp"}) {
        SCOPED_TRACE(name);
        Dest d(320, 320, 4);
        EXPECT_EQ(-1, LoadBmp(path(name).c_str(), &d.record, 0));
        EXPECT_TRUE(d.zero());
    }
}

// Each kind of error has its own code: -2 for no record, -3 for a wrong size or no buffer, -4 for
// the pixel size, -5 for a file that cannot be opened. The altered records are copies that share
// d's buffer.
TEST_F(Pictures, BadRecordsAndMissingFiles) {
    bitmap("t.bmp", 32, 10);
    Dest d(32, 10, 4);
    EXPECT_EQ(-2, LoadBmp(path("t.bmp").c_str(), nullptr, 0));
    ImageRecord wrong = d.record;
    wrong.size -= 4;
    EXPECT_EQ(-3, LoadBmp(path("t.bmp").c_str(), &wrong, 0));
    ImageRecord none = d.record;
    none.buffer = nullptr;
    EXPECT_EQ(-3, LoadBmp(path("t.bmp").c_str(), &none, 0));
    ImageRecord two = d.record;
    two.bytesPerPixel = 2;
    // The size is made to fit two bytes a pixel, 640 bytes in all; otherwise the size check would
    // refuse the record with -3 before the pixel size was looked at.
    two.size = 32 * 10 * 2;
    EXPECT_EQ(-4, LoadBmp(path("t.bmp").c_str(), &two, 0));
    EXPECT_EQ(-5, LoadBmp(path("missing.bmp").c_str(), &d.record, 0));
}

// The control on a switcher of the driver double.
class Mezzanine : public Pictures {
protected:
    // The order is fixed: the board is placed in slot 0, then the core is opened, then the command
    // interface, and only then is the frame-memory resource asked for. The tests hand that
    // resource to the controls they create.
    void SetUp() override {
        driver.setBoard(0, 0x7500);
        driver.setWaitDivisor(10);
        j4avio::openCore();
        cmd.reset(new CCommandIf(0));
        ASSERT_EQ(0, cmd->Open());
        video = cmd->GetVideoResource(0, nullptr, 0, static_cast<int>(J4RSC_FRAME_MEM));
        ASSERT_TRUE(video);
    }
    // Released in the reverse order of SetUp, so the video handle and the command interface are
    // gone before the core closes.
    void TearDown() override {
        video.reset();
        cmd.reset();
        j4avio::closeCore();
    }
    // A 960 x 540 testsrc frame (bgr0) and its expected full-HD image under the filter.
    Bytes frame() {
        // The file m.raw stays in the temporary root, where the scaling test reads it again. The
        // fourth byte of each pixel is kept as ffmpeg wrote it, since the uploads are compared
        // with data from this same file.
        ffmpeg("-f lavfi -i testsrc=size=960x540 -frames:v 1 -f rawvideo -pix_fmt bgr0 " + path("m.raw"));
        return read("m.raw");
    }
    Bytes boardImage(int buffer) {
        // Buffers lie 8 x 0x400000 bytes apart, and the image starts one such unit into its
        // buffer: buffer 2 is read at 17 x 0x400000 = 0x4400000. The ull suffix makes the
        // calculation 64 bits wide.
        Bytes b(FM_IMAGE_SIZE);
        driver.readMemory(0, (8ull * buffer + 1) * 0x400000, b.data(), b.size());
        return b;
    }
    // The buffer byte of every frame-memory select packet sent (body byte 8, based at 1).
    std::vector<int> shown() {
        std::vector<int> out;
        for (const auto& c : driver.commands()) {
            if ((c.header.command & 0xFFFF) != 0xA201)
                continue;
            // The driver gets the packet as 32-bit words with their bytes reversed. Reading each
            // group from byte 3 down to byte 0 restores the packet order; the loop takes whole
            // words only.
            Bytes frame;
            const Bytes raw = c.body;
            for (size_t i = 0; i + 4 <= raw.size(); i += 4)
                for (int k = 3; k >= 0; --k)
                    frame.push_back(raw[i + static_cast<size_t>(k)]);
            // The size check comes first because byte 17 is read. The packet's body starts at byte
            // 9, so its byte 8 is frame[17], and a value of 3 there means buffer 2.
            if (frame.size() >= 18 && frame[9] == 0x03 && frame[10] == 0x07 && frame[13] == 0x00 + 1)
                out.push_back(frame[17] - 1);
        }
        return out;
    }
    avio_double::AvioDriverDouble driver;
    j4avio::ScopedDriverPort port{driver};
    std::unique_ptr<CCommandIf> cmd;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video;
};

// The control is started with buffer 2 and the last argument 1, which doubles the frame. Three
// uploads must land in buffers 2, 3 and 2 and be shown in that order.
TEST_F(Mezzanine, DoubledFramesEqualNearestNeighbourScalingAndAlternateBuffers) {
    const Bytes in = frame();
    ASSERT_EQ(static_cast<size_t>(MEZZANINE_SIZE), in.size());
    ffmpeg("-f rawvideo -pix_fmt bgr0 -s 960x540 -i " + path("m.raw") +
           " -vf scale=1920:1080:flags=neighbor -f rawvideo -pix_fmt bgr0 " + path("hd.raw"));
    const Bytes expected = read("hd.raw");
    CFrameMemoryCtrl ctrl;
    ASSERT_EQ(0, ctrl.Init(cmd.get(), video, 1, 2, 1));
    // Drops the packets that Init may have sent, so that shown() lists those of the three uploads
    // alone.
    driver.clearCommands();
    // An aligned source takes the vector path, an unaligned one the pixel loop: both give the image.
    Bytes unaligned(in.size() + 1);
    // The frame is copied one byte into the vector, which puts its first pixel at an odd address.
    memcpy(unaligned.data() + 1, in.data(), in.size());
    EXPECT_EQ(0, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ(expected, boardImage(2));
    EXPECT_EQ(0, ctrl.SetMezzanine(unaligned.data() + 1, MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ(expected, boardImage(3));
    EXPECT_EQ(0, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ((std::vector<int>{2, 3, 2}), shown());
}

// With 0 as the last argument of Init the frame is not enlarged. Each of the first 540 rows must
// hold 960 source pixels, 3840 bytes, followed by zeros; the rows below must be zero throughout.
// ASSERT stops at the first wrong row instead of reporting hundreds.
TEST_F(Mezzanine, ModeZeroPlacesTheFrameTopLeftOnBlack) {
    const Bytes in = frame();
    CFrameMemoryCtrl ctrl;
    ASSERT_EQ(0, ctrl.Init(cmd.get(), video, 0, 0, 0));
    EXPECT_EQ(0, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    const Bytes got = boardImage(0);
    for (int y = 0; y < FM_HEIGHT; ++y) {
        const unsigned char* row = got.data() + static_cast<size_t>(y) * FM_WIDTH * 4;
        if (y < MEZZANINE_HEIGHT) {
            ASSERT_EQ(
                0, memcmp(row, in.data() + static_cast<size_t>(y) * MEZZANINE_WIDTH * 4, MEZZANINE_WIDTH * 4))
                << "row " << y;
            ASSERT_TRUE(std::all_of(row + MEZZANINE_WIDTH * 4, row + FM_WIDTH * 4,
                                    [](unsigned char c) { return !c; }));
        } else {
            ASSERT_TRUE(std::all_of(row, row + FM_WIDTH * 4, [](unsigned char c) { return !c; }))
                << "row " << y;
        }
    }
}

// Init refuses a missing interface, a missing video handle, port 4 and first buffer 7, while port
// 3 with buffer 6 is accepted. Since the control alternates between its first buffer and the next
// one, 6 still leaves room for a second. Detach brings back the state before Init.
TEST_F(Mezzanine, RefusalsBeforeAndAfterInit) {
    const Bytes in = frame();
    CFrameMemoryCtrl ctrl;
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ(-1, ctrl.Init(nullptr, video, 0, 0, 1));
    EXPECT_EQ(-1, ctrl.Init(cmd.get(), {}, 0, 0, 1));
    EXPECT_EQ(-1, ctrl.Init(cmd.get(), video, 4, 0, 1));
    EXPECT_EQ(-1, ctrl.Init(cmd.get(), video, 3, 7, 1));
    EXPECT_EQ(0, ctrl.Init(cmd.get(), video, 3, 6, 1));
    EXPECT_EQ(-1, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE - 4, 960, 540));
    // Swapped sides give the same byte count, 960 x 540 x 4 = 2073600, so this call can only be
    // refused for its width and height.
    EXPECT_EQ(-1, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 540, 960));
    EXPECT_EQ(-1, ctrl.SetMezzanine(nullptr, MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ(0, ctrl.Detach());
    EXPECT_EQ(-1, ctrl.SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("CFrameMemoryCtrl::SetMezzanine: Not ready\n"));
    EXPECT_NE(std::string::npos, out.find("CFrameMemoryCtrl::Init: Invalid parameter\n"));
    EXPECT_NE(std::string::npos, out.find("CFrameMemoryCtrl::SetMezzanine: Not supported parameter\n"));
}

// A capture task as frame_mem -src sees one: its name, and the control it was linked to.
class NamedTask : public CCaptureTask {
public:
    // The name is what the command searches for. Link just stores the pointer, which lets the test
    // see which control the task was given, if any.
    explicit NamedTask(std::string name) : m_Name(std::move(name)) {}
    std::string GetName() const override { return m_Name; }
    void Link(CFrameMemoryCtrl* control) override { linked = control; }
    CFrameMemoryCtrl* linked = nullptr;

private:
    std::string m_Name;
};

// The tasks are put straight into the interface's list. The test keeps plain pointers to look at
// their links and does not delete them.
TEST_F(Mezzanine, SourceLinksTheNamedCaptureTaskToThePortsControl) {
    auto* first = new NamedTask("KRB510_SDI_INPUT1");
    auto* second = new NamedTask("KRB511_SDI_INPUT");
    cmd->m_CaptureTasks.emplace_back(first);
    cmd->m_CaptureTasks.emplace_back(second);
    // Takes the line by value, because ExecCommand needs a writable buffer, and returns the result
    // together with the printed text.
    auto run = [&](std::string line) {
        testing::internal::CaptureStdout();
        const int r = cmd->ExecCommand(line.data());
        return std::make_pair(r, testing::internal::GetCapturedStdout());
    };
    // The option counts ports from 0 and the message from 1, so -port 1 is reported as FM2 and
    // sets up m_FrameCtrl[1]. The first task must stay unlinked.
    auto r = run("frame_mem -src KRB511_SDI_INPUT -port 1 -mode 1");
    EXPECT_EQ(0, r.first);
    EXPECT_NE(std::string::npos, r.second.find("Set link FM2\n")) << r.second;
    EXPECT_EQ(&cmd->m_FrameCtrl[1], second->linked);
    EXPECT_EQ(nullptr, first->linked);
    EXPECT_TRUE(cmd->m_FrameCtrl[1].Ready());
    // The linked control takes the task's frames into buffers 2 and 3, doubled.
    const Bytes in = frame();
    driver.clearCommands();
    EXPECT_EQ(0, cmd->m_FrameCtrl[1].SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ(0, cmd->m_FrameCtrl[1].SetMezzanine(in.data(), MEZZANINE_SIZE, 960, 540));
    EXPECT_EQ((std::vector<int>{2, 3}), shown());
    // For an unknown source the command fails and prints the available names in list order, so the
    // expected text depends on the order of the two emplace_back calls.
    r = run("frame_mem -src ZQM52_PGM");
    EXPECT_EQ(-1, r.first);
    EXPECT_NE(std::string::npos,
              r.second.find("No avaliable input ZQM52_PGM\nAvaliable resources are\nKRB510_SDI_INPUT1\n"
                            "KRB511_SDI_INPUT\n"))
        << r.second;
}

} // namespace
