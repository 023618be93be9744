// The texts of the watch for the printer on the network, in English: the window shows
// them through its translation point under the "Sent to the printer at …" line, the
// command line as they stand.
#pragma once

#include "form/message.hpp"

namespace watch_texts {

// While the watch waits: the printer's address and the seconds since the send.
inline constexpr const char* waiting =
    TRANSLATABLE("WifiSettingTool", "Waiting for %1 to answer on the network… %2 s");
inline constexpr const char* answered =
    TRANSLATABLE("WifiSettingTool", "%1 answers on the network (%2 s after the send).");
inline constexpr const char* gave_up = TRANSLATABLE(
    "WifiSettingTool",
    "%1 did not answer within %2 s: check the network name and passphrase; some printers join "
    "only after they are switched off and on.");
// The printer's network, as 192.168.1.0/24.
inline constexpr const char* off_network = TRANSLATABLE(
    "WifiSettingTool", "This computer is not on %1 and cannot see whether the printer joins.");
// The same, where the look found no route to that network. Only the command line says
// it: it looks from outside the printer's network, which a window never does.
inline constexpr const char* no_route =
    "This computer is not on %1 and cannot see whether the printer joins: no route leads there.";
// Sent although something answered at the address before the send.
inline constexpr const char* cannot_tell = TRANSLATABLE(
    "WifiSettingTool",
    "Something already answered at %1 before the send, so this computer cannot tell the printer "
    "from it and does not watch for it.");
// A line of the "Check the settings" question, and an error of the command line.
inline constexpr const char* already_answers = TRANSLATABLE(
    "WifiSettingTool",
    "Something already answers at %1 on this network; if it is not this printer, two devices "
    "will share one address.");

}  // namespace watch_texts
