// The commands that run without the full screen: export a case file as CSV
// or JSON, import such a CSV or JSON as a case file, and print a report. They
// read and write case files with the same functions as SAVE and RETRIEVE and
// rebuild totals the way RETRIEVE does. Each failure is one line on `err`
// naming the file and the reason; no output file is ever left half-written.
#ifndef HALVERO_CLI_COMMANDS_H_
#define HALVERO_CLI_COMMANDS_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/io_status.h"
#include "console/printer_sink.h"
#include "console/secret_bytes.h"
#include "files/additions_file.h"
#include "model/case_file.h"

namespace halvero {

// Exit statuses of the commands.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a file missing, refused, damaged, unwritable
constexpr int kExitUsage = 2;   // the command line itself is wrong

struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  std::optional<std::string> environment_codeword;
  // The descriptor behind `out` (-1 when none), so that standard output
  // sent into a case file is told apart.
  int out_fd = -1;
  // HALVERO_PASSPHRASE as it was at start-up (nullptr when unset).
  const SecretBytes* environment_passphrase = nullptr;
};

struct ExportOptions {
  std::string case_path;
  std::string output;  // "" for standard output
  std::string format;  // "csv", "json", or "" to go by the output's name
  std::string codeword_file;
  std::string passphrase_file;
};
int RunExport(const ExportOptions& options, CommandIo& io);

struct ImportOptions {
  std::string input_path;  // NAME.csv, else JSON
  std::string output;      // the .ATT file to write
  std::string codeword_file;
  bool force = false;  // replace an existing case file
};
int RunImport(const ImportOptions& options, CommandIo& io);

struct ReportOptions {
  std::string case_path;
  bool detailed = false;
  std::string output;   // FILE.txt or FILE.pdf; "" for standard output
  std::string printer;  // "cups", "cups:QUEUE" or a device path; "" for none
  std::string codeword_file;
  std::string passphrase_file;
};
int RunReport(const ReportOptions& options, CommandIo& io);

// What every command does alike, for the commands in files of their own.
// A failure: "halvero: WHAT" on `err`; returns `status`.
int CommandFailed(CommandIo& io, const std::string& what,
                  int status = kExitFailed);
// `text` to standard output (`output` empty) or to the file `output`,
// whole or not at all.
int DeliverOutput(CommandIo& io, const std::string& output,
                  const std::string& text);
// A report to standard output or FILE.txt as text for people
// (PrinterTextForPeople) or, for FILE.pdf, as the print menu makes its PDF.
int DeliverPrinterText(CommandIo& io, const std::string& output,
                       const PrintJob& job);
// The codeword of `case_name` from `codeword_file`, HALVERO_CODEWORD or the
// terminal; the exit status when there is none.
std::optional<int> CommandCodeword(CommandIo& io,
                                   const std::string& codeword_file,
                                   const std::string& case_name,
                                   std::string* codeword);

// Where a command stops early: the exit status and why.
using ExitStatus = IoStatus<int>;

// The one rule for every command's output (-o FILE, or standard output
// when `output` is ""): it never goes over one of the `inputs` case files,
// nor a backup of one (the same file, whatever its name), nor any existing
// file that reads as a case file. The exit status and why when it would.
ExitStatus RefuseOutputOverCase(const CommandIo& io, const std::string& output,
                                const std::vector<std::string>& inputs);

// The case named in `case_path`, loaded as LoadCase does under its
// codeword, or for an encrypted case its passphrase (`passphrase_file`,
// HALVERO_PASSPHRASE or the terminal); `encrypted` (when given) says which
// it was. The exit status and the reason when it cannot be.
ExitStatus LoadForCommand(CommandIo& io, const std::string& case_path,
                          const std::string& codeword_file, CaseFile* stored,
                          CaseFile* recomputed,
                          const std::string& passphrase_file = "",
                          bool* encrypted = nullptr);

// Everything a command learns in opening a case: both forms of it, its
// bytes, the secret it opened with (kept to write it again) and its
// additions file, read under the same secret.
struct CommandCase {
  CaseFile stored, recomputed;
  std::string bytes;
  bool encrypted = false;
  std::string codeword;
  std::optional<SecretBytes> passphrase;
  AdditionsRead additions;
  const SecretBytes* Passphrase() const {
    return passphrase ? &*passphrase : nullptr;
  }
};

// LoadForCommand's case, with its additions: a damaged additions file or
// one written for another version is said once on `io.err` ("halvero:
// ...") and the command goes on.
ExitStatus OpenForCommand(CommandIo& io, const std::string& case_path,
                          const std::string& codeword_file,
                          const std::string& passphrase_file, CommandCase* out);

// A case file as RETRIEVE leaves it: `stored` holds the file's cells as
// read, `recomputed` the same case with the DATA screens' totals and signs
// rebuilt. An encrypted case opens with `passphrase` (refused without
// one), a clear one with `codeword`. False with `err` ("file: reason")
// when it cannot be read. With `bytes`, the file's bytes the case was read
// from (the digest of its details is of these, not of a second read).
bool LoadCase(const std::string& path, const std::string& codeword,
              CaseFile* stored, CaseFile* recomputed, std::string* err,
              const SecretBytes* passphrase = nullptr,
              std::string* bytes = nullptr);

// True when `path` is a readable encrypted case (told by its first line).
bool IsEncryptedCaseFile(const std::string& path);

// The passphrase of the encrypted case `case_name` for reading it; the exit
// status (after the failure line) when there is none.
std::optional<int> CommandPassphrase(CommandIo& io,
                                     const std::string& passphrase_file,
                                     const std::string& case_name,
                                     SecretBytes* passphrase);

}  // namespace halvero

#endif  // HALVERO_CLI_COMMANDS_H_
