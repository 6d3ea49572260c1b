#include "reports/print_reports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/files_test_support.h"
#include "console/keys.h"
#include "console/printer_text.h"
#include "console/script_terminal.h"
#include "reports/report_test_support.h"
#include "reports/report_text.h"
#include "widgets/menu_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A script terminal that, once the script is used up and the program waits
// for a key, first runs `when_waiting` (which may queue more keys).
class WaitingTerminal : public ScriptTerminal {
 public:
  std::function<void()> when_waiting;
  std::optional<InputEvent> Poll(int timeout_ms) override {
    if (timeout_ms > 0 && empty() && when_waiting) {
      auto hook = std::move(when_waiting);
      when_waiting = nullptr;
      hook();
    }
    return ScriptTerminal::Poll(timeout_ms);
  }
};

class PrintReportsTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    s_.case_file = SampleCase();
    // The main menu's cyan behind the print menu.
    con_.SetColours(3, 3);
    con_.ClearScreen();
    int mouse = 0;
    con_.MouseReset(mouse);
  }
  // Runs PrintReports until it returns; false when it was still waiting
  // for a key when the script ran out.
  bool Print() {
    try {
      PrintReports(s_);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
  std::string Message(int row) const {
    return term_.shown().RowText(row).substr(49, 29);
  }
  void ExpectMessageCleared() const {
    for (int row = 21; row <= 23; ++row) {
      EXPECT_EQ(con_.screen().RowText(row).substr(49, 29),
                std::string(29, ' '));
      EXPECT_EQ(con_.screen().at(row, 50).bg, 3) << row;
    }
  }

  WaitingTerminal term_;
  Console con_{term_};
  Shared s_{con_};
};

TEST(PrintMenuSpecTest, EveryItemItsOwnLetter) {
  ExpectAUsableMenu(PrintMenuSpec(), 24);
}

TEST_F(PrintReportsTest, SummaryLandsAsTextAndPdfNamedAfterTheCase) {
  s_.case_path = "/cases/elsewhere/SAMPLE.ATT";
  const CaseFile before = s_.case_file;
  term_.Type("s");
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(Print());
  ::umask(old_mask);
  // Private to the user, whatever the umask.
  for (const char* name : {"SAMPLE-summary.txt", "SAMPLE-summary.pdf"}) {
    EXPECT_EQ(fs::status(dir_ / name).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  const std::string golden = ReadFile(GoldenPath("sample-summary.txt"));
  EXPECT_EQ(ReadFile(dir_ / "SAMPLE-summary.txt"), golden);
  EXPECT_EQ(ReadFile(dir_ / "SAMPLE-summary.pdf").substr(0, 5), "%PDF-");
  // Named from the current directory, so the line fits the screen.
  EXPECT_EQ(s_.status_line, "Report in SAMPLE-summary.txt and .pdf");
  EXPECT_EQ(s_.case_file, before);
  // The print menu was drawn over the main menu.
  EXPECT_NE(con_.screen().RowText(4).find("PRINT-OUTS AVAILABLE"),
            std::string::npos)
      << con_.screen().RowText(4);
}

TEST_F(PrintReportsTest, DetailedWithoutCaseFileIsNamedHalvero) {
  term_.Type("d");
  ASSERT_TRUE(Print());
  EXPECT_EQ(ReadFile(dir_ / "halvero-detailed.txt"),
            ReadFile(GoldenPath("sample-detailed.txt")));
  EXPECT_TRUE(fs::exists(dir_ / "halvero-detailed.pdf"));
}

TEST_F(PrintReportsTest, LeavingTheMenuPrintsNothing) {
  const std::function<void(ScriptTerminal&)> ways[] = {
      [](ScriptTerminal& t) { t.Type("e"); },
      [](ScriptTerminal& t) { t.Key(kKeyEsc); },
      [](ScriptTerminal& t) { t.Key(81); },  // PgDn
      [](ScriptTerminal& t) { t.Click(12, 40, /*right=*/true); },
      [](ScriptTerminal& t) { t.Key(80).Key(80).Key(kKeyEnter); },
  };
  for (const auto& way : ways) {
    way(term_);
    ASSERT_TRUE(Print());
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(s_.status_line, "");
  }
}

TEST_F(PrintReportsTest, PrinterOffLineGoesOnAfterAKeyFromWhereItStopped) {
  const std::string fifo = (dir_ / "lp0").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  s_.printer = fifo;
  std::string shown[3];
  // The printer takes the bytes as they come, until the report ends.
  std::string got;
  std::thread printer;
  term_.when_waiting = [&] {
    for (int i = 0; i < 3; ++i) shown[i] = Message(21 + i);
    // The printer is switched on, then the user presses a key.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Until the program has opened the FIFO, poll waits: no writer yet is
    // not the end of the report.
    printer = std::thread([&got, reader] {
      char buf[4096];
      for (;;) {
        pollfd p{reader, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN)) break;
      }
      ::close(reader);
    });
    term_.Type("x");
  };
  term_.Type("s");
  const bool printed = Print();
  ASSERT_TRUE(printer.joinable());
  printer.join();
  ASSERT_TRUE(printed);
  EXPECT_EQ(shown[0], " Check if printer is on line ");
  EXPECT_EQ(shown[1], " or out of paper, then ...   ");
  EXPECT_EQ(shown[2], " Press any key to continue   ");
  ExpectMessageCleared();
  EXPECT_EQ(got, SummaryReport(s_.case_file));  // whole, and once
  EXPECT_EQ(s_.status_line, "Report sent to " + fifo);
}

TEST_F(PrintReportsTest, OtherFailureShowsItsMessageAndEscGivesUp) {
  s_.printer = "/dev/full";
  term_.Type("d");
  ASSERT_FALSE(Print());  // waiting at the error screen
  EXPECT_EQ(Message(21), " This error not programmed   ");
  EXPECT_EQ(Message(22), " You will have to start over ");
  EXPECT_EQ(Message(23), " Press any key to continue   ");
  EXPECT_EQ(term_.shown().at(21, 50).fg, 15);
  EXPECT_EQ(term_.shown().at(21, 50).bg, 4);

  // A key tries again (and fails again); Esc gives the report up.
  con_.SetColours(3, 3);
  con_.ClearScreen();
  term_.Type("d").Type("x").Key(kKeyEsc);
  ASSERT_TRUE(Print());
  ExpectMessageCleared();
  EXPECT_EQ(s_.status_line,
            "Report not printed: /dev/full: No space left on device");
}

}  // namespace
}  // namespace halvero
