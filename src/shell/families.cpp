#include "shell/families.h"

#include "financial/freports.h"

#include "property/menu.h"
#include "tenant/menu.h"
#include "vendor/menu.h"

// A family's menu is plugged in by including its header here and naming its
// menu routine in its line of the table (its library is linked by
// CMakeLists.txt).

namespace {

using MENU = void (*)();

const MENU MENUS[4] = {
    FREPORTS,  // A
    TREPORTS,  // B
    VREPORTS,  // C
    PREPORTS,  // D
};

}  // namespace

void FAMILY(int letter) {
  if (letter < 'A' || letter > 'D') return;
  const MENU menu = MENUS[letter - 'A'];
  if (menu != nullptr) menu();
}
