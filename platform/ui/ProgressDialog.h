#pragma once
// The progress of a long task: a bar of 0 to 100 with "Отмена", the hourglass cursor while it
// lives. The task calls step() as it goes; step() lets the window system run, so the bar moves
// and "Отмена" can be pressed, and returns false once it has been.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace melta::ui {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(const QString& caption, QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void setText(const QString& text);
    void setValue(int percent);  // 0..100
    int value() const;
    // Sets the bar to done of total and processes pending events; false once cancelled.
    bool step(qint64 done, qint64 total);
    bool wasCanceled() const { return canceled_; }
    void cancel();

private:
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool canceled_ = false;
};

}  // namespace melta::ui
