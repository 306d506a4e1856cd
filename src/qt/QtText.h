#pragma once
// The core's UTF-16 text and Qt's strings hold the same code units.
#include <QString>

#include "util/Text.h"

namespace vilk {

inline QString ToQString(TextView t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}
inline Text FromQString(const QString& s) { return s.toStdU16String(); }

}  // namespace vilk
