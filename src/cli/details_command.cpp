#include "cli/details_command.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "cli/estimate_command.h"
#include "console/file_service.h"
#include "console/visible_text.h"
#include "files/case_file_io.h"
#include "files/encrypted_case.h"
#include "model/carried_taxes.h"

namespace halvero {
namespace {

// The case's bytes as they are on disk, for the digest of its additions.
std::string CaseBytes(const std::string& case_path) {
  std::string bytes;
  if (!ReadWholeFile(case_path, kMaxCaseFileBytes, &bytes).ok()) bytes.clear();
  return bytes;
}

}  // namespace

CaseAdditions AdditionsForCommand(CommandIo& io, const std::string& case_path,
                                  const SecretBytes* passphrase) {
  const AdditionsRead read =
      ReadAdditionsFor(case_path, CaseBytes(case_path), passphrase);
  if (!read.notice.empty()) {
    io.err << "halvero: " << read.notice << "\n";
    io.err.flush();
  }
  return read.additions;
}

std::string AdditionsText(const CaseAdditions& a) {
  std::string text;
  for (const auto& [key, value] : AdditionsKeys(a)) {
    text += key + " = " + VisibleText(value) + "\n";
  }
  return text;
}

int RunDetails(const DetailsOptions& options, CommandIo& io) {
  const std::string& path = options.case_path;
  // Changes are read, made and written back as one, so that two commands
  // changing the same case at once each keep the other's.
  std::optional<FileLock> lock;
  if (!options.sets.empty()) lock.emplace(path);
  CommandCase opened;
  const ExitStatus status = OpenForCommand(io, path, options.codeword_file,
                                           options.passphrase_file, &opened);
  if (!status.ok()) return CommandFailed(io, status.message, status.code);
  const AdditionsRead& read = opened.additions;
  const std::string additions_name = AdditionsFileName(path);
  if (read.state == AdditionsState::kDamaged && !options.sets.empty()) {
    // A file that is not this case's additions stays as it is.
    return CommandFailed(io, additions_name + ": not changed; nothing written");
  }
  if (read.state == AdditionsState::kDamaged) return kExitFailed;
  CaseFile& stored = opened.stored;
  CaseFile& recomputed = opened.recomputed;
  const std::string& bytes = opened.bytes;
  std::string err;

  CaseAdditions a = read.additions;
  for (const std::string& set : options.sets) {
    const auto equals = set.find('=');
    if (equals == std::string::npos || equals == 0) {
      return CommandFailed(io, "--set " + set + ": give KEY=VALUE", kExitUsage);
    }
    if (!SetAdditionsKey(&a, std::string_view(set).substr(0, equals),
                         std::string_view(set).substr(equals + 1), &recomputed,
                         &err)) {
      return CommandFailed(io, path + ": " + err + "; nothing written");
    }
  }
  if (!options.sets.empty() && a != read.additions) {
    FileStatus written;
    bool case_changed = ApplyChildrenClaimed(a, stored);
    if (a.taxes != ByParty<TaxRowSources>{}) {
      // Carried taxes that follow the estimate follow these facts too.
      case_changed |= FollowCarriedTaxes(stored, a, LoadPacksForCommand(io),
                                         LoadStatePacksForCommand(io));
    }
    if (case_changed) {
      // Deduction line 3 follows the children's claims, and carried taxes
      // the estimate: the case is saved
      // with its additions, as SAVE would, encrypted again if it was.
      std::string case_bytes = WriteCaseFile(opened.codeword, stored);
      if (opened.passphrase) {
        std::string sealed;
        if (!EncryptCaseBytes(std::move(case_bytes), *opened.passphrase,
                              &sealed)
                 .ok()) {
          return CommandFailed(io, path + ": not enough memory to encrypt it");
        }
        case_bytes = std::move(sealed);
      }
      written =
          WriteCaseWithAdditions(path, case_bytes, a,
                                 /*keep_backup=*/true, opened.Passphrase());
    } else if (a.empty()) {
      written = MoveFileOver(additions_name, AdditionsBackupName(path));
    } else {
      std::string file;
      if (!AdditionsFileBytes(AdditionsFileText(a, bytes), opened.Passphrase(),
                              &file)
               .ok()) {
        return CommandFailed(io, path + ": not enough memory to encrypt it");
      }
      written = WriteFileWithoutBackup(additions_name, file);
    }
    if (!written.ok()) {
      return CommandFailed(io, additions_name + ": " + written.message);
    }
  }
  const std::string text = options.format == "json"
                               ? AdditionsToJson(a).dump(2) + "\n"
                               : AdditionsText(a);
  return DeliverOutput(io, "", text);
}

}  // namespace halvero
