// Runs every grid screen: DATA screens, WORK screens and the file box.
#ifndef HALVERO_ENGINE_SCREEN_ENGINE_H_
#define HALVERO_ENGINE_SCREEN_ENGINE_H_

#include "model/shared.h"

namespace halvero {

void ScreenEngine(Shared& s);

}  // namespace halvero

#endif  // HALVERO_ENGINE_SCREEN_ENGINE_H_
