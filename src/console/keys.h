// Keys in the form the screens read them: one character, or a zero followed
// by a scan code for function, cursor and paging keys.
#ifndef HALVERO_CONSOLE_KEYS_H_
#define HALVERO_CONSOLE_KEYS_H_

#include <string>

namespace halvero {

// Scan codes of the extended keys.
enum Scan : int {
  kScanShiftTab = 15,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};

constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyLeftClick = 444;  // the engine's number for a left click

// The two-character form of an extended key.
inline std::string ExtendedKey(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// A key's number: the code of a control character, the scan code of an
// extended key, 0 for a printable character (typed text) and for "".
inline int KeyNumber(const std::string& key) {
  if (key.size() == 2) return static_cast<unsigned char>(key[1]);
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 32) {
    return static_cast<unsigned char>(key[0]);
  }
  return 0;
}

inline bool IsExtended(const std::string& key) { return key.size() == 2; }
inline bool IsPrintable(const std::string& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
}

}  // namespace halvero

#endif  // HALVERO_CONSOLE_KEYS_H_
