// The library's request numbers against a C program built on <linux/ioctl.h>.
#include <j4avio_seam/DriverIoctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

using namespace j4avio;

TEST(RequestNumbers, MatchTheKernelMacros) {
    const std::map<std::string, unsigned long> library = {
        {"IOCTL_GET_BOARD_LIST", IOCTL_GET_BOARD_LIST},
        {"IOCTL_GET_DEVICE_INFO", IOCTL_GET_DEVICE_INFO},
        {"IOCTL_RD_PCI_CFG", IOCTL_RD_PCI_CFG},
        {"IOCTL_RD_BAR0_REG", IOCTL_RD_BAR0_REG},
        {"IOCTL_WR_BAR0_REG", IOCTL_WR_BAR0_REG},
        {"IOCTL_INIT_CMD_IF", IOCTL_INIT_CMD_IF},
        {"IOCTL_SELECT_DEVICE", IOCTL_SELECT_DEVICE},
        {"IOCTL_GET_TIMING", IOCTL_GET_TIMING},
        {"IOCTL_FIRM_LOG", IOCTL_FIRM_LOG},
        {"IOCTL_WR_COMMAND", IOCTL_WR_COMMAND},
        {"IOCTL_RD_RESULT", IOCTL_RD_RESULT},
        {"IOCTL_RD_LOG", IOCTL_RD_LOG},
        {"IOCTL_SET_INTR", IOCTL_SET_INTR},
        {"IOCTL_HUP_INTR", IOCTL_HUP_INTR},
        {"IOCTL_GET_MISC_FACTOR", IOCTL_GET_MISC_FACTOR},
        {"IOCTL_GET_CONFIG", IOCTL_GET_CONFIG},
        {"IOCTL_SET_CONFIG", IOCTL_SET_CONFIG},
        {"IOCTL_RESET_INTR", IOCTL_RESET_INTR},
        {"IOCTL_RESET_BOARD", IOCTL_RESET_BOARD},
        {"IOCTL_RD_MAINTENANCE", IOCTL_RD_MAINTENANCE},
    };
    FILE* p = popen(J4AVIO_REQUEST_NUMBERS, "r");
    ASSERT_NE(nullptr, p);
    char name[64];
    unsigned long value = 0;
    std::map<std::string, unsigned long> kernel;
    while (fscanf(p, "%63s %lx", name, &value) == 2)
        kernel[name] = value;
    ASSERT_EQ(0, pclose(p));
    EXPECT_EQ(library, kernel);
    EXPECT_EQ(0xC0206301ul, IOCTL_GET_BOARD_LIST); // the enumeration request as the library frame names it
}
