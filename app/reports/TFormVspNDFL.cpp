/*
 * Prepares and shows the two auxiliary NDFL reports by letting the report engine walk the person
 * table. Hooks on the data set recalculate the report variables for the row that has just become
 * current, move the progress bar and let the window handle its events. Cancelling sets a flag that
 * the data set reports as the end of the table, so the engine stops by its ordinary path.
 * VspNDFLBild surrounds this with the conditions dialog, the person filter, the error messages and
 * the viewer.
 */
#include "app/reports/TFormVspNDFL.h"

#include "app/reports/OtchTxt.h"

#include "core/CommVar.h"
#include "core/M_LibNdfl.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/PersonFilter.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/TFormYslov.h"
#include "platform/report/Report.h"
#include "platform/report/TableDataSet.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

// Q_INIT_RESOURCE expands to a declaration that must not land inside a namespace, hence a function
// at global scope.
static void initVspResources() {
    Q_INIT_RESOURCE(vspforms);
}

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

int iniInt(const char* key, int def) {
    return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
}

// The person table as the report walks it: past its end once the user cancelled.
class VspPersonSet : public report::DataSet {
public:
    VspPersonSet(xbase::Table& table, const TFormVspNDFL& progress)
        : rows(table), progress_(progress) {}
    void first() override { rows.first(); }
    void next() override { rows.next(); }
    // The flag is tested first, so after a cancel the engine sees the end of the data whatever row
    // the table is on.
    bool eof() const override { return progress_.cancelled() || rows.eof(); }
    QVariant value(const QString& field) const override { return rows.value(field); }

    // Public because PrepareVsp attaches its first-row and next-row hooks to it.
    report::TableDataSet rows;

private:
    const TFormVspNDFL& progress_;
};

VspCard readCard(const xbase::Table& spis) {
    VspCard c;
    c.tabN = spis.asString(u"TAB_N").trimmed();
    c.surname = spis.asString(u"SURNAME").trimmed();
    c.name = spis.asString(u"NAME").trimmed();
    c.patron = spis.asString(u"PATRON").trimmed();
    c.datBorn = spis.asDate(u"DAT_BORN");
    c.man = spis.asBool(u"MAN");
    c.vziskGni = spis.asBool(u"VZISK_GNI");
    return c;
}

void setVars(report::Report& report, const VspVars& vars) {
    for (const auto& [name, value] : vars)
        report.variables().set(name, value);
}

// Leaves the table past its last row; the walk that follows has to start with first().
int countRows(xbase::Table& t) {
    int count = 0;
    for (t.first(); !t.eof(); t.skip())
        ++count;
    return count;
}

}  // namespace

TFormVspNDFL::TFormVspNDFL(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormVspNDFL"));
    setWindowTitle(QStringLiteral("Формирование отчета..."));
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimumWidth(300);
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // The click only raises the flag. It takes effect when the data set is next asked for eof(),
    // and nothing lowers it again, so one window serves one preparation.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    layout->addWidget(ProgressBar1);
    layout->addWidget(ButtonCancel);
}

QString VspTemplateName(VspReport kind) {
    return kind == VspReport::VspomNDFL ? QStringLiteral("frVspomNDFL")
                                        : QStringLiteral("frVspomNalogi");
}

QString VspDataSetName(VspReport kind) {
    return kind == VspReport::VspomNDFL ? QStringLiteral("frDBDataSet2")
                                        : QStringLiteral("frDBDataSet3");
}

bool PrepareVsp(TSpisDModule& module, VspReport kind, report::Report& report,
                TFormVspNDFL& progress, QString* error, bool* cancelled) {
    *cancelled = false;
    initVspResources();
    if (!report.tmpl().loadResource(VspTemplateName(kind), error))
        return false;
    const int startMonth = iniInt("iStartMes", 1);
    const int lastMonth = iniInt("iLastMes", 12);
    report.variables().set(QStringLiteral("period"), VspPeriod(startMonth, lastMonth, sOtchGod));
    xbase::Table& spis = module.ApTableSpis.table();
    SpisNdflSource source(module);
    // Works on whichever row of the person table is current, since source and readCard both read
    // from the module's table; it must therefore run after the move and not before it.
    const auto person = [&] {
        const NdflCard card = source.card();
        // The asked months are narrowed to the person's own: with 1..12 asked, a start month of 3
        // and a last month of 9 give 3..9.
        const int first = std::max(startMonth, MesDataIn(card.dataIn));
        const int last = std::min(lastMonth, MesLastDox(source, card.key, card.dataOut));
        TRecOneMesNDFL r;
        RecManNDFL(source, first, last, r);
        // Only the VspomNalogi report has a balance from earlier to show, so the other kind skips
        // this calculation.
        const Money carried = kind == VspReport::VspomNalogi ? NalYdPredGod(source, 1) : Money();
        setVars(report, VspPersonVars(kind, readCard(spis), r, carried));
        // The preparation runs in the interface thread; without this call the bar would not
        // repaint and a click on the cancel button would not be delivered until the end.
        QApplication::processEvents();
    };
    VspPersonSet persons(spis, progress);
    // Defines each variable of this kind before the first row, so the template finds them even
    // when the filter leaves no person.
    setVars(report, VspEmptyVars(kind));
    // Counting uses the table directly, not persons.rows, and so never triggers the hooks. With no
    // rows the window stays hidden; a range of 0..0 would also turn the bar into a busy indicator.
    const int count = countRows(spis);
    if (count > 0) {
        progress.ProgressBar1->setRange(0, count);
        progress.ProgressBar1->setValue(0);
        progress.show();
    }
    persons.rows.onFirst = person;
    persons.rows.onNext = [&] {
        progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1);
        person();
    };
    // The engine receives a pointer to a local object whose hooks capture locals by reference, so
    // prepare() has to run before this function returns.
    report.addDataSet(VspDataSetName(kind), &persons);
    const bool prepared = report.prepare(error);
    progress.hide();
    *cancelled = progress.cancelled();
    // A cancelled walk looks like a normal end of data, so prepare() may succeed with part of the
    // persons; the flag turns that into false.
    return prepared && !*cancelled;
}

void VspNDFLBild(TSpisDModule& module, VspReport kind) {
    bYslovOk = YslovBild(true, false, false);
    if (!bYslovOk)
        return;
    const PersonFilter::Stored filter = PersonFilter::fromSettings(*ProgIni);
    if (filter.refused) {
        ui::warning(filter.message);
        return;
    }
    xbase::Table& spis = module.ApTableSpis.table();
    // Held in an optional so that the filter can be set inside the try block and released before
    // the viewer opens; the early returns release it through the destructor.
    std::optional<FilterScope> scope;
    TFormVspNDFL progress;
    // Declared before the report, which keeps a pointer to it, so that it is destroyed after the
    // report.
    report::Variables variables;
    report::Report report(&variables);
    QString error;
    bool cancelled = false;
    try {
        scope.emplace(spis, filter.filter);
        if (!PrepareVsp(module, kind, report, progress, &error, &cancelled)) {
            // False also stands for a cancel, which is the user's own choice and gets no message.
            if (!cancelled)
                ui::error(QStringLiteral("Ошибка при создании отчета.") +
                          (error.isEmpty() ? QString() : QLatin1Char(' ') + error));
            return;
        }
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return;
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
        return;
    }
    // The pages are already prepared, so the viewer no longer needs the person filter.
    scope.reset();
    try {
        ShowOtchFR(report.prepared());
    } catch (const std::exception&) {
        ui::error(kind == VspReport::VspomNDFL ? QStringLiteral("Ошибка при выводе отчета.")
                                               : QStringLiteral("Ошибка при построении отчета."));
    }
}

}  // namespace melta
