/*
 * Stands between the titler's Qt types and the archive manager: it converts paths, passes loading,
 * saving and deleting on, and turns the manager's result codes into bool. On top of that it copies
 * a title's pictures, finds free user-template names, and compares the order file of a folder with
 * the files really there, either to rebuild the order or to delete titles it does not list. Order
 * entries come from the manager as raw pointers that this code must delete; those of the last
 * getFileOrder() call are kept in mLastOrder until the next call or the destructor.
 */
#include <titler/ArchiveController.h>

#include <titler/EditTitlerController.h>
#include <titler/SystemInfo.h>

#include <titlemodel/IArchiveManager.h>

#include <cmnfw/ILogManager.h>
#include <payload/FileManagerDefine.h>

#include <QDebug>
#include <QFile>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <set>

namespace {
const char kUserTemplatePrefix[] = "UserTemplate_";
const char kOrderFile[] = ".order.xml";

std::string fileNameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool hasXmlSuffix(const std::string& name) {
    const std::string::size_type dot = name.rfind('.');
    // The text after the last dot is compared without regard to case: "a.XML" passes, "a.xml.bak"
    // does not.
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, "xml") == 0;
}

// The three digits of "UserTemplate_NNN" followed by end or "/"; 0 for any other form.
int templateNumber(const std::string& text, bool folderName) {
    // sizeof counts the closing null character, hence the - 1 here and below.
    if (text.compare(0, sizeof kUserTemplatePrefix - 1, kUserTemplatePrefix) != 0)
        return 0;
    const std::string rest = text.substr(sizeof kUserTemplatePrefix - 1);
    // A folder name must end after the three digits, while an order path must go on with "/":
    // "UserTemplate_007" and "UserTemplate_007/a.xml" both give 7, each in its own mode.
    // "UserTemplate_000" gives 0 and so counts as no number.
    if (rest.size() < 3 || (folderName ? rest.size() != 3 : (rest.size() < 4 || rest[3] != '/')))
        return 0;
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        if (rest[k] < '0' || rest[k] > '9')
            return 0;
        n = n * 10 + (rest[k] - '0');
    }
    return n;
}

bool copyPicture(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty())
        return true;
    struct stat st;
    if (stat(from.c_str(), &st) != 0)
        return true; // the title has no such picture
    return SystemInfo::getInstance()->copyFolderFile(from, to);
}
} // namespace

ArchiveController::ArchiveController() : mManager(IArchiveManager::getInstance()) {}

ArchiveController::~ArchiveController() {
    releaseOrder();
}

void ArchiveController::releaseOrder() {
    // The manager hands the entries over as raw pointers, so they are freed here before the list
    // is dropped.
    for (ArchiveOrder* entry : mLastOrder)
        delete entry;
    mLastOrder.clear();
}

std::string ArchiveController::toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString ArchiveController::fromPath(const std::string& path) {
    // The size is passed explicitly, so the bytes are taken by length and not up to a null
    // character.
    return QFile::decodeName(QByteArray(path.data(), static_cast<int>(path.size())));
}

QList<std::string> ArchiveController::getFolderList() {
    QList<std::string> out;
    for (const std::string& folder : mManager->getArchiveFolderList())
        out.append(folder);
    return out;
}

QList<Archive*> ArchiveController::getArchiveList(QString folder) {
    QList<Archive*> out;
    if (folder.isEmpty())
        return out;
    for (Archive* title : mManager->getArchivesUnderFolder(toPath(folder)))
        out.append(title);
    return out;
}

std::vector<ArchiveOrder*> ArchiveController::getFileOrder(QString folder) {
    // Frees the entries of the previous call, so pointers returned earlier are dangling from here
    // on. The caller must not delete the returned ones. getFreeNameInUserTemplate() also comes
    // through here and invalidates them too.
    releaseOrder();
    mLastOrder = mManager->getArchivesSortUnderFolder(toPath(folder));
    return mLastOrder;
}

bool ArchiveController::saveArchiveListOrder(QString folder, QList<ArchiveOrder*> entries) {
    if (folder.isEmpty())
        return false;
    std::vector<ArchiveOrder> orders;
    // Entries are copied by value and null ones skipped; the pointers stay the caller's. An empty
    // list is still passed on to be written.
    for (ArchiveOrder* entry : entries)
        if (entry)
            orders.push_back(*entry);
    return mManager->setArchivesSortUnderFolder(toPath(folder), orders) == 1;
}

bool ArchiveController::saveNewArchive(QString path, Archive* title) {
    if (path.isEmpty())
        return false;
    // A title without a path is passed as null, just like a missing title. Of the results, 1 is
    // success, 0 an invalid path and anything else a failed save; only the log tells the last two
    // apart.
    const int result =
        mManager->saveArchive(toPath(path), title && !title->getPath().empty() ? title : nullptr);
    if (result == 1) {
        qDebug() << "Save new Archive Success !";
        return true;
    }
    if (result == 0)
        qDebug() << "Save new Archive Path is invalid !";
    else
        qDebug() << "Save new Archive failed !";
    return false;
}

bool ArchiveController::deleteArchive(QString path) {
    if (path.isEmpty())
        return false;
    return mManager->deleteArchive(toPath(path)) == 1;
}

bool ArchiveController::getOneArchive(QString path, Archive* title) {
    // The null check comes first, so the manager is not asked to load into a null title.
    return title && mManager->loadArchive(toPath(path), title) == 1;
}

QString ArchiveController::getLastFolderPath() {
    return fromPath(mManager->loadLastFolder());
}
QString ArchiveController::getLastArchivePath() {
    return fromPath(mManager->loadLastArchive());
}
void ArchiveController::setLastFolderPath(QString path) {
    mManager->saveLastFolder(toPath(path));
}
void ArchiveController::setLastArchivePath(QString path) {
    mManager->saveLastArchive(toPath(path));
}

bool ArchiveController::copyArchiveThumbnail(Archive* from, Archive* to) {
    if (!from || !to)
        return false;
    const std::string a = folderOf(from->getPath()), b = folderOf(to->getPath());
    bool ok = true;
    // &= does not short-circuit, so a failed copy still lets the remaining pictures be tried, and
    // the result is true only if none failed.
    ok &= copyPicture(a + "/" + from->getThumbnailBig(), b + "/" + to->getThumbnailBig());
    ok &= copyPicture(a + "/" + from->getThumbnailMiddle(), b + "/" + to->getThumbnailMiddle());
    ok &= copyPicture(a + "/" + from->getThumbnailBlack(), b + "/" + to->getThumbnailBlack());
    ok &= copyPicture(a + "/" + from->getThumbnailSmall(), b + "/" + to->getThumbnailSmall());
    return ok;
}

bool ArchiveController::copyArchiveBg(Archive* from, Archive* to) {
    if (!from || !to)
        return false;
    // Gives the full path of a background: for a title at "/t/a/x.xml", "bg.png" becomes
    // "/t/a/bg.png", while a path starting with "/" is kept. An empty resource stays empty, which
    // copyPicture() takes as nothing to copy and no failure.
    auto full = [](Archive* title, const std::string& resource) {
        if (resource.empty())
            return std::string();
        return resource[0] == '/' ? resource : folderOf(title->getPath()) + "/" + resource;
    };
    bool ok = copyPicture(full(from, from->getBgResource()), full(to, to->getBgResource()));
    ok &= copyPicture(full(from, from->getBgResourceBig()), full(to, to->getBgResourceBig()));
    return ok;
}

QString ArchiveController::getFreeNameInUserTemplate(QString folder) {
    std::vector<int> found;
    int largest = 0;
    // Entries of any other form yield 0 and are left out, so only numbered user templates raise
    // the largest number.
    for (ArchiveOrder* entry : getFileOrder(folder)) {
        const int n = templateNumber(entry->getArchivePath(), false);
        if (n > 0) {
            found.push_back(n);
            largest = std::max(largest, n);
        }
    }
    // A template folder that the order does not list (a failed rewrite, a copy made by hand) still
    // holds its files: its number is never handed out again.
    std::set<int> onDisk;
    if (DIR* dir = opendir(toPath(folder).c_str())) {
        while (dirent* e = readdir(dir)) {
            const int n = templateNumber(e->d_name, true);
            if (n > 0)
                onDisk.insert(n);
        }
        closedir(dir);
    }
    // Pads the number to three digits, the form templateNumber() reads back: 7 gives
    // "UserTemplate_007".
    auto nameOf = [](int n) { return QString("%1%2").arg(kUserTemplatePrefix).arg(n, 3, 10, QChar('0')); };
    // The next number after the largest listed one.
    for (int n = largest + 1; n <= 999; ++n)
        if (!onDisk.count(n))
            return nameOf(n);
    LOG_USER_OPERATE(L"Titler", 300, L"getFreeNameInUserTemplate() Counter is Max.");
    // The counter is at its end: the first gap of the listed numbers.
    if (found.size() >= 998) {
        LOG_USER_OPERATE(L"Titler", 400, L"getFreeNameInUserTemplate() reach INT_MAX. Exit.");
        return QString();
    }
    // Numbers from the order and from the disk both count as taken, so a gap must be free in both.
    // A null name tells the caller that none was found.
    std::set<int> used(found.begin(), found.end());
    used.insert(onDisk.begin(), onDisk.end());
    for (int n = 1; n <= 999; ++n)
        if (!used.count(n))
            return nameOf(n);
    LOG_USER_OPERATE(L"Titler", 400, L"getFreeNameInUserTemplate() reach INT_MAX. Exit.");
    return QString();
}

bool ArchiveController::createNewOrderAccordingToFilesUnderFolder(QString folder) {
    const std::string dir = toPath(folder);
    const std::vector<std::string> files = mManager->getFileListUnderFolder(dir);
    // Returns true only when an order was written or rebuilt; a folder without files, or with an
    // order that already lists something, is left as it is.
    if (files.empty())
        return false;
    bool readable = false;
    std::vector<ArchiveOrder*> existing = mManager->readArchivesSortUnderFolder(dir, readable);
    // Noted before the entries are freed, since only the fact that some exist matters here.
    const bool listed = !existing.empty();
    for (ArchiveOrder* entry : existing)
        delete entry;
    if (listed)
        return false;
    if (!readable) {
        // A missing or unreadable order: rebuilt by the manager, which keeps an unreadable one aside.
        if (mManager->rebuildUnreadableOrder(dir) != 1)
            return false;
        // Read again just to learn whether the rebuilt order can now be read; the entries
        // themselves are freed at once.
        for (ArchiveOrder* entry : mManager->readArchivesSortUnderFolder(dir, readable))
            delete entry;
        return readable;
    }
    std::vector<ArchiveOrder> orders;
    int index = 0;
    for (const std::string& path : files) {
        const std::string name = fileNameOf(path);
        // The order file has an xml suffix too and must not list itself. The index rises only for
        // accepted files, so "b.xml", "b.png", "a.xml" become 0 for b and 1 for a, without a gap.
        if (!hasXmlSuffix(name) || strcasecmp(name.c_str(), kOrderFile) == 0)
            continue;
        ArchiveOrder entry;
        entry.setArchiveIndex(index++);
        entry.setArchivePath(name);
        orders.push_back(entry);
    }
    mManager->setArchivesSortUnderFolder(dir, orders);
    return true;
}

// Returns just the folders whose order was rebuilt in this pass.
QList<std::string> ArchiveController::reCreateOrderXml() {
    QList<std::string> out;
    for (const std::string& folder : getFolderList())
        if (createNewOrderAccordingToFilesUnderFolder(fromPath(folder)))
            out.append(folder);
    return out;
}

void ArchiveController::deleteUnusefulArchives(QString folder) {
    const std::string dir = toPath(folder);
    const std::vector<std::string> files = mManager->getFileListUnderFolder(dir);
    if (files.empty())
        return;
    bool readable = false;
    std::vector<ArchiveOrder*> entries = mManager->readArchivesSortUnderFolder(dir, readable);
    std::vector<std::string> candidates;
    if (!readable) {
        // No order to go by (missing, or cut short by a failed rewrite): every title stays.
        qDebug() << "deleteUnusefulArchives: no readable order in" << folder;
    } else if (entries.empty()) {
        // A readable order without entries means that no title is listed, so every title file in
        // the folder becomes a candidate for deletion. This is why an unreadable order has to be
        // told apart from an empty one above.
        candidates = getDeletedFileList(files, {});
    } else if (files.size() != entries.size() + 1) {
        // One file more than there are entries is taken as a match, and nothing is deleted: three
        // entries and four files end here. Any other count leads to a comparison by path.
        candidates = getDeletedFileList(files, getTargetFileList(entries, dir));
    }
    // The candidates are strings of their own, so the entries can go before the deleting starts.
    for (ArchiveOrder* entry : entries)
        delete entry;
    for (const std::string& path : candidates) {
        // A removal is reported only after the manager confirms it, and a failed one does not stop
        // the rest.
        if (mManager->deleteArchive(path) == 1) {
            EditTitlerController::getInstance()->changeTitlerStatus(FileManagerDefine::TITLECHANGE_DELETE,
                                                                    fromPath(path));
            qDebug() << "Delete XML success";
        } else {
            qDebug() << "Delete XML false";
        }
    }
}

std::vector<std::string> ArchiveController::getTargetFileList(std::vector<ArchiveOrder*> entries,
                                                              std::string folder) {
    std::vector<std::string> out;
    // Entries hold paths relative to the folder, so the folder is put in front to make them
    // comparable with the file list.
    for (ArchiveOrder* entry : entries)
        out.push_back(folder + "/" + entry->getArchivePath());
    return out;
}

std::vector<std::string> ArchiveController::getDeletedFileList(std::vector<std::string> files,
                                                               std::vector<std::string> kept) {
    std::vector<std::string> out;
    for (const std::string& path : files) {
        const std::string name = fileNameOf(path);
        if (!hasXmlSuffix(name) || strcasecmp(name.c_str(), kOrderFile) == 0)
            continue;
        // Whole paths are compared as text, so kept must spell the folder exactly as files does; a
        // differing spelling would make a listed title look unlisted.
        if (std::find(kept.begin(), kept.end(), path) == kept.end())
            out.push_back(path);
    }
    return out;
}
