// Shared pieces of the input-context tests: a keyboard controller that records what the context asks
// of it, the system-log lines of the test caught through libj4sys's hook, and a fixture that gives
// each test a fresh context on that keyboard in a temporary root.
#pragma once

#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxinputcontext/VXInputContext.h>

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vxtest {

struct KeyboardCall {
    std::string name;
    SubCommonDefine::_tagSoftKeyBoardInitData init;
    SubCommonDefine::_tag_limitInfo limit;
    SubCommonDefine::_tagSoftKeyBoardKeyData key;
};

class RecordingKeyboard : public ISoftKeyBoardController {
public:
    void show(SubCommonDefine::_tagSoftKeyBoardInitData d) override { add("show").init = d; }
    void close() override { add("close"); }
    void dummyClose() override { add("dummyClose"); }
    void simpleClose() override { add("simpleClose"); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData k) override { add("sendKey").key = k; }
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo l) override { add("sendLimitInfo").limit = l; }
    void closeLimitBalloon() override { add("closeLimitBalloon"); }
    void registerCallBack(ISoftKeyBoardControllerCallBack* cb) override {
        add("registerCallBack");
        callback = cb;
    }
    void showMask() override { add("showMask"); }
    void hideMask() override { add("hideMask"); }

    // Names of the calls so far, then forgets them.
    std::vector<std::string> take();
    // The calls of one name so far (kept).
    std::vector<KeyboardCall> named(const std::string& name) const;

    std::vector<KeyboardCall> calls;
    ISoftKeyBoardControllerCallBack* callback = nullptr;

private:
    KeyboardCall& add(const char* name);
};

// System-log lines ("module code: text") written while it lives.
class SyslogCapture {
public:
    SyslogCapture();
    ~SyslogCapture();
    QStringList lines() const;

private:
    static void hook(int priority, const char* line, void* ctx);
    QStringList lines_;
    QList<int> priorities_;
};

class ContextTest : public ToolkitTest {
protected:
    void SetUp() override;
    void TearDown() override;
    VXInputContext* ctx = nullptr;
    RecordingKeyboard kb;
};

} // namespace vxtest
