// Writes the case template blank.skdd: a case file with every table of the current schema, the
// column defaults and the default options. Run by the build into the program folder.
#include "app/case/casedatabase.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ruziv-maketemplate OUT\n");
        return 2;
    }
    if (!ruziv::CreateCaseFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "ruziv-maketemplate: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
