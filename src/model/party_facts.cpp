#include "model/party_facts.h"

namespace halvero {

PartyFacts PartyFactsFor(const CaseAdditions& a, const CaseFile& c, int party) {
  PartyFacts f;
  const IncomeParts income = IncomeOf(a, c, party);
  f.self_employment = income.kinds.self_employment;
  f.interest_dividends = income.kinds.interest_dividends;
  f.qualified_dividends_gains = income.kinds.qualified_dividends_gains;
  f.born = a.born(party);
  f.children_listed = !a.children.empty();
  for (const AdditionsChild& child : a.children) {
    f.children.push_back(
        {child.born,
         party == kHis ? child.nights_with_his : NightsWithHers(child),
         child.claimed_by == party});
  }
  const CalendarDate& apart = a.support.separated;
  if (!apart.empty()) {
    f.separated = apart.year * 10000 + apart.month * 100 + apart.day;
  }
  f.child_care = a.support.child_care;
  f.half_se_estimated = a.taxes(party).half_se == TaxRowSource::kFollows;
  return f;
}

}  // namespace halvero
