#include <imeserver/IME.h>

#include <imeserver/ChineseIME.h>
#include <imeserver/HangulIME.h>
#include <imeserver/JapaneseIME.h>

#include "ptc_records_IMEDefine.h"
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>

#include <algorithm>
#include <syslog.h>

namespace {

size_t rawSize(size_t n) {
    return n + (n <= 31 ? 1 : n <= 0xFFFF ? 3 : 5);
}

size_t intSize(long long v) {
    if (v >= -32 && v <= 127)
        return 1;
    if (v >= -128 && v <= 255)
        return 2;
    if (v >= -32768 && v <= 65535)
        return 3;
    return 5;
}

// A string list as the wire carries it: one raw (the text with its NUL) per string; offsets[i] is
// the length of the first i strings.
std::string packList(const std::vector<std::wstring>* list, std::vector<size_t>& offsets) {
    // Packed in a buffer of the thread's that keeps its room from key to key; only the record's own
    // copy of the bytes is allocated.
    struct Scratch {
        simplebuffer b{0, nullptr, 0};
        ~Scratch() { CSimpleBuffer::simplebuffer_destroy(&b); }
    };
    thread_local Scratch scratch;
    simplebuffer& buffer = scratch.b;
    buffer.size = 0;
    offsets.assign(1, 0);
    if (list) {
        // Room for the whole list at once (at most four bytes a character, a NUL and a raw header
        // each): a Chinese list holds hundreds of strings, and the buffer would otherwise be
        // copied again at every few of them.
        size_t bound = 0;
        for (const std::wstring& s : *list)
            bound += s.size() * 4 + 6;
        CSimpleBuffer::simplebuffer_reserve(&buffer, bound);
        offsets.reserve(list->size() + 1);
        for (const std::wstring& s : *list) {
            CPack_Simplebuffer::pack_simplebuffer_wstring(&buffer, s);
            offsets.push_back(buffer.size);
        }
    }
    return buffer.size ? std::string(reinterpret_cast<const char*>(buffer.data), buffer.size) : std::string();
}

// The packing loop of the list counts in 16 bits.
constexpr size_t kMaxStrings = 65535;

} // namespace

IME::IME(Maker maker) : mMaker(std::move(maker)) {
    mMethod = mMaker ? mMaker(mNumber) : nullptr;
}

IME::~IME() {
    delete mMethod;
    delete mCallback;
}

IIMEInterface* IME::createMethod(int number) {
    switch (number) {
    case 1:
        return new ChineseIME();
    case 2:
        return new JapaneseIME();
    case 3:
        return new HangulIME();
    case 4: {
        IIMEInterface* method = new ChineseIME();
        IMEDefine::_ime_key_event control;
        control.iKey = 0;
        control.iState = ime::kKeyControl;
        method->keyProcess(&control);
        return method;
    }
    default:
        return nullptr;
    }
}

IMEDefine::_controlresult IME::buildResult(const std::wstring& selection,
                                           const std::vector<std::wstring>* composition,
                                           const std::vector<std::wstring>* candidates, int result,
                                           unsigned int cursor) {
    IMEDefine::_controlresult r;
    r.wstrComposition = selection;
    // The offsets keep their room from key to key, as the packing buffer does.
    thread_local std::vector<size_t> firstOffsets, secondOffsets;
    r.firstList = packList(composition, firstOffsets);
    r.iFirstSize = static_cast<int>(r.firstList.size());
    r.iFirstCount = static_cast<int>(firstOffsets.size() - 1);
    r.iResult = result;
    r.iValue = static_cast<int>(cursor);
    r.secondList = packList(candidates, secondOffsets);

    thread_local std::string selectionText;
    utf8::ws2s(selection, selectionText);
    const size_t fixed = rawSize(selectionText.size() + 1) + rawSize(r.firstList.size()) +
                         intSize(r.iFirstSize) + intSize(r.iFirstCount) + intSize(r.iResult) +
                         intSize(r.iValue);
    size_t count = std::min(secondOffsets.size() - 1, kMaxStrings);
    auto total = [&](size_t k) {
        const size_t bytes = secondOffsets[k];
        return fixed + rawSize(bytes) + intSize(static_cast<long long>(bytes)) +
               intSize(static_cast<long long>(k));
    };
    while (count > 0 && total(count) > static_cast<size_t>(PTC::kMaxPayload))
        --count;
    if (count < secondOffsets.size() - 1)
        r.secondList.resize(secondOffsets[count]);
    r.iSecondSize = static_cast<int>(r.secondList.size());
    r.iSecondCount = static_cast<int>(count);
    return r;
}

void IME::receiveKeyEvent(IMEDefine::_ime_key_event keyEvent) {
    if (!mCallback || !mMethod)
        return;
    const int result = mMethod->keyProcess(&keyEvent);
    if (result == ime::kResultSilent)
        return;
    const std::wstring selection = mMethod->getSelection();
    const std::vector<std::wstring>* composition = mMethod->getPinYin();
    const std::vector<std::wstring>* candidates = mMethod->getAllCandidate();
    const unsigned int cursor = mMethod->getCursorPos();
    mCallback->resultCallBack(buildResult(selection, composition, candidates, result, cursor));
}

void IME::switchIM(int imType) {
    if (imType == mNumber)
        return;
    mNumber = imType;
    delete mMethod;
    mMethod = nullptr;
    mMethod = mMaker ? mMaker(imType) : nullptr;
}

void IME::setCursorPos(int pos) {
    if (mMethod)
        mMethod->setCursorPos(static_cast<unsigned int>(pos));
}

void IME::registerCallBack(IIMECallBack* callback) {
    if (callback == mCallback)
        return;
    delete mCallback;
    mCallback = callback;
}
