// Frame-memory loading: stills (1920 x 1080) and logos (320 x 320) are converted on the caller's
// thread into a slot of the conversion pool and written to the board by the hardware control thread at
// a second-field vsync, with the switch queue held meanwhile.
#pragma once

#include <svchardware/HardwareControlCommand.h>

#include <mutex>
#include <string>

class ImageResizer;

class FrameMemoryServConvData {
public:
    static constexpr int kSlots = 4;
    static constexpr int kStillSize = 1920 * 1080 * 4;
    static constexpr int kLogoSize = 320 * 320 * 4;

    struct Buffer1 {
        explicit Buffer1(int size);
        ~Buffer1();
        Buffer1(const Buffer1&) = delete;
        Buffer1& operator=(const Buffer1&) = delete;
        bool inUse = false;    // holds a converted raster not yet written
        bool reserved = false; // being converted by a service thread
        std::wstring path;
        unsigned char* raster = nullptr;
    };

    FrameMemoryServConvData();
    void setResizer(ImageResizer* resizer) { mResizer = resizer; }

    bool SaveFmDataConvertedInCmdMakeThread(std::wstring path) { return save(mFm, path, true); }
    bool SaveLogoDataConvertedInCmdMakeThread(std::wstring path) { return save(mLg, path, false); }
    unsigned char* GetFmDataInHWCThread(std::wstring path, unsigned char* fallback) {
        return get(mFm, path, fallback, true);
    }
    unsigned char* GetLogoDataInHWCThread(std::wstring path, unsigned char* fallback) {
        return get(mLg, path, fallback, false);
    }
    void ReleaseFmData(unsigned char* raster) { release(mFm, raster); }
    void ReleaseLogoData(unsigned char* raster) { release(mLg, raster); }
    int findFmBuffer(const std::wstring& path) { return find(mFm, path); }
    int findLgBuffer(const std::wstring& path) { return find(mLg, path); }
    int getFreeFmBuffer() { return firstFree(mFm); }
    int getFreeLgBuffer() { return firstFree(mLg); }
    bool freeFmBuffer(int index) { return freeSlot(mFm, index); }
    bool freeLgBuffer(int index) { return freeSlot(mLg, index); }

private:
    struct Pool {
        explicit Pool(int size) : a(size), b(size), c(size), d(size) {}
        Buffer1 a, b, c, d;
        Buffer1& at(int i) { return i == 0 ? a : i == 1 ? b : i == 2 ? c : d; }
    };
    bool save(Pool& pool, const std::wstring& path, bool still);
    unsigned char* get(Pool& pool, const std::wstring& path, unsigned char* fallback, bool still);
    void release(Pool& pool, unsigned char* raster);
    int find(Pool& pool, const std::wstring& path);
    int firstFree(Pool& pool);
    bool freeSlot(Pool& pool, int index);

    ImageResizer* mResizer = nullptr;
    // Concurrent service threads pick slots, so the choice (and every flag) is taken under this lock.
    std::mutex mMutex;
    Pool mFm{kStillSize};
    Pool mLg{kLogoSize};
};

enum FrameMemoryCommandType : int { FRAME_MEMORY_LOGO = 1, FRAME_MEMORY_STILL = 2 };

class FrameMemoryControlCommand : public HardwareControlCommand {
public:
    void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) override;
    std::wstring mPath;
    int mMemory = 0;
};

class FrameMemoryCommandMaker {
public:
    static FrameMemoryControlCommand* createCommand(FrameMemoryCommandType type, std::wstring path,
                                                    int memory);
};

// One command per second-field vsync; with an empty queue nothing is done.
class FrameMemoryCommandInvoke : public CommandInvoke {
public:
    bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool) override {
        HardwareControlCommand* front = getFront();
        if (!front)
            return false;
        front->execute(control);
        return true;
    }
    void filterCommand(HardwareControlCommand*) override {}
};

class IFrameMemoryDeviceController {
public:
    static IFrameMemoryDeviceController* getInstance();
    static void cleanUp();
    static void setInstanceForTest(IFrameMemoryDeviceController* replacement);

    virtual ~IFrameMemoryDeviceController() = default;
    virtual bool initialize() = 0;
    virtual bool selectLOGO(std::wstring path, int memory) = 0;
    virtual bool selectTitleFM(std::wstring path, int memory) = 0;
    virtual bool selectAuxFM(std::wstring path, int memory) = 0;
    virtual bool selectBGFM(std::wstring path, int memory) = 0;
};

class FrameMemoryDeviceController : public IFrameMemoryDeviceController {
public:
    static FrameMemoryDeviceController* getInstance();
    static void cleanUp();
    bool initialize() override {
        mInitialized = true;
        return true;
    }
    bool selectLOGO(std::wstring path, int memory) override {
        return makeFrameMemoryCmdPackage(FRAME_MEMORY_LOGO, path, memory);
    }
    bool selectTitleFM(std::wstring path, int memory) override {
        return makeFrameMemoryCmdPackage(FRAME_MEMORY_STILL, path, memory);
    }
    bool selectAuxFM(std::wstring path, int memory) override {
        return makeFrameMemoryCmdPackage(FRAME_MEMORY_STILL, path, memory);
    }
    bool selectBGFM(std::wstring path, int memory) override {
        return makeFrameMemoryCmdPackage(FRAME_MEMORY_STILL, path, memory);
    }

private:
    static bool makeFrameMemoryCmdPackage(FrameMemoryCommandType type, const std::wstring& path, int memory);
    bool mInitialized = false;
};
