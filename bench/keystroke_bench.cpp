// One stored keystroke on the FINANCIAL DATA screen: the engine hands the
// text to the screen routine, which stores, mirrors and recomputes, and the
// cell highlight reprints the row into the cell screen. Under a year pack
// with carried taxes that follow, each store also estimates both parties
// again and redraws the rows.
#include <benchmark/benchmark.h>

#include <string>

#include "console/keys.h"
#include "console/script_terminal.h"
#include "engine/screen_engine.h"
#include "model/carried_taxes.h"
#include "model/deduction_lines.h"
#include "model/tax_packs.h"

namespace halvero {
namespace {

void StoredKeystrokes(benchmark::State& state, bool following) {
  ScriptTerminal term;
  Console con(term);
  Shared s(con);
  PutRowLabels(s.case_file);
  if (following) {
    s.tax_packs = LoadTaxPacks({std::string(HALVERO_SOURCE_DATA_DIR) + "/tax"});
    CaseFile& c = s.case_file;
    c.deductions_table(kTaxYearLine, kHis) = 2025;
    c.deductions_table(kFilingStatusLine, kHis) = 1;
    c.deductions_table(kFilingStatusLine, kHers) = 4;
    c.deductions_table(kChildrenLine, kHers) = 2;
    c.financials_table(1, kHis, kAnnual, kDataLine) = 90000;
    c.financials_table(1, kHers, kAnnual, kDataLine) = 30000;
    const TaxPack* pack = PackForCase(s.tax_packs, c);
    for (int party : {kHis, kHers}) {
      CarryEstimate(c, s.additions, party,
                    EstimateCaseParty(c, s.additions, party, pack, {}));
    }
  }
  s.screen_state(kScreen) = kScreenFinancials;
  EngineRun run(s);
  run.Start();
  // HERS Monthly of Alimony, where a store also mirrors into HIS.
  run.HandleKey(kScanDown, ExtendedKey(kScanDown));
  run.HandleKey(kScanLeft, ExtendedKey(kScanLeft));
  bool typed = false;
  for (auto _ : state) {
    // A digit and a Backspace in turn: each is one store of the whole text.
    if (typed) {
      run.HandleKey(kKeyBackspace, std::string(1, '\b'));
    } else {
      run.HandleKey(0, "4");
    }
    typed = !typed;
    benchmark::DoNotOptimize(
        s.case_file.financials_table(kAlimonyRow, kHis, kMonthly, kDataLine));
  }
}
void BM_StoredKeystrokeOnFinancials(benchmark::State& state) {
  StoredKeystrokes(state, false);
}
BENCHMARK(BM_StoredKeystrokeOnFinancials);

void BM_StoredKeystrokeFollowingTaxes(benchmark::State& state) {
  StoredKeystrokes(state, true);
}
BENCHMARK(BM_StoredKeystrokeFollowingTaxes);

}  // namespace
}  // namespace halvero

BENCHMARK_MAIN();
