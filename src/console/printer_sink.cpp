#include "console/printer_sink.h"

#include <cups/cups.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>

#include "console/file_service.h"
#include "console/pdf_report.h"
#include "console/printer_text.h"
#include "console/scoped_fd.h"

namespace halvero {
namespace {

std::string SystemWords(int err) { return std::strerror(err); }

// ---------------------------------------------------------------------------
// A text file (the text for people) and a PDF. Both are written
// whole to hidden temporary files beside their final names and only then
// renamed, so a report given up leaves nothing under the final names.
class FileSink : public PrinterSink {
 public:
  explicit FileSink(const PrintJob& job)
      : job_(job),
        text_path_(job.file_base + ".txt"),
        pdf_path_(job.file_base + ".pdf") {}
  ~FileSink() override { RemoveTemporaries(); }

  PrinterStatus Step() override {
    switch (step_) {
      case kMakePdf: {
        std::string err;
        if (!PdfFromPrinterText(job_.bytes, ReportPdfInfo(job_), &pdf_, &err)) {
          return {kPrinterOtherFailure, err};
        }
        break;
      }
      case kWriteText:
        if (!text_.Write(text_path_, PrinterTextForPeople(job_.bytes)).ok()) {
          return FileFailure(errno, text_path_);
        }
        break;
      case kWritePdf:
        if (!pdf_file_.Write(pdf_path_, pdf_).ok()) {
          return FileFailure(errno, pdf_path_);
        }
        break;
      case kRenameText:
        if (!text_.Commit().ok()) return FileFailure(errno, text_path_);
        break;
      case kRenamePdf:
        if (!pdf_file_.Commit().ok()) return FileFailure(errno, pdf_path_);
        break;
      default:
        return {};
    }
    ++step_;
    return {};
  }
  bool Done() const override { return step_ == kDone; }
  void Abandon() override {
    RemoveTemporaries();
    // The text file alone would be a report without its PDF.
    if (step_ == kRenamePdf) ::unlink(text_path_.c_str());
    step_ = kDone;
  }
  // "SMITH-summary.txt and .pdf": the two differ only in their ending, and
  // a name in the current directory keeps the line within the screen.
  std::string Where() const override {
    return ShownFromCurrentDirectory(text_path_) + " and .pdf";
  }

 private:
  enum { kMakePdf, kWriteText, kWritePdf, kRenameText, kRenamePdf, kDone };

  void RemoveTemporaries() {
    text_.Discard();
    pdf_file_.Discard();
  }

  PrintJob job_;
  std::string text_path_, pdf_path_;
  StagedFile text_, pdf_file_;
  std::string pdf_;
  int step_ = kMakePdf;
};

// ---------------------------------------------------------------------------
// The printer bytes as they are, to a device (or a FIFO, or a file that
// exists). Opened without blocking, so a printer that is not there or not
// answering is reported instead of hanging the program; each step writes
// what the device takes and the next one goes on from there.
class DeviceSink : public PrinterSink {
 public:
  DeviceSink(std::string path, std::string bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {}
  ~DeviceSink() override { Close(); }

  PrinterStatus Step() override {
    if (done_) return {};
    if (!fd_.valid()) {
      // A printer that goes away while we write must not end the program.
      ::signal(SIGPIPE, SIG_IGN);
      fd_ = ScopedFd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK |
                                               O_NOCTTY | O_CLOEXEC));
      if (!fd_.valid()) return DeviceFailure(errno, path_);
      last_progress_ = Clock::now();
    }
    if (sent_ < bytes_.size()) {
      const std::size_t chunk =
          std::min<std::size_t>(kChunk, bytes_.size() - sent_);
      const ssize_t n = ::write(fd_.get(), bytes_.data() + sent_, chunk);
      if (n > 0) {
        sent_ += static_cast<std::size_t>(n);
        last_progress_ = Clock::now();
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        // Full for now: wait a little for it, then let the caller look at
        // the keyboard before the next step.
        pollfd p{fd_.get(), POLLOUT, 0};
        ::poll(&p, 1, kWaitSliceMs);
        if (Clock::now() - last_progress_ > kAnswerTime) {
          Close();
          return DeviceFailure(ETIMEDOUT, path_);
        }
      } else {
        const int err = n < 0 ? errno : EIO;
        Close();
        return DeviceFailure(err, path_);
      }
      return {};
    }
    Close();
    done_ = true;
    return {};
  }
  bool Done() const override { return done_; }
  void Abandon() override {
    Close();
    done_ = true;
  }
  std::string Where() const override { return path_; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kChunk = 4096;
  static constexpr int kWaitSliceMs = 100;
  static constexpr std::chrono::seconds kAnswerTime{15};

  void Close() { fd_.Close(); }

  std::string path_;
  std::string bytes_;
  ScopedFd fd_;
  std::size_t sent_ = 0;
  bool done_ = false;
  Clock::time_point last_progress_;
};

// ---------------------------------------------------------------------------
// One job on a CUPS queue with the printer text as text/plain. A failure
// before the job is finished cancels it and the next step starts a new one,
// so the queue never prints the report twice or in part.
class CupsSink : public PrinterSink {
 public:
  CupsSink(std::string queue, PrintJob job)
      : queue_(std::move(queue)), job_(std::move(job)) {}
  ~CupsSink() override { Reset(); }

  PrinterStatus Step() override {
    switch (step_) {
      case kConnect: {
        dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT,
                                 queue_.empty() ? nullptr : queue_.c_str(),
                                 nullptr);
        if (dest_ == nullptr) return Failure();
        const char* state =
            cupsGetOption("printer-state", dest_->num_options, dest_->options);
        if (state != nullptr && std::strcmp(state, "5") == 0) {
          Reset();
          return {kPrinterFault, Name() + ": the queue is stopped"};
        }
        // The configured server (CUPS_SERVER, client.conf) serves the
        // queue; the address the queue gives for itself may not.
        info_ = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest_);
        if (info_ == nullptr) return Failure();
        break;
      }
      case kCreateJob:
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest_, info_, &job_id_,
                              job_.title.c_str(), 0,
                              nullptr) != IPP_STATUS_OK) {
          return Failure();
        }
        break;
      case kStartDocument:
        if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest_, info_, job_id_,
                                  job_.title.c_str(), CUPS_FORMAT_TEXT, 0,
                                  nullptr, 1) != HTTP_STATUS_CONTINUE) {
          return Failure();
        }
        break;
      case kWrite: {
        const std::size_t chunk =
            std::min<std::size_t>(kChunk, job_.bytes.size() - sent_);
        if (chunk > 0 &&
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, job_.bytes.data() + sent_,
                                 chunk) != HTTP_STATUS_CONTINUE) {
          return Failure();
        }
        sent_ += chunk;
        if (sent_ < job_.bytes.size()) return {};
        break;
      }
      case kFinish:
        if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest_, info_) !=
            IPP_STATUS_OK) {
          return Failure();
        }
        finished_job_ = job_id_;
        job_id_ = 0;
        Reset();
        step_ = kDone;
        return {};
      default:
        return {};
    }
    ++step_;
    return {};
  }
  bool Done() const override { return step_ == kDone; }
  void Abandon() override {
    Reset();
    step_ = kDone;
  }
  std::string Where() const override {
    std::string where = Name();
    if (finished_job_ > 0) where += ", job " + std::to_string(finished_job_);
    return where;
  }

 private:
  enum { kConnect, kCreateJob, kStartDocument, kWrite, kFinish, kDone };
  static constexpr std::size_t kChunk = 16384;

  std::string Name() const {
    return queue_.empty() ? std::string("the default CUPS queue")
                          : "CUPS queue " + queue_;
  }
  // The failure of the last CUPS call; everything begun is taken back and
  // the next step starts over with a new connection and a new job.
  PrinterStatus Failure() {
    const ipp_status_t status = cupsLastError();
    PrinterStatus s{kPrinterOtherFailure,
                    Name() + ": " + cupsLastErrorString()};
    switch (status) {
      case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      case IPP_STATUS_ERROR_TIMEOUT:
      case IPP_STATUS_ERROR_BUSY:
        s.code = kPrinterTimeout;
        break;
      case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      case IPP_STATUS_ERROR_NOT_FOUND:
      case IPP_STATUS_ERROR_DEVICE:
      case IPP_STATUS_ERROR_TEMPORARY:
      case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        s.code = kPrinterFault;
        break;
      default:
        break;
    }
    Reset();
    return s;
  }
  void Reset() {
    if (job_id_ > 0 && dest_ != nullptr) {
      cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest_, job_id_);
    }
    job_id_ = 0;
    sent_ = 0;
    if (info_ != nullptr) cupsFreeDestInfo(info_);
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
    info_ = nullptr;
    dest_ = nullptr;
    if (step_ != kDone) step_ = kConnect;
  }

  std::string queue_;
  PrintJob job_;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  int job_id_ = 0;
  int finished_job_ = 0;
  std::size_t sent_ = 0;
  int step_ = kConnect;
};

}  // namespace

bool PrinterOffLine(int failure) {
  return failure == kPrinterTimeout || failure == kPrinterFault ||
         failure == kPrinterOutOfPaper;
}

PrinterStatus DeviceFailure(int err, const std::string& path) {
  PrinterStatus s{kPrinterOtherFailure, path + ": " + SystemWords(err)};
  switch (err) {
    case ENXIO:
    case ENODEV:
    case EIO:
    case EBUSY:
    case EPIPE:
    case ENOENT:
      s.code = kPrinterFault;
      break;
    case EAGAIN:
    case ETIMEDOUT:
    case ECONNREFUSED:
      s.code = kPrinterTimeout;
      break;
    default:
      break;
  }
  return s;
}

PrinterStatus FileFailure(int err, const std::string& path) {
  if (err == ENOENT || err == ENOTDIR) {
    return {kPrinterOtherFailure, path + ": " + SystemWords(err)};
  }
  return DeviceFailure(err, path);
}

PdfInfo ReportPdfInfo(const PrintJob& job) {
  PdfInfo info;
  info.title = job.title;
  info.creator = std::string("HALVERO ") + HALVERO_VERSION;
  info.created = std::time(nullptr);
  info.case_name = job.case_name;
  return info;
}

std::unique_ptr<PrinterSink> MakePrinterSink(const std::string& destination,
                                             const PrintJob& job) {
  if (destination.empty()) return std::make_unique<FileSink>(job);
  if (destination == "cups") return std::make_unique<CupsSink>("", job);
  if (destination.rfind("cups:", 0) == 0) {
    return std::make_unique<CupsSink>(destination.substr(5), job);
  }
  return std::make_unique<DeviceSink>(destination, job.bytes);
}

PrinterStatus PrintWithoutRetry(PrinterSink& sink) {
  while (!sink.Done()) {
    PrinterStatus s = sink.Step();
    if (!s.ok()) {
      sink.Abandon();
      return s;
    }
  }
  return {};
}

}  // namespace halvero
