#include "reports/support_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvero {
namespace {

// The worksheet's line for `label`.
std::string LineOf(const std::vector<std::string>& lines,
                   const std::string& label) {
  for (const std::string& line : lines) {
    if (line.starts_with(label)) return line;
  }
  ADD_FAILURE() << label;
  return "";
}

// The three figures end at columns 52, 66 and 80 under their headings; a
// figure too wide for its column takes room from the label and every
// figure stays whole, a blank before it, inside the 80 columns.
TEST(SupportTextTest, FiguresStayWholeInTheirColumns) {
  SupportResult r;
  r.state = "NY";
  r.worksheet = {
      {"Income", LineKind::kAmount, 5763912, 2819064, 8582976},
      {"Income of a very rich payer, and a long label", LineKind::kAmount,
       179999653452, 2188692, 180001842144},
      {"Every figure at the program's limit", LineKind::kAmount, 99999999999999,
       99999999999999, 199999999999998},
  };
  const std::vector<std::string> lines =
      SupportLines(r, "C", *ParseSupportDate("2026-12-14"));
  const std::string heading = LineOf(lines, "Worksheet (a year)");
  // Each heading ends where its figures end: HIS at 52, HERS at 66.
  EXPECT_EQ(heading.find("HIS"), 49u);
  EXPECT_EQ(heading.find("HERS"), 62u);
  EXPECT_EQ(heading.size(), 80u);
  EXPECT_EQ(LineOf(lines, "Income "), "Income" + std::string(32, ' ') +
                                          "     57,639.12     28,190.64"
                                          "     85,829.76");
  EXPECT_TRUE(LineOf(lines, "Income of")
                  .ends_with(" 1,799,996,534.52     21,886.92 "
                             "1,800,018,421.44"));
  EXPECT_TRUE(LineOf(lines, "Every")
                  .ends_with(" 999,999,999,999.99 999,999,999,999.99 "
                             "1,999,999,999,999.98"));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace halvero
