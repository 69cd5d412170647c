/* Card status and identity: the card driver's status file tells which boards are present and alive,
 * whether one started from its backup image, and (in the Alive bytes) the unit's frame frequency,
 * destination and HDCP capability. Without the file the unit runs without the card driver (the
 * emulated box) and the fallbacks apply. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_card.h"
#include "j4sys_nap.h"
#include "steps.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>

#include <bsd/string.h>

j4sys_avio_t j4sys_avio_status;

static const char* const board_name[4] = {"ZQM-52", "KRB-510", "KRB-511", "KRB-512"};

static j4sys_avio_dev_t* board(int i) {
    j4sys_avio_dev_t* b[4] = {&j4sys_avio_status.zqm, &j4sys_avio_status.k510, &j4sys_avio_status.k511,
                              &j4sys_avio_status.k512};
    return b[i];
}

static int fps_of(const j4sys_avio_dev_t* d) {
    return (d->alive.c >> 1) & 3;
}
static int dest_of(const j4sys_avio_dev_t* d) {
    return (d->alive.c >> 4) & 3;
}
static int hdcp_of(const j4sys_avio_dev_t* d) {
    return (d->alive.c >> 6) & 1;
}

static FILE* open_status(char* path, size_t len) {
    if (j4sys_syspath(path, len, J4SYS_AVIO_STATUS_FILE) < 0) {
        errno = ENAMETOOLONG;
        return NULL;
    }
    return fopen(path, "re");
}

/* A board header is "VendorID=" with four lower-case hex digits and a blank, then "DeviceID=" and
 * the id. Returns the board index 0..3, -2 for another device id (logged), -1 for no header. The
 * vendor digits are not compared: they are whatever the driver of this card writes. */
static int board_header(const char* line) {
    static const char* const ids[4] = {"7500", "7501", "7502", "7503"};
    const char* dev = line + 14;
    if (strncmp(line, "VendorID=", 9) != 0 || strlen(line) < 14 || line[13] != ' ')
        return -1;
    for (int i = 9; i < 13; i++)
        if (!isdigit((unsigned char)line[i]) && !(line[i] >= 'a' && line[i] <= 'f'))
            return -1;
    if (strncmp(dev, "DeviceID=", 9) == 0) {
        for (int i = 0; i < 4; i++)
            if (strncmp(dev + 9, ids[i], 4) == 0 && (dev[13] == '\0' || isspace((unsigned char)dev[13])))
                return i;
    }
    {
        char text[64];
        strlcpy(text, dev, sizeof text);
        text[strcspn(text, "\r\n")] = '\0';
        j4sys_syslog(LOG_ERR, "unknown device id: %s", text);
    }
    return -2;
}

/* The hex value after a register label ("Config :" or "Alive  :"); 0 when the line is no such line. */
static int register_value(const char* line, const char* label, unsigned long long* value) {
    size_t l = strlen(label);
    char* end;
    const char* p;
    if (strncmp(line, label, l) != 0)
        return 0;
    p = line + l;
    while (*p == ' ' || *p == '\t')
        p++;
    if (!isxdigit((unsigned char)*p))
        return 0;
    errno = 0;
    *value = strtoull(p, &end, 16);
    if (errno == ERANGE)
        *value = ULLONG_MAX;
    return 1;
}

int get_avio_status(void) {
    char path[4096], line[1024];
    FILE* f = open_status(path, sizeof path);
    int bits = 0, cur = -1;

    if (!f) {
        j4sys_syslog(LOG_ERR, "fopen(%s): %m", path);
        return J4SYS_AVIO_NO_STATUS;
    }
    j4sys_avio_status.status = 0;
    while (fgets(line, sizeof line, f)) {
        unsigned long long v;
        int h = board_header(line);
        if (h >= 0) {
            cur = h;
            bits |= 1 << h;
            continue;
        }
        if (h == -2) {
            cur = -1;
            bits |= J4SYS_AVIO_UNKNOWN_DEVICE;
            continue;
        }
        if (register_value(line, "Alive  :", &v) && v <= 0xff && (v & 1)) {
            if (cur < 0) {
                bits |= J4SYS_AVIO_STRAY_ALIVE;
                continue;
            }
            board(cur)->devid = (uint16_t)(J4SYS_DEVID_ZQM + cur);
            board(cur)->alive.c = (unsigned char)v;
            bits |= 0x10 << cur;
        }
    }
    fclose(f);
    j4sys_avio_status.status = 1;
    return bits;
}

int get_avio_config(void) {
    char path[4096], line[1024];
    FILE* f = open_status(path, sizeof path);
    int r = 0, cur = -1;

    if (!f) {
        j4sys_syslog(LOG_ERR, "fopen(%s): %m", path);
        return -1;
    }
    j4sys_avio_status.config = 0;
    while (fgets(line, sizeof line, f)) {
        unsigned long long v;
        int h = board_header(line);
        if (h != -1) {
            cur = h;
            if (h == -2)
                r = -1;
            continue;
        }
        if (register_value(line, "Config :", &v)) {
            if (cur < 0)
                r = -1;
            else
                board(cur)->config = v > 0xffffffffULL ? 0xffffffffu : (uint32_t)v;
        }
    }
    if (r == 0)
        j4sys_avio_status.config = 1;
    fclose(f);
    return r;
}

uint32_t j4sys_get_avio_config(j4sys_avio_devid_t id) {
    if (!j4sys_avio_status.config && get_avio_config() != 0)
        return 0xffffffffu;
    if (id >= J4SYS_DEVID_ZQM && id <= J4SYS_DEVID_K512)
        return board((int)(id - J4SYS_DEVID_ZQM))->config;
    return 0xffffffffu;
}

/* "ZQM-52, KRB-510" from the boards whose bit (shifted by shift) is clear in bits. */
static void list_boards(char* out, size_t len, int bits, int shift) {
    char* comma;
    out[0] = '\0';
    for (int i = 0; i < 4; i++) {
        if (!(bits & (1 << (i + shift)))) {
            strlcat(out, board_name[i], len);
            strlcat(out, ", ", len);
        }
    }
    comma = strrchr(out, ',');
    if (comma)
        *comma = '\0';
}

int j4sys_check_avio(void) {
    const struct timespec pause = {0, 29970030};
    int reads = 0, st = 0, ready = 0, backup = 0;

    j4sys_syslog(LOG_INFO, "waiting for J4Avio to be ready");
    while (reads < 960) {
        st = get_avio_status();
        reads++;
        if (st == J4SYS_AVIO_ALL_ALIVE) {
            j4sys_syslog(LOG_INFO, "J4Avio alive");
            ready = 1;
            break;
        }
        if (st & J4SYS_AVIO_NO_STATUS) {
            j4sys_syslog(LOG_WARNING, "can't get J4Avio status. Emulator ?");
            ready = 1;
            break;
        }
        if (reads == 960 || j4sys_nap(&pause) != 0)
            break;
    }

    if (get_avio_config() == 0) {
        for (int i = 0; i < 4; i++) {
            uint32_t c = board(i)->config;
            j4sys_syslog(LOG_INFO, "%s: Config: %08x", board_name[i], c);
            if (c == 1) {
                j4sys_syslog(LOG_WARNING, "%s: bootup from backup", board_name[i]);
                backup = 1;
            } else if (c != 0) {
                j4sys_syslog(LOG_WARNING, "%s: illegal Config register: %08x", board_name[i], c);
            }
        }
    }

    if (ready) {
        int fps = fps_of(&j4sys_avio_status.zqm), dest = dest_of(&j4sys_avio_status.zqm);
        j4sys_syslog(LOG_INFO, "Frame Frequency: %s, Destination: %s",
                     fps == 1   ? "59.94i"
                     : fps == 2 ? "50i"
                                : "unknown",
                     dest == 1   ? "ZJ"
                     : dest == 2 ? "CN"
                                 : "unknown");
        j4sys_syslog(LOG_INFO, "HDCP handling capability: %s",
                     hdcp_of(&j4sys_avio_status.k511) ? "yes" : "no");
        return backup ? 0 : 1;
    }

    j4sys_syslog(LOG_ERR, "timeout (%d). ", reads / 30);
    {
        char list[64];
        list_boards(list, sizeof list, st, 0);
        if (list[0])
            j4sys_syslog(LOG_INFO, "not found device(s): %s", list);
        /* found but not alive: header bit set, alive bit clear */
        list_boards(list, sizeof list, (st >> 4) | ~st, 0);
        if (list[0])
            j4sys_syslog(LOG_INFO, "not alive device(s): %s", list);
    }
    return 0;
}

static void rescan_unless(uint16_t devid, uint16_t want) {
    if (devid != want) {
        j4sys_syslog(LOG_WARNING, "avio_status is not initialized. rescan status");
        j4sys_check_avio();
    }
}

int j4sys_is_hdcp_handling(void) {
    rescan_unless(j4sys_avio_status.k511.devid, J4SYS_DEVID_K511);
    return hdcp_of(&j4sys_avio_status.k511);
}

ssize_t j4sys_get_dest(char* text, size_t size) {
    const char* code;
    int dest;

    rescan_unless(j4sys_avio_status.zqm.devid, J4SYS_DEVID_ZQM);
    dest = dest_of(&j4sys_avio_status.zqm);
    if (dest == 2) {
        code = "CN";
    } else {
        code = "ZJ";
        if (dest != 1)
            j4sys_syslog(LOG_WARNING, "unknown destination: %d, fallback to \"ZJ\"", dest);
    }
    if (text && size)
        strlcpy(text, code, size);
    j4sys_syslog(LOG_INFO, "Destination: %s", code);
    return (ssize_t)strlen(code);
}

int j4sys_get_fps(void) {
    char dest[8];
    int fps, r;

    j4sys_get_dest(dest, sizeof dest);
    fps = fps_of(&j4sys_avio_status.zqm);
    if (fps == 2) {
        r = 50;
    } else if (fps == 1) {
        r = 59;
    } else {
        r = strcmp(dest, "CN") == 0 ? 50 : 59;
        j4sys_syslog(LOG_WARNING, "unknown fps: %d, fallback to %d", fps, r);
    }
    j4sys_syslog(LOG_INFO, "FPS: %d", r);
    return r;
}

struct serial_ctx {
    char* text;
    size_t size;
    ssize_t length;
};

static void serial_line(char* line, void* p) {
    struct serial_ctx* c = p;
    char* save = NULL;
    char* first = strtok_r(line, " \t:\n", &save);
    char* second;
    if (!first || strcmp(first, "MainSerialNumber") != 0)
        return;
    second = strtok_r(NULL, " \t:\n", &save);
    c->length = (ssize_t)strlcpy(c->text, second ? second : "00000", c->size);
}

ssize_t j4sys_get_serial(char* text, size_t size) {
    static const char command[] = "/usr/bin/CardCmd version -d zqm";
    struct serial_ctx c = {text, size, 0};
    int status, closed;

    if (!text || size == 0)
        return -EFAULT;
    text[0] = '\0';
    if (j4sys_popen_lines(command, 1024, serial_line, &c, &status, &closed) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "popen(\"%s\", \"re\"): %m", command);
        return -e;
    }
    closed = j4sys_console_failure(status, closed);
    return closed ? -closed : c.length;
}

ssize_t j4sys_get_version(char* text, size_t size, time_t* release_time) {
    char path[4096], line[1024];
    const char* version = J4SYS_DEFAULT_VERSION;
    time_t t = 0;
    FILE* f;

    if (!text || !release_time)
        return -EFAULT;
    if (j4sys_syspath(path, sizeof path, J4SYS_VERSION_FILE) < 0)
        return -ENAMETOOLONG;
    /* The release file is a line: read only as a regular file of a few KiB, and its first line is a
     * version only when it is printable text; anything else gives the built-in version, said. */
    f = j4sys_fopen_stored(path, 4096);
    if (!f) {
        j4sys_syslog(LOG_ERR, "%s cannot be read (%m): the version %s is given", path, J4SYS_DEFAULT_VERSION);
    } else {
        struct stat st;
        if (stat(path, &st) != 0)
            j4sys_syslog(LOG_ERR, "stat(%s): %m", path);
        else
            t = st.st_mtime;
        if (fgets(line, sizeof line, f)) {
            size_t i;
            int text = 1;
            line[strcspn(line, "\n")] = '\0';
            for (i = 0; line[i]; i++)
                text = text && (unsigned char)line[i] >= 0x20 && (unsigned char)line[i] < 0x7f;
            if (text && line[0])
                version = line;
            else
                j4sys_syslog(LOG_ERR, "%s holds no version: the version %s is given", path,
                             J4SYS_DEFAULT_VERSION);
        } else {
            j4sys_syslog(LOG_ERR, "%s holds no version: the version %s is given", path,
                         J4SYS_DEFAULT_VERSION);
        }
        fclose(f);
    }
    if (size)
        strlcpy(text, version, size);
    *release_time = t ? t : (time_t)J4SYS_DEFAULT_RELEASE_TIME;
    return (ssize_t)strlen(version);
}

int j4sys_get_gpio(void) {
    char path[4096], line[16];
    long long v;
    FILE* f;

    if (j4sys_livepath(path, sizeof path, J4SYS_GPIO_FILE) < 0)
        return -ENAMETOOLONG;
    f = fopen(path, "re");
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "fopen(%s): %m", path);
        return -e;
    }
    errno = 0;
    if (!fgets(line, sizeof line, f)) {
        int e = errno ? errno : EIO;
        errno = e;
        j4sys_syslog(LOG_ERR, "fgets(%s): %m", path);
        fclose(f);
        return -e;
    }
    fclose(f);
    v = strtoll(line, NULL, 16);
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return (int)v;
}

J4SYS_STEP_FOR_TESTS(get_avio_status);
J4SYS_STEP_FOR_TESTS(get_avio_config);
