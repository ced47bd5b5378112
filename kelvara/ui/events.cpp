/*
 * Runs waiting events in the middle of long work and sets the pointer shape.
 */
#include "ui/events.h"

#include <QApplication>
#include <QCursor>

namespace kelvara {

void PumpEvents()
{
    // User input is included, so handlers can run before this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Qt stacks override cursors; emptying the stack first means calls need no pairing.
void SetPointer(Pointer pointer)
{
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    switch (pointer) {
    case Pointer::Normal: break;
    case Pointer::Hourglass: QApplication::setOverrideCursor(Qt::WaitCursor); break;
    case Pointer::ArrowHourglass: QApplication::setOverrideCursor(Qt::BusyCursor); break;
    }
}

} // namespace kelvara
