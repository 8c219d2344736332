// The board view's tests run once on a plain screen and again on screens of more device pixels
// per logical pixel; the test binaries share this main, which reads --scale-factor=N.
#pragma once

#include <QtGlobal>

// The device-pixel ratio the tests run at: 1, or N from --scale-factor=N.
extern qreal ExpectedRatio;
