// mxfrescue: repairs an interrupted MPEG MXF recording in place. It checks the declared start
// timecode against the first content package's and whether the file ends with a complete footer,
// index and random index pack; an incomplete file is handed whole to MXFSplice-x64, which keeps every
// edit unit it can verify. Without the execute option nothing is written.
#pragma once

#include <cstdint>
#include <fstream>

struct _Settings {
    char const* target = nullptr;
    int execute = 0;
    int verbose = 0;
};

// Result codes (the exit status).
enum {
    RESCUE_NO_NEED = 0,
    RESCUE_NOT_SUPPORTED = 245,
    RESCUE_SPLICE_FAILED = 246,
    RESCUE_OPEN_FAILED = 247,
    RESCUE_REPAIR_FAILED = 248,
    RESCUE_INVALID_PARAMETER = 249,
    RESCUE_REPAIRED = 254,
    RESCUE_NEED_REPAIR = 255,
};

// 1 valid, -1 invalid, 0 without -f, -10 without settings.
int parse_param(int argc, char** argv, _Settings* settings);
// One pass; the result code.
int repair(char const* path, int execute, int verbose);
// 0 when the file ends completely; 1 when it does not (the truncation position is the last closed and
// complete body partition pack that follows a readable triplet, else start); -1 when neither can be
// decided (a file of at most 4096 bytes, or no decision within the last 512 MiB).
int cut_broken_frame(std::fstream& file, std::streamoff* truncation, std::streamoff start);
// 0 when the random index pack at position ends exactly at the end of the file, 1 when it does not,
// -1 on a read error or a bad length.
int validate_random_index(std::fstream& file, std::streamoff position);
void show_result(int code);
void print_usage();
// The whole program.
int rescue_main(int argc, char** argv);
// After a verified repair: removes "<path>~" when it is a hard link to the file (a crashed recording's
// "being written" marker), nothing else. True when it was removed.
bool remove_recording_marker(char const* path);
