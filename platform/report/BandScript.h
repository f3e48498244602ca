#pragma once
// The small scripts a band runs before it prints. Statements are separated by ";":
//   Name := expression          set a report variable
//   NewPage                     begin a new page before the band
//   if condition then statement [else statement]
//   begin statement; ... end
// Expressions are those of Expression.h; the context gives FREESPACE (what is left of the
// page, in report units), FINALPASS (whether this pass makes the pages kept), <Band>.Height
// and the rest of the report's names.

#include "platform/report/Expression.h"

#include <QString>

#include <memory>
#include <vector>

namespace melta::report {

class ScriptContext : public EvalContext {
public:
    virtual void setVariable(const QString& name, const QVariant& value) = 0;
    virtual void newPage() = 0;
};

class BandScript {
public:
    // Throws ExpressionError on a syntax fault.
    explicit BandScript(const QString& text);
    ~BandScript();
    BandScript(BandScript&&) noexcept;
    BandScript& operator=(BandScript&&) noexcept;

    // Throws ExpressionError on a fault while running.
    void run(ScriptContext& context) const;
    bool isEmpty() const { return statements_.empty(); }

    struct Statement;

private:
    std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace melta::report
