/*
 * Lets a test answer the electronic-file dialog by running the real tax-file writer on a context
 * whose clock is fixed, then work out the path of the result separately to read it back. The path
 * functions read the organisation table and sOtchGod at each call, so they need the running
 * program.
 */
#include "TaxFile.h"

#include "HostProcess.h"

#include "core/CommVar.h"
#include "platform/xbase/Table.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/taxfiles/TaxFileBinding.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace melta::test {
namespace {

bool write(TaxFileWriter writer, const QDateTime& stamp) {
    MessageBoxTaxFileUi ui;
    TaxFileContext context;
    if (!RunContext(context, &ui)) {
        return false;
    }
    // Set after RunContext, so that the fixed stamp is the clock the writer finds in the context.
    context.clock = [stamp] { return stamp; };
    return writer(context, TaxFileFolder() + QLatin1Char('\\'));
}

}  // namespace

QString TaxFileFolder() {
    return ProgramFolder() + QStringLiteral("/gni");
}

QString FirmaInn() {
    TDModOtch module;
    module.ApTFirma.open();
    xbase::Table& t = module.ApTFirma.table();
    t.first();
    return t.asString(u"INN").trimmed();
}

QString TaxFileName() {
    return GniFileName(FirmaInn(), sOtchGod, 1);
}

QString TaxFilePath() {
    return TaxFileFolder() + QLatin1Char('/') + TaxFileName();
}

FileAnswer WriteTaxFile(TaxFileWriter writer, const QDateTime& stamp) {
    return [writer, stamp](frame::TFormSelectProg* f) {
        const bool written = write(writer, stamp);
        f->reject();
        return written;
    };
}

void ExpectIndicatorCount(const QStringList& lines, int expected) {
    static const QRegularExpression indicator(QStringLiteral("^П\\d{12}:"));
    int count = 0;
    QString stated;
    for (const QString& line : lines) {
        if (indicator.match(line).hasMatch()) {
            ++count;
        } else if (line.startsWith(QStringLiteral("КолПокФОтч:"))) {
            stated = line.mid(11);
        }
    }
    EXPECT_EQ(count, expected);
    // Compared with the lines counted, not with expected. Without a count line stated stays empty,
    // which differs even from "0".
    EXPECT_EQ(stated, QString::number(count));
}

}  // namespace melta::test
