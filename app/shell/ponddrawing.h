// PondDrawing: the small drawing of the pond in the pond-shape window — the outline of the
// stage–area table, the orifice sills, ground and spillway levels and the sediment lines, drawn to
// the window's scales in twips.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

namespace ruziv::shell {

// What the drawing shows. Levels in m, areas in m².
struct PondPicture {
    std::vector<double> levels, areas; // the table rows, in order
    double groundLevel = 0;            // HGrd; drawn when above 0
    bool spillway = false;             // "余水吐" is ticked
    double spillwayCrest = 0;          // HwL; drawn when above 0 and ticked
    struct Sill {
        int number; // orifice 1–3
        double level;
    };
    std::vector<Sill> sills;     // the sills of the orifices in use among the first three
    std::vector<double> outlet1; // the outlet levels of orifice ① in use (sill and top)
    double adoptedSediment = 0;  // the adopted level; drawn when above 0
    std::optional<double> computedSediment; // the computed level
    double computedSedimentArea = 0;        // m², the water area at the computed level
};

// Scale of the drawing (twips): x = area × (width − 100) ÷ largest area + x0,
// y = (height − 200) − (level − lowest) × (height − 400) ÷ (highest − lowest + 1e-30).
struct PondScale {
    double width = 0, height = 0; // twips
    double x0 = 0;                // twips, two screen pixels
    double largestArea = 0, lowest = 0, highest = 0;
    double x(double area) const { return area * (width - 100) / largestArea + x0; }
    double y(double level) const
    {
        return (height - 200) - (level - lowest) * (height - 400) / (highest - lowest + 1e-30);
    }
};
// The scale for a picture in a drawing of width × height twips; none when nothing is drawn
// (fewer than two rows, or the largest area or the highest level not above 0).
std::optional<PondScale> ScaleOf(const PondPicture &p, double width, double height, double x0);

class PondDrawing : public QWidget {
    Q_OBJECT
public:
    explicit PondDrawing(QWidget *parent = nullptr);
    void setPicture(const PondPicture &picture);
    // Clears the drawing.
    void clear();
    const PondPicture &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PondPicture m_picture;
};

} // namespace ruziv::shell
