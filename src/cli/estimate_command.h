// `halvero estimate` and `halvero packs`: the income-tax estimate of a case
// with every figure that leads to it, as text or JSON, under the year pack
// its TAX YEAR (or --year) picks or else under the case's own tax tables;
// and the list of the year packs found. A bad pack is named on stderr.
#ifndef HALVERO_CLI_ESTIMATE_COMMAND_H_
#define HALVERO_CLI_ESTIMATE_COMMAND_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "model/case_file.h"
#include "model/pack_estimate.h"
#include "model/state_packs.h"
#include "model/tax_packs.h"

namespace halvero {

struct EstimateOptions {
  std::string case_path;
  std::optional<double> year;   // replaces the case's TAX YEAR
  std::string format = "text";  // "text" or "json"
  std::string codeword_file;
  std::string passphrase_file;
};
int RunEstimate(const EstimateOptions& options, CommandIo& io);

// Lists the packs found on standard output.
int RunPacks(CommandIo& io);

// The packs a command uses; each bad one is named on `io.err`.
TaxPacks LoadPacksForCommand(CommandIo& io);

// Where each party files state income tax: a two-letter code, "" none.
struct TaxStates {
  std::string his, hers;
};

// Both parties' estimates and the law they were made under.
struct CaseEstimate {
  double tax_year = 0;
  const TaxPack* pack = nullptr;  // null: the case's own tables
  TaxStates states;
  PartyEstimate his, hers;
};

// `year` replaces the case's TAX YEAR when given (0: the case's tables).
// Under a year pack a party whose tax state (in the case's additions) has
// a state pack for the year is estimated under it, and the additions' facts
// (kinds of income, children and their nights, birth years) count.
CaseEstimate EstimateCase(const CaseFile& c, const TaxPacks& packs,
                          std::optional<double> year,
                          const StatePacks& state_packs = {},
                          const CaseAdditions& additions = {});

// {"tax_year", "federal_law" ("2025" or "tables"), "pack", "his", "hers"}.
nlohmann::ordered_json EstimateToJson(const CaseEstimate& e);

// The same figures as a table for a terminal, 80 columns.
std::string EstimateToText(const CaseEstimate& e, const std::string& case_name);

// One entry per pack: year, status, path and source.
std::string PacksToText(const TaxPacks& packs,
                        const std::vector<std::string>& searched);

// One entry per state pack: state, year, status, path and source, and for a
// pack that carries figures into a year not yet published, its note.
std::string StatePacksToText(const StatePacks& packs,
                             const std::vector<std::string>& searched);

// The state packs a command uses; each bad one is named on `io.err`.
StatePacks LoadStatePacksForCommand(CommandIo& io);

}  // namespace halvero

#endif  // HALVERO_CLI_ESTIMATE_COMMAND_H_
