// melta_44: the program the bookkeeper starts. No arguments are read.
#include "app/ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return melta::RunProgram(app);
}
