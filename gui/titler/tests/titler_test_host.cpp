// The titler's IPC side as far as it is built, for tests that talk to it from other processes: the
// factory at the titler's identity of the block the test chose (PTC_TEST_IDENTITY_BASE), the clients
// registered in the main window's order (92, 114, 36, 65, 71, 76, 1), and a stand-in window that
// journals what the controllers ask of the main window. Every journal entry is printed as
// "J <entry>" when it happens, every log line as "LOG <line>"; "ready" once start-up is done. Standard input
// takes test commands:
//   journal                     prints the journal again, then "end"
//   hide                        hides the stand-in window
//   insert <name>               records a title made during the request
//   finish <folder>             ends the request as the window's closing does (result of a create)
//   post <id> [text]            posts a message to the message centre
//   closemessage <type>         asks the message centre to close the titler's last message
//   appevent <type> <on>        posts a lock event;  restore <receiver>  a restore request
//   workerstatus <n> <path>     n title-saved reports from a worker thread, path suffixed with the count
//   pictures <folder> <fail>    renders the title "P" with one text into folder and waits for its four
//                               pictures; fail names a picture whose write fails ("-" for none)
//   deleteunused <folder>       removes the titles the folder's order no longer lists
//   pickerreports <root>        the folder picker's three reports: a rename begun on <root>/Alt, Alt
//                               renamed to a Chinese name, and the folder <root>/Neu made
//   powerclose                  shuts the power client down (its wait journalled as "wait <s>")
//   quit                        ends the host (the controllers unregister, the power client quickly)
#include <titler/ArchiveController.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/FolderPicker.h>
#include <titler/MessageBoxController.h>
#include <titler/ShowTitlerController.h>
#include <titler/ThumbnailRender.h>
#include <titler/TitlerServiceClients.h>
#include <titler/TitlerToolFactory.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
std::mutex gLock;
std::vector<std::string> gJournal;

void journal(const std::string& entry) {
    std::lock_guard<std::mutex> lock(gLock);
    gJournal.push_back(entry);
    std::cout << "J " << entry << std::endl;
}

void say(const std::string& line);

void logLine(int, const char* line, void*) {
    say(std::string("LOG ") + line);
}

void say(const std::string& line) {
    std::lock_guard<std::mutex> lock(gLock);
    std::cout << line << std::endl;
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}
std::string utf8(const std::wstring& text) {
    return utf8(QString::fromStdWString(text));
}

void command(QWidget* window, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    if (word == "journal") {
        std::lock_guard<std::mutex> lock(gLock);
        for (const std::string& e : gJournal)
            std::cout << "J " << e << std::endl;
        std::cout << "end" << std::endl;
    } else if (word == "hide") {
        window->hide();
        say("hidden");
    } else if (word == "insert") {
        EditContextController::getInstance()->insertFilePath(QString::fromUtf8(rest.c_str()).toStdWString());
        say("inserted");
    } else if (word == "finish") {
        EditContextController* context = EditContextController::getInstance();
        context->sentITitlerCallBack(QString::fromUtf8(rest.c_str()).toStdWString());
        context->setITitlerNoCallBack();
        say("finished");
    } else if (word == "post") {
        std::istringstream r(rest);
        int id = 0;
        r >> id;
        std::string text;
        std::getline(r, text);
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
        MessageBoxController* messages = MessageBoxController::getInstance();
        if (text.empty())
            messages->postMessage(static_cast<MessageDef::Message_ID>(id));
        else
            messages->postMessage(static_cast<MessageDef::Message_ID>(id), QString::fromUtf8(text.c_str()));
        say("posted");
    } else if (word == "closemessage") {
        MessageBoxController::getInstance()->closeMessage(std::stoi(rest));
        say("closed message");
    } else if (word == "appevent") {
        std::istringstream r(rest);
        int type = 0, on = 0;
        r >> type >> on;
        TitlerAPPEventFilterController::getInstance()->sendAPPEvent(
            static_cast<APPEventDefine::LOCKTYPE>(type), on != 0);
        say("sent");
    } else if (word == "restore") {
        TitlerAPPEventFilterController::getInstance()->informRestoreOriginal(
            static_cast<APPEventDefine::EventRevicer>(std::stoi(rest)));
        say("sent");
    } else if (word == "workerstatus") {
        std::istringstream r(rest);
        int n = 0;
        std::string path;
        r >> n >> path;
        std::thread worker([n, path] {
            for (int k = 0; k < n; ++k)
                EditTitlerController::getInstance()->changeTitlerStatus(
                    FileManagerDefine::TITLECHANGE_SAVE,
                    QString::fromUtf8((path + std::to_string(k)).c_str()));
        });
        worker.join();
        say("reported");
    } else if (word == "pictures") {
        std::istringstream r(rest);
        std::string folder, fail;
        r >> folder >> fail;
        static ThumbnailRender* render = new ThumbnailRender();
        render->pictureThread()->setFaultHook([fail](const std::string& name) { return name == fail; });
        Archive title;
        title.setPath(folder + "/P.xml");
        title.setThumbnailBig("P_1920.png");
        title.setThumbnailMiddle("P_960.png");
        title.setThumbnailSmall("P_240.png");
        title.setThumbnailBlack("P_240S.png");
        auto* text = new TText();
        auto* run = new TextStyle();
        run->setText("P");
        text->setTextItems({run});
        title.setText({text});
        render->makeThumbnail(&title, true);
        while (!render->makePictureThreadIsFinished()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        say("pictures written");
    } else if (word == "deleteunused") {
        ArchiveController().deleteUnusefulArchives(QString::fromUtf8(rest.c_str()));
        say("deleted");
    } else if (word == "pickerreports") {
        FolderPickerContext reports;
        const QString root = QString::fromUtf8(rest.c_str());
        reports.renameFolderStart(root + "/Alt");
        reports.folderNameChanged(QStringLiteral("Alt"), QString::fromUtf8("\u6807\u9898"));
        reports.titlerStatus(FileManagerDefine::TITLECHANGE_FOLDER, root + "/Neu");
        say("picker reported");
    } else if (word == "powerclose") {
        TitlerPowerController::setShutDownWait(
            [](int seconds) { journal("wait " + std::to_string(seconds)); });
        TitlerPowerController::clearInstance();
        say("closed");
    } else if (word == "quit") {
        QApplication::quit();
    }
}
} // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    PTC::applyTestIdentityBase();
    j4sys_set_log_hook(&logLine, nullptr);
    INIT_LOGGING(L"VX2Titler");
    QApplication app(argc, argv);
    app.setObjectName("Titler");

    QWidget window;
    window.resize(320, 200);
    auto* factory = new TitlerToolFactory();
    const bool open = factory->initialize();

    EditContextController* context = EditContextController::getInstance();
    ShowTitlerController* showTitler = ShowTitlerController::getInstance();
    ShowMessageController* messages = ShowMessageController::getInstance();
    SystemSetupInfoController* setup = SystemSetupInfoController::getInstance();
    EditTitlerController* files = EditTitlerController::getInstance();
    TitlerPowerController* power = TitlerPowerController::getInstance();
    TitlerProjectDataController* project = TitlerProjectDataController::getInstance();
    TitlerAPPEventFilterController* lock = TitlerAPPEventFilterController::getInstance();
    messages->setMessageMainWindow(&window);

    auto show = [&window](titler_paramter p) {
        journal("show " + std::to_string(p.type) + " " + utf8(p.path));
        window.show();
    };
    QObject::connect(context, &EditContextController::signalShowTitlerParameter, &window, show,
                     Qt::DirectConnection);
    QObject::connect(showTitler, &ShowTitlerController::signalShowTitlerParameter, &window, show,
                     Qt::DirectConnection);
    QObject::connect(messages, &ShowMessageController::signalsShowDialogMaskWidget, &window,
                     [](bool on) { journal(std::string("dialogmask ") + (on ? "1" : "0")); });
    QObject::connect(messages, &ShowMessageController::signalsShowMessageMaskWidget, &window,
                     [](bool on) { journal(std::string("messagemask ") + (on ? "1" : "0")); });
    QObject::connect(
        messages, &ShowMessageController::signalCloseMessage, &window, [](MessageDefine::tagCloseParam p) {
            journal("closemessage " + std::to_string(p.closeType) + " " + std::to_string(p.messageID));
        });
    QObject::connect(
        setup, &SystemSetupInfoController::signalsInputLanguageInfo, &window,
        [](SystemSetupDef::emInputLanguageType l) { journal("inputlanguage " + std::to_string(l)); });
    QObject::connect(
        setup, &SystemSetupInfoController::signalsSystemLanguageInfo, &window,
        [](SystemSetupDef::emSystemLanguageType l) { journal("systemlanguage " + std::to_string(l)); });
    QObject::connect(setup, &SystemSetupInfoController::signalsSystemInfo, &window,
                     [](int model) { journal("model " + std::to_string(model)); });
    QObject::connect(files, &EditTitlerController::importNewFontFamilies, &window,
                     [](QString name) { journal("importfont " + utf8(name)); });
    QObject::connect(files, &EditTitlerController::importNewUserTemplate, &window,
                     [](QString name) { journal("importtemplate " + utf8(name)); });
    QObject::connect(files, &EditTitlerController::deleteUserTemplate, &window,
                     [](QString path) { journal("deletetemplate " + utf8(path)); });
    QObject::connect(files, &EditTitlerController::renameUserTemplate, &window,
                     [](QString a, QString b, QString c) {
                         journal("renametemplate " + utf8(a) + "|" + utf8(b) + "|" + utf8(c));
                     });
    QObject::connect(files, &EditTitlerController::folderDeleteFromFileManager, &window,
                     [](std::wstring folder) { journal("folderdelete " + utf8(folder)); });
    QObject::connect(files, &EditTitlerController::folderNameChangeFromFileManager, &window,
                     [](FileManagerDefine::_tagChangeFolderNameParam p) {
                         journal("foldername " + utf8(p.wstrOldName) + "|" + utf8(p.wstrNewName));
                     });
    QObject::connect(power, &TitlerPowerController::signalPowerOff, &window, [] { journal("poweroff"); });
    QObject::connect(lock, &ITitlerAPPEventFilterController::signalSendAPPEvent, &window,
                     [](APPEventDefine::_tagAPPEvent e) {
                         journal("appevent " + std::to_string(e.iClientID) + " " +
                                 std::to_string(e.emLockType) + " " + std::to_string(e.bIsLock) + " " +
                                 std::to_string(e.emRevicer));
                     });
    QObject::connect(lock, &ITitlerAPPEventFilterController::signalRestoreOriginal, &window,
                     [] { journal("restore"); });

    // The main window's order: show-titler client, system setup, file manager, messages, power,
    // project data, application event filter.
    showTitler->setFactory(factory);
    setup->setFactory(factory);
    files->setFactory(factory);
    messages->setFactory(factory);
    power->setFactory(factory);
    project->setFactory(factory);
    lock->initialize(factory);
    factory->watchAwaitedPeers();

    say(open ? "ready" : "failed");
    std::thread([&window] {
        std::string line;
        while (std::getline(std::cin, line))
            QMetaObject::invokeMethod(
                &window, [&window, line] { command(&window, line); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    }).detach();
    const int rc = app.exec();

    TitlerPowerController::setShutDownWait([](int) {});
    TitlerAPPEventFilterController::clearInstance();
    TitlerProjectDataController::clearInstance();
    TitlerPowerController::clearInstance();
    ShowMessageController::clearInstance();
    SystemSetupInfoController::clearInstance();
    EditTitlerController::clearInstance();
    ShowTitlerController::clearInstance();
    EditContextController::clearInstance();
    say("stopping");
    // The endpoint's threads may still post to the window: the process ends here, as the titler's does.
    std::cout.flush();
    std::_Exit(rc);
}
