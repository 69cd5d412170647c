// The card console's shell (program entry, the three input modes, history, line splitting, command
// lookup and trace) and the helpers every command shares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CCommandIf;

// The whole program: options, banner, then one command, a script or the interactive prompt. Returns
// the exit status (a non-zero result never becomes 0).
int CardCmdMain(int argc, char** argv);

// The exit status of a result: its low byte, or 255 for a non-zero result whose low byte is 0.
int ExitStatusOf(int result);

// Splits the line in place at white space (double quotes group, and are removed); up to maxArgs words.
int SplitArgs(char* line, char** argv, int maxArgs);

// Index of the command for the word in the command table (exact name first, else the one command the
// word begins); -1 unknown (prints "command not found"), -2 ambiguous (prints the candidates).
int FindCommand(const char* word);

// Trace scope around a command: two lines at log level 5 and above.
class FuncTrace {
public:
    FuncTrace(const char* name, int level, int currentLevel);
    ~FuncTrace();
    FuncTrace(const FuncTrace&) = delete;
    FuncTrace& operator=(const FuncTrace&) = delete;

private:
    void line(const char* what);
    const char* m_Name;
    bool m_On;
};

const char* BoardTypeName(std::uint32_t typeCode);
int ParseTimecodeText(const char* text);
int ParseFrameSize(const char* text, int* width, int* height, int* bitCode);
void HexDump(std::uint32_t start, int count, const unsigned char* bytes);
struct UsageOption {
    const char* name;
    const char* description;
};
void PrintUsage(const char* head, const UsageOption* options, int count);
long FileSize(FILE* file);
int HexDigitValue(char c);
bool StrEqual(const char* a, const char* b);
int SetDriverMaintenance(unsigned mode);
// Reads a number in C notation (decimal, 0x hexadecimal, leading-0 octal).
long ParseNumber(const char* text);

namespace J4Avio {
class IJ4AvioSystem;
}
// The low byte of the hexadecimal number after the key in a version header (its first 1024 bytes) into
// value: 0, or 1 the file does not open, 2 no key, 3 no number after it.
int ReadVersionNumber(const char* path, const char* key, unsigned char* value);
// Loads an Intel HEX file (data, extended linear address and end records) into the buffer: 0 with the
// length (the last record's end rounded up to 1024, zero-filled), 1 no file, 2 beyond the capacity or a
// broken record.
int LoadIntelHex(const char* path, unsigned char* buffer, std::uint32_t capacity, std::uint32_t* length);
// Writes an image (its length rounded up to 64 KiB) in 1 MiB steps: 0 or the failing step's status.
int WriteFlashImage(J4Avio::IJ4AvioSystem* sys, unsigned char* image, std::uint32_t length,
                    std::uint32_t address, const char* file);
