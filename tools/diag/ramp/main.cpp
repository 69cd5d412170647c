// ramp: writes a still test picture straight into the framebuffer and leaves it there.
#include "RampDraw.h"

#include <j4sys.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int usage() {
    printf("usage: ramp [-d <device>] [-ramp] [-color]\n");
    printf("       -ramp  ramp\n");
    printf("       -color 75 color bar\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    ramp::Pattern pattern = ramp::Pattern::Ramp;
    int c;
    while ((c = getopt(argc, argv, "p:t:")) != -1) {
        // Only -p with a known name gets past this; when it is repeated, the last one counts.
        if (c != 'p' || !ramp::pattern_of(optarg, &pattern))
            return usage();
    }
    // Leftover operands are refused before the device is touched.
    if (optind < argc)
        return usage();

    char dev[4096];
    if (j4sys_livepath(dev, sizeof dev, "/dev/fb0") < 0) {
        printf("# cannot open %s\n", "/dev/fb0");
        return 1;
    }
    int fd = open(dev, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        printf("# cannot open %s\n", dev);
        return 1;
    }
    fb_fix_screeninfo fix{};
    if (ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
        printf("# cannot get fix screnninfo\n");
        close(fd);
        return 1;
    }
    // MAP_SHARED makes the writes reach the device; a private mapping would keep them in this
    // process. The same smem_len bounds the drawing and is needed again for munmap.
    void* mem = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) {
        printf("# cannot mmap fb\n");
        close(fd);
        return 1;
    }
    fb_var_screeninfo var{};
    // From here on a failure has to undo both the mapping and the descriptor.
    if (ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0) {
        printf("# cannot get var screnninfo\n");
        munmap(mem, fix.smem_len);
        close(fd);
        return 1;
    }
    ramp::draw(ramp::frame_of(static_cast<uint8_t*>(mem), fix, var), pattern);
    // A mapping stays valid after its descriptor is closed, but it may only go once draw() has
    // returned.
    close(fd);
    munmap(mem, fix.smem_len);
    // A drawn picture is a success.
    return 0;
}
