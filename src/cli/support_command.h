// `halvero support`: child support and maintenance of a case by its state's
// guideline pack, as the worksheet in text (or PDF) or as JSON.
#ifndef HALVERO_CLI_SUPPORT_COMMAND_H_
#define HALVERO_CLI_SUPPORT_COMMAND_H_

#include <nlohmann/json.hpp>
#include <string>

#include "cli/commands.h"
#include "model/support.h"

namespace halvero {

struct SupportOptions {
  std::string case_path;
  std::string state;   // replaces the case's state
  std::string as_of;   // YYYY-MM-DD, "" for today
  std::string format;  // "text", "json", or "" to go by the output's name
  std::string output;
  std::string codeword_file;
  std::string passphrase_file;
  bool percentage_above_cap = false;
};

int RunSupport(const SupportOptions& options, CommandIo& io);

// {"state", "as_of", "pack", "source", "period", "income", "maintenance",
//  "child_support", "worksheet", "notes"}; amounts in dollars.
nlohmann::ordered_json SupportToJson(const SupportResult& r,
                                     const SupportDate& as_of);

// The award as JSON: {guideline, payer, annual, monthly, notes}.
nlohmann::ordered_json AwardToJson(const SupportAward& a);
// The same with the basic obligation and the payer's share of add-ons.
nlohmann::ordered_json ChildSupportToJson(const ChildSupportAward& a);

}  // namespace halvero

#endif  // HALVERO_CLI_SUPPORT_COMMAND_H_
