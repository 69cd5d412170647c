/*
 * Shows a black splash whose pictures are loaded once, in the constructor, and painted at fixed
 * pixel positions with no layout or scaling. Each repaint draws from those kept images. A failed
 * load costs only its own picture, because QPainter draws nothing for a null image.
 */
#include <bootsplash/MainWindow.h>

#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QtDebug>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    logo_ = loadImage(QStringLiteral(":/logo.png"));
    startup_ = loadImage(QStringLiteral(":/Progress_29.png"));
    startupVisible_ = true;
    QCursor::setPos(1919, 1079);
    setStyleSheet(QStringLiteral(
        "border: 0px;color: rgb(255, 255, 255);background-color:rgb(0, 0, 0); font-family: KDT Medium"));
    // Qt's style-sheet parser does not keep the unquoted "KDT Medium" as one family name; whatever
    // family it makes of it is the maker's face too.
    ensurePolished();
    // The substitution is keyed on the family the style sheet really produced, which font()
    // reports only after ensurePolished().
    if (font().family().startsWith(QStringLiteral("KDT")))
        QFont::insertSubstitution(font().family(), QStringLiteral("KDT"));
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(0, 0, 1920, 1848);
}

MainWindow::~MainWindow() = default;

void MainWindow::useMakerFont(const QString& folder) {
    QFontDatabase::addApplicationFont(folder + QStringLiteral("/KDT.ttf"));
    QFont::insertSubstitution(QStringLiteral("KDT Medium"), QStringLiteral("KDT"));
}

QImage MainWindow::loadImage(const QString& path) {
    QImageReader reader(path);
    // canRead() does not decode the whole picture, so a damaged file can pass it and is caught by
    // the null image from read().
    if (reader.canRead()) {
        QImage image = reader.read();
        if (!image.isNull())
            return image;
        qCritical().noquote() << QStringLiteral("\"%1\": corrupted image").arg(path);
        return QImage();
    }
    qCritical().noquote() << QStringLiteral("\"%1\": can't load image").arg(path);
    return QImage();
}

void MainWindow::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    QPainter painter(this);
    painter.drawImage(710, 480, logo_);
    // The same spot in the lower half of the window: 1848 / 2 = 924, and 480 + 924 = 1404.
    painter.drawImage(710, 1404, logo_);
    if (startupVisible_)
        painter.drawImage(428, 25, startup_);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent*) {
    offsetX_ = offsetY_ = 0;
    scaleX_ = scaleY_ = 1.0;
    update();
    close();
}
