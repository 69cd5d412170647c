// Japanese input: romaji typed on the keyboard becomes kana through the romaji table; anthy converts
// the whole reading, as one segment, into the candidate list; a choice commits a candidate.
#pragma once

#include <imeserver/IIMEInterface.h>

#include <map>
#include <string>
#include <vector>

struct anthy_context;

class JapaneseIME : public IIMEInterface {
public:
    static constexpr size_t kMaxEntries = 30;
    static constexpr size_t kMaxTableLine = 62;

    // The table at the installation prefix's "/share/orvanta/anthyengine/input.txt".
    JapaneseIME();
    explicit JapaneseIME(const std::string& tablePath);
    ~JapaneseIME() override;
    JapaneseIME(const JapaneseIME&) = delete;
    JapaneseIME& operator=(const JapaneseIME&) = delete;

    static std::string defaultTablePath();

    int keyProcess(IMEDefine::_ime_key_event* event) override;
    std::wstring getSelection() override;
    std::vector<std::wstring>* getPinYin() override { return &mInput; }
    std::vector<std::wstring>* getCandidate() override;
    std::vector<std::wstring>* getAllCandidate() override { return getCandidate(); }
    void setCursorPos(unsigned int) override {}
    unsigned int getCursorPos() override;

private:
    void readTable(const std::string& path);
    void insert(wchar_t c);
    void reconvert();
    bool lookup(const std::wstring& key, std::wstring& value) const;

    std::map<std::wstring, std::wstring> mTable;
    anthy_context* mContext = nullptr;
    std::vector<std::wstring> mInput;
    std::vector<std::wstring> mCandidates;
    std::wstring mSelection;
    size_t mCursor = 0;
};
