// Which of the two frame-memory slots of each still layer (background, title layers 1 and 2, logo
// layers 1 and 2) is the current one. A still for NEXT goes into the slot that is not on air; each
// layer flips at most once between two takes. Used only on the port-1000 worker, so no lock.
#pragma once

#include <array>

class FrameMemoryManager {
public:
    enum BANK_ID : int { BANK_BKGD = 0, BANK_TITLE1 = 1, BANK_TITLE2 = 2, BANK_LOGO1 = 3, BANK_LOGO2 = 4 };
    static constexpr int kBankCount = 5;

    static FrameMemoryManager* GetInstance();

    // Base slot + current toggle; -1 for an id outside the banks.
    int getBank(int bankId) const;
    // Flips the bank once per take cycle; nothing for an id outside the banks.
    void updateBank(int bankId);
    // Opens the next take cycle for every bank.
    void ClearUpdateStatus();

    // Test hook: every bank back on its base slot, no flag set.
    void resetForTest();

private:
    struct Bank {
        int id;
        int base;
        int toggle;
        int updated;
    };
    FrameMemoryManager();
    std::array<Bank, kBankCount> mBanks;
};
