// The folder and template pickers on the private X server: a temporary system root holding a copy of
// the staged factory set with an emptied title root, title folders seeded with order files, a
// keyboard controller that records what the input context asks of it and a message controller that
// records what is posted.
#pragma once

#include <titler/MessageBoxController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <fixtures/TempRoot.h>
#include <titlemodel/IArchiveManager.h>
#include <titler/TemplateManager.h>
#include <vxinputcontext/VXInputContext.h>

#include <j4sys.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pickertest {
namespace fs = std::filesystem;

// Blocks for up to 60 seconds. Standard error is appended to standard output, so a tool's
// complaint ends up in the returned text; a caller that must tell failure from output passes ok.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput() + p.readAllStandardError();
}

// Trimming removes the newline xmllint prints, and with it any blanks at the ends of the value
// itself. An xmllint error comes back as text and so fails the comparison in the test.
inline std::string xpath(const fs::path& file, const std::string& expression) {
    return run(XMLLINT,
               {"--xpath", QString::fromStdString(expression), QString::fromStdString(file.string())})
        .trimmed()
        .toStdString();
}

// The id is a plain int so that tests can compare it with numbers; the text is empty for a message
// posted without one.
struct Posted {
    int id;
    QString text;
};

// All three postMessage forms end in the one vector, in the order they were posted. The box type
// is dropped, so a test cannot tell the second form from the third.
class RecordingMessages : public MessageBoxController {
public:
    void setFactory(TitlerToolFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posted.push_back({int(id), QString()}); }
    void postMessage(MessageDef::Message_ID id, QString text) override { posted.push_back({int(id), text}); }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString text) override {
        posted.push_back({int(id), text});
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetTitlerIsTop() override { return true; }
    // The map belongs to this object and starts empty; the caller gets a pointer into it and must
    // not delete it.
    QMap<MessageDef::Message_ID, QString>* getMapData() override { return &map; }
    void closeMessage(MessageDefine::_emCloseType) override {}
    // The message centre's close notice for a message.
    void close(int id, int closeType) {
        // Lets a test play the user's answer: the two numbers are put into the close parameter and
        // sent through the controller's own signal, to whatever is connected to it.
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = MessageDefine::_emCloseType(closeType);
        emit signalCloseMessage(p);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Posted& p : posted)
            out.push_back(p.id);
        return out;
    }
    std::vector<Posted> posted;
    QMap<MessageDef::Message_ID, QString> map;
};

// Keeps the names of the show and close calls in order, and the code of each limit notice. Keys,
// callbacks and the mask are accepted and ignored.
class RecordingKeyboard : public ISoftKeyBoardController {
public:
    void show(SubCommonDefine::_tagSoftKeyBoardInitData) override { calls.push_back("show"); }
    void close() override { calls.push_back("close"); }
    void dummyClose() override { calls.push_back("dummyClose"); }
    void simpleClose() override { calls.push_back("simpleClose"); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData) override {}
    void sendLimitInfo(SubCommonDefine::_tag_limitInfo l) override { limits.push_back(l.iCode); }
    void closeLimitBalloon() override { calls.push_back("closeLimitBalloon"); }
    void registerCallBack(ISoftKeyBoardControllerCallBack*) override {}
    void showMask() override {}
    void hideMask() override {}
    int count(const std::string& name) const { return int(std::count(calls.begin(), calls.end(), name)); }
    std::vector<std::string> calls;
    std::vector<int> limits;
};

// The titler's log while it lives, started in the test's root: the operation log's lines read back
// from the files it wrote there, then the system log's lines as they were handed to the system.
class LogCapture {
public:
    explicit LogCapture(const fs::path& root) : mRoot(root) {
        INIT_LOGGING(L"titler");
        // The hook keeps the address of this object, so the object must stay where it is until
        // stop() has taken the hook away.
        j4sys_set_log_hook(&LogCapture::hook, this);
    }
    ~LogCapture() { stop(); }
    std::vector<int> priorities;
    // Stops the log before reading, so the files are complete; whatever is logged afterwards is
    // not captured. Call it once the action under test is over. A second call reads the files
    // again without restarting the log.
    QStringList lines() {
        stop();
        QStringList out;
        // The order in which the walk meets files is unspecified, so only lines within one file
        // keep their sequence. Titles and pictures share this root and are skipped by suffix.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(mRoot)) {
            if (!e.is_regular_file() || e.path().extension() == ".xml" || e.path().extension() == ".png")
                continue;
            std::ifstream in(e.path());
            for (std::string line; std::getline(in, line);)
                out << QString::fromStdString(line);
        }
        return out + mSyslog;
    }

private:
    // A static function, since the hook is a plain function pointer; ctx carries the object given
    // at registration.
    static void hook(int priority, const char* line, void* ctx) {
        auto* self = static_cast<LogCapture*>(ctx);
        self->mSyslog << QString::fromUtf8(line);
        self->priorities.push_back(priority);
    }
    // Runs its body once, so lines() followed by the destructor is harmless. The hook goes first,
    // so nothing written during the shutdown reaches the recorded lines.
    void stop() {
        if (mRunning) {
            j4sys_set_log_hook(nullptr, nullptr);
            UNINIT_LOGGING();
            ILogManager::clearUp();
            mRunning = false;
        }
    }
    fs::path mRoot;
    QStringList mSyslog;
    bool mRunning = true;
};

inline void writeFile(const fs::path& p, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return; an existing one is replaced.
    std::ofstream(p, std::ios::binary) << text;
}

class PickerTest : public ::testing::Test {
protected:
    // The singletons are dropped before anything else, so that none left by an earlier test keeps
    // serving that test's root.
    void SetUp() override {
        forget();
        j4sys_exit();
        j4sys_init();
        // The target does not exist yet, so the copy becomes defaultuser itself, with data
        // directly beneath it, as the path helpers below expect.
        fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", user(), fs::copy_options::recursive);
        fs::remove_all(titleRoot());
        fs::create_directories(titleRoot());
        MessageBoxController::setInstanceForTest(&messages);
        VXInputContext::instance()->setSoftKeyBoard(&keyboard);
    }
    // Both controllers are members of the fixture, so the global pointers to them are cleared
    // here, before the members are destroyed.
    void TearDown() override {
        VXInputContext::instance()->setSoftKeyBoard(nullptr);
        MessageBoxController::setInstanceForTest(nullptr);
        forget();
    }
    static void forget() {
        UserTemplateManager::cleanUp();
        TemplateManager::cleanUp();
        IArchiveManager::cleanUp();
        IPathManagerEx::clearUp();
    }
    fs::path user() const { return mRoot.data() / "defaultuser"; }
    fs::path titleRoot() const { return user() / "data" / "TitleResources"; }
    fs::path userTemplates() const { return user() / "data" / "TitlerTemplates"; }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    // A title folder holding the named titles (small title files with a thumbnail name) and an order
    // file listing them in the given order with the given indexes (0, 1, ... when none).
    fs::path seedFolder(const std::string& name, const std::vector<std::string>& titles,
                        std::vector<int> indexes = {}) {
        const fs::path dir = titleRoot() / name;
        fs::create_directories(dir);
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"order\" index-count=\"" +
            std::to_string(titles.size()) + "\">";
        for (size_t k = 0; k < titles.size(); ++k) {
            // When indexes are given there must be one for each title. Titles A and B with indexes
            // 5 and 2 are written as A 5, then B 2: the lines follow the titles, not the numbers.
            const int index = indexes.empty() ? int(k) : indexes[k];
            xml += "<index value=\"" + std::to_string(index) + "\" file-path=\"" + titles[k] + "\"/>";
            // The title's name attribute is its whole file name, suffix included. Names go into
            // the XML unescaped, so they must hold no quotes, ampersands or angle brackets.
            writeFile(dir / titles[k],
                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"archive\" "
                      "name=\"" +
                          titles[k] + "\"><meta-bg/><meta-text/></manifest>\n");
        }
        writeFile(dir / ".order.xml", xml + "</manifest>\n");
        return dir;
    }

    // Declared first and so destroyed last: the temporary root outlives the two recorders.
    testing_support::TempRootGuard mRoot;
    RecordingMessages messages;
    RecordingKeyboard keyboard;
};
} // namespace pickertest
