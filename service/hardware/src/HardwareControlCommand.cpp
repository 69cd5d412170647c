#include <svchardware/HardwareControlCommand.h>

std::atomic<bool> UcGlobal::gGuiInitGoing{false};
std::atomic<bool> UcGlobal::bIsNextEffect{false};

HardwareControlCommand::~HardwareControlCommand() {
    delete mData;
}

CommandInvoke::~CommandInvoke() {
    destroyed();
}

void CommandInvoke::pushBack(HardwareControlCommand* command, bool filter) {
    if (!command)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed) {
        delete command;
        return;
    }
    if (filter)
        filterCommand(command);
    mCommands.push_back(command);
}

void CommandInvoke::pushFront(HardwareControlCommand* command, bool filter) {
    if (!command)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed) {
        delete command;
        return;
    }
    if (filter)
        filterCommand(command);
    mCommands.insert(mCommands.begin(), command);
}

HardwareControlCommand* CommandInvoke::getFront() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mCommands.empty() ? nullptr : mCommands.front();
}

int CommandInvoke::getCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<int>(mCommands.size());
}

HardwareControlCommand* CommandInvoke::popFront() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed || mCommands.empty())
        return nullptr;
    HardwareControlCommand* front = mCommands.front();
    mCommands.erase(mCommands.begin());
    return front;
}

void CommandInvoke::dropFront() {
    HardwareControlCommand* front = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCommands.empty())
            return;
        front = mCommands.front();
        mCommands.erase(mCommands.begin());
    }
    delete front;
}

void CommandInvoke::cleanCommandQueue() {
    std::vector<HardwareControlCommand*> gone;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCommands.size() > 1) {
            gone.assign(mCommands.begin() + 1, mCommands.end());
            mCommands.resize(1);
        }
    }
    for (auto* c : gone)
        delete c;
}

void CommandInvoke::cleanAllCommandQueue() {
    std::vector<HardwareControlCommand*> gone;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        gone.swap(mCommands);
    }
    for (auto* c : gone)
        delete c;
}

void CommandInvoke::destroyed() {
    std::vector<HardwareControlCommand*> gone;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        gone.swap(mCommands);
        mClosed = true;
    }
    for (auto* c : gone)
        delete c;
}

bool CommandInvoke::execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field, bool) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mClosed)
            return false;
    }
    bool done = false;
    try {
        done = executeCommand(control, field);
    } catch (...) {
        done = false;
    }
    if (done)
        dropFront();
    return done;
}

bool CommandInvoke::executeFront(const boost::shared_ptr<J4Avio::IJ4AvioControl>& control) {
    if (HardwareControlCommand* front = getFront())
        front->execute(control);
    return true;
}
