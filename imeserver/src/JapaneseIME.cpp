/*
 * Turns typed romaji into kana by a table and offers anthy's conversions of the result. mInput
 * holds the composition as entries, each a typed character or the table's value for several, and
 * mCursor counts entries, not characters. Each change to mInput is followed by reconvert, which
 * gives anthy the new reading; getCandidate then reads the conversions and stores the list that a
 * later choose key indexes. A chosen text waits in mSelection until getSelection takes it.
 */
#include <imeserver/JapaneseIME.h>

#include <imeserver/Utility.h>

#include <anthy/anthy.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <cstdlib>
#include <sys/stat.h>
#include <cwctype>
#include <fstream>

namespace {

constexpr const char* kTableFile = "/share/orvanta/anthyengine/input.txt";

bool isTypedKey(int code) {
    return (code >= 0x41 && code <= 0x5A) || code == 0x2C || code == 0x2D || code == 0x2E;
}

// Only A to Z are folded; other characters pass unchanged, and an empty entry gives the zero
// character.
wchar_t lowerFirst(const std::wstring& entry) {
    if (entry.empty())
        return L'\0';
    const wchar_t c = entry[0];
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// A text anthy hands out, read at the length anthy reports for it.
template <typename Get> bool readAnthyText(Get get, std::wstring& text) {
    // Called without a buffer, anthy reports only the length; the second call gets room for that
    // and a closing NUL.
    const int length = get(nullptr, 0);
    if (length < 0)
        return false;
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    if (get(&buffer[0], length + 1) < 0)
        return false;
    // The buffer is one longer than the text, so it is cut at the first NUL; otherwise the NUL
    // would become part of the candidate.
    buffer.resize(buffer.find('\0') == std::string::npos ? buffer.size() : buffer.find('\0'));
    return utf8::s2ws(buffer, text);
}

} // namespace

std::string JapaneseIME::defaultTablePath() {
    return Utility::getPrefixPath() + kTableFile;
}

JapaneseIME::JapaneseIME() : JapaneseIME(defaultTablePath()) {}

JapaneseIME::JapaneseIME(const std::string& tablePath) {
    // anthy keeps its per-user files (the learning and its lock) under the account's home as the
    // password file gives it; the process's HOME is where they belong (a run or a test has its own).
    if (const char* home = std::getenv("HOME"); home && *home) {
        // Has to come before anthy_init, so that anthy sets itself up with this home.
        anthy_conf_override("HOME", home);
        // anthy takes its lock on this file around each write of the learning and goes on without it
        // when it cannot open it: something other than a file in its place is said, once.
        const std::string lock = std::string(home) + "/.anthy/lock-file_default";
        struct stat st;
        // lstat does not follow links, so a link in the lock's place is reported too. A missing
        // file is not.
        if (::lstat(lock.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            LOG_EVENT(4, "IME", 301, "%s cannot be used (it is not a regular file): the conversions' learning is kept without "
                      "its lock",
                      lock.c_str());
    }
    // Without a context, typing and the kana table still work; reconvert and getCandidate just
    // leave anthy out.
    if (anthy_init() == 0) {
        mContext = anthy_create_context();
        if (mContext)
            anthy_context_set_encoding(mContext, ANTHY_UTF8_ENCODING);
    }
    readTable(tablePath);
    reconvert();
}

JapaneseIME::~JapaneseIME() {
    if (mContext)
        anthy_release_context(mContext);
}

// Reads lines of a key, a tab and a value: "ka", a tab and "か" make the key "ka" yield "か". If the
// file cannot be opened, no key is found and letters stay as typed.
void JapaneseIME::readTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LOG_EVENT(L"IME", 300, L"JapaneseIME read file fail", 3);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::wstring text;
        if (!utf8::s2ws(line, text))
            continue; // not text: skipped like a line without a key
        // Unlike a line without a tab, an overlong line ends the reading; the entries before it
        // are kept.
        if (text.size() > kMaxTableLine)
            break;
        const size_t tab = text.find(L'\t');
        if (tab == std::wstring::npos)
            continue;
        mTable.emplace(text.substr(0, tab), text.substr(tab + 1));
    }
}

bool JapaneseIME::lookup(const std::wstring& key, std::wstring& value) const {
    auto it = mTable.find(key);
    if (it == mTable.end())
        return false;
    value = it->second;
    return true;
}

int JapaneseIME::keyProcess(IMEDefine::_ime_key_event* event) {
    if (!event)
        return ime::kResultNotMine;
    const int code = ime::keyCode(*event);
    if (isTypedKey(code)) {
        // At the limit the key is swallowed: it counts as handled but changes nothing.
        if (mInput.size() >= kMaxEntries)
            return ime::kResultComposing;
        insert(static_cast<wchar_t>(ime::keyText(*event)));
        return ime::kResultComposing;
    }
    switch (code) {
    case ime::kKeyBackspace:
        if (mCursor > 0) {
            --mCursor;
            // Removes a whole entry, so a value of two characters such as "きゃ" goes with one
            // backspace.
            mInput.erase(mInput.begin() + static_cast<long>(mCursor));
            reconvert();
        }
        // Emptying the composition is reported as a commit, though no selection is set here.
        return mInput.empty() ? ime::kResultCommit : ime::kResultComposing;
    case ime::kKeyDelete:
        if (mCursor < mInput.size()) {
            mInput.erase(mInput.begin() + static_cast<long>(mCursor));
            reconvert();
        }
        return mInput.empty() ? ime::kResultCommit : ime::kResultComposing;
    case ime::kKeyLeft:
        // Moving the cursor leaves the reading as it is, so anthy needs no new string.
        if (mCursor > 0)
            --mCursor;
        return ime::kResultComposing;
    case ime::kKeyRight:
        if (mCursor < mInput.size())
            ++mCursor;
        return ime::kResultComposing;
    case ime::kKeyEscape:
        mInput.clear();
        mCandidates.clear();
        mCursor = 0;
        reconvert();
        return ime::kResultReset;
    case ime::kKeyChoose: {
        // Only indexes of the list last handed out are offered; another one changes nothing.
        const int index = ime::keyText(*event);
        if (index < 0 || static_cast<size_t>(index) >= mCandidates.size())
            return ime::kResultComposing;
        // Copied out before the list is cleared, since the text lives in that list. The choice
        // replaces the whole composition, wherever the cursor stands.
        mSelection = mCandidates[static_cast<size_t>(index)];
        mInput.clear();
        mCandidates.clear();
        mCursor = 0;
        reconvert();
        return ime::kResultCommit;
    }
    default:
        return ime::kResultNotMine;
    }
}

// Puts the character in as its own entry at the cursor, then tries to merge it with the entries
// before it. If the table has "a", "ya" and "kya", typing "a" after "k" and "y" finds all three;
// the longest wins, and three entries become one.
void JapaneseIME::insert(wchar_t c) {
    mInput.insert(mInput.begin() + static_cast<long>(mCursor), std::wstring(1, c));
    ++mCursor;

    // Longest key ending at the cursor, built backwards from the entries' first characters; only
    // the one-entry key may be missing without ending the search.
    std::wstring key;
    std::wstring value;
    size_t found = 0;
    for (size_t n = 1; n <= mCursor; ++n) {
        key.insert(key.begin(), lowerFirst(mInput[mCursor - n]));
        std::wstring v;
        if (lookup(key, v)) {
            found = n;
            value = v;
        } else if (n > 1) {
            // A gap ends the search: without "ya" in the table, "kya" would not be reached. The
            // one-entry key may be missing because a lone consonant can still end a longer key.
            break;
        }
    }
    if (found) {
        const size_t start = mCursor - found;
        mInput.erase(mInput.begin() + static_cast<long>(start), mInput.begin() + static_cast<long>(mCursor));
        mInput.insert(mInput.begin() + static_cast<long>(start), value);
        // The merged entries are now one, and the cursor goes right behind it.
        mCursor = start + 1;
        reconvert();
        return;
    }
    // No key ended here, so the new character stays and may settle the entry before it. After "n",
    // a "k" turns the "n" into the value of "nn", while a "y" leaves it, as "nya" may still
    // follow. A doubled consonant such as "kk" turns the first into the value of "xtu".
    if (mCursor >= 2) {
        std::wstring& earlier = mInput[mCursor - 2];
        const wchar_t first = lowerFirst(earlier);
        const wchar_t later = lowerFirst(mInput[mCursor - 1]);
        std::wstring replacement;
        if (first == L'n' && later != L'y' && lookup(L"nn", replacement)) {
            earlier = replacement;
        } else if (first == later && lookup(L"xtu", replacement)) {
            earlier = replacement;
        }
    }
    reconvert();
}

// Joins the entries into one reading and hands it to anthy in place of the old one. An empty
// composition is passed on too, so that no earlier reading is left to convert.
void JapaneseIME::reconvert() {
    if (!mContext)
        return;
    std::wstring reading;
    for (const std::wstring& entry : mInput)
        reading += entry;
    std::string text;
    utf8::ws2s(reading, text);
    anthy_reset_context(mContext);
    anthy_set_string(mContext, text.c_str());
}

std::vector<std::wstring>* JapaneseIME::getCandidate() {
    mCandidates.clear();
    if (!mContext)
        return &mCandidates;
    anthy_conv_stat conv{};
    // The whole reading as one segment; a segment that does not grow ends the loop.
    int previous = -1;
    // Each step lengthens the first segment by one character, which draws later segments into it.
    // The count is compared with the previous one so that the loop cannot run on without progress.
    while (anthy_get_stat(mContext, &conv) == 0 && conv.nr_segment >= 2 && conv.nr_segment != previous) {
        previous = conv.nr_segment;
        anthy_resize_segment(mContext, 0, 1);
    }
    if (anthy_get_stat(mContext, &conv) == 0) {
        for (int s = 0; s < conv.nr_segment; ++s) {
            anthy_segment_stat seg{};
            if (anthy_get_segment_stat(mContext, s, &seg) != 0)
                continue;
            for (int i = 0; i < seg.nr_candidate; ++i) {
                std::wstring text;
                // A text that cannot be read is left out, so a position in mCandidates need not
                // equal anthy's own number; choosing goes by the position.
                if (readAnthyText([&](char* b, int n) { return anthy_get_segment(mContext, s, i, b, n); },
                                  text))
                    mCandidates.push_back(text);
            }
        }
    }
    anthy_prediction_stat prediction{};
    if (anthy_get_prediction_stat(mContext, &prediction) == 0) {
        // Predictions follow the conversions in the same list: after five conversions, index 6 is
        // the second prediction. Equal texts are not merged.
        for (int i = 0; i < prediction.nr_prediction; ++i) {
            std::wstring text;
            if (readAnthyText([&](char* b, int n) { return anthy_get_prediction(mContext, i, b, n); }, text))
                mCandidates.push_back(text);
        }
    }
    return &mCandidates;
}

std::wstring JapaneseIME::getSelection() {
    std::wstring selection;
    // The swap empties mSelection, so a chosen text is handed out once and does not come back with
    // the next key.
    selection.swap(mSelection);
    return selection;
}

// Converts the cursor from entries to characters: behind two entries of one and two characters it
// is 3.
unsigned int JapaneseIME::getCursorPos() {
    size_t length = 0;
    for (size_t i = 0; i < mCursor && i < mInput.size(); ++i)
        length += mInput[i].size();
    return static_cast<unsigned int>(length);
}
