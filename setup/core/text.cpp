/*
 * Helpers for UTF-8 byte strings: comparing without case, trimming, taking backslash paths apart,
 * converting to and from UTF-16 and cutting to a length. They share no state. Case is folded for A
 * to Z alone, so the bytes of longer characters compare as they are. Utf16ToUtf8 refuses malformed
 * input as a whole, while Utf8ToUtf16 puts a replacement character and goes on.
 */
#include "core/text.h"

#include <cstdint>

namespace setup {

namespace {
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

size_t FindNoCase(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + needle.size() <= text.size(); ++i)
    if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// A separator is added when first lacks one; an empty first gives second unchanged, and an empty
// second leaves the added backslash at the end.
std::string JoinPath(std::string_view first, std::string_view second) {
  std::string out(first);
  if (!out.empty() && out.back() != '\\') out += '\\';
  out += second;
  return out;
}

std::string FileNameOf(std::string_view path) {
  size_t p = path.rfind('\\');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// The backslash itself is dropped: "C:\App" gives "C:", and a path without a backslash gives an
// empty string.
std::string ParentOf(std::string_view path) {
  size_t p = path.rfind('\\');
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p));
}

// "C:\App\" gives "App"; a bare drive such as "C:\" has no name of its own and gives an empty
// string.
std::string LastComponent(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string name = FileNameOf(path);
  return !name.empty() && name.back() == ':' ? std::string() : name;
}

std::string ExtensionOf(std::string_view path) {
  std::string name = FileNameOf(path);
  // Searching the file name alone keeps a dot in a folder name out; "a.tar.gz" gives ".gz", with
  // the dot.
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2) return std::nullopt;
  auto unit = [&](size_t i) {
    unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t c = unit(i);
    // A low surrogate is taken in together with its high one below, so meeting one here means
    // malformed text.
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return std::nullopt;
      uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {

// The code point starting at i, or nullopt for a malformed sequence; n is its length.
std::optional<uint32_t> DecodeUtf8At(std::string_view text, size_t i, size_t& n) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  uint32_t c;
  if (b < 0x80) { n = 1; return b; }
  if (b >= 0xC2 && b < 0xE0) { n = 2; c = b & 0x1F; }
  else if (b >= 0xE0 && b < 0xF0) { n = 3; c = b & 0x0F; }
  else if (b >= 0xF0 && b < 0xF5) { n = 4; c = b & 0x07; }
  else return std::nullopt;
  if (i + n > text.size()) return std::nullopt;
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (t & 0x3F);
  }
  // Indexed by length, the smallest code point that needs that many bytes: E0 80 80 decodes to 0,
  // below 0x800, and is refused as overlong.
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0, n = 0; i < text.size(); i += n)
    if (!DecodeUtf8At(text, i, n)) return false;
  return true;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  auto put = [&](uint32_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (size_t i = 0, n = 1; i < text.size(); i += n) {
    auto c = DecodeUtf8At(text, i, n);
    if (!c) {
      // The failed decode may have set n to the length of a whole sequence; stepping a single byte
      // instead lets decoding pick up at the next possible character.
      n = 1;
      put(0xFFFD);
    } else if (*c >= 0x10000) {
      put(0xD800 + ((*c - 0x10000) >> 10));
      put(0xDC00 + ((*c - 0x10000) & 0x3FF));
    } else {
      put(*c);
    }
  }
  return out;
}

// Counts code points, not bytes, and cuts just before the lead byte of the first one too many, so
// no character is split: "aéb" with max 2 gives "aé", which is three bytes.
std::string TruncateChars(std::string_view text, size_t max) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (count == max) return std::string(text.substr(0, i));
    ++count;
  }
  return std::string(text);
}

}  // namespace setup
