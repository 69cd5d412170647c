#include <titler/PictureThread.h>
#include <titler/TitleStatusReport.h>

#include <cmnfw/AtomicFile.h>
#include <imaging/ImageResizer.h>
#include <j4sys.h>

#include <QBuffer>
#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdio>
#include <vector>

const QSize PictureThread::THUMBNAIL_SMALL_SIZE(240, 135);

namespace {
const char kTemporaryPrefix[] = ".~";

// The temporary twin keeps the name's suffix, which decides the format.
QString temporaryOf(const QString& path) {
    const QFileInfo f(path);
    return f.path() + "/" + kTemporaryPrefix + f.fileName();
}

// One picture encoded in memory and written whole (synced) under its temporary name.
bool writeWhole(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, QFileInfo(path).suffix().toLatin1().constData()))
        return false;
    return writeFileAtomic(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size())) ==
           0;
}

QString local(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
} // namespace

PictureThread::PictureThread() {
    start(QThread::InheritPriority);
}

PictureThread::~PictureThread() {
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mBigImages.clear();
        mMiddleImages.clear();
        qDeleteAll(mArchives);
        mArchives.clear();
        mStop = true;
        mWake.notify_all();
    }
    wait();
}

void PictureThread::setFaultHook(FaultHook hook) {
    std::unique_lock<std::mutex> lock(mMutex);
    mFaultHook = std::move(hook);
}

void PictureThread::addArchive(Archive* archive, QList<QImage> images) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (!archive || images.size() < 2)
        return;
    mArchives.append(new Archive(*archive));
    mBigImages.append(images[0]);
    mMiddleImages.append(images[1]);
    mIdle = false;
    mWake.notify_all();
}

void PictureThread::run() {
    for (;;) {
        Archive* title = nullptr;
        QImage big, middle;
        FaultHook hook;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            if (mStop)
                return;
            while (mArchives.isEmpty()) {
                if (mStop)
                    return;
                mIdle = true;
                mWake.wait(lock);
            }
            mIdle = false;
            if (mStop)
                return;
            title = mArchives.takeFirst();
            big = mBigImages.takeFirst();
            middle = mMiddleImages.takeFirst();
            hook = mFaultHook;
        }
        // Encoded and written without the lock: the GUI thread queues the next title meanwhile.
        if (writePictures(*title, big, middle, hook))
            titlestatus::report(FileManagerDefine::TITLECHANGE_SAVE, local(title->getPath()));
        delete title;
        std::unique_lock<std::mutex> lock(mMutex);
        if (mArchives.isEmpty())
            mIdle = true;
    }
}

bool PictureThread::stopRequested() {
    std::unique_lock<std::mutex> lock(mMutex);
    return mStop;
}

bool PictureThread::writePictures(const Archive& title, const QImage& big, const QImage& middle,
                                  const FaultHook& hook) {
    const QString folder = QFileInfo(local(title.getPath())).path();
    const std::string names[] = {title.getThumbnailMiddle(), title.getThumbnailBig(),
                                 title.getThumbnailBlack(), title.getThumbnailSmall()};
    QString finals[4], temps[4];
    for (int k = 0; k < 4; ++k) {
        if (names[k].empty()) {
            qWarning() << "Title pictures not written, a picture name is missing:" << local(title.getPath());
            return false;
        }
        finals[k] = folder + "/" + local(names[k]);
        temps[k] = temporaryOf(finals[k]);
    }
    auto removeTemps = [&] {
        for (const QString& t : temps)
            QFile::remove(t);
    };
    auto failed = [&](int k) { return hook && hook(names[k]); };

    bool ok = !failed(0) && writeWhole(middle, temps[0]);
    ok = ok && !failed(1) && writeWhole(big, temps[1]);
    if (ok) {
        ImageResizer resizer;
        ok = !failed(2) && !failed(3) &&
             resizer.resizeImageToThumbnail(temps[0].toStdWString(), temps[2].toStdWString(),
                                            temps[3].toStdWString(), uint32_t(THUMBNAIL_SMALL_SIZE.width()),
                                            uint32_t(THUMBNAIL_SMALL_SIZE.height()));
    }
    if (ok) {
        for (int k = 0; k < 4 && ok; ++k)
            ok = std::rename(QFile::encodeName(temps[k]).constData(),
                             QFile::encodeName(finals[k]).constData()) == 0;
        // The new names are as durable as the pictures: a power cut never brings back the old ones
        // beside a title that was reported saved.
        j4sys_sync_folder(QFile::encodeName(folder).constData());
    }
    if (!ok) {
        removeTemps();
        qWarning() << "Title pictures not written, the old ones are kept:" << local(title.getPath());
    }
    return ok;
}

int PictureThread::removeTemporaries(const std::string& folder) {
    const int removed = j4sys_remove_write_twins(folder.c_str(), kTemporaryPrefix, 1);
    return removed > 0 ? removed : 0;
}
