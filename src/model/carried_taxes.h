// F7's taxes carried into FINANCIAL DATA, and, under a year's law, kept
// there: once carried, the income-tax rows, Social Security-FICA and the
// one-half self-employment tax deduction follow the estimate after every
// change of what it reads (incomes, deduction lines, filing status, the
// case details, alimony), until an amount is typed over one of them. A
// case whose TAX YEAR has no pack carries once, as it always has.
#ifndef HALVERO_MODEL_CARRIED_TAXES_H_
#define HALVERO_MODEL_CARRIED_TAXES_H_

#include "model/case_additions.h"
#include "model/case_file.h"
#include "model/pack_estimate.h"
#include "model/state_packs.h"
#include "model/tax_packs.h"

namespace halvero {

// Whether every figure a carry would store is one a case can hold (a case
// saved with one past that could not be opened again).
bool CarryFits(const PartyEstimate& e);

// Y after F7: `e` into the party's tax rows. Under a year pack the rows
// then follow the estimate (marked in `a.taxes`), and an empty deduction
// line "One-half Self Employment Tax" (or one filled this way) takes the
// estimate's deductible half. The caller has checked CarryFits.
void CarryEstimate(CaseFile& c, CaseAdditions& a, int party,
                   const PartyEstimate& e);

// Estimates again every party with a following row and stores those rows
// (the typed ones keep their amounts), then brings Balance Remaining up to
// date. An estimate past what a case can hold leaves the rows as they
// were. True when a cell changed.
bool FollowCarriedTaxes(CaseFile& c, const CaseAdditions& a,
                        const TaxPacks& packs, const StatePacks& state_packs);

// An amount typed into `financials_row` of `party` (a carried tax row, or
// any other, which changes nothing): the row stops following until the
// next carry.
void StopFollowing(CaseAdditions& a, int financials_row, int party);
// The same for the deduction line typed into.
void StopFollowingLine(CaseAdditions& a, int deduction_line, int party);

// Whether the row of `party` holds an amount typed over a carried estimate.
bool TypedOverEstimate(const CaseAdditions& a, int financials_row, int party);

}  // namespace halvero

#endif  // HALVERO_MODEL_CARRIED_TAXES_H_
