// Seeded storms of keys, clicks, presses whose release never comes, releases
// with no press and wheel turns over every screen of the whole program, each
// ending on F9: every storm ends by F9 with the screen given back, and no
// key is left unread. A wait that stopped reading keys would end its storm
// by running out of script instead.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/console.h"
#include "console/environment.h"
#include "console/files_test_support.h"
#include "console/keys.h"
#include "console/script_terminal.h"
#include "hub/hub.h"
#include "model/shared.h"

namespace halvero {
namespace {

std::string Ext(int scan) { return ExtendedKey(scan); }
std::string Ctl(int code) { return std::string(1, static_cast<char>(code)); }

// 1,000, or 150 under AddressSanitizer to keep its run short; the
// environment's HALVERO_STORMS sets another count.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultStorms = 150;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDefaultStorms = 150;
#else
constexpr int kDefaultStorms = 1000;
#endif
#else
constexpr int kDefaultStorms = 1000;
#endif

int StormCount() {
  const int n = std::atoi(EnvironmentText("HALVERO_STORMS").c_str());
  return n > 0 ? n : kDefaultStorms;
}
constexpr int kEventsPerStorm = 120;

// Where a storm begins: the keys that lead to each screen.
const std::vector<std::vector<std::string>>& Openings() {
  const std::string enter = Ctl(kKeyEnter);
  static const std::vector<std::vector<std::string>> openings = {
      {},
      {enter},
      {enter, enter},
      {enter, enter, "r"},
      {enter, enter, "s"},
      {enter, enter, "h"},
      {enter, enter, "h", "i"},
      {enter, enter, "i", "x"},
      {enter, enter, "p"},
      {enter, enter, "d"},
      {enter, enter, "c", Ext(kScanF5)},
      {enter, enter, "a", Ext(kScanF5)},
      {enter, enter, "f", Ext(kScanDown), Ext(kScanDown), Ext(kScanDown),
       Ext(kScanF5)},
      {enter, enter, "f", Ext(kScanDown), Ext(kScanDown), Ext(kScanDown),
       Ext(kScanF5), Ext(kScanDown), "1", Ext(kScanF5)},
      {enter, enter, "c", Ext(kScanF5), Ext(kScanRight), "9", enter,
       Ext(kScanF7)},
      {enter, enter, "w"},
      {enter, enter, "w", Ext(kScanF1)},
      {enter, enter, "w", Ext(kScanF5)},
  };
  return openings;
}

// Everything but F9 (the storm's end) and F3 (which may save and end).
const std::vector<std::string>& StormKeys() {
  static const std::vector<std::string> keys = {Ctl(kKeyEnter),
                                                Ctl(kKeyEsc),
                                                Ctl(kKeyBackspace),
                                                Ctl(kKeyTab),
                                                Ext(kScanUp),
                                                Ext(kScanDown),
                                                Ext(kScanLeft),
                                                Ext(kScanRight),
                                                Ext(kScanPgDn),
                                                Ext(kScanPgUp),
                                                Ext(kScanF1),
                                                Ext(kScanF5),
                                                Ext(kScanF7),
                                                Ext(kScanHome),
                                                Ext(kScanEnd),
                                                "1",
                                                "7",
                                                "0",
                                                ".",
                                                "-",
                                                "y",
                                                "n",
                                                "Y",
                                                "N",
                                                "c",
                                                "a",
                                                "f",
                                                "d",
                                                "h",
                                                "i",
                                                "r",
                                                "s",
                                                "p",
                                                "w",
                                                "e",
                                                "x"};
  return keys;
}

class Storm {
 public:
  explicit Storm(unsigned seed) : rng_(seed) {}

  void Fill(ScriptTerminal& term) {
    for (const std::string& k : Openings()[Pick(Openings().size())]) {
      term.Key(k);
    }
    for (int i = 0; i < kEventsPerStorm; ++i) Add(term);
    term.Key(kScanF9);
  }

 private:
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  int X() { return static_cast<int>(Pick(640)); }
  int Y() { return static_cast<int>(Pick(200)); }

  void Add(ScriptTerminal& term) {
    const bool right = Pick(3) == 0;
    switch (Pick(10)) {
      case 0:
        term.ClickPixel(X(), Y(), right);
        break;
      case 1:  // pressed here, released there
        term.Event(InputEvent::Mouse(right, true, X(), Y()))
            .Event(InputEvent::Mouse(right, false, X(), Y()));
        break;
      case 2:  // a press whose release never comes
        term.Event(InputEvent::Mouse(right, true, X(), Y()));
        break;
      case 3:  // a release with no press
        term.Event(InputEvent::Mouse(right, false, X(), Y()));
        break;
      case 4:  // the wheel, as the terminal reports it
        term.Key(Pick(2) == 0 ? kScanUp : kScanDown);
        break;
      default:
        term.Key(StormKeys()[Pick(StormKeys().size())]);
        break;
    }
  }

  std::mt19937 rng_;
};

class StormTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Every run a storm ends writes its recovery file and the last-run
    // marker, each synced to the disk: thousands of syncs that prove
    // nothing here. On a RAM disk, where there is one, they cost nothing.
    state_dir_ = dir_ / "state";
    std::string shm = "/dev/shm/halvero-storm-XXXXXX";
    if (::mkdtemp(shm.data()) != nullptr) state_dir_ = shm;
    state_.emplace("XDG_STATE_HOME", state_dir_.c_str());
  }
  void TearDown() override {
    state_.reset();
    std::error_code ec;
    std::filesystem::remove_all(state_dir_, ec);
    TempDirTest::TearDown();
  }
  std::filesystem::path state_dir_;
  std::optional<EnvVar> state_;
};

TEST_F(StormTest, EveryStormEndsOnF9WithNothingLeftUnread) {
  const int storms = StormCount();
  for (int seed = 1; seed <= storms; ++seed) {
    SCOPED_TRACE(seed);
    ScriptTerminal term;
    Console con(term);
    Storm(static_cast<unsigned>(seed)).Fill(term);
    // END chosen in the storm ends a run; the next one goes on with the
    // rest, until the last key, F9, ends the last.
    int runs = 0;
    while (!term.empty()) {
      Shared s(con);
      s.printer = "/dev/full";  // every report fails: the error screen
      HubRoutines routines = HubRoutines::Real();
      ASSERT_THROW(RunProgram(s, routines), ProgramEnd);
      ASSERT_LT(++runs, 100);
    }
    // F9 was read: no key at all is left for a later wait (the hot keys,
    // whose handlers belong to the runs that ended, are keys again).
    for (HotKey k : {HotKey::kF1, HotKey::kF3, HotKey::kF9}) {
      con.SetHotKey(k, nullptr);
      con.DisarmHotKey(k);
    }
    ASSERT_THROW(con.WaitKey(), ScriptEnded);
    // The screen as the program leaves it for the terminal's restore.
    con.Flush();
    const Cell& corner = term.shown().at(1, 1);
    ASSERT_EQ(corner.fg, kLightGrey);
    ASSERT_EQ(corner.bg, kBlack);
    for (int r = 1; r <= CellScreen::kRows; ++r) {
      ASSERT_EQ(term.shown().RowText(r).find_first_not_of(' '),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace halvero
