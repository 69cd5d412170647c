/* libj4sys: state of the video I/O card from its driver's status file (boards present and alive,
 * start from a backup image, frame frequency, destination, HDCP capability), the main board's serial
 * number, the software version file and the GPIO word. */
#ifndef J4SYS_CARD_H
#define J4SYS_CARD_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

#define J4SYS_AVIO_STATUS_FILE "/proc/driver/J4Avio/status"
#define J4SYS_VERSION_FILE "/etc/orvanta-version"
#define J4SYS_GPIO_FILE "/sys/class/hwmon/hwmon1/device/gpio0"
#define J4SYS_DEFAULT_VERSION "1.00_SQA3"
#define J4SYS_DEFAULT_RELEASE_TIME 1361778840

typedef enum {
    J4SYS_DEVID_ZQM = 0x7500,
    J4SYS_DEVID_K510 = 0x7501,
    J4SYS_DEVID_K511 = 0x7502,
    J4SYS_DEVID_K512 = 0x7503,
} j4sys_avio_devid_t;

/* The Alive register's low byte. */
typedef union {
    unsigned char c;
    struct {
        unsigned char alive : 1;
        unsigned char fps : 2; /* 1 = 59.94i, 2 = 50i */
        unsigned char reserved0 : 1;
        unsigned char dest : 2; /* 1 = "ZJ", 2 = "CN" */
        unsigned char hdcp : 1;
        unsigned char reserved1 : 1;
    } b;
} j4sys_avio_alive_t;

typedef struct {
    uint32_t config;
    j4sys_avio_alive_t alive;
    uint16_t devid;
} j4sys_avio_dev_t;

typedef struct {
    j4sys_avio_dev_t zqm;
    j4sys_avio_dev_t k510;
    j4sys_avio_dev_t k511;
    j4sys_avio_dev_t k512;
    int status;
    int config;
} j4sys_avio_t;

extern j4sys_avio_t j4sys_avio_status;

/* Bits of get_avio_status: 0x01..0x08 header of ZQM-52, KRB-510, KRB-511, KRB-512 found, 0x10..0x80
 * the same boards alive, 0x100 unknown device id, 0x200 Alive line outside a known board, 0x400 no
 * status file. 0xff: all four present and alive. */
#define J4SYS_AVIO_ALL_ALIVE 0xff
#define J4SYS_AVIO_UNKNOWN_DEVICE 0x100
#define J4SYS_AVIO_STRAY_ALIVE 0x200
#define J4SYS_AVIO_NO_STATUS 0x400

/* Waits (up to about 28.8 s) for all boards; 1 when ready and no board started from its backup
 * image, else 0. A missing status file (no card driver, the emulated unit) counts as ready. */
int j4sys_check_avio(void);
uint32_t j4sys_get_avio_config(j4sys_avio_devid_t id);
int j4sys_is_hdcp_handling(void);
ssize_t j4sys_get_dest(char* text, size_t size);
int j4sys_get_fps(void);
ssize_t j4sys_get_serial(char* text, size_t size);
ssize_t j4sys_get_version(char* text, size_t size, time_t* release_time);
int j4sys_get_gpio(void);


#ifdef __cplusplus
}
#endif

#endif
