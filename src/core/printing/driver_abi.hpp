// The functions of the printer driver library, Tavrolink.dll, as the program calls
// them. The maker's library is a 32-bit Windows library with the stdcall convention;
// our own Linux library exports the same four functions with C linkage, and one
// more that the maker's lacks. Every integer crosses the boundary as a signed 32-bit
// value.
#pragma once

#include <cstdint>

// A build may name the convention itself; a test does, to show that a wrong one is
// caught.
#ifndef TAVROLINK_CALL
#if defined(_WIN32)
#define TAVROLINK_CALL __stdcall
#else
#define TAVROLINK_CALL
#endif
#endif

extern "C" {
using UniOpenUsbFunction = std::int32_t(TAVROLINK_CALL*)();
using UniOpenComFunction = std::int32_t(TAVROLINK_CALL*)(const char* comName,
                                                         std::int32_t baudrate);
using UniWriteFunction = std::int32_t(TAVROLINK_CALL*)(std::int32_t handle, const char* bytes,
                                                       std::int32_t count);
using UniCloseFunction = std::int32_t(TAVROLINK_CALL*)(std::int32_t handle);

// Optional, ours only: opens the USB printer at that device node and nothing else;
// results and failures as uniOpenUsb.
using UniOpenUsbDeviceFunction = std::int32_t(TAVROLINK_CALL*)(const char* path);

// Optional, ours only: copies the calling thread's description of what went wrong in
// its latest call into `buffer` (NUL-terminated, cut to fit `size`) and returns the
// description's full length in bytes; 0 when that call went well. A call that did its
// job may leave a note for the operator (a serial port whose modem lines show no
// device).
using UniLastErrorFunction = std::int32_t(TAVROLINK_CALL*)(char* buffer, std::int32_t size);
}

inline constexpr const char* driver_library_file_name = "Tavrolink.dll";
