#include "console/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace halvero {
namespace {

std::string Hex(const char* format, unsigned value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The length of the well-formed UTF-8 sequence at the start of `s` and its
// code point, or 0 when it is not one (overlong, a surrogate, cut short).
std::size_t DecodeUtf8(std::string_view s, std::uint32_t* code) {
  const auto byte = [&s](std::size_t i) {
    return static_cast<unsigned char>(s[i]);
  };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  std::uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, *code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, *code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, *code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    *code = (*code << 6) | (byte(i) & 0x3F);
  }
  if (*code < min || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
    return 0;
  return length;
}

bool Reorders(std::uint32_t code) {
  return (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const unsigned char ch = static_cast<unsigned char>(text[0]);
    if (ch < 0x80) {
      if (ch < 0x20 || ch == 0x7F) {
        out += Hex("\\x%02x", ch);
      } else if (ch == '\\') {
        out += "\\\\";
      } else {
        out += static_cast<char>(ch);
      }
      text.remove_prefix(1);
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = DecodeUtf8(text, &code);
    if (length == 0) {
      out += Hex("\\x%02x", ch);
      text.remove_prefix(1);
    } else if (code <= 0x9F || Reorders(code)) {
      out += Hex("\\u%04x", code);
      text.remove_prefix(length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace halvero
