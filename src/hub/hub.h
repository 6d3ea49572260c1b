// Start-up and the main menu hub: the program's main line.
#ifndef HALVERO_HUB_HUB_H_
#define HALVERO_HUB_HUB_H_

#include "model/shared.h"

namespace halvero {

void RunProgram(Shared& s);

}  // namespace halvero

#endif  // HALVERO_HUB_HUB_H_
