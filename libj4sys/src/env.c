/* Library frame: initialisation, the three roots from the environment and the directory helpers. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_build_date.h"
#include "j4sys_time.h"

#include <errno.h>
#include <fts.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

#ifndef J4SYS_VERSION_STRING
#define J4SYS_VERSION_STRING "V0.34 r12603"
#endif

const char j4sys_version[] = J4SYS_VERSION_STRING;
const char j4sys_date[] = J4SYS_BUILD_DATE;

static int initialized;
static char *env_path_root;
static char *env_path_prefix;
static char *env_path_data;

static char *concat_exact(const char *a, const char *b)
{
    size_t la = strlen(a), lb = strlen(b);
    char *s = malloc(la + lb + 1);
    if (!s)
        return NULL;
    memcpy(s, a, la);
    memcpy(s + la, b, lb + 1);
    return s;
}

int env_init(void)
{
    const char *root = getenv("QV_ROOT");
    const char *prefix = getenv("QV_PREFIX");
    const char *data = getenv("QV_DATA");

    env_path_root = strdup(root ? root : "");
    if (!env_path_root) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "strdup(path_root)");
        return -e;
    }
    env_path_prefix = concat_exact(env_path_root, prefix ? prefix : "/usr");
    if (!env_path_prefix) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "malloc(path_prefix)");
        return -e;
    }
    env_path_data = concat_exact(env_path_root, data ? data : "/orvanta");
    if (!env_path_data) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "malloc(path_data)");
        return -e;
    }
    return 0;
}

void env_free(void)
{
    free(env_path_root);
    env_path_root = NULL;
    free(env_path_prefix);
    env_path_prefix = NULL;
    free(env_path_data);
    env_path_data = NULL;
}

int j4sys_init(void)
{
    int r;
    if (initialized)
        return 0;
    j4sys_syslog(LOG_INFO, "j4sys %s built on %s", j4sys_version, j4sys_date);
    r = env_init();
    if (r < 0)
        return r;
    initialized = 1;
    j4sys_follow_timezone();
    return 0;
}

void j4sys_exit(void)
{
    env_free();
    initialized = 0;
}

static ssize_t copy_env(const char *value, char *buf, size_t len)
{
    if (!value)
        return -200;
    if (!buf)
        return (ssize_t)strlen(value);
    if (len == 0)
        return 0;
    return (ssize_t)strlcpy(buf, value, len);
}

ssize_t j4sys_getenv_qv_root(char *buf, size_t len) { return copy_env(env_path_root, buf, len); }
ssize_t j4sys_getenv_qv_prefix(char *buf, size_t len) { return copy_env(env_path_prefix, buf, len); }
ssize_t j4sys_getenv_qv_data(char *buf, size_t len) { return copy_env(env_path_data, buf, len); }

/* The root for building system paths: empty until the library is initialised. */
const char *j4sys_root_or_empty(void) { return env_path_root ? env_path_root : ""; }

int j4sys_mkdir(const char *path, mode_t mode)
{
    char *copy, *p;

    if (!path)
        return -1;
    copy = strndup(path, 4096);
    if (!copy) {
        j4sys_syslog(LOG_ERR, "strndup(%s, %d): %m", path, 4096);
        return -1;
    }
    p = copy;
    if (*p == '/')
        p++;
    for (; (p = strchr(p, '/')) != NULL; p++) {
        *p = '\0';
        if (mkdir(copy, mode) != 0 && errno != EEXIST) {
            j4sys_syslog(LOG_ERR, "mkdir(%s, %04o): %m", copy, (unsigned)mode);
            free(copy);
            return -1;
        }
        *p = '/';
        if (p[1] == '\0')
            break;
    }
    if (mkdir(copy, mode) != 0 && errno != EEXIST) {
        j4sys_syslog(LOG_ERR, "mkdir(%s, %04o): %m", copy, (unsigned)mode);
        free(copy);
        return -1;
    }
    /* An existing non-directory at the end is not a directory tree. */
    {
        struct stat st;
        if (stat(copy, &st) != 0 || !S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            j4sys_syslog(LOG_ERR, "mkdir(%s, %04o): %m", copy, (unsigned)mode);
            free(copy);
            return -1;
        }
    }
    free(copy);
    return 0;
}

int j4sys_rm_r(const char *path)
{
    char *argv[2];
    FTS *fts;
    FTSENT *e;
    int err;

    if (!path)
        return EFAULT;
    if (*path == '\0')
        return ENOENT;

    argv[0] = (char *)path;
    argv[1] = NULL;
    fts = fts_open(argv, FTS_PHYSICAL | FTS_NOSTAT | FTS_XDEV, NULL);
    if (!fts) {
        err = errno;
        j4sys_syslog(LOG_ERR, "fts_open  %s: %m", path);
        return err;
    }
    errno = 0;
    while ((e = fts_read(fts)) != NULL) {
        switch (e->fts_info) {
        case FTS_D:
            break;
        case FTS_DP:
            if (rmdir(e->fts_accpath) != 0) {
                err = errno;
                j4sys_syslog(LOG_ERR, "rmdir %s: %m", e->fts_path);
                fts_close(fts);
                return err;
            }
            break;
        case FTS_F:
        case FTS_SL:
        case FTS_SLNONE:
        case FTS_DEFAULT:
        case FTS_NS:
        case FTS_NSOK:
            if (unlink(e->fts_accpath) != 0) {
                err = errno;
                j4sys_syslog(LOG_ERR, "unlink %s: %m", e->fts_path);
                fts_close(fts);
                return err;
            }
            break;
        case FTS_DC:
            j4sys_syslog(LOG_WARNING, "circular directory structure: %s", e->fts_path);
            break;
        case FTS_ERR:
            j4sys_syslog(LOG_ERR, "traversal failed: %s: %s", e->fts_path, strerror(e->fts_errno));
            break;
        case FTS_DNR:
            break;
        default:
            j4sys_syslog(LOG_ERR, "unspected failure: fts_info=%d: %s", e->fts_info, e->fts_path);
            break;
        }
        errno = 0;
    }
    err = errno;
    if (err != 0)
        j4sys_syslog(LOG_ERR, "fts_read %s: %m", path);
    if (fts_close(fts) != 0)
        j4sys_syslog(LOG_ERR, "fts_close: %s: %m", path);
    return err;
}
