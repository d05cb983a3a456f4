// The seam between ruziv-cli and its paper module (report, export, markup): one C entry point
// that the executable finds with dlsym after loading the module from its own folder.
#pragma once

#define PAPER_MODULE_FILE "libruziv-cli-paper.so"
#define PAPER_MAIN_SYMBOL "RuzivCliPaperMain"

// Runs a paper command: argv[1] is its name. Makes its own (offscreen) GUI application.
using PaperMainFunction = int (*)(int argc, char **argv);
extern "C" int RuzivCliPaperMain(int argc, char **argv);
