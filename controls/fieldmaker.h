// FieldMaker: the controls of a window's fields made one way — numeric boxes that report to the
// window's balloon, their arrow pairs, text fields, check boxes and captions — each change a user
// makes passed on to the window (its change marking); AddFieldRow lays out a captioned row.
#pragma once

#include <QString>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace kx {

class NumberBox;
class UpDown;

// What the fields of one window share (set as FieldStyle().minimumWidth(90).emptyPrompt()).
struct FieldStyle {
    QString errorTip;              // object name of the window's ErrorTipBox ("": none)
    int minimumWidth_ = 0;         // of a numeric box, pixels (0: its own)
    int fixedWidth_ = 0;           // of a numeric box, pixels (0: none)
    bool emptyPrompt_ = false;     // an empty prompt is set too (the owner's prompt stays unseen)
    std::function<void()> changed; // each change a user makes (none: nothing is called)

    FieldStyle &balloon(const QString &name)
    {
        errorTip = name;
        return *this;
    }
    FieldStyle &minimumWidth(int pixels)
    {
        minimumWidth_ = pixels;
        return *this;
    }
    FieldStyle &fixedWidth(int pixels)
    {
        fixedWidth_ = pixels;
        return *this;
    }
    FieldStyle &emptyPrompt()
    {
        emptyPrompt_ = true;
        return *this;
    }
    FieldStyle &onChange(std::function<void()> f)
    {
        changed = std::move(f);
        return *this;
    }
};

class FieldMaker {
public:
    FieldMaker(QWidget *parent, FieldStyle style);
    // The same maker for the controls of another parent.
    FieldMaker in(QWidget *parent) const;

    // A numeric box named name with its display format, status-bar prompt and, when maxLength is
    // above 0, at most maxLength characters.
    NumberBox *number(const QString &name, const QString &format, const QString &prompt = {},
                      int maxLength = 0) const;
    // The arrows of field (its number × scale, in steps of step).
    UpDown *upDown(NumberBox *field, const QString &name, double scale = 1, int step = 1) const;
    // The arrows of field within min … max, which become the field's own range too.
    UpDown *upDownWithin(NumberBox *field, const QString &name, int min, int max) const;
    // A one-line text field of at most maxLength characters.
    QLineEdit *text(const QString &name, int maxLength, const QString &prompt = {}) const;
    // A check box (its click is a change).
    QCheckBox *check(const QString &name, const QString &caption, const QString &prompt = {}) const;
    // A caption (named when name is not empty).
    QLabel *label(const QString &text, const QString &name = {}) const;

private:
    QWidget *m_parent;
    FieldStyle m_style;
};

// One captioned row of a grid from column `column`: the caption (the buddy of field, so that its
// access key reaches the field), the field, the arrows when given, then the unit (unitColumn: its
// column counted from `column`, -1 right after the last control). The caption; unitLabel takes
// the unit's label when asked.
struct FieldRow {
    FieldRow(QString captionText, QWidget *control, QString unitText = {},
             QWidget *arrows = nullptr, QString objectName = {}, int unitAt = -1)
        : caption(std::move(captionText)), field(control), unit(std::move(unitText)),
          upDown(arrows), name(std::move(objectName)), unitColumn(unitAt)
    {
    }
    QString caption;
    QWidget *field;
    QString unit;
    QWidget *upDown;
    QString name;   // object names: caption name, and name + "Unit" for the unit ("": none)
    int unitColumn; // column of the unit counted from the caption's (-1: after the last)
};
QLabel *AddFieldRow(QGridLayout *grid, int row, const FieldRow &r, int column = 0,
                    QLabel **unitLabel = nullptr);

} // namespace kx
