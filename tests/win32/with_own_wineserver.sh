#!/bin/sh
# Runs a Wine program with a wineserver started here, in this network namespace:
# Wine's sockets are made by its wineserver, so one left running outside would make
# them in the machine's own network. The server is ended again afterwards, so that
# no later test uses one inside this namespace.
wineserver=/usr/lib/wine/wineserver
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
"$@"
status=$?
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
exit $status
