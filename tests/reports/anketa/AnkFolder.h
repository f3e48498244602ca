/*
 * Builds a complete program folder in a temporary directory for each test and puts known persons
 * and a known organisation into it. SetUp creates the folder, starts the program over it, sets the
 * path of the year's data and only then edits the tables, since the table paths depend on the
 * earlier steps. Tests compare their results with the same constant cards that were written to the
 * table, so a changed card also changes what the kept pack must contain.
 */
#pragma once
// A program folder for the questionnaires: the sample folder's books and organisation, and
// three persons of its own (the sample's persons dropped), so that a kept pack stays fixed.
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stand in the namespace
// of QString. With it, failures print readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

struct AnkCard {
    const char* surname;
    const char* name;
    const char* patron;
    const char* unic;
    bool man;
    // May be a null date, for a person whose birth date is unknown.
    QDate born;
    const char* pasp;
    const char* kodRegion;
    int facePi;
    const char* district;
    const char* town;
    const char* street;
    const char* house;
    const char* flat;
};

class AnkFolder : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The order matters: the sample folder must exist before the program starts over it, and
        // writeCards uses sPathWorkGod, which SetPathWorkGod prepares.
        melta::demo::buildDemoFolder(dir_.path());
        melta::StartReportProgram(dir_.path());
        melta::SetPathWorkGod();
        writeCards();
        editFirma();
    }

    QString path(const QString& name) const { return melta::sys::resolvePath(name); }

    static const AnkCard* cards() {
        // The cards cover different gaps: a full one, one without an address and with a hyphen in
        // the passport series, and one without patronymic, birth date, passport and street but
        // with a house and flat.
        static const AnkCard kCards[] = {
            {"АВДЕЕВ", "ИВАН", "ПЕТРОВИЧ", "00000011", true, QDate(1970, 1, 1), "45 03 123456",
             "77", 125009, "МОСКВА Г", "МОСКВА Г", "ТВЕРСКАЯ УЛ", "7", "12"},
            {"БЕЛОВА", "АННА", "СЕРГЕЕВНА", "00000012", false, QDate(1985, 6, 30), "IV-АИ 654321",
             "", 0, "", "", "", "", ""},
            {"ВОЛКОВ", "ОЛЕГ", "", "00000013", true, QDate(), "", "", 0, "", "", "", "12", "5"},
        };
        return kCards;
    }
    // Must equal the number of cards in the array, as the loops index it up to this count.
    static constexpr int kCardCount = 3;

private:
    void writeCards() {
        melta::xbase::Table spis;
        // Exclusive access is needed because zap removes all records of the table for good.
        spis.open(path(melta::sPathWorkGod + "SPIS.DBF"), melta::xbase::OpenMode::Exclusive);
        spis.createIndex(path(melta::sPathWorkGod + "spis_fio.ntx"),
                         QStringLiteral("SURNAME+NAME+PATRON+TAB_N"));
        spis.zap();
        for (int i = 0; i < kCardCount; ++i) {
            const AnkCard& c = cards()[i];
            spis.append();
            spis.setString(u"SURNAME", QString::fromUtf8(c.surname));
            spis.setString(u"NAME", QString::fromUtf8(c.name));
            spis.setString(u"PATRON", QString::fromUtf8(c.patron));
            spis.setString(u"UNIC", QString::fromUtf8(c.unic));
            spis.setBool(u"MAN", c.man);
            spis.setDate(u"DAT_BORN", c.born);
            spis.setString(u"KOD_DOC", QStringLiteral("21"));
            spis.setString(u"PASP", QString::fromUtf8(c.pasp));
            // The card's index becomes the last digit, so the numbers end in 90, 91 and 92 and
            // stay distinct.
            spis.setString(u"NOM_PF", QStringLiteral("112-233-445 9%1").arg(i));
            spis.setString(u"KOD_REGION", QString::fromUtf8(c.kodRegion));
            spis.setInteger(u"FACE_PI", c.facePi);
            spis.setString(u"DISTRICT", QString::fromUtf8(c.district));
            spis.setString(u"TOWN", QString::fromUtf8(c.town));
            spis.setString(u"STREET", QString::fromUtf8(c.street));
            spis.setString(u"HOUSE", QString::fromUtf8(c.house));
            spis.setString(u"FLAT", QString::fromUtf8(c.flat));
            spis.setInteger(u"INSERT", 1);
            spis.post();
        }
        spis.close();
    }

    void editFirma() {
        melta::xbase::Table firma;
        firma.open(path("tabl\\FIRMA.DBF"));
        firma.first();
        firma.edit();
        firma.setString(u"NAME", QStringLiteral("ООО \"Ромашка\""));
        // The last group of this number, 000001, goes into the name of the pack file,
        // 00000100.001.
        firma.setString(u"REG_PF", QStringLiteral("087-101-000001"));
        firma.post();
        firma.close();
    }

    QTemporaryDir dir_;
};
