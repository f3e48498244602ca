#pragma once
// The figures of the ADV-11 statement as MELTA.INI [ADV11] keeps them: the rows of the debt
// at the start, the payments and the debt at the end (up to three each, shown while their
// box is set), the charged amounts, the totals and their printed texts, and the statement's
// exchange records (pack kind "ВУПЛ") written to tmp.txt.

#include "platform/text/Money.h"
#include "reports/pfr/PfrFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace melta {

namespace ini {
class IniFile;
}

// Document number of the statement in its pack.
extern int NomDokADV11;

struct Adv11Row {
    bool set = false;
    int year = 2002;
    Money str;  // insurance part
    Money nak;  // funded part
};

enum Adv11Group { Adv11Beg = 0, Adv11Ypl = 1, Adv11End = 2 };

struct Adv11Values {
    int kolPach = 0;
    int chisLic = 0;
    QString dateSost;
    std::array<std::array<Adv11Row, 3>, 3> rows{};  // by Adv11Group, rows 1..3
    int prizTarif = 1;                              // 0 "Р", 1 "М"
    Money nachStr;
    Money nachNak;
};

// The tariff sign of iPrizTarif: "Р" for 0, else "М".
QString Adv11TarifText(int prizTarif);

// Every value as the form reads it (defaults of a first use; sDateSost "31.12." + godPF).
Adv11Values LoadADV11(const ini::IniFile& ini, int godPF);
// Every key but iNomPach; false when the settings file could not be written.
bool SaveADV11(ini::IniFile& ini, const Adv11Values& values);

// A row clear clears the later rows of its group.
void EnforceAdv11Rows(Adv11Values& values);

// Totals 1..6 (index 0..5): insurance and funded parts of the debt at the start, of the
// payments and of the debt at the end, over the set rows.
std::array<Money, 6> SumADV11(const Adv11Values& values);
// The printed total: whole roubles; "0" for a zero total of a group with a set row, empty
// when no row of the group is set.
QString Adv11ItogText(Money total, bool groupHasSetRow);

// dd.mm.yyyy (day and month of one or two digits); nullopt when the text is no date.
std::optional<QDate> Adv11Date(const QString& text);

// The statement's records after the opening records, from [ADV11] and the run state
// (NomDokADV11, GodPF, KatPF, DateSostPF). Throws std::runtime_error with the user's message
// when the statement date is no date or a stored amount is no number.
QStringList Adv11Lines(const ini::IniFile& ini);
// The opening records of the pack (header, employer, pack line of fields 1..14).
QStringList Adv11HeadLines(const PfFirma& firma);
// tmp.txt := opening records + statement records. Throws as Adv11Lines does, before tmp.txt
// is touched, and when tmp.txt cannot be written.
void WriteFileADV11(const ini::IniFile& ini, const PfFirma& firma);

}  // namespace melta
