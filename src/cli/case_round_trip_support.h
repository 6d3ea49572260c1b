// Export and import as the commands run them, without files: for the tests
// and the fuzzers of the JSON and CSV readers.
#ifndef HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_
#define HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_

#include <string>
#include <string_view>

#include "cli/case_csv.h"
#include "cli/case_json.h"
#include "files/case_file_io.h"
#include "model/retrieved_case.h"

namespace halvero {

enum class CaseFormat { kJson, kCsv };

// The export of `stored`, a case as read from its file.
inline std::string ExportCase(const CaseFile& stored, CaseFormat format) {
  CaseFile recomputed = stored;
  RebuildRetrievedCase(recomputed);
  return format == CaseFormat::kCsv
             ? CaseToCsv(stored, recomputed)
             : CaseToJson(stored, recomputed).dump(2) + "\n";
}

// The case file the import of `text` writes, or "" with `err`.
inline std::string ImportCase(std::string_view text, CaseFormat format,
                              std::string* err) {
  CaseFile c;
  PutRowLabels(c);
  const bool ok = format == CaseFormat::kCsv ? CsvToCase(text, &c, err)
                                             : JsonTextToCase(text, &c, err);
  return ok ? WriteCaseFile("", c) : "";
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

}  // namespace halvero

#endif  // HALVERO_CLI_CASE_ROUND_TRIP_SUPPORT_H_
