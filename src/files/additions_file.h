// NAME.ATX: the case's additions (model/case_additions.h) beside NAME.ATT,
// a small JSON file that travels with the case wherever it is saved, kept
// or recovered. The .ATT keeps its bytes; a case without additions has no
// NAME.ATX and its saves write exactly what they wrote before.
//
//   {
//     "halvero_additions": 1,                 the file's version
//     "case_digest": "fnv1a64:0123456789abcdef",   of the .ATT's bytes
//     "additions": {...}
//   }
//
// The digest tells when the .ATT was changed by something else after the
// additions were written: they are still read, and the caller says so once.
// A damaged or unreadable NAME.ATX never stops the case from opening and is
// never replaced by an empty set.
//
// The additions of an encrypted case hold its names and dates, so they are
// encrypted too: NAME.ATX is then an age file (console/age_file.h) under
// the case's passphrase whose plaintext is the JSON above, and `age -d`
// opens it as it opens the case.
#ifndef HALVERO_FILES_ADDITIONS_FILE_H_
#define HALVERO_FILES_ADDITIONS_FILE_H_

#include <string>
#include <string_view>

#include "console/age_file.h"
#include "console/file_service.h"
#include "console/secret_bytes.h"
#include "model/case_additions.h"

namespace halvero {

inline constexpr int kAdditionsFileVersion = 1;

// NAME.ATX for NAME.ATT (an existing file of that name in any letter case,
// else the extension in the letter case of the case's own), and NAME.BAX,
// which keeps the additions of NAME.BAK.
std::string AdditionsFileName(const std::string& case_name);
std::string AdditionsBackupName(const std::string& case_name);

std::string CaseDigest(std::string_view case_bytes);

// True for the bytes of a clear details file (by its first member), under
// whatever name it is found.
bool LooksLikeAdditionsFile(std::string_view bytes);

// The file's text for `a` written beside the case bytes `case_bytes`; the
// second form keeps a digest already made (of bytes no longer at hand).
std::string AdditionsFileText(const CaseAdditions& a,
                              std::string_view case_bytes);
std::string AdditionsFileTextWithDigest(const CaseAdditions& a,
                                        const std::string& digest);

// The file's bytes: the text, encrypted under `passphrase` when there is
// one. Only kNoMemory can go wrong.
AgeStatus AdditionsFileBytes(const std::string& text,
                             const SecretBytes* passphrase, std::string* bytes);

enum class AdditionsState { kNone, kRead, kDamaged };

struct AdditionsRead {
  AdditionsState state = AdditionsState::kNone;
  CaseAdditions additions;  // empty unless read
  // Read, but written beside other bytes of the case.
  bool other_version = false;
  // The one line for the user, "" when there is nothing to say: why the
  // file was not read, or that it was written for another version.
  std::string notice;
  // Why it was not read, in a few words ("not JSON"); "" when it was.
  std::string why;
  // The digest the file was written with (for keeping it when the file is
  // only encrypted or decrypted); "" unless read.
  std::string digest;
};

// Reads additions file bytes, clear or (with `passphrase`) encrypted;
// `shown_name` names the file in the notice. An encrypted file without a
// passphrase, or one it does not open, is not read.
AdditionsRead ReadAdditionsText(std::string_view text,
                                std::string_view case_bytes,
                                const std::string& shown_name,
                                const SecretBytes* passphrase = nullptr);
// Reads the additions file `path` (NAME.ATX or NAME.BAX) beside case bytes
// `case_bytes`; nothing there is kNone.
AdditionsRead ReadAdditionsFile(const std::string& path,
                                std::string_view case_bytes,
                                const SecretBytes* passphrase = nullptr);
// Reads NAME.ATX beside the case `case_name` whose bytes are `case_bytes`;
// `passphrase` is the case's when it is encrypted.
AdditionsRead ReadAdditionsFor(const std::string& case_name,
                               std::string_view case_bytes,
                               const SecretBytes* passphrase = nullptr);

// Saves a case: its bytes as `case_name` and, when there are additions, the
// additions beside it, committed together through the replacing writer;
// with `keep_backup` the files replaced stay as NAME.BAK and NAME.BAX.
// Without additions only the case is written (as WriteFileSafely would);
// an additions file that was there and reads cleanly belonged to the case
// replaced and goes to NAME.BAX, with or without a backup of the case; a
// damaged one is left as it is. With `passphrase` (the case is encrypted)
// the additions are written encrypted under it.
FileStatus WriteCaseWithAdditions(const std::string& case_name,
                                  std::string_view case_bytes,
                                  const CaseAdditions& a, bool keep_backup,
                                  const SecretBytes* passphrase = nullptr);

}  // namespace halvero

#endif  // HALVERO_FILES_ADDITIONS_FILE_H_
