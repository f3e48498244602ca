/*
 * Turns clicks in the preview into stored values and rebuild or print requests. It does not
 * prepare the report itself: a handler sets a flag, closes the window, and RunPreviewLoop reads
 * the flags once exec() has returned. The flags bOtchRebuild and bOtchPrint are shared with that
 * loop, while printRequested_ and failure_ are polled through the accessors.
 */
#include "reports/frame/PreviewChanges.h"

#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/HelpService.h"
#include "reports/frame/TForm2.h"
#include "reports/frame/TFormOpenProg.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"

#include <exception>

namespace melta {

void DropHighlight(report::ReportObject& object, bool declEsn) {
    if (object.fill != 0) {
        object.fill = report::kNoColor;
    }
    if (declEsn && object.kind == report::ObjectKind::Memo && object.font.color != report::kBlack) {
        object.font.color = report::kNoColor;
    }
}

// Names are compared in upper case, so "frAV_ESN" matches "FRAV_ESN". That form passes through
// both of the first two blocks: pages 1 and 2 follow their own flags, and 12 and 13 share
// bPageInval. Other templates keep their page visibility.
void SetPrintedPages(report::Template& tmpl, const QString& templateName) {
    const QString name = templateName.toUpper();
    if (name == QLatin1String("FRAV_ESN") || name == QLatin1String("FRAV_PF")) {
        tmpl.setPageVisible(1, bPageRuk);
        tmpl.setPageVisible(2, bPageBuh);
    }
    if (name == QLatin1String("FRAV_ESN")) {
        tmpl.setPageVisible(12, bPageInval);
        tmpl.setPageVisible(13, bPageInval);
    }
    if (name == QLatin1String("FRDECL_ESN")) {
        tmpl.setPageVisible(10, bPageInval);
        tmpl.setPageVisible(11, bPageInval);
    }
}

bool PrintGoesThroughPlan() {
    return bOtchESN || bOtchAvPF || bOtchDeclESN || bOtchDeclPF || bOtchFSS;
}

PreviewChanges::PreviewChanges(report::Report& report, QString templateName)
    : report_(report), templateName_(std::move(templateName)) {}

// The handlers hold this object and the preview by reference, so both must outlive the window's
// event loop.
void PreviewChanges::attach(report::PreviewWindow& preview) {
    preview.onObjectClick = [this, &preview](report::ObjectRef ref) {
        objectClicked(preview, ref);
    };
    preview.onPrint = [this, &preview] { printPressed(preview); };
    preview.onHelp = [] {
        ui::HelpService::setHelpFile(QStringLiteral("Ml_otch.hlp"));
        int context = 0;
        if (bOtchAnk) {
            context = 50;
        } else if (bOtchSzv4) {
            context = 30;
        } else if (bOtchAdv11) {
            context = 20;
        } else if (bOtchESN || bOtchAvPF || bOtchDeclESN || bOtchDeclPF) {
            context = 10;
        }
        ui::HelpService::show(context);
    };
    if (bOtchAdv11 || bOtchSzv4 || bOtchSpisPF || bOtchLgotSpis) {
        preview.addButton(QStringLiteral("Редактор"), [&preview] {
            frame::TFormOpenProg form(&preview);
            form.exec();
        });
    }
}

void PreviewChanges::objectClicked(report::PreviewWindow& preview, report::ObjectRef ref) {
    report::ReportObject* object = report_.prepared().object(ref);
    if (!object || !object->isEditableCell()) {
        return;
    }
    // The original fill is remembered before the red mark overwrites it, because it decides in
    // storeValue which table receives the value.
    cellKept_ = object->fill == report::kYellow;
    cellName_ = object->name;
    cellColor_ = object->fill;
    object->fill = kEditedCell;
    preview.refresh();

    TForm2 dialog(&preview);
    dialog.setValue(object->value());
    if (dialog.exec() == QDialog::Accepted) {
        storeValue(dialog.value());
    } else if (report::ReportObject* again = report_.prepared().object(ref)) {
        // The object is looked up again by its reference, not through the pointer taken before the
        // dialog ran its own event loop.
        again->fill = cellColor_;
    }
    // Shown again in either case: the plan prepares the report anew.
    bOtchRebuild = true;
    preview.accept();
}

// Storing comes before applying, so the template receives the value from the table. An exception
// is kept as text, and the loop throws it again after the window has closed.
void PreviewChanges::storeValue(const QString& text) {
    const QString kept = KeptTablePath();
    if (kept.isEmpty()) {
        return;  // no form whose cells are kept
    }
    const QString table = cellKept_ ? kept : ValueTablePath(ValueTableKind::AvAll);
    try {
        StoreTypedValue(table, cellName_, text);
        ApplyTypedValues(table, report_.tmpl(), report_.variables());
    } catch (const std::exception& e) {
        failure_ = QString::fromUtf8(e.what());
    }
}

void PreviewChanges::printPressed(report::PreviewWindow& preview) {
    if (!PrintGoesThroughPlan()) {
        preview.print();
        return;
    }
    bOtchPrint = true;
    // Unlike bOtchPrint, which strips the colours during the next preparation, this flag makes the
    // loop go round again and start printing by itself.
    printRequested_ = true;
    SetPrintedPages(report_.tmpl(), templateName_);
    preview.accept();
}

}  // namespace melta
