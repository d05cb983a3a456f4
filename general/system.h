// System queries of the general library: temporary files, the user and computer names, the
// registered user and organisation, and a wait that can keep windows responsive.
#pragma once

#include <QString>

namespace kx {

// The temporary-files folder, with a final "/".
QString GetTempPath();
// A new unique name in the temporary folder whose file part begins with the first three characters
// of PrefixString and ends in ".tmp"; the file does not exist on return.
QString GetTempFileName(const QString &PrefixString = QStringLiteral("&KX"));
// The login name of the user.
QString GetUserName();
QString GetComputerName();
// The registered user and organisation: "RegisteredOwner" and "RegisteredOrganization" under
// RegistrationKey of the settings store; the user falls back to the login name, the
// organisation to "".
inline constexpr const char *RegistrationKey = "Software\\Kolvex Products\\Registration";
QString GetDefUserName();
QString GetDefCompany();
// Waits WaitTime seconds; with EventF pending events are processed meanwhile.
void Delay(double WaitTime = 1.0, bool EventF = false);

} // namespace kx
