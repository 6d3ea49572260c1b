#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

namespace halvero {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
  bool full_screen = false;
  std::string printer;
};

Outcome Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "halvero");
  Outcome run;
  std::ostringstream out, err;
  run.status =
      RunCommandLine(static_cast<int>(args.size()), args.data(), out, err,
                     std::nullopt, [&run](const std::string& printer) {
                       run.full_screen = true;
                       run.printer = printer;
                       return 7;
                     });
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CommandLineTest, NoCommandRunsTheFullScreenWithItsPrinter) {
  ::unsetenv(kPrinterVariable);
  Outcome run = Parse({});
  EXPECT_TRUE(run.full_screen);
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.printer, "");
  run = Parse({"--printer", "cups:Office"});
  EXPECT_EQ(run.printer, "cups:Office");
  ::setenv(kPrinterVariable, "/dev/usb/lp0", 1);
  EXPECT_EQ(Parse({}).printer, "/dev/usb/lp0");
  EXPECT_EQ(Parse({"--printer", "cups"}).printer, "cups");  // option wins
  ::unsetenv(kPrinterVariable);
}

TEST(CommandLineTest, HelpAndVersion) {
  Outcome run = Parse({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.full_screen);
  // Each command's options too, for the man page.
  for (const char* text :
       {"export", "import", "--printer", "--version", "--detailed", "--force",
        "--format", "--codeword-file"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  run = Parse({"export", "--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"--codeword-file", "--format", "--output"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(run.out.find("--force"), std::string::npos) << "import's option";
  run = Parse({"import", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--force"), std::string::npos);
  run = Parse({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string("halvero ") + HALVERO_VERSION + "\n");
}

TEST(CommandLineTest, WrongUsageExitsTwo) {
  const std::vector<std::vector<const char*>> cases = {
      {"frobnicate"},
      {"--colour"},
      {"export"},
      {"export", "A.ATT", "--format", "xml"},
      {"export", "A.ATT", "--codeword", "TuLiP"},  // never on the command line
      {"import", "a.json"},                        // no output
      {"export", "A.ATT", "import", "b.json"},
  };
  for (const auto& args : cases) {
    const Outcome run = Parse(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_FALSE(run.full_screen);
    EXPECT_EQ(run.err.rfind("halvero: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace halvero
