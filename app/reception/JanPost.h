#pragma once
// The January replication: the cards and January incomes of the year, with each person's
// January tax figures, written as reception sets of source "F" for the months 2 to 12 in
// the folder JAN\ of the program folder; the reception window is opened on it, where the
// user receives the months he wants; the sets are deleted afterwards.

#include <QString>

#include <functional>

namespace melta {

class TSpisDModule;

// JAN\ in the program folder, as the system names it.
QString JanFolder();

// Asks first; false when the user declines or JAN\ cannot be made. openWindow is given the
// folder of the sets (the system's name, ending with "\"); sPrefPost is "F" meanwhile.
// Throws XbaseError when a set cannot be built (what was written of it is deleted).
bool JanPostBild(TSpisDModule& module, const std::function<void(const QString&)>& openWindow);

}  // namespace melta
