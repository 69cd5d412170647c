// exfatmount: serves one exFAT volume through FUSE.
#include <exfatmount/daemon.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    return exfatmount_main(argc, argv);
}
