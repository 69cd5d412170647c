// The console shell: options, banner, the single-command, script and interactive modes, the history of
// the interactive prompt, line splitting, command lookup and the trace around every command.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

namespace {

constexpr int HISTORY_SIZE = 128;
constexpr int HISTORY_LINE = 256;
constexpr int MAX_WORDS = 128; // a 255-character line holds at most 128 words
constexpr int MAX_CARDS = 8;

bool isScript = false;
bool isSIMB = false;
char PROMPT[12] = "ZAZ142[0]> ";
const char PROMPT2[] = "ZAZ142> ";

const char* prompt() {
    return isSIMB ? PROMPT2 : PROMPT;
}

// The 128 newest lines typed at the prompt; entry n lives in slot n % 128.
class History {
public:
    History() : m_Lines(new char[HISTORY_SIZE * HISTORY_LINE]()) {}

    // A listing or a failed recall consumes the line (true); a recall replaces it.
    bool Recall(char* line, size_t size) {
        if (strncmp(line, "history", 7) == 0) {
            for (int n = m_Newest; n >= 0 && n > m_Newest - HISTORY_SIZE; --n)
                printf("%6d: %s", n, entry(n));
            return true;
        }
        if (line[0] != '!')
            return false;
        char typed[HISTORY_LINE];
        snprintf(typed, sizeof typed, "%s", line);
        typed[strcspn(typed, "\r\n")] = 0;
        const char* rest = typed + 1;
        if (m_Newest < 0 || rest[0] == 0 || strlen(line) > 253)
            return notFound(typed);
        if (strcmp(rest, "!") == 0) {
            snprintf(line, size, "%s", entry(m_Newest));
            return false;
        }
        bool digits = true;
        for (const char* p = rest; *p; ++p)
            digits = digits && isdigit(static_cast<unsigned char>(*p));
        if (digits) {
            const long n = strtol(rest, nullptr, 10);
            if (n > m_Newest || n < 0 || n <= m_Newest - HISTORY_SIZE)
                return notFound(typed);
            snprintf(line, size, "%s", entry(static_cast<int>(n)));
            printf("%6d: %s", static_cast<int>(n), line);
            return false;
        }
        const size_t len = strlen(rest);
        for (int n = m_Newest; n >= 0 && n > m_Newest - HISTORY_SIZE; --n) {
            if (strncmp(entry(n), rest, len) == 0) {
                snprintf(line, size, "%s", entry(n));
                printf("%s", line);
                return false;
            }
        }
        return notFound(typed);
    }

    void Store(const char* line) {
        if (m_Newest >= 0 && strcmp(entry(m_Newest), line) == 0)
            return;
        ++m_Newest;
        snprintf(slot(m_Newest), HISTORY_LINE, "%s", line);
    }

private:
    bool notFound(const char* typed) {
        printf("Can't find candidate for \"%s\"\n", typed);
        return true;
    }
    char* slot(int n) { return m_Lines.get() + (n % HISTORY_SIZE) * HISTORY_LINE; }
    const char* entry(int n) { return slot(n); }
    std::unique_ptr<char[]> m_Lines;
    int m_Newest = -1;
};

struct Shell {
    std::unique_ptr<CCommandIf> cards[MAX_CARDS];
    int selected = 0;

    // A digit 0-7 and ':' selects a card (true: the line was such a line, handled).
    bool selectCard(const char* line, bool* missing) {
        *missing = false;
        if (line[0] < '0' || line[0] > '7' || line[1] != ':')
            return false;
        const int card = line[0] - '0';
        if (!cards[card]) {
            printf("Error: Cound not find the specified card.\n");
            *missing = true;
            return true;
        }
        selected = card;
        PROMPT[7] = line[0];
        printf("\n");
        return true;
    }

    int interactive() {
        History history;
        char line[HISTORY_LINE];
        int result = 0;
        for (;;) {
            printf("%s", prompt());
            fflush(stdout);
            // End of input ends the loop as exit does.
            if (!fgets(line, 255, stdin)) {
                printf("\n");
                result = 255;
                break;
            }
            if (line[0] == '#' || line[0] == '\n' || (line[0] == '\r' && line[1] == '\n') ||
                strncmp(line, "//", 2) == 0)
                continue;
            if (line[0] >= '0' && line[0] <= '7' && line[1] == ':') {
                if (isSIMB)
                    continue;
                bool missing;
                selectCard(line, &missing);
                continue;
            }
            if (line[0] >= '0' && line[0] <= '7' && line[1] == ';')
                continue;
            if (history.Recall(line, sizeof line))
                continue;
            history.Store(line);
            result = cards[selected]->ExecCommand(line);
            fflush(stdout);
            if (result == 255)
                break;
        }
        return result;
    }

    int script(const char* path, bool loop) {
        FILE* f = fopen(path, "r");
        if (!f) {
            printf("Can't open \"%s\"\n", path);
            return 1;
        }
        printf("Open %s\n", path);
        char line[HISTORY_LINE];
        for (;;) {
            if (!fgets(line, 256, f)) {
                fclose(f);
                if (!loop)
                    return 0;
                f = fopen(path, "r");
                if (!f) {
                    printf("failed to re-open \"%s\"\n", path);
                    return 1;
                }
                continue;
            }
            if (line[0] == '#' || line[0] == '\n' || (line[0] == '\r' && line[1] == '\n')) {
                printf("%s", line);
                continue;
            }
            if (strncmp(line, "//", 2) == 0)
                continue;
            if (line[0] >= '0' && line[0] <= '7' && line[1] == ':') {
                bool missing;
                selectCard(line, &missing);
                if (missing && line[2] == ':') {
                    fclose(f);
                    return 1;
                }
                continue;
            }
            if (line[0] >= '0' && line[0] <= '7' && line[1] == ';')
                continue;
            printf("%s %s", prompt(), line);
            if (!strchr(line, '\n'))
                printf("\n");
            const int result = cards[selected]->ExecCommand(line);
            fflush(stdout);
            if (result != 0) {
                fclose(f);
                return result;
            }
        }
    }
};

} // namespace

int ExitStatusOf(int result) {
    if (result != 0 && (result & 0xFF) == 0)
        return 255;
    return result & 0xFF;
}

int SplitArgs(char* line, char** argv, int maxArgs) {
    int argc = 0;
    char* p = line;
    bool inWord = false;
    bool quoted = false;
    for (; *p; ++p) {
        if (*p == '"') {
            *p = 0;
            if (!quoted) {
                quoted = true;
                // A word begins right after the opening quote (so "" gives an empty word).
                if (argc < maxArgs)
                    argv[argc++] = p + 1;
                inWord = true;
            } else {
                quoted = false;
                inWord = false;
            }
            continue;
        }
        if (!quoted && isspace(static_cast<unsigned char>(*p))) {
            *p = 0;
            inWord = false;
            continue;
        }
        if (!inWord) {
            if (argc < maxArgs)
                argv[argc++] = p;
            inWord = true;
        }
    }
    if (argc < maxArgs)
        argv[argc] = nullptr;
    return argc;
}

int FindCommand(const char* word) {
    for (int i = 0; i < CARDCMD_COMMANDS; ++i)
        if (strcmp(g_CommandTable[i].name, word) == 0)
            return i;
    const size_t len = strlen(word);
    int found = -1, count = 0;
    for (int i = 0; i < CARDCMD_COMMANDS; ++i) {
        if (strncmp(g_CommandTable[i].name, word, len) == 0) {
            if (count == 0)
                found = i;
            ++count;
        }
    }
    if (count == 1)
        return found;
    if (count == 0) {
        printf("command not found\n");
        return -1;
    }
    for (int i = 0; i < CARDCMD_COMMANDS; ++i)
        if (strncmp(g_CommandTable[i].name, word, len) == 0)
            printf("\t%s\n", g_CommandTable[i].name);
    return -2;
}

int CCommandIf::ExecCommand(char* line) {
    char* argv[MAX_WORDS + 1];
    const int argc = SplitArgs(line, argv, MAX_WORDS);
    if (argc == 0)
        return 0;
    const int index = FindCommand(argv[0]);
    if (index < 0)
        return 0;
    const CardCmdEntry& entry = g_CommandTable[index];
    FuncTrace trace(entry.name, 5, m_LogLevel);
    int count = argc;
    try {
        return (this->*entry.handler)(count, argv);
    } catch (const std::exception& e) {
        printf("%s caught exception: %s\n", entry.name, e.what());
    } catch (...) {
        printf("%s caught exception\n", entry.name);
    }
    return -1;
}

int CCommandIf::CmdExit(int argc, char** argv) {
    if (argc != 1) {
        printf("%s\n", argv[0]);
        return 1;
    }
    return 255;
}

int CCommandIf::CmdHelp(int argc, char** argv) {
    if (argc != 1) {
        printf("%s\n", argv[0]);
        return 1;
    }
    for (int i = 0; g_CommandTable[i].handler; ++i)
        if (g_CommandTable[i].listed)
            printf("%s\n", g_CommandTable[i].name);
    return 0;
}

int CCommandIf::CmdSleep(int argc, char** argv) {
    if (argc != 2) {
        printf("%s [sleep time(msec)]\n", argv[0]);
        return 1;
    }
    const long ms = ParseNumber(argv[1]);
    if (ms > 0) {
        // sleep_for sleeps on for the rest after an early wake-up, and unlike now() + ms it cannot
        // overflow for the largest count a line can carry.
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    return 0;
}

int CCommandIf::CmdTest(int argc, char** argv) {
    // The capture names its file with -file and the encoder takes only its stream file and options: the
    // lines are written the way rsin_init and enc_init read them, so that each canned run captures or
    // encodes instead of stopping at "Invalid Option".
    static const char* const sequences[5][4] = {
        {"bbinout_init", "bbinout_start", "sleep 5000", "bbinout_stop"},
        {"rsin_init -file _rs.bin -resize 01010", "rsin_start", "sleep 3000", "rsin_stop -wait 30000"},
        {"bbout_init _rose0.bbd", "bbout_start", "sleep 3000", "bbout_stop -wait 30000"},
        {"enc_init _enc.bin -log 10", "enc_start", "sleep 3000", "enc_stop -wait 30000"},
        {"dec_init _enc.bin _dec.bbd -bbfmt 0", "dec_start", "sleep 3000", "dec_stop -wait 30000"},
    };
    static const char* const words[5] = {"bbinout", "rsin", "bbout", "enc", "dec"};
    int which = 0;
    if (argc >= 2) {
        which = -1;
        for (int i = 0; i < 5; ++i)
            if (strcmp(argv[1], words[i]) == 0)
                which = i;
        if (which < 0 && isdigit(static_cast<unsigned char>(argv[1][0]))) {
            const long n = ParseNumber(argv[1]);
            if (n >= 0 && n <= 4)
                which = static_cast<int>(n);
        }
        if (which < 0)
            return 0;
    }
    // Every line runs; the run's result is the first failure's, so that a canned run that did nothing
    // is not reported as done.
    int result = 0;
    for (const char* text : sequences[which]) {
        char line[128];
        snprintf(line, sizeof line, "%s", text);
        const int r = ExecCommand(line);
        if (result == 0 && r != 0)
            result = r;
    }
    return result;
}

int CardCmdMain(int argc, char** argv) {
    const char* scriptPath = "";
    bool loop = false;
    bool interactiveOption = false;
    std::vector<char*> words;
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        if (strcmp(w, "-f") == 0) {
            isScript = true;
            interactiveOption = true;
            if (i + 1 < argc)
                scriptPath = argv[++i];
        } else if (strcmp(w, "-l") == 0) {
            loop = true;
            interactiveOption = true;
        } else if (strcmp(w, "-s") == 0) {
            isSIMB = true;
            interactiveOption = true;
        } else if (strcmp(w, "-50i") == 0) {
            g_VideoFormat = _VFMT_1920_1080_50I;
            interactiveOption = true;
        } else if (strcmp(w, "-set50i") == 0) {
            g_VideoFormat = _VFMT_1920_1080_50I;
        } else {
            words.push_back(argv[i]);
        }
    }
    const bool single = !interactiveOption && !words.empty();

    Shell shell;
    shell.cards[0].reset(new CCommandIf(0));
    const int opened = shell.cards[0]->Open();
    if (opened != 0) {
        printf("Error: Can't open device\n");
        fflush(stdout);
        return ExitStatusOf(opened);
    }
    printf("==================================\n");
    printf("  PCI-Ex Debug Application\n");
    printf("  compiled: %s\n", shell.cards[0]->BuildStamp());
    printf("==================================\n");

    if (single) {
        char line[256];
        size_t length = 0;
        for (size_t i = 0; i < words.size(); ++i)
            length += strlen(words[i]) + (i ? 1 : 0);
        // A command line the buffer cannot hold is refused whole: running it without a word could do
        // something else than asked (a flash command without its file name, for instance).
        if (length > 255) {
            printf("Error: the command line is %zu characters long; at most 255 are taken\n", length);
            fflush(stdout);
            return 1;
        }
        line[0] = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            if (i)
                strcat(line, " ");
            strcat(line, words[i]);
        }
        printf("[INFO]:param=%s\n", line);
        const int result = shell.cards[0]->ExecCommand(line);
        fflush(stdout);
        return ExitStatusOf(result);
    }

    int result;
    if (isScript)
        result = shell.script(scriptPath, loop);
    else
        result = shell.interactive();
    for (int card = 0; card < MAX_CARDS; ++card) {
        if (shell.cards[card]) {
            shell.cards[card].reset();
            printf("Delete Cmd[%d]\n", card);
        }
    }
    printf("Finish\n");
    fflush(stdout);
    return ExitStatusOf(result);
}
