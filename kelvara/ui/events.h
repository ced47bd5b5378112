#pragma once
// Letting pending window events run inside long loops, and the mouse pointer shapes.

namespace kelvara {

void PumpEvents();

enum class Pointer { Normal, Hourglass, ArrowHourglass };
void SetPointer(Pointer pointer);

} // namespace kelvara
