// What the card library and its kernel driver exchange: the node, the request numbers (the kernel's
// _IOWR('c', nr, size)), the argument records, the descriptor roles and the interrupt sources.
#pragma once

#include <cstddef>
#include <cstdint>

namespace j4avio {

constexpr const char* AVIO_NODE_NAME = "J4Avio";

constexpr unsigned long avioRequest(unsigned nr, unsigned size) {
    return 0xC0000000ul + size * 0x10000ul + 0x6300ul + nr;
}

constexpr unsigned long IOCTL_GET_BOARD_LIST = avioRequest(0x01, 32);
constexpr unsigned long IOCTL_GET_DEVICE_INFO = avioRequest(0x02, 52);
constexpr unsigned long IOCTL_RD_PCI_CFG = avioRequest(0x04, 32);
constexpr unsigned long IOCTL_RD_BAR0_REG = avioRequest(0x06, 32);
constexpr unsigned long IOCTL_WR_BAR0_REG = avioRequest(0x07, 32);
constexpr unsigned long IOCTL_INIT_CMD_IF = avioRequest(0x0F, 4);
constexpr unsigned long IOCTL_SELECT_DEVICE = avioRequest(0x10, 8);
constexpr unsigned long IOCTL_GET_TIMING = avioRequest(0x1E, 48);
constexpr unsigned long IOCTL_FIRM_LOG = avioRequest(0x1F, 8);
constexpr unsigned long IOCTL_WR_COMMAND = avioRequest(0x20, 24);
constexpr unsigned long IOCTL_RD_RESULT = avioRequest(0x21, 32);
constexpr unsigned long IOCTL_RD_LOG = avioRequest(0x22, 32);
constexpr unsigned long IOCTL_SET_INTR = avioRequest(0x23, 8);
constexpr unsigned long IOCTL_HUP_INTR = avioRequest(0x24, 8);
constexpr unsigned long IOCTL_GET_MISC_FACTOR = avioRequest(0x25, 8);
constexpr unsigned long IOCTL_GET_CONFIG = avioRequest(0x31, 24);
constexpr unsigned long IOCTL_SET_CONFIG = avioRequest(0x32, 24);
constexpr unsigned long IOCTL_RESET_INTR = avioRequest(0x81, 8);
constexpr unsigned long IOCTL_RESET_BOARD = avioRequest(0x82, 4);
constexpr unsigned long IOCTL_RD_MAINTENANCE = avioRequest(0x8E, 4);
// Switches the driver between normal (0) and maintenance mode (any other value, passed as the value).
constexpr unsigned long IOCTL_SET_MAINTENANCE = avioRequest(0x8F, 4);

constexpr unsigned requestNr(unsigned long request) {
    return static_cast<unsigned>(request & 0xFF);
}

// Descriptor roles, bound with IOCTL_SELECT_DEVICE.
constexpr int ROLE_SYNC = 2;
constexpr int ROLE_DMA_WRITE = 3;
constexpr int ROLE_DMA_READ = 4;
constexpr int ROLE_MISC = 5;
constexpr int ROLE_TOP = 6;

// Interrupt sources (IntrArgs mask).
constexpr int INTR_RESULT = 1;
constexpr int INTR_FLASH_UPDATE = 8;
constexpr int INTR_FLASH_VERIFY = 16;
constexpr int INTR_FLASH = INTR_FLASH_UPDATE | INTR_FLASH_VERIFY;
constexpr int INTR_FSYNC = 32;
constexpr int INTR_ALL = 63;

// The board memory window reached by DMA, and the largest single transfer.
constexpr std::uint32_t BOARD_MEMORY_SIZE = 0x20000000;
constexpr std::uint32_t DMA_MAX_SIZE = 0x8000000;
constexpr std::uint32_t DMA_GRANULE = 1024;

// Head of every command and result packet between host and board.
struct CMDHEAD {
    std::uint32_t length;  // bytes including this head
    std::uint32_t command; // board 31-24, channel 23-16, code 15-0
    std::uint32_t arg0;
    std::uint32_t arg1;
};

struct IoAccess {
    std::uint64_t offset;
    void* buffer;
    std::uint64_t width; // bytes per access
    std::uint64_t count;
};

struct CommandArgs {
    CMDHEAD* header;
    void* body;
    std::uint32_t length; // body bytes
    std::int32_t mode;
};

struct SelectArgs {
    std::int32_t index;
    std::int32_t role;
};

struct IntrArgs {
    std::int32_t mask;
    std::int32_t value;
};

struct device_info {
    std::uint8_t reserved0[32];
    std::int32_t index;     // in
    std::uint16_t deviceId; // out
    std::uint8_t reserved1[14];
};

struct timing_info {
    std::int32_t field1Count;
    std::uint64_t field1Time;
    std::int32_t field2Count;
    std::uint64_t field2Time;
    std::uint64_t now;
    std::int32_t deviceId;
    std::int32_t logLevel;
};

static_assert(sizeof(CMDHEAD) == 16, "command head");
static_assert(sizeof(IoAccess) == 32, "register access record");
static_assert(sizeof(CommandArgs) == 24 && offsetof(CommandArgs, length) == 16, "command record");
static_assert(sizeof(SelectArgs) == 8 && sizeof(IntrArgs) == 8, "select and interrupt records");
static_assert(sizeof(device_info) == 52 && offsetof(device_info, index) == 32 &&
                  offsetof(device_info, deviceId) == 36,
              "device information record");
static_assert(sizeof(timing_info) == 48 && offsetof(timing_info, field2Time) == 24 &&
                  offsetof(timing_info, deviceId) == 40,
              "timing record");

} // namespace j4avio
