#include "model/cell_layouts.h"

namespace halvero {

const DataScreenLayout* DataLayoutFor(int screen) {
  switch (screen) {
    case kScreenChildren:
      return &kChildrenDataLayout;
    case kScreenAssets:
      return &kAssetsDataLayout;
    case kScreenFinancials:
      return &kFinancialsDataLayout;
    default:
      return nullptr;
  }
}

const ItemizingLayout* ItemizingLayoutFor(int work_code) {
  switch (work_code) {
    case kWorkChildren:
      return &kChildrenWorkLayout;
    case kWorkAssets:
      return &kAssetsWorkLayout;
    case kWorkFinancials:
      return &kFinancialsWorkLayout;
    default:
      return nullptr;
  }
}

void StoreTypedAmount(CaseFile& c, CellAccess cell, const AmountColumn& column,
                      int row, int index, int line, const ParsedAmount& typed) {
  double& amount = cell(c, row, index, line);
  const bool too_long = typed.integer_length > column.limit;
  amount = too_long ? 0 : typed.amount;
  if (column.partner < 0) return;
  double& partner = cell(c, row, column.partner, line);
  if (too_long) {
    partner = 0;
  } else if (column.link == PeriodLink::kAnnual) {
    partner = MonthlyFromAnnual(amount);
  } else if (column.link == PeriodLink::kMonthly) {
    partner = AnnualFromMonthly(amount);
  }
}

}  // namespace halvero
