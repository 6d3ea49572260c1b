// One stored keystroke on the FINANCIAL DATA screen: the engine hands the
// text to the screen routine, which stores, mirrors and recomputes, and the
// cell highlight reprints the row into the cell screen.
#include <benchmark/benchmark.h>

#include <string>

#include "console/keys.h"
#include "console/script_terminal.h"
#include "engine/screen_engine.h"

namespace halvero {
namespace {

void BM_StoredKeystrokeOnFinancials(benchmark::State& state) {
  ScriptTerminal term;
  Console con(term);
  Shared s(con);
  PutRowLabels(s.case_file);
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
BENCHMARK(BM_StoredKeystrokeOnFinancials);

}  // namespace
}  // namespace halvero

BENCHMARK_MAIN();
