#pragma once
// The text imports into the reception tables: an income-statement file (tag:value lines,
// blocks closed by "@@@", the file by "===") or a questionnaire pack of format 04.00 becomes
// the persons table ZSPI<yy>01.DBF and an empty incomes table ZDOX<yy>01.DBF of the
// reception folder, both created anew from main\Fspi____.str and main\Fdox____.str. Texts are
// read from code page 866 and stored in 866 by the table engine. A row without a surname is
// not kept: the next person takes its place, so the count said is the rows written.

#include <QString>
#include <QStringList>

#include <functional>

namespace melta {

// What a reader tells the user.
struct ImportUi {
    std::function<void(const QString& text)> message;
    std::function<void(int line)> progress;  // after each line read
};

// [Main] sPathPostBox, default the program folder + "POST_BOX\"; with a separator at its end.
QString ReceptionFolder();
// The two digits of the report year ([Main] OtchGod, default 5, + 1998).
QString ReceptionYear();

// The readers: each creates the two tables and ends with "Добавлено N строк" (not for a file
// that holds no questionnaires). Returns the number of rows written, -1 when the tables
// could not be made or the file is no questionnaire pack.
int ReadNdfl02File(const QString& path, const ImportUi& ui);
int ReadAnkFile(const QString& path, const ImportUi& ui);

// The entries of the keys IMPORTNDFL02 and ANK2DBF: the open dialog, the reader, the window.
void ImportNdfl02();
void ImportAnk2Dbf();

}  // namespace melta
