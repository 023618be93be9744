#!/usr/bin/env python3
"""The core's folders and the one way their arrows run.

Every header of the core is included by its folder ("form/ipv4.hpp"), and a folder
includes only from the folders below it: click -> network, devices -> printing -> form,
and network -> form. A new file at the top of src/core, or an include that points up,
fails here with the file and line named.
"""
import pathlib
import re
import sys

core = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src/core")

below = {
    "form": set(),
    "printing": {"form"},
    "devices": {"printing", "form"},
    "network": {"form"},
    "click": {"network", "devices", "printing", "form"},
}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

problems = []
for path in sorted(core.iterdir()):
    if path.is_file() and path.name != "CMakeLists.txt":
        problems.append(f"{path}: a file at the top of the core; it belongs in one of {sorted(below)}")
    elif path.is_dir() and path.name not in below:
        problems.append(f"{path}: a folder the arrows do not know; add it to {__file__}")

headers = {p.relative_to(core).as_posix() for p in core.glob("*/*.hpp")}
by_name = {pathlib.PurePosixPath(h).name: h for h in headers}
for path in sorted(core.glob("*/*.[ch]pp")):
    folder = path.parent.name
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = include.match(line)
        if not match:
            continue
        name = match.group(1)
        where = f"{path.relative_to(core)}:{number}"
        if name in by_name and name not in headers:
            problems.append(f"{where}: include \"{by_name[name]}\", by its folder")
        elif name in headers:
            target = name.split("/")[0]
            if target != folder and target not in below.get(folder, set()):
                problems.append(f"{where}: {folder}/ may not include {name} ({target}/ is not below it)")
        elif "/" in name or name.endswith(".hpp"):
            problems.append(f"{where}: \"{name}\" is no header of the core")

for problem in problems:
    print(problem)
if problems:
    sys.exit(1)
print(f"{len(headers)} headers in {len(below)} folders, every include by folder and downwards")
