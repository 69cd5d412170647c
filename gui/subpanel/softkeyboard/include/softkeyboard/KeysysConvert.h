// The X side of the key output: one display connection per process that rewrites a few rows of the
// server's key-code table for the key page on screen (six sets, then key code 255), and finds the key
// code that carries a character. The key codes the sets rewrite (10 to 61 and 255) are saved at the
// first change and put back by resetDefaultMapping and when the instance goes, so no other X client
// keeps typing rewritten symbols after the keyboard closes, the panel powers off or is terminated.
//
// Ownership: the keyboard window holds the instance for its life (getInstance when it is made,
// clearInstance when it goes); the key pad only borrows it.
#pragma once

#include <softkeyboard/VXKeyCodeMap.h>

#include <QString>

#include <mutex>
#include <vector>

typedef struct _XDisplay Display;

class KeysysConvert {
public:
    static KeysysConvert* getInstance();
    // The instance when one exists; never makes one.
    static KeysysConvert* existingInstance();
    // Restores the saved key codes, closes the display and forgets the instance.
    static void clearInstance();

    // Sets 0 to 5 (other values install no set), then always key code 255. The set already installed
    // is not written again: every X client refetches its key map (and its modifier state) at each
    // change, and one that is behind with its key events reads them with what it fetches then; a
    // Shift held for a letter reached a slow client unshifted.
    void changeKeyboardMapping(int set);
    // Puts back the key codes as they were before the first change; nothing when none was made.
    void resetDefaultMapping();

    // 0 when no key code carries the character; "0xffe1" is always 50 (left Shift).
    unsigned char ConvertKeySymToCode(const QString& character);
    unsigned char ConvertKeySymToCode(int keySymbol);

    bool hasDisplay() const { return s_display != nullptr; }

    struct tagKeySym {
        std::vector<unsigned long> symbols;
        int count = 0;
        int firstKeyCode = 0;
    };
    static const tagKeySym& entry(int index);

private:
    KeysysConvert();
    ~KeysysConvert();
    KeysysConvert(const KeysysConvert&) = delete;
    KeysysConvert& operator=(const KeysysConvert&) = delete;

    static void setKeySymData();
    static void setTagKeySym(int index, const unsigned long* symbols, int count, int firstKeyCode);
    void install(int index);
    void saveMapping();

    VXKeyCodeMap m_codeMap;
    int m_maxKeyCode = 0;
    int m_minKeyCode = 0;
    // The saved key codes 10 to 61 and 255, with their symbols per key code.
    std::vector<unsigned long> m_savedRows;
    std::vector<unsigned long> m_saved255;
    int m_savedPerCode = 0;
    bool m_haveSaved = false;
    // The set the server's table holds since the last change; none after a restore.
    static constexpr int kNoSet = -1000;
    int m_installedSet = kNoSet;

    static Display* s_display;
    static KeysysConvert* s_instance;
    static std::mutex s_mutex;
    static tagKeySym s_table[23];
};
