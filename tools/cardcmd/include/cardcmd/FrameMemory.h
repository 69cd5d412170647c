// Pictures for the switcher board's frame memory (1920 x 1080 stills) and logo memory (320 x 320):
// the bitmap loader, the test-pattern generators, and CFrameMemoryCtrl, which turns the quarter-size
// frames of a capture task into full-HD frame-memory buffers, two per port, shown in turn.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <string>

class CCommandIf;

constexpr int FM_WIDTH = 1920;
constexpr int FM_HEIGHT = 1080;
constexpr int FM_IMAGE_SIZE = FM_WIDTH * FM_HEIGHT * 4; // 8294400
constexpr int LOGO_WIDTH = 320;
constexpr int LOGO_HEIGHT = 320;
constexpr int LOGO_IMAGE_SIZE = LOGO_WIDTH * LOGO_HEIGHT * 4; // 409600
constexpr int MEZZANINE_WIDTH = 960;
constexpr int MEZZANINE_HEIGHT = 540;
constexpr int MEZZANINE_SIZE = MEZZANINE_WIDTH * MEZZANINE_HEIGHT * 4; // 2073600

// A destination image: top-down rows of width x bytesPerPixel bytes without gaps.
struct ImageRecord {
    unsigned char* buffer = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int size = 0; // must be width x height x bytesPerPixel
    int spare = 0;
};

// Reads an uncompressed, unpadded, bottom-up 24-bit bitmap (at most 1920 x 1080) into the record,
// cut at the record's width and height; 4-byte pixels get a 0 fourth byte. mode 0 allows the vector
// conversion. 0; -1 file not supported or read error (the destination is then zeroed); -2 no record;
// -3 record inconsistent; -4 bytes per pixel not 3 or 4; -5 the file does not open.
int LoadBmp(const char* path, ImageRecord* image, int mode);

// The test patterns, uploaded through the store's video resource: the last upload's result, or -1
// without a resource or work image. Eight frame-memory images (a coloured square on white moving
// right), one hundred logo images (a square walking round the border).
int FillFrameMemoryPattern(const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video);
int FillLogoPattern(const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video);
// The two pattern images themselves (the image of index i, into an image of the kind's size).
void DrawFrameMemoryPattern(unsigned char* image, int index);
void DrawLogoPattern(unsigned char* image, int index);

class CFrameMemoryCtrl {
public:
    CFrameMemoryCtrl() = default;
    ~CFrameMemoryCtrl();
    CFrameMemoryCtrl(const CFrameMemoryCtrl&) = delete;
    CFrameMemoryCtrl& operator=(const CFrameMemoryCtrl&) = delete;

    // 0, or -1 for a null owner, an empty resource, a port above 3 or base + 1 above 7.
    int Init(CCommandIf* owner, const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video, int port, int base,
             int mode);
    // Takes one 960 x 540 x 4 frame: uploads it (mode 0 at the top left on black, else doubled to full
    // HD) into the next of the port's two buffers and shows that buffer. The crosspoint packet's
    // result, or -1 when not ready or for any other frame.
    int SetMezzanine(const void* frame, int size, int width, int height);
    int Detach();
    // Frees the frame buffer and lets the resource go (the console does it before its card library).
    void Release();

    bool Ready() const { return m_Ready.load() != 0; }
    const unsigned char* FrameBuffer() const { return m_Frame; }
    int Toggle() const { return m_Toggle; }

private:
    boost::shared_ptr<J4Avio::IJ4AvioVideo> m_Video;
    CCommandIf* m_Owner = nullptr;
    unsigned char* m_Frame = nullptr;
    int m_Port = 0;
    int m_Base = 0;
    int m_Mode = 0;
    int m_Toggle = 0;
    std::atomic<int> m_Ready{0}; // read on the capture thread, set by the commands
};

// What frame_mem -src needs of a capture task: its name, and a link that makes it hand its newest
// quarter-size frame to the control on every frame (and Detach it when it stops or unlinks).
class CCaptureTask {
public:
    virtual ~CCaptureTask() = default;
    virtual std::string GetName() const = 0;
    virtual void Link(CFrameMemoryCtrl* control) = 0;
};
