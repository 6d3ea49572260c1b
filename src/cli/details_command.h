// `halvero details CASE.ATT [--format text|json] [--set KEY=VALUE ...]`:
// prints what the case knows beyond its .ATT (names, states, children, ...)
// or changes it with the checks of the CASE DETAILS screen, writing NAME.ATX
// through the replacing writer. It never writes over a file that is not the
// case's own additions file.
#ifndef HALVERO_CLI_DETAILS_COMMAND_H_
#define HALVERO_CLI_DETAILS_COMMAND_H_

#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/additions_file.h"

namespace halvero {

struct DetailsOptions {
  std::string case_path;
  std::string format = "text";    // "text" or "json"
  std::vector<std::string> sets;  // KEY=VALUE, in order
  std::string codeword_file;
  std::string passphrase_file;
};

int RunDetails(const DetailsOptions& options, CommandIo& io);

// The additions of the case file `case_path` for a command that reads the
// case: a damaged additions file or one written for another version is
// said once on `io.err` ("halvero: ..."), and the command goes on. An
// encrypted case's additions open with its `passphrase`.
CaseAdditions AdditionsForCommand(CommandIo& io, const std::string& case_path,
                                  const SecretBytes* passphrase = nullptr);

// The additions as `details` prints them for people: "key = value" lines.
std::string AdditionsText(const CaseAdditions& a);

}  // namespace halvero

#endif  // HALVERO_CLI_DETAILS_COMMAND_H_
