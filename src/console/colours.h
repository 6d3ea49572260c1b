// The sixteen PC text colours by name, as SetColours and WriteAt take them,
// and the blinking bit added to a foreground. Backgrounds 8-15 show bright
// where the terminal can.
#ifndef HALVERO_CONSOLE_COLOURS_H_
#define HALVERO_CONSOLE_COLOURS_H_

namespace halvero {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
// Added to a foreground: the text blinks.
inline constexpr int kBlinking = 16;

// A foreground and background together.
struct ColourPair {
  int fg;
  int bg;
  bool operator==(const ColourPair&) const = default;
};

// The screens' normal text, light grey on blue: every routine leaves the
// console in these colours.
inline constexpr ColourPair kNormalColours{kLightGrey, kBlue};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_COLOURS_H_
