#include "cli/output_format.h"

#include <algorithm>
#include <cctype>

#include "console/file_service.h"

namespace halvero {

std::string LowerExtension(const std::string& path) {
  std::string ext = PathExtension(path);
  for (char& ch : ext) {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return ext;
}

namespace {

// "FILE.txt, FILE.pdf or FILE.json".
std::string FileNames(std::span<const NamedFormat> names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += "FILE" + std::string(names[i].extension);
  }
  return text;
}

// "csv|json": each format once, in order.
std::string FormatChoices(std::span<const NamedFormat> names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto earlier = names.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::any_of(names.begin(), earlier, [&](const NamedFormat& n) {
          return n.format == names[i].format;
        })) {
      continue;
    }
    if (!text.empty()) text += "|";
    text += names[i].format;
  }
  return text;
}

}  // namespace

std::string ChooseOutputFormat(const OutputFormats& formats,
                               std::string_view asked,
                               const std::string& output, std::string* why) {
  const std::string ext = LowerExtension(output);
  std::string from_name;
  for (const NamedFormat& n : formats.names) {
    if (n.extension == ext) from_name = n.format;
  }
  const bool name_says = !output.empty() && !from_name.empty();
  if (!output.empty() && !name_says &&
      !(formats.any_name_with_format && !asked.empty())) {
    *why = formats.any_name_with_format
               ? output +
                     ": cannot tell the format from the name: give --format " +
                     FormatChoices(formats.names)
               : output + ": " + std::string(formats.noun) + " is written as " +
                     FileNames(formats.names);
    return "";
  }
  if (!asked.empty()) {
    if (name_says && from_name != asked) {
      *why = output + ": the name does not fit --format " + std::string(asked);
      return "";
    }
    return std::string(asked);
  }
  if (name_says) return from_name;
  if (formats.fallback.empty()) {
    std::string extensions;
    for (const NamedFormat& n : formats.names) {
      extensions += (extensions.empty() ? "" : "|") + std::string(n.extension);
    }
    *why = std::string(formats.command) + ": give --format " +
           FormatChoices(formats.names) + " or -o FILE" + extensions;
    return "";
  }
  return std::string(formats.fallback);
}

std::string PrinterTextFormat(const std::string& output) {
  const std::string ext = LowerExtension(output);
  for (const NamedFormat& n : kPrinterTextNames) {
    if (n.extension == ext) return std::string(n.format);
  }
  return "text";
}

}  // namespace halvero
