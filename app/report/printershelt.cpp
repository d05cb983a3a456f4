// Saving and restoring the surface state around a page composer.
#include "printershelt.h"

namespace ruziv::report {

void PrinterSheltClass::Operate(PrintSurface &surface, int code, bool position)
{
    if (code == Save) {
        saved_ = surface.state;
        hasSaved_ = true;
    } else if (code == Restore && hasSaved_) {
        const double x = surface.state.x, y = surface.state.y;
        surface.state = saved_;
        if (!position) {
            surface.state.x = x;
            surface.state.y = y;
        }
    }
}

} // namespace ruziv::report
