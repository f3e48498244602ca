/*
 * Generates the name lists of the four forms from loops over rows, columns and groups instead of
 * written-out tables. NamesOfTaxForm passes the form to one of two builders, whose flag leaves out
 * the names that only the advance calculation has. The small helpers append to a list or return a
 * new one, so nothing is kept between calls. The skipped rows and columns are as much a part of
 * the result as the ranges.
 */
#include "reports/taxfiles/TaxFormNames.h"

namespace melta {

namespace {

QString num(int n) {
    return QString::number(n);
}

// Pads to two digits and leaves longer numbers whole: 7 gives "07", 15 gives "15".
QString two(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Gives 45 names for each prefix, the block digit first and then the padded cell number: "fb", 2
// and 7 make "fb207".
void addAmountCells(QStringList& names, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes) {
        for (int r = 1; r <= 3; ++r) {
            for (int i = 1; i <= 15; ++i) {
                names << QString::fromLatin1(prefix) + num(r) + two(i);
            }
        }
    }
}

void addMonths(QStringList& names) {
    for (const char* name :
         {"mes", "summ", "cheliskl", "Sumiskl", "BaseVkl", "SredBase", "kolmes", "BaseMes"}) {
        for (int k = 1; k <= 3; ++k) {
            names << QString::fromLatin1(name) + num(k);
        }
    }
}

// The accountant's names are not the head's with another ending (KodOblRuk but KodRegbuh, DistrRuk
// but Districtbuh), so both sets are spelled out.
QStringList headCells() {
    QStringList names;
    // Numbers the cells from 1 without padding: a count of 2 turns "KodDokRuk" into KodDokRuk1 and
    // KodDokRuk2.
    auto cells = [&](const char* prefix, int count) {
        for (int i = 1; i <= count; ++i) {
            names << QString::fromLatin1(prefix) + num(i);
        }
    };
    names << QStringLiteral("TelDomRuk");
    cells("KodDokRuk", 2);
    names << QStringLiteral("NomDokRuk") << QStringLiteral("KtoDalRuk");
    cells("DateDokRuk", 8);
    cells("InRuk", 6);
    cells("KodOblRuk", 2);
    for (const char* name :
         {"DistrRuk", "TownRuk", "PunktRuk", "StreetRuk", "DomRuk", "KorRuk", "FlatRuk"}) {
        names << QString::fromLatin1(name);
    }
    names << QStringLiteral("TelDombuh");
    cells("KodDokbuh", 2);
    names << QStringLiteral("NomDokbuh") << QStringLiteral("KtoDalbuh");
    cells("DateDokbuh", 8);
    cells("Inbuh", 6);
    cells("KodRegbuh", 2);
    for (const char* name :
         {"Districtbuh", "Townbuh", "Punktbuh", "Streetbuh", "Dombuh", "Korbuh", "Flatbuh"}) {
        names << QString::fromLatin1(name);
    }
    return names;
}

TaxFormNames esnNames(bool declaration) {
    TaxFormNames names;
    QStringList& v = names.variables;
    v << QStringLiteral("KatNp1") << QStringLiteral("KatNp2") << QStringLiteral("TipOr1");
    if (!declaration) {
        v << QStringLiteral("TipOr4");
    }
    addAmountCells(v, {"fb", "fs", "fm", "tm"});
    for (int n = 1; n <= 50; ++n) {
        // Number 47 has no name in any of the four columns.
        if (n == 47) {
            continue;
        }
        // Numbers 11 to 15 and 50 exist in column a alone, 31 to 45 in column b alone, and the
        // others in a to d: 12 gives a12, 33 gives b33, 20 gives a20, b20, c20 and d20.
        const bool onlyThird = (n >= 11 && n <= 15) || n == 50;
        const bool onlyFourth = n >= 31 && n <= 45;
        if (!onlyFourth) {
            v << QStringLiteral("a") + num(n);
        }
        if (!onlyThird) {
            v << QStringLiteral("b") + num(n);
        }
        if (!onlyThird && !onlyFourth) {
            v << QStringLiteral("c") + num(n) << QStringLiteral("d") + num(n);
        }
    }
    for (int r = 1; r <= 11; ++r) {
        v << QStringLiteral("base3") + num(r) << QStringLiteral("base4") + num(r)
          << QStringLiteral("base5") + num(r);
        // Rows 4, 7 and 10 have base names but no srchisl names.
        if (r != 4 && r != 7 && r != 10) {
            v << QStringLiteral("srchisl14") + num(r) << QStringLiteral("srchisl15") + num(r)
              << QStringLiteral("srchisl16") + num(r);
        }
    }
    addMonths(v);
    v << QStringLiteral("sInvDoxGod") << QStringLiteral("sInvDoxKvart")
      << QStringLiteral("sInvDoxMes1") << QStringLiteral("sInvDoxMes2")
      << QStringLiteral("sInvDoxMes3");

    QStringList& o = names.objects;
    if (!declaration) {
        o << headCells();
    }
    // The name is the padded row, then s, then the column: row 3 gives only sv0303 and sv0313.
    // Rows 7 to 9 have column 4 alone, and row 13 has column 4 only in the advance calculation.
    for (int r = 1; r <= 13; ++r) {
        QList<int> columns{3, 4, 5, 6};
        if (r == 3) {
            columns = {3};
        } else if (r >= 7 && r <= 9) {
            columns = {4};
        } else if (r == 13) {
            columns = declaration ? QList<int>{3} : QList<int>{3, 4};
        }
        for (int s = 0; s <= 1; ++s) {
            for (int c : columns) {
                o << QStringLiteral("sv") + two(r) + num(s) + num(c);
            }
        }
    }
    // Here the column stands before the row: row 2, column 4 is prav42.
    for (int r = 1; r <= 9; ++r) {
        for (int c = 3; c <= 5; ++c) {
            o << QStringLiteral("prav") + num(c) + num(r);
        }
    }
    for (int k = 1; k <= 11; ++k) {
        o << QStringLiteral("org") + num(k) << QStringLiteral("orinn") + num(k)
          << QStringLiteral("orkpp") + num(k);
    }
    return names;
}

TaxFormNames pfrNames(bool declaration) {
    TaxFormNames names;
    QStringList& v = names.variables;
    v << QStringLiteral("TipOrg1");
    if (!declaration) {
        v << QStringLiteral("TipOrg2") << QStringLiteral("TipOrg4");
    }
    addAmountCells(v, {"Str", "Nak"});
    for (int n = 1; n <= 20; ++n) {
        for (const char* column : {"a", "b", "c", "d", "e"}) {
            // Rows 16 to 20 have no column a, so row 16 starts with b16.
            if (n > 15 && column[0] == 'a') {
                continue;
            }
            v << QString::fromLatin1(column) + num(n);
        }
    }
    // Indexed by column number less 4: column 4 is "base" and column 10 is "chis". The order must
    // stay in step with the numbers in written.
    static const char* const columns[] = {"base",     "novmen", "tarifStr", "SumStr",
                                          "tarifNak", "SumNak", "chis"};
    // Rows 4 and 7 go without column 10 (chis); rows 2, 5 and 9 go without the two tarif columns,
    // 6 and 8.
    for (int r = 1; r <= 9; ++r) {
        QList<int> written;
        if (r == 1 || r == 3 || r == 6 || r == 8) {
            written = {4, 5, 6, 7, 8, 9, 10};
        } else if (r == 4 || r == 7) {
            written = {4, 5, 6, 7, 8, 9};
        } else {
            written = {4, 5, 7, 9, 10};
        }
        for (const char* group : {"52", "53", "67", "s"}) {
            for (int c : written) {
                const QString base = QString::fromLatin1(columns[c - 4]);
                // The "s" group goes in front of the name, the others between name and row: sbase1
                // but base531. Group 52 has no tarifNak and SumNak names, which are columns 8 and
                // 9.
                if (group[0] == 's') {
                    v << QStringLiteral("s") + base + num(r);
                } else if (!(group[1] == '2' && (c == 8 || c == 9))) {
                    v << base + QString::fromLatin1(group) + num(r);
                }
            }
        }
    }
    addMonths(v);

    QStringList& o = names.objects;
    if (!declaration) {
        o << headCells();
    }
    // Sections 0 to 4 have columns 3 to 6, later ones only 3 and 4, so the numbers run from mem103
    // to mem146 and then from mem153 to mem194 with gaps.
    for (int s = 0; s <= 9; ++s) {
        for (int c = 3; c <= (s <= 4 ? 6 : 4); ++c) {
            o << QStringLiteral("mem") + num(100 + 10 * s + c);
        }
    }
    for (int r = 1; r <= 4; ++r) {
        for (int s = 0; s <= 1; ++s) {
            for (int c = 3; c <= 4; ++c) {
                o << QStringLiteral("svod") + num(r) + num(s) + num(c);
            }
        }
    }
    return names;
}

}  // namespace

TaxFormNames NamesOfTaxForm(TaxForm form) {
    switch (form) {
        case TaxForm::AvEsn:
            return esnNames(false);
        case TaxForm::DeclEsn:
            return esnNames(true);
        case TaxForm::AvPf:
            return pfrNames(false);
        case TaxForm::DeclPf:
            return pfrNames(true);
    }
    // Reached only by a value outside the enumeration, which gets empty lists.
    return {};
}

}  // namespace melta
