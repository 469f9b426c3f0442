// An empty Qt Widgets window, the reference of bench_idle_memory: bench_bare_window WIDTH HEIGHT
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(argc > 2 ? atoi(argv[1]) : 324, argc > 2 ? atoi(argv[2]) : 720);
    window.show();
    return app.exec();
}
