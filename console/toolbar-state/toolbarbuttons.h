// The main toolbar's fixed row of buttons: key, tooltip and picture number,
// in toolbar order. Keys that begin with "Sep" are separators.
#pragma once

#include <QString>

#include <span>

namespace toolbar {

struct ButtonDef {
  const char* key;
  const char* tooltip;  // empty for a separator
  int image;            // picture number in imglstToolbar; 0 for a separator
};

// The 66 buttons, position 1 first.
std::span<const ButtonDef> buttons();

bool isSeparatorKey(const QString& key);

// The sixteen computer-operation keys, "connect" to "compprops".
std::span<const char* const> computerOperationKeys();

}  // namespace toolbar
