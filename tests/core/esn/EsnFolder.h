#pragma once
// A small working folder for the ESN calculation over real tables: the installed books and
// scales of 2004 and 2005, MELTA.INI with the reporting year, empty year tables with twelve
// FIRMES rows, and the data module over them. Persons and incomes are added by the test.

#include "core/SpisDModule.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <array>

namespace melta::test {

struct EsnCard {
    QString surname = QStringLiteral("ИВАНОВ");
    QString tabN = QStringLiteral("1");
    QString unic = QStringLiteral("1001");
    QString shop = QStringLiteral("1");
    QDate born = QDate(1970, 5, 1);
    bool man = true;
    QDate dataIn;
    QString skidEsn = QStringLiteral("НЕТ");
    bool noEsn = false;
    int insert = 0;
};

class EsnFolder {
public:
    // The data module is SpisDModule, with SPIS.DBF open; bAutoESN as given.
    explicit EsnFolder(int year, bool autoEsn = false);
    ~EsnFolder();

    QString path() const { return dir_.path(); }
    TSpisDModule& module() { return *SpisDModule; }

    // Appends a card and leaves SPIS.DBF on it; returns its record number.
    std::uint32_t addPerson(const EsnCard& card);
    // An income row of the current card.
    void addIncome(int month, double roubles, const QString& code = {});
    // A MES_ESN row of the current card.
    void addStored(int month, const std::array<double, 6>& taxes);
    // The six taxes of the MES_ESN row of a card and month; nullopt when there is none.
    std::optional<std::array<Money, 6>> stored(const QString& unic, int month);
    int storedRowCount();
    void setFirmes(int month, bool rachEsn, bool tarif);
    void goToCard(std::uint32_t recNo);

private:
    QTemporaryDir dir_;
};

}  // namespace melta::test
