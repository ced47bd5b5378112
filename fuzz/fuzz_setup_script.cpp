// The installer's script comes with the package: any bytes must decode or be
// refused, and the indexed profile text must read what a fresh reading of
// its own text reads, before and after writes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/profile.h"
#include "core/script.h"
#include "fuzz_setup_doubles.h"

namespace {

// A section or key name made of the input's letters and digits.
std::string Name(const std::string& bytes, size_t at) {
  std::string out;
  for (size_t i = at; i < bytes.size() && out.size() < 4; ++i)
    if (std::isalnum(static_cast<unsigned char>(bytes[i]))) out += bytes[i];
  return out.empty() ? "K" : out;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::OneFile fs(bytes);
  auto decoded = setup::DecodeScript(fs, bytes);
  setup::Script script(fs, "C:\\pkg\\Setup.ini");
  (void)script.ReadList("CopyFile");
  if (!decoded.text) return 0;

  setup::ProfileText p(*decoded.text);
  Check(p.Text() == *decoded.text);  // read alone, nothing changes
  std::vector<std::pair<std::string, std::string>> names;
  for (size_t at = 0; at < bytes.size() && names.size() < 6; at += 7)
    names.emplace_back(Name(bytes, at), Name(bytes, at + 3));
  names.emplace_back("CopiedFile", "0");
  int n = 0;
  for (const auto& [section, key] : names) {
    const std::string value = "v" + std::to_string(n++);
    p.Set(section, key, value);
    Check(p.Get(section, key) == value);
    setup::ProfileText again(p.Text());
    for (const auto& [s, k] : names) Check(again.Get(s, k) == p.Get(s, k));
  }
  if (p.Remove(names.front().first, names.front().second)) {
    setup::ProfileText again(p.Text());
    for (const auto& [s, k] : names) Check(again.Get(s, k) == p.Get(s, k));
  }
  return 0;
}
