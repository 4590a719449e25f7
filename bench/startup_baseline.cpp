// The least that the program's start-up order needs: a Qt Widgets program that loads the client
// library, attaches the database beside it and shows one window of the start window's size.

#include "bare_client.h"

#include "data/program_folder.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    try {
        bench::BareClient client(programFolder() + "KAVEL.GDB");
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.setFixedSize(728, 498);
        window.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup_baseline: %s\n", error.what());
        return 1;
    }
}
