// melta_44: the program the bookkeeper starts. No arguments are read.
#include "app/ProgramStart.h"
#include "platform/ui/Translations.h"

#include <QApplication>

int main(int argc, char** argv) {
    melta::ui::useRussianDates();
    QApplication app(argc, argv);
    return melta::RunProgram(app);
}
