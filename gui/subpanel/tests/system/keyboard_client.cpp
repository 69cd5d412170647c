// A small panel of the toolkit for the end-to-end keyboard cases: one line edit on the language's own
// pad ("0#<title>"), its input context talking to the sub panel's soft keyboard (95) from the titler's
// identity of the block (PTC_TEST_IDENTITY_BASE). It prints "ready <x> <y>" (the edit's centre on the
// screen) once shown, then "text <hex of the UTF-8 text>" at every change, so the case reads the text
// without any encoding on the way.
#include <vxinputcontext/VXInputContext.h>
#include <vxstubs/VXStubFactory.h>
#include <vxtoolkit/VXAppEventFilter.h>
#include <vxtoolkit/VXLineEdit.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {
// Every key press the panel gets, by its X key code (the case's record of what arrived).
class KeyNote : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && obj->isWidgetType()) {
            std::printf("key %u\n", static_cast<QKeyEvent*>(e)->nativeScanCode());
            std::fflush(stdout);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString title = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Name");
    PTC::applyTestIdentityBase();
    vxstubs::VXStubFactory factory(vxstubs::kTitlerOffset);
    if (!factory.initialize()) {
        std::fprintf(stderr, "keyboard client: the endpoint did not open\n");
        return 1;
    }
    void* p = nullptr;
    factory.createInstance(95, &p);
    std::unique_ptr<ISoftKeyBoardController> keyboard(static_cast<ISoftKeyBoardController*>(p));
    if (!keyboard) {
        std::fprintf(stderr, "keyboard client: no keyboard stub\n");
        return 1;
    }
    VXInputContext::instance()->setSoftKeyBoard(keyboard.get());
    // As in every panel: the application's filter hands the keys the keyboard types through the X
    // server back to the keyboard while it is open.
    VXAppEventFilter filter;
    app.installEventFilter(&filter);
    KeyNote note;
    app.installEventFilter(&note);

    QWidget window;
    window.setWindowTitle(QStringLiteral("KeyboardClient"));
    window.setGeometry(40, 40, 600, 120);
    auto* edit = new VXLineEdit(&window);
    edit->setObjectName(QStringLiteral("0#") + title);
    edit->setMaxLength(20);
    edit->setGeometry(20, 30, 560, 60);
    QObject::connect(edit, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text %s\n", text.toUtf8().toHex().constData());
        std::fflush(stdout);
    });
    QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        std::printf("focus %s\n", now ? now->objectName().toUtf8().constData() : "-");
        std::fflush(stdout);
    });
    window.show();
    QMetaObject::invokeMethod(
        &window,
        [&] {
            // No window manager on the test's X server: the panel makes itself the active window,
            // so that a click gives the edit the focus.
            window.activateWindow();
            const QPoint centre = edit->mapToGlobal(edit->rect().center());
            std::printf("ready %d %d\n", centre.x(), centre.y());
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
    const int rc = app.exec();
    VXInputContext::cleanUp();
    return rc;
}
