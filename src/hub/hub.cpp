#include "hub/hub.h"

#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/cp437.h"
#include "console/terminal.h"
#include "console/visible_text.h"
#include "engine/screen_engine.h"
#include "files/recovery.h"
#include "files/save_retrieve.h"
#include "help/help_menu.h"
#include "help/tutorial.h"
#include "hub/case_details_screen.h"
#include "hub/hot_keys.h"
#include "hub/settlement_screen.h"
#include "hub/support_screen.h"
#include "model/carried_taxes.h"
#include "model/case_file.h"
#include "reports/print_reports.h"
#include "widgets/popup_menu.h"

namespace halvero {
namespace {

constexpr int kLightShade = 176;

// The opening screen (40 columns).
constexpr char kProgramName[] = "HALVERO.EXE";
constexpr const char* kOpeningLines[] = {
    "Addressing the HALVERO  financials",
    "which all separating partners must",
    "face as part of any settlement.",
};
constexpr char kPressAnyKey[] = " Press any key to continue... ";
// Long enough for the user to see the title panel before the rest appears.
constexpr int kOpeningPauseMs = 300;

// The opening message box.
constexpr std::string_view kMessageLines[] = {
    "",
    " This program may help sort out  the marital finances of divorce.  ",
    " It has been thoroughly tested, but, no claims are made regarding  ",
    " legal, tax, or numerical accuracy.   Be advised that an attorney  ",
    " and accountant should always review legal and financial matters.  ",
    " All conclusions, decisions, etc., are the user's responsibility.  ",
    "",
    "                                     Press any key to continue...  ",
};

// The main menu; its lines are numbered as the choices below.
constexpr std::string_view kMainMenuLines[] = {
    " COUPLECASHPLAN - MAIN MENU ",
    " ========================== ",
    " DATA SCREENS ALL (enter, review, or modify any data) ",
    " CHILDREN'S DATA (expenses) ONLY ",
    " ASSETS/DEBITS DATA ONLY ",
    " FINANCIALS DATA (Monthly/Annual) ONLY ",
    " PRINT REPORT (printer on-line with paper?) ",
    " RETRIEVE DATA (input) FILE (*.ATT) ",
    " SAVE DATA (output) FILE (*.ATT) ",
    " END, FINISH, STOP, RETURN TO 'DOS' ",
    " HELP SCREEN ",
    " Introductory Tutorial ",
    " WHO PAYS WHOM (settlement & proposals) ",
    " NAMES, STATES & CHILDREN (case details) ",
    " GUIDELINE SUPPORT (child support & maintenance) ",
};
constexpr int kChoiceAllData = 3;
constexpr int kChoiceChildren = 4;
constexpr int kChoiceAssets = 5;
constexpr int kChoiceFinancials = 6;
constexpr int kChoicePrint = 7;
constexpr int kChoiceRetrieve = 8;
constexpr int kChoiceSave = 9;
constexpr int kChoiceEnd = 10;
constexpr int kChoiceHelp = 11;
constexpr int kChoiceTutorial = 12;
constexpr int kChoiceSettlement = 13;
constexpr int kChoiceCaseDetails = 14;
constexpr int kChoiceSupport = 15;

// Below the main menu while it waits.
constexpr std::string_view kMainMenuFooter[] = {
    " First time users should press \"I\" for overview of program and keys! ",
    " Mouse operational only if \"mouse\" software present on user's system.",
};

// PRINT REPORT and HELP SCREEN open a menu of their own over this one.
constexpr int kMovingChoices[] = {kChoicePrint, kChoiceHelp};

constexpr MenuSpec kMainMenu{
    .lines = kMainMenuLines,
    .top = 5,
    .left = 11,
    .right = 71,
    .frame = {kWhite, kBlue},
    .item = {kWhite, kBlue},
    .highlight = {kBlue, kLightGrey},
    .first_item = kChoiceAllData,
    .letter = {kYellow, kBlue},
    .highlighted_letter = {kBlinking + kBlue, kLightGrey},
    .pointer_x = 300,
    .moving_items = kMovingChoices,
    .footer = kMainMenuFooter};

// Title, lines and (unused) highlight colours; nothing is chosen in it.
constexpr MenuSpec kMessageBox{.lines = kMessageLines,
                               .top = 2,
                               .left = 4,
                               .right = 76,
                               .frame = {kWhite, kMagenta},
                               .item = {kWhite, kMagenta},
                               .highlight = {kLightGrey, kBlack},
                               .first_item = 3,
                               .letter = {kWhite, kMagenta},
                               .highlighted_letter = {kWhite, kMagenta},
                               .pointer_x = 0};

void OpeningScreen(Console& con) {
  con.SetTextWidth(40);
  con.SetColours(kLightCyan, kBlue);
  con.ClearScreen();
  // Row 25 first, then the rest, so that nothing scrolls.
  con.Locate(25, 1);
  con.WriteText(Glyphs(kLightShade, 40));
  for (int row = 1; row <= 24; ++row) {
    con.Locate(row, 1);
    con.WriteText(Glyphs(kLightShade, 40));
  }

  // The cyan title panel with its frame and shadow.
  for (int row = 4; row <= 13; ++row) {
    con.WriteAt(row, 6, kWhite, kCyan, std::string(29, ' '));
  }
  con.Locate(6, 10);
  con.WriteText(kProgramName);
  con.WriteAt(4, 7, kWhite, kCyan, Glyphs(218) + Glyphs(196, 25) + Glyphs(183));
  con.WriteAt(13, 7, kWhite, kCyan,
              Glyphs(212) + Glyphs(205, 25) + Glyphs(188));
  con.WriteAt(13, 35, kLightGrey, kBlue, Glyphs(kLightShade));
  con.WriteAt(14, 7, kLightGrey, kBlue, Glyphs(kLightShade, 29));
  for (int i = 1; i <= 8; ++i) {
    con.WriteAt(4 + i, 7, kWhite, kCyan, Glyphs(179));
    con.WriteAt(4 + i, 33, kWhite, kCyan, Glyphs(186));
    con.WriteAt(4 + i, 35, kLightGrey, kBlue, Glyphs(kLightShade));
  }
  con.Pause(kOpeningPauseMs);

  // The blue panel below with the program's purpose.
  for (int row = 17; row <= 23; ++row) {
    con.WriteAt(row, 3, kBlue, kBlue, Glyphs(kLightShade, 36));
  }
  for (int i = 0; i < 3; ++i) {
    con.WriteAt(18 + i, 4, kLightCyan, kBlue, kOpeningLines[i]);
  }
  con.WriteAt(22, 9, kYellow, kBlue, kPressAnyKey);
  con.WaitKey();
}

void MessageBox(Shared& s) { PopupMenu(s, kPopupMessage, kMessageBox); }

void StartUp(HubContext& hub, const std::shared_ptr<HubContext>& shared_hub) {
  Shared& s = hub.s;
  Console& con = s.console;
  s.case_file = CaseFile();
  s.additions = CaseAdditions{};
  // A new case that only took the settings' defaults is not unsaved work.
  ApplyNewCaseSettings(hub.routines.new_case, s.case_file, s.additions);
  s.stored_case = s.case_file;
  s.stored_additions = s.additions;
  InstallHotKeys(shared_hub);
  // Named on the main menu's bottom line until the first key there.
  const std::string recovered = NewRecoveryFileSinceLastRun();
  if (!recovered.empty()) s.status_line = RecoveryNotice(recovered);
  OpeningScreen(con);

  con.SetTextWidth(80);
  con.SetColours(kLightGrey, kLightGrey);
  con.ClearScreen();
  s.screen_status = 0;
  con.MouseReset(s.mouse_reset_result);
  con.MouseShow();
  int horizontal = 2, vertical = 2;
  con.MouseSensitivity(horizontal, vertical);
  MessageBox(s);
  PutRowLabels(s.case_file);
  con.WaitKey();
}

void RunDataScreen(HubContext& hub, int screen) {
  Shared& s = hub.s;
  s.screen_state(kScreen) = screen;
  s.screen_state(kWorkCode) = kWorkNone;
  s.console.MouseHide();
  s.console.SetColours(kNormalColours);
  RunEngine(hub);
}

void RunFileBox(HubContext& hub, int screen) {
  RunFileBoxThenFile(hub, screen);
}

void Act(HubContext& hub, int choice) {
  Shared& s = hub.s;
  Console& con = s.console;
  switch (choice) {
    case kChoiceAllData:
      RunDataScreen(hub, kScreenChildren);
      RunDataScreen(hub, kScreenAssets);
      RunDataScreen(hub, kScreenFinancials);
      break;
    case kChoiceChildren:
      RunDataScreen(hub, kScreenChildren);
      break;
    case kChoiceAssets:
      RunDataScreen(hub, kScreenAssets);
      break;
    case kChoiceFinancials:
      RunDataScreen(hub, kScreenFinancials);
      break;
    case kChoicePrint:
      con.SetColours(kNormalColours);
      con.MouseHide();
      ComputeWorkLineCounts(s.case_file);
      hub.routines.print_reports(s);
      break;
    case kChoiceRetrieve:
      RunFileBox(hub, kScreenRetrieveBox);
      break;
    case kChoiceSave:
      RunFileBox(hub, kScreenSaveBox);
      break;
    case kChoiceEnd:
      EndKeepingWork(s);
    case kChoiceHelp:
      con.MouseHide();
      con.SetColours(kNormalColours);
      hub.routines.help_menu(s);
      s.menu_choice = 0;
      break;
    case kChoiceTutorial:
      con.MouseHide();
      s.screen_status = 1;
      hub.routines.tutorial(s);
      break;
    case kChoiceSettlement:
      con.MouseHide();
      if (hub.routines.settlement) RunHubScreen(hub, hub.routines.settlement);
      break;
    case kChoiceCaseDetails:
      con.MouseHide();
      if (hub.routines.case_details) {
        RunHubScreen(hub, hub.routines.case_details);
      }
      break;
    case kChoiceSupport:
      con.MouseHide();
      if (hub.routines.support) RunHubScreen(hub, hub.routines.support);
      break;
    default:
      break;
  }
}

void MainMenuOnce(HubContext& hub) {
  Shared& s = hub.s;
  s.console.SetColours(kCyan, kCyan);
  s.screen_state(kScreen) = 0;
  s.menu_choice = 1;
  PopupMenu(s, kPopupMainMenu, kMainMenu);
  s.screen_status = kStatusDraw;
  Act(hub, static_cast<int>(s.menu_choice));
  // Whatever changed there (the case details, alimony, a case retrieved),
  // carried taxes that follow the estimate are done again.
  FollowCarriedTaxes(s.case_file, s.additions, s.tax_packs, s.state_packs);
}

}  // namespace

const MenuSpec& MainMenuSpec() { return kMainMenu; }

HubRoutines HubRoutines::Real() {
  return HubRoutines{ScreenEngine,      PrintReports,  SaveOrRetrieve,
                     HelpMenu,          Tutorial,      SettlementScreen,
                     CaseDetailsScreen, SupportScreen, Settings{}};
}

void RunProgram(Shared& s) { RunProgram(s, HubRoutines::Real()); }

namespace {

// Unsaved work kept in a recovery file on the way out, and one line for
// standard error saying why the program stopped and where the work is.
ProgramOutcome EndAfterError(Shared& s, const std::string& what) {
  ProgramOutcome outcome;
  outcome.status = 1;
  std::string problem;
  const std::optional<std::string> kept =
      WriteRecoveryFile(s, std::time(nullptr), &problem);
  const std::string kept_report = RecoveryReport(kept.value_or(""), problem);
  constexpr std::string_view kPrefix = "halvero: ";
  outcome.report = std::string(kPrefix) + "stopped by an unexpected error";
  if (!what.empty()) outcome.report += " (" + VisibleText(what) + ")";
  if (kept_report.starts_with(kPrefix)) {
    outcome.report += "; " + kept_report.substr(kPrefix.size());
  }
  return outcome;
}

}  // namespace

ProgramOutcome RunProgramToEnd(Shared& s, const HubRoutines& routines) {
  ProgramOutcome outcome;
  try {
    RunProgram(s, routines);
  } catch (const ProgramEnd&) {
    s.console.Flush();
    outcome.report = RecoveryReport(s.recovery_path, s.recovery_problem);
  } catch (const EndSignal& e) {
    outcome.status = 128 + e.signal;
    std::string problem;
    const std::optional<std::string> kept =
        WriteRecoveryFile(s, std::time(nullptr), &problem);
    outcome.report = RecoveryReport(kept.value_or(""), problem);
  } catch (const std::exception& e) {
    // A table index out of range and the like: a fault of ours, but the
    // user's typing is kept all the same.
    outcome = EndAfterError(s, e.what());
  } catch (...) {
    outcome = EndAfterError(s, "");
  }
  return outcome;
}

void RunProgram(Shared& s, const HubRoutines& routines) {
  auto hub = std::make_shared<HubContext>(s, routines);
  StartUp(*hub, hub);
  for (;;) {
    try {
      MainMenuOnce(*hub);
    } catch (const SaveCancelled&) {
      // F3 outside a grid screen, left without saving: the menu is rebuilt.
    }
  }
}

}  // namespace halvero
