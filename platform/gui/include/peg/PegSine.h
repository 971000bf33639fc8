#pragma once

// The kit's sine table: sine and cosine of a whole degree, times 1024 and
// rounded (pegSin(30) = 512, pegCos(0) = 1024). Any degree is taken modulo 360.
int pegSin(int degrees);
int pegCos(int degrees);
