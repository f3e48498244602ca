/*
 * Writes the sections of the ESN forms by reading form values under composed names and passing
 * each to the writer with its indicator code. WriteEsnSections runs the section writers in a fixed
 * order, and each closes its own part with "###", except the organisation list, which reports
 * whether it wrote anything so that the caller can close it. The loops derive both the source name
 * and the line and column from the same counters, so changing a range or table changes both. The
 * monthly section is shared with the pension forms and therefore takes its section number and
 * first column as arguments.
 */
#include "reports/taxfiles/EsnSections.h"

namespace melta {

namespace {

const QString kEnd = QStringLiteral("###");

QString num(int n) {
    return QString::number(n);
}

QString two(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Fifteen one-character cells <prefix><r>01 ... <prefix><r>15 joined.
QString amountCells(const TaxFileWriter& w, const QString& prefix, int row) {
    QString result;
    // Prefix fb and row 2 read fb201 to fb215. The cells are joined as they are, without trimming
    // or padding.
    for (int i = 1; i <= 15; ++i) {
        result += w.variable(prefix + num(row) + two(i));
    }
    return result;
}

void writeSection1(TaxFileWriter& w, bool declaration) {
    QString category;
    if (declaration) {
        const std::optional<QString> first = w.findVariable(QStringLiteral("KatNp1"));
        const std::optional<QString> second = w.findVariable(QStringLiteral("KatNp2"));
        // In the declaration both halves must be found; if either is missing the whole category
        // becomes "01", not a half code. A half that is found but empty is used as it is.
        category = first && second ? *first + *second : QStringLiteral("01");
    } else {
        category = w.variable(QStringLiteral("KatNp1")) + w.variable(QStringLiteral("KatNp2"));
    }
    w.indicator(IndicatorCode(1, 1, 0), category);
    w.indicator(IndicatorCode(1, 10, 0), w.firma().okato);
    w.separator(kEnd);
    struct Block {
        const char* cells;
        const char* advanceCode;
        const char* declarationCode;
    };
    // Each row ties the prefix of the amount cells to the budget codes of the two forms, so the
    // pair must stay together.
    static const Block blocks[] = {{"fb", "1010510", "18210201010011000110"},
                                   {"fs", "1010520", "18210201020071000110"},
                                   {"fm", "1010530", "18210201030081000110"},
                                   {"tm", "1010540", "18210201040091000110"}};
    for (const Block& block : blocks) {
        w.indicator(IndicatorCode(1, 20, 0),
                    QString::fromLatin1(declaration ? block.declarationCode : block.advanceCode));
        for (int r = 1; r <= 3; ++r) {
            w.indicator(IndicatorCode(1, 20 + 10 * r, 0),
                        amountCells(w, QString::fromLatin1(block.cells), r));
        }
        w.separator(kEnd);
    }
}

// Line of the form for report line n of section 2 (0100 ... 0940, 1000, 1100 ...).
int section2Line(int n) {
    if (n <= 45) {
        // Five report lines share a hundred: n = 12 gives (1 + 2) * 100 + 10 = 310, and n = 45
        // gives 940.
        return (1 + (n - 1) / 5) * 100 + ((n - 1) % 5) * 10;
    }
    // From 48 on each line is a hundred of its own, so 50 gives 1300. For 47 the formula would
    // give 1000, the line of 46, hence callers must leave 47 out.
    return n == 46 ? 1000 : 1100 + (n - 48) * 100;
}

void writeSection2(TaxFileWriter& w) {
    static const char* const columnVars[] = {"a", "b", "c", "d"};
    const TaxMessageSink sink = w.sink();
    for (int n = 1; n <= 50; ++n) {
        if (n == 47) {
            continue;
        }
        int first = 3;
        int last = 6;
        if ((n >= 11 && n <= 15) || n == 50) {
            last = 3;
        } else if (n >= 31 && n <= 45) {
            first = last = 4;
        }
        for (int c = first; c <= last; ++c) {
            const QString text = w.variable(QString::fromLatin1(columnVars[c - 3]) + num(n));
            w.indicator(
                IndicatorCode(2, section2Line(n), c),
                n >= 31 && n <= 45 ? IntegerAfterCommaValue(text, sink) : IntegerValue(text, sink));
        }
    }
    w.separator(kEnd);
}

void writeSection21(TaxFileWriter& w) {
    static const int lines[] = {10, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50};
    const TaxMessageSink sink = w.sink();
    for (int r = 1; r <= 11; ++r) {
        const int line = lines[r - 1];
        for (int c = 3; c <= 5; ++c) {
            w.indicator(IndicatorCode(21, line, c),
                        IntegerValue(w.variable(QStringLiteral("base") + num(c) + num(r)), sink));
        }
        if (r == 4 || r == 7 || r == 10) {
            continue;
        }
        for (int c = 6; c <= 8; ++c) {
            w.indicator(
                IndicatorCode(21, line, c),
                IntegerValue(w.variable(QStringLiteral("srchisl1") + num(c - 2) + num(r)), sink));
        }
    }
    w.separator(kEnd);
}

void writeSection22(TaxFileWriter& w, bool declaration) {
    const TaxMessageSink sink = w.sink();
    for (int r = 1; r <= 13; ++r) {
        // Row 3 has column 3 alone and rows 7 to 9 column 4 alone; the last row has one column in
        // the declaration and two in the advance calculation.
        int first = 3;
        int last = 6;
        if (r == 3) {
            last = 3;
        } else if (r >= 7 && r <= 9) {
            first = last = 4;
        } else if (r == 13) {
            last = declaration ? 3 : 4;
        }
        for (int s = 0; s <= 1; ++s) {
            for (int c = first; c <= last; ++c) {
                const QString name = QStringLiteral("sv") + two(r) + num(s) + num(c);
                w.indicator(IndicatorCode(22, r * 10 + s, c), IntegerValue(w.object(name), sink));
            }
        }
    }
    w.separator(kEnd);
}

}  // namespace

// Stands outside the unnamed namespace because the pension forms call it as well. It writes its
// own separator, so callers add none.
void WriteMonthsSection(TaxFileWriter& w, int section, int firstColumn) {
    static const char* const names[] = {"mes",     "summ",     "cheliskl", "Sumiskl",
                                        "BaseVkl", "SredBase", "kolmes",   "BaseMes"};
    const TaxMessageSink sink = w.sink();
    for (int i = 0; i < 8; ++i) {
        for (int k = 1; k <= 3; ++k) {
            const QString text = w.variable(QString::fromLatin1(names[i]) + num(k));
            w.indicator(IndicatorCode(section, (i + 1) * 10, firstColumn + k - 1),
                        IntegerValue(text, sink));
        }
    }
    w.separator(kEnd);
}

namespace {

QString groupText(int group) {
    switch (group) {
        case 1:
            return QStringLiteral("I");
        case 2:
            return QStringLiteral("II");
        case 3:
            return QStringLiteral("III");
        default:
            // A group outside 1 to 3 is written as an empty value, not left out.
            return QString();
    }
}

// A null person stands for an empty list and gives the same ten lines, five empty and five "0".
// Both branches must yield exactly ten values, since the loop at the end reads them by position.
void writeInvalBlock(TaxFileWriter& w, const InvalPerson* person) {
    QStringList values;
    if (person == nullptr) {
        values << QString() << QString() << QString() << QString() << QString();
        for (int i = 0; i < 5; ++i) {
            values << QStringLiteral("0");
        }
    } else {
        QString fio = person->fio;
        // Every space becomes a comma, so a double space gives an empty part between two commas.
        fio.replace(QLatin1Char(' '), QLatin1Char(','));
        values << fio << person->nomSprav << DateValue(person->dateSprav)
               << groupText(person->group)
               << DateValue(person->dateFrom) + QLatin1Char(',') + DateValue(person->dateTo);
        for (qint64 income : {person->doxGod, person->doxKvart, person->doxMes1, person->doxMes2,
                              person->doxMes3}) {
            values << QString::number(income);
        }
    }
    for (int i = 0; i < 10; ++i) {
        w.indicator(IndicatorCode(3, (i + 1) * 10, 3), values.at(i));
    }
    w.separator(kEnd);
}

void writeSection3(TaxFileWriter& w) {
    const QVector<InvalPerson>& list = w.context().listInval;
    // The section is never omitted: with nobody listed one blank block is written, and the totals
    // are "0" without reading their variables.
    if (list.isEmpty()) {
        writeInvalBlock(w, nullptr);
    }
    for (const InvalPerson& person : list) {
        writeInvalBlock(w, &person);
    }
    static const char* const totals[] = {"sInvDoxGod", "sInvDoxKvart", "sInvDoxMes1", "sInvDoxMes2",
                                         "sInvDoxMes3"};
    for (int i = 0; i < 5; ++i) {
        w.indicator(
            IndicatorCode(31, 110 + i * 10, 3),
            list.isEmpty() ? QStringLiteral("0") : w.variable(QString::fromLatin1(totals[i])));
    }
    w.separator(kEnd);
}

void writeSection32(TaxFileWriter& w) {
    const TaxMessageSink sink = w.sink();
    for (int r = 1; r <= 9; ++r) {
        for (int c = 3; c <= 5; ++c) {
            const QString text = w.object(QStringLiteral("prav") + num(c) + num(r));
            w.indicator(IndicatorCode(32, 100 + r * 10, c),
                        r % 3 == 0 ? MoneyValue(text, 2, sink) : IntegerValue(text, sink));
        }
    }
    w.separator(kEnd);
}

// The organisations listed on the form (eleven rows are written); true when any was.
bool writeSection33(TaxFileWriter& w) {
    bool any = false;
    for (int k = 1; k <= 11; ++k) {
        const QString name = w.object(QStringLiteral("org") + num(k));
        // A row counts by its name alone; without one its other two values are ignored. Gaps are
        // allowed, since the loop goes on to the next row.
        if (name.isEmpty()) {
            continue;
        }
        w.indicator(IndicatorCode(33, 10, 2), name.left(254));
        w.indicator(IndicatorCode(33, 10, 3), w.object(QStringLiteral("orinn") + num(k)).left(10));
        w.indicator(IndicatorCode(33, 10, 4), w.object(QStringLiteral("orkpp") + num(k)).left(9));
        any = true;
    }
    return any;
}

}  // namespace

void WriteEsnSections(TaxFileWriter& writer, bool declaration) {
    writeSection1(writer, declaration);
    writeSection2(writer);
    writeSection21(writer);
    writeSection22(writer, declaration);
    WriteMonthsSection(writer, 23, 3);
    writeSection3(writer);
    writeSection32(writer);
    // The separator depends on the result, so a form without organisations ends with the separator
    // of section 3.2.
    if (writeSection33(writer)) {
        writer.separator(kEnd);
    }
}

}  // namespace melta
