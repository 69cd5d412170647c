// Chinese input (pinyin, or Cangjie after Control) over the process's one Chinese engine: the engine's
// data files are loaded at creation, every reply lists the candidates of all pages, Cangjie input
// lists the characters Big5 knows first and shows typed letters as their radicals.
#pragma once

#include <imeserver/IIMEInterface.h>
#include <imeserver/Utility.h>

#include <cime/CimeEngine.h>

#include <map>
#include <string>
#include <vector>

class ChineseIME : public IIMEInterface {
public:
    static constexpr size_t kMaxCangjieLetters = 8;

    // The data files under the installation prefix's "/share/orvanta/cimeengine/".
    ChineseIME();
    explicit ChineseIME(const std::string& dataFolder);
    ~ChineseIME() override = default;
    ChineseIME(const ChineseIME&) = delete;
    ChineseIME& operator=(const ChineseIME&) = delete;

    static std::string defaultDataFolder();

    int keyProcess(IMEDefine::_ime_key_event* event) override;
    std::wstring getSelection() override;
    std::vector<std::wstring>* getPinYin() override;
    std::vector<std::wstring>* getCandidate() override;
    std::vector<std::wstring>* getAllCandidate() override;
    void setCursorPos(unsigned int) override {}
    unsigned int getCursorPos() override;

    bool cangjie() const { return mCangjie; }

protected:
    // Every key the engine receives passes here, so the translation of events and indexes into
    // engine keys can be observed on its own.
    virtual int engineKey(int key);

private:
    // One decimal per line into list; the entries the file does not give keep their fill value.
    bool readNumbers(const std::string& path, std::vector<uint16_t>& list);
    void readRadicals();
    std::wstring text(uint64_t code);
    std::wstring candidateText(int record);
    void pageHome();
    int choose(int index);

    std::string mFolder;
    bool mCangjie = false;
    bool mRadicalsRead = false;
    std::map<std::wstring, std::wstring> mRadicals;
    Utility mToUtf8{"GB18030", "UTF-8"};
    Utility mToBig5{"GB18030", "BIG5"};
    std::vector<std::wstring> mComposition, mPage, mAll, mBig5, mOthers, mCangjieList;
    uint64_t mBar[cime::kInputBarSlots]{};
    uint64_t mCandidates[cime::kPageSize][cime::kMaxPhraseLength + 1]{};
    uint32_t mCursor = 0, mSelected = 0, mMode = 1;
    std::vector<uint16_t> mCharList, mPhraseList, mUserLibrary;
};
