#include "hub/support_screen.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen_kit.h"
#include "help/support_help.h"
#include "model/case_additions.h"
#include "model/support_case.h"
#include "reports/print_reports.h"
#include "reports/report_files.h"
#include "reports/support_text.h"
#include "widgets/waits.h"
#include "workscreens/work_screen_frame.h"

namespace halvero {
namespace {

constexpr int kHeadingRow = 1;
constexpr int kFirstRow = 2;
constexpr int kLastRow = 24;
constexpr int kRows = kLastRow - kFirstRow + 1;
constexpr int kStateColumn = 28;

constexpr ColourPair kHeadingColours{kWhite, kRed};
constexpr ColourPair kCursorColours{kBlue, kLightGrey};
constexpr ColourPair kResultColours{kYellow, kBlue};
constexpr ColourPair kStatusColours{kLightCyan, kBlack};
constexpr ColourPair kKeyColours{kBlack, kCyan};

constexpr std::string_view kTitle = " GUIDELINE SUPPORT";
constexpr std::string_view kScreenKeys = "[F5]CARRY [F7]PRINT";

void Put(CaseFile& c, int row, const SupportAward& a) {
  if (!a.guideline) return;
  auto& f = c.financials_table;
  const int payer = a.payer == kNoPayer ? kHis : a.payer;
  const double sign = a.payer == kNoPayer ? 0 : -1;
  f(row, payer, kAnnual, kDataLine) = 0.0 + sign * DollarsOf(a.annual);
  f(row, payer, kMonthly, kDataLine) = 0.0 + sign * DollarsOf(a.monthly);
  MirrorTransfer(c, row, payer);
}

// F1 shows this screen's own page, so the hub's F1 help stays disarmed
// here; both F1 and F3 are put back as they were when the screen is left.
class HotKeysKept {
 public:
  explicit HotKeysKept(Console& con)
      : con_(con),
        f1_(con.IsArmed(HotKey::kF1)),
        f3_(con.IsArmed(HotKey::kF3)) {}
  ~HotKeysKept() {
    Put(HotKey::kF1, f1_);
    Put(HotKey::kF3, f3_);
  }
  HotKeysKept(const HotKeysKept&) = delete;
  HotKeysKept& operator=(const HotKeysKept&) = delete;

 private:
  void Put(HotKey key, bool armed) {
    if (armed) {
      con_.ArmHotKey(key);
    } else {
      con_.DisarmHotKey(key);
    }
  }
  Console& con_;
  bool f1_, f3_;
};

class SupportRun {
 public:
  explicit SupportRun(HubContext& hub)
      : hub_(hub),
        s_(hub.s),
        con_(hub.s.console),
        as_of_(Today()),
        packs_(LoadSupportPacks(SupportPackDirs())) {
    if (!packs_.problems.empty()) {
      status_ = SupportPackProblemText(packs_.problems.front());
    }
    state_ = Facts().state;
  }

  void Run() {
    HotKeysKept kept(con_);
    Start();
    for (;;) {
      const UserInput in = WaitForKeyOrClick(con_, kBothButtons, [this] {
        if (s_.menu_choice == kMenuRedraw) Start();
      });
      if (!status_.empty()) {
        status_.clear();
        DrawHeading();
      }
      if (in.key.empty()) {
        if ((in.down & kRightButton) != 0) return;
        continue;
      }
      if (!HandleKey(in.key)) return;
    }
  }

 private:
  SupportCaseFacts Facts() const { return SupportFactsFor(s_.additions); }

  void Start() {
    s_.menu_choice = 0;
    con_.DisarmHotKey(HotKey::kF1);
    con_.ArmHotKey(HotKey::kF3);
    con_.MouseLimits(0, 0, 639, 199);
    Compute();
    Draw();
  }

  bool HandleKey(const std::string& key) {
    const int number = KeyNumber(key);
    if (IsExtended(key)) {
      switch (number) {
        case kScanPgDn:
          return false;
        case kScanF1:
          SupportHelp(s_);
          Start();
          break;
        case kScanF5:
          Carry();
          break;
        case kScanF7:
          Print();
          break;
        case kScanUp:
          Scroll(top_ - 1);
          break;
        case kScanDown:
          Scroll(top_ + 1);
          break;
        case kScanHome:
          Scroll(0);
          break;
        case kScanEnd:
          Scroll(static_cast<int>(lines_.size()));
          break;
        default:
          break;
      }
      return true;
    }
    if (number == kKeyEsc) return false;
    if (number == kKeyEnter) {
      typed_.clear();
    } else if (number == kKeyBackspace) {
      if (!typed_.empty()) typed_.pop_back();
      DrawHeading();
    } else if (key.size() == 1 &&
               std::isalpha(static_cast<unsigned char>(key[0]))) {
      if (typed_.size() == 2) typed_.clear();
      typed_ +=
          static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      if (typed_.size() == 2) {
        state_ = typed_;
        top_ = 0;
        Compute();
        Draw();
      } else {
        DrawHeading();
      }
    } else {
      con_.Beep();
    }
    return true;
  }

  void Scroll(int top) {
    const int last = std::max(0, static_cast<int>(lines_.size()) - kRows);
    top = std::clamp(top, 0, last);
    if (top == top_) return;
    top_ = top;
    Draw();
  }

  void Compute() {
    lines_.clear();
    computed_ = false;
    const SupportPack* pack = packs_.ForState(state_);
    if (state_.empty()) {
      lines_ = {"The case names no state.",
                "Type a state's two letters: packs are found for " +
                    PackStates() + "."};
      return;
    }
    if (pack == nullptr) {
      lines_ = {"No support guideline pack for " + VisibleState() + ".",
                "Packs are found for " + PackStates() + "."};
      return;
    }
    const SupportCaseFacts facts = Facts();
    const SupportInputs in = SupportInputsFromCase(
        s_.case_file, PackForCase(s_.tax_packs, s_.case_file), facts, as_of_,
        s_.additions, s_.state_packs);
    std::string err;
    if (!ComputeSupport(*pack, in, &result_, &err)) {
      lines_ = {err};
      return;
    }
    computed_ = true;
    lines_ = SupportLines(result_, CaseName(s_.case_path), as_of_,
                          s_.additions.names);
  }

  std::string VisibleState() const { return Utf8ToCp437(state_); }

  std::string PackStates() const {
    std::string states;
    for (const SupportPack& p : packs_.packs) {
      states += (states.empty() ? "" : ", ") + p.state;
    }
    return states.empty() ? "no state" : states;
  }

  void Carry() {
    if (!computed_) {
      con_.Beep();
      return;
    }
    DrawCarryQuestion(con_, kWhite, kRed);
    const bool yes = WaitYesNo(s_, [this] {
      Draw();
      DrawCarryQuestion(con_, kWhite, kRed);
    });
    if (yes) {
      CarrySupport(result_, s_.case_file);
      RecomputeFinancials(s_.case_file);
      status_ = "Carried into FINANCIALS Alimony and Child Support";
    }
    Draw();
  }

  void Print() {
    if (!computed_) {
      con_.Beep();
      return;
    }
    PrintJob job = MakeSupportJob(lines_, s_.case_path);
    job.parties = PartiesText(s_.additions.names);
    SendReport(s_, job);
    status_ = s_.status_line;
    s_.status_line.clear();
    Draw();
  }

  void DrawHeading() {
    PointerHidden hidden(con_);
    BlankRow(con_, kHeadingRow, kHeadingColours.fg, kHeadingColours.bg);
    if (!status_.empty()) {
      const std::string shown =
          " " + FitTail(status_, std::min<int>(status_.size(), 78)) + " ";
      con_.WriteAt(kHeadingRow,
                   (kScreenColumns - static_cast<int>(shown.size())) / 2 + 1,
                   kStatusColours.fg, kStatusColours.bg, shown);
      con_.SetColours(kNormalColours);
      return;
    }
    con_.WriteAt(kHeadingRow, 1, kHeadingColours.fg, kHeadingColours.bg,
                 kTitle);
    con_.WriteAt(kHeadingRow, kStateColumn - 7, kHeadingColours.fg,
                 kHeadingColours.bg, "State:");
    std::string state = typed_.empty() ? state_ : typed_;
    state.resize(2, typed_.empty() ? ' ' : '_');
    con_.WriteAt(kHeadingRow, kStateColumn, kCursorColours.fg,
                 kCursorColours.bg, Utf8ToCp437(state));
    con_.WriteAt(kHeadingRow, kStateColumn + 4, kHeadingColours.fg,
                 kHeadingColours.bg, "as of " + as_of_.Text());
    con_.SetColours(kNormalColours);
  }

  void Draw() {
    PointerHidden hidden(con_);
    con_.SetColours(kNormalColours);
    con_.ClearScreen();
    DrawKeyBar(con_, kScreenKeys, kKeyColours);
    DrawHeading();
    for (int k = 0; k < kRows; ++k) {
      const std::size_t i = static_cast<std::size_t>(top_ + k);
      if (i >= lines_.size()) break;
      const std::string& line = lines_[i];
      const bool result = line.starts_with("MAINTENANCE:") ||
                          line.starts_with("CHILD SUPPORT:");
      const ColourPair c = result ? kResultColours : kNormalColours;
      if (result) BlankRow(con_, kFirstRow + k, c.fg, c.bg);
      con_.WriteAt(kFirstRow + k, 1, c.fg, c.bg,
                   Utf8ToCp437(line).substr(0, kScreenColumns));
    }
    con_.SetColours(kNormalColours);
  }

  HubContext& hub_;
  Shared& s_;
  Console& con_;
  SupportDate as_of_;
  SupportPacks packs_;
  std::string state_;
  std::string typed_;
  std::string status_;
  SupportResult result_;
  bool computed_ = false;
  std::vector<std::string> lines_;
  int top_ = 0;
};

}  // namespace

void CarrySupport(const SupportResult& r, CaseFile& c) {
  Put(c, kAlimonyRow, r.maintenance);
  // A case without children keeps whatever child support it holds.
  if (r.children > 0) Put(c, kChildSupportRow, r.child_support);
}

void SupportScreen(HubContext& hub) { SupportRun(hub).Run(); }

}  // namespace halvero
