// The NET ASSETS/DEBITS DATA screen routine, driven by the engine through ScreenStatus.
#ifndef HALVERO_DATASCREENS_ASSETS_SCREEN_H_
#define HALVERO_DATASCREENS_ASSETS_SCREEN_H_

#include "model/shared.h"

namespace halvero {

void AssetsScreen(Shared& s);

}  // namespace halvero

#endif  // HALVERO_DATASCREENS_ASSETS_SCREEN_H_
