#include <rescue/Rescue.h>

int main(int argc, char** argv) {
    return rescue_main(argc, argv);
}
