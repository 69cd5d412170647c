// factory_prep: gives a new unit its time zone, network defaults and host name, once, at the
// factory. It takes no arguments.
#include <factory_prep/sequence.h>

#include <cstdio>

int main() {
    return factory_prep::run(factory_prep::library_services(), stdout);
}
