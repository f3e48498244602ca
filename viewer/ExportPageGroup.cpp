#include "viewer/ExportPageGroup.h"

#include "viewer/MlfrFilterConst.h"
#include "viewer/ViewerMessages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace melta::viewer {

ExportPageGroup::ExportPageGroup(QWidget* parent) : QGroupBox(parent) {
    rbExportAllPage = new QRadioButton(frLoadStr(frxAllPages), this);
    rbExportAllPage->setObjectName(QStringLiteral("rbExportAllPage"));
    rbExportRangePage = new QRadioButton(frLoadStr(frxPagesFrom), this);
    rbExportRangePage->setObjectName(QStringLiteral("rbExportRangePage"));
    // Digits only, typed or pasted (backspace stays free).
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    eFromPage = new QLineEdit(QStringLiteral("1"), this);
    eFromPage->setObjectName(QStringLiteral("eFromPage"));
    eFromPage->setValidator(digits);
    lToPage = new QLabel(frLoadStr(frxPagesTo), this);
    eToPage = new QLineEdit(this);
    eToPage->setObjectName(QStringLiteral("eToPage"));
    eToPage->setValidator(digits);
    lToPage->setBuddy(eToPage);

    auto* layout = new QGridLayout(this);
    layout->addWidget(rbExportAllPage, 0, 0, 1, 4);
    layout->addWidget(rbExportRangePage, 1, 0);
    layout->addWidget(eFromPage, 1, 1);
    layout->addWidget(lToPage, 1, 2);
    layout->addWidget(eToPage, 1, 3);

    rbExportAllPage->setChecked(true);
    connect(rbExportAllPage, &QRadioButton::toggled, this, [this] { rbExportAllPageClick(); });
    connect(rbExportRangePage, &QRadioButton::toggled, this, [this] { rbExportAllPageClick(); });
    rbExportAllPageClick();
}

void ExportPageGroup::rbExportAllPageClick() {
    const bool range = rbExportRangePage->isChecked();
    eFromPage->setEnabled(range);
    eToPage->setEnabled(range);
}

bool ExportPageGroup::readRange(ExportPageRange* out) {
    if (!rbExportRangePage->isChecked()) {
        *out = ExportPageRange::allPages();
        return true;
    }
    switch (ExportPageRange::read(eFromPage->text(), eToPage->text(), out)) {
        case ExportPageRange::Field::None:
            return true;
        case ExportPageRange::Field::From:
            eFromPage->setFocus();
            errorBox(this, frLoadStr(frxWrongPageNumber) + eFromPage->text());
            return false;
        case ExportPageRange::Field::To:
            eToPage->setFocus();
            errorBox(this, frLoadStr(frxWrongPageNumber) + eToPage->text());
            return false;
    }
    return false;
}

}  // namespace melta::viewer
