// libFuzzer target: any bytes imported as a CSV case must be taken or
// refused with a reason, never crash; a case taken, written, read back and
// exported in either format must import as the same case file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/case_round_trip_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  halvero::FuzzImport(
      std::string_view(reinterpret_cast<const char*>(data), size),
      halvero::CaseFormat::kCsv);
  return 0;
}
