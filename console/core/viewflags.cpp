/*
 * Combines the stored view mask into the console's ViewFlags by testing one category bit at a
 * time. The stored value wins; when it is missing or not a number, the loaded settings supply the
 * mask.
 */
#include "console/core/viewflags.h"

#include "console/core/consolecontext.h"
#include "console/core/settingsstore.h"

#include "common/didovov.h"
#include "platform/ui/ui.h"

namespace ui = platform::ui;

namespace modMain {

namespace {

constexpr qint32 kCategoryBits = 0xFFFFF;

}  // namespace

bool IsViewBitSet(qint32 mask) {
  bool ok = false;
  qint32 stored = Didovov::GetKeyValue(kProductKey, QStringLiteral("ObjectViewMask")).toInt(&ok);
  if (!ok) stored = Settings().ObjectViewMask;
  return (stored & mask) == mask;
}

void LoadViewFlags() {
  qint32 flags = 0;
  for (qint32 bit = 1; bit <= 0x80000; bit <<= 1)
    if (IsViewBitSet(bit)) flags |= bit;
  console().ViewFlags = flags & kCategoryBits;
}

void SetBits(qint32 mask, qint32& value) { value |= mask; }

void ClearBits(qint32 mask, qint32& value) {
  // Subtraction is exact only when the whole mask is set: 5 with mask 4 gives 1, 5 with mask 3
  // stays 5.
  if ((value & mask) == mask) value -= mask;
}

qint16 ConfirmWarning(const QString& prompt) {
  if (!console().settings.NagMode) return ui::vbYes;
  return qint16(ui::MsgBox(prompt, ui::vbYesNo | ui::vbExclamation));
}

}  // namespace modMain
