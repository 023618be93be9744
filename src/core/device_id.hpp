// What a printer says it is: the maker, model and serial number fields of its IEEE
// 1284 device ID ("MFG:Acme;MDL:Receipt 80;CMD:ESC/POS;SN:A1234;").
#pragma once

#include <string>
#include <string_view>

struct PrinterIdentity {
    // UTF-8, trimmed; empty when the ID has no such field.
    std::string maker;
    std::string model;
    std::string serial_number;
};

// Takes MFG or MANUFACTURER, MDL or MODEL, and SN, SERN or SERIALNUMBER (keys in any
// case; the first of each wins). Control characters are dropped, and a value that is
// no UTF-8 is read as Latin-1.
PrinterIdentity parse_device_id(std::string_view id);
