#pragma once
// Answers the modal windows of a report program's run in the end-to-end tests that host the
// calculation library (HostProcess.h): each window is answered once, however often the poll
// finds it up. Left to callers: what each window is answered with.

class QWidget;

namespace melta::test {

// True the first time it is asked about w, false ever after: the widget is marked answered.
bool FirstTime(QWidget* w);

}  // namespace melta::test
