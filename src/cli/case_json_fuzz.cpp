// libFuzzer target: any bytes imported as a JSON case must be taken or
// refused with a reason, never crash; a case taken, written, read back and
// exported in either format must import as the same case file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/case_round_trip_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace halvero;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string err;
  const std::string bytes = ImportCase(text, CaseFormat::kJson, &err);
  if (bytes.empty()) {
    if (err.empty()) std::abort();
    return 0;
  }
  for (CaseFormat format : {CaseFormat::kJson, CaseFormat::kCsv}) {
    std::string exported;
    if (ExportThenImport(bytes, format, &exported, &err) != bytes) {
      std::abort();
    }
  }
  return 0;
}
