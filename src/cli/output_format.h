// The one rule by which a command chooses what it writes: --format, else
// what the output file's name says, else the command's own default; and
// the lines that say why a name or a --format does not do.
#ifndef HALVERO_CLI_OUTPUT_FORMAT_H_
#define HALVERO_CLI_OUTPUT_FORMAT_H_

#include <span>
#include <string>
#include <string_view>

namespace halvero {

// A file-name extension (lower case, with its dot) and the format it means.
struct NamedFormat {
  std::string_view extension;
  std::string_view format;
};

struct OutputFormats {
  std::string_view command;  // "export"
  std::string_view noun;     // "a settlement"
  std::span<const NamedFormat> names;
  std::string_view fallback;  // without --format or a name; "" none
  // With --format the output may have any name (export); otherwise a name
  // must be one of `names` and agree with --format.
  bool any_name_with_format = false;
};

// A file name's extension in lower case, with its dot: ".csv" for
// "A.CSV", "" for none.
std::string LowerExtension(const std::string& path);

// The format for --format `asked` ("" none) and `output` ("" standard
// output), or "" with `why` saying what is wrong.
std::string ChooseOutputFormat(const OutputFormats& formats,
                               std::string_view asked,
                               const std::string& output, std::string* why);

// What a printed page becomes by its file's name: "pdf" for FILE.pdf, else
// "text".
std::string PrinterTextFormat(const std::string& output);
inline constexpr NamedFormat kPrinterTextNames[] = {{".txt", "text"},
                                                    {".pdf", "pdf"}};

}  // namespace halvero

#endif  // HALVERO_CLI_OUTPUT_FORMAT_H_
