/*
 * Provides the common run of the card reports: the guarded entry, the list of filtered persons and
 * the data set that walks it. A report calls RunCardsEntry, takes its record numbers from
 * FilteredPersons and hands them to PersonRowsDataSet, whose callbacks fill the report variables.
 * The data set moves the module itself, so a callback reads the current SPIS row without
 * positioning it.
 */
#include "reports/cards/StatementRun.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TDModOtch.h"

namespace melta {

QString ReportBuildError() {
    return QStringLiteral("Ошибка при построении отчета.");
}

bool RunCardsEntry(const std::function<bool()>& ask, const std::function<void()>& body) {
    // Stays false if RunLibraryEntry does not call the lambda.
    bool result = false;
    RunLibraryEntry([&]() {
        // Runs outside the try below, so an exception from ask is not turned into the report error
        // here.
        result = !ask || ask();
        if (!result) {
            return;
        }
        try {
            // A body that returns early without throwing leaves the result true.
            body();
        } catch (const std::exception&) {
            ui::error(ReportBuildError());
            result = false;
        }
    });
    return result;
}

std::optional<QList<int>> FilteredPersons(TDModOtch& module) {
    const PersonFilter::Stored stored = PersonFilter::fromSettings(*ProgIni);
    if (stored.refused) {
        ui::error(stored.message);
        return std::nullopt;
    }
    CurFilSpis = stored.filter;
    xbase::Table& spis = module.ApTSpis.table();
    spis.setFilter(stored.filter);
    QList<int> recNos;
    // The filter is already set, so the walk meets only matching rows, in the table's current
    // order.
    for (spis.first(); !spis.eof(); spis.skip()) {
        recNos << static_cast<int>(spis.recNo());
    }
    return recNos;
}

VspomPerson VspomPersonOf(const xbase::Table& spis) {
    VspomPerson p;
    p.tabN = spis.asString(u"TAB_N");
    p.surname = spis.asString(u"SURNAME");
    p.name = spis.asString(u"NAME");
    p.patron = spis.asString(u"PATRON");
    p.datBorn = spis.asDate(u"DAT_BORN");
    p.dataIn = spis.asDate(u"DATA_IN");
    p.dataOut = spis.asDate(u"DATA_OUT");
    p.man = spis.asBool(u"MAN");
    p.noEsn = spis.asBool(u"NO_ESN");
    return p;
}

StatementPerson StatementPersonOf(const xbase::Table& spis) {
    StatementPerson p;
    p.tabN = spis.asString(u"TAB_N");
    p.surname = spis.asString(u"SURNAME");
    p.name = spis.asString(u"NAME");
    p.patron = spis.asString(u"PATRON");
    p.datBorn = spis.asDate(u"DAT_BORN");
    p.man = spis.asBool(u"MAN");
    return p;
}

PersonRowsDataSet::PersonRowsDataSet(TDModOtch& module, QList<int> recNos)
    : module_(module), recNos_(std::move(recNos)) {}

// Restarts the walk. On an empty list onStart still runs, then onEmpty, and eof() is true at once.
void PersonRowsDataSet::first() {
    index_ = 0;
    if (onStart) {
        onStart();
    }
    if (recNos_.isEmpty()) {
        if (onEmpty) {
            onEmpty();
        }
        return;
    }
    enter();
}

// For two cards the calls give rank 1 from first(), rank 2, then onEnd. Further calls do nothing,
// so onEnd runs once a walk.
void PersonRowsDataSet::next() {
    if (index_ < recNos_.size()) {
        ++index_;
        if (index_ < recNos_.size()) {
            enter();
        } else if (onEnd) {
            onEnd();
        }
    }
}

bool PersonRowsDataSet::eof() const {
    return index_ >= recNos_.size();
}

QVariant PersonRowsDataSet::value(const QString& field) const {
    const xbase::Table& spis = module_.ApTSpis.table();
    // Past the end the table still stands on the last card, so eof() is tested to keep its values
    // from leaking out.
    if (eof() || !spis.fieldIndex(field)) {
        return {};
    }
    return spis.asString(field);
}

void PersonRowsDataSet::enter() {
    const int recNo = recNos_[index_];
    // The module moves before onRow, which reads the row and calls the library for this person.
    module_.spisGoTo(recNo);
    if (onRow) {
        onRow(recNo, index_ + 1);
    }
}

QString StatementPeriodText(int first, int last) {
    return QString::number(first) + QStringLiteral(" по ") + QString::number(last) +
           QStringLiteral(" месяц ") + sOtchGod + QStringLiteral(" года");
}

}  // namespace melta
