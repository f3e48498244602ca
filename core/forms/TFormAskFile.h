#pragma once
// "Сообщение": tells that a file was written and lets the user look at it. "Просмотр" shows
// the file in the text viewer when it exists, else "Отсутствует файл " and the name;
// "Выход" closes. The text viewer is a hook so that the program (and tests) may put theirs.

#include <QDialog>

#include <functional>

class QLabel;

namespace melta {

class TFormAskFile : public QDialog {
    Q_OBJECT
public:
    TFormAskFile(const QString& fileName, bool flag, QWidget* parent = nullptr);

    void ButtonViewClick();  // "Просмотр"

    using TextViewer = std::function<void(const QString& path, QWidget* parent)>;
    // Empty: the program's text viewer (ViewTxtFile).
    static void setTextViewer(TextViewer viewer);

    QLabel* LabelFile = nullptr;

private:
    QString fileName_;
};

}  // namespace melta
