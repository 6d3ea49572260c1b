// libFuzzer target: any bytes read as a case file, under a fixed set of
// codewords, must be accepted or refused without touching memory outside the
// tables, and a refused file must leave the case as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/case_file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace halvero;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The demonstration codewords, and one of every check value the first
  // bytes of the input may name.
  for (std::string_view codeword : {"", "TuLiP"}) {
    CaseFile c;
    PutRowLabels(c);
    const CaseFile before = c;
    if (ReadCaseFile(bytes, codeword, c) != ReadResult::kAccepted &&
        !(c == before)) {
      std::abort();
    }
  }
  if (size > 0) {
    const char codeword[2] = {static_cast<char>(data[0]), '\0'};
    CaseFile c;
    if (ReadCaseFile(bytes, std::string_view(codeword, 1), c) ==
        ReadResult::kAccepted) {
      // What was read must write back to a file that reads the same.
      CaseFile again;
      const std::string rewritten =
          WriteCaseFile(std::string_view(codeword, 1), c);
      if (ReadCaseFile(rewritten, std::string_view(codeword, 1), again) !=
              ReadResult::kAccepted ||
          !(again == c)) {
        std::abort();
      }
    }
  }
  return 0;
}
