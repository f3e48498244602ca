/*
 * Prints a report of a single record taken from the FIRMA table. The entry opens FIRMA, goes to
 * its first row and hands the module to showKart, which loads the template, sets the variables
 * from the settings, prepares the report and passes it on to be shown. Template and preparation
 * failures travel as exceptions back to the entry, which shows one message box and still returns
 * true.
 */
#include "reports/pfr/ReportKartPF.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/report/DataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ShowPrepared.h"
#include "reports/frame/TDModOtch.h"
#include "reports/pfr/KartFigures.h"

#include <stdexcept>

static void initKartResourcesOutsideNamespace() {
    // The macro declares a function where it stands, so it must be used outside melta or that name
    // would not link.
    Q_INIT_RESOURCE(kartforms);
}

namespace melta {
namespace {

const QString kRepKart = QStringLiteral("RepKart");

// The organisation's row as one record: the card is printed once, with blanks when FIRMA has
// no row.
class FirmaRecord : public report::DataSet {
public:
    explicit FirmaRecord(const xbase::Table& firma) : firma_(firma) {}
    // The end is a flag of its own and not the table's eof, so an empty FIRMA still gives the
    // report its one record.
    void first() override { done_ = false; }
    void next() override { done_ = true; }
    bool eof() const override { return done_; }
    QVariant value(const QString& field) const override {
        // An unknown field gives an invalid value, while a known one gives blank text when there
        // is no row.
        if (!firma_.fieldIndex(field)) {
            return {};
        }
        return firma_.eof() ? QString() : firma_.asString(field).trimmed();
    }

private:
    const xbase::Table& firma_;
    bool done_ = false;
};

void showKart(TDModOtch& module) {
    report::Report report;
    QString error;
    if (!LoadRepKartTemplate(report.tmpl(), &error)) {
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report.variables();
    SetKartVariables(*ProgIni, [&vars](const QString& n, const QVariant& v) { vars.set(n, v); });
    // The report gets only a pointer, so this record must live until the preparation is over.
    FirmaRecord firma(module.ApTFirma.table());
    report.addDataSet(QStringLiteral("frDBDataSetFirma"), &firma);
    if (!report.prepare(&error)) {
        throw std::runtime_error(error.toStdString());
    }
    const auto large = [&report](qint64) { return KartForViewer(report.pageCount()); };
    ShowPreparedReport(report, {QStringLiteral("kart.frp"), large, {}, [&report](bool) {
                                    RunPreviewLoop(report, kRepKart);
                                }});
}

}  // namespace

bool LoadRepKartTemplate(report::Template& tmpl, QString* error) {
    initKartResourcesOutsideNamespace();
    return tmpl.loadFile(QStringLiteral(":/templates/pfr/RepKart.xml"), error);
}

bool ReportKartPF() {
    RunLibraryEntry([]() {
        try {
            TDModOtch module;
            module.ApTFirma.open();
            module.ApTFirma.table().first();
            showKart(module);
            module.closeAll();
        } catch (const std::exception& e) {
            ui::error(QStringLiteral("Ошибка при построении отчета.\n") +
                      QString::fromUtf8(e.what()));
        }
    });
    return true;
}

}  // namespace melta
