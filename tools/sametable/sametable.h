#pragma once
// The table of every result the stands compute from what a pupil can set: one line per setting,
// the same on every platform whose build computes as the x86_64 build does. A build for another
// platform writes its table and compares it with the x86_64 build's.
#include <QString>
#include <cstdio>
#include <string>

namespace sametable {

// Writes one stand's part of the table.
void WriteGrating(std::FILE* out);
void WriteLens(std::FILE* out);
void WriteConversions(std::FILE* out);

// The text in UTF-8, alive until the end of the full expression that asked for it.
inline std::string Utf8(const QString& s) {
    return s.toStdString();
}

}  // namespace sametable
