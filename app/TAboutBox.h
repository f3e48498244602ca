#pragma once
// "О программе": the program's icon, name, version and what it is for, with the reporting
// year its version serves; "OK" closes it (also Enter and Escape).

#include <QDialog>

class QLabel;
class QPushButton;

namespace melta {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* LabelVers = nullptr;
    QLabel* LabelOpis = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void FormCreate();
};

}  // namespace melta
