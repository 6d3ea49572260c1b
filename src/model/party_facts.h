// What the federal estimate of one party knows beyond the .ATT: the kinds
// of its Salary & Other Income, its birth year, the children with the
// nights each spends with it and whom the other credits go to, the date of
// the separation and the household's yearly child care. All of it is
// optional: a party without facts is estimated from the .ATT alone (every
// dollar wages, the children of deduction line 3).
#ifndef HALVERO_MODEL_PARTY_FACTS_H_
#define HALVERO_MODEL_PARTY_FACTS_H_

#include <vector>

#include "model/case_additions.h"
#include "model/tax_pack.h"

namespace halvero {

struct FactsChild {
  int born = 0;          // birth year, 0 unknown
  int nights = 0;        // nights a year with this party
  bool claimed = false;  // this party claims its child tax credit
  // Lives with this party more than half the year.
  bool LivesWith() const { return 2 * nights > kNightsInYear; }
};

struct PartyFacts {
  // Parts of the annual Salary & Other Income that are not wages.
  Cents self_employment = 0;
  Cents interest_dividends = 0;
  Cents qualified_dividends_gains = 0;
  int born = 0;                  // 0 unknown
  bool children_listed = false;  // else deduction line 3 stands for them
  std::vector<FactsChild> children;
  int separated = 0;     // yyyymmdd the parties began living apart
  Cents child_care = 0;  // the household's, yearly
  // Deduction line "One-half Self Employment Tax" holds what an earlier
  // estimate put there, not the party's own figure: worked out again.
  bool half_se_estimated = false;

  // Apart for the whole second half of the pack's year.
  bool ApartSecondHalf(int year) const {
    return separated > 0 && separated <= year * 10000 + 701;
  }
};

// The facts of `party` as the case's additions give them: its kinds of
// income (held within its Salary & Other Income), birth year, the children
// listed with the nights each spends with this party and whether it claims
// them, the separation date and the household's child care. Additions
// without any of it give the empty facts, so the estimate is the .ATT's.
PartyFacts PartyFactsFor(const CaseAdditions& a, const CaseFile& c, int party);

}  // namespace halvero

#endif  // HALVERO_MODEL_PARTY_FACTS_H_
