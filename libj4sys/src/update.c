/* Software update: the local package repository, unpacking of the checked package into it, the pre
 * and post scripts, the package and group updates, and the firmware of the card's boards; all tools
 * run through the command service. Also the zip and unzip exit-code texts and the font-cache refresh. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_update.h"
#include "steps.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

/* The repository directory as the repository file names it (a system path, below QV_ROOT on disk). */
static char repodir[4096];

static const char* const zip_error[19] = {
    "normal; no errors or warnings detected.",
    "unknown error",
    "unexpected end of zip file.",
    "a generic error in the zipfile format was detected. Processing may have completed successfully anyway; "
    "some broken zipfiles created by other archivers have simple work-arounds.",
    "zip was unable to allocate memory for one or more buffers during program initialization.",
    "a severe error in the zipfile format was detected. Processing probably failed immediately.",
    "entry too large to be processed (such as input files larger than 2 GB when not using Zip64 or trying to "
    "read an existing archive that is too large) or entry too large to be split with zipsplit",
    "invalid comment format",
    "zip -T failed or out of memory",
    "the user aborted zip prematurely with control-C (or similar)",
    "zip encountered an error while using a temp file",
    "read or seek error",
    "zip has nothing to do",
    "missing or empty zip file",
    "error writing to a file",
    "zip was unable to create a file to write to",
    "bad command line parameters",
    "unkown error",
    "zip could not open a specified file to read",
};

static const char* const unzip_error[17] = {
    "normal; no errors or warnings detected.",
    "one or more warning errors were encountered, but processing completed successfully anyway. This "
    "includes "
    "zipfiles where one or more files was skipped due to unsupported compression method or encryption with "
    "an "
    "unknown password.",
    "a generic error in the zipfile format was detected. Processing may have completed successfully anyway; "
    "some broken zipfiles created by other archivers have simple work-arounds.",
    "a severe error in the zipfile format was detected. Processing probably failed immediately.",
    "unzip was unable to allocate memory for one or more buffers during program initialization.",
    "unzip was unable to allocate memory or unable to obtain a tty to read the decryption password(s).",
    "unzip was unable to allocate memory during decompression to disk.",
    "unzip was unable to allocate memory during in-memory decompression.",
    "[currently not used]",
    "the specified zipfiles were not found.",
    "invalid options were specified on the command line.",
    "no matching files were found.",
    "the disk is (or was) full during extraction.",
    "the end of the ZIP archive was encountered prematurely.",
    "the user aborted unzip prematurely with control-C (or similar)",
    "testing or extraction of one or more files failed due to unsupported compression methods or unsupported "
    "decryption.",
    "no files were found due to bad decryption password(s). (If even one file is successfully processed, "
    "however, the exit status is 1.)",
};

static const char unknown_error[] = "unkonwn error";

const char* j4sys_zip_strerror(int code) {
    return code >= 0 && code <= 18 ? zip_error[code] : unknown_error;
}

const char* j4sys_unzip_strerror(int code) {
    if (code >= 0 && code <= 11)
        return unzip_error[code];
    if (code == 50 || code == 51)
        return unzip_error[code - 38];
    if (code >= 80 && code <= 82)
        return unzip_error[code - 66];
    return unknown_error;
}

int j4sys_update_cleanup(void) {
    return 0;
}

/* A failed command request as a negative errno value. */
static int request_failed(int r) {
    return r < -1 ? r : (errno ? -errno : -EIO);
}

ssize_t get_repodir(void) {
    char path[4096], line[1024];
    FILE* f;
    ssize_t r = -200;
    int in_section = 0;

    if (j4sys_syspath(path, sizeof path, J4SYS_UPDATE_REPO_FILE) < 0)
        return -ENAMETOOLONG;
    f = fopen(path, "re");
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "fopen(" J4SYS_UPDATE_REPO_FILE ")");
        return -e;
    }
    repodir[0] = '\0';
    while (fgets(line, sizeof line, f)) {
        if (!in_section) {
            in_section = strcmp(line, "[j4-package]\n") == 0;
            continue;
        }
        if (line[0] == '\n')
            break;
        {
            char *save = NULL, *key = strtok_r(line, "=\n", &save), *value = strtok_r(NULL, "=\n", &save);
            size_t vl;
            if (!key || strncmp(key, "baseurl", 7) != 0 || !value)
                continue;
            while (*value == ' ' || *value == '\t')
                value++;
            vl = strlen(value);
            while (vl > 0 && (value[vl - 1] == ' ' || value[vl - 1] == '\t' || value[vl - 1] == '\r'))
                value[--vl] = '\0';
            if (vl <= 6) {
                j4sys_syslog(LOG_ERR, "baseurl is shorter than 7: %ld", (long)vl);
                r = -201;
            } else if (strncmp(value, "file://", 7) != 0 || value[7] != '/') {
                /* Only a local directory can be emptied and filled by the update. */
                j4sys_syslog(LOG_ERR, "baseurl is not a local directory: %s", value);
                r = -201;
            } else if (strlcpy(repodir, value + 7, sizeof repodir) >= sizeof repodir) {
                j4sys_syslog(LOG_ERR, "len is short: l = %ld, r = %d, len = %ld", (long)(vl - 7),
                             (int)sizeof repodir, (long)sizeof repodir);
                repodir[0] = '\0';
                r = -202;
            } else {
                r = (ssize_t)strlen(repodir);
            }
            break;
        }
    }
    fclose(f);
    j4sys_syslog(LOG_INFO, "repo directory: %s", repodir);
    return r;
}

/* The repository directory on disk; -EINVAL when it is not known or not strictly inside the root. */
static int repo_path(char* buf, size_t len) {
    char root[4096];
    if (!repodir[0] || j4sys_syspath(buf, len, repodir) < 0)
        return -EINVAL;
    if (j4sys_getenv_qv_root(root, sizeof root) < 0 || !root[0])
        strlcpy(root, "/", sizeof root);
    if (!j4sys_path_within(root, buf)) {
        j4sys_syslog(LOG_ERR, "repository directory refused: %s", buf);
        return -EINVAL;
    }
    return 0;
}

int j4sys_update_prepare(void) {
    static const char clean[] = "/usr/bin/yum --disablerepo=* --enablerepo=j4-package clean all";
    char dir[4096];
    ssize_t l;
    int r, status;

    l = get_repodir();
    if (l < 0)
        return (int)l;
    r = repo_path(dir, sizeof dir);
    if (r != 0)
        return r;
    r = j4sys_rm_r(dir);
    if (r != 0 && r != ENOENT)
        return -r;
    if (j4sys_mkdir(dir, 0755) != 0)
        return errno ? -errno : -EIO;
    status = j4sys_system(clean);
    if (status < 0)
        return request_failed(status);
    if (J4SYS_WSIG(status))
        return status;
    if (J4SYS_WEXIT(status)) {
        j4sys_syslog(LOG_ERR, "yum clean all: exited %d", J4SYS_WEXIT(status));
        return J4SYS_WEXIT(status);
    }
    return 0;
}

int j4sys_update_unzip(const char* package) {
    char dir[4096];
    int r, status;

    if (!package)
        return -EFAULT;
    r = repo_path(dir, sizeof dir);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "unzip(%s): no prepared repository directory", package);
        return r;
    }
    r = j4sys_update_package_check(package);
    if (r != 0)
        return r;
    {
        const char* argv[] = {"/usr/bin/unzip", "-q", "-o", package, "-d", dir, NULL};
        status = j4sys_system_argv(argv);
    }
    if (status < 0)
        return request_failed(status);
    if (J4SYS_WSIG(status))
        return status;
    if (J4SYS_WEXIT(status)) {
        j4sys_syslog(LOG_ERR, "unzip(%s): %s", package, j4sys_unzip_strerror(J4SYS_WEXIT(status)));
        return J4SYS_WEXIT(status);
    }
    return 0;
}

int run_scripts(const char* which) {
    char dir[4096], text[256];
    char *scripts = NULL, *quoted, *command = NULL;
    int status, code;

    if (!which)
        return -EFAULT;
    if (repo_path(dir, sizeof dir) != 0)
        return -EINVAL;
    if (asprintf(&scripts, "%s/%s.d", dir, which) < 0) {
        scripts = NULL;
        j4sys_syslog(LOG_ERR, "asprintf(/usr/sbin/rc-update %s/%s.d): %m", dir, which);
        return -ENOMEM;
    }
    quoted = j4sys_shell_quote_dup(scripts);
    if (!quoted || asprintf(&command, "/usr/sbin/rc-update %s", quoted) < 0) {
        int e = errno ? errno : ENOMEM;
        j4sys_syslog(LOG_ERR, "asprintf(/usr/sbin/rc-update %s/%s.d): %m", dir, which);
        free(quoted);
        free(scripts);
        return -e;
    }
    free(quoted);
    free(scripts);
    status = j4sys_system(command);
    free(command);
    if (status < 0)
        return request_failed(status);
    code = str_exit_status(text, sizeof text, 0, "rc-update", status);
    j4sys_syslog(LOG_INFO, "%s", text);
    return code;
}

struct yum_ctx {
    int yum_errno;
};

static void yum_line(char* line, void* p) {
    struct yum_ctx* c = p;
    const char* e = strstr(line, "[Errno ");
    if (e) {
        long v = strtol(e + 7, NULL, 10);
        c->yum_errno = v > INT_MAX ? INT_MAX : (v < 0 ? 0 : (int)v);
    }
    if (strncmp(line, "Error:", 6) == 0)
        j4sys_syslog(LOG_ERR, "%s", line);
}

int update_yum(const char* command) {
    struct yum_ctx c = {0};
    int status, closed;

    if (!command)
        return EFAULT;
    if (j4sys_popen_lines(command, 8192, yum_line, &c, &status, &closed) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "popen(\"%s\", \"re\"): %m", command);
        return e;
    }
    if (J4SYS_WSIG(status) || J4SYS_WEXIT(status) || closed != 0)
        return c.yum_errno ? c.yum_errno : 200;
    return 0;
}

int j4sys_update_step1(void) {
    run_scripts("pre");
    return update_yum("/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y update");
}

int j4sys_update_step2(void) {
    return update_yum("/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y groupupdate j4");
}

static int firmware_dir(char* buf, size_t len) {
    char prefix[4096];
    if (j4sys_getenv_qv_prefix(prefix, sizeof prefix) < 0 ||
        snprintf(buf, len, "%s%s", prefix, J4SYS_FIRMWARE_DIR) >= (int)len)
        return -ENAMETOOLONG;
    return 0;
}

static long hex_field(const char* s) {
    long long v;
    if (*s == '(')
        s++;
    v = strtoll(s, NULL, 16);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (long)v);
}

ssize_t get_firmware_package_version(char* text, size_t size) {
    char dir[4096], path[4200], line[80];
    long major = 0, minor = 0, build = 0;
    FILE* f;

    if (firmware_dir(dir, sizeof dir) != 0)
        return -1;
    snprintf(path, sizeof path, "%s/j4_version.h", dir);
    f = fopen(path, "re");
    if (!f) {
        j4sys_syslog(LOG_ERR, "%s: %m", path);
        return -1;
    }
    while (fgets(line, sizeof line, f)) {
        char* fld[3];
        if (j4sys_split_fields(line, " \t\n", fld, 3) < 3)
            continue;
        if (strcmp(fld[1], "NORMAL_MAJOR_VERSION") == 0)
            major = hex_field(fld[2]);
        else if (strcmp(fld[1], "NORMAL_MINOR_VERSION") == 0)
            minor = hex_field(fld[2]);
        else if (strcmp(fld[1], "NORMAL_BUILD_NUMBER") == 0)
            build = hex_field(fld[2]);
    }
    fclose(f);
    return snprintf(text, size, "%02lx.%02lx.%02lx", major & 0xffffffffL, minor & 0xffffffffL,
                    build & 0xffffffffL);
}

struct version_ctx {
    char* text;
    size_t size;
    ssize_t length;
};

static void version_line(char* line, void* p) {
    struct version_ctx* c = p;
    char* save = NULL;
    char* first = strtok_r(line, " \t:\n", &save);
    char* second;
    if (!first || strncmp(first, "NORMAL", 6) != 0)
        return;
    second = strtok_r(NULL, " \t:\n", &save);
    if (second)
        c->length = (ssize_t)strlcpy(c->text, second, c->size);
}

ssize_t get_firmware_version(const char* slot, char* text, size_t size) {
    struct version_ctx c = {text, size, 0};
    char* command = NULL;
    int status, closed;

    if (!slot || !text || size == 0)
        return -EFAULT;
    text[0] = '\0';
    if (asprintf(&command, "/usr/bin/CardCmd version -d %s", slot) < 0) {
        j4sys_syslog(LOG_ERR, "asprintf(/usr/bin/CardCmd version -d %s): %m", slot);
        return -ENOMEM;
    }
    if (j4sys_popen_lines(command, 1024, version_line, &c, &status, &closed) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "popen(\"%s\", \"re\"): %m", command);
        free(command);
        return -e;
    }
    free(command);
    closed = j4sys_console_failure(status, closed);
    return closed ? -closed : c.length;
}

/* Flashes one board; 0, 200 + status or code, 301 + close result, or a positive errno when the card
 * console cannot be started (the board is then not flashed, which is a failure too). */
static int flash_board(const char* slot) {
    char* command = NULL;
    int status, closed;

    if (asprintf(&command, "/usr/bin/CardCmd flash_normal_update -d %s", slot) < 0) {
        j4sys_syslog(LOG_ERR, "asprintf(/usr/bin/CardCmd flash_normal_update -d %s): %m", slot);
        return ENOMEM;
    }
    if (j4sys_popen_lines(command, 1024, NULL, NULL, &status, &closed) != 0) {
        int e = errno ? errno : EIO;
        j4sys_syslog(LOG_ERR, "popen(\"%s\", \"re\"): %m", command);
        free(command);
        return e;
    }
    free(command);
    return j4sys_console_failure(status, closed);
}

int j4sys_update_step3(void) {
    static const char* const slots[4] = {"zqm", "k510", "k511", "k512"};
    char dir[4096], package[16], installed[16];
    int result = 0;

    if (firmware_dir(dir, sizeof dir) != 0 || chdir(dir) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "chdir /usr/share/orvanta/firmware");
        return e;
    }
    if (get_firmware_package_version(package, sizeof package) < 0)
        return -1;
    for (int i = 0; i < 4; i++) {
        ssize_t l = get_firmware_version(slots[i], installed, sizeof installed);
        int r;
        if (l > 0 && installed[0] && package[0] && strcasecmp(installed, package) == 0) {
            j4sys_syslog(LOG_INFO, "%s firmware version %s is already installed", slots[i], installed);
            continue;
        }
        r = flash_board(slots[i]);
        if (r != 0)
            result = r;
    }
    run_scripts("post");
    return result;
}

int j4sys_font_cache_update(void) {
    int status = j4sys_system("fc-cache");
    if (status < 0)
        return request_failed(status);
    if (J4SYS_WSIG(status))
        return status;
    return J4SYS_WEXIT(status);
}

J4SYS_STEP_FOR_TESTS(get_repodir);
J4SYS_STEP_FOR_TESTS(run_scripts);
J4SYS_STEP_FOR_TESTS(update_yum);
J4SYS_STEP_FOR_TESTS(get_firmware_version);
J4SYS_STEP_FOR_TESTS(get_firmware_package_version);
