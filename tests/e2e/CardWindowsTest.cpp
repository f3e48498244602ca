// From the built melta_44 on the sample, the card, the requisites, the own lists and the
// reference-book editors open from their items, and the main window comes back over every
// card.
#include "ProgramFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using test::ExpectItemWindows;
using test::ProgramFolder;

TEST(CardWindows, OpenFromTheirItems) {
    ProgramFolder f;
    ExpectItemWindows(f, {{"OneSpis", "window: Личная карточка, main hidden"},
                          {"ItemFirma", "window: Реквизиты организации, main shown"},
                          {"SprMPunkt", "window: Дополнительный список, main shown"},
                          {"SprMStreet", "window: Дополнительный список, main shown"},
                          {"ItemSprLgESN", "window: Справочник льгот для ЕСН, main shown"},
                          {"ItemSprYder", "window: Справочник удержаний, main shown"},
                          {"ItemShopSpr", "window: Справочник отделов, main shown"}});
}
