// The rows of the page window's fields: control, tab and bounds.
#include "pagefields.h"

namespace ruziv {

namespace {

// clang-format off
constexpr PageField Fields[] = {
    {17, "txtTop", 1, 5, 30},
    {18, "txtBottom", 1, 1, 20},
    {19, "txtLeft", 1, 5, 30},
    {20, "txtRight", 1, 3, 20},
    {21, "cmbLocatePN", 2}, {22, "cmbFontPN", 2}, {23, "cmbSizePN", 2},
    {26, "cmbFormat", 2},
    {27, "txtStartNumb", 2, 1, 999},
    {28, "cmbLocateHF", 3}, {29, "cmbFontHF", 3}, {30, "cmbSizeHF", 3},
    {34, "cmbLocateUS", 3}, {35, "cmbFontUS", 3}, {36, "cmbSizeUS", 3},
};
// clang-format on

} // namespace

const PageField *FindPageField(int number)
{
    for (const PageField &f : Fields)
        if (f.number == number)
            return &f;
    return nullptr;
}

} // namespace ruziv
