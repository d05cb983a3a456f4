// PrinterSheltClass: saves the print surface's state before a page composer changes it and gives
// it back afterwards, so that a page leaves the surface as it found it.
#pragma once

#include "surface.h"

namespace ruziv::report {

class PrinterSheltClass {
public:
    static constexpr int Save = 128;
    static constexpr int Restore = 256;

    // Code 128 saves the state; code 256 restores it, the print position only when position is
    // true. Other codes do nothing.
    void Operate(PrintSurface &surface, int code, bool position = false);

private:
    SurfaceState saved_;
    bool hasSaved_ = false;
};

} // namespace ruziv::report
