#pragma once
// Qt's own dialogs (file, print, font, colour) speak Russian like the rest of the system:
// the Russian translations of Qt installed with the system are loaded at start. A missing
// translation leaves Qt's English texts and is not an error.

class QCoreApplication;

namespace melta::ui {

// Installs qtbase_ru (and qt_ru where present) into the application; true when one loaded.
bool loadQtTranslations(QCoreApplication& app);

// Called before the application object is made: the dates Qt's dialogs show (the file
// dialog's modification dates) follow a Russian locale (LC_TIME, unless LC_ALL governs
// everything). Numbers and the system's own texts do not depend on it.
void useRussianDates();

}  // namespace melta::ui
