// CardCmd: the card set's debug and flash console, on the card library the process loads.
#include <cardcmd/CardCmd.h>

int main(int argc, char** argv) {
    return CardCmdMain(argc, argv);
}
