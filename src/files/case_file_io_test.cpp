#include "files/case_file_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace halvero {
namespace {

std::string Padded(std::string s) {
  s.resize(kLabelBytes, ' ');
  return s;
}

// A case with a value in every kind of cell the file holds: WORK lines with
// labels (one with a code-page-437 byte), negative amounts, cents, DATA
// amounts, deductions and tax tables. Annual amounts are Monthly x 12, as the
// file rebuilds them.
CaseFile FullCase() {
  CaseFile c;
  PutRowLabels(c);
  for (int r = 1; r <= 8; ++r) {
    for (int line = 1; line <= r; ++line) {
      const double m = r * 10.25 + line * 0.01;
      c.children_table(r, kMonthly, line) = m;
      c.children_table(r, kAnnual, line) = m * 12;
      c.children_labels(r, line) = Padded("Kid item " + std::to_string(line));
    }
    c.children_table(r, kMonthly, kDataLine) = r * 83.33;
    c.children_table(r, kAnnual, kDataLine) = r * 83.33 * 12;
  }
  c.children_labels(2, 1) = Padded("Caf\x82 lunches");
  for (int r = 1; r <= 11; ++r) {
    const int lines = r == 4 ? 20 : r % 3;
    for (int line = 1; line <= lines; ++line) {
      c.assets_table(r, kCommon, line) = 1000.5 * line;
      c.assets_table(r, kHisOwner, line) = -250.75;
      c.assets_table(r, kHersOwner, line) = line == 2 ? 0 : 12.34;
      c.assets_labels(r, line) = Padded("Asset line " + std::to_string(line));
    }
    c.assets_table(r, kCommon, kDataLine) = r > 7 ? -5000.0 * r : 7000.0 * r;
    c.assets_table(r, kHisOwner, kDataLine) = 100.01 * r;
    c.assets_table(r, kHersOwner, kDataLine) = -0.01 * r;
  }
  for (int r = 1; r <= 20; ++r) {
    const int lines = r == 20 ? 20 : r % 4;
    for (int line = 1; line <= lines; ++line) {
      for (int p = kHis; p <= kHers; ++p) {
        const double m = (p == kHis ? 1 : -1) * (r * 3.5 + line);
        c.financials_table(r, p, kMonthly, line) = m;
        c.financials_table(r, p, kAnnual, line) = m * 12;
      }
      c.financials_labels(r, line) = Padded("Fin " + std::to_string(r));
    }
    for (int p = kHis; p <= kHers; ++p) {
      const double m = (r > 3 ? -1 : 1) * (r * 111.11 + p);
      c.financials_table(r, p, kMonthly, kDataLine) = m;
      c.financials_table(r, p, kAnnual, kDataLine) = m * 12;
    }
  }
  c.deductions_table(1, kHis) = 1991;
  for (int line = 2; line <= 19; ++line) {
    c.deductions_table(line, kHis) = line * 100.5;
    c.deductions_table(line, kHers) = line * 7.0;
  }
  for (int r = 1; r <= 15; ++r) {
    for (int col = 1; col <= 6; ++col)
      c.tax_rate_table(r, col) = r * 0.01 + col;
  }
  ComputeWorkLineCounts(c);
  return c;
}

TEST(CaseFileIoTest, CheckValues) {
  struct Case {
    std::string codeword;
    float expected;
  };
  const Case cases[] = {
      {"", 7},        // empty codeword
      {"a", 11},      // 97 % 97 = 0, bumped
      {"b", 12},      // 98 % 97 = 1, bumped
      {"AB", 34},     // 131 % 97
      {"TuLiP", 74},  // 462 % 97
      {"PiLuT", 74},  // same characters, another order
      {"tulip", 73},  // letter case counts: 558 % 97
      {std::string(100, 'z'), static_cast<float>(12200 % 97)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeCheckValue(c.codeword), c.expected) << c.codeword;
  }
}

TEST(CaseFileIoTest, RoundTripKeepsEveryValue) {
  const CaseFile original = FullCase();
  for (const std::string codeword : {"", "TuLiP", "a much longer codeword"}) {
    const std::string bytes = WriteCaseFile(codeword, original);
    CaseFile read;
    PutRowLabels(read);
    ASSERT_EQ(ReadCaseFile(bytes, codeword, read), ReadResult::kAccepted);
    EXPECT_TRUE(read == original) << "codeword '" << codeword << "'";
    EXPECT_EQ(read.children_labels(2, 1), Padded("Caf\x82 lunches"));
    EXPECT_EQ(read.assets_table(4, kCommon, 20), 1000.5 * 20);
    EXPECT_EQ(read.financials_work_lines(20), 20);
  }
}

TEST(CaseFileIoTest, ByteLayout) {
  CaseFile c;
  c.children_table(1, kMonthly, kDataLine) = 1.5;
  c.tax_rate_table(15, 6) = -2.25;
  const std::string bytes = WriteCaseFile("TuLiP", c);
  const std::size_t n = 74, d = kDataOffset;
  ASSERT_EQ(bytes.size(), n + d + 3 + kFixedBlockBytes);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x94\x42", 4));  // 74.0f
  EXPECT_EQ(bytes.substr(4, n + d - 5), std::string(n + d - 5, '\0'));
  EXPECT_EQ(bytes.substr(n + d - 1, 4), std::string(4, '\0'));  // reserved
  // First row: count 0.0f, then Monthly 1.5 as a little-endian double.
  EXPECT_EQ(bytes.substr(n + d + 3, 12),
            std::string("\0\0\0\0\0\0\0\0\0\0\xf8\x3f", 12));
  // The file ends with the last tax-table cell.
  EXPECT_EQ(bytes.substr(bytes.size() - 8),
            std::string("\0\0\0\0\0\0\x02\xc0", 8));
}

TEST(CaseFileIoTest, FileSizes) {
  struct Case {
    int children, assets, financials;
  };
  for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0},
                        Case{0, 0, 1}, Case{3, 20, 7}}) {
    for (const std::string codeword : {"", "AB", "TuLiP"}) {
      CaseFile c;
      c.children_work_lines(1) = static_cast<float>(k.children);
      c.assets_work_lines(11) = static_cast<float>(k.assets);
      c.financials_work_lines(20) = static_cast<float>(k.financials);
      const std::size_t n =
          static_cast<std::size_t>(ComputeCheckValue(codeword));
      EXPECT_EQ(WriteCaseFile(codeword, c).size(),
                n + kDataOffset + 3 + 1820 + 38 * k.children + 54 * k.assets +
                    46 * k.financials)
          << k.children << " " << k.assets << " " << k.financials;
    }
  }
}

TEST(CaseFileIoTest, AnnualRebuiltFromMonthly) {
  CaseFile c;
  // 1,000.00 a year is 83.33 a month, which comes back as 999.96 a year.
  c.children_table(1, kAnnual, kDataLine) = 1000.00;
  c.children_table(1, kMonthly, kDataLine) = 83.33;
  c.financials_table(1, kHers, kAnnual, 3) = 1000.00;
  c.financials_table(1, kHers, kMonthly, 3) = 83.33;
  ComputeWorkLineCounts(c);
  CaseFile read;
  ASSERT_EQ(ReadCaseFile(WriteCaseFile("", c), "", read),
            ReadResult::kAccepted);
  EXPECT_NEAR(read.children_table(1, kAnnual, kDataLine), 999.96, 1e-9);
  EXPECT_EQ(read.children_table(1, kMonthly, kDataLine), 83.33);
  EXPECT_NEAR(read.financials_table(1, kHers, kAnnual, 3), 999.96, 1e-9);
  EXPECT_EQ(read.financials_work_lines(1), 3);
}

TEST(CaseFileIoTest, LabelsAreThirtyBytes) {
  CaseFile c;
  c.assets_table(1, kCommon, 1) = 5;
  c.assets_labels(1, 1) = "Forty acres and a very fine mule";  // 32
  c.assets_table(1, kCommon, 2) = 6;
  c.assets_labels(1, 2) = "Boat";
  c.assets_table(1, kCommon, 3) = 7;
  c.assets_labels(1, 3) = "12345678901234567890123456789012345";  // 35
  ComputeWorkLineCounts(c);
  CaseFile read;
  ASSERT_EQ(ReadCaseFile(WriteCaseFile("x", c), "x", read),
            ReadResult::kAccepted);
  EXPECT_EQ(read.assets_labels(1, 1), "Forty acres and a very fine mu");
  EXPECT_EQ(read.assets_labels(1, 2), "Boat" + std::string(26, ' '));
  EXPECT_EQ(read.assets_labels(1, 3), "123456789012345678901234567890");
}

TEST(CaseFileIoTest, TrailingLabelOnlyLinesAreNotWritten) {
  CaseFile c;
  c.children_table(3, kAnnual, 1) = 120;
  c.children_table(3, kMonthly, 1) = 10;
  c.children_labels(3, 1) = "Shoes";
  c.children_labels(3, 2) = "Label without amount";
  ComputeWorkLineCounts(c);
  const std::string bytes = WriteCaseFile("", c);
  EXPECT_EQ(bytes.size(), 7 + kDataOffset + 3 + 1820 + 38);
  EXPECT_EQ(bytes.find("Label without"), std::string::npos);
}

TEST(CaseFileIoTest, CodewordsWithTheSameSumOpenEachOthersFiles) {
  const CaseFile original = FullCase();
  struct Case {
    std::string saved, typed;
    ReadResult expected;
  };
  const Case cases[] = {
      {"TuLiP", "PiLuT", ReadResult::kAccepted},
      {"TuLiP", "TuLiP", ReadResult::kAccepted},
      {"ab", "ba", ReadResult::kAccepted},
      {"", "", ReadResult::kAccepted},
      {"a", std::string(1, '\x0b'),
       ReadResult::kAccepted},             // both bumped to 11
      {"a", "aa", ReadResult::kAccepted},  // 97 and 194 both reduce to 0
      {"TuLiP", "tulip", ReadResult::kWrongCodeword},
      {"TuLiP", "", ReadResult::kWrongCodeword},
      {"", "x", ReadResult::kWrongCodeword},
  };
  for (const Case& k : cases) {
    CaseFile read;
    PutRowLabels(read);
    const CaseFile before = read;
    const ReadResult result =
        ReadCaseFile(WriteCaseFile(k.saved, original), k.typed, read);
    EXPECT_EQ(result, k.expected) << k.saved << " / " << k.typed;
    if (result == ReadResult::kAccepted) {
      EXPECT_TRUE(read == original);
    } else {
      EXPECT_TRUE(read == before);
    }
  }
}

TEST(CaseFileIoTest, GapIsNeverRead) {
  const CaseFile original = FullCase();
  std::string bytes = WriteCaseFile("TuLiP", original);
  // Anything in the gap and the reserved field is accepted.
  for (std::size_t i = 4; i < 74 + kDataOffset + 3; ++i) bytes[i] = '\xff';
  CaseFile read;
  PutRowLabels(read);
  ASSERT_EQ(ReadCaseFile(bytes, "TuLiP", read), ReadResult::kAccepted);
  EXPECT_TRUE(read == original);
}

TEST(CaseFileIoTest, WorkLinesBeyondTheCountAreCleared) {
  CaseFile in_memory = FullCase();
  CaseFile saved;
  PutRowLabels(saved);
  saved.children_table(1, kAnnual, 1) = 12;
  saved.children_table(1, kMonthly, 1) = 1;
  saved.children_labels(1, 1) = Padded("Only line");
  ComputeWorkLineCounts(saved);
  ASSERT_EQ(ReadCaseFile(WriteCaseFile("", saved), "", in_memory),
            ReadResult::kAccepted);
  EXPECT_TRUE(in_memory == saved);
  EXPECT_EQ(in_memory.children_labels(8, 8), "");
  EXPECT_EQ(in_memory.assets_table(4, kCommon, 20), 0);
  EXPECT_EQ(in_memory.financials_labels(20, 20), "");
}

TEST(CaseFileIoTest, CountsOutOfRangeAreWrittenWithinIt) {
  CaseFile c;
  c.children_work_lines(1) = 25;
  c.assets_work_lines(1) = -3;
  c.financials_work_lines(1) = std::numeric_limits<float>::quiet_NaN();
  const std::string bytes = WriteCaseFile("", c);
  EXPECT_EQ(bytes.size(), 7 + kDataOffset + 3 + 1820 + 20 * 38);
  CaseFile read;
  ASSERT_EQ(ReadCaseFile(bytes, "", read), ReadResult::kAccepted);
  EXPECT_EQ(read.children_work_lines(1), 20);
  EXPECT_EQ(read.assets_work_lines(1), 0);
  EXPECT_EQ(read.financials_work_lines(1), 0);
}

// Like a crash in the middle of a save: every shorter file is refused and
// the case in memory stays as it was.
TEST(CaseFileIoTest, TruncatedFilesAreRefusedAtEveryLength) {
  const std::string bytes = WriteCaseFile("TuLiP", FullCase());
  CaseFile in_memory;
  PutRowLabels(in_memory);
  in_memory.children_table(1, kMonthly, kDataLine) = 42;
  const CaseFile before = in_memory;
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    const ReadResult result = ReadCaseFile(
        std::string_view(bytes).substr(0, len), "TuLiP", in_memory);
    ASSERT_EQ(result, ReadResult::kDamaged) << "length " << len;
    ASSERT_TRUE(in_memory == before) << "length " << len;
  }
}

// A case is told from other files without its codeword: under every
// codeword, whole; never cut short, nor text that starts like one.
TEST(CaseFileIoTest, CaseFilesAreToldWithoutTheirCodeword) {
  for (const std::string codeword : {"", "a", "TuLiP", "tulip", "zz"}) {
    const std::string bytes = WriteCaseFile(codeword, FullCase());
    EXPECT_TRUE(IsCaseFile(bytes)) << codeword;
    EXPECT_FALSE(IsCaseFile(std::string_view(bytes).substr(0, 4000)))
        << codeword;
  }
  std::string text = "section,label,annual,monthly\r\n";
  text.resize(40000, 'x');
  std::string bad_check = WriteCaseFile("TuLiP", FullCase());
  bad_check.replace(0, 4, 4, '\0');  // check value 0: no codeword gives it
  for (const std::string& other : {std::string(), std::string("{}"), text,
                                   std::string(40000, '\0'), bad_check}) {
    EXPECT_FALSE(IsCaseFile(other)) << other.size();
  }
}

void PutFloatAt(std::string& bytes, std::size_t offset, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<char>(bits >> (8 * i));
}

void PutDoubleAt(std::string& bytes, std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i)
    bytes[offset + i] = static_cast<char>(bits >> (8 * i));
}

TEST(CaseFileIoTest, BadCountsAndAmountsAreRefused) {
  CaseFile saved;  // no WORK lines: first count at N + D + 3, amount after it
  const std::size_t first_count = 7 + kDataOffset + 3;
  const float counts[] = {21,
                          -1,
                          2.5,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          1e30f};
  for (float count : counts) {
    std::string bytes = WriteCaseFile("", saved);
    // Enough bytes follow for a real count, so only the count is at fault.
    bytes.append(40 * 54, '\0');
    PutFloatAt(bytes, first_count, count);
    CaseFile in_memory = FullCase();
    const CaseFile before = in_memory;
    EXPECT_EQ(ReadCaseFile(bytes, "", in_memory), ReadResult::kDamaged)
        << count;
    EXPECT_TRUE(in_memory == before) << count;
  }
  const double amounts[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e12,
                            -1e300};
  for (double amount : amounts) {
    std::string bytes = WriteCaseFile("", saved);
    PutDoubleAt(bytes, bytes.size() - 8, amount);  // last tax-table cell
    CaseFile in_memory = FullCase();
    const CaseFile before = in_memory;
    EXPECT_EQ(ReadCaseFile(bytes, "", in_memory), ReadResult::kDamaged)
        << amount;
    EXPECT_TRUE(in_memory == before);
  }
}

}  // namespace
}  // namespace halvero
