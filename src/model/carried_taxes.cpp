#include "model/carried_taxes.h"

#include "model/deduction_lines.h"
#include "model/income_tax_rows.h"
#include "model/money.h"
#include "model/tax_estimate.h"

namespace halvero {
namespace {

// What the deduction WORK screen takes on a line: six whole digits.
constexpr double kLargestLineAmount = 999'999.99;

TaxRowSource* SourceOfRow(TaxRowSources& t, int financials_row) {
  switch (financials_row) {
    case kFederalTaxRow:
      return &t.federal;
    case kStateTaxRow:
      return &t.state;
    case kFicaRow:
      return &t.fica;
    default:
      return nullptr;
  }
}

bool Follows(TaxRowSource s) { return s == TaxRowSource::kFollows; }

// A case under a year's law keeps the sign itself: a tax paid below 0, a
// refund above (the DATA screens leave both as they are). The others store
// the tax as it is and the DATA screens turn it into an expense.
void PutIncomeTax(CaseFile& c, int row, int party, double monthly,
                  double annual) {
  const bool keeps_sign = RefundsAsIncome(c);
  FinancialsTable& f = c.financials_table;
  f(row, party, kMonthly, kDataLine) = keeps_sign ? 0.0 - monthly : monthly;
  f(row, party, kAnnual, kDataLine) = keeps_sign ? 0.0 - annual : annual;
}

void PutFica(CaseFile& c, int party, const PartyEstimate& e) {
  c.financials_table(kFicaRow, party, kMonthly, kDataLine) = *e.FicaMonthly();
  c.financials_table(kFicaRow, party, kAnnual, kDataLine) = *e.FicaAnnual();
}

// The deductible half of the self-employment tax, in the line's dollars;
// false when the line could not hold it as typed.
bool HalfSeDollars(const PartyEstimate& e, double* dollars) {
  *dollars = static_cast<double>(e.pack->se.deductible) / 100;
  return *dollars <= kLargestLineAmount;
}

}  // namespace

bool CarryFits(const PartyEstimate& e) {
  const double federal = e.FederalMonthly();
  bool fits = AmountInRange(federal) &&
              AmountInRange(AnnualTaxFromMonthly(federal)) &&
              AmountInRange(e.StateLocalMonthly()) &&
              AmountInRange(e.StateLocalAnnual());
  if (e.FicaMonthly()) {
    fits = fits && AmountInRange(*e.FicaMonthly()) &&
           AmountInRange(*e.FicaAnnual());
  }
  return fits;
}

void CarryEstimate(CaseFile& c, CaseAdditions& a, int party,
                   const PartyEstimate& e) {
  PutIncomeTax(c, kFederalTaxRow, party, e.FederalMonthly(), e.FederalAnnual());
  PutIncomeTax(c, kStateTaxRow, party, e.StateLocalMonthly(),
               e.StateLocalAnnual());
  if (e.FicaMonthly()) PutFica(c, party, e);
  if (!e.pack) return;
  TaxRowSources& t = a.taxes(party);
  t.federal = t.state = t.fica = TaxRowSource::kFollows;
  double& line = c.deductions_table(kHalfSelfEmploymentLine, party);
  double half = 0;
  if ((line == 0 || Follows(t.half_se)) && HalfSeDollars(e, &half)) {
    line = half;
    t.half_se = half != 0 ? TaxRowSource::kFollows : TaxRowSource::kNone;
  }
}

bool FollowCarriedTaxes(CaseFile& c, const CaseAdditions& a,
                        const TaxPacks& packs, const StatePacks& state_packs) {
  const auto any_follows = [](const TaxRowSources& t) {
    return Follows(t.federal) || Follows(t.state) || Follows(t.fica) ||
           Follows(t.half_se);
  };
  if (!any_follows(a.taxes.his) && !any_follows(a.taxes.hers)) return false;
  const TaxPack* pack = PackForCase(packs, c);
  if (pack == nullptr) return false;
  const CaseFile before = c;
  for (int party = kHis; party <= kHers; ++party) {
    const TaxRowSources& t = a.taxes(party);
    if (!any_follows(t)) continue;
    const PartyEstimate e = EstimateCaseParty(c, a, party, pack, state_packs);
    if (!CarryFits(e)) continue;
    if (Follows(t.federal)) {
      PutIncomeTax(c, kFederalTaxRow, party, e.FederalMonthly(),
                   e.FederalAnnual());
    }
    if (Follows(t.state)) {
      PutIncomeTax(c, kStateTaxRow, party, e.StateLocalMonthly(),
                   e.StateLocalAnnual());
    }
    if (Follows(t.fica)) PutFica(c, party, e);
    double half = 0;
    if (Follows(t.half_se) && HalfSeDollars(e, &half)) {
      c.deductions_table(kHalfSelfEmploymentLine, party) = half;
    }
  }
  RecomputeFinancials(c);
  RecomputeTotalDeductions(c.deductions_table);
  return !(c == before);
}

void StopFollowing(CaseAdditions& a, int financials_row, int party) {
  TaxRowSource* source = SourceOfRow(a.taxes(party), financials_row);
  if (source != nullptr && Follows(*source)) *source = TaxRowSource::kTyped;
}

void StopFollowingLine(CaseAdditions& a, int deduction_line, int party) {
  if (deduction_line == kHalfSelfEmploymentLine) {
    a.taxes(party).half_se = TaxRowSource::kNone;
  }
}

bool TypedOverEstimate(const CaseAdditions& a, int financials_row, int party) {
  TaxRowSources t = a.taxes(party);
  const TaxRowSource* source = SourceOfRow(t, financials_row);
  return source != nullptr && *source == TaxRowSource::kTyped;
}

}  // namespace halvero
