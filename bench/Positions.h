// The positions the benchmarks play on, in the tests' notation.
#pragma once

#include "TestSupport.h"

namespace Positions {

inline const char* const Start = "w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w63 w83 "
                                 "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78";
// A middle game with kings on both sides: 24 pieces, and black has a capture.
inline const char* const Crowded = "w21 w41 w61 w81 w12 w32 w72 w43 w63 w34 W56 w14 "
                                   "b78 b58 b38 b67 b47 b27 b76 b36 b45 b85 B18 B52";
// A lone man in the open, a king at the end of the longest diagonal, a man that can jump in
// all four directions.
inline const char* const LoneMan = "w43";
inline const char* const KingOnLongDiagonal = "W18";
inline const char* const FourCaptures = "w45 b36 b56 b34 b54";

// The starting position with a king on each side that can shuttle without ever giving or
// getting a capture: W23 to 14 and back, B76 to 85 and back.
inline const char* const Shuttle = "w21 w41 w61 w81 w12 w32 w52 w72 W23 w43 w63 w83 "
                                   "b16 b36 b56 B76 b27 b47 b67 b87 b18 b38 b58 b78";
// The starting position without b67 and with b34: w23 jumps to 45, and from there on to 67.
inline const char* const DoubleJump = "w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w63 w83 "
                                      "b16 b36 b56 b76 b27 b47 b87 b18 b38 b58 b78 b34";

} // namespace Positions
