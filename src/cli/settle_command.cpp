#include "cli/settle_command.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cli/case_csv.h"
#include "cli/details_command.h"
#include "cli/estimate_command.h"
#include "cli/output_format.h"
#include "cli/support_command.h"
#include "console/file_service.h"
#include "console/visible_text.h"
#include "model/support_case.h"
#include "reports/report_files.h"

namespace halvero {
namespace {

constexpr NamedFormat kSettleNames[] = {
    {".txt", "text"}, {".pdf", "text"}, {".json", "json"}, {".csv", "csv"}};
constexpr OutputFormats kSettleFormats{.command = "settle",
                                       .noun = "a settlement",
                                       .names = kSettleNames,
                                       .fallback = "text"};

// The codewords of the files in order; the exit status when one is missing.
std::optional<int> Codewords(const SettleOptions& options, CommandIo& io,
                             std::vector<std::string>* codewords) {
  const std::vector<std::string>& paths = options.case_paths;
  const std::vector<std::string>& files = options.codeword_files;
  if (files.size() > 1 && files.size() != paths.size()) {
    return CommandFailed(io,
                         "settle: give one --codeword-file for every case "
                         "file, in order, or one for all",
                         kExitUsage);
  }
  if (files.size() > 1) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      std::string codeword;
      if (auto status = CommandCodeword(io, files[i], paths[i], &codeword)) {
        return status;
      }
      codewords->push_back(std::move(codeword));
    }
    return std::nullopt;
  }
  std::string all_names;
  for (const std::string& path : paths) {
    all_names += (all_names.empty() ? "" : ", ") + path;
  }
  std::string codeword;
  if (auto status = CommandCodeword(io, files.empty() ? "" : files[0],
                                    all_names, &codeword)) {
    return status;
  }
  codewords->assign(paths.size(), codeword);
  return std::nullopt;
}

nlohmann::ordered_json MonthJson(const MonthlyFigures& m) {
  return {{"income", m.income},
          {"alimony", m.alimony},
          {"child_support", m.child_support},
          {"taxes", m.taxes},
          {"fica", m.fica},
          {"other_expenses", m.other_expenses},
          {"balance", m.balance}};
}

nlohmann::ordered_json PayerJson(const Settlement& s) {
  switch (s.payer()) {
    case Payer::kHis:
      return "HIS";
    case Payer::kHers:
      return "HERS";
    case Payer::kNobody:
      break;
  }
  return nullptr;
}

// The guideline beside the alimony to balance, as `support` gives it.
nlohmann::ordered_json GuidelineJson(const std::optional<SupportResult>& g) {
  if (!g) return nullptr;
  return {{"state", g->state},
          {"maintenance", AwardToJson(g->maintenance)},
          {"child_support", ChildSupportToJson(g->child_support)}};
}

}  // namespace

nlohmann::ordered_json SettlementToJson(
    std::optional<double> target, std::span<const SettlementColumn> columns) {
  nlohmann::ordered_json proposals = nlohmann::ordered_json::array();
  for (const SettlementColumn& column : columns) {
    const Settlement& s = column.figures;
    proposals.push_back({
        {"case", column.name},
        {"target", s.target},
        {"common", s.common},
        {"his", s.his},
        {"hers", s.hers},
        {"total", s.total},
        {"his_gets", s.his_gets},
        {"hers_gets", s.hers_gets},
        {"payment", std::fabs(s.payment)},
        {"payer", PayerJson(s)},
        {"payment_his_to_hers", s.payment},
        {"his_after", s.his_after},
        {"hers_after", s.hers_after},
        {"monthly",
         {{"his", MonthJson(s.his_month)},
          {"hers", MonthJson(s.hers_month)},
          {"children", s.children}}},
        {"balancing_alimony", s.balancing_alimony},
        {"guideline", GuidelineJson(column.guideline)},
    });
  }
  return {{"target", target ? nlohmann::ordered_json(*target)
                            : nlohmann::ordered_json(nullptr)},
          {"proposals", std::move(proposals)}};
}

std::string SettlementToCsv(std::span<const SettlementColumn> columns) {
  constexpr char kLineEnd[] = "\r\n";
  std::string csv = "figure";
  for (const SettlementColumn& column : columns) {
    // A case's name is outside text: never a formula, never a control.
    csv += "," + CsvCell(FormulaGuarded(VisibleText(column.name)));
  }
  csv += kLineEnd;
  auto row = [&](const char* name, auto cell) {
    csv += name;
    for (const SettlementColumn& column : columns) {
      csv += "," + cell(column.figures);
    }
    csv += kLineEnd;
  };
  auto amount = [&](const char* name, double Settlement::*field) {
    row(name, [field](const Settlement& s) { return CsvAmount(s.*field); });
  };
  auto month = [&](const char* name, MonthlyFigures Settlement::*party,
                   double MonthlyFigures::*field) {
    row(name, [party, field](const Settlement& s) {
      return CsvAmount((s.*party).*field);
    });
  };
  amount("target", &Settlement::target);
  amount("common", &Settlement::common);
  amount("his", &Settlement::his);
  amount("hers", &Settlement::hers);
  amount("total", &Settlement::total);
  amount("his_gets", &Settlement::his_gets);
  amount("hers_gets", &Settlement::hers_gets);
  row("payment",
      [](const Settlement& s) { return CsvAmount(std::fabs(s.payment)); });
  row("payer", [](const Settlement& s) {
    const nlohmann::ordered_json payer = PayerJson(s);
    return payer.is_null() ? std::string() : payer.get<std::string>();
  });
  amount("payment_his_to_hers", &Settlement::payment);
  amount("his_after", &Settlement::his_after);
  amount("hers_after", &Settlement::hers_after);
  const struct {
    const char* name;
    MonthlyFigures Settlement::*party;
  } parties[] = {{"his_", &Settlement::his_month},
                 {"hers_", &Settlement::hers_month}};
  const struct {
    const char* name;
    double MonthlyFigures::*field;
  } fields[] = {{"income", &MonthlyFigures::income},
                {"alimony", &MonthlyFigures::alimony},
                {"child_support", &MonthlyFigures::child_support},
                {"taxes", &MonthlyFigures::taxes},
                {"fica", &MonthlyFigures::fica},
                {"other_expenses", &MonthlyFigures::other_expenses},
                {"balance", &MonthlyFigures::balance}};
  for (const auto& p : parties) {
    for (const auto& f : fields) {
      month((std::string(p.name) + f.name).c_str(), p.party, f.field);
    }
  }
  amount("children", &Settlement::children);
  amount("balancing_alimony", &Settlement::balancing_alimony);
  // The guideline beside it, empty cells for a case without one.
  auto guideline_row = [&](const char* name, auto cell) {
    csv += name;
    for (const SettlementColumn& column : columns) {
      csv += ",";
      if (column.guideline) csv += cell(*column.guideline);
    }
    csv += kLineEnd;
  };
  const auto payer = [](int who) -> std::string {
    return who == kHis ? "HIS" : who == kHers ? "HERS" : "";
  };
  guideline_row("guideline_state", [](const SupportResult& g) {
    return CsvCell(FormulaGuarded(VisibleText(g.state)));
  });
  const struct {
    const char* payer;
    const char* monthly;
    const SupportAward& (*award)(const SupportResult&);
  } awards[] = {
      {"guideline_maintenance_payer", "guideline_maintenance_monthly",
       [](const SupportResult& g) -> const SupportAward& {
         return g.maintenance;
       }},
      {"guideline_child_support_payer", "guideline_child_support_monthly",
       [](const SupportResult& g) -> const SupportAward& {
         return g.child_support;
       }},
  };
  for (const auto& a : awards) {
    guideline_row(a.payer, [&](const SupportResult& g) {
      return payer(a.award(g).payer);
    });
    guideline_row(a.monthly, [&](const SupportResult& g) {
      const SupportAward& award = a.award(g);
      return award.guideline
                 ? CsvAmount(static_cast<double>(award.monthly) / 100)
                 : std::string();
    });
  }
  return csv;
}

int RunSettle(const SettleOptions& options, CommandIo& io) {
  if (options.target && !TargetShareAllowed(*options.target)) {
    return CommandFailed(io,
                         "settle: --target is HIS's share in percent, 0 to "
                         "100 with at most two decimals",
                         kExitUsage);
  }
  std::string why;
  const std::string format =
      ChooseOutputFormat(kSettleFormats, options.format, options.output, &why);
  if (format.empty()) return CommandFailed(io, why, kExitUsage);
  const ExitStatus over =
      RefuseOutputOverCase(io, options.output, options.case_paths);
  if (!over.ok()) return CommandFailed(io, over.message, over.code);

  // A codeword is asked only for clear cases, a passphrase (one for all)
  // only for encrypted ones.
  std::vector<bool> encrypted;
  std::string encrypted_names;
  for (const std::string& path : options.case_paths) {
    encrypted.push_back(IsEncryptedCaseFile(path));
    if (encrypted.back()) {
      encrypted_names += (encrypted_names.empty() ? "" : ", ") + path;
    }
  }
  std::vector<std::string> codewords(options.case_paths.size());
  if (std::count(encrypted.begin(), encrypted.end(), false) > 0) {
    codewords.clear();
    if (auto status = Codewords(options, io, &codewords)) return *status;
  }
  SecretBytes passphrase(kMaxPassphraseBytes);
  if (!encrypted_names.empty()) {
    if (auto status = CommandPassphrase(io, options.passphrase_file,
                                        encrypted_names, &passphrase)) {
      return *status;
    }
  }
  // Guideline support beside each proposal whose details name a state.
  const SupportPacks support_packs = LoadSupportPacks(SupportPackDirs());
  for (const PackProblem& problem : support_packs.problems) {
    CommandFailed(io, SupportPackProblemText(problem));
  }
  const TaxPacks tax_packs = LoadTaxPacks(TaxPackDirs());
  const StatePacks state_packs = LoadStatePacks(StatePackDirs());
  const SupportDate today = Today();
  std::vector<SettlementColumn> columns;
  for (std::size_t i = 0; i < options.case_paths.size(); ++i) {
    CaseFile stored, recomputed;
    std::string err;
    if (!LoadCase(options.case_paths[i], codewords[i], &stored, &recomputed,
                  &err, encrypted[i] ? &passphrase : nullptr)) {
      return CommandFailed(io, err);
    }
    const CaseAdditions additions = AdditionsForCommand(
        io, options.case_paths[i], encrypted[i] ? &passphrase : nullptr);
    columns.push_back(
        {options.case_paths[i],
         Settle(recomputed, options.target.value_or(additions.target_share)),
         additions.names,
         GuidelineOf(recomputed, additions, support_packs, tax_packs,
                     state_packs, today)});
  }

  if (format == "json") {
    return DeliverOutput(
        io, options.output,
        SettlementToJson(options.target, columns)
                .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n");
  }
  if (format == "csv") {
    return DeliverOutput(io, options.output, SettlementToCsv(columns));
  }
  // The page names each proposal as the screen does.
  for (SettlementColumn& column : columns) {
    const std::string name = CaseName(column.name);
    if (!name.empty()) column.name = name;
  }
  const PrintJob job = MakeSettlementJob(columns, options.case_paths[0]);
  return DeliverPrinterText(io, options.output, job);
}

}  // namespace halvero
