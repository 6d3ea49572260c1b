// The process-wide terminal state that signal handlers share with the
// terminal: the modes to give back, the bytes that restore the screen
// (computed beforehand so that a handler needs only write()), and the
// signals noted for the wait loop. Handlers never end the program or enter
// curses; they note the signal and wake the wait through a self-pipe.
#ifndef HALVERO_CONSOLE_TERMINAL_SIGNALS_H_
#define HALVERO_CONSOLE_TERMINAL_SIGNALS_H_

#include <string_view>

namespace halvero {

// Mouse reporting as written to the terminal: button presses and releases
// in xterm's SGR form, and every mode off again.
inline constexpr std::string_view kMouseReportsOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseSgrOff = "\x1b[?1006l";
inline constexpr std::string_view kMouseReportsOff =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// Saves the terminal modes of standard input; false when it is no terminal.
bool SaveTerminalModes();
// Puts the saved modes back and drops pending input.
void RestoreTerminalModes();

// Echo off on standard input, lines still edited by the terminal, for a
// prompt that must not show what is typed; the modes are saved first, so
// that RestoreFromSignal gives them back too. False when standard input is
// no terminal. EchoOn puts the saved modes back, keeping input typed ahead.
bool EchoOff();
void EchoOn();

// Whether the terminal is taken over (set while curses runs).
bool TerminalActive();
void SetTerminalActive(bool active);

// The bytes RestoreFromSignal writes (cut to a fixed buffer).
void SetRestoreBytes(std::string_view bytes);
// The terminal back with write() and tcsetattr() only; safe in a handler.
void RestoreFromSignal();

// Installs the handlers, keeping the ones they replace: SIGINT, SIGTERM and
// SIGHUP are noted for the wait loop (a second one while the first is being
// acted on ends the program at once, terminal restored, 128 + signal,
// unless a save is under way);
// SIGTSTP and SIGCONT are noted; a crash signal restores the terminal and
// is raised again under the handler that was there before.
void InstallSignalHandlers();
// Puts back the handlers that were there before InstallSignalHandlers.
void RemoveSignalHandlers();

// Held while a file is written and renamed into place: an ending signal is
// then only noted, even a second one, so that the save finishes and the
// wait after it ends the program (keeping unsaved work as usual).
class SaveUnderWay {
 public:
  SaveUnderWay();
  ~SaveUnderWay();
  SaveUnderWay(const SaveUnderWay&) = delete;
  SaveUnderWay& operator=(const SaveUnderWay&) = delete;
};

// A descriptor that becomes readable when a signal was noted, for poll().
int SignalWakeFd();
// The ending signal noted (SIGINT, SIGTERM or SIGHUP), or 0. Empties the
// wake descriptor.
int PendingEndSignal();
// A stop (Ctrl-Z) asked for, or a continue after one we did not arrange;
// each is reported once.
bool TakeStopRequest();
bool TakeContinued();

// Stops the process as SIGTSTP would have (the handler set aside meanwhile)
// and returns once it is continued.
void StopSelf();

}  // namespace halvero

#endif  // HALVERO_CONSOLE_TERMINAL_SIGNALS_H_
