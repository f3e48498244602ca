#pragma once
// A desktop opener for the viewer's tests: records the paths it was asked to open and answers
// with the result set.

#include "viewer/DesktopOpener.h"

#include <QStringList>

namespace melta::viewer::fixture {

class FakeOpener : public DesktopOpener {
public:
    Result open(const QString& path) override {
        opened.append(path);
        return result;
    }
    Result result = Result::Opened;
    QStringList opened;
};

}  // namespace melta::viewer::fixture
