// Board register commands, on the base interface of a board's utility object.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Util.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

IZaz142Base* CCommandIf::BoardBase(int slot) {
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    IZaz142Base* base = util ? util->GetBase() : nullptr;
    if (!base)
        printf("Cannot get board instance slot:%d\n", slot);
    return base;
}

int CCommandIf::CmdPciRegRead(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 2 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s {-d slotname} [base_addr(hex)]\n", argv[0]);
        printf("   slotname = k510 | k511 | k512 | zqm\n");
        return 1;
    }
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    const unsigned offset = static_cast<unsigned>(strtoul(argv[1], nullptr, 16));
    std::uint32_t value = 0;
    const int r = base->ReadPciReg(offset, &value, 1, 4);
    if (r != 0)
        return r;
    printf("[%08x]: %08X\n", offset, value);
    return 0;
}

int CCommandIf::CmdPciRegWrite(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (argc != 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s {-d slotname} [base_addr(hex)] [data(decimal)]\n", argv[0]);
        printf("   slotname = k510 | k511 | k512 | zqm\n");
        return 1;
    }
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    const unsigned offset = static_cast<unsigned>(strtoul(argv[1], nullptr, 16));
    std::uint32_t value = static_cast<std::uint32_t>(strtoul(argv[2], nullptr, 0));
    int r = base->WritePciReg(offset, &value, 1, 4);
    if (r != 0)
        return r;
    std::uint32_t back = 0xCDCDCDCD;
    r = base->ReadPciReg(offset, &back, 1, 4);
    if (r != 0)
        return r;
    printf("read  - [%08X]: %08X\n", offset, back);
    return 0;
}
