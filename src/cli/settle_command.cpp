#include "cli/settle_command.h"

#include <string_view>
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
#include "reports/settlement_rows.h"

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

// The row's value for the machines: its figure, or who pays.
nlohmann::ordered_json RowJson(const SettlementRow& row, const Settlement& s) {
  if (row.amount) return row.amount(s);
  const char* payer = PayerName(s);
  return payer != nullptr ? nlohmann::ordered_json(payer)
                          : nlohmann::ordered_json(nullptr);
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
    nlohmann::ordered_json p;
    p["case"] = column.name;
    for (const SettlementRow& row : SettlementRows()) {
      if (row.name.empty()) continue;
      // "monthly.his.income" nests: p["monthly"]["his"]["income"].
      nlohmann::ordered_json* at = &p;
      std::string_view name = row.name;
      for (std::size_t dot; (dot = name.find('.')) != name.npos;) {
        at = &(*at)[std::string(name.substr(0, dot))];
        name.remove_prefix(dot + 1);
      }
      (*at)[std::string(name)] = RowJson(row, s);
    }
    p["guideline"] = GuidelineJson(column.guideline);
    proposals.push_back(std::move(p));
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
  for (const SettlementRow& r : SettlementRows()) {
    if (r.name.empty()) continue;
    row(SettlementCsvLabel(r).c_str(), [&r](const Settlement& s) {
      if (r.amount) return CsvAmount(r.amount(s));
      const char* payer = PayerName(s);
      return std::string(payer != nullptr ? payer : "");
    });
  }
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
  // Guideline support beside each proposal whose details name a state; the
  // packs it needs are read once, and only then (a run without a state
  // says nothing of a bad support pack it never used).
  std::optional<SupportPacks> support_packs;
  TaxPacks tax_packs;
  StatePacks state_packs;
  const auto guideline =
      [&](const CaseFile& c,
          const CaseAdditions& a) -> std::optional<SupportResult> {
    if (a.state.empty()) return std::nullopt;
    if (!support_packs) {
      support_packs = LoadSupportPacks(SupportPackDirs());
      for (const PackProblem& problem : support_packs->problems) {
        CommandFailed(io, SupportPackProblemText(problem));
      }
      tax_packs = LoadTaxPacks(TaxPackDirs());
      state_packs = LoadStatePacks(StatePackDirs());
    }
    return GuidelineOf(c, a, *support_packs, tax_packs, state_packs, Today());
  };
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
         additions.names, guideline(recomputed, additions)});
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
