#pragma once
// "Поиск по наименованию": the search of a settlement of the card's region or a street of its
// settlement by a part of the name; what is found is written into the card. The text typed
// last is kept for the next search of the process. Quotes, brackets and dots of the text are
// searched as letters; a text holding both kinds of quote is never found.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace melta {

class TDModSprav;

namespace xbase {
class Table;
}

class TFormSearchPunkt : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, Search, Next };
    explicit TFormSearchPunkt(QWidget* parent = nullptr);

    void ButtonSearchClick();
    void ButtonNextClick();
    void ButtonExitClick();
    void EditStringChange();
    Choice choice() const { return choice_; }
    QString text() const;

    QLineEdit* EditString = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QPushButton* ButtonNext = nullptr;

private:
    Choice choice_ = Choice::None;
};

// The first row at or after the start (from the first row when `next` is false) of the
// table's order and scope whose upper-cased, trimmed NAME contains the text; false, the
// cursor back where it was, when there is none.
bool LocateName(xbase::Table& table, const QString& text, bool next);

// The dialog, then the search in the classifier: a settlement of the card's region, or a
// street of its settlement; the card (the current row of spis) is written and posted.
void SearchPunkt(xbase::Table& spis, TDModSprav& sprav, QWidget* parent);
void SearchStreet(xbase::Table& spis, TDModSprav& sprav, QWidget* parent);

// Tests may answer the dialog; default: shown modally.
using SearchRunner = void (*)(TFormSearchPunkt& dialog);
void SetSearchRunner(SearchRunner runner);

}  // namespace melta
