#include "cli/commands.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "cli/case_formats.h"
#include "cli/case_json.h"
#include "cli/codeword.h"
#include "cli/estimate_command.h"
#include "cli/output_format.h"
#include "cli/passphrase.h"
#include "console/file_service.h"
#include "console/pdf_report.h"
#include "console/printer_text.h"
#include "console/visible_text.h"
#include "files/additions_file.h"
#include "files/case_file_io.h"
#include "files/demo_cases.h"
#include "files/encrypted_case.h"
#include "model/case_additions.h"
#include "model/pack_estimate.h"
#include "model/retrieved_case.h"
#include "reports/report_files.h"

namespace halvero {
namespace {

// A case as CSV or JSON is a hundred kilobytes at the very most; the help
// of `import` states the limit.
constexpr std::size_t kMaxJsonBytes = 1 << 20;

// The one failure line: what it echoes from outside (names, keys, a
// library's words) reaches the terminal as visible escapes.
int Fail(CommandIo& io, const std::string& what, int status = kExitFailed) {
  io.err << "halvero: " << VisibleText(what) << "\n";
  io.err.flush();
  return status;
}

int Fail(CommandIo& io, const ExitStatus& status) {
  return Fail(io, status.message, status.code);
}

constexpr NamedFormat kExportNames[] = {{".csv", "csv"}, {".json", "json"}};
constexpr OutputFormats kExportFormats{.command = "export",
                                       .noun = "an export",
                                       .names = kExportNames,
                                       .fallback = "",
                                       .any_name_with_format = true};
constexpr OutputFormats kReportFormats{.command = "report",
                                       .noun = "a report",
                                       .names = kPrinterTextNames,
                                       .fallback = "text"};

// A case file is replaced the way SAVE replaces it, keeping NAME.BAK. Any
// other output goes through a new file renamed over it, without a backup:
// SMITH.json replaced must never take the place of SMITH.ATT's backup.
FileStatus WriteOutput(const std::string& output, const std::string& bytes) {
  return WriteOutputFile(output, bytes, LowerExtension(output) == ".att");
}

// Output to a file (whole or not at all) or to standard output.
int Deliver(CommandIo& io, const std::string& output, const std::string& text) {
  if (output.empty()) {
    io.out << text;
    io.out.flush();
    if (!io.out) return Fail(io, "standard output: write error");
    return kExitOk;
  }
  const FileStatus written = WriteOutput(output, text);
  if (!written.ok()) return Fail(io, output + ": " + written.message);
  return kExitOk;
}

// The codeword for `case_name`; where there is none, the exit status.
ExitStatus Codeword(CommandIo& io, const std::string& file,
                    const std::string& case_name, bool confirm,
                    std::string* codeword) {
  CodewordRequest request;
  request.file = file;
  request.environment = io.environment_codeword;
  request.case_name = case_name;
  request.confirm = confirm;
  const CodewordStatus got = GetCodeword(request, codeword);
  switch (got.code) {
    case CodewordResult::kOk:
      return {};
    case CodewordResult::kUsage:
      return {kExitUsage, got.message};
    case CodewordResult::kFailed:
      break;
  }
  return {kExitFailed, got.message};
}

ExitStatus Passphrase(CommandIo& io, const std::string& file,
                      const std::string& case_name, bool setting,
                      SecretBytes* passphrase) {
  PassphraseRequest request;
  request.file = file;
  request.environment = io.environment_passphrase;
  request.case_name = case_name;
  request.setting = setting;
  const CodewordStatus got = GetPassphrase(request, passphrase);
  switch (got.code) {
    case CodewordResult::kOk:
      return {};
    case CodewordResult::kUsage:
      return {kExitUsage, got.message};
    case CodewordResult::kFailed:
      break;
  }
  return {kExitFailed, got.message};
}

// Why `output` (named `shown`) must not be written: it is one of the
// input cases, a backup of one, or any other case file; "" when it may.
std::string OverCase(const FileIdentity& output, const std::string& shown,
                     const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (IdentityOf(input) == output) {
      return shown + ": is the case file " + input +
             " itself; write the output elsewhere";
    }
    if (IdentityOf(BackupName(input)) == output) {
      return shown + ": is the backup of " + input +
             "; write the output elsewhere";
    }
    // The case's details travel beside it; writing over them loses the
    // names, states and children.
    for (const std::string& details :
         {AdditionsFileName(input), AdditionsBackupName(input)}) {
      if (IdentityOf(details) == output) {
        return shown + ": is the details file of " + input +
               "; write the output elsewhere";
      }
    }
  }
  return "";
}

}  // namespace

ExitStatus RefuseOutputOverCase(const CommandIo& io, const std::string& output,
                                const std::vector<std::string>& inputs) {
  const bool to_standard_output = output.empty();
  const std::string shown = to_standard_output ? "standard output" : output;
  const std::optional<FileIdentity> identity =
      to_standard_output ? RegularFileBehind(io.out_fd) : IdentityOf(output);
  if (!identity) return {};
  std::string why = OverCase(*identity, shown, inputs);
  // Only a regular file is read: a device is not opened to be looked at.
  const std::string readable =
      to_standard_output ? PathOfDescriptor(io.out_fd) : output;
  std::string bytes;
  if (why.empty() && IsRegularFile(readable) &&
      ReadWholeFile(readable, kMaxCaseFileBytes, &bytes).ok() &&
      (IsCaseFile(bytes) || IsEncryptedCase(bytes))) {
    why = shown + ": is a case file; write the output elsewhere";
  } else if (why.empty() && LooksLikeAdditionsFile(bytes)) {
    why = shown + ": is a case's details file; write the output elsewhere";
  }
  if (why.empty()) return {};
  return {kExitFailed, why};
}

ExitStatus LoadForCommand(CommandIo& io, const std::string& case_path,
                          const std::string& codeword_file, CaseFile* stored,
                          CaseFile* recomputed,
                          const std::string& passphrase_file, bool* encrypted) {
  CommandCase opened;
  ExitStatus status =
      OpenForCommand(io, case_path, codeword_file, passphrase_file, &opened);
  if (!status.ok()) return status;
  *stored = std::move(opened.stored);
  *recomputed = std::move(opened.recomputed);
  if (encrypted != nullptr) *encrypted = opened.encrypted;
  return {};
}

ExitStatus OpenForCommand(CommandIo& io, const std::string& case_path,
                          const std::string& codeword_file,
                          const std::string& passphrase_file,
                          CommandCase* out) {
  const FileStatus input = ProbeInputFile(case_path);
  if (!input.ok()) return {kExitFailed, case_path + ": " + input.message};
  out->encrypted = IsEncryptedCaseFile(case_path);
  ExitStatus status;
  if (out->encrypted) {
    out->passphrase.emplace(kMaxPassphraseBytes);
    status =
        Passphrase(io, passphrase_file, case_path, false, &*out->passphrase);
  } else {
    status = Codeword(io, codeword_file, case_path, false, &out->codeword);
  }
  if (!status.ok()) return status;
  std::string err;
  if (!LoadCase(case_path, out->codeword, &out->stored, &out->recomputed, &err,
                out->Passphrase(), &out->bytes)) {
    return {kExitFailed, err};
  }
  out->additions = ReadAdditionsFor(case_path, out->bytes, out->Passphrase());
  if (!out->additions.notice.empty()) {
    io.err << "halvero: " << out->additions.notice << "\n";
    io.err.flush();
  }
  return {};
}

bool IsEncryptedCaseFile(const std::string& path) {
  std::string bytes;
  return IsRegularFile(path) &&
         ReadWholeFile(path, kMaxCaseFileBytes, &bytes).ok() &&
         IsEncryptedCase(bytes);
}

std::optional<int> CommandPassphrase(CommandIo& io,
                                     const std::string& passphrase_file,
                                     const std::string& case_name,
                                     SecretBytes* passphrase) {
  const ExitStatus status =
      Passphrase(io, passphrase_file, case_name, false, passphrase);
  if (status.ok()) return std::nullopt;
  return Fail(io, status);
}

bool LoadCase(const std::string& path, const std::string& codeword,
              CaseFile* stored, CaseFile* recomputed, std::string* err,
              const SecretBytes* passphrase, std::string* bytes_read) {
  std::string reason = ProbeInputFile(path).message;
  std::string bytes;
  if (reason.empty()) {
    const FileStatus read = ReadWholeFile(path, kMaxCaseFileBytes, &bytes);
    // A file too large to be a case is not one.
    if (read == FileError::kTooLarge) {
      reason = "damaged or not a case file";
    } else {
      reason = read.message;
    }
  }
  CaseFile c;
  PutRowLabels(c);
  if (reason.empty() && IsEncryptedCase(bytes)) {
    const AgeStatus opened =
        passphrase == nullptr
            ? AgeStatus{AgeError::kWrongPassphrase,
                        "encrypted: it opens with a passphrase"}
            : ReadEncryptedCase(bytes, *passphrase, c);
    reason = opened.message;
  } else if (reason.empty()) {
    switch (ReadCaseFile(bytes, codeword, c)) {
      case ReadResult::kAccepted:
        break;
      case ReadResult::kWrongCodeword:
        reason = "wrong codeword";
        break;
      case ReadResult::kDamaged:
        reason = "damaged or not a case file";
        break;
    }
  }
  if (!reason.empty()) {
    *err = path + ": " + reason;
    return false;
  }
  *stored = c;
  RebuildRetrievedCase(c);
  *recomputed = std::move(c);
  if (bytes_read != nullptr) *bytes_read = std::move(bytes);
  return true;
}

int RunExport(const ExportOptions& options, CommandIo& io) {
  std::string why;
  const std::string format =
      ChooseOutputFormat(kExportFormats, options.format, options.output, &why);
  if (format.empty()) return Fail(io, why, kExitUsage);
  const ExitStatus over =
      RefuseOutputOverCase(io, options.output, {options.case_path});
  if (!over.ok()) return Fail(io, over);
  CommandCase opened;
  const ExitStatus loaded =
      OpenForCommand(io, options.case_path, options.codeword_file,
                     options.passphrase_file, &opened);
  if (!loaded.ok()) return Fail(io, loaded);
  const int status = Deliver(
      io, options.output,
      CaseExportText(opened.stored, opened.recomputed,
                     format == "csv" ? CaseFormat::kCsv : CaseFormat::kJson,
                     &opened.additions.additions));
  if (status == kExitOk && opened.encrypted) {
    io.err << "halvero: " << VisibleText(options.case_path)
           << " is encrypted, its export is not: keep "
           << (options.output.empty() ? "it" : VisibleText(options.output))
           << " as safe as the case\n";
    io.err.flush();
  }
  return status;
}

int RunReport(const ReportOptions& options, CommandIo& io) {
  std::string why;
  if (ChooseOutputFormat(kReportFormats, "", options.output, &why).empty()) {
    return Fail(io, why, kExitUsage);
  }
  // A device path given as the printer is an output like -o.
  const ExitStatus over = RefuseOutputOverCase(
      io, options.printer.empty() ? options.output : options.printer,
      {options.case_path});
  if (!over.ok()) return Fail(io, over);
  CommandCase opened;
  const ExitStatus loaded =
      OpenForCommand(io, options.case_path, options.codeword_file,
                     options.passphrase_file, &opened);
  if (!loaded.ok()) return Fail(io, loaded);
  const CaseFile& recomputed = opened.recomputed;
  const TaxPacks packs =
      options.detailed ? LoadPacksForCommand(io) : TaxPacks{};
  const TaxPack* pack = PackForCase(packs, recomputed);
  // Under a year pack the detailed report adds the parties' estimates,
  // with their states' packs.
  std::optional<ByParty<PartyEstimate>> estimates;
  if (pack != nullptr) {
    estimates = EstimateCaseParties(recomputed, opened.additions.additions,
                                    pack, LoadStatePacksForCommand(io));
  }
  PrintJob job = MakeReportJob(
      recomputed, pack,
      options.detailed ? ReportKind::kDetailed : ReportKind::kSummary,
      options.case_path, "", estimates ? &*estimates : nullptr);
  job.parties = PartiesText(opened.additions.additions.names);
  if (!options.printer.empty()) {
    std::string where;
    const PrinterStatus status = DeliverReport(options.printer, job, &where);
    if (!status.ok()) {
      // A device's reason names it already.
      const bool named = status.message.find(options.printer) == 0;
      return Fail(
          io, named ? status.message : options.printer + ": " + status.message);
    }
    return kExitOk;
  }
  return DeliverPrinterText(io, options.output, job);
}

int DeliverPrinterText(CommandIo& io, const std::string& output,
                       const PrintJob& job) {
  if (PrinterTextFormat(output) == "pdf") {
    std::string pdf, err;
    if (!PdfFromPrinterText(job.bytes, ReportPdfInfo(job), &pdf, &err)) {
      return Fail(io, output + ": " + err);
    }
    return Deliver(io, output, pdf);
  }
  return Deliver(io, output, PrinterTextForPeople(job.bytes));
}

int CommandFailed(CommandIo& io, const std::string& what, int status) {
  return Fail(io, what, status);
}

int DeliverOutput(CommandIo& io, const std::string& output,
                  const std::string& text) {
  return Deliver(io, output, text);
}

std::optional<int> CommandCodeword(CommandIo& io,
                                   const std::string& codeword_file,
                                   const std::string& case_name,
                                   std::string* codeword) {
  const ExitStatus status =
      Codeword(io, codeword_file, case_name, false, codeword);
  if (status.ok()) return std::nullopt;
  return Fail(io, status);
}

int RunImport(const ImportOptions& options, CommandIo& io) {
  if (LowerExtension(options.output) != ".att") {
    return Fail(
        io, options.output + ": a case file's name ends in " + kCaseExtension,
        kExitUsage);
  }
  if (IsProtectedCaseFile(options.output)) {
    return Fail(io, options.output +
                        ": EXAMPLE.ATT and SAMPLE.ATT are protected data "
                        "files; write the case under another name");
  }
  const std::string& input = options.input_path;
  std::string reason = ProbeInputFile(input).message;
  std::string text;
  if (reason.empty()) {
    const FileStatus read = ReadWholeFile(input, kMaxJsonBytes, &text);
    reason =
        read == FileError::kTooLarge ? "too large for a case" : read.message;
  }
  if (!reason.empty()) return Fail(io, input + ": " + reason);

  CaseFile c;
  PutRowLabels(c);
  std::string err;
  const CaseFormat format =
      LowerExtension(input) == ".csv" ? CaseFormat::kCsv : CaseFormat::kJson;
  CaseAdditions additions;
  if (!CaseFromExportText(text, format, &c, &err, &additions)) {
    return Fail(io, input + ": " + err);
  }
  if (!options.force && PathExists(options.output)) {
    return Fail(io, options.output + ": already exists (--force replaces it)");
  }
  std::string codeword;
  const ExitStatus got =
      Codeword(io, options.codeword_file, options.output, true, &codeword);
  if (!got.ok()) return Fail(io, got);
  // The details travel with the case: both files, or neither; without
  // details, those of a case replaced go aside.
  // A case replaced (--force) stays as NAME.BAK, as SAVE keeps it.
  const FileStatus written = WriteCaseWithAdditions(
      options.output, WriteCaseFile(codeword, c), additions,
      /*keep_backup=*/true);
  if (!written.ok()) return Fail(io, options.output + ": " + written.message);
  return kExitOk;
}

}  // namespace halvero
