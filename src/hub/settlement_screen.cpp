#include "hub/settlement_screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen_kit.h"
#include "files/save_retrieve.h"
#include "help/settlement_help.h"
#include "model/settlement.h"
#include "model/support_case.h"
#include "reports/print_reports.h"
#include "reports/report_files.h"
#include "reports/report_text.h"
#include "reports/settlement_rows.h"
#include "widgets/waits.h"

namespace halvero {
namespace {

constexpr int kHeadingRow = 1;
constexpr int kLabelColumn = 2;
constexpr int kColumnAt[kSettlementColumns] = {31, 48, 65};

constexpr ColourPair kHeadingColours{kWhite, kRed};
constexpr ColourPair kCursorColours{kBlue, kLightGrey};
constexpr ColourPair kPaymentColours{kYellow, kBlue};
constexpr ColourPair kStatusColours{kLightCyan, kBlack};
constexpr ColourPair kKeyColours{kBlack, kCyan};

constexpr std::string_view kTitle = " WHO PAYS WHOM";
constexpr std::string_view kScreenKeys = "[F5]+ [F6]- [F7]PRINT";
// Over the first column when no case file was saved or retrieved.
constexpr std::string_view kInMemory = "IN MEMORY";
// Over the column the next proposal will fill.
constexpr std::string_view kAddOne = "[F5] add one";

struct Proposal {
  std::string name;
  CaseFile case_file;
  CaseAdditions additions;
};

// The row of the target shares, the screen's one row of cells.
int TargetRow() {
  static const int row = [] {
    for (const SettlementRow& r : SettlementRows()) {
      if (r.name == "target") return r.screen_row;
    }
    return 0;
  }();
  return row;
}

// Typing goes into a target share only while its cell shows chosen.
constexpr int kNoCellChosen = -1;
constexpr std::string_view kChooseFirst =
    "Choose a target share first: [<-] [->] or click it";
constexpr std::string_view kNoProposalAdded = "No proposal added";

class SettlementRun {
 public:
  explicit SettlementRun(HubContext& hub)
      : hub_(hub), s_(hub.s), con_(hub.s.console) {}

  void Run() {
    HotKeysKept kept(con_);
    Start();
    for (;;) {
      const UserInput in = WaitForKeyOrClick(con_, kBothButtons, [this] {
        // After the F3 file box was left without saving.
        if (s_.menu_choice == kMenuRedraw) Start();
      });
      if (!status_.empty()) {
        status_.clear();
        DrawHeading();
      }
      if (in.key.empty()) {
        if ((in.down & kRightButton) != 0) return;
        Click(in.x, in.y);
        continue;
      }
      if (!HandleKey(in.key)) return;
    }
  }

 private:
  void Start() {
    if (targets_.empty()) targets_.push_back(s_.additions.target_share);
    s_.menu_choice = 0;
    con_.DisarmHotKey(HotKey::kF1);
    con_.ArmHotKey(HotKey::kF3);
    con_.MouseLimits(0, 0, 639, 199);
    Draw();
  }

  // False when the user leaves the screen.
  bool HandleKey(const std::string& key) {
    const int number = KeyNumber(key);
    if (IsExtended(key)) {
      switch (number) {
        case kScanPgDn:
          return false;
        case kScanF1:
          SettlementHelp(s_);
          Start();
          break;
        case kScanF5:
          AddProposal();
          break;
        case kScanF6:
          DropProposal();
          break;
        case kScanF7:
          Print();
          break;
        case kScanLeft:
          Choose(chosen_ <= 0 ? 0 : chosen_ - 1);
          break;
        case kScanRight:
          Choose(chosen_ + 1);
          break;
        default:
          break;
      }
      return true;
    }
    if (number == kKeyEsc) return false;
    if (number == kKeyEnter) {
      typed_.clear();  // the next key starts a new share
    } else if (number == kKeyBackspace) {
      if (!typed_.empty()) Type(typed_.substr(0, typed_.size() - 1));
    } else if (IsPrintable(key)) {
      Type(typed_ + key);
    }
    return true;
  }

  // The share as typed so far, or a beep and the old share.
  void Type(const std::string& text) {
    if (chosen_ == kNoCellChosen) {
      con_.Beep();
      status_ = kChooseFirst;
      DrawHeading();
      return;
    }
    double share = 0;
    if (!ParseTargetShare(text, &share)) {
      con_.Beep();
      return;
    }
    typed_ = text;
    targets_[static_cast<std::size_t>(chosen_)] = share;
    Draw();
  }

  // The target share of column `k` (held to the columns there are).
  void Choose(int k) {
    chosen_ = std::min<int>(k, static_cast<int>(targets_.size()) - 1);
    typed_.clear();
    Draw();
  }

  // A left click on a target share chooses it.
  void Click(int x, int y) {
    const int row = y / 8 + 1;
    const int column = x / 8 + 1;
    if (row != TargetRow()) return;
    const int width = static_cast<int>(AmountField(0).size());
    for (int k = 0; k < static_cast<int>(targets_.size()); ++k) {
      if (column >= kColumnAt[k] && column < kColumnAt[k] + width) Choose(k);
    }
  }

  void AddProposal() {
    if (static_cast<int>(proposals_.size()) >= kMaxProposals) {
      con_.Beep();
      return;
    }
    Proposal p;
    RunFileBoxThen(hub_, kScreenRetrieveBox, [&p](Shared& s) {
      return RetrieveProposal(s, &p.case_file, &p.name, &p.additions);
    });
    // What became of the box is seen here, not in the main menu later; and
    // no cell is chosen, so keys meant for the box type into nothing.
    const std::string outcome = s_.status_line;
    s_.status_line.clear();
    chosen_ = kNoCellChosen;
    typed_.clear();
    if (!p.name.empty()) {
      targets_.push_back(p.additions.target_share);
      status_ = outcome;  // what became of its additions, if anything
      proposals_.push_back(std::move(p));
    } else {
      constexpr std::string_view kNothing = "Nothing retrieved: ";
      std::string_view why = outcome;
      if (why.starts_with(kNothing)) why.remove_prefix(kNothing.size());
      status_ =
          std::string(kNoProposalAdded) +
          (why.empty() || why == "Nothing retrieved" ? ""
                                                     : ": " + std::string(why));
    }
    Start();
  }

  void DropProposal() {
    if (proposals_.empty()) {
      con_.Beep();
      return;
    }
    proposals_.pop_back();
    targets_.pop_back();
    if (chosen_ >= static_cast<int>(targets_.size())) chosen_ = kNoCellChosen;
    typed_.clear();
    Draw();
  }

  void Print() {
    // The printed page adds each case's guideline support, when its
    // details name a state with a pack.
    std::vector<SettlementColumn> columns = Columns();
    const SupportPacks packs = LoadSupportPacks(SupportPackDirs());
    const SupportDate today = Today();
    columns[0].guideline = GuidelineOf(s_.case_file, s_.additions, packs,
                                       s_.tax_packs, s_.state_packs, today);
    for (std::size_t k = 0; k < proposals_.size(); ++k) {
      columns[k + 1].guideline =
          GuidelineOf(proposals_[k].case_file, proposals_[k].additions, packs,
                      s_.tax_packs, s_.state_packs, today);
    }
    SendReport(s_, MakeSettlementJob(columns, s_.case_path));
    status_ = s_.status_line;
    s_.status_line.clear();
    Draw();
  }

  std::vector<SettlementColumn> Columns() const {
    std::vector<SettlementColumn> columns;
    const std::string name = CaseName(s_.case_path);
    columns.push_back({name.empty() ? std::string(kInMemory) : name,
                       Settle(s_.case_file, targets_.at(0)),
                       s_.additions.names});
    for (std::size_t k = 0; k < proposals_.size(); ++k) {
      columns.push_back({proposals_[k].name,
                         Settle(proposals_[k].case_file, targets_.at(k + 1)),
                         proposals_[k].additions.names});
    }
    return columns;
  }

  void DrawHeading() {
    PointerHidden hidden(con_);
    BlankRow(con_, kHeadingRow, kHeadingColours.fg, kHeadingColours.bg);
    if (!status_.empty()) {
      // The outcome of F7 until the next key.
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
    const std::vector<SettlementColumn> columns = Columns();
    for (int k = 0; k < kSettlementColumns; ++k) {
      std::string name;
      if (k < static_cast<int>(columns.size())) {
        // A file name is UTF-8; the screen's cells are code page 437.
        name = Utf8ToCp437(columns[static_cast<std::size_t>(k)].name);
      } else if (k == static_cast<int>(columns.size())) {
        name = kAddOne;
      }
      con_.WriteAt(kHeadingRow, kColumnAt[k], kHeadingColours.fg,
                   kHeadingColours.bg, SettlementNameField(name));
    }
    con_.SetColours(kNormalColours);
  }

  void Draw() {
    PointerHidden hidden(con_);
    con_.SetColours(kNormalColours);
    con_.ClearScreen();
    DrawKeyBar(con_, kScreenKeys, kKeyColours);
    DrawHeading();
    const std::vector<SettlementColumn> columns = Columns();
    for (const SettlementRow& r : SettlementRows()) {
      if (r.screen_row == 0) continue;
      const int row = r.screen_row;
      const ColourPair colours = r.payment ? kPaymentColours : kNormalColours;
      BlankRow(con_, row, colours.fg, colours.bg);
      con_.WriteAt(row, kLabelColumn, colours.fg, colours.bg, r.screen_label);
      for (std::size_t k = 0; k < columns.size(); ++k) {
        const ColourPair c =
            row == TargetRow() && static_cast<int>(k) == chosen_
                ? kCursorColours
                : colours;
        con_.WriteAt(row, kColumnAt[k], c.fg, c.bg,
                     SettlementCell(r, columns[k].figures));
      }
    }
    con_.SetColours(kNormalColours);
  }

  HubContext& hub_;
  Shared& s_;
  Console& con_;
  // Each column's target share: the case in memory's, then each proposal's.
  std::vector<double> targets_;
  int chosen_ = 0;
  std::string typed_;
  std::string status_;
  std::vector<Proposal> proposals_;
};

}  // namespace

void SettlementScreen(HubContext& hub) { SettlementRun(hub).Run(); }

}  // namespace halvero
