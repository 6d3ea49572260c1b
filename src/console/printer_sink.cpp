#include "console/printer_sink.h"

#include <cups/cups.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
// A text file (the text for people) and a PDF. Both are written whole to
// hidden temporary files beside their final names and only then take those
// names, together: a report given up leaves the files that were there
// before as they were, and nothing new under the final names.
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
      case kCommit: {
        StagedFile* const files[] = {&text_, &pdf_file_};
        std::size_t failed = 0;
        if (!StagedFile::CommitTogether(files, &failed).ok()) {
          return FileFailure(errno, failed == 0 ? text_path_ : pdf_path_);
        }
        break;
      }
      default:
        return {};
    }
    ++step_;
    return {};
  }
  bool Done() const override { return step_ == kDone; }
  void Abandon() override {
    RemoveTemporaries();
    step_ = kDone;
  }
  // "SMITH-summary.txt and .pdf": the two differ only in their ending, and
  // a name in the current directory keeps the line within the screen.
  std::string Where() const override {
    return ShownFromCurrentDirectory(text_path_) + " and .pdf";
  }

 private:
  enum { kMakePdf, kWriteText, kWritePdf, kCommit, kDone };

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
// what the device takes and the next one goes on from there. Bytes a FIFO
// holds are not yet delivered: the report is sent only once its reader has
// taken them all, and what a reader that goes away leaves in the FIFO is
// sent again, from the first byte it did not read.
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
      struct stat st {};
      fifo_ = ::fstat(fd_.get(), &st) == 0 && S_ISFIFO(st.st_mode);
      unread_ = 0;
      last_progress_ = Clock::now();
    }
    if (sent_ < bytes_.size()) return Write();
    if (fifo_) {
      const std::size_t unread = Unread();
      if (unread > 0) {
        if (unread < unread_) last_progress_ = Clock::now();
        unread_ = unread;
        return Wait(0);
      }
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

  PrinterStatus Write() {
    const std::size_t chunk =
        std::min<std::size_t>(kChunk, bytes_.size() - sent_);
    const ssize_t n = ::write(fd_.get(), bytes_.data() + sent_, chunk);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      last_progress_ = Clock::now();
      return {};
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Wait(POLLOUT);
    return Lost(n < 0 ? errno : EIO);
  }

  // Waits a little for the device (`events`: room to write; 0: a FIFO's
  // reader taking what it holds), then lets the caller look at the keyboard
  // before the next step. A device that does not answer keeps its place:
  // the step after the failure goes on waiting.
  PrinterStatus Wait(short events) {
    pollfd p{fd_.get(), events, 0};
    ::poll(&p, 1, kWaitSliceMs);
    if (fifo_ && (p.revents & POLLERR) != 0) return Lost(EPIPE);
    if (Clock::now() - last_progress_ > kAnswerTime) {
      last_progress_ = Clock::now();
      return DeviceFailure(ETIMEDOUT, path_);
    }
    return {};
  }

  // The bytes a FIFO holds that its reader has not taken.
  std::size_t Unread() const {
    int n = 0;
    if (!fifo_ || ::ioctl(fd_.get(), FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
  }

  // The device failed or its reader went away: what a FIFO still holds
  // reached nobody and is sent again once it is back.
  PrinterStatus Lost(int err) {
    sent_ -= std::min(sent_, Unread());
    Close();
    return DeviceFailure(err, path_);
  }

  void Close() { fd_.Close(); }

  std::string path_;
  std::string bytes_;
  ScopedFd fd_;
  bool fifo_ = false;
  std::size_t sent_ = 0;    // written; for a FIFO, some may still be unread
  std::size_t unread_ = 0;  // in the FIFO at the last look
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
