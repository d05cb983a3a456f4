// Helpers for groups of option buttons and for combo boxes.
#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QComboBox;
class QObject;

namespace kx {

// 1-based number of the first checked button, 0 when none is.
int ValidOptCtrlNumb(const QList<QAbstractButton *> &Opt);
// Checks button nmb (1-based); any other nmb clears every button.
void NumbOptCtrlValid(const QList<QAbstractButton *> &Opt, int nmb);
// The control's name, with "(index)" when it belongs to a control array (its "index" property
// holds its index ≥ 0): "optOrifice(0)".
QString ControlExtendNmae(const QObject *ctrl);
// Selects the first entry whose text equals Sel exactly, else the entry Default (−1: none).
void SetComboListIndex(const QString &Sel, QComboBox *cmb, int Default = 0);

} // namespace kx
