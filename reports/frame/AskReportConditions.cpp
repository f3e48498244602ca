/*
 * Runs the condition dialog with the groups the caller asks for and reports whether it was
 * accepted.
 */
#include "reports/frame/AskReportConditions.h"

#include "reports/frame/TDModOtch.h"
#include "reports/frame/TFormYslov.h"

#include <QGroupBox>

namespace melta {

bool AskReportConditions(bool showPeriod, bool showFileNumber, bool showFormVariant, bool showSort,
                         bool showRegression) {
    TDModOtch module;
    // The tables are opened before the dialog is built, because its person choice loads its lists
    // on construction. The module is declared first and so outlives the dialog.
    module.ApTShop.open();
    module.ApTSpis.open();
    module.spisFirst();
    frame::TFormYslov dialog(module);
    dialog.GroupBox2->setVisible(showPeriod);
    dialog.GroupBoxNomer->setVisible(showFileNumber);
    dialog.GroupBox1->setVisible(showFormVariant);
    dialog.RadioGroupSort->setVisible(showSort);
    dialog.GroupBoxRegr->setVisible(showRegression);
    dialog.FillFromSettings();
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace melta
