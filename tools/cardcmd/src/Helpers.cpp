// Helpers every console command shares: model names, the small text parsers, the hexadecimal dump, the
// usage printer, the trace scope and the driver's maintenance switch.
#include <cardcmd/CardCmd.h>

#include <J4Avio/J4AvioDef.h>
#include <j4avio_seam/DriverIoctl.h>
#include <j4avio_seam/DriverPort.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// The console reaches the driver through the card library's port when the loaded library offers it
// (the card library does; the emulation has no driver and no port), else through the system calls.
namespace j4avio {
// Turns command-line text into numbers and codes, formats console output, and switches the
// driver's maintenance mode. The parsers keep no state and answer bad input in their own ways: an
// error code, a default or zero. FuncTrace prints one line when a scope is entered and one when it
// is left. The weak declaration here leaves driverPort with a null address when no loaded library
// defines it, which SetDriverMaintenance tests before choosing its route.
DriverPort& driverPort() __attribute__((weak));
}

// Matches the low 16 bits alone, so higher bits in typeCode do not change the name.
const char* BoardTypeName(std::uint32_t typeCode) {
    switch (typeCode & 0xFFFF) {
    case J4AVIO_DEVICE_ZQM52:
        return "ZQM-52";
    case J4AVIO_DEVICE_KRB510:
        return "KRB-510";
    case J4AVIO_DEVICE_KRB511:
        return "KRB-511";
    case J4AVIO_DEVICE_KRB512:
        return "KRB-512";
    case J4AVIO_DEVICE_PXD304:
        return "PXD-304";
    default:
        return "Unknown";
    }
}

// Packs one field per byte: "01:02:03:04" becomes 0x01020304. The top byte is at most 23, so a
// valid result is not negative and cannot be confused with the error codes: -1 for null or a wrong
// length, -2 for a wrong separator, -4 for a bad digit or range.
int ParseTimecodeText(const char* text) {
    if (!text || strlen(text) != 11)
        return -1;
    if (text[2] != ':' || text[5] != ':' || text[8] != ':')
        return -2;
    int field[4];
    for (int i = 0; i < 4; ++i) {
        const char tens = text[3 * i], units = text[3 * i + 1];
        if (tens < '0' || tens > '9' || units < '0' || units > '9')
            return -4;
        field[i] = (tens - '0') * 10 + (units - '0');
    }
    if (field[0] > 23 || field[1] > 59 || field[2] > 59 || field[3] > 29)
        return -4;
    return field[0] << 24 | field[1] << 16 | field[2] << 8 | field[3];
}

// Starts from the defaults 1920, 1080 and 0 and replaces each as its part is found: "1280x720_10"
// gives 1280, 720 and code 2, while text without an 'x' keeps all three.
int ParseFrameSize(const char* text, int* width, int* height, int* bitCode) {
    *width = 1920;
    *height = 1080;
    *bitCode = 0;
    if (!text)
        return 0;
    // Each number is read from a copy of at most 15 characters, up to its separator.
    auto part = [](const char* from, char sep, char* out) -> const char* {
        const char* end = strchr(from, sep);
        if (!end)
            return nullptr;
        size_t n = static_cast<size_t>(end - from);
        // Fifteen characters leave room for the terminating zero in number; the return value still
        // skips the whole part.
        if (n > 15)
            n = 15;
        memcpy(out, from, n);
        out[n] = 0;
        return end + 1;
    };
    char number[16];
    const char* rest = part(text, 'x', number);
    if (!rest)
        return 0;
    *width = static_cast<int>(strtol(number, nullptr, 0));
    rest = part(rest, '_', number);
    if (!rest)
        return 0;
    *height = static_cast<int>(strtol(number, nullptr, 0));
    snprintf(number, sizeof number, "%s", rest);
    const long bits = strtol(number, nullptr, 0);
    *bitCode = bits == 10 ? 2 : bits == 12 ? 4 : 0;
    return 0;
}

void HexDump(std::uint32_t start, int count, const unsigned char* bytes) {
    if (count <= 0 || !bytes)
        return;
    // A partial last line counts too: 20 bytes give two lines, the second with 4 bytes and blank
    // padding that keeps the text column aligned.
    const int lines = count / 16 + (count % 16 ? 1 : 0);
    for (int l = 0; l < lines; ++l) {
        const int base = l * 16;
        printf("%08x: ", start + static_cast<std::uint32_t>(base));
        for (int i = 0; i < 16; ++i) {
            if (base + i < count)
                printf("%02x", bytes[base + i]);
            else
                printf("  ");
            if (i == 3 || i == 7 || i == 11)
                printf(" ");
        }
        printf(": ");
        for (int i = 0; i < 16; ++i) {
            if (base + i < count) {
                const unsigned char c = bytes[base + i];
                putchar(c < 0x20 || c > 0x7f ? '.' : c);
            } else {
                putchar(' ');
            }
        }
        putchar('\n');
    }
}

void PrintUsage(const char* head, const UsageOption* options, int count) {
    printf("%s", head);
    if (count <= 0 || !options) {
        printf(".\n");
        return;
    }
    for (int i = 0; i < count; ++i)
        printf(" {%s}", options[i].name);
    printf(".\n");
    for (int i = 0; i < count; ++i)
        printf("\t%-6s %s\n", options[i].name, options[i].description);
}

long FileSize(FILE* file) {
    if (!file)
        return 0;
    // Measures by seeking, so the caller's position is lost and the file is left at its start.
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    return size < 0 ? 0 : size;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A character that is no hex digit yields the same 0 as '0', so a caller that cares must check
    // beforehand.
    return 0;
}

bool StrEqual(const char* a, const char* b) {
    if (!a || !b)
        return false;
    const size_t n = strlen(a);
    return n == strlen(b) && memcmp(a, b, n) == 0;
}

long ParseNumber(const char* text) {
    // Base 0 lets the prefix decide: "0x10" is 16, "010" is 8 and "10" is 10.
    return text ? strtol(text, nullptr, 0) : 0;
}

// The port's type information lives in the card library and is not exported (the emulation has none
// at all), so the call through it is left out of the sanitizer's dynamic type check.
__attribute__((no_sanitize("vptr"))) int SetDriverMaintenance(unsigned mode) {
    const char* node = "/dev/J4Avio";
    // The mode travels as the ioctl argument's value itself, not as the address of a variable.
    void* value = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mode));
    if (&j4avio::driverPort) {
        j4avio::DriverPort& port = j4avio::driverPort();
        const int fd = port.open(node, O_RDWR);
        if (fd < 0)
            return -1;
        const int r = port.ioctl(fd, j4avio::IOCTL_SET_MAINTENANCE, value);
        port.close(fd);
        return r;
    }
    const int fd = ::open(node, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int r = ::ioctl(fd, j4avio::IOCTL_SET_MAINTENANCE, value);
    ::close(fd);
    return r;
}

// The level is compared once, so the In and Out lines come as a pair even if the level changes
// within the scope.
FuncTrace::FuncTrace(const char* name, int level, int currentLevel)
    : m_Name(name), m_On(currentLevel >= level) {
    if (m_On)
        line(" In");
}

FuncTrace::~FuncTrace() {
    if (m_On)
        line("Out");
}

void FuncTrace::line(const char* what) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    localtime_r(&tv.tv_sec, &local);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "%04d-%s-%02d %02d:%02d:%02d.%06ld", local.tm_year + 1900,
             months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             static_cast<long>(tv.tv_usec));
    // One printf for the complete line keeps output from several threads from mixing within it.
    printf("%s ThreadID=%04ld Func %s: %s\n", stamp, static_cast<long>(syscall(SYS_gettid)), what, m_Name);
}
