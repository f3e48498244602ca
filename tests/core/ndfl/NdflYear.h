/*
 * Builds one reporting year on disk in two phases. The constructor prepares the folder and keeps
 * exclusive raw writers open on its tables; a card has to be added before its other rows, because
 * those copy their key fields back from its SPIS record. open() then swaps the writers for a data
 * module over the same files, so nothing can be added after it, and select() moves that module's
 * current card. The program-wide settings are loaded for this folder and reset at the end, so the
 * object must outlive whatever reads them.
 */
#pragma once
// A small working folder of one reporting year for the income tax tests and the benchmark:
// the installation's books and templates (demo's InstallationWriter), MELTA.INI with the
// year, and the year's SPIS, DOXOD, MES and YDER tables filled with the rows a case asks
// for. Rows are written before the data module opens the tables, which then builds their
// indexes.

#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "core/TableStructures.h"
#include "demo/InstallationWriter.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace melta::testing {

// A case sets just the fields it is about and leaves the rest at these defaults.
struct PersonSpec {
    QString surname = QStringLiteral("ИВАНОВ");
    QString name = QStringLiteral("ИВАН");
    QString patron = QStringLiteral("ИВАНОВИЧ");
    QString tabN;  // defaults to the card number
    bool rezident = true;
    bool autoVich = false;
    bool sovpNdfl = false;
    int lgot = 1;  // 1: no personal deduction
    int child = 0;
    int childInv = 0;
    bool singlRod = false;
    // Left invalid by default; person() then does not write DATA_IN or DATA_OUT at all.
    QDate dataIn, dataOut;
};

// For a second person in a case: tab number and UNIC differ by themselves, as person() derives
// both from the record number.
inline PersonSpec named(const QString& surname) {
    PersonSpec p;
    p.surname = surname;
    return p;
}

class NdflYear {
public:
    explicit NdflYear(int year) : year_(year) {
        if (!dir_.isValid()) {
            throw std::runtime_error("no temporary folder");
        }
        initRefDataResources();
        demo::InstallationWriter writer(dir_.path(), {year});
        writer.writeTemplates();
        writer.writeBooks();
        ini::IniFile ini(QDir(dir_.path()).filePath(QStringLiteral("MELTA.INI")));
        // OtchGod is stored as an offset from 1998, so the year 2004 is written as 6. It has to be
        // in the file before OpenProgramSettings() is given the folder.
        ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), year - 1998);
        OpenProgramSettings(dir_.path());
        const QString yearDir = WorkGodFolder(QString::number(year));
        for (const char* table : {"SPIS", "DOXOD", "MES", "YDER"}) {
            const TableStructure& s = TableStructures::builtIn().get(QString::fromLatin1(table));
            writer.writeEmptyTable(s, yearDir + s.file);
        }
        spis_ = openRaw(yearDir + QStringLiteral("SPIS.DBF"));
        dox_ = openRaw(yearDir + QStringLiteral("DOXOD.DBF"));
        mes_ = openRaw(yearDir + QStringLiteral("MES.DBF"));
        yder_ = openRaw(yearDir + QStringLiteral("YDER.DBF"));
        // Unlike the four tables above, this one is not created empty here: it is opened as it
        // already stands, and vidDox() adds to its rows.
        vidDox_ = openRaw(QStringLiteral("tabl\\VID_DOX.DBF"));
    }
    // module is declared before dir_ and would by default be destroyed after the folder is gone.
    // Resetting it here closes it while its files still exist, and before the settings are reset.
    ~NdflYear() {
        module.reset();
        ResetCommVar();
    }

    int year() const { return year_; }
    QString folder() const { return dir_.path(); }

    // A card; returns its record number.
    int person(const PersonSpec& p) {
        xbase::Table& t = *spis_;
        // Rows are appended and never removed, so the next number is the count plus one. It is
        // needed before post() because TAB_N and UNIC are made from it.
        const int recNo = static_cast<int>(t.recordCount()) + 1;
        t.append();
        const PersonSpec& c = p;
        t.setString(u"SURNAME", c.surname);
        t.setString(u"NAME", c.name);
        t.setString(u"PATRON", c.patron);
        t.setString(u"TAB_N", c.tabN.isEmpty() ? QString::number(recNo) : c.tabN);
        // Padded to eight digits: card 3 gets 00000003. Income, month and withholding rows all
        // carry this value.
        t.setString(u"UNIC", QStringLiteral("%1").arg(recNo, 8, 10, QLatin1Char('0')));
        t.setBool(u"REZIDENT", c.rezident);
        t.setBool(u"AUTOVICH", c.autoVich);
        t.setBool(u"SOVP_NDFL", c.sovpNdfl);
        t.setInteger(u"LGOT", c.lgot);
        t.setInteger(u"CHILD", c.child);
        t.setInteger(u"CHILD_INV", c.childInv);
        t.setBool(u"SINGL_ROD", c.singlRod);
        if (c.dataIn.isValid()) {
            t.setDate(u"DATA_IN", c.dataIn);
        }
        if (c.dataOut.isValid()) {
            t.setDate(u"DATA_OUT", c.dataOut);
        }
        t.post();
        // Callers pass the returned number back as the card, where it goes straight into goTo(); a
        // wrong one would attach rows to another person.
        if (t.recNo() != static_cast<std::uint32_t>(recNo)) {
            throw std::runtime_error("card number");
        }
        return recNo;
    }

    // An income row (deduction row when yesDox is false) of the card.
    void dox(int card, int mes, const QString& kod, const Money& summa, bool yesDox = true,
             const QString& kodSkid = {}, const Money& sumSkid = {}) {
        xbase::Table& t = *dox_;
        t.append();
        copyPerson(card, t);
        t.setInteger(u"MES", mes);
        t.setString(u"KOD", kod);
        t.setMoney(u"SUMMA", summa);
        t.setBool(u"YES_DOX", yesDox);
        t.setString(u"KOD_SKID", kodSkid);
        t.setMoney(u"SUM_SKID", sumSkid);
        t.setInteger(u"GOD", year_);
        t.post();
    }

    // Tests fill it by position, so the order of members matters: {{}, rub(100.40), {}, Money(),
    // {}, rub(0.60), {}} ends up in DOX_MES_YD and PRI_MES_YD.
    struct MesFigures {
        Money doxIs, doxYd, nadIs, nadYd, priIs, priYd, divMZch;
    };
    // The month is stored unchecked; the test of the carried tax uses month 0.
    void mes(int card, int month, const MesFigures& f) {
        xbase::Table& t = *mes_;
        t.append();
        copyPerson(card, t);
        t.setInteger(u"MES", month);
        t.setMoney(u"DOX_MES_IS", f.doxIs);
        t.setMoney(u"DOX_MES_YD", f.doxYd);
        t.setMoney(u"NAD_MES_IS", f.nadIs);
        t.setMoney(u"NAD_MES_YD", f.nadYd);
        t.setMoney(u"PRI_MES_IS", f.priIs);
        t.setMoney(u"PRI_MES_YD", f.priYd);
        t.setMoney(u"DIV_M_ZCH", f.divMZch);
        t.post();
    }

    // Only UNIC ties a withholding to its person; no name or tab number is copied here.
    void yder(int card, int month, const QString& kod, const Money& summa) {
        xbase::Table& t = *yder_;
        t.append();
        spis_->goTo(static_cast<std::uint32_t>(card));
        t.setString(u"UNIC", spis_->asString(u"UNIC"));
        t.setInteger(u"MES", month);
        t.setString(u"KOD_YDER", kod);
        t.setMoney(u"SUMMA", summa);
        t.post();
    }

    // A further income code of the book.
    void vidDox(const QString& kod, const QString& group, bool noOblag, bool opn,
                const QString& kodOut) {
        xbase::Table& t = *vidDox_;
        t.append();
        t.setString(u"KOD", kod);
        t.setString(u"GROUP", group);
        t.setBool(u"NO_OBLAG", noOblag);
        t.setBool(u"OPN", opn);
        t.setString(u"KODOUT", kodOut);
        t.post();
    }

    // Closes the raw writers and opens the data module's tables.
    TSpisDModule& open() {
        // The writers hold the files exclusively and must let go before the module opens them.
        // They stay null afterwards.
        for (auto* t : {&spis_, &dox_, &mes_, &yder_, &vidDox_}) {
            t->reset();
        }
        module = std::make_unique<TSpisDModule>([] { return 12345u; });
        for (TableComponent* c : {&module->ApTableSpis, &module->ApTDoxod, &module->ApTMes,
                                  &module->ApTYder, &module->ApTVidDox}) {
            c->open();
        }
        return *module;
    }
    // Makes the card current.
    void select(int card) { module->ApTableSpis.table().goTo(static_cast<std::uint32_t>(card)); }

    // Null until open() has run, so select() may be called only after it.
    std::unique_ptr<TSpisDModule> module;

private:
    std::unique_ptr<xbase::Table> openRaw(const QString& name) {
        auto t = std::make_unique<xbase::Table>();
        t->open(sys::resolvePath(dir_.path(), name), xbase::OpenMode::Exclusive);
        return t;
    }
    // Moves the SPIS writer to the card but leaves t on its freshly appended record, so t must be
    // a different table.
    void copyPerson(int card, xbase::Table& t) {
        spis_->goTo(static_cast<std::uint32_t>(card));
        for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N", "UNIC"}) {
            t.setString(QString::fromLatin1(f), spis_->asString(QString::fromLatin1(f)));
        }
    }

    int year_;
    QTemporaryDir dir_;
    // Declared after dir_, so writers still open are closed before the folder is deleted.
    std::unique_ptr<xbase::Table> spis_, dox_, mes_, yder_, vidDox_;
};

inline Money rub(double amount) {
    return Money::fromDouble(amount);
}

}  // namespace melta::testing
