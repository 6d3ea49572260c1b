#include "cli/estimate_command.h"

#include <cmath>

#include "console/visible_text.h"
#include "model/money.h"
#include "model/tax_table_rows.h"

namespace halvero {
namespace {

using nlohmann::ordered_json;

constexpr std::size_t kLabelWidth = 44;
constexpr std::size_t kColumnWidth = 18;
constexpr std::string_view kAmount = "###,###,###.##";

// A whole year without ".0".
ordered_json YearJson(double year) {
  if (std::trunc(year) == year && std::fabs(year) < 1e9) {
    return static_cast<long long>(year);
  }
  return year;
}

ordered_json PartyJson(const PartyEstimate& e, const std::string& tax_state) {
  const PartyTaxes& t = e.tables;
  ordered_json j;
  j["filing_status"] = t.filing_status;
  if (e.pack) {
    const PackEstimate& p = *e.pack;
    j["gross"] = DollarsOf(p.gross);
    j["adjustments"] = DollarsOf(p.adjustments);
    j["agi"] = DollarsOf(p.agi);
    j["deduction"] = DollarsOf(p.deduction);
    j["itemized"] = p.itemized;
    j["taxable"] = DollarsOf(p.taxable);
    j["bracket_tax"] = DollarsOf(p.bracket_tax);
    j["credits"] = DollarsOf(p.credits_used);
    j["refund"] = DollarsOf(p.refund);
  } else {
    j["gross"] = t.income;
    j["adjustments"] = t.adjustments;
    j["agi"] = t.income - t.adjustments;
    j["deduction"] = t.federal_deduction;
    j["itemized"] = t.federal_itemized;
    j["taxable"] = t.taxable_income[kFederal];
    j["bracket_tax"] = RoundToCents(t.tier_tax[kFederal] / 100);
    j["credits"] = 0.0;
    j["refund"] = 0.0;
  }
  j["federal_annual"] = e.FederalAnnual();
  j["federal_monthly"] = e.FederalMonthly();
  j["state_local_annual"] = e.StateLocalAnnual();
  j["state_local_monthly"] = e.StateLocalMonthly();
  if (e.pack) {
    const PackEstimate& p = *e.pack;
    j["fica_annual"] = *e.FicaAnnual();
    j["fica_monthly"] = *e.FicaMonthly();
    // Beside the figures above, the steps that lead to them.
    j["salt_cap"] = DollarsOf(p.salt_cap);
    j["itemized_deductions"] = DollarsOf(p.itemized_amount);
    j["credits_allowed"] = DollarsOf(p.credits_allowed);
    j["federal_tax"] = DollarsOf(p.federal);
    j["social_security"] = DollarsOf(p.social_security);
    j["medicare"] = DollarsOf(p.medicare);
    j["eitc"] = DollarsOf(p.eitc);
    j["child_care_credit"] = DollarsOf(p.care_credit);
    j["self_employment_tax"] = DollarsOf(p.se.tax);
    j["qbi_deduction"] = DollarsOf(p.qbi_deduction);
    j["net_investment_income_tax"] = DollarsOf(p.niit);
    j["capital_gains_tax"] = DollarsOf(p.capital_gains_tax);
    j["filing_status_used"] = p.filing_status;
    j["notes"] = p.notes;
  } else {
    j["fica_annual"] = nullptr;
    j["fica_monthly"] = nullptr;
    // The case's own tables know none of these.
    for (const char* key :
         {"eitc", "child_care_credit", "self_employment_tax", "qbi_deduction",
          "net_investment_income_tax", "capital_gains_tax"}) {
      j[key] = nullptr;
    }
    j["filing_status_used"] = t.filing_status;
    j["notes"] = ordered_json::array();
  }
  j["state"] =
      tax_state.empty() ? ordered_json(nullptr) : ordered_json(tax_state);
  j["state_tax"] =
      e.state ? ordered_json(DollarsOf(e.state->tax)) : ordered_json(nullptr);
  return j;
}

// A label and the HIS and HERS columns.
class EstimateTable {
 public:
  void Row(std::string label, const std::string& his, const std::string& hers) {
    label.resize(kLabelWidth, ' ');
    text_ += label + Right(his) + Right(hers) + "\n";
  }
  void Amounts(const std::string& label, double his, double hers) {
    Row(label, FormatUsing(kAmount, his), FormatUsing(kAmount, hers));
  }
  void CentsRow(const std::string& label, Cents his, Cents hers) {
    Amounts(label, DollarsOf(his), DollarsOf(hers));
  }
  // A figure most cases do not have: its row only when either party does.
  void RareRow(const std::string& label, Cents his, Cents hers) {
    if (his != 0 || hers != 0) CentsRow(label, his, hers);
  }
  void Line(const std::string& text) { text_ += text + "\n"; }
  std::string Text() const { return text_; }

 private:
  static std::string Right(const std::string& s) {
    return s.size() >= kColumnWidth
               ? s
               : std::string(kColumnWidth - s.size(), ' ') + s;
  }
  std::string text_;
};

std::string StatusText(int status) {
  return std::string(kTaxRowNames[status].csv);
}

std::string YearText(double year) { return YearJson(year).dump(); }

void PackRows(const PackEstimate& h, const PackEstimate& s, EstimateTable& t) {
  t.CentsRow("Gross income (Salary & Other Income)", h.gross, s.gross);
  t.CentsRow("Adjustments (deduction lines 15-19)", h.adjustments,
             s.adjustments);
  if (h.wages != h.gross || s.wages != s.gross) {
    t.CentsRow("  of which wages", h.wages, s.wages);
  }
  t.RareRow("  self-employment profit", h.self_employment, s.self_employment);
  t.RareRow("  interest, dividends and gains", h.investment, s.investment);
  t.CentsRow("Adjusted gross income", h.agi, s.agi);
  t.CentsRow("Cap on state, real estate and other taxes", h.salt_cap,
             s.salt_cap);
  t.CentsRow("Itemized deductions (lines 5-13, capped)", h.itemized_amount,
             s.itemized_amount);
  t.Row("Deduction taken", h.itemized ? "itemized" : "standard",
        s.itemized ? "itemized" : "standard");
  t.CentsRow("Deduction", h.deduction, s.deduction);
  t.RareRow("Charity beside the standard deduction", h.nonitemizer_charity,
            s.nonitemizer_charity);
  t.RareRow("Deduction at 65 and over", h.senior_deduction, s.senior_deduction);
  t.RareRow("Qualified business income deduction", h.qbi_deduction,
            s.qbi_deduction);
  t.CentsRow("Taxable income", h.taxable, s.taxable);
  t.CentsRow("Tax on the seven brackets", h.bracket_tax, s.bracket_tax);
  t.RareRow("  of which on qualified dividends and gains", h.capital_gains_tax,
            s.capital_gains_tax);
  t.RareRow("Child and dependent care credit", h.care_credit, s.care_credit);
  t.CentsRow("Credits for children and dependants", h.credits_allowed,
             s.credits_allowed);
  t.CentsRow("Credits taken off the tax", h.credits_used, s.credits_used);
  t.CentsRow("Refundable child tax credit", h.refund, s.refund);
  t.RareRow("Earned income credit", h.eitc, s.eitc);
  t.RareRow("Net investment income tax", h.niit, s.niit);
  t.CentsRow("Federal income tax (below 0: a refund)", h.federal, s.federal);
}

void TablesRows(const PartyTaxes& h, const PartyTaxes& s, EstimateTable& t) {
  t.Amounts("Income (Salary & Other Income + Alimony)", h.income, s.income);
  t.Amounts("Adjustments (deduction lines 15-19)", h.adjustments,
            s.adjustments);
  t.Row("Deduction taken", h.federal_itemized ? "itemized" : "standard",
        s.federal_itemized ? "itemized" : "standard");
  t.Amounts("Deduction (with the dependants')", h.federal_deduction,
            s.federal_deduction);
  t.Amounts("Taxable income", h.taxable_income[kFederal],
            s.taxable_income[kFederal]);
  t.Amounts("Tax on the three tiers", h.tier_tax[kFederal] / 100,
            s.tier_tax[kFederal] / 100);
}

std::string StateLawText(const PartyEstimate& e, const std::string& tax_state) {
  if (e.state_pack == nullptr) {
    return tax_state.empty() ? "the case's STATE table"
                             : "the case's STATE table (no " + tax_state +
                                   " pack for this year)";
  }
  const StatePack& p = *e.state_pack;
  return p.state + " " + std::to_string(p.year) + " law (" + p.status + "), " +
         VisibleText(p.path);
}

// `text` in lines of at most kLineWidth, each after `indent`.
void Wrapped(const std::string& indent, const std::string& text,
             EstimateTable& t) {
  constexpr std::size_t kLineWidth = 79;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() &&
        indent.size() + line.size() + 1 + word.size() > kLineWidth) {
      t.Line(indent + line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) t.Line(indent + line);
}

void StateHeading(const CaseEstimate& e, EstimateTable& t) {
  if (!e.his.state && !e.hers.state) {
    t.Line("State and local: the case's own tax tables");
    return;
  }
  t.Line("State, HIS: " + StateLawText(e.his, e.states.his));
  t.Line("State, HERS: " + StateLawText(e.hers, e.states.hers));
  t.Line("Local: the case's own LOCAL table");
}

std::string CentsText(const std::optional<StateEstimate>& s,
                      Cents StateEstimate::*member) {
  return s ? FormatUsing(kAmount, DollarsOf((*s).*member)) : "-";
}

void StateRows(const CaseEstimate& e, EstimateTable& t) {
  if (!e.his.state && !e.hers.state) return;
  const auto row = [&](const std::string& label, Cents StateEstimate::*m) {
    t.Row(label, CentsText(e.his.state, m), CentsText(e.hers.state, m));
  };
  row("State income (its start, alimony rule)", &StateEstimate::income);
  row("State deduction", &StateEstimate::deduction);
  row("State exemptions", &StateEstimate::exemptions);
  row("State taxable income", &StateEstimate::taxable);
  row("State tax on its brackets", &StateEstimate::bracket_tax);
  row("State exemption credits taken", &StateEstimate::credits_used);
  row("State surtax", &StateEstimate::surtax);
  row("State income tax (its pack), annual", &StateEstimate::tax);
}

void StateNotes(const CaseEstimate& e, EstimateTable& t) {
  const StatePack* shown = nullptr;
  for (const PartyEstimate* p : {&e.his, &e.hers}) {
    if (p->state_pack == nullptr || p->state_pack == shown) continue;
    shown = p->state_pack;
    const StatePack& pack = *shown;
    t.Line(pack.state + " " + std::to_string(pack.year) + ":");
    if (pack.status != "enacted") Wrapped("  ", pack.status_note, t);
    for (const std::string& note : pack.notes) Wrapped("  ", note, t);
  }
}

}  // namespace

CaseEstimate EstimateCase(const CaseFile& c, const TaxPacks& packs,
                          std::optional<double> year,
                          const StatePacks& state_packs,
                          const CaseAdditions& additions) {
  CaseEstimate e;
  e.tax_year = year ? *year : c.deductions_table(kTaxYearLine, kHis);
  e.pack = packs.ForYear(e.tax_year);
  e.states = {additions.tax_state.his, additions.tax_state.hers};
  e.his = EstimateCaseParty(c, additions, kHis, e.pack, state_packs);
  e.hers = EstimateCaseParty(c, additions, kHers, e.pack, state_packs);
  return e;
}

ordered_json EstimateToJson(const CaseEstimate& e) {
  ordered_json j;
  j["tax_year"] = YearJson(e.tax_year);
  j["federal_law"] = e.pack ? std::to_string(e.pack->year) : "tables";
  if (e.pack) {
    // Outside text, as the error lines show it: never a control code, and
    // always valid UTF-8 (a Latin-1 file name would stop the JSON writer).
    j["pack"] = {{"status", e.pack->status},
                 {"source", VisibleText(e.pack->source)},
                 {"path", VisibleText(e.pack->path)}};
  } else {
    j["pack"] = nullptr;
  }
  j["his"] = PartyJson(e.his, e.states.his);
  j["hers"] = PartyJson(e.hers, e.states.hers);
  return j;
}

std::string EstimateToText(const CaseEstimate& e,
                           const std::string& case_name) {
  EstimateTable t;
  // Names and the pack's words come from outside: shown, never obeyed.
  t.Line("Tax estimate of " + VisibleText(case_name) + ", TAX YEAR " +
         YearText(e.tax_year));
  if (e.pack) {
    t.Line("Federal: " + std::to_string(e.pack->year) + " law (" +
           e.pack->status + "), " + VisibleText(e.pack->path));
  } else {
    t.Line("Federal: the case's own tax tables (no year pack for this year)");
    t.Line(
        "  For today's law: a TAX YEAR with a pack (see `halvero packs`), "
        "or --year YEAR");
  }
  StateHeading(e, t);
  t.Line("");
  t.Row("", "HIS", "HERS");
  t.Row("Filing status", StatusText(e.his.tables.filing_status),
        StatusText(e.hers.tables.filing_status));
  if (e.pack) {
    if (e.his.pack->filing_status != e.his.pack->filing_status_asked ||
        e.hers.pack->filing_status != e.hers.pack->filing_status_asked) {
      t.Row("Filing status used", StatusText(e.his.pack->filing_status),
            StatusText(e.hers.pack->filing_status));
    }
    PackRows(*e.his.pack, *e.hers.pack, t);
  } else {
    TablesRows(e.his.tables, e.hers.tables, t);
  }
  t.Amounts("Federal Income Tax, annual", e.his.FederalAnnual(),
            e.hers.FederalAnnual());
  t.Amounts("Federal Income Tax, monthly", e.his.FederalMonthly(),
            e.hers.FederalMonthly());
  StateRows(e, t);
  t.Amounts("State/Local Income Tax, annual", e.his.StateLocalAnnual(),
            e.hers.StateLocalAnnual());
  t.Amounts("State/Local Income Tax, monthly", e.his.StateLocalMonthly(),
            e.hers.StateLocalMonthly());
  if (e.pack) {
    t.CentsRow("Social Security", e.his.pack->social_security,
               e.hers.pack->social_security);
    t.CentsRow("Medicare", e.his.pack->medicare, e.hers.pack->medicare);
    t.RareRow("Self-employment tax", e.his.pack->se.tax, e.hers.pack->se.tax);
    t.Amounts("Social Security-FICA, annual", *e.his.FicaAnnual(),
              *e.hers.FicaAnnual());
    t.Amounts("Social Security-FICA, monthly", *e.his.FicaMonthly(),
              *e.hers.FicaMonthly());
    for (const auto& [party, p] :
         {std::pair{"HIS", e.his.pack}, std::pair{"HERS", e.hers.pack}}) {
      for (const std::string& note : p->notes) {
        t.Line(std::string(party) + ": " + note);
      }
    }
  } else {
    t.Line("Social Security-FICA is estimated only under a year pack.");
  }
  StateNotes(e, t);
  return t.Text();
}

namespace {

// Where no pack was found: the directories looked in, or that there was
// none (a program copied away from its data, no directory named).
std::string NoPacksText(const char* what,
                        const std::vector<std::string>& searched) {
  if (searched.empty()) {
    return std::string("No ") + what +
           " found: no pack directory to look in (none beside the program, "
           "none named).\n";
  }
  std::string text = std::string("No ") + what + " found. Searched:\n";
  for (const std::string& dir : searched) {
    text += "  " + VisibleText(dir) + "\n";
  }
  return text;
}

}  // namespace

std::string PacksToText(const TaxPacks& packs,
                        const std::vector<std::string>& searched) {
  std::string text;
  if (packs.packs.empty()) return NoPacksText("tax year packs", searched);
  for (const TaxPack& pack : packs.packs) {
    text += std::to_string(pack.year) + "  " + pack.status + "  " +
            VisibleText(pack.path) + "\n      " + VisibleText(pack.source) +
            "\n";
  }
  return text;
}

std::string StatePacksToText(const StatePacks& packs,
                             const std::vector<std::string>& searched) {
  if (packs.packs.empty()) return NoPacksText("state packs", searched);
  std::string text;
  for (const StatePack& pack : packs.packs) {
    text += pack.state + " " + std::to_string(pack.year) + "  " + pack.status +
            "  " + VisibleText(pack.path) + "\n      " +
            VisibleText(pack.source) + "\n";
    if (pack.status != "enacted") {
      text += "      " + VisibleText(pack.status_note) + "\n";
    }
  }
  return text;
}

TaxPacks LoadPacksForCommand(CommandIo& io) {
  TaxPacks packs = LoadTaxPacks(TaxPackDirs());
  for (const PackProblem& problem : packs.problems) {
    CommandFailed(io, TaxPackProblemText(problem, false));
  }
  return packs;
}

int RunEstimate(const EstimateOptions& options, CommandIo& io) {
  const ExitStatus over = RefuseOutputOverCase(io, "", {options.case_path});
  if (!over.ok()) return CommandFailed(io, over.message, over.code);
  CommandCase opened;
  const ExitStatus loaded =
      OpenForCommand(io, options.case_path, options.codeword_file,
                     options.passphrase_file, &opened);
  if (!loaded.ok()) return CommandFailed(io, loaded.message, loaded.code);
  const TaxPacks packs = LoadPacksForCommand(io);
  const StatePacks state_packs = LoadStatePacksForCommand(io);
  const CaseEstimate e = EstimateCase(opened.recomputed, packs, options.year,
                                      state_packs, opened.additions.additions);
  for (const auto& [party, estimate] :
       {std::pair{"HIS", &e.his}, std::pair{"HERS", &e.hers}}) {
    if (estimate->pack && !estimate->pack->beyond.empty()) {
      return CommandFailed(io,
                           options.case_path + ": the estimate of " + party +
                               " cannot be shown: " + estimate->pack->beyond +
                               " pass 10^15 dollars");
    }
  }
  if (options.year && *options.year != 0 && e.pack == nullptr) {
    CommandFailed(io, "no tax year pack for " + YearText(*options.year) +
                          ": the case's own tax tables are used");
  }
  io.out << (options.format == "json"
                 ? EstimateToJson(e).dump(
                       2, ' ', false,
                       nlohmann::json::error_handler_t::replace) +
                       "\n"
                 : EstimateToText(e, options.case_path));
  io.out.flush();
  if (!io.out) return CommandFailed(io, "standard output: write error");
  return kExitOk;
}

StatePacks LoadStatePacksForCommand(CommandIo& io) {
  StatePacks packs = LoadStatePacks(StatePackDirs());
  for (const PackProblem& problem : packs.problems) {
    CommandFailed(io, StatePackProblemText(problem, false));
  }
  return packs;
}

int RunPacks(CommandIo& io) {
  const std::vector<std::string> dirs = TaxPackDirs();
  const TaxPacks packs = LoadPacksForCommand(io);
  const StatePacks state_packs = LoadStatePacksForCommand(io);
  io.out << PacksToText(packs, dirs) << "\n"
         << StatePacksToText(state_packs, StatePackDirs());
  io.out.flush();
  if (!io.out) return CommandFailed(io, "standard output: write error");
  return kExitOk;
}

}  // namespace halvero
