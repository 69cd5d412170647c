// The exfatmount program: command line, the mount in the host layer, then the FUSE main loop.
#pragma once

#include <string>

// Runs the daemon; the result is the program's exit status.
int exfatmount_main(int argc, char** argv);

// The option strings the command line leads to (tests look at them). Returns -1 with a message on
// standard output when the command line is refused, else 0; mnt_result is -1 when none was given.
struct exfatmount_cmdline {
    std::string mountopts;
    std::string fuseopts;
    int mnt_result = -1;
    int first = 0; // index of fs_type in the permuted argv
};
int exfatmount_parse(int argc, char** argv, exfatmount_cmdline* out);
