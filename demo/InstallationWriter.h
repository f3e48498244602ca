#pragma once
// Lays out the data a new installation needs in a program folder, from the built-in text
// sources of core/data: the structure templates MAIN\<T>.STR of every table, the reference
// books of tabl\ and ank\, the ESN and PFR scales of each year folder, the reduced address
// classifier of kladr\, the samples of PRIMER\, and the empty tables a first start expects.
// It overwrites what it writes and touches nothing else; MELTA.INI and the organisation's
// own data are the callers', and the index files are written only on request. Failures are
// RefDataError or XbaseError.
//
// Structure template MAIN\<T>.STR (a dBASE table, one row per field of T):
// | field      | type | meaning                                                      |
// |------------|------|--------------------------------------------------------------|
// | FIELD_NAME | C10  | field name                                                   |
// | FIELD_TYPE | C1   | C, N, D, L                                                   |
// | FIELD_LEN  | N3   | width (for C wider than 255: the low byte)                   |
// | FIELD_DEC  | N3   | decimals (for C wider than 255: the high byte of the width)  |

#include "core/RefBook.h"
#include "core/TableStructures.h"

#include <QList>
#include <QString>

namespace melta::demo {

class InstallationWriter {
public:
    // programFolder: an existing folder; the years get their own scale tables.
    explicit InstallationWriter(QString programFolder, QList<int> years = {2004, 2005});

    // Everything below, in this order.
    void writeAll();

    void writeTemplates();          // MAIN\<T>.STR for every table
    void writeBooks();              // tabl\ and ank\ books, empty tabl\ tables
    void writeScales();             // work\YEAR<y>\TESN.DBF, T_PFR.DBF; tabl\TESN.DBF
    void writeClassifier();         // kladr\K_TOWN.DBF, K_AVENUE.DBF, K_HOUSE.DBF
    void writePrimer();             // PRIMER\ copies of the books, scales and classifier
    void writeEmptyCommonTables();  // work\ tables, ank\ANK.DBF
    // The index files a first start looks for: those of the books in tabl\ (the scales of
    // the year folder among them) and of the classifier in kladr\, as the program's
    // initialisation builds them. Not part of writeAll.
    void writeIndexes(int year);

    // The real path of a system name below the program folder ("tabl\\VID_DOX.DBF").
    QString pathOf(const QString& name) const;

    // Table writers, usable on their own (folders are made when missing).
    void writeTemplate(const TableStructure& structure, const QString& name);
    void writeEmptyTable(const TableStructure& structure, const QString& name);
    void writeBookTable(const RefBook& book, const QString& name);

    // The built-in book that fills a table of a year ("TESN", 2005 -> "TESN_2005").
    static QString scaleBookName(const QString& table, int year);
    // The newest year whose scales are built in: tabl\TESN.DBF holds its scale.
    static int latestScaleYear();

private:
    QString folder_;
    QList<int> years_;
};

}  // namespace melta::demo
