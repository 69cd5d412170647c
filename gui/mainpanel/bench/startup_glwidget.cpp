// The start-up benchmark's peer: a bare QGLWidget program of the NEXT view's size that clears, swaps
// once, prints the monotonic time of that first swap and ends.
#include <QApplication>
#include <QGLWidget>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

class FirstSwap : public QGLWidget {
public:
    FirstSwap() { setAutoBufferSwap(false); }

protected:
    void paintGL() override {
        glClearColor(0.2f, 0.3f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        swapBuffers();
        if (mDone)
            return;
        mDone = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first swap at monotonic %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool mDone = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstSwap view;
    view.setGeometry(587, 650, 746, 420);
    view.show();
    return app.exec();
}
