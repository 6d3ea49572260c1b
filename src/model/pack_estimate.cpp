#include "model/pack_estimate.h"

#include <algorithm>
#include <cmath>

#include "model/deduction_lines.h"
#include "model/federal_rules.h"
#include "model/money.h"

namespace halvero {
namespace {

// Under a year pack the taxes lines share one cap, the lines after them
// up to the miscellaneous line count in full, and that one not at all.
constexpr int kFirstCappedLine = kFirstTaxesLine;
constexpr int kLastCappedLine = kLastTaxesLine;
constexpr int kFirstUncappedLine = kLastTaxesLine + 1;
constexpr int kLastUncappedLine = kMiscellaneousLine - 1;

__extension__ using Wide = __int128;

Cents SumOfLines(const DeductionsTable& d, int party, int first, int last) {
  Cents sum = 0;
  for (int line = first; line <= last; ++line) sum += CentsOf(d(line, party));
  return sum;
}

// A count typed on the deduction screen, as whole people; no case holds
// more than kAmountLimit of anything.
Cents WholeCount(double typed) {
  if (!(typed > 0)) return 0;
  return static_cast<Cents>(std::floor(std::min(typed, kAmountLimit)));
}

Cents SaltCap(const TaxPack& pack, int status, Cents agi) {
  const Cents cap = pack.salt_cap(status);
  const Cents over = agi - pack.salt_phasedown_start(status);
  const Cents fall = ApplyRate(over, pack.salt_phasedown_rate);
  return std::max(pack.salt_floor(status), cap - fall);
}

// Both credits, less the phase-out for every step (or part of one) of AGI
// above the start. A count times a credit may pass what 64 bits hold.
Wide CreditsAllowed(const TaxPack& pack, int status, Cents agi, Cents children,
                    Cents others) {
  const Wide credits = Wide{children} * pack.child_credit +
                       Wide{others} * pack.other_dependant_credit;
  const Cents over = agi - pack.credit_phaseout_start(status);
  if (over <= 0) return credits;
  const Cents step = pack.credit_phaseout_step;
  const Cents steps = over / step + (over % step != 0);
  const Cents per_step = ApplyRate(step, pack.credit_phaseout_rate);
  const Wide fall = Wide{steps} * per_step;
  return fall >= credits ? 0 : credits - fall;
}

constexpr int kSingleStatus = 1;
constexpr int kSeparateStatus = 3;
constexpr int kHeadOfHousehold = 4;

constexpr char kHeadRefusedNote[] =
    "Head of household needs a child living with the party more than half "
    "the year: Single used.";
constexpr char kQbiLeftOutNote[] =
    "Taxable income is above the qualified business income threshold: that "
    "deduction is not worked out.";

// `wanted` of what is `left` of the income, never more.
Cents TakePart(Cents* left, Cents wanted) {
  const Cents part = std::clamp<Cents>(wanted, 0, *left);
  *left -= part;
  return part;
}

// The children as each credit counts them.
struct Children {
  Cents credit = 0;    // child tax credits claimed
  Cents other = 0;     // other dependants claimed
  int qualifying = 0;  // earned income credit: young, at home
  int at_home = 0;     // head of household: the same
  int care = 0;        // child care: under its age, at home
  int care_total = 0;  // child care: under its age, with either party
};

// From the list when the case has one (each child counted for the party
// it lives with, its credit for the one who claims it); else deduction
// lines 3 and 4, the children claimed taken to live with the claimant.
Children CountChildren(const TaxPack& pack, const DeductionsTable& d, int party,
                       const PartyFacts& facts) {
  Children k;
  k.other = WholeCount(d(kOtherDependantsLine, party));
  if (!facts.children_listed) {
    k.credit = WholeCount(d(kChildrenLine, party));
    k.qualifying = k.at_home =
        static_cast<int>(std::min<Cents>(k.credit, 1000));
    return k;
  }
  for (const FactsChild& child : facts.children) {
    const int age = AgeAtYearEnd(pack, child.born);
    const bool young = age < pack.eitc_child_age;  // unknown (-1) counts
    const bool care_age = age < pack.care_child_age;
    if (child.claimed) {
      if (age < pack.child_credit_age) {
        ++k.credit;
      } else {
        ++k.other;
      }
    }
    if (care_age) ++k.care_total;
    if (!child.LivesWith()) continue;
    if (young) {
      ++k.qualifying;
      ++k.at_home;
    }
    if (care_age) ++k.care;
  }
  return k;
}

double MonthlyOf(Cents annual) {
  return MonthlyTaxFromAnnualCents(static_cast<double>(annual));
}

}  // namespace

double PartyEstimate::FederalMonthly() const {
  return pack ? MonthlyOf(pack->federal) : tables.federal_monthly;
}

double PartyEstimate::FederalAnnual() const {
  return pack ? AnnualTaxFromMonthly(FederalMonthly()) : tables.FederalAnnual();
}

double PartyEstimate::StateLocalMonthly() const {
  if (!state) return tables.state_local_monthly;
  return MonthlyTaxFromAnnualCents(static_cast<double>(state->tax) +
                                   tables.tier_tax[kLocal]);
}

double PartyEstimate::StateLocalAnnual() const {
  return state ? AnnualTaxFromMonthly(StateLocalMonthly())
               : tables.StateLocalAnnual();
}

std::optional<double> PartyEstimate::FicaMonthly() const {
  if (!pack) return std::nullopt;
  return MonthlyOf(pack->fica);
}

std::optional<double> PartyEstimate::FicaAnnual() const {
  if (!pack) return std::nullopt;
  return AnnualTaxFromMonthly(*FicaMonthly());
}

PartyEstimate EstimateParty(const CaseFile& c, int party, const TaxPack* pack,
                            const StatePack* state_pack,
                            const PartyFacts& facts) {
  PartyEstimate e;
  e.tables = EstimatePartyTaxes(c, party);
  if (pack == nullptr) return e;
  e.pack = EstimateUnderPack(c, party, *pack, facts);
  if (state_pack != nullptr) {
    e.state_pack = state_pack;
    e.state = EstimateStateTax(
        *state_pack,
        StateInputFor(c, party, e.pack->filing_status, e.pack->agi));
  }
  return e;
}

PartyEstimate EstimateCaseParty(const CaseFile& c, const CaseAdditions& a,
                                int party, const TaxPack* pack,
                                const StatePacks& state_packs) {
  return EstimateParty(c, party, pack,
                       StatePackFor(state_packs, a.tax_state(party), pack),
                       PartyFactsFor(a, c, party));
}

ByParty<PartyEstimate> EstimateCaseParties(const CaseFile& c,
                                           const CaseAdditions& a,
                                           const TaxPack* pack,
                                           const StatePacks& state_packs) {
  return {EstimateCaseParty(c, a, kHis, pack, state_packs),
          EstimateCaseParty(c, a, kHers, pack, state_packs)};
}

PackEstimate EstimateUnderPack(const CaseFile& c, int party,
                               const TaxPack& pack, const PartyFacts& facts) {
  const DeductionsTable& d = c.deductions_table;
  PackEstimate e;
  const Children kids = CountChildren(pack, d, party, facts);
  e.filing_status_asked = FilingStatusRow(d(kFilingStatusLine, party));
  e.filing_status = e.filing_status_asked;
  if (e.filing_status == kHeadOfHousehold && facts.children_listed &&
      kids.at_home == 0) {
    e.filing_status = kSingleStatus;
    e.notes.push_back(kHeadRefusedNote);
  }
  const int status = e.filing_status;
  const int age = AgeAtYearEnd(pack, facts.born);

  // Income by kind: what is not self-employment or investment is wages.
  e.gross = CentsOf(c.financials_table(1, party, kAnnual, kDataLine));
  Cents left = std::max<Cents>(0, e.gross);
  e.self_employment = TakePart(&left, facts.self_employment);
  const Cents interest = TakePart(&left, facts.interest_dividends);
  const Cents gains = TakePart(&left, facts.qualified_dividends_gains);
  e.investment = interest + gains;
  e.wages = left;
  e.se = SelfEmployment(pack, e.self_employment, e.wages);
  e.earned = e.wages + e.self_employment - e.se.deductible;

  // The line counts as the party's own figure unless it is empty or an
  // earlier estimate filled it; then this estimate's half stands for it.
  const Cents half_se_line = CentsOf(d(kHalfSelfEmploymentLine, party));
  const bool half_se_worked_out = half_se_line == 0 || facts.half_se_estimated;
  e.adjustments =
      SumOfLines(d, party, kFirstAdjustmentLine, kLastItemizedLine) +
      (half_se_worked_out ? e.se.deductible - half_se_line : 0);
  e.agi = e.gross - e.adjustments;

  e.salt_cap = SaltCap(pack, status, e.agi);
  const Cents taxes = SumOfLines(d, party, kFirstCappedLine, kLastCappedLine);
  const Cents charity = CentsOf(d(kCharityLine, party));
  const Cents itemized =
      CentsOf(d(kMedicalLine, party)) + std::min(taxes, e.salt_cap) +
      SumOfLines(d, party, kFirstUncappedLine, kLastUncappedLine) - charity +
      CharityAboveFloor(pack, charity, e.agi);
  e.itemized_reduction = ItemizedReduction(pack, status, itemized, e.agi);
  e.itemized_amount = itemized - e.itemized_reduction;
  e.standard =
      pack.standard_deduction(status) + AgedAddition(pack, status, age);
  e.nonitemizer_charity = NonItemizerCharity(pack, status, charity);
  e.itemized = e.itemized_amount > e.standard + e.nonitemizer_charity;
  if (e.itemized) e.nonitemizer_charity = 0;
  e.deduction = e.itemized ? e.itemized_amount : e.standard;
  e.senior_deduction = SeniorDeduction(pack, status, age, e.agi);
  const Cents before_qbi = std::max<Cents>(
      0, e.agi - e.deduction - e.nonitemizer_charity - e.senior_deduction);
  if (e.self_employment > 0) {
    e.qbi_worked_out = QbiWorkedOut(pack, status, before_qbi);
    if (e.qbi_worked_out) {
      e.qbi_deduction = QbiDeduction(pack, e.self_employment - e.se.deductible,
                                     before_qbi, gains);
    } else {
      e.notes.push_back(kQbiLeftOutNote);
    }
  }
  e.taxable = before_qbi - e.qbi_deduction;
  const GainsTax with_gains = TaxWithGains(pack, status, e.taxable, gains);
  e.bracket_tax = with_gains.total;
  e.capital_gains_tax = with_gains.on_gains;

  // Credits: child care first, then those for children and dependants,
  // each up to the tax left; then the refundable ones.
  // The household's child care goes to the parties by the children under
  // its age living with each, to the cent, half up.
  const Cents care_share =
      kids.care_total == 0
          ? 0
          : static_cast<Cents>(
                (2 * Wide{facts.child_care} * kids.care + kids.care_total) /
                (2 * Wide{kids.care_total}));
  const bool apart = facts.ApartSecondHalf(pack.year);
  if (status != kSeparateStatus || apart) {
    e.care_credit = std::min(
        e.bracket_tax,
        CareCredit(pack, status, kids.care, care_share, e.earned, e.agi));
  }
  const Wide credits =
      CreditsAllowed(pack, status, e.agi, kids.credit, kids.other);
  if (credits > kNoLimitCents) {
    e.beyond = "the credits for children and dependants";
    e.credits_allowed = kNoLimitCents;
  } else {
    e.credits_allowed = static_cast<Cents>(credits);
  }
  e.credits_used = static_cast<Cents>(
      std::min<Wide>(credits, e.bracket_tax - e.care_credit));
  // Never above the share of earnings, so within 64 bits.
  e.refund = static_cast<Cents>(std::min<Wide>(
      {credits - e.credits_used,
       Wide{kids.credit} * pack.refundable_child_credit,
       ApplyRate(e.earned - pack.refund_threshold, pack.refund_rate)}));
  if (EitcAllowed(pack, status, kids.qualifying, age, apart)) {
    e.eitc = EarnedIncomeCredit(pack, status, kids.qualifying, e.earned, e.agi,
                                e.investment);
  }
  e.niit = NetInvestmentIncomeTax(pack, status, e.agi, e.investment);
  e.federal = e.bracket_tax - e.care_credit - e.credits_used - e.refund -
              e.eitc + e.niit;

  e.social_security =
      ApplyRate(std::min(e.wages, pack.wage_base), pack.social_security_rate);
  const Cents over =
      AdditionalMedicareBase(pack, status, e.wages, e.se.earnings);
  e.medicare = static_cast<Cents>((Wide{e.wages} * pack.medicare_rate +
                                   Wide{over} * pack.additional_medicare_rate +
                                   kPpm / 2) /
                                  kPpm);
  e.fica = e.social_security + e.medicare + e.se.tax;
  return e;
}

}  // namespace halvero
