/*
 * The handler installed by the constructor captures this, so the object must stay in place until
 * the destructor puts the saved handler back.
 */
#include "ConfirmationAnswer.h"

namespace melta::test {

ConfirmationAnswer::ConfirmationAnswer(ui::Button answer) {
    previous_ = ui::setMessageHandler([this, answer](const ui::Message& m) {
        if (m.kind == ui::MessageKind::Confirmation) {
            questions_ << m.text;
            return answer;
        }
        messages_ << m.text;
        return ui::Ok;
    });
}

ConfirmationAnswer::~ConfirmationAnswer() {
    ui::setMessageHandler(previous_);
}

}  // namespace melta::test
