// Reports through a real CUPS server: the test starts its own cupsd on a
// loopback port with a private configuration and a raw queue whose backend
// stores each job's bytes in a file.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/golden_test_support.h"
#include "console/printer_sink.h"
#include "console/run_tool_test_support.h"

namespace halvero {
namespace {

namespace fs = std::filesystem;

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kCupsLib[] = "/usr/lib/cups";
constexpr char kQueue[] = "HALVERO_TEST";

constexpr char kCaptureBackend[] =
    "#!/bin/sh\n"
    "# Lists itself when asked; else stores the job in DEVICE_URI's path\n"
    "# with the job number appended.\n"
    "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; "
    "exit 0; fi\n"
    "out=\"${DEVICE_URI#capture:}.job$1\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > "
    "\"$out.part\"; fi\n"
    "mv \"$out.part\" \"$out\"\n";

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

bool Answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

void UseServer(const std::string& server) {
  ::setenv("CUPS_SERVER", server.c_str(), 1);
  cupsSetServer(nullptr);  // forget the server libcups looked up before
}

class CupsPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists(kCupsd)) return;  // each test skips
    std::string templ =
        (fs::temp_directory_path() / "halvero-cups-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = new fs::path(templ);
    const fs::path& d = *dir_;
    // The scheduler runs jobs as lp: it must reach the directory and write
    // the captured jobs.
    fs::permissions(d, fs::perms::owner_all | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
    for (const char* sub :
         {"bin/backend", "spool", "tmp", "cache", "state", "logs", "out"}) {
      fs::create_directories(d / sub);
    }
    for (const char* sub : {"tmp", "out"}) {
      ::chmod((d / sub).c_str(), 01777);
    }
    for (const auto& e : fs::directory_iterator(kCupsLib)) {
      if (e.path().filename() != "backend") {
        fs::create_symlink(e.path(), d / "bin" / e.path().filename());
      }
    }
    std::ofstream(d / "bin/backend/capture") << kCaptureBackend;
    ::chmod((d / "bin/backend/capture").c_str(), 0755);

    port_ = FreePort();
    std::ofstream(d / "cupsd.conf")
        << "Listen 127.0.0.1:" << port_ << "\n"
        << "LogLevel info\nWebInterface No\nBrowsing Off\n"
           "DefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
           "    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream files(d / "cups-files.conf");
    // cupsd will not run jobs as root.
    if (::geteuid() == 0) files << "User lp\n";
    files << "ServerRoot " << d.string() << "\n"
          << "ServerBin " << (d / "bin").string() << "\n"
          << "RequestRoot " << (d / "spool").string() << "\n"
          << "TempDir " << (d / "tmp").string() << "\n"
          << "CacheDir " << (d / "cache").string() << "\n"
          << "StateDir " << (d / "state").string() << "\n"
          << "ErrorLog " << (d / "logs/error_log").string() << "\n"
          << "AccessLog " << (d / "logs/access_log").string() << "\n"
          << "PageLog " << (d / "logs/page_log").string()
          << "\n"
          // Nothing of the machine's own printing set-up is touched.
          << "Printcap " << (d / "state/printcap").string() << "\n"
          << "ServerKeychain " << (d / "state/ssl").string() << "\n"
          << "CreateSelfSignedCerts no\n";
    files.close();

    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string out = (d / "logs/stdout").string();
      std::freopen(out.c_str(), "w", stdout);
      std::freopen(out.c_str(), "a", stderr);
      const std::string c = (d / "cupsd.conf").string();
      const std::string s = (d / "cups-files.conf").string();
      ::execl(kCupsd, kCupsd, "-f", "-c", c.c_str(), "-s", s.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Started when it answers on its port; a scheduler that exits fails
    // the suite with its own words.
    for (int i = 0; i < 600 && !Answers(port_); ++i) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        FAIL() << "cupsd did not start:\n"
               << ReadFile(d / "logs/stdout") << ReadFile(d / "logs/error_log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(Answers(port_))
        << "cupsd does not answer on port " << port_ << "\n"
        << ReadFile(d / "logs/error_log");
    server_ = "127.0.0.1:" + std::to_string(port_);
    UseServer(server_);
    const ToolRun add =
        RunTool({"lpadmin", "-h", server_, "-p", kQueue, "-E", "-v",
                 "capture:" + (d / "out/job").string(), "-m", "raw"});
    ASSERT_EQ(add.status, 0) << add.output;
  }

  static void TearDownTestSuite() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (dir_ != nullptr) {
      std::error_code ec;
      fs::remove_all(*dir_, ec);
      delete dir_;
      dir_ = nullptr;
    }
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }

  void SetUp() override {
    if (!fs::exists(kCupsd)) {
      GTEST_SKIP() << kCupsd << " is not installed (Debian's cups-daemon)";
    }
    ASSERT_GT(pid_, 0) << "the test's cupsd is not running";
    UseServer(server_);
  }

  // Waits for the backend to store job `id` and returns its bytes.
  static std::string CapturedJob(int id) {
    const fs::path p = *dir_ / ("out/job.job" + std::to_string(id));
    for (int i = 0; i < 1200 && !fs::exists(p); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(fs::exists(p)) << "job " << id << " never reached the backend\n"
                               << ReadFile(*dir_ / "logs/error_log");
    return ReadFile(p);
  }
  static std::size_t JobFiles() {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(*dir_ / "out")) {
      n += e.path().extension() != ".part";
    }
    return n;
  }
  static int JobNumber(const PrinterSink& sink) {
    const std::string where = sink.Where();
    const std::size_t at = where.rfind("job ");
    return at == std::string::npos ? 0 : std::stoi(where.substr(at + 4));
  }

  static fs::path* dir_;
  static pid_t pid_;
  static int port_;
  static std::string server_;
};

fs::path* CupsPrinterTest::dir_ = nullptr;
pid_t CupsPrinterTest::pid_ = -1;
int CupsPrinterTest::port_ = 0;
std::string CupsPrinterTest::server_;

TEST_F(CupsPrinterTest, BothReportsArriveAsTheirPrinterBytes) {
  for (const std::string& bytes : {GoldenPrinterBytes("sample-summary.txt"),
                                   GoldenPrinterBytes("sample-detailed.txt")}) {
    std::unique_ptr<PrinterSink> sink = MakePrinterSink(
        std::string("cups:") + kQueue, {"HALVERO test", bytes, ""});
    const PrinterStatus s = PrintWithoutRetry(*sink);
    ASSERT_TRUE(s.ok()) << s.message;
    const int job = JobNumber(*sink);
    ASSERT_GT(job, 0) << sink->Where();
    EXPECT_EQ(CapturedJob(job), bytes);
  }
}

TEST_F(CupsPrinterTest, RejectingQueueIsOffLineUntilAcceptedThenPrintsOnce) {
  const std::string bytes = GoldenPrinterBytes("sample-summary.txt");
  const std::size_t before = JobFiles();
  const ToolRun reject = RunTool({"cupsreject", "-h", server_, kQueue});
  ASSERT_EQ(reject.status, 0) << reject.output;
  std::unique_ptr<PrinterSink> sink = MakePrinterSink(
      std::string("cups:") + kQueue, {"HALVERO test", bytes, ""});
  PrinterStatus s;
  while (!sink->Done() && (s = sink->Step()).ok()) {
  }
  EXPECT_FALSE(sink->Done());
  EXPECT_EQ(s.code, kPrinterFault) << s.message;

  const ToolRun accept = RunTool({"cupsaccept", "-h", server_, kQueue});
  ASSERT_EQ(accept.status, 0) << accept.output;
  while (!sink->Done()) ASSERT_TRUE(sink->Step().ok());
  const int job = JobNumber(*sink);
  EXPECT_EQ(CapturedJob(job), bytes);
  // One job file more than before: the refused attempt printed nothing.
  EXPECT_EQ(JobFiles(), before + 1);
}

// "cups" prints on the queue LPDEST names (an instance of it too), else on
// the server's default.
TEST_F(CupsPrinterTest, DefaultQueueIsTheUsersOrElseTheServers) {
  const ToolRun set_default = RunTool({"lpadmin", "-h", server_, "-d", kQueue});
  ASSERT_EQ(set_default.status, 0) << set_default.output;
  ::unsetenv("PRINTER");  // read when LPDEST is not set
  for (const char* lpdest : {"HALVERO_TEST/draft", ""}) {
    SCOPED_TRACE(lpdest);
    if (*lpdest != '\0') ::setenv("LPDEST", lpdest, 1);
    std::unique_ptr<PrinterSink> sink =
        MakePrinterSink("cups", {"HALVERO test", "default\r\n", ""});
    const PrinterStatus s = PrintWithoutRetry(*sink);
    ::unsetenv("LPDEST");
    ASSERT_TRUE(s.ok()) << s.message;
    EXPECT_EQ(CapturedJob(JobNumber(*sink)), "default\r\n");
  }
}

TEST_F(CupsPrinterTest, MissingQueueAndSilentServerAreOffLine) {
  std::unique_ptr<PrinterSink> sink =
      MakePrinterSink("cups:NO_SUCH_QUEUE", {"HALVERO test", "x\r\n", ""});
  PrinterStatus s = PrintWithoutRetry(*sink);
  EXPECT_TRUE(PrinterOffLine(s.code)) << s.code << " " << s.message;
  EXPECT_NE(s.message.find("NO_SUCH_QUEUE"), std::string::npos);

  UseServer("127.0.0.1:" + std::to_string(FreePort()));
  sink = MakePrinterSink(std::string("cups:") + kQueue, {"t", "x\r\n", ""});
  s = PrintWithoutRetry(*sink);
  EXPECT_TRUE(PrinterOffLine(s.code)) << s.code << " " << s.message;
}

// A server that takes every connection and reads all that comes, but never
// says a word: a CUPS server that hangs.
class SilentServer {
 public:
  SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    address_ = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    thread_ = std::thread([this] { Serve(); });
  }
  ~SilentServer() {
    stop_ = true;
    thread_.join();
  }
  const std::string& address() const { return address_; }
  int connections() const { return connections_; }

 private:
  void Serve() {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    char buf[65536];
    while (!stop_) {
      ::poll(fds.data(), fds.size(), 20);
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents != 0 && ::read(fds[i].fd, buf, sizeof buf) <= 0) {
          ::close(fds[i].fd);
          fds[i].fd = -1;  // poll() passes over it from now on
        }
      }
      if ((fds[0].revents & POLLIN) != 0) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          fds.push_back({fd, POLLIN, 0});
          ++connections_;
        }
      }
    }
    for (const pollfd& p : fds) {
      if (p.fd >= 0) ::close(p.fd);
    }
  }

  int listener_ = -1;
  std::string address_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

class CupsSilentServerTest : public ::testing::Test {
 protected:
  // The sink's waits measured by a clock that runs a second at every look,
  // so that the five seconds a silent server is given pass in a few of
  // libcups's tenth-of-a-second slices.
  static void RunFast(PrinterSink& sink) {
    auto now = std::make_shared<PrinterSink::Clock::time_point>();
    sink.SetClock([now] { return *now += std::chrono::seconds(1); });
  }

  void SetUp() override {
    // The default queue must be asked of the server, not found in the
    // environment.
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    UseServer(server_.address());
  }
  void TearDown() override {
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  SilentServer server_;
};

// The step that waits comes back, and the report counts as not answered:
// the error screen's "printer off line", where a key tries again.
TEST_F(CupsSilentServerTest, ServerThatNeverAnswersIsAPrinterOffLine) {
  for (const char* destination : {"cups:HALVERO_TEST", "cups"}) {
    SCOPED_TRACE(destination);
    std::unique_ptr<PrinterSink> sink =
        MakePrinterSink(destination, {"HALVERO test", "x\r\n", ""});
    RunFast(*sink);
    const PrinterStatus s = PrintWithoutRetry(*sink);
    EXPECT_EQ(s.code, kPrinterTimeout) << s.message;
    EXPECT_TRUE(PrinterOffLine(s.code));
    EXPECT_NE(s.message.find("timed out"), std::string::npos) << s.message;
  }
  EXPECT_GE(server_.connections(), 2);
}

// A hot key or a signal wanting the program cuts the wait short: the step
// returns without a failure and is done again by the next one.
TEST_F(CupsSilentServerTest, InterruptEndsTheWaitWithoutFailure) {
  std::unique_ptr<PrinterSink> sink =
      MakePrinterSink("cups:HALVERO_TEST", {"HALVERO test", "x\r\n", ""});
  RunFast(*sink);
  int asked = 0;
  sink->SetInterrupt([&asked] {
    ++asked;
    return true;
  });
  for (int step = 0; step < 2; ++step) {  // the connection, then the wait
    const PrinterStatus s = sink->Step();
    EXPECT_TRUE(s.ok()) << s.code << " " << s.message;
  }
  EXPECT_GE(asked, 1);
  EXPECT_FALSE(sink->Done());
  EXPECT_EQ(server_.connections(), 1);
  // Asked nothing, the next try waits out its time.
  sink->SetInterrupt(nullptr);
  EXPECT_EQ(PrintWithoutRetry(*sink).code, kPrinterTimeout);
  EXPECT_EQ(server_.connections(), 2);
}

}  // namespace
}  // namespace halvero
