// The input windows, registered with the main window by their Tag in the window table: initial
// data ("Shoki"), rainfall ("Kouu"), pond specification ("Shogen"), pond shape ("Keijo"), graph
// settings ("Graph") and the options window ("Option"). A Tag without a window keeps the
// placeholder.
#pragma once

namespace ruziv::shell {

// Registers the built input windows with the main window's factory.
void RegisterInputWindows();

} // namespace ruziv::shell
