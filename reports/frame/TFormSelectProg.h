#pragma once
// The electronic-file dialog, offered after the preview of an editable form that was built
// in this run: it shows where the file for the tax inspectorate goes ([Main] sPathGNI, "a:\"
// by default, which is the folder A of the program folder), lets the user pick another
// folder, and on "ОК" calls the writer of the form (GniWriters.h). "Дополнительно..." opens
// "сброс в ОГНИ", which writes the file into the work folder [Main] sPathSoftOut (TMP\ of the
// program folder when empty, stored back) and turns it into the description file of the tax
// service's input program, then deletes the written file. When that work folder is the
// target folder or the program folder, the file is written into TMP\OGNI\ instead, so a file
// written for the inspectorate is never deleted.
//
// File name: "O", five characters of the INN (5 to 9 of a 10-character one, 6 to 10
// otherwise), the two-digit year, ".", [Main] iNomerFileGNI in at least three digits.

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;

namespace melta {

QString GniFileName(const QString& inn, const QString& otchGod, int fileNumber);

namespace frame {

class TFormSelectProg : public QDialog {
    Q_OBJECT
public:
    // inn: the organisation's INN (FIRMA.DBF).
    explicit TFormSelectProg(const QString& inn, QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QPushButton* DirectoryEdit1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonMore = nullptr;
    QMenu* PopupMenu = nullptr;

    QString sPathFileGNI;  // the target folder, as stored
    QString sFileGNI;      // the file name

    // After the user picked a folder (nothing for an empty one); false when it cannot be made.
    bool FolderChosen(const QString& folder);
    void ButtonOKClick();
    void OgniClick();

    // The folder chooser; tests replace it.
    static std::function<QString(QWidget*)>& chooser();

private:
    QString fileName() const;
    QString inn_;
};

}  // namespace frame

// One showing of the dialog per editable form built in this run, in the order ESN advance
// payments, PFR advance payments, ESN declaration, PFR declaration.
void OfferElectronicFiles(const QString& inn);

}  // namespace melta
