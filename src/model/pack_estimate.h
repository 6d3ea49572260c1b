// The federal estimate of one party under a year pack (today's law), for a
// case whose TAX YEAR has one: gross income, adjusted gross income, the
// larger of the standard and the itemized deduction (state and local taxes
// capped), the seven brackets, the child and other-dependant credits with
// their phase-out and the refundable part, and the employee's Social
// Security and Medicare taxes. Alimony and child support are neither income
// nor deduction (agreements made after 2018). State and local taxes stay
// those of the case's own tables. Every figure is whole cents, exact, for
// every amount a case can hold and every pack that passes its check; the
// one figure that can pass even that (a count of people times a credit) is
// named in `beyond` instead of shown wrong.
#ifndef HALVERO_MODEL_PACK_ESTIMATE_H_
#define HALVERO_MODEL_PACK_ESTIMATE_H_

#include <optional>
#include <string>
#include <vector>

#include "model/case_file.h"
#include "model/federal_rules.h"
#include "model/party_facts.h"
#include "model/state_estimate.h"
#include "model/state_pack.h"
#include "model/state_packs.h"
#include "model/tax_estimate.h"
#include "model/tax_pack.h"

namespace halvero {

struct PackEstimate {
  int filing_status = 1;        // 1-4, the one used (head of household refused
                                // without a qualifying child at home: Single)
  int filing_status_asked = 1;  // as the tax tables round deduction line 2
  Cents gross = 0;              // annual Salary & Other Income
  Cents wages = 0;              // the part that is neither of the below
  Cents self_employment = 0;    // profit, from the party's facts
  Cents investment = 0;         // interest, dividends and gains
  Cents earned = 0;             // wages + profit - deductible SE tax
  SelfEmploymentTax se;
  Cents adjustments = 0;  // deduction lines 15-19 (16 empty: half SE tax)
  Cents agi = 0;
  Cents salt_cap = 0;            // after its phase-down
  Cents itemized_reduction = 0;  // in the top bracket
  Cents itemized_amount = 0;     // lines 5, 6-8 up to the cap, 9-13, less it
  Cents standard = 0;            // with the addition at 65
  Cents nonitemizer_charity = 0;
  Cents deduction = 0;    // the larger of standard (+ charity) and itemized
  bool itemized = false;  // itemized is the larger
  Cents senior_deduction = 0;
  Cents qbi_deduction = 0;
  bool qbi_worked_out = true;  // false: above the threshold, left out
  Cents taxable = 0;
  Cents bracket_tax = 0;        // with gains at their own rates
  Cents capital_gains_tax = 0;  // the part on qualified dividends and gains
  Cents care_credit = 0;        // taken off the bracket tax
  Cents credits_allowed = 0;    // child and other-dependant, after phase-out
  Cents credits_used = 0;       // taken off the bracket tax
  Cents refund = 0;             // refundable child credit
  Cents eitc = 0;
  Cents niit = 0;
  Cents federal = 0;          // bracket tax - credits - refunds + NIIT
  Cents social_security = 0;  // on wages
  Cents medicare = 0;         // on wages, with the additional Medicare tax
  Cents fica = 0;             // both, and the self-employment tax
  std::vector<std::string> notes;
  // The figure past kNoLimitCents (then shown as that), or "".
  std::string beyond;
};

// The pack estimate of `party` (kHis or kHers), with what the case knows
// of it beyond the .ATT (`facts`, empty when it knows nothing).
PackEstimate EstimateUnderPack(const CaseFile& c, int party,
                               const TaxPack& pack,
                               const PartyFacts& facts = {});

// What F7 shows and carries back for one party: the federal tax from the
// pack when the case's TAX YEAR has one, else from the case's FEDERAL
// table; state and local from the case's tables either way; Social
// Security-FICA only under a pack. Monthly figures are cut to the cent and
// the annual ones are 12 times them, as for every estimated tax.
struct PartyEstimate {
  PartyTaxes tables;
  std::optional<PackEstimate> pack;
  // Under a year pack, when the party's tax state has a pack for the year:
  // the state tax from it, in place of the case's STATE table (the LOCAL
  // table still adds its own).
  const StatePack* state_pack = nullptr;
  std::optional<StateEstimate> state;

  double FederalMonthly() const;
  double FederalAnnual() const;
  double StateLocalMonthly() const;
  double StateLocalAnnual() const;
  // Only under a pack.
  std::optional<double> FicaMonthly() const;
  std::optional<double> FicaAnnual() const;
};

// `pack` null: the case's own tables alone. `state_pack` counts only under
// a year pack, and so do `facts`.
PartyEstimate EstimateParty(const CaseFile& c, int party, const TaxPack* pack,
                            const StatePack* state_pack = nullptr,
                            const PartyFacts& facts = {});

// The one way a case's party is estimated wherever its taxes are shown or
// used (F7, `estimate`, support): under `pack` (null: the case's tables),
// with the state pack of the party's tax state and the facts of the case's
// additions.
PartyEstimate EstimateCaseParty(const CaseFile& c, const CaseAdditions& a,
                                int party, const TaxPack* pack,
                                const StatePacks& state_packs);
// Both parties so.
ByParty<PartyEstimate> EstimateCaseParties(const CaseFile& c,
                                           const CaseAdditions& a,
                                           const TaxPack* pack,
                                           const StatePacks& state_packs);

}  // namespace halvero

#endif  // HALVERO_MODEL_PACK_ESTIMATE_H_
