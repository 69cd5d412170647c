// mxfrescue: repairs an interrupted MPEG MXF recording in place. It checks the declared start
// timecode against the first content package's and whether the file ends with a complete footer,
// index and random index pack; an incomplete file is handed whole to MXFSplice-x64, which keeps every
// edit unit it can verify. Without the execute option nothing is written.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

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
// The program's run on one file, without the command line: one pass, and after a repair its
// verification (with verbose, the report lines); the final result code.
int repair_verified(char const* path, int execute, int verbose);
// The whole program.
int rescue_main(int argc, char** argv);
// After a verified repair: removes "<path>~" when it is a hard link to the file (a crashed recording's
// "being written" marker), nothing else. True when it was removed.
bool remove_recording_marker(char const* path);

// What became of a recording cut short (its "~" marker still beside it) that salvage_recording was
// given.
struct SalvageReport {
    enum Outcome {
        Salvaged,      // repaired and verified; the marker is gone
        Unsalvageable, // the file is not a recording the tools can finish, or nothing of it verifies
        Interrupted,   // the append tool was ended by a signal: the file is as a cut left it
        Left,          // the file could not be worked on (locked, unreadable, no append tool)
    };
    Outcome outcome = Left;
    int result = 0;        // the last result code of the tool's passes
    long long frames = -1; // after a salvage: the edit units the header declares
    std::string reason;    // why it was not salvaged
};
// Salvages a recording whose writer never finished it: the tool's repair with its verification. A
// file whose end is already complete (the writer was cut between its footer and the header's final
// values) is finished by the append tool all the same, so its header declares what it holds. The
// marker goes only after a verified repair; an unsalvageable file is left as it is for the caller.
SalvageReport salvage_recording(char const* path);
// The Duration the header metadata's first Sequence declares, or -1 when the file has none before its
// first content package.
long long declared_duration(char const* path);
