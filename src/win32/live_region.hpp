// A control whose text changes are news for screen readers wherever the focus is: a
// live region, as UI Automation has it. NVDA and Narrator speak a "polite" live
// region's new text when it raises EVENT_OBJECT_LIVEREGIONCHANGED; the setting is the
// control's LiveSetting, given through the accessibility annotations (oleacc's
// IAccPropServices), which a plain Win32 control has no other way to carry.
#pragma once

#include <windows.h>

// Gives `control` the LiveSetting "polite"; true when the system took it.
bool mark_as_live_region(HWND control);
// Tells screen readers that the live region's text has changed.
void announce_live_region(HWND control);
