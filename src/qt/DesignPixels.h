#pragma once
// The window is laid out in the design's pixels: Panel1's places, the font
// and the stored window place are device pixels, whatever density the
// screen announces (no scaling with the density, as on Windows).

namespace vilk {

// Turns Qt's density scaling off for the process. Call before the
// QApplication is created; an explicit QT_SCALE_FACTOR still applies.
void UseDesignPixels();

}  // namespace vilk
