// The view flags that the ObjectViewMask setting switches on (the main
// window's category chooser offers those categories), the bit helpers of the
// preferences dialog, and the console's one confirmation question.
#pragma once

#include <QString>

namespace modMain {

// True when every bit of mask is set in ObjectViewMask as stored now (read
// from the registry on every test; a missing value counts as every bit).
bool IsViewBitSet(qint32 mask);
// Sets console().ViewFlags from the stored mask, one test per category bit.
void LoadViewFlags();
// value |= mask; and value -= mask only when every bit of mask is set.
void SetBits(qint32 mask, qint32& value);
void ClearBits(qint32 mask, qint32& value);

// With NagMode on, asks prompt with Yes and No (warning icon) and answers
// 6 (Yes) or 7 (No); with it off, answers 6 without asking.
qint16 ConfirmWarning(const QString& prompt);

}  // namespace modMain
