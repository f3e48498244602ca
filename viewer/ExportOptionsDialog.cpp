#include "viewer/ExportOptionsDialog.h"

#include "viewer/ViewerMessages.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace melta::viewer {

ExportOptionsDialog::ExportOptionsDialog(const QString& title, int shownPages, QWidget* parent)
    : QDialog(parent), shownPages_(shownPages) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    all_ = new QRadioButton(QStringLiteral("Все страницы"), this);
    list_ = new QRadioButton(QStringLiteral("Номера страниц:"), this);
    numbers_ = new QLineEdit(this);
    numbers_->setPlaceholderText(QStringLiteral("1,3-5"));
    numbers_->setEnabled(false);
    all_->setChecked(true);
    connect(list_, &QRadioButton::toggled, numbers_, &QLineEdit::setEnabled);
    layout->addWidget(all_);
    layout->addWidget(list_);
    layout->addWidget(numbers_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportOptionsDialog::reject);
    layout->addWidget(buttons);
}

std::optional<QVector<int>> ExportOptionsDialog::parsePageList(const QString& text,
                                                               int shownPages) {
    QVector<int> out;
    const QStringList items = text.split(QLatin1Char(','));
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        const QStringList ends = item.split(QLatin1Char('-'));
        if (ends.size() > 2) {
            return std::nullopt;
        }
        bool okFirst = false;
        bool okLast = false;
        const int first = ends[0].trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || first < 1 || last < first ||
            last > shownPages) {
            return std::nullopt;
        }
        for (int n = first; n <= last; ++n) {
            if (!out.contains(n)) {
                out.append(n);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ExportOptionsDialog::accept() {
    chosen_.clear();
    if (list_->isChecked()) {
        const std::optional<QVector<int>> pages = parsePageList(numbers_->text(), shownPages_);
        if (!pages) {
            errorBox(this, QStringLiteral("Неверно указаны номера страниц."));
            return;
        }
        chosen_ = *pages;
    }
    QDialog::accept();
}

bool ExportOptionsDialog::ask(report::ExportFilter& filter, const report::PreparedReport& report,
                              QWidget* parent) {
    const QVector<int> shown = report.visiblePages();
    ExportOptionsDialog dialog(filter.description(), int(shown.size()), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    filter.pages.clear();
    for (int n : dialog.chosenPages()) {
        filter.pages.append(shown[n - 1]);
    }
    return true;
}

}  // namespace melta::viewer
