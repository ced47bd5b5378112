#pragma once
// Writes small elevation files for tests: a header and 200 data lines of 200 five-character fields.

#include <QString>
#include <functional>
#include <string>

namespace kelvara::test {

// value(row, column) in tenths of a metre; recordHeader stands before the 1000 field characters.
std::string MeshText(const std::function<int(int row, int column)> &value, const std::string &recordHeader = "");

bool WriteFile(const QString &path, const std::string &bytes);

} // namespace kelvara::test
