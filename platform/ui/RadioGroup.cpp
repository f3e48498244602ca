/*
 * Builds radio buttons into a grid and a button group that share the item number as position and
 * id. The two free functions choose an item by that id and work on any QButtonGroup, not only on
 * one made here.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace melta::ui {

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items,
                       QWidget* parent, int rows)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    if (!name.isEmpty()) {
        setObjectName(name);
    }
    // With no items this is 0, but then the loop below never divides by it.
    const int perColumn = rows > 0 ? rows : static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        if (!name.isEmpty()) {
            radio->setObjectName(name + QStringLiteral("_%1").arg(i));
        }
        buttons_->addButton(radio, i);
        // With two rows, item 3 goes to row 1, column 1.
        grid_->addWidget(radio, i % perColumn, i / perColumn);
    }
}

void setItemIndex(QButtonGroup* group, int index) {
    if (checkItem(group, index)) {
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted for that moment.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

bool checkItem(QButtonGroup* group, int index) {
    // The group returns null for an id it does not hold, such as -1 or one past the last item.
    QAbstractButton* button = group->button(index);
    if (!button) {
        return false;
    }
    button->setChecked(true);
    return true;
}

}  // namespace melta::ui
