/*
 * Writes the sections of the two pension forms from named form values, in the order set by
 * WritePfrSections. The declaration flag changes the codes and category of section 1, the handling
 * of absent objects in section 2.1 and the decimals of the tariffs in section 2.2. Each section
 * closes itself with "###", and the monthly figures come last through the writer shared with the
 * ESN forms.
 */
#include "reports/taxfiles/PfrSections.h"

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

void writeSection1(TaxFileWriter& w, bool declaration) {
    // Only the declaration has a category line: "10" for an organisation, "30" for anyone else.
    if (declaration) {
        w.indicator(IndicatorCode(1, 1, 0),
                    w.isOrganisation() ? QStringLiteral("10") : QStringLiteral("30"));
    }
    w.indicator(IndicatorCode(1, 10, 0), w.firma().okato.left(11));
    w.separator(kEnd);
    struct Block {
        const char* cells;
        const char* advanceCode;
        const char* declarationCode;
    };
    static const Block blocks[] = {{"Str", "1010610", "18210202010061000160"},
                                   {"Nak", "1010620", "18210202020061000160"}};
    for (const Block& block : blocks) {
        w.indicator(IndicatorCode(1, 20, 0),
                    QString::fromLatin1(declaration ? block.declarationCode : block.advanceCode));
        for (int r = 1; r <= 3; ++r) {
            QString amount;
            for (int i = 1; i <= 15; ++i) {
                amount += w.variable(QString::fromLatin1(block.cells) + num(r) + two(i));
            }
            w.indicator(IndicatorCode(1, 20 + 10 * r, 0), amount);
        }
        w.separator(kEnd);
    }
}

void writeSection2(TaxFileWriter& w) {
    static const char* const columnVars[] = {"a", "b", "c", "d", "e"};
    const TaxMessageSink sink = w.sink();
    for (int n = 1; n <= 20; ++n) {
        // Five lines to a hundred, so n = 1 to 20 runs from 100 to 440.
        const int line = (1 + (n - 1) / 5) * 100 + ((n - 1) % 5) * 10;
        for (int c = n <= 15 ? 3 : 4; c <= 7; ++c) {
            const QString text = w.variable(QString::fromLatin1(columnVars[c - 3]) + num(n));
            w.indicator(IndicatorCode(2, line, c), IntegerValue(text, sink));
        }
    }
    w.separator(kEnd);
}

void writeSection21(TaxFileWriter& w, bool declaration) {
    const TaxMessageSink sink = w.sink();
    for (int s = 0; s <= 9; ++s) {
        // The first five lines have columns 3 to 6, the last five only 3 and 4.
        for (int c = 3; c <= (s <= 4 ? 6 : 4); ++c) {
            const QString name = QStringLiteral("mem") + num(100 + 10 * s + c);
            // The declaration looks an object up as optional and passes an empty text on when it
            // is absent, so both forms can share this loop.
            const QString text =
                declaration ? w.findObject(name).value_or(QString()) : w.object(name);
            w.indicator(IndicatorCode(21, 10 + s, c), IntegerValue(text, sink));
        }
    }
    w.separator(kEnd);
}

void writeSection22(TaxFileWriter& w, bool declaration) {
    static const int lines[] = {10, 20, 21, 22, 30, 31, 32, 40, 50};
    static const char* const names[] = {"base",     "novmen", "tarifStr", "SumStr",
                                        "tarifNak", "SumNak", "chis"};  // columns 04 to 10
    static const char* const groups[] = {"52", "53", "67", nullptr};
    const TaxMessageSink sink = w.sink();
    for (int r = 1; r <= 9; ++r) {
        QList<int> columns;
        if (r == 1 || r == 3 || r == 6 || r == 8) {
            columns = {4, 5, 6, 7, 8, 9, 10};
        } else if (r == 4 || r == 7) {
            columns = {4, 5, 6, 7, 8, 9};
        } else {
            columns = {4, 5, 7, 9, 10};
        }
        for (int g = 0; g < 4; ++g) {
            for (int c : columns) {
                // The first group, 52, has no columns 8 and 9, whatever the row allows.
                if (g == 0 && (c == 8 || c == 9)) {
                    continue;
                }
                const QString base = QString::fromLatin1(names[c - 4]);
                const QString name = groups[g] != nullptr
                                         ? base + QString::fromLatin1(groups[g]) + num(r)
                                         : QStringLiteral("s") + base + num(r);
                const QString text = w.variable(name);
                // Columns 6 and 8 are the tariffs and keep decimals, three in the declaration and
                // two in the advance form; the rest are whole numbers.
                w.indicator(IndicatorCode(22, lines[r - 1] * 10 + g, c),
                            c == 6 || c == 8 ? MoneyValue(text, declaration ? 3 : 2, sink)
                                             : IntegerValue(text, sink));
            }
        }
    }
    w.separator(kEnd);
}

void writeSection23(TaxFileWriter& w) {
    const TaxMessageSink sink = w.sink();
    for (int r = 1; r <= 4; ++r) {
        for (int s = 0; s <= 1; ++s) {
            for (int c = 3; c <= 4; ++c) {
                const QString name = QStringLiteral("svod") + num(r) + num(s) + num(c);
                w.indicator(IndicatorCode(23, r * 10 + s, c), IntegerValue(w.object(name), sink));
            }
        }
    }
    w.separator(kEnd);
}

}  // namespace

void WritePfrSections(TaxFileWriter& writer, bool declaration) {
    writeSection1(writer, declaration);
    writeSection2(writer);
    writeSection21(writer, declaration);
    writeSection22(writer, declaration);
    writeSection23(writer);
    // Here the three months take columns 4 to 6, one further right than in the ESN forms. The call
    // also writes the last separator.
    WriteMonthsSection(writer, 24, 4);
}

}  // namespace melta
