#include <svchardware/FrameMemoryDeviceController.h>

#include <svchardware/IHardwareControlThread.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <imaging/ImageResizer.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

FrameMemoryServConvData::Buffer1::Buffer1(int size) {
    void* p = nullptr;
    if (posix_memalign(&p, 4096, static_cast<size_t>(size)) == 0) {
        raster = static_cast<unsigned char*>(p);
        std::memset(raster, 0, static_cast<size_t>(size));
    } else {
        LOG_EVENT(Module_SWITCH, 70, L"FM malloc failed", LOG_ERR);
    }
}

FrameMemoryServConvData::Buffer1::~Buffer1() {
    free(raster);
}

FrameMemoryServConvData::FrameMemoryServConvData() = default;

bool FrameMemoryServConvData::save(Pool& pool, const std::wstring& path, bool still) {
    const wchar_t* name = still ? L"FM" : L"Logo";
    if (!mResizer) {
        LOG_EVENT(Module_SWITCH, 200, std::wstring(name) + L" No Resizer", LOG_ERR);
        return false;
    }
    Buffer1* slot = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (int i = 0; i < kSlots && !slot; ++i) {
            Buffer1& b = pool.at(i);
            if (!b.inUse && !b.reserved && b.raster) {
                b.reserved = true;
                slot = &b;
            }
        }
    }
    if (!slot) {
        LOG_EVENT(Module_SWITCH, 200, std::wstring(name) + L" Failed to pre-conv", LOG_ERR);
        return false;
    }
    const int size = still ? kStillSize : kLogoSize;
    std::memset(slot->raster, 0, static_cast<size_t>(size));
    const bool ok = mResizer->ConvToFmData(path, slot->raster, size, still ? 1920 : 320, still ? 1080 : 320);
    std::lock_guard<std::mutex> lock(mMutex);
    slot->reserved = false;
    if (!ok) {
        LOG_EVENT(Module_SWITCH, 200, std::wstring(name) + L" Failed to Conv", LOG_ERR);
        return false;
    }
    slot->path = path;
    slot->inUse = true;
    return true;
}

unsigned char* FrameMemoryServConvData::get(Pool& pool, const std::wstring& path, unsigned char* fallback,
                                            bool still) {
    const wchar_t* name = still ? L"FM" : L"Logo";
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (int i = 0; i < kSlots; ++i) {
            Buffer1& b = pool.at(i);
            if (b.inUse && b.path == path)
                return b.raster;
        }
    }
    LOG_EVENT(Module_SWITCH, 103, std::wstring(name) + L" Failed to find pre-conv", LOG_ERR);
    if (!mResizer) {
        LOG_EVENT(Module_SWITCH, 103, std::wstring(name) + L" No Resizer", LOG_ERR);
        return nullptr;
    }
    const int size = still ? kStillSize : kLogoSize;
    if (fallback && mResizer->ConvToFmData(path, fallback, size, still ? 1920 : 320, still ? 1080 : 320))
        return fallback;
    LOG_EVENT(Module_SWITCH, 103, std::wstring(name) + L" Failed to convrt", LOG_ERR);
    return nullptr;
}

void FrameMemoryServConvData::release(Pool& pool, unsigned char* raster) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (int i = 0; i < kSlots; ++i)
        if (pool.at(i).raster == raster)
            pool.at(i).inUse = false;
}

int FrameMemoryServConvData::find(Pool& pool, const std::wstring& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (int i = 0; i < kSlots; ++i)
        if (pool.at(i).inUse && pool.at(i).path == path)
            return i;
    return -1;
}

int FrameMemoryServConvData::firstFree(Pool& pool) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (int i = 0; i < kSlots; ++i)
        if (!pool.at(i).inUse && !pool.at(i).reserved)
            return i;
    return -1;
}

bool FrameMemoryServConvData::freeSlot(Pool& pool, int index) {
    if (index < 0 || index >= kSlots)
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    bool was = pool.at(index).inUse;
    pool.at(index).inUse = false;
    return was;
}

void FrameMemoryControlCommand::execute(boost::shared_ptr<J4Avio::IJ4AvioControl>) {
    IHardwareControlThread* t = IHardwareControlThread::getInstance();
    if (!t)
        return;
    if (mType == FRAME_MEMORY_LOGO)
        t->addSwitchLOGOResource(mPath, mMemory);
    else if (mType == FRAME_MEMORY_STILL)
        t->addSwitchFMResource(mPath, mMemory);
}

FrameMemoryControlCommand* FrameMemoryCommandMaker::createCommand(FrameMemoryCommandType type,
                                                                  std::wstring path, int memory) {
    auto* c = new FrameMemoryControlCommand;
    c->mType = type;
    c->mPath = std::move(path);
    c->mMemory = memory;
    return c;
}

namespace {
LazySingleton<FrameMemoryDeviceController> gFm;
std::atomic<IFrameMemoryDeviceController*> gFmReplacement{nullptr};
} // namespace

IFrameMemoryDeviceController* IFrameMemoryDeviceController::getInstance() {
    if (IFrameMemoryDeviceController* r = gFmReplacement.load(std::memory_order_acquire))
        return r;
    return FrameMemoryDeviceController::getInstance();
}
void IFrameMemoryDeviceController::cleanUp() {
    FrameMemoryDeviceController::cleanUp();
}
void IFrameMemoryDeviceController::setInstanceForTest(IFrameMemoryDeviceController* replacement) {
    gFmReplacement.store(replacement, std::memory_order_release);
}
FrameMemoryDeviceController* FrameMemoryDeviceController::getInstance() {
    return gFm.get([] { return new FrameMemoryDeviceController(); });
}
void FrameMemoryDeviceController::cleanUp() {
    gFm.reset();
}

bool FrameMemoryDeviceController::makeFrameMemoryCmdPackage(FrameMemoryCommandType type,
                                                            const std::wstring& path, int memory) {
    IHardwareControlThread* t = IHardwareControlThread::getInstance();
    if (!t)
        return true;
    if (FrameMemoryServConvData* pool = t->getFmServConvData()) {
        if (type == FRAME_MEMORY_STILL)
            pool->SaveFmDataConvertedInCmdMakeThread(path);
        else
            pool->SaveLogoDataConvertedInCmdMakeThread(path);
    }
    t->addFrameMemoryCommand(FrameMemoryCommandMaker::createCommand(type, path, memory));
    return true;
}
