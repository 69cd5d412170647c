#include <svccontrol/FrameMemoryManager.h>

FrameMemoryManager* FrameMemoryManager::GetInstance() {
    static FrameMemoryManager instance;
    return &instance;
}

FrameMemoryManager::FrameMemoryManager() {
    resetForTest();
}

void FrameMemoryManager::resetForTest() {
    mBanks = {{{BANK_BKGD, 4, 0, 0},
               {BANK_TITLE1, 0, 0, 0},
               {BANK_TITLE2, 2, 0, 0},
               {BANK_LOGO1, 0, 0, 0},
               {BANK_LOGO2, 2, 0, 0}}};
}

int FrameMemoryManager::getBank(int bankId) const {
    if (bankId < 0 || bankId >= kBankCount)
        return -1;
    const Bank& b = mBanks[bankId];
    return b.base + b.toggle;
}

void FrameMemoryManager::updateBank(int bankId) {
    if (bankId < 0 || bankId >= kBankCount)
        return;
    Bank& b = mBanks[bankId];
    if (b.updated)
        return;
    b.toggle = (b.toggle + 1) % 2;
    b.updated = 1;
}

void FrameMemoryManager::ClearUpdateStatus() {
    for (Bank& b : mBanks)
        b.updated = 0;
}
