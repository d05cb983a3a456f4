// The pictures of the rainfall window, drawn as vector figures so that they stay clean at any
// size: each intensity formula (Talbot, Sherman, 久野･石黒, Cleveland) as a built-up fraction,
// the concentrated storm waveforms (front, centre, rear peak) as bars, and the long-duration mark.
#pragma once

#include <QWidget>

class QPainter;
class QRectF;

namespace ruziv::shell {

// Draws the formula of kind (1 Talbot, 2 Sherman, 3 久野･石黒, 4 Cleveland) into rect; with the
// fraction option the exponent n is drawn as a fraction too. Nothing for other kinds.
void PaintFormula(QPainter &p, const QRectF &rect, int kind, bool fractionN, bool enabled = true);
// Draws the storm of waveform (1 front, 2 centre, 3 rear): bars rising to the peak and falling.
void PaintWaveform(QPainter &p, const QRectF &rect, int waveform, bool enabled = true);
// The long-duration mark: "t" in hours.
void PaintLongDurationMark(QPainter &p, const QRectF &rect);

// A widget showing one of these pictures.
class RainPicture : public QWidget {
    Q_OBJECT
public:
    enum Kind { Formula, Waveform, LongDuration };
    RainPicture(Kind kind, int which, QWidget *parent = nullptr);
    void setWhich(int which);
    int which() const { return m_which; }
    void setFractionN(bool on);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    int m_which;
    bool m_fractionN = false;
};

} // namespace ruziv::shell
