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

// A text the printer's firmware gave (a field of its ID, a USB string) fit to show:
// UTF-8 without control characters, trimmed; bytes that are not UTF-8 are read as
// Latin-1.
std::string printer_text(std::string_view raw);

// The device ID in a reply to the printer class's GET_DEVICE_ID request: the reply
// begins with the ID's length, two bytes included, most significant byte first (some
// printers send it least significant first, which is read too when the other way
// does not fit). Empty when the reply holds no ID.
std::string device_id_from_reply(std::string_view reply);
