// The queued command objects of the hardware control thread and the per-family command queue.
//
// A device controller builds a command on its service thread and pushes it to its family's queue,
// which owns it from then on; the hardware control thread executes the front command at the vsyncs at
// which the family may send and the queue drops it when its executeCommand says it is finished.
// Commands run with no queue lock held, so a command's execute may push to any queue.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class HardwareControlCommand {
public:
    HardwareControlCommand() = default;
    virtual ~HardwareControlCommand();
    HardwareControlCommand(const HardwareControlCommand&) = delete;
    HardwareControlCommand& operator=(const HardwareControlCommand&) = delete;

    virtual void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) = 0;

    int32_t mType = 0;
    _MCSCommonProtocol* mData = nullptr; // owned (allocated with new _MCSCommonProtocol())
    uint32_t mDataSize = 0;
};

class CommandInvoke {
public:
    CommandInvoke() = default;
    virtual ~CommandInvoke();
    CommandInvoke(const CommandInvoke&) = delete;
    CommandInvoke& operator=(const CommandInvoke&) = delete;

    virtual void resetCommandStatus() {}
    virtual void waitVsyncSignal() {}
    virtual void resetWaitVsyncSignal() {}
    virtual bool getWaitVsyncSignal() { return true; }
    virtual void cleanCommandQueue();
    virtual void cleanAllCommandQueue();
    // True when the front command is finished with (the caller drops it); the base runs it.
    virtual bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field) = 0;
    virtual void filterCommand(HardwareControlCommand* incoming) = 0;

    void pushBack(HardwareControlCommand* command, bool filter);
    void pushFront(HardwareControlCommand* command, bool filter);
    HardwareControlCommand* getFront();
    int getCount();
    HardwareControlCommand* popFront();
    void dropFront();
    void destroyed();
    bool execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field, bool unused = false);

protected:
    // The base body of executeCommand: run the front command (if any) and report it finished.
    bool executeFront(const boost::shared_ptr<J4Avio::IJ4AvioControl>& control);
    // The queued commands; only under mMutex (filterCommand runs with it held).
    std::vector<HardwareControlCommand*> mCommands;

private:
    bool mClosed = false;
    std::mutex mMutex;
};

// A queue with the base behaviour (no filtering, the front command runs and is dropped): the utility
// queue, and the camera queue until the camera drive brings its own.
class PlainCommandInvoke : public CommandInvoke {
public:
    bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool) override {
        return executeFront(control);
    }
    void filterCommand(HardwareControlCommand*) override {}
};

// Two process-wide flags of the back-end: a GUI has started reading status; the next scene carries an
// effect. Written and read from several threads, so atomic.
class UcGlobal {
public:
    static void SetGuiInitGoing() { gGuiInitGoing.store(true, std::memory_order_release); }
    static bool IsGuiInitGoing() { return gGuiInitGoing.load(std::memory_order_acquire); }
    static void SetIsNextEffectExist(bool exist) { bIsNextEffect.store(exist, std::memory_order_release); }
    static bool IsNextEffectExist() { return bIsNextEffect.load(std::memory_order_acquire); }
    // Test hook: both flags back to their start values.
    static void resetForTest() {
        gGuiInitGoing.store(false);
        bIsNextEffect.store(false);
    }

private:
    static std::atomic<bool> gGuiInitGoing;
    static std::atomic<bool> bIsNextEffect;
};
