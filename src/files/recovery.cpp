#include "files/recovery.h"

#include <cstdlib>

#include "console/file_service.h"
#include "files/case_file_io.h"

namespace halvero {

std::string CaseImage(const CaseFile& c) {
  CaseFile counted = c;
  ComputeWorkLineCounts(counted);
  return WriteCaseFile("", counted);
}

void NoteStored(Shared& s, const std::string& codeword) {
  s.stored_image = CaseImage(s.case_file);
  s.stored_codeword = codeword;
}

bool HasUnsavedWork(const Shared& s) {
  const std::string now = CaseImage(s.case_file);
  if (!s.stored_image.empty()) return now != s.stored_image;
  return now != CaseImage(CaseFile());
}

std::string RecoveryDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    return std::string(state) + "/halvero";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/state/halvero";
}

std::string RecoveryFileName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return std::string(buf) + ".ATT";
}

std::optional<std::string> WriteRecoveryFile(const Shared& s,
                                             std::time_t when) {
  if (!HasUnsavedWork(s)) return std::nullopt;
  const std::string dir = RecoveryDirectory();
  if (dir.empty() || !MakePrivateDirectories(dir)) return std::nullopt;
  // Never over an earlier recovery file: a second later, or a number added.
  std::string name = dir + "/" + RecoveryFileName(when);
  for (int n = 2; IsRegularFile(name) && n < 100; ++n) {
    const std::string base = RecoveryFileName(when);
    name = dir + "/" + base.substr(0, base.size() - 4) + "-" +
           std::to_string(n) + ".ATT";
  }
  CaseFile counted = s.case_file;
  ComputeWorkLineCounts(counted);
  if (WriteFileSafely(name, WriteCaseFile(s.stored_codeword, counted)) !=
      FileError::kNone) {
    return std::nullopt;
  }
  return name;
}

}  // namespace halvero
