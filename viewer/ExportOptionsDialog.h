#pragma once
// The options dialog an export filter shows before it writes, when the settings ask for it:
// which pages to export, all of them or a list of page numbers ("1,3-5", counted from 1 over
// the pages shown). OK sets the filter's pages; "Отмена" leaves the filter unchanged.

#include "platform/report/export/ExportFilter.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;

namespace melta::viewer {

class ExportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ExportOptionsDialog(const QString& title, int shownPages, QWidget* parent = nullptr);

    // Asks and sets filter.pages to indexes of report pages; false when cancelled.
    static bool ask(report::ExportFilter& filter, const report::PreparedReport& report,
                    QWidget* parent = nullptr);

    // Page numbers (1-based, in order, without repeats) of a list like "1,3-5"; nullopt when
    // the text is not such a list within 1..shownPages.
    static std::optional<QVector<int>> parsePageList(const QString& text, int shownPages);

    // The numbers chosen (1-based); empty for all pages.
    QVector<int> chosenPages() const { return chosen_; }

    void accept() override;

private:
    int shownPages_;
    QRadioButton* all_ = nullptr;
    QRadioButton* list_ = nullptr;
    QLineEdit* numbers_ = nullptr;
    QVector<int> chosen_;
};

}  // namespace melta::viewer
