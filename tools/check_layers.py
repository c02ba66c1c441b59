#!/usr/bin/env python3
"""Checks the layers of the tree: which folders a folder may include, and that the libraries
meant to be free of Qt include no Qt header, and that nothing but the sheet document edits the
sheet's lines. Run by ./test (ctest "layers").

A folder may include itself and the folders listed for it below; the Qt-free libraries are read
from the folders' CMakeLists.txt (the sources of the libraries named in QT_FREE). Exit status 1
with one line per breach.
"""
import pathlib
import re
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent

# platform -> common -> the features -> sheet; install stands apart on platform; packaging (the
# build tool that renders the installed icons) sits on top with sheet.
ALLOWED = {
    "platform": set(),
    "common": {"platform"},
    "printing": {"common", "platform"},
    "preparation": {"common", "platform"},
    "database": {"common", "platform"},
    "encounters": {"common", "platform"},
    "about": {"platform"},
    "sheet": {"about", "common", "database", "encounters", "platform", "preparation", "printing"},
    "install": {"platform"},
    "packaging": {"about", "common", "database", "encounters", "platform", "preparation", "printing", "sheet"},
}
QT_FREE = {"platform_base", "common", "printing_core", "preparation_core", "database_core", "encounters_core",
           "sheet_core"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# What edits the sheet's lines in place (a change applied or reverted, the layout pass writing the
# title boxes): only the document calls them, beside the files that define them.
SHEET_EDITS = re.compile(r"(?<![\w:.>])(?:::)?(ApplyChange|RevertChange|ReplaceRun|LayoutCards)\s*\(\s*[^)\s]+\s*,")
SHEET_EDITORS = {"sheet/SheetChange.h", "sheet/SheetChange.cpp", "sheet/SheetDocument.h", "sheet/SheetDocument.cpp",
                 "sheet/Cards.h", "sheet/Cards.cpp"}


def qt_free_files():
    files = set()
    for folder in ALLOWED:
        cmake = (TOP / folder / "CMakeLists.txt").read_text(encoding="utf-8")
        for name, body in re.findall(r"add_library\(\s*(\w+)\s+STATIC([^)]*)\)", cmake):
            if name not in QT_FREE:
                continue
            for source in body.split():
                path = TOP / folder / source
                files.add(path)
                files.add(path.with_suffix(".h"))
    return {f for f in files if f.exists()}


def main():
    breaches = []
    qt_free = qt_free_files()
    for folder, allowed in ALLOWED.items():
        for path in sorted((TOP / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for kind, target in INCLUDE.findall(text):
                where = path.relative_to(TOP)
                if kind == '"':
                    top = target.split("/", 1)[0]
                    if "/" in target and top in ALLOWED and top != folder and top not in allowed:
                        breaches.append(f"{where}: {folder}/ ne peut pas inclure {target}")
                    elif top == "tests":
                        # The test doubles (the scripted dialogs) stay out of the programs.
                        breaches.append(f"{where}: {folder}/ ne peut pas inclure un fichier des tests, {target}")
                elif path in qt_free and target.startswith("Q"):
                    breaches.append(f"{where}: bibliothèque sans Qt, inclut <{target}>")
            if path.relative_to(TOP).as_posix() not in SHEET_EDITORS:
                for name in SHEET_EDITS.findall(text):
                    breaches.append(f"{path.relative_to(TOP)}: {name} modifie la feuille hors de SheetDocument")
    for line in breaches:
        print(line)
    print(f"{len(qt_free)} fichiers sans Qt vérifiés, {len(breaches)} écart(s)")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
