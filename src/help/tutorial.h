// The introductory tutorial.
#ifndef HALVERO_HELP_TUTORIAL_H_
#define HALVERO_HELP_TUTORIAL_H_

#include "model/shared.h"

namespace halvero {

void Tutorial(Shared& s);

}  // namespace halvero

#endif  // HALVERO_HELP_TUTORIAL_H_
