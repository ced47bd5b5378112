// [Reg] lines and the registry log come from the package and from the
// installed script: whatever they say, a shared key is never deleted and
// nothing is erased that the log does not name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fake_platform.h"
#include "core/registry.h"
#include "core/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // First line: the log; the rest: lines to make and to erase.
  const size_t split = bytes.find('\n');
  const std::string logLine = bytes.substr(0, split);
  const std::string rest = split == std::string::npos ? std::string() : bytes.substr(split + 1);

  setup::testing::FakeFileSystem fs;
  setup::testing::FakeSystem sys;
  setup::testing::FakeRegistry reg;
  for (const char* key : {"Software\\Classes\\txtfile\\shell\\open\\command", "Software\\Microsoft\\Windows",
                          "SYSTEM\\CurrentControlSet"})
    reg.CreateKey(setup::RegRoot::LocalMachine, key);
  reg.SetString(setup::RegRoot::LocalMachine, "Software\\Classes\\txtfile", "", "Text");
  fs.Put("C:\\App\\Setup.ini", "[MadeRegistry]\r\n0=" + logLine + "\r\nCount=1\r\n");
  setup::Script script(fs, "C:\\App\\Setup.ini");
  setup::RegistryLog log(script);

  size_t start = 0;
  for (int n = 0; start <= rest.size() && n < 8; ++n) {
    size_t end = rest.find('\n', start);
    const std::string line = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    (void)setup::ParseRegistryLine(line);
    (void)setup::DecodeRegistryData(line);
    if (n % 2 == 0) setup::WriteRegistryLine(reg, log, fs, sys, line, "C:\\App");
    setup::EraseRegistryLine(reg, setup::RegistryLog(static_cast<const setup::Script&>(script)), line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const char* key : {"Software", "Software\\Classes", "Software\\Microsoft", "Software\\Microsoft\\Windows",
                          "SYSTEM", "SYSTEM\\CurrentControlSet"})
    if (!reg.KeyExists(setup::RegRoot::LocalMachine, key)) __builtin_trap();
  // The log's only entry may name the class; nothing else may take it.
  if (logLine.find("txtfile") == std::string::npos && logLine.find("TXTFILE") == std::string::npos &&
      !reg.KeyExists(setup::RegRoot::LocalMachine, "Software\\Classes\\txtfile\\shell\\open\\command"))
    __builtin_trap();
  return 0;
}
