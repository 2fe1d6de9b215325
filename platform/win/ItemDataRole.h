#pragma once
// The model role in which the list, combo box and tree controls keep the value
// that the program hangs on an item (SetItemData).
#include <Qt>

constexpr int kItemDataRole = Qt::UserRole + 1;
