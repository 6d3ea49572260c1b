#include "console/printer_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/printer_text.h"
#include "files/files_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> DirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A label's control codes: only a printer gets them as they are.
PrintJob Job(const fs::path& base) {
  PrinterText p;
  p.WriteLine("first page \x1b[2J\x1b]0;x\x07");
  p.FormFeed();
  p.WriteLine("second page");
  p.FormFeed();
  return {"HALVERO test", p.Take(), base.string()};
}

class PrinterSinkTest : public TempDirTest {};

TEST_F(PrinterSinkTest, FilesAreTheTextForPeopleAndItsPdf) {
  const PrintJob job = Job(dir_ / "SMITH-summary");
  std::unique_ptr<PrinterSink> sink = MakePrinterSink("", job);
  ASSERT_TRUE(PrintWithoutRetry(*sink).ok());
  // Named from the current directory (the test's own), the PDF by its
  // ending only.
  EXPECT_EQ(sink->Where(), "SMITH-summary.txt and .pdf");
  EXPECT_EQ(ReadFile(dir_ / "SMITH-summary.txt"),
            "first page ←[2J←]0;x•\n\f\nsecond page\n\f\n");
  EXPECT_EQ(ReadFile(dir_ / "SMITH-summary.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(
      DirectoryNames(dir_),
      (std::vector<std::string>{"SMITH-summary.pdf", "SMITH-summary.txt"}));
}

TEST_F(PrinterSinkTest, FailedFilesLeaveNothingBehind) {
  // The PDF's name is taken by a directory: the text is whole on disk, but
  // the report is given up and both names stay as they were.
  MakeDir("R.pdf");
  std::unique_ptr<PrinterSink> sink = MakePrinterSink("", Job(dir_ / "R"));
  PrinterStatus s = PrintWithoutRetry(*sink);
  EXPECT_EQ(s.code, kPrinterOtherFailure);
  EXPECT_FALSE(PrinterOffLine(s.code));
  EXPECT_NE(s.message.find("R.pdf"), std::string::npos) << s.message;
  EXPECT_EQ(DirectoryNames(dir_), std::vector<std::string>{"R.pdf"});

  // A directory that is not there is not a printer to switch on.
  sink = MakePrinterSink("", Job(dir_ / "missing" / "R"));
  s = PrintWithoutRetry(*sink);
  EXPECT_EQ(s.code, kPrinterOtherFailure);
  EXPECT_NE(s.message.find("No such file or directory"), std::string::npos)
      << s.message;
}

TEST_F(PrinterSinkTest, FifoWithoutReaderIsOffLineAndGoesOnOnceReadFrom) {
  const std::string fifo = (dir_ / "lp0").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const PrintJob job = Job(dir_ / "unused");
  std::unique_ptr<PrinterSink> sink = MakePrinterSink(fifo, job);
  PrinterStatus s = sink->Step();
  EXPECT_TRUE(PrinterOffLine(s.code)) << s.message;
  EXPECT_EQ(s.code, kPrinterFault);
  // Still off line when tried again.
  EXPECT_TRUE(PrinterOffLine(sink->Step().code));

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  while (!sink->Done()) ASSERT_TRUE(sink->Step().ok());
  std::string got(4096, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  ASSERT_GT(n, 0);
  got.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(got, job.bytes);  // once, CR LF and form feeds as they are
  EXPECT_EQ(sink->Where(), fifo);
}

TEST_F(PrinterSinkTest, DeviceFailuresAreNumbered) {
  struct Case {
    std::string device;
    int failure;
  };
  const Case cases[] = {
      {"/dev/full", kPrinterOtherFailure},              // disk full
      {(dir_ / "no-such-lp").string(), kPrinterFault},  // not there
  };
  for (const Case& c : cases) {
    std::unique_ptr<PrinterSink> sink = MakePrinterSink(c.device, Job(dir_));
    PrinterStatus s = PrintWithoutRetry(*sink);
    EXPECT_EQ(s.code, c.failure) << c.device << ": " << s.message;
    EXPECT_EQ(s.message.rfind(c.device + ": ", 0), 0u) << s.message;
  }
  EXPECT_FALSE(fs::exists(dir_ / "no-such-lp"));
}

TEST(PrinterFailureTest, ErrnoToFailureNumber) {
  struct Case {
    int err;
    int device;
    int file;
  };
  const Case cases[] = {
      {ENXIO, kPrinterFault, kPrinterFault},
      {ENODEV, kPrinterFault, kPrinterFault},
      {EIO, kPrinterFault, kPrinterFault},
      {EBUSY, kPrinterFault, kPrinterFault},
      {EAGAIN, kPrinterTimeout, kPrinterTimeout},
      {ETIMEDOUT, kPrinterTimeout, kPrinterTimeout},
      {ECONNREFUSED, kPrinterTimeout, kPrinterTimeout},
      {ENOENT, kPrinterFault, kPrinterOtherFailure},
      {EACCES, kPrinterOtherFailure, kPrinterOtherFailure},
      {ENOSPC, kPrinterOtherFailure, kPrinterOtherFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceFailure(c.err, "x").code, c.device) << c.err;
    EXPECT_EQ(FileFailure(c.err, "x").code, c.file) << c.err;
  }
}

}  // namespace
}  // namespace halvero
