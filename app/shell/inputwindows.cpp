// Registering the built input windows by Tag.
#include "inputwindows.h"

#include "frminpkeijo.h"
#include "frminpkouu.h"
#include "frminpshogen.h"
#include "frminpshoki.h"
#include "graphwindow.h"
#include "inputwindow.h"
#include "optionswindow.h"

namespace ruziv::shell {

// Shoki and Kouu get factories here, and the other four windows register through their own
// functions. Each registration throws for a Tag missing from the window table.
void RegisterInputWindows()
{
    RegisterInputWindow(QStringLiteral("Shoki"),
                        [](frmMain &main) -> InputWindow * { return new frmInpShoki(main); });
    RegisterInputWindow(QStringLiteral("Kouu"),
                        [](frmMain &main) -> InputWindow * { return new frmInpKouu(main); });
    RegisterFrmInpShogen();
    RegisterFrmInpKeijo();
    RegisterGraphWindow();
    RegisterOptionsWindow();
}

} // namespace ruziv::shell
