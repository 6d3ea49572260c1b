// Where a report's printer bytes go: a text file and a PDF (the default), a
// CUPS queue through libcups, or a device path. Delivery runs in steps so
// that a failed step can be tried again after the user has seen the error
// screen and fixed the printer: the report goes on from where it stopped,
// nothing sent twice or skipped. No shell or other process is started.
#ifndef HALVERO_CONSOLE_PRINTER_SINK_H_
#define HALVERO_CONSOLE_PRINTER_SINK_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "console/io_status.h"
#include "console/pdf_report.h"

namespace halvero {

// Printer failure numbers: the printer did not answer in time, a device
// fault, out of paper; anything else has another number.
constexpr int kPrinterTimeout = 24;
constexpr int kPrinterFault = 25;
constexpr int kPrinterOutOfPaper = 27;
constexpr int kPrinterOtherFailure = 99;

// The code is 0 when the step went well, else a printer failure number; the
// message is the system's own words, for the user.
using PrinterStatus = IoStatus<int>;

// Off line, busy, stopped, not there: the user can fix it and go on.
bool PrinterOffLine(int failure);

// A failed system call of a printer device: `path` names it in the reason.
// ENXIO, ENODEV, EIO, EBUSY, EPIPE and a missing device are device faults;
// EAGAIN, ETIMEDOUT and ECONNREFUSED a printer that did not answer; anything
// else (no permission, disk full) is another failure.
PrinterStatus DeviceFailure(int err, const std::string& path);
// The same for a report file: a missing directory is not a printer fault.
PrinterStatus FileFailure(int err, const std::string& path);

struct PrintJob {
  std::string title;  // the document's name in a queue and in the PDF
  std::string bytes;  // exactly what the line printer receives
  // Report files: the path without ".txt"/".pdf" ("/home/a/SMITH-summary").
  std::string file_base;
  std::string case_name{};  // "SMITH"; "" for a case never saved
  // Who the parties are, from the case's details ("HIS is John Doe, HERS
  // is Mary Doe", UTF-8 already made visible); "" when it names nobody.
  std::string parties{};
};

// What the PDF of a report says about itself, made now.
PdfInfo ReportPdfInfo(const PrintJob& job);

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Performs the next step of the delivery. After a failure the same step
  // is performed again by the next call.
  virtual PrinterStatus Step() = 0;
  virtual bool Done() const = 0;
  // Gives the report up: what was begun is taken back (temporary files
  // removed, an unfinished CUPS job cancelled); nothing is left under the
  // final file name.
  virtual void Abandon() = 0;
  // Where the report went (or goes), in words for the status line.
  virtual std::string Where() const = 0;

  // Asked again and again while a step waits for the printer: true cuts the
  // wait short, and the step returns without a failure, to be done again
  // once the caller has seen to what wanted the program (a hot key, a
  // signal). It must not throw.
  void SetInterrupt(std::function<bool()> wanted) {
    interrupt_ = std::move(wanted);
  }

  // What a wait for the printer measures its time by: the steady clock,
  // unless a test gives one that runs faster.
  using Clock = std::chrono::steady_clock;
  void SetClock(std::function<Clock::time_point()> now) {
    now_ = std::move(now);
  }

 protected:
  bool InterruptWanted() const { return interrupt_ && interrupt_(); }
  Clock::time_point Now() const { return now_ ? now_() : Clock::now(); }

 private:
  std::function<bool()> interrupt_;
  std::function<Clock::time_point()> now_;
};

// "" (a text file and a PDF at job.file_base), "cups" (the default
// destination), "cups:QUEUE", or a device path.
std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination,
                                             const PrintJob& job);

// Runs every step; at the first failure gives the report up and returns it.
PrinterStatus PrintWithoutRetry(PrinterSink& sink);

}  // namespace halvero

#endif  // HALVERO_CONSOLE_PRINTER_SINK_H_
