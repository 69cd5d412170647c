// The saved-title list's widgets on the private X server, in a temporary root per test holding a copy
// of the staged factory data, drawn with the panel fonts. The back-end's identity is played by a
// Python ptcpeer process that journals every request it gets (backend_peer.py); the messages the
// list posts are recorded in place of the message centre's controller.
#pragma once

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <titlemodel/Archive.h>
#include <titlemodel/TextStyle.h>
#include <xvfb/QtEnvironment.h>

#include <QGraphicsScene>
#include <cmnfw/IPathManagerEx.h>
#include <titlemodel/IArchiveManager.h>
#include <titler/ArchiveController.h>
#include <titler/ArchiveItem.h>
#include <titler/ArchiveList.h>
#include <titler/ArchiveMenu.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/MessageBoxController.h>
#include <titler/TemplateManager.h>
#include <titler/TitlerToolFactory.h>

#include <ptc/ModuleId.h>

#include <j4sys.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QString>
#include <QUndoStack>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// Builds a saved-title list in a temporary root, drives it through its own handlers and gathers
// what it shows, posts and reports. BackEndEnvironment starts the peer process and the tool
// factory once for the whole run, and ListTest renews the root, the singletons and the widgets for
// each test. Requests leave through the factory's stubs, reach the peer and come back as lines of
// a journal file, which reports() reads from the point where the test began. The environment must
// therefore be set up before a ListTest starts. A test normally calls makeFolder() for titles on
// disk and makeList() for the widgets, then taps items or picks menu entries. The free functions
// hand the files to outside programs, so results are judged by other readers.
extern char** environ;

namespace listtest {
namespace fs = std::filesystem;

// Fonts are registered for the whole process, so the flag limits this to the first test that asks.
inline void loadFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
        QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
}

// A title in memory with texts given as (object id, text) pairs.
inline Archive* makeTitle(const std::string& path, const std::vector<std::pair<int, std::string>>& texts) {
    // The caller owns the returned title; makeFolder() holds it in a unique_ptr.
    auto* a = new Archive;
    a->setPath(path);
    std::vector<TText*> list;
    for (auto& [id, text] : texts) {
        auto* t = new TText;
        t->setTextObjectID(id);
        t->setText(text);
        // A title file keeps a text object only with at least one run.
        auto* run = new TextStyle;
        run->setText(text);
        t->setTextItems({run});
        list.push_back(t);
    }
    a->setText(list);
    return a;
}

// A single-colour picture; the default size is that of the small thumbnail, and the file suffix
// selects the format.
inline void writePng(const fs::path& file, QColor colour, QSize size = {240, 135}) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    img.save(QString::fromStdString(file.string()));
}

// qWait() keeps the event loop running, so timers and queued signals can bring the condition
// about. The condition is tested before the clock, so even a limit of 0 gives it one chance.
inline bool waitUntil(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Standard output of a program, and whether it ended with status 0.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    // The arguments go as a list and not through a shell, so spaces in a path need no quoting.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// xmllint parses without printing and ends with status 0 when the file is well-formed.
inline bool xmllintAccepts(const fs::path& file) {
    bool ok = false;
    run(XMLLINT, {"--noout", QString::fromStdString(file.string())}, &ok);
    return ok;
}

inline std::string xpath(const fs::path& file, const std::string& expression) {
    return run(XMLLINT,
               {"--xpath", QString::fromStdString(expression), QString::fromStdString(file.string())})
        .trimmed()
        .toStdString();
}

// The picture's codec and size as ffprobe reads them: "png 240x135".
inline std::string probe(const fs::path& file) {
    bool ok = false;
    const QByteArray out =
        run("ffprobe",
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name,width,height",
             "-of", "csv=p=0", QString::fromStdString(file.string())},
            &ok);
    if (!ok)
        return "unreadable";
    // ffprobe prints one line such as "png,240,135", which becomes "png 240x135". Any other number
    // of fields is reported as unreadable.
    const QList<QByteArray> parts = out.trimmed().split(',');
    if (parts.size() != 3)
        return "unreadable";
    return (parts[0] + " " + parts[1] + "x" + parts[2]).toStdString();
}

// cmp -s prints nothing and answers by its status: 0 for equal contents, another value when the
// files differ or one is missing.
inline bool sameBytes(const fs::path& a, const fs::path& b) {
    bool ok = false;
    run("cmp", {"-s", QString::fromStdString(a.string()), QString::fromStdString(b.string())}, &ok);
    return ok;
}

// Read in binary so that pictures compare byte for byte; a file that cannot be opened gives an
// empty string.
inline std::string TempRootGuardRead(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every file and folder below root with its contents.
inline std::map<std::string, std::string> snapshotOf(const fs::path& root) {
    std::map<std::string, std::string> out;
    // Paths relative to the root are the keys, so two snapshots compare with ==. Folders get a
    // marker, so an empty folder that was added or removed shows up too.
    for (auto& e : fs::recursive_directory_iterator(root))
        out[fs::relative(e.path(), root).string()] =
            e.is_regular_file() ? TempRootGuardRead(e.path()) : "<dir>";
    return out;
}

// The back-end: the Python peer on the identity base, and the titler's factory whose stubs reach it.
class BackEndEnvironment : public ::testing::Environment {
public:
    // Set in SetUp() and read by ListTest for its journal mark, so it is null until the
    // environment has started.
    static inline BackEndEnvironment* instance = nullptr;
    void SetUp() override {
        instance = this;
        base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        // The same base goes to this process and, as an argument, to the peer; with different ones
        // the stubs would not reach it.
        PTC::setIdentityBase(base);
        const char* tmp = getenv("TMPDIR");
        dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/titler-list-peer.XXXXXX";
        // mkdtemp() replaces the X's inside the string itself, so the paths derived from dir have
        // to be formed after this call.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        journal = dir + "/journal";
        const std::string ready = dir + "/ready";
        const std::string port = std::to_string(base);
        // Set before the spawn, because the peer receives its environment from this process.
        setenv("PYTHONPATH", PEER_PYTHONPATH, 1);
        setenv("PTC_CATALOGUE", PEER_CATALOGUE, 1);
        setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
        const char* argv[] = {PEER_PYTHON,     BACKEND_PEER,  port.c_str(),
                              journal.c_str(), ready.c_str(), nullptr};
        // The peer's output goes to its own file: it must not hold the test's output open.
        const std::string log = dir + "/peer.log";
        posix_spawn_file_actions_t files;
        // The actions run in the order they were added: descriptor 1 is opened on the log first,
        // then 2 becomes a copy of it, so both streams share one file.
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        // posix_spawn() returns the error number itself and does not use errno, so 0 is the one
        // value that means success.
        const int spawned =
            posix_spawn(&peer, PEER_PYTHON, &files, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(spawned, 0);
        // The ready file is the peer's sign that it has started; waiting for it keeps the factory
        // from being initialised ahead of its back-end.
        ASSERT_TRUE(waitUntil([&] { return fs::exists(ready); }, 30000));
        factory = new TitlerToolFactory;
        factory->initialize();
        EditTitlerController::getInstance()->setFactory(factory);
    }
    void TearDown() override {
        // The controller was given the factory's pointer, so it goes first; the peer is stopped
        // after the stubs that talk to it are gone.
        EditTitlerController::clearInstance();
        delete factory;
        factory = nullptr;
        // The field starts at -1, and kill() with -1 would signal every process this user may
        // signal.
        if (peer > 0) {
            kill(peer, SIGTERM);
            // Reaps the child, so that it has ended before its folder is removed.
            waitpid(peer, nullptr, 0);
        }
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
        PTC::setIdentityBase(1000);
    }
    // Every request journalled so far, as "Interface.method" and its decoded values.
    std::vector<std::pair<std::string, QJsonArray>> calls() const {
        // The journal is read from its start on each call, one JSON object per line, so a position
        // in the result stays valid for later calls; the fixture's mark relies on this.
        std::vector<std::pair<std::string, QJsonArray>> out;
        std::ifstream in(journal);
        std::string line;
        while (std::getline(in, line)) {
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            out.emplace_back(o["call"].toString().toStdString(), o["values"].toArray());
        }
        return out;
    }

    long base = -1;
    std::string dir;
    std::string journal;
    pid_t peer = -1;
    TitlerToolFactory* factory = nullptr;
};

// Stands in for the message controller and keeps the id and text of each post, so a test can
// compare them without a box appearing. The box type is not kept.
class RecordingMessages : public MessageBoxController {
public:
    std::vector<std::pair<int, QString>> posted;
    void setFactory(TitlerToolFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override {
        // A post without a text gets a marker, which sets it apart from one with an empty text.
        posted.emplace_back(int(id), QStringLiteral("<none>"));
    }
    void postMessage(MessageDef::Message_ID id, QString text) override { posted.emplace_back(int(id), text); }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString text) override {
        posted.emplace_back(int(id), text);
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetTitlerIsTop() override { return true; }
    QMap<MessageDef::Message_ID, QString>* getMapData() override { return &map; }
    void closeMessage(MessageDefine::_emCloseType) override {}
    QMap<MessageDef::Message_ID, QString> map;
};

class NoCallBack : public ITitlerCallBack {
public:
    void finishTitlerCreateCallback(int, std::wstring, std::vector<AddSourceDef::_tagName>, int,
                                    int) override {}
};

// A list in a window-like frame with the window's undo stack: commands are pushed as the titler window
// pushes them (a selection is not recorded while the stack is clean).
class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadFonts();
        // The singletons are dropped before j4sys restarts, so those created later take their
        // paths from this test's root and not from the previous one.
        forget();
        j4sys_exit();
        j4sys_init();
        // The list works on a copy, so what a test writes or deletes never touches the staged
        // data.
        fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", user(), fs::copy_options::recursive);
        MessageBoxController::setInstanceForTest(&messages);
        EditContextController::getInstance()->setITitlerNoCallBack();
        // The peer and its journal live through the whole run; the count taken here lets reports()
        // skip the requests of earlier tests.
        mark = BackEndEnvironment::instance->calls().size();
    }
    // Takes things down in the reverse order of makeList(): the undo commands came from the list,
    // and the list was given the label. The message recorder is a member of this fixture, so the
    // controller must let go of it before the fixture is destroyed.
    void TearDown() override {
        stack.reset();
        list.reset();
        label.reset();
        ArchiveList::setDiskRemainSizeForTest({});
        MessageBoxController::setInstanceForTest(nullptr);
        EditContextController::clearInstance();
        forget();
    }
    // Clears the instances that are kept between tests. It runs both before and after a test, so
    // it must cope with instances that were never created.
    static void forget() {
        UserTemplateManager::cleanUp();
        TemplateManager::cleanUp();
        IArchiveManager::cleanUp();
        IPathManagerEx::clearUp();
    }
    fs::path user() const { return mRoot.data() / "defaultuser"; }
    // Asks the path manager instead of building the path by hand, so tests look where the program
    // itself is told to look.
    fs::path titles() const {
        return fs::path(
            QString::fromStdWString(IPathManagerEx::getInstance()->getTitlerPath()).toStdString());
    }
    fs::path userTemplates() const {
        return fs::path(
            QString::fromStdWString(IPathManagerEx::getInstance()->getTitlerTemplatesPath()).toStdString());
    }
    fs::path factoryTemplates() const { return user() / "resources" / "Templates" / "templates_en"; }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

    // A folder of n titles "Tk.xml" (k from 0) with four pictures each, listed in their order.
    fs::path makeFolder(const std::string& name, int n, const std::string& textPrefix = "Title ",
                        bool allPictures = true) {
        const fs::path dir = titles() / name;
        fs::create_directories(dir);
        ArchiveController controller;
        QList<ArchiveOrder*> entries;
        for (int k = 0; k < n; ++k) {
            // For k = 2 the stem is T2: the title is T2.xml with the text "Title 2", and its
            // pictures are T2_240.png, T2_240S.png, T2_960.png and T2_1920.png.
            const std::string stem = "T" + std::to_string(k);
            std::unique_ptr<Archive> a(
                makeTitle((dir / (stem + ".xml")).string(), {{1, textPrefix + std::to_string(k)}}));
            a->setName(stem);
            // The pictures are entered as bare file names, while the title's own path is complete.
            a->setThumbnailSmall(stem + "_240.png");
            a->setThumbnailBig(stem + "_1920.png");
            a->setThumbnailMiddle(stem + "_960.png");
            a->setThumbnailBlack(stem + "_240S.png");
            EXPECT_TRUE(controller.saveNewArchive(q(dir), a.get()));
            // The red part sets neighbouring titles apart and stays within 0 to 254: k = 3 gives
            // 30, and k = 26 gives 260 % 255 = 5.
            writePng(dir / (stem + "_240.png"), QColor(10 * k % 255, 100, 200));
            // Without the other pictures the title still names all four, which lets a test see how
            // the list treats missing ones.
            if (allPictures) {
                writePng(dir / (stem + "_240S.png"), QColor(0, 0, 0), {240, 135});
                writePng(dir / (stem + "_960.png"), QColor(10 * k % 255, 100, 200), {960, 540});
                writePng(dir / (stem + "_1920.png"), QColor(10 * k % 255, 100, 200), {1920, 1080});
            }
            auto* e = new ArchiveOrder;
            e->setArchiveIndex(k);
            e->setArchivePath(stem + ".xml");
            entries.append(e);
        }
        // The order is written while the entries still exist; they remain the caller's and are
        // deleted afterwards.
        EXPECT_TRUE(controller.saveArchiveListOrder(q(dir), entries));
        qDeleteAll(entries);
        return dir;
    }

    void makeList() {
        label = std::make_unique<QLabel>();
        list = std::make_unique<ArchiveList>(label.get(), false);
        stack = std::make_unique<QUndoStack>();
        // QUndoStack accepts a limit only while it is empty, so this comes before the first push.
        // With 25, the 26th command pushes out the oldest.
        stack->setUndoLimit(25);
        auto push = [this](QUndoCommand* c) {
            // Both conditions are needed: after one command is pushed and undone the stack is
            // clean again, but count() is 1, so a command with id 1 is recorded then.
            if (c->id() == 1 && stack->isClean() && stack->count() == 0) {
                // push() would have taken ownership and run redo(); a command that is left out has
                // to be deleted here.
                delete c;
                return;
            }
            stack->push(c);
        };
        QObject::connect(list.get(), &ArchiveList::deleteCommandSignal, push);
        QObject::connect(list.get(), &ArchiveList::pasteCommandSignal, push);
        QObject::connect(list.get(), &ArchiveList::focusCommandSignal, push);
        QObject::connect(list.get(), &ArchiveList::moveCommandSignal, push);
        QObject::connect(list.get(), &ArchiveList::cleanUndoStack, [this] { stack->clear(); });
        // Connects the list's release signal to its own handler, the one that tap() calls
        // directly.
        QObject::connect(list.get(), &ArchiveList::widgetItemReleased, list.get(),
                         &ArchiveList::itemReleasedEvent);
        // An update without a title is recorded as a marker, so emptying the canvas can be checked
        // like any other update.
        QObject::connect(list.get(), &ArchiveList::signalUpdateCanvas, [this](const Archive* a) {
            canvas.push_back(a ? a->getPath() : std::string("<none>"));
        });
        QObject::connect(list.get(), &ArchiveList::startTemplatePicker, [this] { ++pickers; });
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), 30000));
    }
    // The cast gives null for a row of another class, so rows() and tap() need a list made up of
    // ArchiveItem widgets.
    ArchiveItem* item(int i) const { return qobject_cast<ArchiveItem*>(list->getWidgetItem(i)); }
    // The rows' title file names in list order.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) {
            const std::string p = item(i)->getArchiveDataPath();
            // Without a slash rfind() returns npos, and adding 1 wraps to 0, which keeps the whole
            // string.
            out.push_back(p.substr(p.rfind('/') + 1));
        }
        return out;
    }
    // The order file as xmllint reads it: file names by index value, checked to be 0 to n-1.
    std::vector<std::string> orderFile(const fs::path& dir) const {
        const fs::path order = dir / ".order.xml";
        EXPECT_TRUE(xmllintAccepts(order));
        std::vector<std::string> out;
        // The leading "0" turns an empty answer into 0, where stoi() would throw; a count of 4 is
        // read as "04" and stays 4.
        const int n = std::stoi("0" + xpath(order, "count(//index)"));
        for (int k = 0; k < n; ++k) {
            // XPath positions start at 1 and the stored values at 0, so the first element must
            // carry the value 0.
            const std::string at = "//index[" + std::to_string(k + 1) + "]";
            EXPECT_EQ(xpath(order, "string(" + at + "/@value)"), std::to_string(k));
            out.push_back(xpath(order, "string(" + at + "/@file-path)"));
        }
        return out;
    }
    // The back-end requests of the file manager since the test began: "type name" for title status
    // reports, "order" for order reports.
    std::vector<std::string> reports() const {
        std::vector<std::string> out;
        const auto all = BackEndEnvironment::instance->calls();
        for (size_t k = mark; k < all.size(); ++k) {
            if (all[k].first == "IFileManagerController.updateTitlerOrder")
                out.push_back("order");
            else if (all[k].first == "IFileManagerController.updateTitlerStatus") {
                std::string path, type;
                // The path may stand among the values directly or one array deeper; both are
                // searched, and the last string found is taken.
                for (const QJsonValue& v : all[k].second) {
                    if (v.isString())
                        path = v.toString().toStdString();
                    else if (v.isArray())
                        for (const QJsonValue& w : v.toArray())
                            if (w.isString())
                                path = w.toString().toStdString();
                }
                // The record is (client id, path, type): the last number is the type.
                const QJsonArray flat = all[k].second.size() == 1 && all[k].second[0].isArray()
                                            ? all[k].second[0].toArray()
                                            : all[k].second;
                // With the values [[7, "/a/T0.xml", 2]] the inner array is used, and the entry
                // becomes "2 T0.xml".
                type = std::to_string(flat.last().toInt());
                out.push_back(type + " " + path.substr(path.rfind('/') + 1));
            }
        }
        return out;
    }
    // Requests pass through another process before they reach the journal, so the test has to
    // poll. It waits for at least n reports; a test that needs an exact number must compare
    // afterwards.
    bool waitReports(size_t n) const {
        return waitUntil([&] { return reports().size() >= n; }, 10000);
    }
    // Calls the release handler directly with a fixed point in the item, so the result does not
    // depend on layout or on the real pointer.
    void tap(int i) {
        ArchiveItem* it = item(i);
        list->itemReleasedEvent(it, QPoint(10, 10), list.get());
    }
    void openMenu(VXBaseItemWidget* on, QPoint at) { list->itemRightPressedEvent(on, at, list.get()); }
    void choose(int type) {
        // Entries that are not ArchiveAction, such as separators, drop out through the cast.
        for (QAction* a : list->optionMenu()->actions())
            if (auto* aa = qobject_cast<ArchiveAction*>(a); aa && aa->getActionType() == type) {
                // The menu is closed before the handler runs, as it would be after a real click.
                // The return then leaves the loop, so the handler may rebuild the entries.
                list->optionMenu()->hide();
                list->selectOptionMenuItem(aa);
                return;
            }
        ADD_FAILURE() << "no entry of type " << type;
    }

    // Declared first and so destroyed last, which keeps the folder in place while the other
    // members go.
    testing_support::TempRootGuard mRoot;
    RecordingMessages messages;
    size_t mark = 0;
    std::unique_ptr<QLabel> label;
    std::unique_ptr<ArchiveList> list;
    std::unique_ptr<QUndoStack> stack;
    std::vector<std::string> canvas;
    int pickers = 0;
    NoCallBack* callback = nullptr;
};
} // namespace listtest
