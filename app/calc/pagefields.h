// The page window's own field numbers (17–36), which its check names: the control of each, the
// tab it lies on and the bounds of a number typed there.
#pragma once

#include <QString>

namespace ruziv {

// One field of the page window.
struct PageField {
    int number;
    const char *control;  // object name of the control in the page window
    int tab;              // 1 余白, 2 ページ番号, 3 ヘッダー・フッター
    int min = 0, max = 0; // bounds of a typed number (margins in mm, the first page number)
};

// The field of number `number`, or null for a number the page window does not have.
const PageField *FindPageField(int number);

// The fields of the page window's check, named for the check.
namespace pagefield {
constexpr int TopMargin = 17, BottomMargin = 18, LeftMargin = 19, RightMargin = 20;
constexpr int PageNumber = 21; // position; the font and the size follow it
constexpr int PageNumberFormat = 26, FirstPageNumber = 27;
constexpr int CaseTitle = 28; // position; the font and the size follow it
constexpr int UserText = 34;  // position; the font and the size follow it
} // namespace pagefield

} // namespace ruziv
