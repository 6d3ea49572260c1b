// What a case file does not hold, rebuilt the one way RETRIEVE, the commands
// and the demonstration cases all use: the DATA rows' totals and signs, the
// tax tables counted as loaded, and the total deductions (line 20).
#ifndef HALVERO_MODEL_RETRIEVED_CASE_H_
#define HALVERO_MODEL_RETRIEVED_CASE_H_

#include <functional>

#include "model/case_file.h"

namespace halvero {

// With the retrieval marker set, marks the tax tables as loaded and runs
// `recompute_data_rows`; then clears the marker and recomputes line 20.
// RETRIEVE passes its run of the three DATA screen routines, which while the
// marker is set recompute their rows and do nothing else.
void RebuildRetrievedCase(CaseFile& c,
                          const std::function<void()>& recompute_data_rows);

// The same where no screen runs: the DATA rows' own recompute rules.
void RebuildRetrievedCase(CaseFile& c);

}  // namespace halvero

#endif  // HALVERO_MODEL_RETRIEVED_CASE_H_
