#pragma once
// "Результаты расчета ЕСНалога": proposes the taxes of the monthly amounts window's record on
// the scale the user picks (regressive or maximum rates, ordinary or agricultural employer).
// The window shows the card and the rate and amount of each fund; "Записать" closes with OK
// and the caller reads amounts() and writes them into the MES_ESN row. A calculation that
// fails (a scale that does not cover the base, a table error) shows its message and leaves
// "Записать" disabled, so no amount of a failed calculation can be written.
//
// The window keeps a reference to the record: it must outlive the window. The calculation is
// CalcESNScale of MesESNTables unless the caller hands another (tests).

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace melta {

class TFormRschESN : public QDialog {
    Q_OBJECT
public:
    // The shown card.
    struct Card {
        QString surname;
        QDate datBorn;
        bool man = true;
    };
    using Calculator =
        std::function<void(TRecOneMesESN&, bool regressive, int category,
                           std::array<Money, 6>& rates, std::array<Money, 10>& amounts)>;

    TFormRschESN(const Card& card, TRecOneMesESN& record, Calculator calculator = {},
                 QWidget* parent = nullptr);

    // Computes with the chosen options and shows the results.
    void RachESN();
    const std::array<Money, 10>& amounts() const { return amounts_; }

    QButtonGroup* RadioGroupTarif = nullptr;  // 0 "Регрессивные", 1 "Максимальные"
    QButtonGroup* RadioGroupOrg = nullptr;  // 0 "Обычный", 1 "Сельское хозяйство"
    QPushButton* ButtonWrite = nullptr;
    // By line: budget, PFR insurance, PFR funded, FFOMS, TFOMS, FSS.
    std::array<QLabel*, 6> LabelRate{};
    std::array<QLabel*, 6> LabelSum{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    TRecOneMesESN& record_;
    Calculator calculator_;
    std::array<Money, 10> amounts_{};
    bool shownOnce_ = false;
};

}  // namespace melta
