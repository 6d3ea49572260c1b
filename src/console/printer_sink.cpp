#include "console/printer_sink.h"

#include <cups/cups.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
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
      fd_ = ScopedFd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK |
                                               O_NOCTTY | O_CLOEXEC));
      if (!fd_.valid()) return DeviceFailure(errno, path_);
      struct stat st {};
      fifo_ = ::fstat(fd_.get(), &st) == 0 && S_ISFIFO(st.st_mode);
      unread_ = 0;
      last_progress_ = Now();
    }
    if (sent_ < bytes_.size()) return Write();
    if (fifo_) {
      const std::size_t unread = Unread();
      if (unread > 0) {
        if (unread < unread_) last_progress_ = Now();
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
  static constexpr std::size_t kChunk = 4096;
  static constexpr int kWaitSliceMs = 100;
  static constexpr std::chrono::seconds kAnswerTime{15};

  PrinterStatus Write() {
    const std::size_t chunk =
        std::min<std::size_t>(kChunk, bytes_.size() - sent_);
    // A printer that goes away while we write must not end the program.
    const ssize_t n = WriteHoldingSigpipe(
        fd_.get(), std::string_view(bytes_).substr(sent_, chunk));
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      last_progress_ = Now();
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
    if (Now() - last_progress_ > kAnswerTime) {
      last_progress_ = Now();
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
// One job on a CUPS queue with the printer text as text/plain, over a
// connection of its own to the configured server (CUPS_SERVER,
// client.conf). No wait for the server lasts long: libcups asks between
// short slices whether to go on, a server silent for kAnswerTime is a
// printer that does not answer, and the caller's interrupt cuts a wait
// short. A failure before the job is finished cancels it and the next step
// starts a new one, so the queue never prints the report twice or in part.
class CupsSink : public PrinterSink {
 public:
  CupsSink(std::string queue, PrintJob job)
      : queue_(std::move(queue)), job_(std::move(job)) {}
  ~CupsSink() override { Reset(); }

  PrinterStatus Step() override {
    switch (step_) {
      case kConnect:
        if (!Connect()) {
          return {kPrinterTimeout,
                  Name() + ": no connection to the CUPS server"};
        }
        break;
      case kFindQueue:
        if (PrinterStatus s = FindQueue(); !s.ok() || step_ == kConnect) {
          return s;
        }
        break;
      case kCreateJob: {
        ipp_t* request = NewRequest(IPP_OP_CREATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name",
                     nullptr, job_.title.c_str());
        ipp_t* response = Exchange(request);
        if (response == nullptr) return Failure();
        job_id_ = ippGetInteger(
            ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0);
        ippDelete(response);
        if (job_id_ <= 0) {
          Reset();
          return {kPrinterOtherFailure, Name() + ": no job number given"};
        }
        break;
      }
      case kStartDocument: {
        ipp_t* request = NewRequest(IPP_OP_SEND_DOCUMENT);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE,
                     "document-format", nullptr, CUPS_FORMAT_TEXT);
        ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
        BeginExchange(kAnswerTime);
        const http_status_t status = cupsSendRequest(
            http_, request, resource_.c_str(), CUPS_LENGTH_VARIABLE);
        ippDelete(request);
        if (status != HTTP_STATUS_CONTINUE) return Failure();
        break;
      }
      case kWrite: {
        const std::size_t chunk =
            std::min<std::size_t>(kChunk, job_.bytes.size() - sent_);
        BeginExchange(kAnswerTime);
        if (chunk > 0 && cupsWriteRequestData(http_, job_.bytes.data() + sent_,
                                              chunk) != HTTP_STATUS_CONTINUE) {
          return Failure();
        }
        sent_ += chunk;
        if (sent_ < job_.bytes.size()) return {};
        break;
      }
      case kFinish: {
        BeginExchange(kAnswerTime);
        ipp_t* response = cupsGetResponse(http_, resource_.c_str());
        const bool ok = Succeeded(response);
        ippDelete(response);
        if (!ok) return Failure();
        finished_job_ = job_id_;
        job_id_ = 0;
        Close();
        step_ = kDone;
        return {};
      }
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
  enum {
    kConnect,
    kFindQueue,
    kCreateJob,
    kStartDocument,
    kWrite,
    kFinish,
    kDone
  };
  static constexpr std::size_t kChunk = 16384;
  // A connection is made within this or not at all.
  static constexpr int kConnectMs = 1000;
  // libcups waits this long at a time before asking KeepWaiting.
  static constexpr double kWaitSlice = 0.1;
  // A server silent this long is a printer that does not answer.
  static constexpr std::chrono::seconds kAnswerTime{5};
  // Taking back a job is worth a short wait only: the user has moved on.
  static constexpr std::chrono::seconds kCancelTime{1};

  std::string Name() const {
    return queue_.empty() ? std::string("the default CUPS queue")
                          : "CUPS queue " + queue_;
  }

  bool Connect() {
    // The server first: it also sets the port that ippPort() gives.
    const std::string server = cupsServer();
    const int port = ippPort();
    http_ = httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC,
                         cupsEncryption(), 1, kConnectMs, nullptr);
    if (http_ == nullptr) return false;
    httpSetTimeout(http_, kWaitSlice, &CupsSink::KeepWaiting, this);
    return true;
  }

  // The queue named, or the user's default one, exists and is not stopped.
  PrinterStatus FindQueue() {
    std::string name = queue_;
    if (name.empty()) {
      BeginExchange(kAnswerTime);
      const char* default_queue = cupsGetDefault2(http_);
      if (default_queue == nullptr) return Failure();
      // LPDEST may name an instance of the queue: the queue prints it.
      name = std::string(default_queue)
                 .substr(0, std::string_view(default_queue).find('/'));
    }
    if (!QueueName(name)) {
      Reset();
      return {kPrinterOtherFailure, Name() + ": not a queue name"};
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                     "localhost", ippPort(), "/printers/%s", name.c_str());
    uri_ = uri;
    resource_ = "/printers/" + name;

    ipp_t* request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
                 "requested-attributes", nullptr, "printer-state");
    ipp_t* response = Exchange(request);
    if (response == nullptr) return Failure();
    const int state = ippGetInteger(
        ippFindAttribute(response, "printer-state", IPP_TAG_ENUM), 0);
    ippDelete(response);
    if (state == IPP_PSTATE_STOPPED) {
      Reset();
      return {kPrinterFault, Name() + ": the queue is stopped"};
    }
    return {};
  }

  // A name CUPS would give a queue, which keeps to its place in the URI.
  static bool QueueName(std::string_view name) {
    if (name.empty() || name.size() > 127) return false;
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      if (u <= ' ' || u == 127 ||
          std::string_view("/\\?'\"#").find(c) != std::string_view::npos) {
        return false;
      }
    }
    return true;
  }

  // A request to the queue found, on behalf of the user, for the job begun
  // if there is one.
  ipp_t* NewRequest(ipp_op_t op) const {
    ipp_t* request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri",
                 nullptr, uri_.c_str());
    if (job_id_ > 0) {
      ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id",
                    job_id_);
    }
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME,
                 "requesting-user-name", nullptr, cupsUser());
    return request;
  }

  // Sends `request` and reads the answer; null unless the server said yes.
  ipp_t* Exchange(ipp_t* request,
                  std::chrono::seconds answer_time = kAnswerTime) {
    BeginExchange(answer_time);
    ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
    if (Succeeded(response)) return response;
    ippDelete(response);
    return nullptr;
  }
  static bool Succeeded(const ipp_t* response) {
    return response != nullptr &&
           cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
  }

  void BeginExchange(std::chrono::seconds answer_time) {
    deadline_ = Now() + answer_time;
    no_answer_ = false;
    interrupted_ = false;
  }

  // libcups asks after every slice of a wait: 1 goes on waiting.
  static int KeepWaiting(http_t*, void* data) {
    auto* sink = static_cast<CupsSink*>(data);
    if (sink->Now() >= sink->deadline_) {
      sink->no_answer_ = true;
      return 0;
    }
    bool wanted = true;  // an interrupt that throws still stops the wait
    try {
      wanted = !sink->cancelling_ && sink->InterruptWanted();
    } catch (...) {
    }
    if (wanted) sink->interrupted_ = true;
    return wanted ? 0 : 1;
  }

  // The failure of the last CUPS call; everything begun is taken back and
  // the next step starts over with a new connection and a new job. A wait
  // cut short by the interrupt is no failure: the step is done again.
  PrinterStatus Failure() {
    PrinterStatus s{kPrinterOtherFailure,
                    Name() + ": " + cupsLastErrorString()};
    const int lost = http_ != nullptr ? httpError(http_) : 0;
    if (interrupted_) {
      s = {};
    } else if (no_answer_) {
      s = {kPrinterTimeout, Name() + ": " + SystemWords(ETIMEDOUT)};
    } else if (lost != 0 && cupsLastError() == IPP_STATUS_ERROR_INTERNAL) {
      // The connection broke down: as good as a printer off line.
      s = {kPrinterTimeout, Name() + ": " + SystemWords(lost)};
    } else {
      switch (cupsLastError()) {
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
    }
    Reset();
    return s;
  }

  void Reset() {
    if (job_id_ > 0) CancelJob();
    job_id_ = 0;
    sent_ = 0;
    Close();
    if (step_ != kDone) step_ = kConnect;
  }
  // On a connection of its own: the one in use may be in the middle of a
  // request. A server that has just not answered is not asked again.
  void CancelJob() {
    if (no_answer_) return;
    Close();
    if (!Connect()) return;
    // Seen through even when a hot key is waiting: a job left behind
    // would print when the step is done again.
    cancelling_ = true;
    ippDelete(Exchange(NewRequest(IPP_OP_CANCEL_JOB), kCancelTime));
    cancelling_ = false;
  }
  void Close() {
    if (http_ != nullptr) httpClose(http_);
    http_ = nullptr;
  }

  std::string queue_;
  PrintJob job_;
  http_t* http_ = nullptr;
  std::string uri_, resource_;
  int job_id_ = 0;
  int finished_job_ = 0;
  std::size_t sent_ = 0;
  int step_ = kConnect;
  Clock::time_point deadline_;
  bool no_answer_ = false;
  bool interrupted_ = false;
  bool cancelling_ = false;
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
  info.parties = job.parties;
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
