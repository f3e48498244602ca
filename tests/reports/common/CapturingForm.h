#pragma once
// A report form that keeps the report it fills, for a preview's handler to read (the report
// lives while the plan runs the form; the pointer is left dangling after).

namespace melta::report {
class Report;
}  // namespace melta::report

namespace melta::test {

template <class Form>
class CapturingForm : public Form {
public:
    using Form::Form;
    void writeVariables(report::Report& r) override {
        report = &r;
        Form::writeVariables(r);
    }
    report::Report* report = nullptr;
};

}  // namespace melta::test
