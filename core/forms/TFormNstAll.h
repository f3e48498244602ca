#pragma once
// "Настройки программы": the program-wide settings of MELTA.INI on four pages. The dialog
// shows what NstAllSettings reads; "Сохранить" writes the keys in their order (and sets
// iOtstup), "Не сохранять" writes nothing. The one exception is the classifier path: a
// usable classifier chosen in its box is stored at once, as its indexes are built from it.
// Outside programs and files are chosen with a file dialog; nothing searches the disks.
//
// The dialog opens VID_VPL.DBF of the data module for the reduction lookup when it is closed
// and closes it again at the end.

#include "core/forms/NstAllSettings.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace melta {
class BookCombo;
class TSpisDModule;

class TFormNstAll : public QDialog {
    Q_OBJECT
public:
    explicit TFormNstAll(TSpisDModule& module, QWidget* parent = nullptr);
    ~TFormNstAll() override;

    // The values the controls hold now.
    NstAllSettings values() const;
    // The years offered, first 1998.
    int yearCount() const;

    void ButtonSaveClick();    // "Сохранить"
    void ButtonNoSaveClick();  // "Не сохранять"
    // A classifier file chosen in the path box.
    void CBoxPathFileKladrClick(const QString& path);
    // The file dialog of the two path boxes; tests replace it. Arguments: caption, start
    // folder, filter; an empty result is no choice.
    using FileChooser = std::function<QString(const QString&, const QString&, const QString&)>;
    static void setFileChooser(FileChooser chooser);
    void ButtonFileKladrClick();
    void ButtonFileCheckPSNClick();

    QButtonGroup* RadioGroupYear = nullptr;
    QSpinBox* SpinOtst = nullptr;
    QSpinBox* SpinNalog13 = nullptr;
    QSpinBox* SpinDividNalog = nullptr;
    QSpinBox* SpinNerezNalog = nullptr;
    QSpinBox* SpinNalog35 = nullptr;
    QSpinBox* SpinDoxodLgot = nullptr;
    QSpinBox* SpinDoxLgotChild = nullptr;
    QCheckBox* CheckAutoNDFL = nullptr;
    QCheckBox* CheckAutoESN = nullptr;
    QCheckBox* CheckVeriHouse = nullptr;
    QCheckBox* CheckAutoStaj = nullptr;
    QCheckBox* CheckFRView = nullptr;
    QCheckBox* CheckFRViewReestr = nullptr;
    QCheckBox* CheckPropExport = nullptr;
    QCheckBox* CheckSign = nullptr;
    QButtonGroup* RadioGroupAdr = nullptr;
    BookCombo* LookupLgotESN = nullptr;
    QDoubleSpinBox* SpinTTravm = nullptr;
    QLineEdit* DirEditPathGNI = nullptr;
    QLineEdit* DirEditPathPostBox = nullptr;
    QLineEdit* DirEditSoftOut = nullptr;
    QComboBox* CBoxPathFileKladr = nullptr;
    QComboBox* CBoxPathCheckPSN = nullptr;

private:
    QWidget* pageCommon();
    QWidget* pageNdfl();
    QWidget* pageEsn();
    QWidget* pageLinks();
    QWidget* folderEdit(QLineEdit*& edit);
    void load(const NstAllSettings& s);

    TSpisDModule& module_;
    bool openedVidVpl_ = false;
    int years_ = 0;
    QString sortPath_;  // sPathSORT: kept and written back
    // The stored choices, kept when no button of their group is checked.
    int storedYear_ = 6;
    int storedAdr_ = 0;
};

}  // namespace melta
