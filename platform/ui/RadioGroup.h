#pragma once
// A titled box of radio buttons, one per item, as the dialogs choose one of a few options.
// The buttons sit in a button group whose ids are the item numbers, so the group's checked id
// is the item index (-1 while none is chosen). They are laid out in a grid, top to bottom and
// then column by column; callers may put their own widgets into the grid beside them. What a
// choice means, and when it is read or stored, is the caller's.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace melta::ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // With a name the box is named so and its buttons "<name>_<i>". rows is how many buttons
    // stand in one column; 0 puts them all in one.
    RadioGroup(const QString& name, const QString& title, const QStringList& items, QWidget* parent,
               int rows = 0);

    QButtonGroup* buttons() const { return buttons_; }
    QGridLayout* grid() const { return grid_; }

private:
    QButtonGroup* buttons_;
    QGridLayout* grid_;
};

// Chooses the item; an unknown index leaves no item chosen.
void setItemIndex(QButtonGroup* group, int index);
// Chooses the item when there is one; otherwise leaves the choice as it is and returns false.
bool checkItem(QButtonGroup* group, int index);

}  // namespace melta::ui
