// The input windows built so far, registered with the main window by their Tag: the initial-data
// window ("Shoki") and the rainfall window ("Kouu"), in the window table. Other Tags keep the
// placeholder.
#pragma once

namespace ruziv::shell {

// Registers the built input windows with the main window's factory.
void RegisterInputWindows();

} // namespace ruziv::shell
