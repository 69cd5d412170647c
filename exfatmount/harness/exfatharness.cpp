// Runs the exFAT module on an image file or device without FUSE: mounts it through the host layer,
// runs one command and unmounts. Output is one "key=value" line per fact, for tests and by hand.
//
//   exfatharness [-o option,...] <image> mount      geometry and counts of the mounted volume
//   exfatharness [-o option,...] <image> alloc <n>  grows a new contiguous file by n clusters and
//                                                   prints its first cluster (the clusters stay used)
//
// Options: ro, sync, count_free, count_free_EB, alloc_EB, checkdirty, updatedirty, checkroot,
// waitonfat, charset=<n>, policy=<n>, EB=<KiB>, eraseblock=<sectors>, gmtoff=<seconds>.
#include <exfat/exfatfs.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: exfatharness [-o options] <image> mount|alloc <n>\n");
    return 1;
}

bool parse_options(const std::string& opts, exfatfs_args* a, int* mntflag) {
    size_t pos = 0;
    while (pos <= opts.size()) {
        size_t comma = opts.find(',', pos);
        std::string item = opts.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? opts.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        std::string key = item, value;
        size_t eq = item.find('=');
        if (eq != std::string::npos) {
            key = item.substr(0, eq);
            value = item.substr(eq + 1);
        }
        char* end = nullptr;
        long num = value.empty() ? 0 : std::strtol(value.c_str(), &end, 0);
        if (!value.empty() && *end)
            return false;
        if (key == "ro") *mntflag |= MNT_RDONLY;
        else if (key == "sync") *mntflag |= MNT_SYNCHRONOUS;
        else if (key == "count_free") a->flags |= MSDOSFSMNT_COUNTFREE;
        else if (key == "count_free_EB") a->flags |= EXFATFSMNT_COUNTFREE_EB;
        else if (key == "alloc_EB") a->flags |= EXFATFSMNT_ALLOC_EB;
        else if (key == "checkdirty") a->flags |= EXFATFSMNT_CHECKDIRTY;
        else if (key == "updatedirty") a->flags |= EXFATFSMNT_UPDATEDIRTY;
        else if (key == "checkroot") a->flags |= MSDOSFSMNT_CHECKROOT;
        else if (key == "waitonfat") a->flags |= MSDOSFS_WAITONFAT;
        else if (key == "charset") a->charset = static_cast<uint32_t>(num);
        else if (key == "policy") a->alloc_policy = static_cast<uint32_t>(num);
        else if (key == "EB") a->EB = static_cast<uint32_t>(num);
        else if (key == "eraseblock") a->eraseblock = static_cast<uint32_t>(num);
        else if (key == "gmtoff") a->gmtoff = static_cast<int32_t>(num);
        else return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    int i = 1;
    exfatfs_args args{};
    args.flags = MSDOSFSMNT_LONGNAME;
    args.mask = args.dirmask = 0777;
    args.charset = 1;
    args.alloc_policy = EXFAT_ALLOC_R;
    int mntflag = 0;
    if (i + 1 < argc && std::strcmp(argv[i], "-o") == 0) {
        if (!parse_options(argv[i + 1], &args, &mntflag))
            return usage();
        i += 2;
    }
    if (i + 1 >= argc)
        return usage();
    const char* image = argv[i];
    std::string cmd = argv[i + 1];
    args.fspec = image;

    ukdev* dev;
    int err = ukdev_open(image, mntflag & MNT_RDONLY, &dev);
    if (err) {
        std::printf("error=%d\n", err);
        return 2;
    }
    exfatfsmount* pmp;
    err = msdosfs_mountfs(dev, mntflag, &args, &pmp);
    if (err) {
        std::printf("error=%d\n", err);
        ukdev_close(dev);
        return 2;
    }
    int rc = 0;
    if (cmd == "mount") {
        std::printf("sector_size=%u\ncluster_size=%llu\ncluster_count=%llu\nroot_cluster=%llu\n", pmp->pm_BytesPerSec,
                    static_cast<unsigned long long>(pmp->pm_bpcluster),
                    static_cast<unsigned long long>(pmp->pm_ClusterCount),
                    static_cast<unsigned long long>(pmp->pm_rootdirblk));
        std::printf("free_clusters=%llu\nfree_eb_clusters=%llu\neb_size=%u\nflags=0x%x\n",
                    static_cast<unsigned long long>(pmp->pm_freeclustercount),
                    static_cast<unsigned long long>(pmp->pm_freeclustercountEB), pmp->pm_EBsize, pmp->pm_flags);
    } else if (cmd == "alloc" && i + 2 < argc) {
        denode node;
        node.de_pmp = pmp;
        uint32_t n = static_cast<uint32_t>(std::strtoul(argv[i + 2], nullptr, 0));
        uint32_t first = 0;
        err = extendfile(&node, n, nullptr, &first, 0);
        if (err) {
            std::printf("error=%d\n", err);
            rc = 2;
        } else {
            std::printf("first_cluster=%u\nnofatchain=%d\n", first, de_nofat(&node) ? 1 : 0);
        }
    } else {
        rc = usage();
    }
    int ferr = flush_allocationbitmap_entry(pmp);
    exfatfs_freemount(pmp);
    int cerr = ukdev_close(dev);
    if ((ferr || cerr) && rc == 0) {
        std::printf("error=%d\n", ferr ? ferr : cerr);
        rc = 2;
    }
    return rc;
}
