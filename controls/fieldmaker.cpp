// Making a window's field controls and laying out a captioned row.
#include "fieldmaker.h"

#include "errortipbox.h"
#include "numberbox.h"
#include "updown.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kx {

FieldMaker::FieldMaker(QWidget *parent, FieldStyle style)
    : m_parent(parent), m_style(std::move(style))
{
}

FieldMaker FieldMaker::in(QWidget *parent) const
{
    // The copy carries the whole style, change callback included, so controls on another parent (a
    // tab page, say) share the same balloon, widths and change handling.
    return FieldMaker(parent, m_style);
}

NumberBox *FieldMaker::number(const QString &name, const QString &format, const QString &prompt,
                              int maxLength) const
{
    auto *box = new NumberBox(m_parent);
    box->setObjectName(name);
    box->setFormatType(format);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    if (!m_style.errorTip.isEmpty())
        box->setErrorTipBox(m_style.errorTip);
    // A given prompt is stored; with emptyPrompt_ an empty one is stored as well, so the box still
    // gets a "prompt" property of its own.
    if (!prompt.isEmpty() || m_style.emptyPrompt_)
        box->setProperty("prompt", prompt);
    if (m_style.minimumWidth_ > 0)
        box->setMinimumWidth(m_style.minimumWidth_);
    // Applied after the minimum width, so it wins when both are set: minimum 90 and fixed 60 give
    // a box 60 pixels wide.
    if (m_style.fixedWidth_ > 0)
        box->setFixedWidth(m_style.fixedWidth_);
    // Change follows the inner field's textChanged, so the callback runs on each text change of
    // the box; the parent is the connection's context, which ends the link when the parent is
    // destroyed.
    if (m_style.changed)
        QObject::connect(box, &NumberBox::Change, m_parent, m_style.changed);
    return box;
}

UpDown *FieldMaker::upDown(NumberBox *field, const QString &name, double scale, int step) const
{
    auto *arrows = new UpDown(field, name, m_parent, scale, step);
    if (m_style.changed)
        QObject::connect(arrows, &UpDown::stepped, m_parent, m_style.changed);
    return arrows;
}

UpDown *FieldMaker::upDownWithin(NumberBox *field, const QString &name, int min, int max) const
{
    // The range goes on the field first because takeBuddyLimits reads the limits back from it; the
    // arrows use scale 1 and step 1.
    field->setMinNumber(min);
    field->setMaxNumber(max);
    UpDown *arrows = upDown(field, name);
    arrows->takeBuddyLimits();
    return arrows;
}

QLineEdit *FieldMaker::text(const QString &name, int maxLength, const QString &prompt) const
{
    auto *edit = new QLineEdit(m_parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (!prompt.isEmpty() || m_style.emptyPrompt_)
        edit->setProperty("prompt", prompt);
    if (m_style.changed)
        QObject::connect(edit, &QLineEdit::textEdited, m_parent, m_style.changed);
    return edit;
}

QCheckBox *FieldMaker::check(const QString &name, const QString &caption,
                             const QString &prompt) const
{
    auto *box = new QCheckBox(caption, m_parent);
    box->setObjectName(name);
    // Unlike number and text, an empty prompt is never stored here, whatever emptyPrompt_ says.
    if (!prompt.isEmpty())
        box->setProperty("prompt", prompt);
    if (m_style.changed)
        QObject::connect(box, &QCheckBox::clicked, m_parent, m_style.changed);
    return box;
}

QLabel *FieldMaker::label(const QString &text, const QString &name) const
{
    auto *l = new QLabel(text, m_parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel *AddFieldRow(QGridLayout *grid, int row, const FieldRow &r, int column, QLabel **unitLabel)
{
    // A grid not yet installed on a widget has no parent widget, so the labels then share the
    // field's parent.
    QWidget *parent = grid->parentWidget() ? grid->parentWidget() : r.field->parentWidget();
    auto *caption = new QLabel(r.caption, parent);
    if (!r.name.isEmpty())
        caption->setObjectName(r.name);
    caption->setBuddy(r.field);
    grid->addWidget(caption, row, column);
    // The column advances past the field and the optional arrows: from column 0 the caption is at
    // 0, the field at 1, the arrows at 2, and a unit at 3.
    int next = column + 1;
    grid->addWidget(r.field, row, next++);
    if (r.upDown)
        grid->addWidget(r.upDown, row, next++, Qt::AlignLeft);
    QLabel *unit = nullptr;
    if (!r.unit.isEmpty()) {
        unit = new QLabel(r.unit, parent);
        if (!r.name.isEmpty())
            unit->setObjectName(r.name + QStringLiteral("Unit"));
        // A unitColumn of 0 or more counts from the caption's column, so column 2 with unitColumn
        // 3 puts the unit at 5; -1 puts it right after the last control.
        grid->addWidget(unit, row, r.unitColumn >= 0 ? column + r.unitColumn : next);
    }
    // The caller gets nullptr when the row has no unit.
    if (unitLabel)
        *unitLabel = unit;
    return caption;
}

} // namespace kx
