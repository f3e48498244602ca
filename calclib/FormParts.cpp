/*
 * Builds the widgets the condition dialogs have in common and reads integers and strings from
 * ProgIni. Widgets are created under the parent or dialog passed in, so Qt deletes them with it
 * and callers keep plain pointers. The setting readers work without ProgIni too: they then return
 * the caller's default or an empty string.
 */
#include "calclib/FormParts.h"

#include "core/CommVar.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/HelpService.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace melta {

namespace {
constexpr int kHelpContext = 8;
}

QSpinBox* MonthSpin(QWidget* parent, const char* name, int minimum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The upper end is always December; a minimum of 0 gives the range 0..12, a minimum of 1 the
    // months alone.
    spin->setRange(minimum, 12);
    return spin;
}

QGroupBox* TitledGroup(QWidget* parent, const QString& title, QWidget* content) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(group);
    // The group's layout makes content a child of the group, whatever parent it was created with.
    layout->addWidget(content);
    return group;
}

QPushButton* AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool withHelp) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ОК"), dialog);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), dialog);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    if (withHelp) {
        auto* help = new QPushButton(QStringLiteral("Помощь"), dialog);
        help->setObjectName(QStringLiteral("ButtonHelp"));
        QObject::connect(help, &QPushButton::clicked, dialog, [] {
            // The current folder belongs to the whole process and is not put back, so relative
            // paths opened afterwards start from sPathProg.
            QDir::setCurrent(sPathProg);
            ui::HelpService::show(kHelpContext);
        });
        row->addWidget(help);
    }
    // The row has no parent until this call hands it to the dialog's layout.
    layout->addLayout(row);
    return ok;
}

int MainInteger(const char* key, int defaultValue) {
    return SectionInteger("Main", key, defaultValue);
}

int SectionInteger(const char* section, const char* key, int defaultValue) {
    return ProgIni ? ProgIni->readInteger(QString::fromLatin1(section), QString::fromLatin1(key),
                                          defaultValue)
                   : defaultValue;
}

QString SectionString(const char* section, const char* key) {
    return ProgIni ? ProgIni->readString(QString::fromLatin1(section), QString::fromLatin1(key), {})
                   : QString();
}

ui::DateEdit* AddDateSost(QWidget* parent, QBoxLayout* layout) {
    auto* edit = new ui::DateEdit(parent);
    edit->setObjectName(QStringLiteral("DateEditSost"));
    layout->addWidget(TitledGroup(parent, QStringLiteral("Дата составления"), edit));
    return edit;
}

}  // namespace melta
