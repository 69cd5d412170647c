// What every source of the titler shares: the default font families per input language and script
// class, the full-width won sign, the style sheets of the title list's items, the records of the
// titler's own service and the singleton pattern of its controllers.
#pragma once

#include <cmnfw/Singleton.h>

#include <payload/SystemSetupDef.h>

#include <QMetaType>
#include <QString>

#include <string>

// Five rows of two families (script class 0 alphabet, 1 native script); entry 2 x row + class.
extern const char* const LANGUAGE_DEFAULT_FONT[10];
// U+FFE6 FULLWIDTH WON SIGN, counted with the alphabet.
extern const QString strKowon;

extern const char* const OPERATE_AND_SELECT_STATE;
extern const char* const OPERATE_AND_UN_SELECT_STATE;
extern const char* const UN_OPERATE_AND_SELECT_STATE;
extern const char* const UN_OPERATE_AND_UN_SELECT_STATE;

namespace titlerfonts {
// The table row of an input language: 9 -> 0, 10 -> 1, 7 -> 2, 8 -> 3, any other -> 4.
int rowOfInputLanguage(int inputLanguage);
// The family of a character of script class (0 or 1) typed under the input language.
const char* defaultFamily(int inputLanguage, int scriptClass);
} // namespace titlerfonts

// Target of a main-panel request: 0 title layer 1, 1 title layer 2, 2 AUX source, 3 input.
enum _CALL_TITLER_TYPE : int32_t {
    CALL_TITLER_TITLE1 = 0,
    CALL_TITLER_TITLE2 = 1,
    CALL_TITLER_AUX = 2,
    CALL_TITLER_INPUT = 3
};

struct _SHOW_TITLER_PARAMTER {
    _CALL_TITLER_TYPE type = CALL_TITLER_TITLE1;
    std::wstring path;
};

// Names packed one after another as wide strings (the packing of the call frames).
struct VECTOR_STRING {
    std::string data;
    int32_t size = 0;
    int32_t count = 0;
};

struct _CALLBACK_TITLER_PARAMTER {
    _CALL_TITLER_TYPE type = CALL_TITLER_TITLE1;
    std::wstring path;
    VECTOR_STRING files;
};

// A request to the main window: type 0 from the main panel, 1 when the sub panel opens the titler.
struct _titler_paramter {
    int type = 0;
    std::wstring path;
};
using titler_paramter = _titler_paramter;

Q_DECLARE_METATYPE(titler_paramter)

// The controllers' singleton holders: one per class, created on first use under its own lock.
#define TITLER_SINGLETON(Class)                                                                              \
    static LazySingleton<Class> g_##Class##Instance;                                                         \
    Class* Class::getInstance() {                                                                            \
        return g_##Class##Instance.get([] { return new Class(); });                                          \
    }                                                                                                        \
    void Class::clearInstance() {                                                                            \
        g_##Class##Instance.reset();                                                                         \
    }
