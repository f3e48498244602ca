/*
 * Carries the texts typed into report cells between the value tables and a report template. Rows
 * and memos are matched through CellKey on both sides, for applying as well as for storing, so
 * letter case and trailing blanks do not matter. Applying indexes the template's memos first and
 * then walks the table once. The form flags of VarOtch.h decide which table belongs to the current
 * form.
 */
#include "reports/frame/TypedValues.h"

#include "core/ClipStr.h"
#include "core/Ml_Tool.h"
#include "platform/report/Template.h"
#include "platform/report/Variables.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"
#include "reports/frame/VarOtch.h"

#include <QHash>

namespace melta {

// Trimming has to come before padding, or a name read with trailing blanks would get another key
// than the memo's own name. "Sum1  " becomes 16 blanks and "SUM1". Names that agree in their first
// 20 characters share a key.
QString CellKey(const QString& name) {
    return PadL(RTrimBlank(name.toUpper()), 20, QLatin1Char(' '));
}

bool IsMemoName(const QString& name) {
    return name.startsWith(QLatin1String("MEMO"), Qt::CaseInsensitive);
}

QString ValueTablePath(ValueTableKind kind) {
    switch (kind) {
        case ValueTableKind::AvEsn:
            return sys::resolvePath(QStringLiteral("Work\\AV_ESN.dbf"));
        case ValueTableKind::AvPf:
            return sys::resolvePath(QStringLiteral("Work\\AV_PF.dbf"));
        case ValueTableKind::AvAll:
            return sys::resolvePath(QStringLiteral("Work\\AV_ALL.dbf"));
        case ValueTableKind::Fss4:
            return sys::resolvePath(QStringLiteral("Work\\FSS4.DBF"));
    }
    return {};
}

namespace {

// The first memo of each key, over every page of the template.
QHash<QString, report::ReportObject*> memosByKey(report::Template& tmpl) {
    // The map holds addresses of objects inside the template, so it is valid only while no page,
    // band or object is added or removed.
    QHash<QString, report::ReportObject*> memos;
    for (report::TemplatePage& page : tmpl.pages) {
        for (report::Band& band : page.bands) {
            for (report::ReportObject& object : band.objects) {
                if (object.kind != report::ObjectKind::Memo || object.name.isEmpty() ||
                    IsMemoName(object.name)) {
                    continue;
                }
                const QString key = CellKey(object.name);
                // insert() would replace an earlier entry, so this test is what lets the first
                // memo win; later ones with the same key keep their own text.
                if (!memos.contains(key)) {
                    memos.insert(key, &object);
                }
            }
        }
    }
    return memos;
}

}  // namespace

void ApplyTypedValues(xbase::Table& table, report::Template& tmpl, report::Variables& variables) {
    const QHash<QString, report::ReportObject*> memos = memosByKey(tmpl);
    for (table.first(); !table.eof(); table.skip()) {
        const QString name = RTrimBlank(table.asString(QStringLiteral("NAME")));
        report::ReportObject* memo = memos.value(CellKey(name));
        if (!memo || IsMemoName(name)) {
            continue;
        }
        const QString value = table.asString(QStringLiteral("VALUE"));
        memo->setLiteralText(value);
        // The variable is set under the memo's spelling of the name, not the row's, which may
        // differ in case. If several rows share a key, the last one stays.
        variables.set(memo->name, value);
    }
}

void ApplyTypedValues(const QString& tablePath, report::Template& tmpl,
                      report::Variables& variables) {
    xbase::Table table;
    table.open(tablePath, xbase::OpenMode::Shared);
    ApplyTypedValues(table, tmpl, variables);
    table.close();
}

void StoreTypedValue(const QString& tablePath, const QString& cellName, const QString& value) {
    xbase::Table table;
    table.open(tablePath, xbase::OpenMode::Shared);
    const QString key = CellKey(cellName);
    bool stored = false;
    // The scan goes on after a match, so duplicate rows of a cell all receive the value and cannot
    // disagree when applied.
    for (table.first(); !table.eof(); table.skip()) {
        if (CellKey(table.asString(QStringLiteral("NAME"))) == key) {
            table.edit();
            table.setString(QStringLiteral("VALUE"), value);
            table.post();
            stored = true;
        }
    }
    if (!stored) {
        table.append();
        table.setString(QStringLiteral("NAME"), cellName);
        table.setString(QStringLiteral("VALUE"), value);
        table.post();
    }
    table.close();
}

void ClearTypedValues() {
    xbase::Table table;
    table.open(ValueTablePath(ValueTableKind::AvAll), xbase::OpenMode::Exclusive);
    // Each pass deletes the row that first() finds, so the loop ends because first() no longer
    // lands on deleted rows. Until pack() they are just marked as deleted.
    for (table.first(); !table.eof(); table.first()) {
        table.deleteRecord();
    }
    table.pack();
    table.close();
}

// The order of the tests decides when several forms are built. bOtchESN is also set for the
// declaration, hence the extra condition: an ESN declaration built with the PFR advance form gives
// the AvPf table, not AvEsn.
QString KeptTablePath() {
    if (bOtchESN && !bOtchDeclESN) {
        return ValueTablePath(ValueTableKind::AvEsn);
    }
    if (bOtchAvPF) {
        return ValueTablePath(ValueTableKind::AvPf);
    }
    if (bOtchDeclESN) {
        return ValueTablePath(ValueTableKind::AvEsn);
    }
    if (bOtchDeclPF) {
        return ValueTablePath(ValueTableKind::AvPf);
    }
    if (bOtchFSS) {
        return ValueTablePath(ValueTableKind::Fss4);
    }
    return {};
}

}  // namespace melta
