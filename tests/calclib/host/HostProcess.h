#pragma once
// Tests of the library run as the report programs use it: in a program of their own inside
// a program folder. A test body starts with MELTA_IN_PROGRAM_FOLDER(prepare): the test
// program (the parent) makes a temporary program folder, builds the sample working folder
// in it, runs prepare on it, puts hard links of itself and of libMl04_Dll.so there and runs
// that copy on this one test; the copy (the child) skips the macro and runs the body, with
// the library loaded from the folder and the folder as its program folder. The parent
// fails the test when the child fails and shows the child's output.

#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class QWidget;

namespace melta::test {

using PrepareFolder = std::function<void(const QString& folder)>;

// True in the child.
bool InProgramFolder();
// The parent's work: the folder, the copy, the run and its verdict.
void RunInProgramFolder(const PrepareFolder& prepare);
// The program folder of the child (the folder of its executable).
QString ProgramFolder();

// Answers modal windows while the library shows them: every time one is up, handle is
// called with it. Message boxes are recorded by text and closed with their first button.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget*)> handle = {});
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;
    const QStringList& messages() const { return messages_; }

private:
    void poll();
    std::function<void(QWidget*)> handle_;
    QStringList messages_;
    QTimer* timer_;
};

}  // namespace melta::test

#define MELTA_IN_PROGRAM_FOLDER(prepare)            \
    if (!::melta::test::InProgramFolder()) {        \
        ::melta::test::RunInProgramFolder(prepare); \
        return;                                     \
    }
