// The condition dialogs of the pay slips, the pay statements and the FSS-4 calculation, over
// the library's card, department and withholding tables.

#include "calclib/LibState.h"
#include "calclib/Ml04_Dll.h"
#include "calclib/TFormYslFSS.h"
#include "calclib/TFormYslKvit.h"
#include "calclib/TFormYslVed.h"
#include "core/SpisDModule.h"
#include "platform/ui/TableLookupSource.h"

using namespace melta;

namespace {

// The lookups of one dialog, read from the tables when it opens.
struct DialogSources {
    explicit DialogSources(TSpisDModule& m)
        : persons(m.ApTableSpis.table(), QStringLiteral("SURNAME"),
                  {QStringLiteral("SURNAME"), QStringLiteral("NAME"), QStringLiteral("PATRON"),
                   QStringLiteral("TAB_N")}),
          shops(m.ApTShop.table(), QStringLiteral("KOD"),
                {QStringLiteral("KOD"), QStringLiteral("NAME")}),
          kinds(m.ApTSprYder.table(), QStringLiteral("KOD_YDER"), {QStringLiteral("NAME")}) {}
    ui::TableLookupSource persons;
    ui::TableLookupSource shops;
    ui::TableLookupSource kinds;
};

template <typename Form, typename... Sources>
bool showForm(Sources*... sources) {
    Form form(sources...);
    form.fillFromSettings();
    return form.exec() == QDialog::Accepted;
}

}  // namespace

bool YslovKvit() {
    return calclib::Export([] {
        DialogSources s(calclib::Module());
        return showForm<TFormYslKvit>(&s.persons, &s.shops);
    });
}

bool YslovVed() {
    return calclib::Export([] {
        DialogSources s(calclib::Module());
        return showForm<TFormYslVed>(&s.persons, &s.shops, &s.kinds);
    });
}

bool YslovFSS() {
    return calclib::Export([] {
        DialogSources s(calclib::Module());
        return showForm<TFormYslFSS>(&s.persons, &s.shops);
    });
}
