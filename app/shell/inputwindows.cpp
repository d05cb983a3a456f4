// Registering the built input windows by Tag.
#include "inputwindows.h"

#include "frminpkouu.h"
#include "frminpshoki.h"
#include "inputwindow.h"

namespace ruziv::shell {

void RegisterInputWindows()
{
    SetInputWindowFactory(
        [](const QString &tag, frmMain &main) -> InputWindow * {
            if (tag == QLatin1String("Shoki"))
                return new frmInpShoki(main);
            if (tag == QLatin1String("Kouu"))
                return new frmInpKouu(main);
            return nullptr;
        },
        {QStringLiteral("Shoki"), QStringLiteral("Kouu")});
}

} // namespace ruziv::shell
