// Tells the window when a serial port has been plugged in or out, so that the printer
// row follows without being opened. Windows announces a port's arrival and removal to
// every top-level window (WM_DEVICECHANGE, DBT_DEVTYP_PORT) with nothing registered;
// the USB printers, the only other devices, are never listed one by one here, since
// the maker's library opens whichever it finds. Registering for device interfaces
// would add nothing, and would start Wine's notification thread in every start.
#pragma once

#include <windows.h>

// Whether a WM_DEVICECHANGE says that a serial port came or went.
bool tells_of_a_port_change(WPARAM event, LPARAM data);
