#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <memory>
#include <new>

#include "cli/commands.h"
#include "cli/crypt_commands.h"
#include "cli/details_command.h"
#include "cli/estimate_command.h"
#include "cli/plain_number.h"
#include "cli/settle_command.h"
#include "cli/support_command.h"
#include "console/visible_text.h"

namespace halvero {
namespace {

constexpr char kDescription[] =
    "HALVERO lays two separating spouses' finances side by side.\n"
    "Without a command it runs full screen in this terminal (80 x 25 or "
    "larger).\n"
    "The commands work on case files (.ATT) without the full screen; the\n"
    "codeword comes from --codeword-file FILE, the environment variable\n"
    "HALVERO_CODEWORD, or is asked on the terminal without echo. An\n"
    "encrypted case (an age file, see `halvero encrypt`) opens with its\n"
    "passphrase instead: --passphrase-file FILE, HALVERO_PASSPHRASE, or the\n"
    "terminal.\n"
    "Settings: $XDG_CONFIG_HOME/halvero/settings.json (default\n"
    "~/.config/halvero/settings.json), a JSON object whose \"tax_year\" and\n"
    "\"state\" a new case starts with, and \"encrypt_new_cases\" (true: a\n"
    "case never saved is saved encrypted); a bad file is named and not used.";

constexpr char kPassphraseFileHelp[] =
    "For an encrypted case: read the passphrase from the first line of FILE "
    "(a regular file of at most 4 KiB)";

constexpr char kCodewordFileHelp[] =
    "Read the codeword from the first line of FILE (a regular file of at "
    "most 4 KiB)";

// `halvero --help` is also the body of the man page (help2man reads it):
// after the usual summary, each command as a block of its own, headed by
// its usage, so that the man page gets one subsection per command.
class AllCommandsFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (mode != CLI::AppFormatMode::All) {
      return CLI::Formatter::make_help(app, name, mode);
    }
    std::string out =
        CLI::Formatter::make_help(app, name, CLI::AppFormatMode::Normal);
    while (out.size() > 1 && out.ends_with("\n\n")) out.pop_back();
    for (const CLI::App* command : app->get_subcommands({})) {
      out += CommandBlock(app, command);
    }
    return out;
  }

 private:
  std::string CommandBlock(const CLI::App* app, const CLI::App* command) const {
    std::string usage = app->get_name() + " " + command->get_name();
    std::string options;
    for (const CLI::Option* opt : command->get_options()) {
      if (opt == command->get_help_ptr()) continue;
      if (opt->nonpositional()) {
        options += make_option(opt, false);
      } else {
        usage += " " + opt->get_type_name();
      }
    }
    return "\n" + usage + (options.empty() ? "" : " [OPTIONS]") + ":\n\n" +
           command->get_description() + ".\n\n" + options;
  }
};

// "-o -" and "-o /dev/stdout" are standard output itself: written as it
// is, whatever it is, rather than a file named so.
bool IsStandardOutputName(const std::string& output) {
  return output == "-" || output == "/dev/stdout";
}

std::string FailureMessage(const CLI::App* app, const CLI::Error& e) {
  std::string text = "halvero: ";
  text += VisibleText(e.what());
  text += "\nRun '";
  text += app->get_name();
  text += " --help' for more information.\n";
  return text;
}

// Every command is registered here, the same way: one function each, in
// the order `halvero --help` lists them, beside the options it fills; what
// it runs is in a file of its own. CLI11 is compiled in this one unit.
CLI::App* AddExportCommand(CLI::App& app, ExportOptions& options,
                           const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "export", "Write every table of a case as CSV or JSON");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command
      ->add_option("-o,--output", options.output,
                   "Write to FILE (.csv or .json) instead of standard output")
      ->type_name("FILE");
  command
      ->add_option("--format", options.format,
                   "csv or json (default: from the output file's name)")
      ->check(CLI::IsMember({"csv", "json"}));
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  return command;
}

CLI::App* AddImportCommand(CLI::App& app, ImportOptions& options) {
  CLI::App* command = app.add_subcommand(
      "import", "Build a case file from a CSV or JSON written by export");
  command
      ->add_option("input", options.input_path,
                   "The CSV or JSON file (by its name's ending; at most 1 MiB, "
                   "64 cells a row and 10,000 rows)")
      ->required()
      ->type_name("CASE.csv|CASE.json");
  command->add_option("-o,--output", options.output, "The case file to write")
      ->required()
      ->type_name("CASE.ATT");
  command->add_flag("--force", options.force,
                    "Replace the case file if it exists");
  command
      ->add_option("--codeword-file", options.codeword_file,
                   "Read the new file's codeword from the first line of FILE")
      ->type_name("FILE");
  return command;
}

CLI::App* AddReportCommand(CLI::App& app, ReportOptions& options,
                           const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "report", "Print the summary or the detailed report of a case");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command->add_flag("--detailed", options.detailed,
                    "The detailed report (every WORK line, the "
                    "deductions and the tax tables)");
  CLI::Option* report_output = command->add_option(
      "-o,--output", options.output,
      "Write the report to FILE.txt or FILE.pdf instead of standard output");
  report_output->type_name("FILE");
  command
      ->add_option("--printer", options.printer,
                   "Send the report where the full-screen program would: "
                   "cups, cups:QUEUE or a device path")
      ->type_name("DEST")
      ->excludes(report_output);
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  return command;
}

CLI::App* AddEstimateCommand(CLI::App& app, EstimateOptions& options,
                             const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "estimate",
      "Estimate the income taxes of a case, showing every step: today's "
      "federal law from the year pack of its TAX YEAR, else its own tax "
      "tables");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command
      ->add_option_function<int>(
          "--year", [&options](const int& year) { options.year = year; },
          "Estimate under this year's pack instead of the case's TAX YEAR "
          "(0: the case's own tax tables)")
      ->type_name("YEAR")
      ->check(PlainDecimal(false))
      ->check(CLI::Range(0, 9999));
  command->add_option("--format", options.format, "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  return command;
}

CLI::App* AddPacksCommand(CLI::App& app) {
  return app.add_subcommand(
      "packs",
      "List the tax year packs found (HALVERO_TAX_DIR first, then the "
      "shipped ones) with their year, status, file and source, then the "
      "state packs found in the state/ directory of each. For a year (and "
      "state) the user's directory wins over the shipped one; two packs for "
      "the same year and jurisdiction in one directory are both named and "
      "neither is used. A pack that cannot be read or has a figure out of "
      "bounds is skipped with one line naming it");
}

CLI::App* AddDetailsCommand(CLI::App& app, DetailsOptions& options,
                            const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "details",
      "Show or change what a case knows beyond its .ATT (names, birth years, "
      "states, children and their nights, kinds of income, dates, yearly "
      "costs, target share), kept in CASE.ATX beside it");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command->add_option("--format", options.format, "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  command
      ->add_option("--set", options.sets,
                   "Change one key, e.g. names.his=\"John Doe\", state=NY, "
                   "children.0.nights_with_his=100, support.married="
                   "2010-06-12 (an empty value clears it; children.N= drops "
                   "a child); may be given again")
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false);
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  return command;
}

CLI::App* AddSupportCommand(CLI::App& app, SupportOptions& options,
                            const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "support",
      "Child support and maintenance of a case by its state's guideline "
      "(a pack under support/), as a worksheet or JSON");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command
      ->add_option("--state", options.state,
                   "The state whose guideline applies, instead of the case's")
      ->type_name("ST");
  command
      ->add_option("--as-of", options.as_of,
                   "The day whose figures apply (default: today)")
      ->type_name("YYYY-MM-DD");
  command
      ->add_option("--format", options.format,
                   "text or json (default: from the output file's name, else "
                   "text)")
      ->check(CLI::IsMember({"text", "json"}));
  command
      ->add_option("-o,--output", options.output,
                   "Write to FILE (.txt, .pdf or .json) instead of standard "
                   "output")
      ->type_name("FILE");
  command->add_flag("--above-cap", options.percentage_above_cap,
                    "Apply the child support percentage to combined income "
                    "above the cap too");
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  return command;
}

CLI::App* AddSettleCommand(CLI::App& app, SettleOptions& options) {
  CLI::App* command = app.add_subcommand(
      "settle",
      "Who pays whom: the settlement of one or more proposals; in JSON and "
      "CSV `payment` is a positive amount paid by `payer`, and "
      "`payment_his_to_hers` the same signed (negative when HERS pays)");
  command
      ->add_option("cases", options.case_paths,
                   "The case files, one column each")
      ->required()
      ->type_name("CASE.ATT ...");
  command
      ->add_option("--target", options.target,
                   "HIS's share of the net worth in percent for every case "
                   "(default: each case's own target share from its case "
                   "details, else 50)")
      ->type_name("P")
      ->check(PlainDecimal(true));
  command
      ->add_option("--format", options.format,
                   "text, json or csv (default: from the output file's name, "
                   "else text)")
      ->check(CLI::IsMember({"text", "json", "csv"}));
  command
      ->add_option("-o,--output", options.output,
                   "Write to FILE (.txt, .pdf, .json or .csv) instead of "
                   "standard output")
      ->type_name("FILE");
  command
      ->add_option("--codeword-file", options.codeword_files,
                   "Read the codeword from the first line of FILE: once for "
                   "every case file, or once per case file in order")
      ->type_name("FILE")
      ->allow_extra_args(false);
  return command;
}

CLI::App* AddEncryptCommand(CLI::App& app, CryptOptions& options,
                            const char* codeword_file_help) {
  CLI::App* command = app.add_subcommand(
      "encrypt",
      "Encrypt a case in place under a passphrase (age format, scrypt), its "
      "NAME.BAK and its details (NAME.ATX, NAME.BAX) with it; `age -d` opens "
      "each too");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  command
      ->add_option("--codeword-file", options.codeword_file, codeword_file_help)
      ->type_name("FILE");
  command
      ->add_option("--passphrase-file", options.passphrase_file,
                   "Read the new passphrase (10 characters or more) from the "
                   "first line of FILE; else HALVERO_PASSPHRASE, else it is "
                   "asked twice on the terminal")
      ->type_name("FILE");
  return command;
}

CLI::App* AddDecryptCommand(CLI::App& app, CryptOptions& options) {
  CLI::App* command = app.add_subcommand(
      "decrypt",
      "Decrypt an encrypted case in place, its NAME.BAK and details with it; "
      "the case "
      "then has no codeword");
  command->add_option("case", options.case_path, "The case file")
      ->required()
      ->type_name("CASE.ATT");
  return command;
}

int ParseAndRun(int argc, const char* const* argv, CommandIo& io,
                const FullScreenRunner& full_screen) {
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  CLI::App app(kDescription, "halvero");
  app.set_version_flag("--version", std::string("halvero ") + HALVERO_VERSION);
  app.failure_message(FailureMessage);
  // Before the commands are added: they take their formatter from here.
  app.formatter(std::make_shared<AllCommandsFormatter>());
  app.require_subcommand(0, 1);

  std::string printer;
  app.add_option("--printer", printer,
                 "Where the full-screen program sends reports: cups, "
                 "cups:QUEUE or a device path (default: a .txt and a .pdf "
                 "file)")
      ->type_name("DEST")
      ->envname(kPrinterVariable);

  ExportOptions export_options;
  CLI::App* export_command =
      AddExportCommand(app, export_options, kCodewordFileHelp);
  ImportOptions import_options;
  CLI::App* import_command = AddImportCommand(app, import_options);
  ReportOptions report_options;
  CLI::App* report_command =
      AddReportCommand(app, report_options, kCodewordFileHelp);
  EstimateOptions estimate_options;
  CLI::App* estimate_command =
      AddEstimateCommand(app, estimate_options, kCodewordFileHelp);
  CLI::App* packs_command = AddPacksCommand(app);
  DetailsOptions details_options;
  CLI::App* details_command =
      AddDetailsCommand(app, details_options, kCodewordFileHelp);
  SettleOptions settle_options;
  CLI::App* settle_command = AddSettleCommand(app, settle_options);
  SupportOptions support_options;
  CLI::App* support_command =
      AddSupportCommand(app, support_options, kCodewordFileHelp);
  CryptOptions encrypt_options;
  CLI::App* encrypt_command =
      AddEncryptCommand(app, encrypt_options, kCodewordFileHelp);
  CryptOptions decrypt_options;
  CLI::App* decrypt_command = AddDecryptCommand(app, decrypt_options);

  // Every command that reads a case reads an encrypted one.
  const std::pair<CLI::App*, std::string*> reads_cases[] = {
      {export_command, &export_options.passphrase_file},
      {report_command, &report_options.passphrase_file},
      {estimate_command, &estimate_options.passphrase_file},
      {settle_command, &settle_options.passphrase_file},
      {support_command, &support_options.passphrase_file},
      {decrypt_command, &decrypt_options.passphrase_file},
      {details_command, &details_options.passphrase_file},
  };
  for (const auto& [command, file] : reads_cases) {
    command->add_option("--passphrase-file", *file, kPassphraseFileHelp)
        ->type_name("FILE");
  }

  // `halvero --help` gives every command with its options; `halvero
  // COMMAND --help` (the commands took the flag as it was) gives one's.
  app.set_help_flag();
  app.set_help_all_flag("-h,--help", "Print this help message and exit");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    return status == 0 ? kExitOk : kExitUsage;
  }

  for (std::string* output :
       {&export_options.output, &report_options.output, &settle_options.output,
        &support_options.output}) {
    if (IsStandardOutputName(*output)) output->clear();
  }
  // Whatever a command writes to standard output never lands in a case
  // file (`halvero packs >> SMITH.ATT`), whichever command it is.
  if (!app.get_subcommands().empty()) {
    std::vector<std::string> inputs = settle_options.case_paths;
    for (const std::string* input :
         {&export_options.case_path, &report_options.case_path,
          &estimate_options.case_path, &import_options.input_path,
          &support_options.case_path, &details_options.case_path}) {
      if (!input->empty()) inputs.push_back(*input);
    }
    const ExitStatus over = RefuseOutputOverCase(io, "", inputs);
    if (!over.ok()) return CommandFailed(io, over.message, over.code);
  }
  if (report_command->parsed()) return RunReport(report_options, io);
  if (export_command->parsed()) return RunExport(export_options, io);
  if (import_command->parsed()) return RunImport(import_options, io);
  if (estimate_command->parsed()) return RunEstimate(estimate_options, io);
  if (packs_command->parsed()) return RunPacks(io);
  if (details_command->parsed()) return RunDetails(details_options, io);

  if (settle_command->parsed()) return RunSettle(settle_options, io);
  if (support_command->parsed()) return RunSupport(support_options, io);
  if (encrypt_command->parsed()) return RunEncrypt(encrypt_options, io);
  if (decrypt_command->parsed()) return RunDecrypt(decrypt_options, io);
  return full_screen(printer);
}

}  // namespace

// The one boundary of every command: whatever a library throws (JSON, CLI
// parsing, streams, memory) ends the run with one line and status 1, never
// with an abort.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                   std::ostream& err,
                   const std::optional<std::string>& environment_codeword,
                   const FullScreenRunner& full_screen, int out_fd,
                   const SecretBytes* environment_passphrase) {
  CommandIo io{out, err, environment_codeword, out_fd, environment_passphrase};
  try {
    return ParseAndRun(argc, argv, io, full_screen);
  } catch (const std::bad_alloc&) {
    return CommandFailed(io, "stopped: out of memory");
  } catch (const std::exception& e) {
    return CommandFailed(io, std::string("stopped: ") + e.what());
  } catch (...) {
    return CommandFailed(io, "stopped by an unexpected error");
  }
}

}  // namespace halvero
