#include "reports/frame/GniWriters.h"

#include "platform/ui/MessageBox.h"
#include "reports/frame/TCloseMesForm.h"
#include "reports/frame/VarOtch.h"

namespace melta {
namespace {

std::function<bool(const QString&)> orNotBuilt(const std::function<bool(const QString&)>& writer,
                                               const QString& form) {
    if (writer) {
        return writer;
    }
    // The form's name is captured by copy, since the function outlives this call. It returns
    // false, the result for no file written.
    return [form](const QString&) {
        ui::information(QStringLiteral("Запись электронного файла формы \"%1\" в этой версии "
                                       "программы еще не реализована.")
                            .arg(form));
        return false;
    };
}

}  // namespace

GniWriters& TaxFileWriters() {
    // Built on the first call and shared afterwards; only ShowFileWritten has a default.
    static GniWriters writers = [] {
        GniWriters w;
        w.ShowFileWritten = [](const QString& path) { frame::ShowCloseMes(path); };
        return w;
    }();
    return writers;
}

// The rows hold copies of the writers, so one installed later shows up only in the next call's
// list.
QList<GniWriterRow> WritersOfBuiltForms() {
    const GniWriters& w = TaxFileWriters();
    QList<GniWriterRow> rows;
    if (bOtchDeclESN) {
        rows.append({QStringLiteral("1151046"),
                     orNotBuilt(w.WriteFileDeclEsn, QStringLiteral("Декларация по ЕСН"))});
    }
    if (bOtchDeclPF) {
        rows.append({QStringLiteral("1151065"),
                     orNotBuilt(w.WriteFileDeclPf, QStringLiteral("Декларация по взносам в ПФР"))});
    }
    // The declaration takes precedence: with both ESN flags set, the list has 1151046 but not
    // 1151050.
    if (bOtchESN && !bOtchDeclESN) {
        rows.append(
            {QStringLiteral("1151050"),
             orNotBuilt(w.WriteFileAvEsn, QStringLiteral("Расчет авансовых платежей по ЕСН"))});
    }
    if (bOtchAvPF) {
        rows.append(
            {QStringLiteral("1151058"),
             orNotBuilt(w.WriteFileAvPf, QStringLiteral("Расчет авансовых платежей в ПФР"))});
    }
    return rows;
}

}  // namespace melta
