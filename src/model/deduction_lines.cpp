#include "model/deduction_lines.h"

namespace halvero {

void RecomputeTotalDeductions(DeductionsTable& d) {
  for (int party : {kHis, kHers}) {
    d(kTotalDeductionsLine, party) = 0;
    for (int line = kFirstItemizedLine; line <= kLastItemizedLine; ++line) {
      d(kTotalDeductionsLine, party) += d(line, party);
    }
  }
}

}  // namespace halvero
