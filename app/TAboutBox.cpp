/*
 * Builds a small window of labels and one button in the constructor, then completes its
 * description text with the year. LabelVers is created empty: the code that opens the window puts
 * the version into it before exec(). The fixed size constraint keeps the window at the size hint
 * of its layout, so it still grows to hold a text set after construction.
 */
#include "app/TAboutBox.h"

#include "core/allvar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace melta {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("Мелта"), this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    LabelVers = new QLabel(this);
    LabelOpis = new QLabel(QStringLiteral("Учет доходов, расчеты налогов\n"
                                          "НДФЛ, ФСС, ЕСН, взносов в ПФР\n"
                                          "подготовка печатных форм отчетности, \n"
                                          "и сведений на магнитных носителях\n"
                                          "в ИМНС, ФСС и ПФР\n"
                                          "за"),
                           this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->addWidget(name);
    titles->addWidget(LabelVers);
    head->addLayout(titles, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(LabelOpis);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TAboutBox::FormCreate() {
    // Adds to the text already in the label, which ends in "за", so it must run after LabelOpis
    // exists and just once: a version digit of 3 gives "за 2003 год."
    LabelOpis->setText(LabelOpis->text() + QStringLiteral(" 200") + VersionDigit() +
                       QStringLiteral(" год."));
}

}  // namespace melta
