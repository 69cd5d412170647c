/* The card driver's request numbers as the kernel's own macros make them, written independently of the
 * library: one line "NAME 0x%08lx" per request. */
#include <linux/ioctl.h>
#include <stdio.h>

#define REQ(name, nr, size) printf("%s 0x%08lx\n", #name, (unsigned long)_IOWR('c', nr, char[size]))

int main(void) {
    REQ(IOCTL_GET_BOARD_LIST, 0x01, 32);
    REQ(IOCTL_GET_DEVICE_INFO, 0x02, 52);
    REQ(IOCTL_RD_PCI_CFG, 0x04, 32);
    REQ(IOCTL_RD_BAR0_REG, 0x06, 32);
    REQ(IOCTL_WR_BAR0_REG, 0x07, 32);
    REQ(IOCTL_INIT_CMD_IF, 0x0F, 4);
    REQ(IOCTL_SELECT_DEVICE, 0x10, 8);
    REQ(IOCTL_GET_TIMING, 0x1E, 48);
    REQ(IOCTL_FIRM_LOG, 0x1F, 8);
    REQ(IOCTL_WR_COMMAND, 0x20, 24);
    REQ(IOCTL_RD_RESULT, 0x21, 32);
    REQ(IOCTL_RD_LOG, 0x22, 32);
    REQ(IOCTL_SET_INTR, 0x23, 8);
    REQ(IOCTL_HUP_INTR, 0x24, 8);
    REQ(IOCTL_GET_MISC_FACTOR, 0x25, 8);
    REQ(IOCTL_GET_CONFIG, 0x31, 24);
    REQ(IOCTL_SET_CONFIG, 0x32, 24);
    REQ(IOCTL_RESET_INTR, 0x81, 8);
    REQ(IOCTL_RESET_BOARD, 0x82, 4);
    REQ(IOCTL_RD_MAINTENANCE, 0x8E, 4);
    return 0;
}
