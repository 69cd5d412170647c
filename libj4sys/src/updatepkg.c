/* Checks of an update package before anything of it is unpacked: its name, a detached signature
 * verified against the product's public key, and every entry of its zip directory (no absolute
 * names, no ".." components, no symbolic links). */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_update.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

static const char name_prefix[] = "VTX-310_";
static const char name_suffix[] = "_update_package.zip";

static int name_ok(const char* base) {
    size_t l = strlen(base), pl = strlen(name_prefix), sl = strlen(name_suffix);
    if (l <= pl + sl || strncmp(base, name_prefix, pl) != 0 || strcmp(base + l - sl, name_suffix) != 0)
        return 0;
    for (size_t i = pl; i < l - sl; i++) {
        char c = base[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-'))
            return 0;
    }
    return 1;
}

static int regular_file(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISREG(st.st_mode);
}

static int verify_signature(const char* package) {
    char key_path[4096], prefix[4096];
    char* sig_path = NULL;
    unsigned char sig[8192], buf[65536];
    size_t sig_len;
    EVP_PKEY* key = NULL;
    EVP_MD_CTX* ctx = NULL;
    FILE* f;
    int r = -EBADMSG;
    ssize_t n;
    int fd = -1;

    if (j4sys_getenv_qv_prefix(prefix, sizeof prefix) < 0 ||
        snprintf(key_path, sizeof key_path, "%s%s", prefix, J4SYS_UPDATE_KEY) >= (int)sizeof key_path)
        return -ENOKEY;
    f = fopen(key_path, "re");
    if (f) {
        key = PEM_read_PUBKEY(f, NULL, NULL, NULL);
        fclose(f);
    }
    if (!key) {
        j4sys_syslog(LOG_ERR, "update package: no public key in %s", key_path);
        return -ENOKEY;
    }
    if (asprintf(&sig_path, "%s.sig", package) < 0) {
        EVP_PKEY_free(key);
        return -ENOMEM;
    }
    if (!regular_file(sig_path) || !(f = fopen(sig_path, "re"))) {
        j4sys_syslog(LOG_ERR, "update package %s: no signature file", package);
        goto out;
    }
    sig_len = fread(sig, 1, sizeof sig, f);
    fclose(f);
    if (sig_len == 0 || sig_len == sizeof sig) {
        j4sys_syslog(LOG_ERR, "update package %s: unusable signature file", package);
        goto out;
    }
    ctx = EVP_MD_CTX_new();
    fd = open(package, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (!ctx || fd < 0 || EVP_DigestVerifyInit(ctx, NULL, EVP_sha256(), NULL, key) != 1) {
        j4sys_syslog(LOG_ERR, "update package %s: cannot verify: %m", package);
        goto out;
    }
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        if (EVP_DigestVerifyUpdate(ctx, buf, (size_t)n) != 1)
            goto out;
    }
    if (n < 0) {
        j4sys_syslog(LOG_ERR, "update package %s: read: %m", package);
        goto out;
    }
    if (EVP_DigestVerifyFinal(ctx, sig, sig_len) == 1)
        r = 0;
    else
        j4sys_syslog(LOG_ERR, "update package %s: signature does not match", package);
out:
    if (fd >= 0)
        close(fd);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    free(sig_path);
    return r;
}

static uint16_t le16(const unsigned char* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}
static uint32_t le32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static int entry_name_ok(const unsigned char* name, size_t len) {
    size_t start = 0;
    if (len == 0 || memchr(name, '\0', len) || name[0] == '/' || name[0] == '\\')
        return 0;
    for (size_t i = 0; i <= len; i++) {
        if (i == len || name[i] == '/' || name[i] == '\\') {
            if (i - start == 2 && name[start] == '.' && name[start + 1] == '.')
                return 0;
            start = i + 1;
        }
    }
    return 1;
}

/* Reads len bytes at off; 0 or -1. */
static int read_at(int fd, void* buf, size_t len, off_t off) {
    size_t done = 0;
    while (done < len) {
        ssize_t n = pread(fd, (char*)buf + done, len - done, off + (off_t)done);
        if (n <= 0)
            return -1;
        done += (size_t)n;
    }
    return 0;
}

/* Walks the central directory of the archive; 0, -ENOEXEC (not a zip archive this code reads) or
 * -EPERM (an unsafe entry). Archives in the 64-bit format are not read. */
static int check_entries(const char* package) {
    unsigned char tail[65557];
    unsigned char* cd = NULL;
    struct stat st;
    size_t tail_len, pos;
    uint32_t cd_size, cd_off;
    unsigned entries, seen = 0;
    int fd, r = -ENOEXEC;
    long eocd = -1;

    fd = open(package, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 22)
        goto out;
    tail_len = (size_t)(st.st_size < (off_t)sizeof tail ? st.st_size : (off_t)sizeof tail);
    if (read_at(fd, tail, tail_len, st.st_size - (off_t)tail_len) != 0)
        goto out;
    for (pos = tail_len - 22 + 1; pos-- > 0;) {
        if (le32(tail + pos) == 0x06054b50 && pos + 22 + le16(tail + pos + 20) == tail_len) {
            eocd = (long)pos;
            break;
        }
    }
    if (eocd < 0)
        goto out;
    entries = le16(tail + eocd + 10);
    cd_size = le32(tail + eocd + 12);
    cd_off = le32(tail + eocd + 16);
    if (entries == 0xffff || cd_size == 0xffffffffu || cd_off == 0xffffffffu ||
        (off_t)cd_off + (off_t)cd_size > st.st_size)
        goto out;
    cd = malloc(cd_size ? cd_size : 1);
    if (!cd || read_at(fd, cd, cd_size, cd_off) != 0)
        goto out;
    for (pos = 0; pos + 46 <= cd_size; seen++) {
        size_t nlen, xlen, clen;
        unsigned host;
        uint32_t ext;
        if (le32(cd + pos) != 0x02014b50)
            goto out;
        host = cd[pos + 5];
        nlen = le16(cd + pos + 28);
        xlen = le16(cd + pos + 30);
        clen = le16(cd + pos + 32);
        ext = le32(cd + pos + 38);
        if (pos + 46 + nlen + xlen + clen > cd_size)
            goto out;
        if (!entry_name_ok(cd + pos + 46, nlen)) {
            j4sys_syslog(LOG_ERR, "update package %s: entry %.*s refused", package, (int)nlen, cd + pos + 46);
            r = -EPERM;
            goto out;
        }
        if (host == 3 && ((ext >> 16) & S_IFMT) == S_IFLNK) {
            j4sys_syslog(LOG_ERR, "update package %s: symbolic link %.*s refused", package, (int)nlen,
                         cd + pos + 46);
            r = -EPERM;
            goto out;
        }
        pos += 46 + nlen + xlen + clen;
    }
    if (seen == entries && pos == cd_size)
        r = 0;
out:
    if (r == -ENOEXEC)
        j4sys_syslog(LOG_ERR, "update package %s: not a zip archive that can be checked", package);
    free(cd);
    if (fd >= 0)
        close(fd);
    return r;
}

int j4sys_update_package_check(const char* package) {
    const char* base;
    int r;

    if (!package)
        return -EFAULT;
    base = strrchr(package, '/');
    base = base ? base + 1 : package;
    if (!name_ok(base) || !regular_file(package)) {
        j4sys_syslog(LOG_ERR, "update package %s: not a regular file named %s<version>%s", package,
                     name_prefix, name_suffix);
        return -EINVAL;
    }
    r = verify_signature(package);
    if (r != 0)
        return r;
    return check_entries(package);
}
