/*
 * Turns the input context's traffic into plain lists that a test can read. Keyboard calls append a
 * named entry which the caller then fills in, and log lines reach a capture object through a
 * static hook. The fixture joins a fresh context to the recorder before a test runs.
 */
#include "InputContextTestSupport.h"

#include <j4sys.h>

#include <QApplication>

namespace vxtest {

KeyboardCall& RecordingKeyboard::add(const char* name) {
    calls.push_back(KeyboardCall());
    calls.back().name = name;
    // The reference is good only until the next push_back, so callers fill it in at once.
    return calls.back();
}

std::vector<std::string> RecordingKeyboard::take() {
    std::vector<std::string> names;
    for (const KeyboardCall& c : calls)
        names.push_back(c.name);
    calls.clear();
    return names;
}

std::vector<KeyboardCall> RecordingKeyboard::named(const std::string& name) const {
    std::vector<KeyboardCall> out;
    for (const KeyboardCall& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

SyslogCapture::SyslogCapture() {
    j4sys_set_log_hook(&SyslogCapture::hook, this);
}

SyslogCapture::~SyslogCapture() {
    j4sys_set_log_hook(nullptr, nullptr);
}

void SyslogCapture::hook(int priority, const char* line, void* ctx) {
    auto* self = static_cast<SyslogCapture*>(ctx);
    // "[tid]: text" as the system log would get it.
    QString text = QString::fromUtf8(line);
    const int colon = text.indexOf(QStringLiteral("]: "));
    // "[12]: ui 5: x" has its mark at 3, so mid(6) leaves "ui 5: x".
    if (text.startsWith(QLatin1Char('[')) && colon > 0)
        text = text.mid(colon + 3);
    self->lines_ << text;
    self->priorities_ << priority;
}

QStringList SyslogCapture::lines() const {
    return lines_;
}

void ContextTest::SetUp() {
    ToolkitTest::SetUp();
    qApp->setObjectName(QString());
    VXInputContext::cleanUp();
    ctx = VXInputContext::instance();
    ctx->setSoftKeyBoard(&kb);
}

void ContextTest::TearDown() {
    // The context was given the address of kb, so it goes before the fixture's members do.
    VXInputContext::cleanUp();
    qApp->setObjectName(QString());
    ToolkitTest::TearDown();
}

} // namespace vxtest
