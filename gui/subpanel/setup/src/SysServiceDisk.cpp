/*
 * Keeps two replaceable program-wide functions, one that supplies a Disk and one that lists a
 * folder, and forwards calls to them. Until a lister is installed, list() scans the folder with
 * QDir instead.
 */
#include <subpanelsetup/SysServiceDisk.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace servicedisk {
namespace {
// The static is built on first use, so setProvider() works even during the start-up of other
// static objects.
std::function<Disk*()>& provider() {
    static std::function<Disk*()> p;
    return p;
}
Lister& lister() {
    static Lister l;
    return l;
}

// The plain listing used until the shared device file lister is installed: sub-folders first, then the
// files of the asked suffixes, each group by name; hidden entries are left out.
std::vector<DeviceFileInfo> plainList(const QStringList& suffixes, const QString& folder) {
    std::vector<DeviceFileInfo> out;
    QDir dir(folder);
    // An empty path must stop here, because QDir would take it as the current working directory
    // and list that.
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& e : entries) {
        if (!e.isDir()) {
            bool wanted = false;
            // With no suffixes nothing matches, so only folders are returned.
            for (const QString& s : suffixes)
                wanted = wanted || e.fileName().endsWith(s, Qt::CaseInsensitive);
            if (!wanted)
                continue;
        }
        DeviceFileInfo f;
        f.name = e.fileName().toStdWString();
        f.path = e.absoluteFilePath().toStdWString();
        f.isFolder = e.isDir();
        // Counted in units of 1000 bytes and rounded down: 2500 bytes gives 2, 999 gives 0.
        f.sizeKB = e.isDir() ? 0 : e.size() / 1000;
        const QDateTime t = e.lastModified();
        f.year = t.date().year();
        f.month = t.date().month();
        f.day = t.date().day();
        f.hour = t.time().hour();
        f.minute = t.time().minute();
        f.second = t.time().second();
        out.push_back(f);
    }
    return out;
}
} // namespace

void setProvider(std::function<Disk*()> p) {
    provider() = std::move(p);
}
Disk* provide() {
    // Null until a provider is set.
    return provider() ? provider()() : nullptr;
}
void setLister(Lister l) {
    lister() = std::move(l);
}
std::vector<DeviceFileInfo> list(const QStringList& suffixes, const QString& folder) {
    return lister() ? lister()(suffixes, folder) : plainList(suffixes, folder);
}

} // namespace servicedisk
