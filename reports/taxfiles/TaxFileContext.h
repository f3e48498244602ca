#pragma once
// What a tax-service file writer reads and whom it asks. The frame fills one context per run:
// the prepared report of the form and the report variables it was built with, the
// organisation's requisites (the FIRMA row), the settings file, the disabled persons of the
// ESN forms, the program folder and the report year. The writer reads them and never changes
// them; it leaves in the context the version text and file stamp it used and, on failure, a
// message for the user. The context keeps no ownership: the pointers must outlive the call.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace melta::report {
class PreparedReport;
class Variables;
}  // namespace melta::report

namespace melta::ini {
class IniFile;
}

namespace melta {

// The one row of FIRMA.DBF, fields as text.
struct FirmaRow {
    QString inn;
    QString kodPrich;
    QString kodGni;
    QString name;
    QString telefon;
    QString surname;
    QString name2;
    QString patron;
    QString okato;
    QString regPf;
};

// One disabled person of the ESN forms; an invalid date stands for none.
struct InvalPerson {
    QString fio;  // surname, name and patronymic separated by blanks
    QString nomSprav;
    QDate dateSprav;
    QDate dateFrom;
    QDate dateTo;
    int group = 0;  // 1, 2 or 3; anything else is none
    qint64 doxGod = 0;
    qint64 doxKvart = 0;
    qint64 doxMes1 = 0;
    qint64 doxMes2 = 0;
    qint64 doxMes3 = 0;
};

// The questions and messages of a writer; the frame shows them in message boxes.
class TaxFileUi {
public:
    virtual ~TaxFileUi() = default;
    // A Yes/No confirmation; true for Yes.
    virtual bool confirm(const QString& question) = 0;
    virtual void message(const QString& text) = 0;
};

struct TaxFileContext {
    const report::PreparedReport* report = nullptr;
    const report::Variables* variables = nullptr;
    FirmaRow firma;
    ini::IniFile* ini = nullptr;
    QString programFolder;  // real path of the program folder
    QString reportYear;     // four digits
    QVector<InvalPerson> listInval;
    TaxFileUi* ui = nullptr;
    // The clock of the file stamp; the current local time when empty.
    std::function<QDateTime()> clock;
    // Called with every variable or object name a writer reads (for checks of the name lists).
    std::function<void(const QString&)> onNameRead;

    // Left by the last writer run.
    QString sVersOtch;
    QDateTime fileStampTime;
    QString errorText;
};

}  // namespace melta
