#include "files/additions_file.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "console/visible_text.h"

namespace halvero {

namespace {

// The first member of every details file: its version.
constexpr char kVersionKey[] = "halvero_additions";

}  // namespace

bool LooksLikeAdditionsFile(std::string_view bytes) {
  const std::size_t open = bytes.find_first_not_of(" \t\r\n");
  return open != std::string_view::npos && bytes[open] == '{' &&
         bytes.substr(open, 64).find(std::string("\"") + kVersionKey + "\"") !=
             std::string_view::npos;
}
namespace {

// Far more than any additions file: ten children and every key.
constexpr std::size_t kMaxAdditionsFileBytes = 1 << 16;

std::string WithExtension(const std::string& case_name, const char* upper,
                          const char* lower) {
  const std::string ext = PathExtension(case_name);
  const std::string stem = case_name.substr(0, case_name.size() - ext.size());
  const bool lower_case = !ext.empty() && ext == [&] {
    std::string l = ext;
    for (char& c : l)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  return stem + (lower_case ? lower : upper);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string AdditionsFileName(const std::string& case_name) {
  const std::string name = WithExtension(case_name, ".ATX", ".atx");
  const auto slash = name.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "" : name.substr(0, slash);
  const std::string found = FindFileIgnoringCase(dir, FileNameOf(name));
  return found.empty() ? name : JoinPaths(dir, found);
}

std::string AdditionsBackupName(const std::string& case_name) {
  return WithExtension(case_name, ".BAX", ".bax");
}

std::string CaseDigest(std::string_view case_bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : case_bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64:%016llx",
                static_cast<unsigned long long>(hash));
  return text;
}

std::string AdditionsFileText(const CaseAdditions& a,
                              std::string_view case_bytes) {
  return AdditionsFileTextWithDigest(a, CaseDigest(case_bytes));
}

std::string AdditionsFileTextWithDigest(const CaseAdditions& a,
                                        const std::string& digest) {
  nlohmann::ordered_json j;
  j[kVersionKey] = kAdditionsFileVersion;
  j["case_digest"] = digest;
  j["additions"] = AdditionsToJson(a);
  return j.dump(2) + "\n";
}

AgeStatus AdditionsFileBytes(const std::string& text,
                             const SecretBytes* passphrase,
                             std::string* bytes) {
  if (passphrase == nullptr) {
    *bytes = text;
    return {};
  }
  return AgeEncrypt(text, *passphrase, bytes);
}

AdditionsRead ReadAdditionsText(std::string_view bytes,
                                std::string_view case_bytes,
                                const std::string& shown_name,
                                const SecretBytes* passphrase) {
  AdditionsRead read;
  const auto damaged = [&](const std::string& why) {
    read.state = AdditionsState::kDamaged;
    read.why = why;
    read.notice = VisibleText(shown_name) + " not read (" + why +
                  "): the case opened without its details";
    return read;
  };
  std::string clear;
  std::string_view text = bytes;
  if (IsAgeFile(bytes)) {
    if (passphrase == nullptr) return damaged("encrypted, and the case is not");
    const AgeStatus opened = AgeDecrypt(bytes, *passphrase, &clear);
    if (!opened.ok()) return damaged(opened.message);
    text = clear;
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return damaged("not JSON");
  const auto version = j.find(kVersionKey);
  if (version == j.end() || !version->is_number_integer() ||
      *version != kAdditionsFileVersion) {
    return damaged("not a version 1 details file");
  }
  const auto digest = j.find("case_digest");
  const auto additions = j.find("additions");
  if (digest == j.end() || !digest->is_string() || additions == j.end() ||
      j.size() != 3) {
    return damaged("not a details file");
  }
  std::string why;
  if (!AdditionsFromJson(*additions, &read.additions, &why)) {
    read.additions = CaseAdditions{};
    return damaged(VisibleText(why));
  }
  read.state = AdditionsState::kRead;
  read.digest = digest->get<std::string>();
  if (read.digest != CaseDigest(case_bytes)) {
    read.other_version = true;
    read.notice = VisibleText(shown_name) +
                  " was written for another version of the case";
  }
  return read;
}

AdditionsRead ReadAdditionsFile(const std::string& path,
                                std::string_view case_bytes,
                                const SecretBytes* passphrase) {
  const std::string shown = FileNameOf(path);
  if (!PathExists(path)) return {};
  std::string text;
  const FileStatus status = ReadWholeFile(path, kMaxAdditionsFileBytes, &text);
  if (!status.ok()) {
    AdditionsRead read;
    read.state = AdditionsState::kDamaged;
    // It exists, so "not found" is the reader's word for a directory.
    read.why = status.code == FileError::kTooLarge   ? "too large"
               : status.code == FileError::kNotFound ? "a directory, not a file"
                                                     : status.message;
    read.notice = VisibleText(shown) + " not read (" + read.why +
                  "): the case opened without its details";
    return read;
  }
  return ReadAdditionsText(text, case_bytes, shown, passphrase);
}

AdditionsRead ReadAdditionsFor(const std::string& case_name,
                               std::string_view case_bytes,
                               const SecretBytes* passphrase) {
  return ReadAdditionsFile(AdditionsFileName(case_name), case_bytes,
                           passphrase);
}

FileStatus WriteCaseWithAdditions(const std::string& case_name,
                                  std::string_view case_bytes,
                                  const CaseAdditions& a, bool keep_backup,
                                  const SecretBytes* passphrase) {
  const std::string additions_name = AdditionsFileName(case_name);
  if (a.empty()) {
    // Read before the case is replaced: the digest is not asked about.
    const bool clean = PathExists(additions_name) &&
                       ReadAdditionsFor(case_name, "", passphrase).state ==
                           AdditionsState::kRead;
    const FileStatus written =
        keep_backup ? WriteFileSafely(case_name, case_bytes)
                    : WriteFileWithoutBackup(case_name, case_bytes);
    if (!written.ok() || !clean) return written;
    // Another case's details must never be read as this one's: they go
    // aside as NAME.BAX, even when the case itself keeps no backup.
    return MoveFileOver(additions_name, AdditionsBackupName(case_name));
  }
  std::string text;
  const AgeStatus sealed =
      AdditionsFileBytes(AdditionsFileText(a, case_bytes), passphrase, &text);
  if (!sealed.ok()) return {FileError::kOther, sealed.message};
  const FileToWrite files[] = {
      {case_name, case_bytes, keep_backup ? BackupName(case_name) : ""},
      {additions_name, text, keep_backup ? AdditionsBackupName(case_name) : ""},
  };
  return WriteFilesTogether(files);
}

}  // namespace halvero
