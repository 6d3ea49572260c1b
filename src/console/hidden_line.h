// One line typed on the terminal without echo, for a codeword asked by a
// command that runs without the full screen.
#ifndef HALVERO_CONSOLE_HIDDEN_LINE_H_
#define HALVERO_CONSOLE_HIDDEN_LINE_H_

#include <string>

namespace halvero {

// True when standard input is a terminal someone can type on.
bool InputIsTerminal();

// Shows `prompt` on standard error and reads one line from standard input
// with echo off. A signal that would end the program (or a quit) is only
// noted meanwhile: the read is left, echo comes back and the signal is
// raised again, so the shell never gets a terminal that hides what is
// typed; a stop (Ctrl-Z) is ignored. False when the input ended or a signal
// came first. A carriage return before the line end is dropped.
bool ReadHiddenLine(const std::string& prompt, std::string* line);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_HIDDEN_LINE_H_
