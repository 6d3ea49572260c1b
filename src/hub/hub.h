// Start-up and the main menu hub: the program's main line. It shows the
// opening screens, installs the hot keys F1, F3 and F9 and then runs the main
// menu until END, F3 or F9 ends the program by throwing ProgramEnd.
#ifndef HALVERO_HUB_HUB_H_
#define HALVERO_HUB_HUB_H_

#include <functional>
#include <string>

#include "model/settings.h"
#include "model/shared.h"
#include "widgets/popup_menu.h"

namespace halvero {

// The routines the hub hands the user over to. The program uses the real
// ones; tests put recording stand-ins in their place to check the hub alone.
struct HubContext;

struct HubRoutines {
  std::function<void(Shared&)> screen_engine;
  std::function<void(Shared&)> print_reports;
  std::function<bool(Shared&)> save_or_retrieve;  // true: a file was written
  std::function<void(Shared&)> help_menu;         // or read
  std::function<void(Shared&)> tutorial;
  std::function<void(HubContext&)> settlement;    // WHO PAYS WHOM
  std::function<void(HubContext&)> case_details;  // NAMES, STATES & CHILDREN
  std::function<void(HubContext&)> support;       // GUIDELINE SUPPORT
  // What a new case starts with (the user's settings).
  Settings new_case;

  static HubRoutines Real();
};

void RunProgram(Shared& s);
void RunProgram(Shared& s, const HubRoutines& routines);

// The main menu, its lines numbered as the choices Act takes.
const MenuSpec& MainMenuSpec();

// How a run of the whole program ended: the exit status (0 after END, F3
// and F9; 128 + the signal after SIGINT, SIGTERM or SIGHUP, and 1 after an
// unexpected exception, unsaved work then kept in a recovery file) and the
// line for standard error about it, "" for none, to be printed once the
// terminal is given back.
struct ProgramOutcome {
  int status = 0;
  std::string report;
};
ProgramOutcome RunProgramToEnd(
    Shared& s, const HubRoutines& routines = HubRoutines::Real());

}  // namespace halvero

#endif  // HALVERO_HUB_HUB_H_
