#include "qt/DesignPixels.h"

#include <QByteArray>
#include <QtGlobal>

namespace vilk {

void UseDesignPixels() {
  // Qt 6 offers no other switch: scaling by the screen's density is always
  // on unless this is set before the application object exists.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
}

}  // namespace vilk
