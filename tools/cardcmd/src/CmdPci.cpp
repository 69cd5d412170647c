// Low-level board access on the base interface of a board's utility object: the command port, the PCI
// configuration space (raw and decoded), registers, the result area and DMA between files and board
// memory with throughput figures.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/IZaz142Util.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Gives each command the same opening: resolve the slot, check the words, fetch the base interface
// through BoardBase, and only then touch the board. The decoded view works on a 256-byte snapshot
// of configuration space: commonHeader prints the fixed header and capabilities walks the linked
// structures after it, both through the small print helpers. The two file transfers share
// takeDmaArgs and move data in pieces through the DMA buffer, taking m_BufferLock anew for each
// piece and adding up file, DMA and board time for printRates.
const char* const kSlotLine = "   slotname = k510 | k511 | k512 | zqm";
// Upper bound for one transfer, 16 MiB. m_DmaBuffer must hold at least this much; as it is a
// multiple of 1024, rounding up a full piece adds nothing.
constexpr std::uint32_t DMA_PIECE = 16u * 1024u * 1024u;

bool wantsHelp(int argc, char** argv) {
    return argc >= 2 && strncmp(argv[1], "help", 4) == 0;
}

int usage(const char* format, const char* word) {
    printf(format, word);
    printf("%s\n", kSlotLine);
    return 1;
}

std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ----- the decoded configuration space

struct Config {
    // Borrowed, not owned: it must point to at least 256 bytes that outlive the Config.
    const std::uint8_t* b;
    // Offsets past the end read as 0, so a capability close to the end of the space can be decoded
    // without leaving the array: a PCI Express structure at F0h asks for offset 110h and gets 0.
    std::uint32_t u8(int at) const { return at < 256 ? b[at] : 0; }
    // The space is little endian: bytes 86 80 at offset 0 give 8086h. u32 joins two such halves,
    // the low half first.
    std::uint32_t u16(int at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(int at) const { return u16(at) | u16(at + 2) << 16; }
};

// Puts the value after 43 characters, where field and text put theirs as well (33 + 3 + 2 + 5
// here, 4 + 37 + 2 in field). digits is the least width, filled with zeros; it does not cut a
// larger value.
void reg(const char* label, int offset, std::uint32_t value, int digits) {
    printf("%-33s: (%02xh) = %0*x\n", label, offset, digits, value);
}

void field(const char* label, std::uint32_t value) {
    printf("    %-37s= %2.2x\n", label, value);
}

void text(const char* t) {
    printf("%43s<%s>\n", "", t);
}

// Codes 0 to 17 index the table directly, so its order is the code order; 2 gives the network
// controller. Anything above, such as FFh, gives an asterisk.
const char* baseClassText(std::uint32_t c) {
    static const char* const texts[] = {"Undefined device",
                                        "Mass storage controller",
                                        "Network controller",
                                        "Display controller",
                                        "Multimedia device",
                                        "Memory controler",
                                        "Bridge device",
                                        "Simple communication controllers",
                                        "Base system peripherals",
                                        "Input device",
                                        "Docking stations",
                                        "Processors",
                                        "Serial bus controllers",
                                        "Wireless controller",
                                        "Intelligent I/O controllers",
                                        "Satellite communication controllers",
                                        "Encryption/Decryption controllers",
                                        "Data acquisition and signal processing controllers"};
    return c <= 17 ? texts[c] : "*";
}

// There are two kinds of miss: a base class above 6 has no rows and gives an asterisk, while a
// listed base with an unlisted subclass, such as 1 with 8, gives dashes.
const char* subClassText(std::uint32_t base, std::uint32_t sub) {
    struct Row {
        std::uint32_t base, sub;
        const char* text;
    };
    static const Row rows[] = {
        {0, 0, "All currently implemented devices"},
        {0, 1, "VGA-compatible device"},
        {1, 0, "SCSI bus controller"},
        {1, 1, "IDE controller"},
        {1, 2, "Floppy disk controller"},
        {1, 3, "IPI bus controller"},
        {1, 4, "RAID controller"},
        {1, 5, "ATA controller"},
        {1, 6, "Seriral ATA controller"},
        {1, 7, "Serira attached SCSI (SAS) controller"},
        {1, 128, "Other mass storage controller"},
        {2, 0, "Ethernet controller"},
        {2, 1, "Tooken ring controller"},
        {2, 2, "FDDI controller"},
        {2, 3, "ATM controller"},
        {2, 4, "ISDN controller"},
        {2, 5, "WorldFip controller"},
        {2, 6, "PICMG 2.14 multi computing"},
        {2, 128, "Other network controller"},
        {3, 0, "VGA-compatible controller"},
        {3, 1, "XGA controller"},
        {3, 2, "3D controller"},
        {3, 128, "Other display controller"},
        {4, 0, "Video device"},
        {4, 1, "Audio device"},
        {4, 2, "Computer telephony device"},
        {4, 128, "Other multimedia device"},
        {5, 0, "RAM"},
        {5, 1, "Flash"},
        {5, 128, "Other memory controller"},
        {6, 0, "Host bridge"},
        {6, 1, "ISA bridge"},
        {6, 2, "EISA bridge"},
        {6, 3, "MCA bridge"},
        {6, 4, "PCI-toPCI bridge"},
        {6, 5, "PCMCIA bridge"},
        {6, 6, "NuBus bridge"},
        {6, 7, "CardBus bridge"},
        {6, 8, "RACEway bridge"},
        {6, 9, "Semi-transparent PCI-to-PCI bridge"},
        {6, 10, "InfiniBand-to-PCI host bridge"},
        {6, 128, "Other bridge device"},
    };
    // Rows for base class 7 would need this bound raised, and the equal one in commonHeader with
    // it.
    if (base > 6)
        return "*";
    for (const Row& r : rows)
        if (r.base == base && r.sub == sub)
            return r.text;
    return "---";
}

// Label number n names bit n, and a null label skips its bit. count must not exceed the table's
// length. Command 0006h prints 01 for memory space and bus master and 00 for the rest.
void bitFields(std::uint32_t value, const char* const* labels, int count) {
    for (int bit = 0; bit < count; ++bit)
        if (labels[bit])
            field(labels[bit], (value >> bit) & 1);
}

void commonHeader(const Config& c) {
    printf("----- PCI Common Configuration Header -----\n");
    reg("VendorID", 0x00, c.u16(0x00), 4);
    reg("DeviceID", 0x02, c.u16(0x02), 4);
    const std::uint32_t command = c.u16(0x04);
    reg("Command", 0x04, command, 4);
    if (command) {
        static const char* const bits[] = {"I/O space",
                                           "memory space",
                                           "bus master",
                                           "special cycles",
                                           "memory write and invalidate enable",
                                           "VGA pallete snoop",
                                           "parity error response",
                                           "wait cycle control",
                                           "SERR# enable",
                                           "fast back-to-back enable",
                                           "interrupt disable"};
        bitFields(command, bits, 11);
    }
    const std::uint32_t status = c.u16(0x06);
    reg("Status", 0x06, status, 4);
    if (status) {
        field("interrupt status", (status >> 3) & 1);
        field("Capabilities List", (status >> 4) & 1);
        field("66Mhz Capable", (status >> 5) & 1);
        field("fast back-toback capable", (status >> 7) & 1);
        field("data parity error detected", (status >> 8) & 1);
        // DEVSEL is a two-bit code, so status is taken apart by hand and not with bitFields.
        // Status 0210h gives (0210h >> 9) & 3 = 1, the middle timing, and has the capabilities bit
        // set.
        const std::uint32_t devsel = (status >> 9) & 3;
        field("DEVSEL timing", devsel);
        static const char* const timing[] = {"High timing", "Middle timing", "Low timig", "*"};
        text(timing[devsel]);
        field("signal target abort", (status >> 11) & 1);
        field("received target abort", (status >> 12) & 1);
        field("received master abort", (status >> 13) & 1);
        field("signaled system error", (status >> 14) & 1);
        field("detected parity error", (status >> 15) & 1);
    }
    reg("RevisionID", 0x08, c.u8(0x08), 2);
    reg("Programming Interface (ProgIf)", 0x09, c.u8(0x09), 2);
    const std::uint32_t base = c.u8(0x0B), sub = c.u8(0x0A);
    reg("SubClass", 0x0A, sub, 2);
    text(base <= 6 ? subClassText(base, sub) : "*");
    reg("BaseClass", 0x0B, base, 2);
    text(baseClassText(base));
    reg("Cache Line Size", 0x0C, c.u8(0x0C), 2);
    reg("Latency Timer", 0x0D, c.u8(0x0D), 2);
    reg("Header Type", 0x0E, c.u8(0x0E), 2);
    reg("Built-in test register (BIST)", 0x0F, c.u8(0x0F), 2);
    // The top bit of the header type marks a multi-function device and says nothing about the
    // layout, so it is masked off: 80h still counts as type 0. Other layouts, such as a bridge's
    // 01h, keep different registers in this range, so the part is skipped for them.
    if ((c.u8(0x0E) & 0x7F) == 0) {
        for (int i = 0; i < 6; ++i) {
            char label[32];
            snprintf(label, sizeof label, "BaseAddress_%d", i);
            const int at = 0x10 + 4 * i;
            const std::uint32_t bar = c.u32(at);
            reg(label, at, bar, 8);
            if (!bar)
                continue;
            // Bit 0 tells I/O from memory, and the type and prefetch bits exist for memory alone.
            // For F000000Ch bit 0 is 0, the type (value >> 1) & 3 is 2, so 64-bit, and bit 3 is
            // set, so prefetchable.
            if (bar & 1) {
                text("I/O space indicator");
                continue;
            }
            text("Memory space indicator");
            const std::uint32_t type = (bar >> 1) & 3;
            field("Type", type);
            static const char* const types[] = {"Locate anywhere in 32-bit access space", "reserved",
                                                "Locate anywhere in 64-bit access space", "reserved"};
            text(types[type]);
            field("Prefetchable", (bar >> 3) & 1);
        }
        reg("Card information structure (CIS)", 0x28, c.u32(0x28), 8);
        reg("SubVendorID", 0x2C, c.u16(0x2C), 4);
        reg("SubsystemID", 0x2E, c.u16(0x2E), 4);
        reg("Expansion ROM Base Address", 0x30, c.u32(0x30), 8);
        reg("Capabilities Pointer", 0x34, c.u8(0x34), 2);
        reg("Interrupt Line", 0x3C, c.u8(0x3C), 2);
        reg("Interrupt Pin", 0x3D, c.u8(0x3D), 2);
        reg("Minimum Grant (MIN_GNT)", 0x3E, c.u8(0x3E), 2);
        reg("Maximum Latency (MAX_LAT)", 0x3F, c.u8(0x3F), 2);
    }
    printf("----- PCI Common Configuration Header (End) -----\n\n");
}

void capHead(const Config& c, int at) {
    reg("capability header ID", at, c.u8(at), 2);
    reg("capability header next pointer", at + 1, c.u8(at + 1), 2);
}

void powerManagement(const Config& c, int at) {
    printf("----- PCI Power Management Capability Structure -----\n");
    capHead(c, at);
    // Value C803h, for example, means version 3 with PME from D0 (bit 11), D3 hot (bit 14) and D3
    // cold (bit 15).
    const std::uint32_t pmc = c.u16(at + 2);
    reg("capability data", at + 2, pmc, 4);
    field("Version", pmc & 7);
    field("PME clock", (pmc >> 3) & 1);
    field("Device specific initialization", (pmc >> 5) & 1);
    field("D1 support", (pmc >> 9) & 1);
    field("D2 support", (pmc >> 10) & 1);
    field("PME D0 state", (pmc >> 11) & 1);
    field("PME D1 state", (pmc >> 12) & 1);
    field("PME D2 state", (pmc >> 13) & 1);
    field("PME D3 hot state", (pmc >> 14) & 1);
    field("PME D3 cold state", (pmc >> 15) & 1);
    printf("----- PCI Power Management Capability Structure (End) -----\n\n");
}

void msi(const Config& c, int at) {
    // Indexed by a three-bit code that is the power of two: 4 means 16 messages. Codes 6 and 7 are
    // reserved, and the eight entries cover every result of the & 7.
    static const char* const counts[] = {"1", "2", "4", "8", "16", "32", "reserved", "reserved"};
    char line[64];
    printf("----- PCI MSI Structure -----\n");
    capHead(c, at);
    // Example 0088h: enable is 0, requested is (88h >> 1) & 7 = 4, so 16 messages, allocated is
    // (88h >> 4) & 7 = 0, so 1, and bit 7 announces 64-bit addresses.
    const std::uint32_t control = c.u16(at + 2);
    reg("MSI message control data", at + 2, control, 4);
    field("MSI Enable", control & 1);
    field("Multiple Message Capable", (control >> 1) & 7);
    snprintf(line, sizeof line, "Number of messages requested = %s", counts[(control >> 1) & 7]);
    text(line);
    field("Multiple Message Enable", (control >> 4) & 7);
    snprintf(line, sizeof line, "Number of messages allocated = %s", counts[(control >> 4) & 7]);
    text(line);
    field("Capable of 64bits", (control >> 7) & 1);
    field("Per Vector Mask Capable", (control >> 8) & 1);
    const std::uint32_t lower = c.u32(at + 4);
    reg("MSI message address lower", at + 4, lower, 8);
    // The two low bits are dropped, so FEE00000h is shown as 3fb80000.
    field("Address", lower >> 2);
    // Bit 7 decides the layout of what follows. With 64-bit addressing an upper address half sits
    // at +8 and pushes the data word to +12; without it the data word is at +8.
    if (control & 0x80) {
        printf("Option 64bit\n");
        reg("MSI message address upper", at + 8, c.u32(at + 8), 8);
        reg("MSI message data", at + 12, c.u16(at + 12), 4);
        reg("MSI mask bits", at + 16, c.u32(at + 16), 8);
        reg("MSI pending bits", at + 20, c.u32(at + 20), 8);
    } else {
        printf("Option 32bit\n");
        reg("MSI message data", at + 8, c.u16(at + 8), 4);
    }
    printf("----- PCI MSI Structure (End) -----\n\n");
}

// Both latency tables are indexed by three-bit codes and have eight entries. The device's
// acceptable latencies and the link's exit latencies use the same codes, so pciExpress looks into
// each table twice.
const char* const kL0sLatency[] = {"less than 64 nsec",         "from 64 nsec to 128 nsec",
                                   "from 128 nsec to 256 nsec", "from 256 nsec to 512 nsec",
                                   "from 512 nsec to 1 usec",   "from 1 usec to 2 usec",
                                   "from 2 usec to 4 usec",     "more than 4 usec"};
const char* const kL1Latency[] = {
    "Less than 1 usec",       "from 1 usec to 2 usec",   "from 2 usec to 4 usec",   "from 4 usec to 8 usec",
    "from 8 usec to 16 usec", "from 16 usec to 32 usec", "from 32 usec to 64 usec", "more than 64 usec"};

// Each register lies at a fixed distance from the start of the structure: with a start at 70h the
// device capabilities are at 74h, the link capabilities at 7Ch and the link status at 82h.
void pciExpress(const Config& c, int at) {
    char line[64];
    printf("----- PCI Express Capability Structure -----\n");
    capHead(c, at);
    const std::uint32_t caps = c.u16(at + 2);
    reg("Capabilities register", at + 2, caps, 4);
    field("capability version", caps & 0xF);
    const std::uint32_t type = (caps >> 4) & 0xF;
    field("device type", type);
    const char* typeText = "---";
    switch (type) {
    case 0:
        typeText = "PCI Express Endpoint";
        break;
    case 1:
        typeText = "PCI Express Legacy Endpoint";
        break;
    case 4:
        typeText = "PCI Express Root Port";
        break;
    case 5:
        typeText = "PCI Express Up Stream Switch Port";
        break;
    case 6:
        typeText = "PCI Express Down Stream Switch Port";
        break;
    case 7:
        typeText = "PCI Express To PCI-X Bridge";
        break;
    case 8:
        typeText = "PCI-X To Express Bridge";
        break;
    case 9:
        typeText = "PCI Express Root Complex Integrated Endpoint";
        break;
    case 10:
        typeText = "PCI Express Root Complex Event Collector";
        break;
    default:
        break;
    }
    text(typeText);
    field("slot implemented", (caps >> 8) & 1);
    field("interrupt message number", (caps >> 9) & 0x1F);

    // Code n stands for 128 << n bytes, up to 5 for 4096; codes 6 and 7 give dashes. The table
    // serves three fields: supported payload, chosen payload and read request size.
    static const char* const payload[] = {"128 Bytes",  "256 Bytes",  "512 Bytes", "1024 Bytes",
                                          "2048 Bytes", "4096 Bytes", "---",       "---"};
    const std::uint32_t dcap = c.u32(at + 4);
    reg("Device capabilities register", at + 4, dcap, 8);
    field("max payload size supported", dcap & 7);
    text(payload[dcap & 7]);
    field("phantom functions supported", (dcap >> 3) & 3);
    field("extended tag supported", (dcap >> 5) & 1);
    field("L0s acceptable latency", (dcap >> 6) & 7);
    text(kL0sLatency[(dcap >> 6) & 7]);
    field("L1s acceptable latency", (dcap >> 9) & 7);
    text(kL1Latency[(dcap >> 9) & 7]);
    field("role based error reporting", (dcap >> 15) & 1);
    // The limit is this value times the scale below: FAh (250) with scale code 1 (x0.1) means 25
    // watts.
    field("capture slot power limit", (dcap >> 18) & 0xFF);
    static const char* const scale[] = {"x1.0", "x0.1", "x0.01", "x0.001"};
    field("capture slot power limit scale", (dcap >> 26) & 3);
    text(scale[(dcap >> 26) & 3]);

    // Example 2810h: relaxed order (bit 4) and no snoop (bit 11) are on, the payload code (2810h
    // >> 5) & 7 is 0, so 128 bytes, and the read request code (2810h >> 12) & 7 is 2, so 512
    // bytes.
    const std::uint32_t dctl = c.u16(at + 8);
    reg("Device control register", at + 8, dctl, 4);
    field("correctable error reporting enable", dctl & 1);
    field("non-fatal error reporting enable", (dctl >> 1) & 1);
    field("fatal error reporting enable", (dctl >> 2) & 1);
    field("unsupported request reporting enable", (dctl >> 3) & 1);
    field("enable relaxed order", (dctl >> 4) & 1);
    field("max payload size", (dctl >> 5) & 7);
    text(payload[(dctl >> 5) & 7]);
    field("extended tag field enable", (dctl >> 8) & 1);
    field("phantom function enable", (dctl >> 9) & 1);
    field("aux power PM enable", (dctl >> 10) & 1);
    field("enable no snoop", (dctl >> 11) & 1);
    field("max read request size", (dctl >> 12) & 7);
    text(payload[(dctl >> 12) & 7]);

    const std::uint32_t dsta = c.u16(at + 10);
    reg("Device status register", at + 10, dsta, 4);
    field("correctable error detected", dsta & 1);
    field("non-fatal error detected", (dsta >> 1) & 1);
    field("fatal error detected", (dsta >> 2) & 1);
    field("unsupported request detected", (dsta >> 3) & 1);
    field("aux power detected", (dsta >> 4) & 1);
    field("transaction pending", (dsta >> 5) & 1);

    // Example 0C41h in the low half: speed code 1, width (0C41h >> 4) & 3Fh = 4, shown as x4, and
    // power management code 3, so both L0s and L1.
    const std::uint32_t lcap = c.u32(at + 12);
    reg("Link capabilities register", at + 12, lcap, 8);
    field("maximum link speed", lcap & 0xF);
    printf("%43s%s\n", "", (lcap & 0xF) == 1 ? "<2.5Gbps>" : "<another 2.5Gbps>");
    field("maximum link width", (lcap >> 4) & 0x3F);
    snprintf(line, sizeof line, "x%d lane", (lcap >> 4) & 0x3F);
    text(line);
    const std::uint32_t aspm = (lcap >> 10) & 3;
    field("active state power management", aspm);
    text(aspm == 1 ? "L0s is supported" : aspm == 3 ? "L0s and L1 are supported" : "---");
    field("L0s exit latency", (lcap >> 12) & 7);
    text(kL0sLatency[(lcap >> 12) & 7]);
    field("L1 exit latency", (lcap >> 15) & 7);
    text(kL1Latency[(lcap >> 15) & 7]);
    field("clock power management", (lcap >> 18) & 1);
    field("surprise down error reporting capable", (lcap >> 19) & 1);
    field("data link layer active reporting capable", (lcap >> 20) & 1);
    field("port number", (lcap >> 24) & 0xFF);

    const std::uint32_t lctl = c.u16(at + 16);
    reg("Link control register", at + 16, lctl, 4);
    static const char* const aspmCtl[] = {"L0s and L1 are both disabled", "L0s is enabled", "L1 is enabled",
                                          "L0s and L1 are both enabled"};
    field("active state power management control", lctl & 3);
    text(aspmCtl[lctl & 3]);
    field("read completion boundary", (lctl >> 3) & 1);
    field("link disable", (lctl >> 4) & 1);
    field("retrain link", (lctl >> 5) & 1);
    field("common clock config", (lctl >> 6) & 1);
    field("extended synch", (lctl >> 7) & 1);
    field("enable clock power management", (lctl >> 8) & 1);

    // What the link runs at now, against the maximum in the link capabilities. Example 1081h:
    // speed code 1, width (1081h >> 4) & 3Fh = 8, and bit 12 set for the slot clock.
    const std::uint32_t lsta = c.u16(at + 18);
    reg("Link status register", at + 18, lsta, 4);
    field("negotiated link speed", lsta & 0xF);
    field("negotiated link width", (lsta >> 4) & 0x3F);
    field("link training", (lsta >> 11) & 1);
    field("slot clock config", (lsta >> 12) & 1);
    field("data link layer active", (lsta >> 13) & 1);

    // From here on the registers are printed raw, whatever the device type is. For a structure at
    // E0h the root status would start at 100h, past the snapshot, and shows as 0.
    reg("Slot capabilities register", at + 20, c.u32(at + 20), 8);
    reg("Slot control register", at + 24, c.u16(at + 24), 4);
    reg("Slot status register", at + 26, c.u16(at + 26), 4);
    reg("Root control register", at + 28, c.u16(at + 28), 4);
    reg("Root capabilities register", at + 30, c.u16(at + 30), 4);
    reg("Root status register", at + 32, c.u32(at + 32), 8);
    printf("----- PCI Express Capability Structure (End) -----\n\n");
}

void capabilities(const Config& c) {
    int at = static_cast<int>(c.u8(0x34));
    if (at == 0) {
        printf("----- none PCI capability data -----\n");
        return;
    }
    // Offsets below 40h belong to the fixed header, so a pointer there cannot lead to a
    // capability.
    if (at < 0x40) {
        printf("----- Can't look at PCI capability date -----\n");
        return;
    }
    // A chain read from a device may loop or leave the 256 bytes: each offset is visited once.
    std::set<int> seen;
    // The insert fails on an offset seen before. With the chain 40h, 50h, 40h the first two are
    // printed and the third ends the loop.
    while (at >= 0x40 && at < 256 && seen.insert(at).second) {
        const std::uint32_t id = c.u8(at);
        if (id == 0x01) {
            powerManagement(c, at);
        } else if (id == 0x05) {
            msi(c, at);
        } else if (id == 0x10) {
            pciExpress(c, at);
        } else {
            printf("----- Don't look at PCI capability date -----\n");
            // An ID without a decoder ends the walk, so entries linked after it are not printed.
            break;
        }
        // The second byte links to the next entry; 0 marks the end of the chain and fails the test
        // for 40h.
        at = static_cast<int>(c.u8(at + 1));
    }
    printf("----- no more PCI capability date -----\n");
}

} // namespace

// Gives null both when the slot has no utility object and when that object has no base interface.
// It prints the message itself, so callers just return 2. The commands use the pointer without
// deleting it.
IZaz142Base* CCommandIf::BoardBase(int slot) {
    IZaz142Util* util = GetBoardUtil(slot, nullptr);
    IZaz142Base* base = util ? util->GetBase() : nullptr;
    if (!base)
        printf("Cannot get board instance slot:%d\n", slot);
    return base;
}

int CCommandIf::CmdIoCmd(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    // The command text is required: without it nothing is sent.
    if (wantsHelp(argc, argv) || argc < 2)
        return usage("%s {-d slotname} [cmd]\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    // The text goes in as the argument of a %s format, so a percent sign in it is not taken as a
    // conversion. Words after argv[1] are not sent.
    base->SetCommand(0, "%s", argv[1]);
    return 0;
}

int CCommandIf::CmdPciCfgRead(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc > 2)
        return usage("%s {-d slotname} [width(4)]\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    const unsigned width = argc == 2 ? static_cast<unsigned>(ParseNumber(argv[1])) : 4;
    std::uint8_t bytes[256] = {};
    // Widths other than 1, 2 and 4 become 4, so 3 reads as 4. The three widths all divide 256, so
    // 256 / w accesses fill the buffer exactly: 64 of them at width 4.
    const unsigned w = width == 1 || width == 2 || width == 4 ? width : 4;
    const int r = base->ReadPciCfg(0, bytes, 256 / w, w);
    if (r != 0)
        return r;
    Config c{bytes};
    commonHeader(c);
    capabilities(c);
    return 0;
}

int CCommandIf::CmdPciCfgDump(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc > 3)
        return usage("%s {-d slotname} [size(hex,0=auto)] [width(4)]\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    long size = 256;
    unsigned width = 4;
    if (argc >= 2) {
        // The size is hex: 100 means 256 bytes. Zero, a negative number or a word without hex
        // digits gives 64, whereas leaving the word out gives 256.
        size = strtol(argv[1], nullptr, 16);
        if (size <= 0)
            size = 64;
        if (argc == 3) {
            const long w = ParseNumber(argv[2]);
            width = w == 1 || w == 2 ? static_cast<unsigned>(w) : 4;
        }
    }
    std::uint8_t piece[256];
    for (long offset = 0; offset < size; offset += 256) {
        const long n = size - offset < 256 ? size - offset : 256;
        memset(piece, 0, sizeof piece);
        // Rounds up to whole accesses: 10 bytes at width 4 need (10 + 3) / 4 = 3. n is at most 256
        // and the width divides 256, so even a rounded-up read fits in piece.
        const unsigned count = static_cast<unsigned>((n + width - 1) / width);
        const int r = base->ReadPciCfg(static_cast<unsigned>(offset), piece, count, width);
        if (r != 0)
            return r;
        HexDump(static_cast<std::uint32_t>(offset), static_cast<int>(n), piece);
    }
    return 0;
}

int CCommandIf::CmdPciRegRead(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc != 2)
        return usage("%s {-d slotname} [base_addr(hex)]\n", argv[0]);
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
    if (wantsHelp(argc, argv) || argc != 3)
        return usage("%s {-d slotname} [base_addr(hex)] [data(decimal)]\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    const unsigned offset = static_cast<unsigned>(strtoul(argv[1], nullptr, 16));
    // Base 0 lets the prefix choose: 16 and 0x10 are the same value, and a leading 0 means octal,
    // so 010 is 8.
    std::uint32_t value = static_cast<std::uint32_t>(strtoul(argv[2], nullptr, 0));
    int r = base->WritePciReg(offset, &value, 1, 4);
    if (r != 0)
        return r;
    // The register is read back so that the printed line shows what it holds after the write,
    // which can differ from the value sent.
    std::uint32_t back = 0xCDCDCDCD;
    r = base->ReadPciReg(offset, &back, 1, 4);
    if (r != 0)
        return r;
    printf("read  - [%08X]: %08X\n", offset, back);
    return 0;
}

int CCommandIf::CmdPciRegDump(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc != 3)
        return usage("%s {-d slotname} [base_addr(hex)] [size(hex)]\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    unsigned offset = static_cast<unsigned>(strtoul(argv[1], nullptr, 16));
    long count = strtol(argv[2], nullptr, 16);
    std::uint32_t words[64];
    while (count > 0) {
        const long n = count < 256 ? count : 256;
        memset(words, 0, sizeof words);
        // The size on the command line counts bytes while ReadPciReg counts registers: 100h bytes
        // are 64 registers, 10h bytes are 4. words holds exactly the 64 of a full step.
        const unsigned regs = n == 256 ? 64 : static_cast<unsigned>(n / 4);
        if (regs) {
            const int r = base->ReadPciReg(offset, words, regs, 4);
            if (r != 0)
                return r;
        }
        HexDump(offset, static_cast<int>(n), reinterpret_cast<const unsigned char*>(words));
        offset += static_cast<unsigned>(n);
        count -= n;
    }
    return 0;
}

int CCommandIf::CmdPciResultDump(int argc, char** argv) {
    const int slot = ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc != 1)
        return usage("%s {-d slotname}\n", argv[0]);
    IZaz142Base* base = BoardBase(slot);
    if (!base)
        return 2;
    unsigned char buffer[256] = {};
    const int r = base->ReceiveResult(reinterpret_cast<char*>(buffer), 256);
    std::uint32_t length;
    // The first four bytes of the result are taken as its length. A length of 20h dumps the first
    // 32 bytes, those four included; one above 255 is reported as a failed read, which also keeps
    // the dump inside buffer.
    memcpy(&length, buffer, 4);
    if (r == 0 && length <= 255)
        HexDump(0, static_cast<int>(length), buffer);
    else
        printf("Read Failed %d (%08x, %08lx)\n", r, length, 256ul);
    return 0;
}

namespace {

void printRates(std::uint32_t base, std::uint32_t done, std::uint32_t length, std::int64_t totalUs,
                std::int64_t dmaUs, std::int64_t fileUs, std::int64_t hwNs) {
    // Bytes times 8 per microsecond are Mbps, and for nanoseconds the factor is 8000: 1,000,000
    // bytes in 1000 usec, or in 1,000,000 nsec, give 8000 either way. A time of 0 gives 0.0 and
    // not a division by zero.
    auto rate = [length](std::int64_t t, double scale) {
        return t > 0 ? length * scale / static_cast<double>(t) : 0.0;
    };
    printf("[%08x]: %08X/%08x\n", base, done, length);
    printf("total   %15.4fMbps (%8dusec) \n", rate(totalUs, 8.0), static_cast<int>(totalUs));
    printf("dma     %15.4fMbps (%8dusec) \n", rate(dmaUs, 8.0), static_cast<int>(dmaUs));
    printf("file    %15.4fMbps (%8dusec) \n", rate(fileUs, 8.0), static_cast<int>(fileUs));
    printf("hw      %15.4fMbps (%8dnsec) \n", rate(hwNs, 8000.0), static_cast<int>(hwNs));
}

// Adds 1023 and clears the low ten bits: 1 gives 1024, 1024 stays and 1025 gives 2048. The sum
// would wrap within 1023 of the 32-bit limit, but the pieces passed in are at most 16 MiB.
std::uint32_t roundUp1024(std::uint32_t n) {
    return (n + 1023u) & ~1023u;
}

// The words the DMA write and read commands share after the slot option: [file] [base_addr(hex)]
// [size(hex)] {option(=0)}, the file opened in the given mode.
struct DmaArgs {
    IZaz142Base* base = nullptr;
    std::uint32_t address = 0;
    // Kept signed so each command can treat zero or less in its own way: the write takes the whole
    // file, the read transfers nothing.
    long asked = 0;
    int option = 0;
    // Open once takeDmaArgs has answered 0; from then on the calling command must close it on
    // every path.
    FILE* file = nullptr;
};

// 0 with the words taken and the file open; else the command's answer (2 no slot or board, 1 after
// the usage, 3 when the file cannot be opened).
int takeDmaArgs(CCommandIf* cmd, int& argc, char** argv, const char* usageFormat, const char* mode,
                DmaArgs& a) {
    const int slot = cmd->ParseSlotOption(argc, argv);
    if (slot < 0)
        return 2;
    if (wantsHelp(argc, argv) || argc < 4 || argc > 5)
        return usage(usageFormat, argv[0]);
    a.base = cmd->BoardBase(slot);
    if (!a.base)
        return 2;
    a.address = static_cast<std::uint32_t>(strtoul(argv[2], nullptr, 16));
    a.asked = strtol(argv[3], nullptr, 16);
    a.option = argc == 5 ? static_cast<int>(ParseNumber(argv[4])) : 0;
    // Opened last, so the earlier returns leave no file to close, and with mode wb an existing
    // file is not emptied before the words and the board have been checked.
    a.file = fopen(argv[1], mode);
    if (!a.file) {
        printf("Can't open %s\n", argv[1]);
        return 3;
    }
    return 0;
}

} // namespace

int CCommandIf::CmdPciDmaWrite(int argc, char** argv) {
    DmaArgs a;
    if (const int answer = takeDmaArgs(
            this, argc, argv, "%s {-d slotname} [file] [base_addr(hex)] [size(hex,auto<=0)] {option(=0)}\n",
            "rb", a))
        return answer;
    const auto [base, address, asked, option, f] = a;
    const long fileSize = FileSize(f);
    // Zero, a negative size or more than the file holds means the whole file: asking for 1000h of
    // an 800h file sends 800h.
    const std::uint32_t length =
        static_cast<std::uint32_t>(asked <= 0 || asked > fileSize ? fileSize : asked);
    std::int64_t fileUs = 0, dmaUs = 0, hwNs = 0;
    std::uint32_t done = 0;
    int result = 0;
    while (done < length) {
        const std::uint32_t piece = length - done < DMA_PIECE ? length - done : DMA_PIECE;
        // Taken anew for each piece, so other users of the buffer can get a turn in between. The
        // buffer may be gone by then, hence the null check in every round.
        std::lock_guard<std::mutex> lock(m_BufferLock);
        if (!m_DmaBuffer) {
            printf("Maybe exitting");
            fclose(f);
            return -1;
        }
        const std::int64_t t0 = nowMicros();
        const size_t got = fread(m_DmaBuffer, 1, piece, f);
        const std::int64_t t1 = nowMicros();
        fileUs += t1 - t0;
        if (got != piece) {
            printf("FileRead Err: Act=%x Req=%x\n", static_cast<unsigned>(got), piece);
            break;
        }
        // Each piece goes to its own place in board memory, after the pieces before it.
        memset(m_DmaBuffer + piece, 0, roundUp1024(piece) - piece);
        result = base->WriteDataToPciFromPc(m_DmaBuffer, static_cast<int>(address + done),
                                            static_cast<int>(roundUp1024(piece)), option);
        const std::int64_t t2 = nowMicros();
        dmaUs += t2 - t1;
        if (result != 0) {
            printf("DmaWrite Err: %d\n", result);
            break;
        }
        std::uint32_t hw = 0;
        base->ReadPciReg(0xB4, &hw, 1, 4);
        // The register is read after each piece and one count is taken as 8 ns: 125,000 counts add
        // 1,000,000 nsec.
        hwNs += static_cast<std::int64_t>(hw) * 8;
        // Raised only after the transfer has succeeded, so done is both the progress printed at
        // the end and the offset of the next piece.
        done += piece;
    }
    fclose(f);
    printRates(address, done, length, fileUs + dmaUs, dmaUs, fileUs, hwNs);
    return result;
}

int CCommandIf::CmdPciDmaRead(int argc, char** argv) {
    DmaArgs a;
    if (const int answer = takeDmaArgs(
            this, argc, argv, "%s {-d slotname} [file] [base_addr(hex)] [size(hex)] {option(=0)}\n", "wb", a))
        return answer;
    const auto [base, address, asked, option, f] = a;
    // A size of zero or less skips the loop and leaves an empty file.
    const std::uint32_t length = asked > 0 ? static_cast<std::uint32_t>(asked) : 0;
    std::int64_t fileUs = 0, dmaUs = 0, hwNs = 0;
    std::uint32_t done = 0;
    int result = 0;
    while (done < length) {
        const std::uint32_t piece = length - done < DMA_PIECE ? length - done : DMA_PIECE;
        std::lock_guard<std::mutex> lock(m_BufferLock);
        if (!m_DmaBuffer) {
            printf("Maybe exitting");
            fclose(f);
            return -1;
        }
        const std::int64_t t0 = nowMicros();
        // The read is rounded up as well, so up to 1023 bytes beyond the piece land in the buffer;
        // the fwrite below stores just the piece.
        result = base->ReadDataFromPciToPc(m_DmaBuffer, static_cast<int>(address + done),
                                           static_cast<int>(roundUp1024(piece)), option);
        const std::int64_t t1 = nowMicros();
        dmaUs += t1 - t0;
        if (result != 0) {
            printf("DmaRead Err: %d\n", result);
            break;
        }
        const size_t put = fwrite(m_DmaBuffer, 1, piece, f);
        const std::int64_t t2 = nowMicros();
        fileUs += t2 - t1;
        if (put != piece) {
            printf("FileWrite Err: Act=%x Req=%x\n", static_cast<unsigned>(put), piece);
            break;
        }
        std::uint32_t hw = 0;
        base->ReadPciReg(0xB0, &hw, 1, 4);
        hwNs += static_cast<std::int64_t>(hw) * 8;
        done += piece;
    }
    // stdio may still hold written data in its own buffer, so a full disk can show up first at
    // this call. After a DMA error the extra message is left out.
    if (fclose(f) != 0 && result == 0) {
        printf("FileWrite Err: Act=%x Req=%x\n", 0u, length);
    }
    printRates(address, done, length, fileUs + dmaUs, dmaUs, fileUs, hwNs);
    return result;
}
