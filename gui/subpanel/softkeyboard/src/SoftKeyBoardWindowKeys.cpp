// The keyboard window's keys, its text delivery to the client and its dialogue with the input-method
// server.
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <softkeyboard/TextEdit.h>
#include <softkeyboard/VXCandidateArea.h>
#include <softkeyboard/VXInputArea.h>

#include <cmnfw/ILogManager.h>
#include <ptc/MsgPack.h>

#include <IIME.h>
#include <ISoftKeyBoardController.h>

#include <QKeyEvent>

#include <syslog.h>

namespace {
const QString kComma = QStringLiteral("\uFF0C");
const QString kPeriod = QStringLiteral("\u3002");
const QString kMinus = QStringLiteral("\uFF0D");
const QString kIdeographicComma = QStringLiteral("\u3001");
const QString kFullEight = QStringLiteral("\uFF18");
const QString kKowon = QStringLiteral("\uFFE6");
const QChar kBell(0x0007);

enum KeyType {
    kLetter = 1,
    kNumSym = 2,
    kLeft = 104,
    kRight = 105,
    kEnter = 107,
    kBackspace = 108,
    kDelete = 112,
    kSpace = 113,
    kZero = 116,
};

// One list of the server's result: count raws, each UTF-8 text with its NUL, within size bytes. A
// list that says more than it holds gives the strings that are whole.
std::vector<std::wstring> unpackList(const std::string& bytes, int size, int count) {
    std::vector<std::wstring> out;
    if (size <= 0 || count <= 0)
        return out;
    unsigned long remaining =
        static_cast<unsigned long>(std::min<size_t>(bytes.size(), static_cast<size_t>(size)));
    auto* at = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    for (int i = 0; i < count && remaining > 0; ++i) {
        unpack_info_t info{};
        const unsigned long took = CUnpack::unpack(&info, at, remaining);
        if (took == 0 || took > remaining || info.type != UNPACK_RAW)
            break;
        std::wstring text;
        if (!s2ws(reinterpret_cast<const char*>(info.raw), static_cast<unsigned long>(info.value), text))
            break;
        out.push_back(text);
        at += took;
        remaining -= took;
    }
    return out;
}
} // namespace

// ---- helpers ----------------------------------------------------------------------------------

QString SoftKeyBoardWindow::editText() const {
    return QString(mEdit->docText()).replace(QChar(0x00A0), QLatin1Char(' '));
}

bool SoftKeyBoardWindow::hasComposition() const {
    return mEdit->hasPinYin();
}

void SoftKeyBoardWindow::sendKeyRecord(const KeyPress& key) {
    if (!mCallBack)
        return;
    SubCommonDefine::_tagSoftKeyBoardKeyData r;
    r.iType = 6;
    r.iKey = key.key;
    r.iModifiers = key.modifiers;
    r.iNativeKey = 1;
    mCallBack->sendKey(r);
}

void SoftKeyBoardWindow::applyToEditBox(const KeyPress& key) {
    QKeyEvent e(QEvent::KeyPress, key.key, Qt::KeyboardModifiers(key.modifiers), key.text);
    mEdit->keyEvent(&e);
}

void SoftKeyBoardWindow::shiftOff() {
    // A character of the pad's own: its Shift ended at its tap already.
    if (mTypedPending > 0) {
        --mTypedPending;
        return;
    }
    if (mState->getShiftState()) {
        mState->switchShift();
        updatePad();
    }
}

// ---- input method -----------------------------------------------------------------------------

void SoftKeyBoardWindow::IMEExit() {
    if (!mIME)
        return;
    IMEDefine::_ime_key_event reset;
    reset.iKey = Qt::Key_Escape;
    reset.iState = Qt::Key_Escape;
    mIME->receiveKeyEvent(reset);
}

void SoftKeyBoardWindow::IMELanguagehandler(int padLanguage) {
    IMEExit();
    if (!mIME)
        return;
    switch (padLanguage) {
    case 0:
        mIME->switchIM(1);
        break;
    case 1:
        mIME->switchIM(4);
        break;
    case 2:
        mIME->switchIM(3);
        break;
    case 8:
        mIME->switchIM(2);
        break;
    default:
        break;
    }
}

void SoftKeyBoardWindow::IMEKeyEventSender(const KeyPress& key) {
    if (!mIME)
        return;
    QKeyEvent e(QEvent::KeyPress, key.key, Qt::KeyboardModifiers(key.modifiers), key.text);
    mIME->receiveKeyEvent(mKeyConvert.keyConvert(&e));
}

void SoftKeyBoardWindow::setIMECursorPos(int pos) {
    if (mIME)
        mIME->setCursorPos(pos);
}

void SoftKeyBoardWindow::PinYinStopHandler(QString text) {
    if (hasComposition()) {
        mEdit->enterPinYin();
        if (mCallBack) {
            if (mCloseMode == 0)
                mCallBack->sendInputString(text.toStdWString());
            else
                offer(editText(), text, true); // in the edit box already
        }
    }
    IMEExit();
}

void SoftKeyBoardWindow::endComposition() {
    if (mHighlighted) {
        mEdit->updatePinYin(mComposition, static_cast<unsigned int>(qMax(0, mCompositionCursor)));
        mHighlighted = false;
    }
    IMEExit();
    if (hasComposition())
        PinYinStopHandler(mEdit->getPinYin());
}

void SoftKeyBoardWindow::slotIMECallBack(IMEDefine::_controlresult r) {
    // The input-method server's answer, by its kind (8: the reset of an opening or a language switch).
    note("IMECallBack", {r.iResult});
    const std::vector<std::wstring> composition = unpackList(r.firstList, r.iFirstSize, r.iFirstCount);
    mCandidateList = unpackList(r.secondList, r.iSecondSize, r.iSecondCount);
    mComposed = r.wstrComposition;
    mComposition.clear();
    for (const std::wstring& s : composition)
        mComposition += QString::fromStdWString(s);
    mCompositionCursor = r.iValue;
    const QString composed = QString::fromStdWString(mComposed);
    const unsigned int cursor = static_cast<unsigned int>(qMax(0, mCompositionCursor));
    const KeyPress backspace{Qt::Key_Backspace, 0, QString()};
    switch (r.iResult) {
    case 0:
        if (mEdit->model().hasSelection() && mCloseMode == 0)
            sendKeyRecord(backspace);
        mEdit->updatePinYin(mComposition, cursor);
        mHighlighted = false;
        mCandidates->GetCandidate(&mCandidateList);
        break;
    case 1:
        mCandidateList.clear();
        mEdit->clearPinYin();
        sendInputString(composed);
        mCandidates->GetCandidate(&mCandidateList);
        break;
    case 2:
        // The composition is complete: the server's selection is the committed text (its composition
        // slots repeat it), delivered once; the candidates that come with it only follow on.
        mCandidates->GetCandidate(&mCandidateList);
        mEdit->clearPinYin();
        mHighlighted = false;
        sendInputString(composed);
        break;
    case 3:
        if (!composed.isEmpty())
            mEdit->clearPinYin();
        if (mEdit->model().hasSelection() && mCloseMode == 0)
            sendKeyRecord(backspace);
        mEdit->clearPinYin();
        sendInputString(composed);
        mEdit->updatePinYin(mComposition, cursor);
        mHighlighted = false;
        break;
    case 6:
        if (mCloseMode == 0)
            sendKeyRecord(KeyPress{mLastKey.key, mLastKey.modifiers, QString()});
        applyToEditBox(mLastKey);
        break;
    case 8: {
        std::vector<std::wstring> none;
        mCandidates->GetCandidate(&none);
        break;
    }
    default:
        applyToEditBox(mLastKey);
        break;
    }
    spaceText();
}

void SoftKeyBoardWindow::selectIndexHandler(ssize_t index) {
    if (!mCandidateList.empty()) {
        mLastKey = KeyPress{Qt::Key_Space, 0, QString()};
        if (mCloseMode == 0)
            sendKeyRecord(mLastKey);
        if (mIME) {
            IMEDefine::_ime_key_event choice;
            choice.iKey = static_cast<int>(index);
            choice.iState = -1;
            mIME->receiveKeyEvent(choice);
        }
    } else if (hasComposition()) {
        PinYinStopHandler(mEdit->getPinYin());
    }
}

void SoftKeyBoardWindow::onSelectedCandidateChange(QString text) {
    if (!hasComposition())
        return;
    if (mPadLanguage == 0) {
        QString p = mComposition;
        int f = 0;
        while (f < p.size() && !(p.at(f) >= QLatin1Char('a') && p.at(f) <= QLatin1Char('z')))
            ++f;
        if (f >= p.size())
            f = 0;
        int e = p.size();
        int from = 1;
        bool ranOut = false;
        int found = -1;
        for (int i = 0; i < text.size(); ++i) {
            const int at = p.indexOf(QLatin1Char('\''), from);
            if (at < 0) {
                ranOut = true;
                break;
            }
            found = at;
            from = at + 1;
        }
        e = ranOut || found < 0 ? p.size() : found + 1;
        if (e < f)
            e = f;
        p.replace(f, e - f, text);
        const int caret = qMax(mCompositionCursor, e) + text.size() + f - e;
        mEdit->updatePinYin(p, static_cast<unsigned int>(qMax(0, caret)));
        mHighlighted = true;
    } else if (mPadLanguage == 1 || mPadLanguage == 8) {
        mEdit->updatePinYin(text, static_cast<unsigned int>(text.size()));
        mHighlighted = true;
    }
}

void SoftKeyBoardWindow::slotTargetPinYin() {
    if (hasComposition())
        PinYinStopHandler(mEdit->getPinYin());
    mCandidateList.clear();
}

// ---- keys -------------------------------------------------------------------------------------

void SoftKeyBoardWindow::handleKeyEvent(SubCommonDefine::_tagSoftKeyBoardKeyData k) {
    note("handleKeyEvent",
         {k.iType, k.iKey, k.iModifiers, QString::fromStdWString(k.wstrText), k.bAutoRepeat, k.iNativeKey});
    int type = mCodeMap.getCodeTypeMap(k.iNativeKey);
    QString text = QString::fromStdWString(k.wstrText);
    const KEYBOARD_STATE s = mState->getKeyBoardState();
    if (k.iNativeKey == 0x0EFF && s.mode == 2 && s.page == 1) {
        text = kKowon;
        type = kNumSym;
    }
    if (type == -1 || !mKeyInputEnabled || !isVisible())
        return;
    if (type != kLeft)
        mInputArea->closeTip();
    switch (type) {
    case kLetter:
        LetterHandler(text);
        break;
    case kNumSym:
    case kZero:
        NumSymHandler(text);
        break;
    case kLeft:
        LeftHandler();
        break;
    case kRight:
        RightHandler();
        break;
    case kEnter:
        EnterKeyHandler();
        break;
    case kBackspace:
        BackspaceHandler(false);
        break;
    case kDelete:
        BackspaceHandler(true);
        break;
    case kSpace:
        if (s.mode == 0)
            SpaceHandler();
        else
            NumSymHandler(text.isEmpty() ? QStringLiteral(" ") : text);
        break;
    default:
        break;
    }
}

void SoftKeyBoardWindow::LetterHandler(const QString& input) {
    const KEYBOARD_STATE s = mState->getKeyBoardState();
    if (input.isEmpty())
        return;
    if (s.mode == 0 && SoftKeyboardState::isAsian(s.language)) {
        const QString t = s.language == 1 ? input.toLower() : input;
        QChar c = t.at(0);
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
        mLastKey = KeyPress{c.unicode(), 0, t};
        IMEKeyEventSender(mLastKey);
    } else {
        if (hasComposition())
            PinYinStopHandler(mEdit->getPinYin());
        sendInputString(input);
    }
    shiftOff();
    if (mState->getWestFlag() && mState->getKeyBoardState().mode == 1) {
        mState->switchMotherLang();
        updatePad();
    }
}

QString SoftKeyBoardWindow::convertSymbol(const QString& input) {
    const KEYBOARD_STATE s = mState->getKeyBoardState();
    QString t = input;
    auto full = [this](const QString& half) {
        const QString f = mCodeMap.getKeyHalfToFullMap(half);
        return f.isEmpty() ? half : f;
    };
    if (s.language == 6 && s.mode == 0) {
        if (t == QLatin1String("!"))
            t = QStringLiteral("\u00A1!");
        else if (t == QLatin1String("?"))
            t = QStringLiteral("\u00BF?");
    }
    if ((s.language == 0 || s.language == 1) && s.mode == 0 && s.page == 0 && t != QLatin1String("-")) {
        t = full(t);
        if (t == kFullEight)
            t = kPeriod;
    }
    if (s.mode == 3)
        t = full(t);
    if (s.language == 8 && s.mode == 0) {
        t = full(t);
        if (t == kFullEight)
            t = kPeriod;
        if (s.page == 0) {
            if (t == kComma) {
                t = kIdeographicComma;
                mLastKey = KeyPress{0x2C, 0, QStringLiteral(",")};
            } else if (t == kPeriod) {
                mLastKey = KeyPress{0x2E, 0, QStringLiteral(".")};
            } else if (t == kMinus) {
                mLastKey = KeyPress{0x2D, 0, QStringLiteral("-")};
            }
        }
    }
    return t;
}

void SoftKeyBoardWindow::NumSymHandler(const QString& input) {
    const QString r = convertSymbol(input);
    const KEYBOARD_STATE s = mState->getKeyBoardState();
    if (s.mode == 0 && s.language == 8 && (r == kIdeographicComma || r == kPeriod || r == kMinus)) {
        IMEKeyEventSender(mLastKey);
    } else {
        if (mHighlighted) {
            mEdit->updatePinYin(mComposition, static_cast<unsigned int>(qMax(0, mCompositionCursor)));
            mHighlighted = false;
        }
        if (hasComposition())
            PinYinStopHandler(mEdit->getPinYin());
        sendInputString(r);
    }
    shiftOff();
}

void SoftKeyBoardWindow::SpaceHandler() {
    if (mCandidateList.empty()) {
        if (hasComposition())
            PinYinStopHandler(mEdit->getPinYin());
        shiftOff();
        const KEYBOARD_STATE s = mState->getKeyBoardState();
        sendInputString(s.language == 8 && s.mode == 0 ? QStringLiteral("\u3000") : QStringLiteral(" "));
        return;
    }
    mLastKey = KeyPress{Qt::Key_Space, 0, QString()};
    if (mCloseMode == 0)
        sendKeyRecord(mLastKey);
    mCandidates->SelectNextTarget();
}

void SoftKeyBoardWindow::BackspaceHandler(bool isDelete) {
    mLastKey = KeyPress{isDelete ? Qt::Key_Delete : Qt::Key_Backspace, 0, QString()};
    if (!hasComposition()) {
        if (mCloseMode == 0)
            sendKeyRecord(mLastKey);
        applyToEditBox(mLastKey);
        if (!mCandidateList.empty())
            IMEExit();
        return;
    }
    if (mHighlighted) {
        mEdit->updatePinYin(mComposition, static_cast<unsigned int>(qMax(0, mCompositionCursor)));
        mHighlighted = false;
        mCandidates->resetHighLight();
        return;
    }
    if (!isDelete && mEdit->cursorAtPYLeftEdge())
        return;
    IMEKeyEventSender(mLastKey);
}

void SoftKeyBoardWindow::LeftHandler() {
    const bool shifted = mEdit->hasSlider() && mState->getShiftState();
    mLastKey = KeyPress{Qt::Key_Left, shifted ? int(Qt::ShiftModifier) : 0, QString()};
    if (hasComposition()) {
        mInputArea->closeTip();
        IMEKeyEventSender(mLastKey);
        return;
    }
    if (mState->getKeyBoardState().language == 11) {
        if (mCallBack)
            offer(editText(), QString(kBell), false);
    } else {
        mInputArea->closeTip();
        applyToEditBox(mLastKey);
    }
    std::vector<std::wstring> none;
    mCandidates->GetCandidate(&none);
}

void SoftKeyBoardWindow::RightHandler() {
    const bool shifted = mEdit->hasSlider() && mState->getShiftState();
    mLastKey = KeyPress{Qt::Key_Right, shifted ? int(Qt::ShiftModifier) : 0, QString()};
    if (hasComposition()) {
        IMEKeyEventSender(mLastKey);
        return;
    }
    applyToEditBox(mLastKey);
    std::vector<std::wstring> none;
    mCandidates->GetCandidate(&none);
}

void SoftKeyBoardWindow::EnterKeyHandler() {
    mInputArea->closeTip();
    if (!mCandidateList.empty()) {
        mCandidates->EnterTarget();
    } else if (hasComposition()) {
        PinYinStopHandler(mEdit->getPinYin());
    } else {
        sendResult();
    }
}

void SoftKeyBoardWindow::sendResult() {
    if (!mCallBack)
        return;
    mLastKey = KeyPress{Qt::Key_Enter, 0, QString()};
    if (mCloseMode == 1 || mCloseMode == 2) {
        mCallBack->sendInputStringOnEnterPressing(editText().toStdWString());
        sendKeyRecord(mLastKey);
    } else {
        sendKeyRecord(mLastKey);
        applyToEditBox(mLastKey);
    }
}

// ---- delivery ---------------------------------------------------------------------------------

void SoftKeyBoardWindow::offer(const QString& wholeText, const QString& piece, bool inEditBox) {
    mOffers.push_back(Offer{piece, inEditBox});
    mCallBack->sendInputString(wholeText.toStdWString());
}

void SoftKeyBoardWindow::sendInputString(const QString& s) {
    if (!mCallBack)
        return;
    if (mCloseMode == 0) {
        mCallBack->sendInputString(s.toStdWString());
        mEdit->insertPlainText(s);
        return;
    }
    QString sent = s;
    if (!mOffers.empty()) {
        const QString& recent = mOffers.back().piece;
        if (s == QLatin1String(")") && recent == QLatin1String("("))
            sent = QStringLiteral("()");
        else if (s == QLatin1String("]") && recent == QLatin1String("["))
            sent = QStringLiteral("[]");
        else if (s == QLatin1String(">") && recent == QLatin1String("<"))
            sent = QStringLiteral("<>");
    }
    offer(QString(mEdit->getDesiredText(sent)).replace(QChar(0x00A0), QLatin1Char(' ')), s, false);
}

void SoftKeyBoardWindow::showLimitInfo(SubCommonDefine::_tag_limitInfo info) {
    note("showLimitInfo",
         {QString::fromStdWString(info.wstrCaption), QString::fromStdWString(info.wstrMessage), info.iCode});
    // Clients answer every offer once and in order: the oldest offer is the one answered.
    Offer answered;
    bool taken = false;
    if (!mOffers.empty()) {
        answered = mOffers.front();
        mOffers.pop_front();
        taken = true;
    }
    if (info.iCode != 0 || !isVisible()) {
        mBracketFlag = answered.piece == QLatin1String(")") || answered.piece == QLatin1String("]") ||
                       answered.piece == QLatin1String(">");
        mInputArea->showTip(QString::fromStdWString(info.wstrMessage));
        return;
    }
    LOG_EVENT(LOG_INFO, "SoftKeyboard", 200, "%s", "SoftKeyBoardWindow_showLimitInfo(), rightchar:");
    if (answered.piece.startsWith(kBell)) {
        if (!mBracketFlag) {
            mInputArea->closeTip();
            applyToEditBox(KeyPress{Qt::Key_Left, 0, QString()});
        }
        mBracketFlag = false;
        return;
    }
    // Accepted text enters the edit box on every pad, so Enter and the close button send it on.
    if (!taken || answered.inEditBox)
        return;
    if (mEdit->hasPinYin()) {
        // The piece was committed before the composition now showing began (Hangul commits a syllable
        // as the next one starts): it goes in front of that composition, not into or after it.
        const QString composing = mEdit->getPinYin();
        mEdit->clearPinYin();
        mEdit->insertPlainText(answered.piece);
        mEdit->updatePinYin(composing, static_cast<unsigned int>(qMax(0, mCompositionCursor)));
        return;
    }
    mEdit->insertPlainText(answered.piece);
}

void SoftKeyBoardWindow::closeLimitInfo() {
    note("closeLimitInfo");
    mInputArea->closeTip();
}

// ---- cursor reports ---------------------------------------------------------------------------

void SoftKeyBoardWindow::onTextEditSelectionChanged(unsigned int begin, unsigned int end) {
    if (mCloseMode != 0 || !mCallBack)
        return;
    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos p;
    p.iBegin = static_cast<int>(begin);
    p.iEnd = static_cast<int>(end);
    p.iCurrent = 0;
    p.iMode = 1;
    mCallBack->sendInputStringSelectionPos(p);
}

void SoftKeyBoardWindow::onTextCursorChanged(unsigned int pos) {
    if (mCloseMode != 0 || !mCallBack)
        return;
    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos p;
    p.iCurrent = static_cast<int>(pos);
    mCallBack->sendInputStringSelectionPos(p);
}

void SoftKeyBoardWindow::onTextEditSelectAllHappened() {
    if (mCloseMode != 0 || !mCallBack)
        return;
    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos p;
    p.iMode = 2;
    mCallBack->sendInputStringSelectionPos(p);
}
