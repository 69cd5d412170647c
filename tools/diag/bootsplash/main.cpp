// bootsplash: covers both screens with the splash while the unit starts or shuts down.
#include <bootsplash/MainWindow.h>

#include <QApplication>
#include <QRegularExpression>
#include <QtDebug>

#include <j4sys.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    j4sys_init();
    char prefix[4096];
    // The font is registered after QApplication exists and before MainWindow is built, since that
    // constructor resolves the family.
    if (j4sys_getenv_qv_prefix(prefix, sizeof prefix) > 0)
        MainWindow::useMakerFont(QString::fromLocal8Bit(prefix) + QStringLiteral("/share/orvanta/fonts"));
    MainWindow w;
    const QRegularExpression shutdown(QStringLiteral("--shutdown"));
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // The pattern is unanchored, so an argument that merely contains it, such as
        // --shutdown=now, also counts. The flag is set before show(), so the first paint already
        // omits the progress picture.
        if (shutdown.match(arg).hasMatch()) {
            qDebug("%d %s", i, argv[i]);
            w.setStartupVisible(false);
        }
    }
    w.show();
    return app.exec();
}
