// Export and import as the commands run them, without files: for the tests
// and the fuzzers of the JSON and CSV readers.
#ifndef HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_
#define HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_

#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/case_formats.h"
#include "files/case_file_io.h"
#include "model/retrieved_case.h"

namespace halvero {

// The export of `stored`, a case as read from its file.
inline std::string ExportCase(const CaseFile& stored, CaseFormat format) {
  CaseFile recomputed = stored;
  RebuildRetrievedCase(recomputed);
  return CaseExportText(stored, recomputed, format);
}

// The case file the import of `text` writes, or "" with `err`.
inline std::string ImportCase(std::string_view text, CaseFormat format,
                              std::string* err) {
  CaseFile c;
  PutRowLabels(c);
  return CaseFromExportText(text, format, &c, err) ? WriteCaseFile("", c) : "";
}

// The case file `bytes` exported in `format` and imported again: the new
// file, or "" with `err` (the export in `text`).
inline std::string ExportThenImport(const std::string& bytes, CaseFormat format,
                                    std::string* text, std::string* err) {
  CaseFile stored;
  PutRowLabels(stored);
  if (ReadCaseFile(bytes, "", stored) != ReadResult::kAccepted) {
    *err = "the case file reader refused it";
    return "";
  }
  *text = ExportCase(stored, format);
  return ImportCase(*text, format, err);
}

// One fuzzer input in `format`: taken or refused with a reason, never a
// crash; a case taken comes back as the same file through either export.
inline void FuzzImport(std::string_view text, CaseFormat format) {
  std::string err;
  const std::string bytes = ImportCase(text, format, &err);
  if (bytes.empty()) {
    if (err.empty()) std::abort();
    return;
  }
  for (CaseFormat back : {CaseFormat::kJson, CaseFormat::kCsv}) {
    std::string exported;
    if (ExportThenImport(bytes, back, &exported, &err) != bytes) std::abort();
  }
}

}  // namespace halvero

#endif  // HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_
