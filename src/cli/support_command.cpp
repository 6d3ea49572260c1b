#include "cli/support_command.h"

#include <cctype>

#include "cli/estimate_command.h"
#include "cli/output_format.h"
#include "console/file_service.h"
#include "model/case_additions.h"
#include "model/support_case.h"
#include "reports/report_files.h"
#include "reports/support_text.h"

namespace halvero {
namespace {

double Dollars(Cents c) { return static_cast<double>(c) / 100; }

nlohmann::ordered_json PayerName(int payer) {
  if (payer == kHis) return "HIS";
  if (payer == kHers) return "HERS";
  return nullptr;
}

nlohmann::ordered_json Value(LineKind kind,
                             const std::optional<std::int64_t>& v) {
  if (!v) return nullptr;
  switch (kind) {
    case LineKind::kAmount:
    case LineKind::kPercent:
      return static_cast<double>(*v) / 100;
    case LineKind::kRatio:
      return static_cast<double>(*v) / 1e6;
    case LineKind::kNumber:
      break;
  }
  return *v;
}

const char* Unit(LineKind kind) {
  switch (kind) {
    case LineKind::kAmount:
      return "amount";
    case LineKind::kPercent:
      return "percent";
    case LineKind::kRatio:
      return "ratio";
    case LineKind::kNumber:
      break;
  }
  return "number";
}

constexpr NamedFormat kSupportNames[] = {
    {".txt", "text"}, {".pdf", "text"}, {".json", "json"}};
constexpr OutputFormats kSupportFormats{.command = "support",
                                        .noun = "support",
                                        .names = kSupportNames,
                                        .fallback = "text"};

}  // namespace

nlohmann::ordered_json AwardToJson(const SupportAward& a) {
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  for (const std::string& n : a.notes) notes.push_back(n);
  return {{"guideline", a.guideline},
          {"payer", PayerName(a.payer)},
          {"annual", Dollars(a.annual)},
          {"monthly", Dollars(a.monthly)},
          {"notes", std::move(notes)}};
}

nlohmann::ordered_json ChildSupportToJson(const ChildSupportAward& a) {
  nlohmann::ordered_json child = AwardToJson(a);
  child["basic_obligation"] = Dollars(a.basic_obligation);
  child["add_ons"] = Dollars(a.add_ons);
  return child;
}

nlohmann::ordered_json SupportToJson(const SupportResult& r,
                                     const SupportDate& as_of) {
  nlohmann::ordered_json child = ChildSupportToJson(r.child_support);
  nlohmann::ordered_json sheet = nlohmann::ordered_json::array();
  for (const WorksheetLine& l : r.worksheet) {
    sheet.push_back({{"line", l.line},
                     {"unit", Unit(l.kind)},
                     {"his", Value(l.kind, l.his)},
                     {"hers", Value(l.kind, l.hers)},
                     {"total", Value(l.kind, l.total)}});
  }
  nlohmann::ordered_json notes = nlohmann::ordered_json::array();
  for (const std::string& n : r.notes) notes.push_back(n);
  auto date =
      [](const std::optional<SupportDate>& d) -> nlohmann::ordered_json {
    if (!d) return nullptr;
    return d->Text();
  };
  return {
      {"state", r.state},
      {"as_of", as_of.Text()},
      {"pack", r.path},
      {"source", r.source},
      {"guideline", r.name},
      {"period", {{"from", date(r.period_from)}, {"to", date(r.period_to)}}},
      {"worksheet_period", r.monthly_worksheet ? "monthly" : "annual"},
      {"income",
       {{"his", Dollars(r.income_his)}, {"hers", Dollars(r.income_hers)}}},
      {"maintenance", AwardToJson(r.maintenance)},
      {"child_support", std::move(child)},
      {"worksheet", std::move(sheet)},
      {"notes", std::move(notes)}};
}

int RunSupport(const SupportOptions& options, CommandIo& io) {
  SupportDate as_of = Today();
  if (!options.as_of.empty()) {
    const std::optional<SupportDate> d = ParseSupportDate(options.as_of);
    if (!d) {
      return CommandFailed(
          io,
          "--as-of " + options.as_of + ": not a date from 1900 on (YYYY-MM-DD)",
          kExitUsage);
    }
    as_of = *d;
  }
  std::string state = options.state;
  for (char& ch : state) {
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  if (!options.state.empty() &&
      (state.size() != 2 ||
       !std::isalpha(static_cast<unsigned char>(state[0])) ||
       !std::isalpha(static_cast<unsigned char>(state[1])))) {
    return CommandFailed(
        io, "--state " + options.state + ": a two-letter state code",
        kExitUsage);
  }
  std::string why;
  const std::string format =
      ChooseOutputFormat(kSupportFormats, options.format, options.output, &why);
  if (format.empty()) return CommandFailed(io, why, kExitUsage);
  const ExitStatus over =
      RefuseOutputOverCase(io, options.output, {options.case_path});
  if (!over.ok()) return CommandFailed(io, over.message, over.code);
  CommandCase opened;
  const ExitStatus loaded =
      OpenForCommand(io, options.case_path, options.codeword_file,
                     options.passphrase_file, &opened);
  if (!loaded.ok()) return CommandFailed(io, loaded.message, loaded.code);
  const CaseFile& recomputed = opened.recomputed;
  const CaseAdditions& additions = opened.additions.additions;

  const SupportCaseFacts facts = SupportFactsFor(additions);
  if (state.empty()) state = facts.state;
  if (state.empty()) {
    return CommandFailed(
        io, options.case_path + ": the case names no state; give --state ST");
  }
  const SupportPacks packs = LoadSupportPacks(SupportPackDirs());
  for (const PackProblem& problem : packs.problems) {
    CommandFailed(io, SupportPackProblemText(problem));
  }
  const SupportPack* pack = packs.ForState(state);
  if (pack == nullptr) {
    return CommandFailed(io, "no support guideline pack for " + state +
                                 " (packs: HALVERO_SUPPORT_DIR, then the "
                                 "shipped support/ directory)");
  }
  const TaxPacks tax_packs = LoadTaxPacks(TaxPackDirs());
  const StatePacks state_packs = LoadStatePacks(StatePackDirs());
  SupportInputs in =
      SupportInputsFromCase(recomputed, PackForCase(tax_packs, recomputed),
                            facts, as_of, additions, state_packs);
  in.percentage_above_cap = options.percentage_above_cap;
  SupportResult result;
  std::string err;
  if (!ComputeSupport(*pack, in, &result, &err)) return CommandFailed(io, err);
  if (format == "json") {
    return DeliverOutput(
        io, options.output,
        SupportToJson(result, as_of)
                .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n");
  }
  const std::vector<std::string> lines =
      SupportLines(result, CaseName(options.case_path), as_of, additions.names);
  PrintJob job = MakeSupportJob(lines, options.case_path);
  job.parties = PartiesText(additions.names);
  return DeliverPrinterText(io, options.output, job);
}

}  // namespace halvero
