// Shared inside the matrix half of the library.
#pragma once

class kvoMat;

namespace kvo {
// Crout LU as nr_ludcmp; zeroPivot (when given) tells whether an exactly zero pivot was replaced.
bool ludcmp(kvoMat& a, int* indx, float* d, bool* zeroPivot);
} // namespace kvo
