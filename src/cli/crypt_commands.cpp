#include "cli/crypt_commands.h"

#include <optional>
#include <utility>

#include "cli/codeword.h"
#include "cli/passphrase.h"
#include "console/file_service.h"
#include "console/visible_text.h"
#include "files/additions_file.h"
#include "files/case_file_io.h"
#include "files/encrypted_case.h"

namespace halvero {
namespace {

// One file to convert: the case or its backup, and its bytes as read.
struct Piece {
  std::string path;
  std::string bytes;
  std::string converted;
};

// Reads `path` whole, refusing anything but a small regular file.
std::optional<int> ReadPiece(CommandIo& io, Piece* piece) {
  FileStatus read = ProbeInputFile(piece->path);
  if (read.ok()) {
    read = ReadWholeFile(piece->path, kMaxCaseFileBytes, &piece->bytes);
  }
  if (read == FileError::kTooLarge) {
    return CommandFailed(io, piece->path + ": damaged or not a case file");
  }
  if (!read.ok()) return CommandFailed(io, piece->path + ": " + read.message);
  return std::nullopt;
}

// The case and, when there is one, its backup.
std::optional<int> ReadPieces(CommandIo& io, const std::string& case_path,
                              std::vector<Piece>* pieces) {
  if (IsProtectedCaseName(PathStem(case_path))) {
    return CommandFailed(io, case_path +
                                 ": EXAMPLE.ATT and SAMPLE.ATT are protected "
                                 "data files; copy the case under another "
                                 "name first");
  }
  pieces->push_back({case_path, "", ""});
  if (auto failed = ReadPiece(io, &pieces->back())) return failed;
  const std::string backup = BackupName(case_path);
  if (IsRegularFile(backup)) {
    pieces->push_back({backup, "", ""});
    if (auto failed = ReadPiece(io, &pieces->back())) return failed;
  }
  return std::nullopt;
}

// Writes every converted piece, all taking their names together.
int WritePieces(CommandIo& io, std::vector<Piece>& pieces) {
  std::vector<StagedFile> staged(pieces.size());
  std::vector<StagedFile*> all;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const FileStatus written =
        staged[i].Write(pieces[i].path, pieces[i].converted);
    if (!written.ok()) {
      return CommandFailed(io, pieces[i].path + ": " + written.message);
    }
    all.push_back(&staged[i]);
  }
  std::size_t failed = 0;
  const FileStatus committed = StagedFile::CommitTogether(all, &failed);
  if (!committed.ok()) {
    return CommandFailed(io, pieces[failed].path + ": " + committed.message);
  }
  return kExitOk;
}

// The additions file `path` beside a case being encrypted or decrypted: read
// as it is (`from`: the passphrase that opens it, null for a clear one) and
// added to `pieces` written again under `to`, for the case's new bytes
// `digest` (none when that case is not converted). Its digest follows
// the case unless it was written for another version of it. Additions
// already in the form asked for are left as they are; unreadable ones stop
// the command, since they may hold names that would stay in the clear.
std::optional<int> AddAdditionsPiece(CommandIo& io, const std::string& path,
                                     std::string_view old_case_bytes,
                                     const std::optional<std::string>& digest,
                                     const SecretBytes* from,
                                     const SecretBytes* to,
                                     std::vector<Piece>* pieces) {
  std::string bytes;
  if (!PathExists(path)) return std::nullopt;
  if (ReadWholeFile(path, kMaxCaseFileBytes, &bytes).ok() &&
      IsAgeFile(bytes) == (to != nullptr)) {
    return std::nullopt;
  }
  const AdditionsRead read = ReadAdditionsFile(path, old_case_bytes, from);
  if (read.state != AdditionsState::kRead) {
    return CommandFailed(io, VisibleText(path) + ": not read (" + read.why +
                                 "); nothing written");
  }
  Piece piece{path, "", ""};
  const AgeStatus sealed = AdditionsFileBytes(
      AdditionsFileTextWithDigest(read.additions, read.other_version || !digest
                                                      ? read.digest
                                                      : *digest),
      to, &piece.converted);
  if (!sealed.ok()) return CommandFailed(io, path + ": " + sealed.message);
  pieces->push_back(std::move(piece));
  return std::nullopt;
}

// The case's NAME.ATX and its backup's NAME.BAX, converted beside the
// case pieces (`old_bytes`: each case piece's bytes before).
std::optional<int> AddAdditionsPieces(CommandIo& io,
                                      const std::string& case_path,
                                      const std::vector<std::string>& old_bytes,
                                      const SecretBytes* from,
                                      const SecretBytes* to,
                                      std::vector<Piece>* pieces) {
  const std::size_t cases = pieces->size();
  const std::string names[] = {AdditionsFileName(case_path),
                               AdditionsBackupName(case_path)};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<std::string> digest =
        i < cases ? std::optional(CaseDigest((*pieces)[i].converted))
                  : std::nullopt;
    const std::string_view before = i < old_bytes.size()
                                        ? std::string_view(old_bytes[i])
                                        : std::string_view();
    if (auto failed =
            AddAdditionsPiece(io, names[i], before, digest, from, to, pieces)) {
      return failed;
    }
  }
  return std::nullopt;
}

ExitStatus Secret(CommandIo& io, const CryptOptions& options, bool setting,
                  SecretBytes* passphrase) {
  PassphraseRequest request;
  request.file = options.passphrase_file;
  request.environment = io.environment_passphrase;
  request.case_name = options.case_path;
  request.setting = setting;
  const CodewordStatus got = GetPassphrase(request, passphrase);
  if (got.ok()) return {};
  return {got == CodewordResult::kUsage ? kExitUsage : kExitFailed,
          got.message};
}

}  // namespace

int RunEncrypt(const CryptOptions& options, CommandIo& io) {
  // Read, converted and written back as one: no other command's change to
  // the case or its details in between is lost.
  const FileLock lock(options.case_path);
  std::vector<Piece> pieces;
  if (auto failed = ReadPieces(io, options.case_path, &pieces)) return *failed;
  if (IsEncryptedCase(pieces[0].bytes)) {
    return CommandFailed(io, options.case_path + ": already encrypted");
  }
  std::string codeword;
  if (auto failed = CommandCodeword(io, options.codeword_file,
                                    options.case_path, &codeword)) {
    return *failed;
  }
  // Each clear file is read under its codeword and written again under
  // none: the passphrase is the one secret of an encrypted case. A backup
  // already encrypted stays as it is.
  for (Piece& piece : pieces) {
    if (IsEncryptedCase(piece.bytes)) continue;
    CaseFile c;
    switch (ReadCaseFile(piece.bytes, codeword, c)) {
      case ReadResult::kAccepted:
        piece.converted = WriteCaseFile("", c);
        break;
      case ReadResult::kWrongCodeword:
        return CommandFailed(io, piece.path + ": wrong codeword");
      case ReadResult::kDamaged:
        return CommandFailed(io, piece.path + ": damaged or not a case file");
    }
  }
  SecretBytes passphrase(kMaxPassphraseBytes);
  const ExitStatus got = Secret(io, options, true, &passphrase);
  if (!got.ok()) return CommandFailed(io, got.message, got.code);
  std::vector<std::string> old_bytes;
  for (const Piece& piece : pieces) old_bytes.push_back(piece.bytes);
  for (Piece& piece : pieces) {
    if (piece.converted.empty()) {
      piece.converted = std::move(piece.bytes);
      continue;
    }
    std::string clear = std::move(piece.converted);
    const AgeStatus sealed =
        EncryptCaseBytes(std::move(clear), passphrase, &piece.converted);
    if (!sealed.ok())
      return CommandFailed(io, piece.path + ": " + sealed.message);
  }
  if (auto failed = AddAdditionsPieces(io, options.case_path, old_bytes,
                                       nullptr, &passphrase, &pieces)) {
    return *failed;
  }
  return WritePieces(io, pieces);
}

int RunDecrypt(const CryptOptions& options, CommandIo& io) {
  // Read, converted and written back as one: no other command's change to
  // the case or its details in between is lost.
  const FileLock lock(options.case_path);
  std::vector<Piece> pieces;
  if (auto failed = ReadPieces(io, options.case_path, &pieces)) return *failed;
  if (!IsEncryptedCase(pieces[0].bytes)) {
    return CommandFailed(io, options.case_path + ": not encrypted");
  }
  SecretBytes passphrase(kMaxPassphraseBytes);
  const ExitStatus got = Secret(io, options, false, &passphrase);
  if (!got.ok()) return CommandFailed(io, got.message, got.code);
  std::vector<std::string> old_bytes;
  for (const Piece& piece : pieces) old_bytes.push_back(piece.bytes);
  // A clear backup stays as it is; an encrypted one opens with the same
  // passphrase or nothing is written.
  for (Piece& piece : pieces) {
    if (!IsEncryptedCase(piece.bytes)) {
      piece.converted = std::move(piece.bytes);
      continue;
    }
    const AgeStatus opened =
        DecryptCaseBytes(piece.bytes, passphrase, &piece.converted);
    if (!opened.ok()) {
      return CommandFailed(io, piece.path + ": " + opened.message);
    }
  }
  if (auto failed = AddAdditionsPieces(io, options.case_path, old_bytes,
                                       &passphrase, nullptr, &pieces)) {
    return *failed;
  }
  return WritePieces(io, pieces);
}

}  // namespace halvero
