/*
 * Composes Korean syllables with a libhangul input context. keyProcess feeds the context,
 * getSelection reads the text it has finished and getPinYin the syllable still being built.
 * getPinYin also records whether one is open, and the next backspace depends on that, so it has to
 * run after each key.
 */
#include <imeserver/HangulIME.h>

#include <hangul.h>

HangulIME::HangulIME() : mContext(hangul_ic_new(kKeyboard)) {}

HangulIME::~HangulIME() {
    if (mContext)
        hangul_ic_delete(mContext);
}

int HangulIME::keyProcess(IMEDefine::_ime_key_event* event) {
    if (!event)
        return ime::kResultNotMine;
    const int code = ime::keyCode(*event);
    if (code == ime::kKeyBackspace) {
        // With no open syllable the backspace is not taken, so it is reported as not handled here.
        if (!mComposing)
            return ime::kResultNotMine;
        if (mContext)
            hangul_ic_backspace(mContext);
        return ime::kResultKorean;
    }
    if (code == ime::kKeyEscape) {
        if (mContext)
            hangul_ic_reset(mContext);
        return ime::kResultReset;
    }
    if (mContext)
        hangul_ic_process(mContext, ime::keyText(*event));
    return ime::kResultKorean;
}

namespace {
// libhangul's characters are UCS-4 code points: the wide string holds them as they are, and the
// framework's one converter writes them as UTF-8 on the wire.
std::wstring firstCharacter(const ucschar* text) {
    if (!text || !text[0])
        return std::wstring();
    return std::wstring(1, static_cast<wchar_t>(text[0]));
}
} // namespace

std::wstring HangulIME::getSelection() {
    return mContext ? firstCharacter(hangul_ic_get_commit_string(mContext)) : std::wstring();
}

std::vector<std::wstring>* HangulIME::getPinYin() {
    mComposition.clear();
    const std::wstring preedit =
        mContext ? firstCharacter(hangul_ic_get_preedit_string(mContext)) : std::wstring();
    // Without a context there is no preedit, so this becomes false and a backspace is declined.
    mComposing = !preedit.empty();
    if (mComposing)
        mComposition.push_back(preedit);
    return &mComposition;
}
