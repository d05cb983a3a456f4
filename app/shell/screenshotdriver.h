// A walk through the program for looking at it without a person at the keyboard: with the
// environment variable RUZIV_SHOTS set to a folder, the program calculates the open case, saves
// pictures of the main window, the calculation window, the help window and the closing question
// into that folder, and answers the question (RUZIV_SHOTS_ANSWER: "yes" saves, otherwise "no").
#pragma once

namespace ruziv::shell {

class frmMain;

void StartScreenshotDriver(frmMain &main);

} // namespace ruziv::shell
