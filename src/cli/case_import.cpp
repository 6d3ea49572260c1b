#include "cli/case_import.h"

#include <cmath>

#include "model/money.h"

namespace halvero {
namespace {

// `data` made the exact WORK-line sum it stands for, when it is one.
void Settle(double& data, double sum) {
  if (RoundToCents(sum) == data) {
    data = sum;
  } else if (sum > 0 && RoundToCents(0.0 - sum) == data) {
    data = -sum;  // a debit or an expense, made negative after F7
  }
}

}  // namespace

int MismatchedTransferRow(const CaseFile& c) {
  for (int row : {kAlimonyRow, kChildSupportRow}) {
    const double his = c.financials_table(row, kHis, kMonthly, kDataLine);
    const double hers = c.financials_table(row, kHers, kMonthly, kDataLine);
    if (his != 0.0 - hers) return row;
  }
  return 0;
}

bool AcceptableTaxYear(double year) {
  return year > -1000 && year < 10000 && std::round(year * 100) / 100 == year;
}

void SettleCarriedSums(CaseFile& c) {
  for (int r = 1; r < kChildrenTotalRow; ++r) {
    if (c.children_work_lines(r) <= 0) continue;
    Settle(c.children_table(r, kMonthly, kDataLine), SumOfWorkLines([&](int l) {
             return c.children_table(r, kMonthly, l);
           }));
  }
  for (int r = 1; r < kNetWorthRow; ++r) {
    if (c.assets_work_lines(r) <= 0) continue;
    for (int o = kCommon; o <= kHersOwner; ++o) {
      Settle(c.assets_table(r, o, kDataLine),
             SumOfWorkLines([&](int l) { return c.assets_table(r, o, l); }));
    }
  }
  for (int r = 1; r < kBalanceRow; ++r) {
    if (c.financials_work_lines(r) <= 0) continue;
    for (int p = kHis; p <= kHers; ++p) {
      Settle(c.financials_table(r, p, kMonthly, kDataLine),
             SumOfWorkLines(
                 [&](int l) { return c.financials_table(r, p, kMonthly, l); }));
    }
  }
}

}  // namespace halvero
