// version: the boards' short and detailed version lists, printed as the card library gives them. The
// system utility library and the factory tool read this output ("NORMAL", "MainSerialNumber").
#include <cardcmd/CCommandIf.h>

#include <cstdio>
#include <cstring>

namespace {

const char* const kDashes = "--------------------------------";

// Prints the list between two dashed rules; an empty list still gives both. With dashesBeforeSlots
// a further rule goes before each line whose first ten characters are "SlotNumber", so the blocks
// of a long list are set apart. A shorter line just compares unequal.
void printLines(const std::vector<std::string>& lines, bool dashesBeforeSlots) {
    printf("%s\n", kDashes);
    for (const auto& l : lines) {
        if (dashesBeforeSlots && l.compare(0, 10, "SlotNumber") == 0)
            printf("%s\n", kDashes);
        printf("%s\n", l.c_str());
    }
    printf("%s\n", kDashes);
}

} // namespace

// Answers 1 after the usage text, 2 when the library, the slot or its system resource is not
// available, and 0 once both lists are printed.
int CCommandIf::CmdVersion(int argc, char** argv) {
    const bool help = argc >= 2 && strncmp(argv[1], "help", 4) == 0;
    const bool hasSlot = argc > 2 && strcmp(argv[1], "-d") == 0;
    // Only the bare command or exactly "-d name" passes: a lone "-d" has argc 2, so hasSlot is
    // false and the usage is shown.
    if (help || (argc != 1 && !(hasSlot && argc == 3))) {
        printf("%s {-d slotname}\n", argv[0]);
        printf("   slotname = k510 | k511 | k512 | zqm\n");
        return 1;
    }
    if (argc == 1) {
        if (!m_Lib) {
            printf("Cannot create AVIO instance\n");
            return 2;
        }
        std::vector<std::string> lines;
        printf("\nSelect all normal\n");
        m_Lib->GetVersion(&lines);
        printLines(lines, false);
        // The same vector is filled a second time, so it is emptied first to keep the normal lines
        // out of the verbose list.
        lines.clear();
        printf("\nSelect all verbose\n");
        m_Lib->GetVersion2(&lines);
        printLines(lines, true);
        return 0;
    }
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    printf("\nSelect slot:%d normal\n", slot);
    int actual = -1;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(slot, &actual);
    if (!sys) {
        printf("Cannot open system resource slot:%d\n", slot);
        return 2;
    }
    _J4AvioResource info{};
    sys->GetResourceInfo(&info);
    std::vector<std::string> lines;
    sys->GetVersion(&lines);
    // The normal list of a single slot is printed bare, without the rules that printLines adds
    // elsewhere.
    for (const auto& l : lines)
        printf("%s\n", l.c_str());
    printf("\nSelect slot:%d verbose\n", slot);
    lines.clear();
    sys->GetVersion2(&lines);
    printLines(lines, false);
    return 0;
}
