#include "model/retrieved_case.h"

#include "model/deduction_lines.h"

namespace halvero {

void RebuildRetrievedCase(CaseFile& c,
                          const std::function<void()>& recompute_data_rows) {
  c.RetrievalMarker() = kRetrievalMarker;
  c.TablesLoadedFlag() = 1;
  recompute_data_rows();
  c.RetrievalMarker() = 0;
  RecomputeTotalDeductions(c.deductions_table);
}

void RebuildRetrievedCase(CaseFile& c) {
  RebuildRetrievedCase(c, [&c] {
    RecomputeChildren(c);
    RecomputeAssets(c);
    RecomputeFinancials(c);
  });
}

}  // namespace halvero
