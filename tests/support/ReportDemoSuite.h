#pragma once
// One sample working folder (demo/) of the report program for all the tests of a suite; each
// test starts the report program on it again.

#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/frame/VarOtch.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace melta::test {

class ReportDemoSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        StartReportProgram(dir_->path());
        demo::buildDemoFolder(dir_->path());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
        sys::setProgramFolder(QString());
    }
    void SetUp() override { StartReportProgram(dir_->path()); }

    static inline QTemporaryDir* dir_ = nullptr;
};

}  // namespace melta::test
