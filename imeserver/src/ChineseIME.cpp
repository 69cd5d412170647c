/*
 * Feeds key events to a Chinese input engine and turns what the engine writes back into text. The
 * constructor gives the engine the addresses of this object's bar, candidate page, cursor and
 * lists; after that a key code is all that goes in, and the results are read from those buffers.
 * The engine shows one page at a time, so getAllCandidate walks the pages to build one list, and
 * choose replays page keys to reach an index of it. choose therefore depends on getAllCandidate
 * having run after the last key. In Cangjie mode the list is reordered, and choose maps an index
 * back by text.
 */
#include <imeserver/ChineseIME.h>

#include "cime_data.h"
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <cstring>
#include <fstream>
#include <numeric>
#include <sys/stat.h>

namespace {
constexpr const char* kDataFolder = "/share/orvanta/cimeengine/";
// A number line that reaches this length is taken as an entry and the rest starts the next one:
// 300 digits without a line feed give three entries, of 128, 128 and 44 digits.
constexpr size_t kMaxNumberLine = 128;
constexpr size_t kMaxRadicalLine = 62;
} // namespace

std::string ChineseIME::defaultDataFolder() {
    return Utility::getPrefixPath() + kDataFolder;
}

ChineseIME::ChineseIME() : ChineseIME(defaultDataFolder()) {}

ChineseIME::ChineseIME(const std::string& dataFolder)
    : mFolder(dataFolder), mCharList(cime::kCharCount), mPhraseList(cime::kPhraseListSize),
      mUserLibrary(cime::kUserLibraryEntries, 0) {
    // A list the files do not fill keeps the identity order, so the engine stays within its libraries.
    std::iota(mCharList.begin(), mCharList.end(), 0);
    // Only the first kPhraseCount entries get the identity order; what lies behind them stays 0
    // unless plist.txt fills it.
    std::iota(mPhraseList.begin(), mPhraseList.begin() + cime::kPhraseCount, 0);
    bool ok = readNumbers(mFolder + "clist.txt", mCharList);
    // The call stands before the && so that this file is read even when the one before it failed.
    ok = readNumbers(mFolder + "plist.txt", mPhraseList) && ok;
    ok = readNumbers(mFolder + "plib.txt", mUserLibrary) && ok;
    if (!ok)
        LOG_EVENT(L"IME", 300, L"Chinese read file fail", 3);
    // Later calls pass only a key, so the engine works on these very buffers: the vectors must not
    // be resized, nor this object moved, while keys are handled.
    vrnCimeInit(mBar, mCandidates, &mCursor, &mSelected, mCharList.data(), mPhraseList.data(),
                mUserLibrary.data(), &mMode);
    vrnCimeSetMatchMask(0);
}

// Fills the list from its start with one number per line and stops when the list or the file ends.
// A shorter file is no failure: the entries it does not reach keep the values the constructor gave
// them.
bool ChineseIME::readNumbers(const std::string& path, std::vector<uint16_t>& list) {
    // Only a regular file is opened: a pipe in its place would hold the open until a writer came, and
    // a device or a folder is no list. The read itself ends with the list.
    struct stat st;
    // stat follows links, so a link to a regular file is accepted. A missing file returns false
    // without a message of its own; the constructor logs one for all three lists.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        LOG_EVENT(3, "IME", 301, "%s cannot be read (it is not a regular file): %s", path.c_str(),
                  &list == &mUserLibrary ? "the Chinese input learns from an empty user library"
                                         : "the Chinese input keeps the libraries' own order");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    size_t n = 0;
    std::string line;
    bool endedWithFeed = false;
    auto take = [&] {
        if (n < list.size()) {
            unsigned long v = 0;
            for (char c : line) {
                // The first character that is no digit ends the number: "12 x" gives 12, and an
                // empty line gives 0 but still uses up an entry.
                if (c < '0' || c > '9')
                    break;
                // The mask keeps long numbers from overflowing and leaves the low 16 bits exact,
                // which are all that is stored: 70000 becomes 4464.
                v = (v * 10 + static_cast<unsigned long>(c - '0')) & 0xFFFFFFu;
            }
            list[n++] = static_cast<uint16_t>(v & 0xFFFF);
        }
        line.clear();
    };
    for (char c; n < list.size() && in.get(c);) {
        endedWithFeed = c == '\n';
        if (c == '\n') {
            take();
            continue;
        }
        if (c == '\r') {
            line.push_back('\0'); // the number ends here
            continue;
        }
        line.push_back(c);
        if (line.size() == kMaxNumberLine)
            take();
    }
    // A last line without a line feed still counts. When the list filled up first, take has
    // already emptied the line.
    if (!line.empty())
        take();
    // The user library's end: a file ending on a line feed gives one entry 0.
    if (endedWithFeed && n < list.size() && &list == &mUserLibrary)
        list[n++] = 0;
    return true;
}

// Runs on the first getPinYin in Cangjie mode. The flag is set before the file is opened, so a
// missing file is not tried again with each key; the composition then shows the engine's own text.
void ChineseIME::readRadicals() {
    mRadicalsRead = true;
    std::ifstream in(mFolder + "cangjiepinyin.txt", std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::wstring w;
        // A line that is not UTF-8 or is too long is skipped and reading goes on with the next
        // one.
        if (!utf8::s2ws(line, w) || w.size() > kMaxRadicalLine)
            continue;
        const size_t tab = w.find(L'\t');
        if (tab != std::wstring::npos)
            mRadicals.emplace(w.substr(0, tab), w.substr(tab + 1));
    }
}

std::wstring ChineseIME::text(uint64_t code) {
    return mToUtf8.changeGBCharToStr(static_cast<unsigned int>(code & 0xFFFFFFFFu));
}

// Joins the codes of one candidate record; a zero code ends a phrase shorter than
// kMaxPhraseLength.
std::wstring ChineseIME::candidateText(int record) {
    std::wstring out;
    for (int j = 0; j < cime::kMaxPhraseLength && mCandidates[record][j]; ++j)
        out += text(mCandidates[record][j]);
    return out;
}

int ChineseIME::engineKey(int key) {
    return vrnCimeHandleKey(key);
}

int ChineseIME::keyProcess(IMEDefine::_ime_key_event* event) {
    if (!event)
        return ime::kResultNotMine;
    const int code = ime::keyCode(*event);
    if (code >= 0x41 && code <= 0x5A) {
        // getPinYin gives one entry per filled bar slot, so its size is the number of radicals
        // typed. At the limit the letter is swallowed: the engine does not see it, and the key
        // still counts as handled.
        if (mCangjie && getPinYin()->size() >= kMaxCangjieLetters)
            return ime::kResultComposing;
        return engineKey(ime::keyText(*event));
    }
    switch (code) {
    case ime::kKeyBackspace:
        return engineKey(cime::kKeyBackspace);
    case ime::kKeyDelete:
        return engineKey(cime::kKeyDelete);
    case ime::kKeyLeft:
        return engineKey(cime::kKeyLeft);
    case ime::kKeyRight:
        return engineKey(cime::kKeyRight);
    case ime::kKeyControl:
        // The flag mirrors the engine's own mode, so it may flip only together with the switch
        // key. IME::createMethod sends this key once to a new object to start it in Cangjie mode.
        mCangjie = !mCangjie;
        engineKey(cime::kKeySwitchMode);
        return ime::kResultReset;
    case ime::kKeyEscape:
        engineKey(cime::kKeyCancel);
        return ime::kResultReset;
    case ime::kKeyChoose:
        return choose(ime::keyText(*event));
    default:
        return ime::kResultNotMine;
    }
}

std::wstring ChineseIME::getSelection() {
    std::wstring out;
    for (int i = 0; i < cime::kInputBarSlots && mBar[i]; ++i)
        out += text(mBar[i]);
    return out;
}

// The pointer leads to a member that the next call rebuilds, and keyProcess also calls this for a
// letter in Cangjie mode, so a caller should be done with the list before the next key.
std::vector<std::wstring>* ChineseIME::getPinYin() {
    mComposition.clear();
    if (mCangjie && !mRadicalsRead)
        readRadicals();
    for (int i = 0; i < cime::kInputBarSlots && mBar[i]; ++i) {
        std::wstring entry = text(mBar[i]);
        if (mCangjie) {
            auto it = mRadicals.find(entry);
            if (it != mRadicals.end())
                entry = it->second;
        }
        mComposition.push_back(entry);
    }
    return &mComposition;
}

// Reads the page now in the buffer. It clears mPage but adds to mBig5 and mOthers, which lets
// getAllCandidate collect both groups over several pages after clearing them once.
std::vector<std::wstring>* ChineseIME::getCandidate() {
    mPage.clear();
    for (int i = 0; i < cime::kPageSize && mCandidates[i][0]; ++i) {
        const std::wstring t = candidateText(i);
        mPage.push_back(t);
        // The first character alone decides the group of a whole phrase.
        if (mToBig5.isGBInBig5(static_cast<unsigned int>(mCandidates[i][0] & 0xFFFFFFFFu)))
            mBig5.push_back(t);
        else
            mOthers.push_back(t);
    }
    return &mPage;
}

void ChineseIME::pageHome() {
    // An empty page is not paged: the engine takes a page key without candidates and without a
    // condition as the end of the composition, which would drop letters that form no syllable yet.
    if (!mCandidates[0][0])
        return;
    // Pages back until the first candidate stays the same, which marks the first page. The guard
    // bounds the loop should the pages keep changing.
    for (int guard = 0; guard < 65536; ++guard) {
        const std::wstring first = mCandidates[0][0] ? candidateText(0) : std::wstring();
        // Cleared before the key so that records read afterwards are not leftovers of a fuller
        // page.
        std::memset(mCandidates, 0, sizeof mCandidates);
        engineKey(cime::kKeyPreviousPage);
        if ((mCandidates[0][0] ? candidateText(0) : std::wstring()) == first)
            break;
    }
}

std::vector<std::wstring>* ChineseIME::getAllCandidate() {
    mAll.clear();
    mBig5.clear();
    mOthers.clear();
    mCangjieList.clear();
    for (int guard = 0; guard < 65536; ++guard) {
        const std::vector<std::wstring> page = *getCandidate();
        if (page.empty())
            break;
        mAll.insert(mAll.end(), page.begin(), page.end());
        std::memset(mCandidates, 0, sizeof mCandidates);
        engineKey(cime::kKeyNextPage);
        // The walk ends when the engine shows nothing or repeats the page. With 23 candidates in
        // pages of ten it adds 10, 10 and 3, and stops when the next key shows the third page
        // again.
        if (!mCandidates[0][0] || candidateText(0) == page.front())
            break;
    }
    pageHome();
    if (!mCangjie)
        return &mAll;
    mCangjieList = mBig5;
    mCangjieList.insert(mCangjieList.end(), mOthers.begin(), mOthers.end());
    return &mCangjieList;
}

int ChineseIME::choose(int index) {
    const std::vector<std::wstring>& sent = mCangjie ? mCangjieList : mAll;
    // Only indexes of the list last sent are taken.
    if (index < 0 || static_cast<size_t>(index) >= sent.size())
        return ime::kResultComposing;
    // The index counts in the reordered list, while the engine counts in its own order. If the
    // engine has A, B, C and only B and C exist in Big5, the list sent is B, C, A; index 2 is A,
    // which is index 0 in mAll. Of equal texts the first is taken.
    if (mCangjie) {
        const std::wstring& wanted = sent[static_cast<size_t>(index)];
        index = -1;
        for (size_t i = 0; i < mAll.size(); ++i)
            if (mAll[i] == wanted) {
                index = static_cast<int>(i);
                break;
            }
        if (index < 0)
            return ime::kResultComposing;
    }
    pageHome();
    // Page keys count from the first page, hence pageHome before them. With pages of ten, index 23
    // takes two page keys and then place 3, which is key '4'; place 9 is key '0'.
    for (int i = 0; i < index / cime::kPageSize; ++i) {
        std::memset(mCandidates, 0, sizeof mCandidates);
        engineKey(cime::kKeyNextPage);
    }
    std::memset(mCandidates, 0, sizeof mCandidates);
    const int place = index % cime::kPageSize;
    return engineKey(place == 9 ? '0' : '1' + place);
}

// Turns the engine's cursor into a number of bar slots. A slot before mSelected is two units wide,
// a later one is one unit. With mSelected 2, cursor 5 gives 3 slots (2 + 2 + 1), and cursor 3
// gives 1, because a slot the cursor only partly covers is not counted.
unsigned int ChineseIME::getCursorPos() {
    if (!mBar[0] || mCursor == 0)
        return mCursor;
    unsigned int units = 0, slots = 0;
    for (int i = 0; i < cime::kInputBarSlots && mBar[i]; ++i) {
        const unsigned int width = static_cast<unsigned int>(i) < mSelected ? 2 : 1;
        if (units + width > mCursor)
            break;
        units += width;
        ++slots;
    }
    return slots;
}
